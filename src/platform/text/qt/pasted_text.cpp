/*
 * Turns clipboard data into one string, the mode overload handing its data to the pointer
 * overload.
 */
#include "platform/text/qt/pasted_text.h"

#include <QGuiApplication>
#include <QMimeData>

#include "platform/format/html_text.h"
#include "platform/text/gui/qt_text.h"

namespace wrenloft::platform {

QString pastedText(const QMimeData* data) {
  if (!data) return {};
  if (data->hasText()) {
    QString text = data->text();
    // Empty plain text falls through, so data that also carries HTML can still supply the paste.
    if (!text.isEmpty()) return text;
  }
  if (!data->hasHtml()) return {};
  return toQString(plainTextOfHtml(data->html().toStdString()));
}

QString pastedText(QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? pastedText(clipboard->mimeData(mode)) : QString();
}

}  // namespace wrenloft::platform
