/*
 * Checks a file's declared size before any frame is decoded, then hands it to a QMovie whose
 * frames are passed one by one to the base view for painting. A refused file leaves no movie, so
 * isPlaying() is false.
 */
#include "platform/media/qt/animated_image.h"

#include <QMovie>

#include "platform/media/qt/media_image.h"

namespace wrenloft::platform {

AnimatedImage::AnimatedImage(QWidget* parent) : MediaFrameView(parent) {}

AnimatedImage::~AnimatedImage() = default;

void AnimatedImage::setPath(const std::string& path) {
  // A path that failed left no movie_, so asking for it again retries the load.
  if (movie_ && path == path_) return;
  path_ = path;
  movie_.reset();
  setFrame({});
  const std::optional<QSize> size = probeImageSize(path);
  if (!size || !fitsAllocationLimit(*size)) return;
  movie_ = std::make_unique<QMovie>(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (!movie_->isValid()) {
    movie_.reset();
    return;
  }
  QMovie* movie = movie_.get();
  QObject::connect(movie, &QMovie::frameChanged, this, [this, movie](int) { setFrame(movie->currentImage()); });
  // The file's own loop count is ignored: a background plays for as long as it is shown.
  QObject::connect(movie, &QMovie::finished, this, [movie] { movie->start(); });
  movie->start();
}

bool AnimatedImage::isPlaying() const { return movie_ && movie_->state() == QMovie::Running; }

}  // namespace wrenloft::platform
