/*
 * Holds one picture and paints it fitted into the widget by one of two routes: enlarging it at
 * paint time, or shrinking it once into a pixmap that later repaints reuse. Setting a frame or an
 * opacity only stores it and schedules a repaint.
 */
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
  const QRect target = aspectFitRect(frame_.size(), QRectF(rect())).toAlignedRect();
  if (target.isEmpty()) return;
  QPainter painter(this);
  painter.setOpacity(opacity_);
  // Enlarged, the frame is drawn as it is: a cached copy could be many times the screen's size.
  if (target.width() > frame_.width() || target.height() > frame_.height()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target), frame_);
    return;
  }
  // cacheKey() changes with the picture's content, so a new frame of the same size still replaces
  // the pixmap. Opacity is left out of the test because the painter applies it at draw time.
  if (scaled_.isNull() || scaledKey_ != frame_.cacheKey() || scaled_.size() != target.size()) {
    scaled_ = QPixmap::fromImage(frame_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaledKey_ = frame_.cacheKey();
  }
  painter.drawPixmap(target.topLeft(), scaled_);
}

}  // namespace wrenloft::platform
