/*
 * Tests the path helpers as operations on text: splitting, comparing extensions, standardizing and
 * joining. Expected values are exact strings, so slashes and dots at the edges matter.
 */
#include "platform/fs/file_path.h"

#include <gtest/gtest.h>

namespace wrenloft::platform {
namespace {

struct PathCase {
  std::string path;
  std::string extension;
  std::string lastComponent;
  std::string withoutExtension;
  std::string parent;
};

// A dot that starts or ends the name makes no extension, so .hidden and name. come back whole. A
// trailing slash is ignored, the root is its own parent, and a bare name has an empty parent.
TEST(FilePath, ComponentsAndExtensions) {
  const std::vector<PathCase> cases = {
      {"/a/b/Draft.md", "md", "Draft.md", "/a/b/Draft", "/a/b"},
      {"/a/archive.tar.gz", "gz", "archive.tar.gz", "/a/archive.tar", "/a"},
      {"/a/.hidden", "", ".hidden", "/a/.hidden", "/a"},
      {"/a/.Draft.wrenloft-sync.json", "json", ".Draft.wrenloft-sync.json", "/a/.Draft.wrenloft-sync", "/a"},
      {"/a/name.", "", "name.", "/a/name.", "/a"},
      {"/a.d/file", "", "file", "/a.d/file", "/a.d"},
      {"/a/Book.wrenloft/", "wrenloft", "Book.wrenloft", "/a/Book", "/a"},
      {"/top", "", "top", "/top", "/"},
      {"/", "", "/", "/", "/"},
      {"plain", "", "plain", "plain", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pathExtension(c.path), c.extension);
    EXPECT_EQ(lastPathComponent(c.path), c.lastComponent);
    EXPECT_EQ(deletingPathExtension(c.path), c.withoutExtension);
    EXPECT_EQ(deletingLastPathComponent(c.path), c.parent);
  }
}

// Asking for an empty extension is false even where the path has none.
TEST(FilePath, ExtensionsCompareAsciiCaseInsensitively) {
  EXPECT_TRUE(hasPathExtension("/x/Notes.MD", "md"));
  EXPECT_TRUE(hasPathExtension("/x/Notes.md", "MD"));
  EXPECT_FALSE(hasPathExtension("/x/Notes", ""));
  EXPECT_EQ(lowercasedPathExtension("clip.MoV"), "mov");
}

// A ".." cancels the component before it. In ../a/../../b the second one cancels a, and the third
// finds just the leading ".." before it, so it stays: ../../b. Above the root it is dropped, and a
// relative path that cancels out becomes a single dot.
TEST(FilePath, StandardizesDotsLexically) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/a/./b/../c.md", "/a/c.md"},
      {"/a//b///c/", "/a/b/c"},
      {"/../../x", "/x"},
      {"/a/b/../..", "/"},
      {"../a/../../b", "../../b"},
      {"./a/.", "a"},
      {"a/..", "."},
      {"/Users/w/Docs/../Docs/Draft.md", "/Users/w/Docs/Draft.md"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(standardizedPath(input), expected) << input;
  }
}

// Joining leaves one slash at the seam whichever side brings it, and an empty base adds none.
TEST(FilePath, AppendsComponentsAndExtensions) {
  EXPECT_EQ(appendingPathComponent("/a/", "b"), "/a/b");
  EXPECT_EQ(appendingPathComponent("/", "b"), "/b");
  EXPECT_EQ(appendingPathComponent("a", "/b"), "a/b");
  EXPECT_EQ(appendingPathComponent("", "b"), "b");
  EXPECT_EQ(appendingPathExtension("/a/Draft", "wrenloft"), "/a/Draft.wrenloft");
  EXPECT_EQ(appendingPathExtension("/a/Draft", ""), "/a/Draft");
}

}  // namespace
}  // namespace wrenloft::platform
