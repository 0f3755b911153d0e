/*
 * Judges a path's media kind by comparing its lower-cased extension with gif, pdf and then one
 * video table; the file itself is not opened. The background variant translates that answer into
 * its own smaller enum, so both rest on the same table.
 */
#include "platform/fs/file_types.h"

#include <array>
#include <string>

#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

constexpr std::array<std::string_view, 10> kVideoExtensions = {"mp4", "m4v", "mov", "webm", "mkv",
                                                             "ogv", "ogg", "avi", "mpg", "mpeg"};

}  // namespace

std::span<const std::string_view> videoExtensions() { return kVideoExtensions; }

MediaKind mediaKind(std::string_view path) {
  const std::string extension = lowercasedPathExtension(path);
  if (extension == "gif") return MediaKind::animatedImage;
  if (extension == "pdf") return MediaKind::pdf;
  for (std::string_view video : kVideoExtensions) {
    if (extension == video) return MediaKind::video;
  }
  // An unknown extension such as "txt" ends here too, so this answer does not prove the file is an
  // image.
  return MediaKind::stillImage;
}

EditorBackgroundMediaKind editorBackgroundMediaKind(std::string_view path) {
  switch (mediaKind(path)) {
    case MediaKind::animatedImage:
      return EditorBackgroundMediaKind::animatedImage;
    case MediaKind::video:
      return EditorBackgroundMediaKind::video;
    case MediaKind::stillImage:
    case MediaKind::pdf:
      break;
  }
  return EditorBackgroundMediaKind::stillImage;
}

}  // namespace wrenloft::platform
