#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace wrenloft::platform {

// A view that draws one picture fitted inside itself keeping its aspect ratio, centred, at an
// opacity; it takes no pointer events, so clicks reach whatever lies above or beside it. The
// still, animated and video backgrounds draw through it.
class MediaFrameView : public QWidget {
 public:
  explicit MediaFrameView(QWidget* parent = nullptr);

  void setOpacity(double opacity);
  double opacity() const { return opacity_; }
  // The picture drawn now; null draws nothing.
  const QImage& frame() const { return frame_; }

 protected:
  void setFrame(QImage frame);
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage frame_;
  // The frame scaled to where it is drawn, made again only when the frame or the size changes:
  // a large picture is not scaled down at every repaint of the text above it.
  QPixmap scaled_;
  qint64 scaledKey_ = 0;
  double opacity_ = 1;
};

// A still picture, decoded by its owner.
class StillImageView final : public MediaFrameView {
 public:
  using MediaFrameView::MediaFrameView;
  void setImage(QImage image) { setFrame(std::move(image)); }
};

}  // namespace wrenloft::platform
