#include "platform/media/qt/video_background.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace wrenloft::platform {

VideoBackground::VideoBackground(QWidget* parent) : MediaFrameView(parent) {}

VideoBackground::~VideoBackground() {
  // The player stops before the sink it draws into goes.
  if (player_) player_->stop();
  player_.reset();
}

void VideoBackground::setPath(const std::string& path) {
  if (player_ && path == path_) {
    if (isVisible() && player_->playbackState() != QMediaPlayer::PlayingState) player_->play();
    return;
  }
  path_ = path;
  if (player_) player_->stop();
  player_.reset();
  sink_ = std::make_unique<QVideoSink>();
  setFrame({});
  restarts_ = 0;
  lastPosition_ = 0;

  // No audio output is ever attached: the background never makes a sound.
  player_ = std::make_unique<QMediaPlayer>();
  player_->setVideoSink(sink_.get());
  player_->setLoops(QMediaPlayer::Infinite);
  QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    QImage image = frame.toImage();
    if (!image.isNull()) setFrame(std::move(image));
  });
  QMediaPlayer* player = player_.get();
  // A backend that reports the end despite the infinite loop count starts again from zero.
  QObject::connect(player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
    if (status != QMediaPlayer::EndOfMedia) return;
    ++restarts_;
    player->setPosition(0);
    if (isVisible()) player->play();
  });
  QObject::connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
    if (position + 200 < lastPosition_) ++restarts_;
    lastPosition_ = position;
  });
  player_->setSource(QUrl::fromLocalFile(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))));
  if (isVisible()) player_->play();
}

void VideoBackground::showEvent(QShowEvent* event) {
  MediaFrameView::showEvent(event);
  if (player_) player_->play();
}

void VideoBackground::hideEvent(QHideEvent* event) {
  MediaFrameView::hideEvent(event);
  if (player_) player_->pause();
}

}  // namespace wrenloft::platform
