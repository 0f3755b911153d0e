/*
 * Lays out a warning symbol beside a word-wrapped message in the banner's row, and keeps the text,
 * the accessible names and the colours of both labels in step with what the caller sets.
 */
#include "ui/autosave_failure_notice.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {

AutosaveFailureNotice::AutosaveFailureNotice(QWidget* parent) : FloatingBanner(parent) {
  symbol_ = plainLabel(18, false);
  symbol_->setText(QStringLiteral("\u26A0"));
  symbol_->setAccessibleName(QStringLiteral("Warning"));
  row().addWidget(symbol_, 0, Qt::AlignTop);
  // The document's name is the writer's own text, never markup.
  message_ = plainLabel(13, false);
  message_->setWordWrap(true);
  row().addWidget(message_, 1);
  // Comes last: it reads and writes the palettes of both labels, so both must exist by now.
  setDarkAppearance(false);
}

void AutosaveFailureNotice::setText(const QString& text) {
  if (message_->text() == text) return;
  message_->setText(text);
  message_->setAccessibleName(text);
  setAccessibleName(text);
  // Wrapped text can need another height, so the parent layout has to measure the banner again.
  updateGeometry();
}

void AutosaveFailureNotice::setDarkAppearance(bool dark) {
  QPalette symbolPalette = symbol_->palette();
  symbolPalette.setColor(QPalette::WindowText, QColor(255, 149, 0));
  symbol_->setPalette(symbolPalette);
  QPalette messagePalette = message_->palette();
  messagePalette.setColor(QPalette::WindowText, platform::toQColor(platform::ThemeColors::editorInk(), dark));
  message_->setPalette(messagePalette);
  setDark(dark);
}

}  // namespace wrenloft
