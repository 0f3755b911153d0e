#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace wrenloft::platform {

// The symbol images the views draw, by the symbol names the views use ("magnifyingglass",
// "chevron.down"): the desktop icon theme's symbolic icon where the theme has one, else the
// image bundled with the application. Either is drawn as a mask in the colour asked for, so a
// symbol follows the text colour of its view in light and dark looks.
class Icons {
 public:
  // Finds a bundled file by its path below the resource folder.
  using BundledLookup = std::function<std::optional<std::string>(std::string_view relativePath)>;

  // The installed theme folders and the application's resource folder.
  Icons();
  Icons(std::vector<std::string> themeFolders, BundledLookup bundled);

  // The SVG file drawn for a symbol; none when neither the theme nor the bundle has one.
  std::optional<std::string> file(std::string_view symbol) const;
  // The symbol at `side` device-independent pixels in `tint`; a null pixmap without a file.
  QPixmap pixmap(std::string_view symbol, int side, const QColor& tint, qreal devicePixelRatio = 1) const;
  // The symbol as an icon at the usual small sizes, in `tint`.
  QIcon icon(std::string_view symbol, const QColor& tint) const;

  // The theme's name for a symbol, none when the theme has no match.
  static std::optional<std::string_view> themeName(std::string_view symbol);

 private:
  std::vector<std::string> themeFolders_;
  BundledLookup bundled_;
};

}  // namespace wrenloft::platform
