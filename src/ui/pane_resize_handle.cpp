#include "ui/pane_resize_handle.h"

#include <cmath>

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

std::optional<double> PaneResizeDrag::change(double dx, const std::function<double()>& currentWidth) {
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
}

void PaneResizeHandle::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  update();
}

void PaneResizeHandle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double x = (width() - 1) / 2.0;
  painter.fillRect(QRectF(x, 0, 1, height()), platform::toQColor(platform::ThemeColors::hairline(), dark_));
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
  }
  event->accept();
}

void PaneResizeHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressX_) return QWidget::mouseReleaseEvent(event);
  pressX_.reset();
  drag_.end();
  event->accept();
}

}  // namespace wrenloft
