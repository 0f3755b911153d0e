/*
 * Passes UTF-16 text to and from the system clipboard, naming QClipboard::Clipboard so the
 * separate X11 mouse selection stays untouched.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/clipboard.h"

namespace wrenloft::platform {

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

void QtClipboard::setText(const std::u16string& text) {
  QGuiApplication::clipboard()->setText(
      QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())), QClipboard::Clipboard);
}

std::u16string QtClipboard::text() const {
  const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  // Size counts UTF-16 code units, so embedded nulls and surrogate pairs survive.
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace wrenloft::platform
