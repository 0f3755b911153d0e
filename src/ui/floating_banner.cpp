/*
 * Paints a rounded sheet of translucent paper over a hand-drawn shadow, inside a transparent
 * widget. The constructor sets up the row and its margins, plainLabel makes labels for it, and
 * paintEvent draws shadow, paper and outline in that order, in the colours setDark picked.
 */
#include "ui/floating_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {

FloatingBanner::FloatingBanner(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMaximumWidth(kMaximumWidth);
  row_ = new QHBoxLayout(this);
  // Room for the shadow around the rounded body.
  row_->setContentsMargins(14 + 12, 10 + 6, 14 + 12, 10 + 18);
  row_->setSpacing(12);
}

// The label belongs to the banner but is not yet in row_; placing it is left to the caller.
QLabel* FloatingBanner::plainLabel(int pixelSize, bool semibold) {
  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  if (semibold) font.setWeight(QFont::DemiBold);
  label->setFont(font);
  return label;
}

void FloatingBanner::setDark(bool dark) {
  dark_ = dark;
  update();
}

void FloatingBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // These insets match the second terms of the layout margins and must change with them; a 300 ×
  // 60 widget gets a 276 × 36 body.
  const QRectF body = QRectF(rect()).adjusted(12, 6, -12, -18);
  QPainterPath shape;
  shape.addRoundedRect(body, 8, 8);
  // A soft shadow 5 points down, in a few widening rings.
  for (int ring = 12; ring >= 1; ring -= 3) {
    // Four rings, grown by 12, 9, 6 and 3 in width, overlap, so the shadow is darkest near the
    // body; 255 × 0.14 / 4 is cut to an alpha of 8 for each.
    QPainterPath halo;
    halo.addRoundedRect(body.translated(0, 5).adjusted(-ring / 2.0, -ring / 2.0, ring / 2.0, ring / 2.0), 8 + ring / 2.0,
                        8 + ring / 2.0);
    painter.fillPath(halo, QColor(0, 0, 0, static_cast<int>(255 * 0.14 / 4)));
  }
  // Translucent material: the paper, mostly opaque, without a blur.
  QColor material = platform::toQColor(platform::editorPaperColor(dark_), dark_);
  material.setAlphaF(0.92f);
  painter.fillPath(shape, material);
  QColor outline = platform::toQColor(platform::ThemeColors::editorInk(), dark_);
  outline.setAlphaF(0.12f);
  painter.setPen(QPen(outline, 1));
  painter.drawPath(shape);
}

}  // namespace wrenloft
