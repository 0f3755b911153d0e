/*
 * Builds font descriptors from names by asking a shared catalog which families and faces are
 * installed, and answers questions about the faces behind a descriptor. A lookup by one name gives
 * none when nothing matches, while the candidate list falls back to a descriptor without a family.
 * The bold and italic variants change the descriptor alone and don't consult the catalog, so
 * hasFace is the way to learn whether a real face backs them.
 */
#include "platform/fonts/font_resolver.h"

#include <cmath>

namespace wrenloft::platform {

FontDescriptor FontResolver::systemFont(double pixelSize, int weight) const {
  FontDescriptor f;
  f.pixelSize = pixelSize;
  f.weight = weight;
  return f;
}

FontDescriptor FontResolver::monospacedSystemFont(double pixelSize, int weight) const {
  FontDescriptor f = systemFont(pixelSize, weight);
  f.fixedPitch = true;
  return f;
}

FontDescriptor FontResolver::firstInstalled(const std::vector<std::string>& candidates, double pixelSize) const {
  if (std::optional<std::string> family = catalog_.firstInstalledFamily(candidates)) {
    FontDescriptor f;
    f.family = *family;
    f.pixelSize = pixelSize;
    return f;
  }
  return systemFont(pixelSize);
}

std::optional<FontDescriptor> FontResolver::fontForPostScriptName(const std::string& name, double pixelSize) const {
  std::optional<FontFace> face = catalog_.faceForPostScriptName(name);
  if (!face) return std::nullopt;
  FontDescriptor f;
  f.family = face->family;
  f.pixelSize = pixelSize;
  f.weight = face->weight;
  f.italic = face->italic;
  return f;
}

std::optional<FontDescriptor> FontResolver::fontNamed(const std::string& name, double pixelSize) const {
  if (name.empty()) return std::nullopt;
  std::vector<FontFace> faces = catalog_.faces(name);
  if (!faces.empty()) {
    FontDescriptor f;
    // The family is spelled as the catalog lists it, not as the caller typed it. Weight and slant
    // keep their defaults, even if the first face listed is a bold one.
    f.family = faces.front().family;
    f.pixelSize = pixelSize;
    return f;
  }
  return fontForPostScriptName(name, pixelSize);
}

std::optional<FontDescriptor> FontResolver::firstNamed(const std::vector<std::string>& names, double pixelSize) const {
  for (const std::string& name : names) {
    if (std::optional<FontDescriptor> font = fontNamed(name, pixelSize)) return font;
  }
  return std::nullopt;
}

std::optional<std::string> FontResolver::postScriptName(const FontDescriptor& font) const {
  if (font.family.empty()) return std::nullopt;
  const std::vector<FontFace> faces = catalog_.faces(font.family);
  const FontFace* best = nullptr;
  for (const FontFace& face : faces) {
    // A face without a PostScript name is passed over, so a named face further away in weight can
    // win.
    if (face.italic != font.italic || face.postScriptName.empty()) continue;
    // The strict comparison keeps the earlier face on a tie: for weight 500, faces of 400 and 600
    // are both 100 away and the first listed is used.
    if (!best || std::abs(face.weight - font.weight) < std::abs(best->weight - font.weight)) best = &face;
  }
  return best ? std::optional<std::string>(best->postScriptName) : std::nullopt;
}

bool FontResolver::hasFace(const FontDescriptor& font) const {
  for (const FontFace& face : catalog_.faces(font.family)) {
    // Only the bold or not-bold class has to agree, not the exact weight.
    if (face.italic == font.italic && isBoldWeight(face.weight) == font.isBold()) return true;
  }
  return false;
}

FontDescriptor FontResolver::withBold(FontDescriptor font) const {
  // Raises the weight but never lowers it: 400 becomes 700, while 900 stays 900.
  font.weight = std::max(font.weight, 700);
  return font;
}

FontDescriptor FontResolver::withItalic(FontDescriptor font) const {
  font.italic = true;
  return font;
}

std::string FontResolver::displayName(const FontDescriptor& font) {
  return font.family.empty() ? std::string("System Font") : font.family;
}

}  // namespace wrenloft::platform
