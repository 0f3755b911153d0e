// Symbols come from the theme, else from the bundle, and are drawn in the colour asked for.

#include "platform/ui/icons.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <QImage>
#include <gtest/gtest.h>

#include "view_model.h"

namespace wrenloft::platform {
namespace {

// Symbol names are resolved to SVG files, first in the theme folders and then through a bundle
// lookup, and drawn in a tint. Two tests work on a temporary tree that the constructor builds and
// the destructor deletes, so icons made from it are only useful while the folders object lives.
// The last test draws the real bundled symbols with no theme folder given.
struct IconFolders {
  IconFolders() {
    // The process id keeps test processes running side by side apart. Two of these objects alive
    // in one process would share the tree, and the first destroyed would delete it for both.
    root = std::filesystem::temp_directory_path() / ("wl-icons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "theme/actions");
    std::filesystem::create_directories(root / "bundle/Icons");
    write(root / "theme/actions/edit-find-symbolic.svg");
    write(root / "bundle/Icons/magnifyingglass.svg");
    write(root / "bundle/Icons/note.text.svg");
  }
  ~IconFolders() { std::filesystem::remove_all(root); }
  // The folder must exist already, as the stream creates none. The stream is a temporary, so the
  // file is closed by the time this returns.
  static void write(const std::filesystem::path& path) {
    // A filled square in black over the left half: the mask.
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                        << R"(<rect x="0" y="0" width="8" height="16" fill="#000"/></svg>)";
  }
  Icons icons() const {
    const std::filesystem::path bundle = root / "bundle";
    // The lookup owns a copy of the bundle path and does not depend on this object. It gets paths
    // relative to the bundle, such as Icons/note.text.svg.
    return Icons({(root / "theme").string()}, [bundle](std::string_view path) -> std::optional<std::string> {
      const std::filesystem::path candidate = bundle / path;
      if (!std::filesystem::exists(candidate)) return std::nullopt;
      return candidate.string();
    });
  }
  std::filesystem::path root;
};

TEST(IconsTest, TheThemeWinsThenTheBundle) {
  IconFolders folders;
  const Icons icons = folders.icons();
  // The first symbol has a file in both places, under a different name in the theme; the second is
  // only in the bundle, and its dot belongs to the name. The fourth would reach an existing file
  // if simply joined to the folder, yet must find nothing, like the empty name.
  const struct {
    const char* symbol;
    std::optional<std::string> expected;
  } cases[] = {
      {"magnifyingglass", (folders.root / "theme/actions/edit-find-symbolic.svg").string()},
      {"note.text", (folders.root / "bundle/Icons/note.text.svg").string()},
      {"xmark", std::nullopt},
      {"../Icons/note.text", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(icons.file(c.symbol), c.expected) << c.symbol;
}

TEST(IconsTest, SymbolsAreDrawnAsATintedMask) {
  testing::ensureApplication();
  IconFolders folders;
  const Icons icons = folders.icons();
  const QColor tint(82, 138, 224);
  // Size 16 at ratio 2 gives 32 pixels a side. The rectangle covers 8 of 16 units, so columns 0 to
  // 15 are tinted: 4 lies inside, 28 outside.
  const QImage image = icons.pixmap("note.text", 16, tint, 2).toImage();
  ASSERT_EQ(image.size(), QSize(32, 32)) << "drawn at the device pixel ratio";
  EXPECT_EQ(image.pixelColor(4, 16), tint) << "the drawing's coverage takes the tint";
  EXPECT_EQ(image.pixelColor(28, 16).alpha(), 0) << "the rest stays clear";
  EXPECT_TRUE(icons.pixmap("xmark", 16, tint).isNull());
  EXPECT_TRUE(icons.icon("xmark", tint).isNull());
}

TEST(IconsTest, EveryBundledSymbolIsAValidDrawing) {
  testing::ensureApplication();
  const std::filesystem::path bundle = std::filesystem::path(WRENLOFT_TEST_DATA_DIR) / "../../../../resources/Icons";
  int drawn = 0;
  for (const auto& entry : std::filesystem::directory_iterator(bundle)) {
    // Only the last extension is dropped: note.text.svg gives note.text.
    const std::string symbol = entry.path().stem().string();
    const Icons onlyBundle({}, [&](std::string_view path) -> std::optional<std::string> {
      return (bundle.parent_path() / path).string();
    });
    EXPECT_FALSE(onlyBundle.pixmap(symbol, 16, Qt::black).isNull()) << symbol;
    ++drawn;
  }
  // An empty folder would otherwise pass without a single check.
  EXPECT_GT(drawn, 0);
}

}  // namespace
}  // namespace wrenloft::platform
