#pragma once

#include <memory>
#include <string>

#include "platform/media/qt/media_frame_view.h"

class QMovie;

namespace wrenloft::platform {

// A GIF that plays in a loop forever. Loading the same path again changes nothing, so other
// changes never restart the animation. A file that cannot be read, or whose frames would be
// over the allocation limit, leaves the view empty.
class AnimatedImage final : public MediaFrameView {
 public:
  explicit AnimatedImage(QWidget* parent = nullptr);
  ~AnimatedImage() override;

  void setPath(const std::string& path);
  const std::string& path() const { return path_; }
  bool isPlaying() const;

 private:
  std::string path_;
  std::unique_ptr<QMovie> movie_;
};

}  // namespace wrenloft::platform
