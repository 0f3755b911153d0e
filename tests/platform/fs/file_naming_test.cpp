/*
 * Checks two sets of string rules through tables of inputs: how a title becomes a file name, and
 * which media kind a path's extension stands for. The paths are plain text and need not exist.
 */
#include <gtest/gtest.h>

#include "platform/fs/file_types.h"
#include "platform/fs/sanitized_file_name.h"

namespace wrenloft::platform {
namespace {

// A reserved character turns into one space before the ends are trimmed, so slashes at either end
// vanish while "?*" inside a title leaves two spaces. A title with nothing left after trimming
// becomes Untitled.
TEST(SanitizedFileName, ReplacesReservedCharactersTrimsAndFallsBackToUntitled) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"Act I/Scene 2", u"Act I Scene 2"},
      {u"What?*Now", u"What  Now"},
      {u"a\\b:c%d|e\"f<g>h", u"a b c d e f g h"},
      {u"  /:?  \n", u"Untitled"},
      {u"", u"Untitled"},
      {u"\u00A0\u2028Plain title\u3000\t", u"Plain title"},
      {u"/Leading and trailing/", u"Leading and trailing"},
      // Nothing else changes: dots, emoji, a lone surrogate and length are kept.
      {u"..hidden.md \U0001F600 \xD800", u"..hidden.md \U0001F600 \xD800"},
      {std::u16string(300, u'x'), std::u16string(300, u'x')},
  };
  for (const auto& [title, expected] : cases) {
    EXPECT_EQ(sanitizedFileName(title), expected) << std::string(title.begin(), title.end());
  }
}

// The last extension decides, whatever its case, so clip.mp4.png is a still image. In .gif the dot
// starts a hidden name rather than an extension, and the path gets the same still image default as
// no-extension.
TEST(MediaKind, ClassifiesByExtensionAlone) {
  const std::vector<std::pair<std::string, MediaKind>> cases = {
      {"/b/loop.gif", MediaKind::animatedImage}, {"/b/LOOP.GIF", MediaKind::animatedImage},
      {"/b/a.mp4", MediaKind::video},            {"/b/a.m4v", MediaKind::video},
      {"/b/a.MOV", MediaKind::video},            {"/b/a.webm", MediaKind::video},
      {"/b/a.mkv", MediaKind::video},            {"/b/a.avi", MediaKind::video},
      {"/b/a.mpg", MediaKind::video},            {"/b/a.mpeg", MediaKind::video},
      {"/b/a.ogv", MediaKind::video},            {"/b/a.OGG", MediaKind::video},
      {"/b/outline.pdf", MediaKind::pdf},        {"/b/photo.jpeg", MediaKind::stillImage},
      {"/b/photo.heic", MediaKind::stillImage},  {"/b/no-extension", MediaKind::stillImage},
      {"/b/.gif", MediaKind::stillImage},        {"/b/clip.mp4.png", MediaKind::stillImage},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(mediaKind(path), kind) << path;

  // For a background a PDF counts as a still image, although mediaKind gives it a kind of its own.
  EXPECT_EQ(editorBackgroundMediaKind("a.gif"), EditorBackgroundMediaKind::animatedImage);
  EXPECT_EQ(editorBackgroundMediaKind("a.webm"), EditorBackgroundMediaKind::video);
  EXPECT_EQ(editorBackgroundMediaKind("a.pdf"), EditorBackgroundMediaKind::stillImage);
  EXPECT_EQ(editorBackgroundMediaKind("a.png"), EditorBackgroundMediaKind::stillImage);
}

}  // namespace
}  // namespace wrenloft::platform
