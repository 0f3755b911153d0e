/*
 * Turns pointer movement, keys and assistive technology requests into new widths for a side
 * column. A left press stores the pointer's position, each move hands the whole distance since
 * then to the drag, and the bounded result goes out through `setWidth_`. Keys take the other path,
 * through `setAccessibleValue`, which applies the same bounds and drops a width that changes
 * nothing. The column's owner holds the width, so both callbacks must be callable before any input
 * arrives.
 */
#include "ui/pane_resize_handle.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {

double PaneResizeDrag::bounded(double candidate, double minWidth, double maxWidth) {
  double width = candidate < minWidth ? minWidth : candidate;
  if (width > maxWidth) width = maxWidth;
  return width;
}

// On a right column 300 wide with a maximum of 320, dx = -40 gives 340, returned as 320. Coming
// back to dx = -10 gives 310, since the start is still 300.
std::optional<double> PaneResizeDrag::change(double dx, const std::function<double()>& currentWidth) {
  // The one-point threshold applies only until the drag starts. After that a dx of 0 still returns
  // a width, so the column can be dragged back to where it began.
  if (!startWidth_) {
    if (std::abs(dx) < 1) return std::nullopt;
    startWidth_ = currentWidth();
  }
  const double candidate = growsToTheRight_ ? *startWidth_ + dx : *startWidth_ - dx;
  return bounded(candidate, minWidth_, maxWidth_);
}

PaneResizeHandle::PaneResizeHandle(bool growsToTheRight, double minWidth, double maxWidth,
                                   std::function<double()> getWidth, std::function<void(double)> setWidth,
                                   const QString& helpText, QWidget* parent)
    : QWidget(parent),
      drag_(growsToTheRight, minWidth, maxWidth),
      getWidth_(std::move(getWidth)),
      setWidth_(std::move(setWidth)) {
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_NoSystemBackground);
  if (!helpText.isEmpty()) setToolTip(platform::plainToolTip(helpText));
  setFocusPolicy(Qt::TabFocus);
  platform::setAccessibleRole(this, QAccessible::Slider);
}

void PaneResizeHandle::setAccessibleValue(double width) {
  const double bounded = PaneResizeDrag::bounded(width, drag_.minWidth(), drag_.maxWidth());
  // A key held at a bound ends here, with nothing written and nothing announced.
  if (bounded == getWidth_()) return;
  setWidth_(bounded);
  // The width is read back, so what is announced is what the owner kept.
  platform::accessibleValueChanged(this, getWidth_());
}

void PaneResizeHandle::keyPressEvent(QKeyEvent* event) {
  // Left and Right move the edge the way they point; Up and Page Up widen, as a slider rises.
  const double toTheRight = drag_.growsToTheRight() ? kKeyStep : -kKeyStep;
  const double width = getWidth_();
  switch (event->key()) {
    case Qt::Key_Right: setAccessibleValue(width + toTheRight); break;
    case Qt::Key_Left: setAccessibleValue(width - toTheRight); break;
    case Qt::Key_Up: setAccessibleValue(width + kKeyStep); break;
    case Qt::Key_Down: setAccessibleValue(width - kKeyStep); break;
    case Qt::Key_PageUp: setAccessibleValue(width + 5 * kKeyStep); break;
    case Qt::Key_PageDown: setAccessibleValue(width - 5 * kKeyStep); break;
    case Qt::Key_Home: setAccessibleValue(drag_.minWidth()); break;
    case Qt::Key_End: setAccessibleValue(drag_.maxWidth()); break;
    default: return QWidget::keyPressEvent(event);
  }
  event->accept();
}

void PaneResizeHandle::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void PaneResizeHandle::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void PaneResizeHandle::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  update();
}

void PaneResizeHandle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The keyboard's edge shows as a wider line in the accent colour.
  const double line = hasFocus() ? 3 : 1;
  // In the 8-wide strip the hairline starts at 3.5 and the focused line at 2.5.
  const double x = (width() - line) / 2.0;
  painter.fillRect(
      QRectF(x, 0, line, height()),
      platform::toQColor(hasFocus() ? platform::ThemeColors::accent() : platform::ThemeColors::hairline(), dark_));
}

void PaneResizeHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressX_ = event->globalPosition().x();
  event->accept();
}

void PaneResizeHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!pressX_) return QWidget::mouseMoveEvent(event);
  if (std::optional<double> width = drag_.change(event->globalPosition().x() - *pressX_, getWidth_)) {
    setWidth_(*width);
    platform::accessibleValueChanged(this, *width);
  }
  event->accept();
}

void PaneResizeHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressX_) return QWidget::mouseReleaseEvent(event);
  pressX_.reset();
  // Dropping the start width makes the next drag read the column's width afresh.
  drag_.end();
  event->accept();
}

}  // namespace wrenloft
