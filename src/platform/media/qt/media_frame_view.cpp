#include "platform/media/qt/media_frame_view.h"

#include <algorithm>

#include <QPainter>

#include "platform/media/qt/media_image.h"

namespace wrenloft::platform {

MediaFrameView::MediaFrameView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void MediaFrameView::setOpacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  update();
}

void MediaFrameView::setFrame(QImage frame) {
  frame_ = std::move(frame);
  update();
}

void MediaFrameView::paintEvent(QPaintEvent*) {
  if (frame_.isNull() || opacity_ <= 0) return;
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(aspectFitRect(frame_.size(), QRectF(rect())), frame_);
}

}  // namespace wrenloft::platform
