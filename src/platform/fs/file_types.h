#pragma once

#include <span>
#include <string_view>

namespace wrenloft::platform {

// What kind of media a file holds, judged by its extension alone (ASCII case-insensitive) from
// one fixed table, so the model and the views always agree and no MIME database is consulted:
// gif is animated; mp4, m4v, mov, webm, mkv, avi, mpg and mpeg are video; pdf is a PDF;
// everything else, no extension included, is a still image.
enum class MediaKind { stillImage, animatedImage, video, pdf };

MediaKind mediaKind(std::string_view path);

// The extensions (lower case, no dot) mediaKind() takes for video.
std::span<const std::string_view> videoExtensions();

// How the editor background draws a file: a still image, a looping GIF or a looping video.
enum class EditorBackgroundMediaKind { stillImage, animatedImage, video };

// mediaKind() for the background, where a PDF is drawn as a still image.
EditorBackgroundMediaKind editorBackgroundMediaKind(std::string_view path);

}  // namespace wrenloft::platform
