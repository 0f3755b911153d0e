/*
 * Paints a card from its look and the light or dark appearance, back to front: glass, optional
 * fill, optional border, accent bar. Both setters store their value and schedule a repaint; the
 * appearance is also handed to the widgets below.
 */
#include "review/ui/review_card.h"

#include <QPainter>

#include "platform/ui/accessible_roles.h"

#include "review/ui/review_look.h"

namespace wrenloft {

WritingReviewCard::WritingReviewCard(QWidget* parent) : QWidget(parent) {
  // An item of its pane's list, read as its text.
  platform::setAccessibleRole(this, QAccessible::ListItem, true);
}

void WritingReviewCard::setLook(const Look& look) {
  if (look == look_) return;
  look_ = look;
  update();
}

void WritingReviewCard::setDarkAppearance(bool dark) {
  dark_ = dark;
  followDarkAppearanceBelow(this, dark);
  update();
}

void WritingReviewCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card(rect());
  paintGlassCard(painter, card, look_.tint, look_.intensity, dark_);
  const QPainterPath shape = continuousRoundedRect(card, 8);
  if (look_.fill) painter.fillPath(shape, reviewColor(*look_.fill, look_.fillOpacity, dark_));
  if (look_.borderOpacity) {
    // Half a pixel in, the 1-pixel stroke stays wholly inside the card. The radius drops from 8 to
    // 7.5 to keep the curves parallel.
    const QRectF inner = card.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.strokePath(continuousRoundedRect(inner, 7.5), QPen(reviewColor(look_.tint, *look_.borderOpacity, dark_), 1));
  }
  paintCardAccent(painter, card, look_.tint, look_.accentWidth, dark_);
}

}  // namespace wrenloft
