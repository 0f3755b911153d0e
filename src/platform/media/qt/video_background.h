#pragma once

#include <memory>
#include <string>

#include "platform/media/qt/media_frame_view.h"

class QMediaPlayer;
class QVideoSink;

namespace wrenloft::platform {

// A video that plays silently in a loop, drawn from its decoded frames fitted inside the view.
// It plays only while the view is shown and pauses while hidden. Loading the same path again
// only resumes a paused player. A video the media framework cannot play leaves the view clear.
class VideoBackground final : public MediaFrameView {
 public:
  explicit VideoBackground(QWidget* parent = nullptr);
  ~VideoBackground() override;

  void setPath(const std::string& path);
  const std::string& path() const { return path_; }
  QMediaPlayer* player() const { return player_.get(); }
  // How often playback went back to the start after reaching the end.
  int restarts() const { return restarts_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::string path_;
  std::unique_ptr<QVideoSink> sink_;
  std::unique_ptr<QMediaPlayer> player_;
  int restarts_ = 0;
  qint64 lastPosition_ = 0;
};

}  // namespace wrenloft::platform
