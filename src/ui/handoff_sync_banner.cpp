#include "ui/handoff_sync_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/format/date_text.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {

std::u16string handoffBannerTitle(const WrenloftHandoffPrompt& prompt) {
  return prompt.isConflict ? u"Draft Syncing conflict" : u"Draft Syncing update";
}

std::u16string handoffBannerMessage(const WrenloftHandoffPrompt& prompt) {
  return u"A newer draft from " + prompt.sidecar.deviceLabel() + u" is available from " +
         platform::formattedDateShortTime(prompt.sidecar.updatedAt) +
         (prompt.isConflict ? u", and this computer also changed." : u".");
}

namespace {

QLabel* plainLabel(QWidget* parent, int pixelSize, bool semibold) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  if (semibold) font.setWeight(QFont::DemiBold);
  label->setFont(font);
  return label;
}

}  // namespace

HandoffSyncBanner::HandoffSyncBanner(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMaximumWidth(kMaximumWidth);
  auto* row = new QHBoxLayout(this);
  // Room for the shadow around the rounded body.
  row->setContentsMargins(kFloatingBannerMargins[0], kFloatingBannerMargins[1], kFloatingBannerMargins[2],
                          kFloatingBannerMargins[3]);
  row->setSpacing(12);
  symbol_ = plainLabel(this, 18, true);
  row->addWidget(symbol_);
  auto* text = new QVBoxLayout();
  text->setSpacing(3);
  title_ = plainLabel(this, 13, true);
  message_ = plainLabel(this, 12, false);
  // Wrapped onto as many lines as it needs: a long device name must not cut the message off.
  message_->setWordWrap(true);
  text->addWidget(title_);
  text->addWidget(message_);
  row->addLayout(text, 1);
  row->addSpacing(8);
  details_ = new QPushButton(QStringLiteral("Details"), this);
  saveCopy_ = new QPushButton(QStringLiteral("Save Local Copy"), this);
  keep_ = new QPushButton(QStringLiteral("Keep Current Draft"), this);
  load_ = new QPushButton(QStringLiteral("Load Newer Draft"), this);
  load_->setDefault(true);
  for (QPushButton* button : {details_, saveCopy_, keep_, load_}) row->addWidget(button);
  auto call = [](const std::function<void()>& action) {
    return [&action] {
      if (action) action();
    };
  };
  QObject::connect(details_, &QPushButton::clicked, this, call(actions_.showDetails));
  QObject::connect(saveCopy_, &QPushButton::clicked, this, call(actions_.saveLocalCopy));
  QObject::connect(keep_, &QPushButton::clicked, this, call(actions_.keepMine));
  QObject::connect(load_, &QPushButton::clicked, this, call(actions_.pull));
}

void HandoffSyncBanner::setPrompt(const WrenloftHandoffPrompt& prompt) {
  isConflict_ = prompt.isConflict;
  symbol_->setText(prompt.isConflict ? QStringLiteral("\u26A0") : QStringLiteral("\u21BB"));
  title_->setText(platform::toQString(handoffBannerTitle(prompt)));
  message_->setText(platform::toQString(handoffBannerMessage(prompt)));
  saveCopy_->setVisible(prompt.isConflict);
  setDarkAppearance(dark_);
}

std::vector<QPushButton*> HandoffSyncBanner::buttons() const {
  std::vector<QPushButton*> shown;
  for (QPushButton* button : {details_, saveCopy_, keep_, load_}) {
    if (!button->isHidden()) shown.push_back(button);
  }
  return shown;
}

void HandoffSyncBanner::setDarkAppearance(bool dark) {
  dark_ = dark;
  auto tint = [](QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  };
  const QColor ink = platform::toQColor(platform::ThemeColors::editorInk(), dark);
  QColor secondary = ink;
  secondary.setAlphaF(0.62f);
  tint(symbol_, isConflict_ ? QColor(255, 149, 0) : platform::toQColor(platform::ThemeColors::accent(), dark));
  tint(title_, ink);
  tint(message_, secondary);
  update();
}

void paintFloatingBannerBody(QPainter& painter, const QRect& widget, bool dark) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(widget).adjusted(12, 6, -12, -18);
  QPainterPath shape;
  shape.addRoundedRect(body, 8, 8);
  // A soft shadow 5 points down, in a few widening rings.
  for (int ring = 12; ring >= 1; ring -= 3) {
    QPainterPath halo;
    halo.addRoundedRect(body.translated(0, 5).adjusted(-ring / 2.0, -ring / 2.0, ring / 2.0, ring / 2.0), 8 + ring / 2.0,
                        8 + ring / 2.0);
    painter.fillPath(halo, QColor(0, 0, 0, static_cast<int>(255 * 0.14 / 4)));
  }
  // Translucent material: the paper, mostly opaque, without a blur.
  QColor material = platform::toQColor(platform::editorPaperColor(dark), dark);
  material.setAlphaF(0.92f);
  painter.fillPath(shape, material);
  QColor outline = platform::toQColor(platform::ThemeColors::editorInk(), dark);
  outline.setAlphaF(0.12f);
  painter.setPen(QPen(outline, 1));
  painter.drawPath(shape);
}

void HandoffSyncBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintFloatingBannerBody(painter, rect(), dark_);
}

}  // namespace wrenloft
