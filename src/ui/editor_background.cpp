/*
 * Keeps one media view behind the editor in step with the latest inputs. An update picks the view
 * by the file's kind, hands it the path or the decoded picture, then sets its opacity and frame; a
 * resize repeats just the framing, from the stored inputs. kind_ and media_ change together, and
 * the casts to the concrete view types rest on that.
 */
#include "ui/editor_background.h"

#include <algorithm>

#include "platform/fs/file_system.h"
#include "platform/media/qt/animated_image.h"
#include "platform/media/qt/media_image.h"
#include "platform/media/qt/video_background.h"

namespace wrenloft {

// An 800 × 600 area at scale 1.5 with offsets 10 and 0 gives a 1200 × 900 frame at (-190, -150).
// The floor of 1 keeps a zero or negative scale from giving an empty frame.
QRectF editorBackgroundFrame(double width, double height, double scale, double offsetX, double offsetY) {
  const double w = std::max(1.0, width * scale);
  const double h = std::max(1.0, height * scale);
  const double cx = width * 0.5 + offsetX;
  const double cy = height * 0.5 + offsetY;
  return {cx - w / 2, cy - h / 2, w, h};
}

EditorBackgroundView::EditorBackgroundView(const platform::FileSystem& fileSystem, QWidget* parent)
    : QWidget(parent), fileSystem_(fileSystem) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

EditorBackgroundView::~EditorBackgroundView() = default;

void EditorBackgroundView::update(const EditorBackgroundInputs& inputs) {
  inputs_ = inputs;
  if (!inputs.imagePath) {
    delete media_;
    media_ = nullptr;
    kind_.reset();
    stillKey_.reset();
    still_ = {};
    return;
  }
  const std::string& path = *inputs.imagePath;
  const platform::EditorBackgroundMediaKind kind = platform::editorBackgroundMediaKind(path);
  if (kind != kind_) {
    delete media_;
    media_ = nullptr;
    kind_ = kind;
    switch (kind) {
      case platform::EditorBackgroundMediaKind::animatedImage: media_ = new platform::AnimatedImage(this); break;
      case platform::EditorBackgroundMediaKind::video: media_ = new platform::VideoBackground(this); break;
      case platform::EditorBackgroundMediaKind::stillImage: media_ = new platform::StillImageView(this); break;
    }
    media_->show();
  }
  switch (kind) {
    case platform::EditorBackgroundMediaKind::animatedImage:
      static_cast<platform::AnimatedImage*>(media_)->setPath(path);
      break;
    case platform::EditorBackgroundMediaKind::video:
      static_cast<platform::VideoBackground*>(media_)->setPath(path);
      break;
    case platform::EditorBackgroundMediaKind::stillImage:
      static_cast<platform::StillImageView*>(media_)->setImage(stillImage(path));
      break;
  }
  media_->setOpacity(inputs.opacity);
  placeMedia();
}

QImage EditorBackgroundView::stillImage(const std::string& path) {
  StillKey key{path, 0, 0};
  try {
    key.size = static_cast<std::int64_t>(fileSystem_.fileSize(path));
    key.modified = fileSystem_.modificationTime(path);
  } catch (const std::exception&) {
    // Dropping the key with the picture makes the next update that can read the file decode it
    // again, even when its size and time are as before.
    stillKey_.reset();
    still_ = {};
    return {};
  }
  if (key == stillKey_) return still_;
  // The key is stored before the decode, so a file that yields an empty picture is not decoded
  // again until its path, size or time changes.
  stillKey_ = key;
  ++decodes_;
  still_ = platform::mediaKind(path) == platform::MediaKind::pdf ? platform::readPdfFirstPage(path)
                                                                   : platform::readStillImage(path);
  return still_;
}

void EditorBackgroundView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeMedia();
}

void EditorBackgroundView::placeMedia() {
  if (!media_) return;
  const QRectF frame = editorBackgroundFrame(width(), height(), inputs_.scale, inputs_.offsetX, inputs_.offsetY);
  // Rounds outwards to whole pixels, so the view covers the computed frame.
  media_->setGeometry(frame.toAlignedRect());
}

}  // namespace wrenloft
