/*
 * Resolves a symbol name to an SVG file and paints that file in one colour. icon() calls pixmap()
 * for each size, pixmap() calls file(), and file() tries the theme folders under the name from
 * themeName() before it asks the bundled lookup. Nothing is cached: each pixmap searches the disk
 * and parses the SVG again, so callers that redraw often should keep the result.
 */
#include "platform/ui/icons.h"

#include <array>
#include <filesystem>
#include <utility>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/fs/resources.h"

namespace wrenloft::platform {
namespace {

// Symbol names of the views and the desktop theme's symbolic icons that draw the same idea.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kThemeNames{{
    {"magnifyingglass", "edit-find-symbolic"},
    {"plus.magnifyingglass", "zoom-in-symbolic"},
    {"minus.magnifyingglass", "zoom-out-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"square.and.pencil", "document-edit-symbolic"},
    {"chevron.up", "go-up-symbolic"},
    {"chevron.down", "go-down-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"play.fill", "media-playback-start-symbolic"},
    {"pause.fill", "media-playback-pause-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"doc.on.clipboard", "edit-paste-symbolic"},
    {"arrow.uturn.backward", "edit-undo-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"arrow.triangle.2.circlepath", "view-refresh-symbolic"},
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    {"list.bullet", "view-list-bullet-symbolic"},
    {"list.number", "view-list-ordered-symbolic"},
    {"sidebar.left", "sidebar-show-symbolic"},
    {"square.and.arrow.down", "document-save-symbolic"},
    {"globe", "web-browser-symbolic"},
    {"house", "go-home-symbolic"},
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"pin", "view-pin-symbolic"},
    {"slider.horizontal.3", "preferences-system-symbolic"},
}};

// Subfolders of a theme folder in the order they are tried; the first one that holds the file
// wins.
constexpr std::array<std::string_view, 8> kThemeCategories{"actions", "status", "ui",      "apps",
                                                           "places",  "devices", "categories", "legacy"};

bool isFile(const std::string& path) {
  // With an error code, a missing or unreadable folder counts as no file instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

Icons::Icons()
    : Icons({"/usr/share/icons/Adwaita/scalable"},
            [resources = std::make_shared<Resources>()](std::string_view path) { return resources->find(path); }) {}

Icons::Icons(std::vector<std::string> themeFolders, BundledLookup bundled)
    : themeFolders_(std::move(themeFolders)), bundled_(std::move(bundled)) {}

// The returned view points into the constant table, so it stays valid after the call.
std::optional<std::string_view> Icons::themeName(std::string_view symbol) {
  for (const auto& [name, theme] : kThemeNames) {
    if (name == symbol) return theme;
  }
  return std::nullopt;
}

std::optional<std::string> Icons::file(std::string_view symbol) const {
  // The symbol becomes part of a file name, so a slash is refused to keep the lookup directly
  // inside the Icons folder.
  if (symbol.empty() || symbol.find('/') != std::string_view::npos) return std::nullopt;
  if (auto theme = themeName(symbol)) {
    // For "chevron.down" this tries actions/go-down-symbolic.svg, then status/ and so on in the
    // first folder, before moving to the next folder. If none exists, the bundle is asked for
    // Icons/chevron.down.svg.
    for (const std::string& folder : themeFolders_) {
      for (std::string_view category : kThemeCategories) {
        std::string path = folder + "/" + std::string(category) + "/" + std::string(*theme) + ".svg";
        if (isFile(path)) return path;
      }
    }
  }
  // Calling an empty std::function throws, so a missing lookup means no bundled image.
  if (bundled_) return bundled_("Icons/" + std::string(symbol) + ".svg");
  return std::nullopt;
}

QPixmap Icons::pixmap(std::string_view symbol, int side, const QColor& tint, qreal devicePixelRatio) const {
  const std::optional<std::string> path = file(symbol);
  if (!path || side <= 0) return {};
  QSvgRenderer renderer(QString::fromStdString(*path));
  if (!renderer.isValid()) return {};
  // The image is made in physical pixels: a side of 16 at a ratio of 1.5 gives 24.
  const int pixels = qRound(side * devicePixelRatio);
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the tint below is laid wherever there is alpha, so it
  // must start out clear.
  image.fill(Qt::transparent);
  {
    // The block ends the painter before the image is moved from; a QImage must not be given away
    // while it is being painted on.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the drawing's proportions inside the square.
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty()) size = QSizeF(pixels, pixels);
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    // Centres the scaled drawing: a 48 by 24 drawing in a 24 pixel square becomes 24 by 12, placed
    // 6 pixels down.
    renderer.render(&painter, QRectF((pixels - size.width()) / 2, (pixels - size.height()) / 2, size.width(),
                                     size.height()));
    // The drawing is a mask: only its coverage counts, painted in the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the tint by the alpha already there, so smooth edges stay smooth and the
    // empty area stays clear.
    painter.fillRect(image.rect(), tint);
  }
  QPixmap result = QPixmap::fromImage(std::move(image));
  // Makes the 24 pixels of the example count as 16 units again when drawn.
  result.setDevicePixelRatio(devicePixelRatio);
  return result;
}

QIcon Icons::icon(std::string_view symbol, const QColor& tint) const {
  QIcon result;
  for (int side : {12, 16, 24, 32}) {
    QPixmap image = pixmap(symbol, side, tint);
    // One size that fails gives an empty icon rather than one with some sizes left out.
    if (image.isNull()) return {};
    result.addPixmap(image);
  }
  return result;
}

}  // namespace wrenloft::platform
