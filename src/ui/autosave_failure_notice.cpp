#include "ui/autosave_failure_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"
#include "ui/handoff_sync_banner.h"

namespace wrenloft {

AutosaveFailureNotice::AutosaveFailureNotice(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMaximumWidth(kMaximumWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kFloatingBannerMargins[0], kFloatingBannerMargins[1], kFloatingBannerMargins[2],
                          kFloatingBannerMargins[3]);
  row->setSpacing(12);
  symbol_ = new QLabel(QStringLiteral("\u26A0"), this);
  symbol_->setTextFormat(Qt::PlainText);
  QFont symbolFont = symbol_->font();
  symbolFont.setPixelSize(18);
  symbol_->setFont(symbolFont);
  symbol_->setAccessibleName(QStringLiteral("Warning"));
  row->addWidget(symbol_, 0, Qt::AlignTop);
  message_ = new QLabel(this);
  // The document's name is the writer's own text, never markup.
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  QFont messageFont = message_->font();
  messageFont.setPixelSize(13);
  message_->setFont(messageFont);
  row->addWidget(message_, 1);
  setDarkAppearance(false);
}

void AutosaveFailureNotice::setText(const QString& text) {
  if (message_->text() == text) return;
  message_->setText(text);
  message_->setAccessibleName(text);
  setAccessibleName(text);
  updateGeometry();
}

void AutosaveFailureNotice::setDarkAppearance(bool dark) {
  dark_ = dark;
  QPalette symbolPalette = symbol_->palette();
  symbolPalette.setColor(QPalette::WindowText, QColor(255, 149, 0));
  symbol_->setPalette(symbolPalette);
  QPalette messagePalette = message_->palette();
  messagePalette.setColor(QPalette::WindowText, platform::toQColor(platform::ThemeColors::editorInk(), dark));
  message_->setPalette(messagePalette);
  update();
}

void AutosaveFailureNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintFloatingBannerBody(painter, rect(), dark_);
}

}  // namespace wrenloft
