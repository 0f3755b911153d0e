#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QRectF>
#include <QWidget>

#include "platform/fs/file_types.h"

namespace wrenloft {

namespace platform {
class FileSystem;
class MediaFrameView;
}  // namespace platform

// Where the background media sits in an area of W × H: a frame of max(1, W × scale) by
// max(1, H × scale) whose centre is shifted from the area's centre by the offsets.
QRectF editorBackgroundFrame(double width, double height, double scale, double offsetX, double offsetY);

// What the writer surface hands the background at each evaluation.
struct EditorBackgroundInputs {
  std::optional<std::string> imagePath;
  double opacity = 1;
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
  bool operator==(const EditorBackgroundInputs&) const = default;
};

// The picture, looping GIF or silent looping video behind the panes of the writing window,
// clipped to its area and taking no pointer events. The media view persists while the file's
// kind stays the same, so an unchanged path never restarts an animation or a video. A still
// picture (or a PDF's first page) is decoded once per path, size and modification time, under
// the allocation limit; one that cannot be read, or is over the limit, draws nothing.
class EditorBackgroundView final : public QWidget {
 public:
  EditorBackgroundView(const platform::FileSystem& fileSystem, QWidget* parent = nullptr);
  ~EditorBackgroundView() override;

  void update(const EditorBackgroundInputs& inputs);

  // The media view now shown (none without a path), and its kind.
  platform::MediaFrameView* mediaView() const { return media_; }
  std::optional<platform::EditorBackgroundMediaKind> mediaKind() const { return kind_; }
  // How often a still picture was decoded.
  int decodes() const { return decodes_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct StillKey {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const StillKey&) const = default;
  };
  void placeMedia();
  QImage stillImage(const std::string& path);

  const platform::FileSystem& fileSystem_;
  EditorBackgroundInputs inputs_;
  platform::MediaFrameView* media_ = nullptr;
  std::optional<platform::EditorBackgroundMediaKind> kind_;
  std::optional<StillKey> stillKey_;
  QImage still_;
  int decodes_ = 0;
};

}  // namespace wrenloft
