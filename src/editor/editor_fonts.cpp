/*
 * Maps an editor font choice to an installed face and back, through one shared resolver and a
 * per-choice cache of faces without a real size; the reverse mapping resolves the built-in choices
 * in turn and compares faces.
 */
#include "editor/editor_fonts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_resolver.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

const platform::FontResolver& resolver() {
  static const platform::FontCatalog catalog;
  static const platform::FontResolver instance(catalog);
  return instance;
}

// The face a choice names, found once per choice: fontconfig is asked on a change of setting,
// never per key. None means the system font.
std::optional<platform::FontDescriptor> namedFace(const EditorFontChoice& choice) {
  // Misses are kept too, as an empty optional, so a font installed later is not found until the
  // process restarts. No lock guards the map.
  static std::map<std::u16string, std::optional<platform::FontDescriptor>> cache;
  const std::u16string key = choice.text();
  auto it = cache.find(key);
  // Size 1 is a placeholder, since the key leaves the size out.
  if (it == cache.end()) it = cache.emplace(key, resolver().firstNamed(choice.candidateFontNames(), 1)).first;
  return it->second;
}

}  // namespace

platform::FontDescriptor resolveFont(const EditorFontChoice& choice, double size) {
  return resolveWeightedFont(choice, size, 400);
}

platform::FontDescriptor resolveWeightedFont(const EditorFontChoice& choice, double size, int weight) {
  if (std::optional<platform::FontDescriptor> face = namedFace(choice)) {
    // This changes a copy; the cached face keeps its placeholder size.
    face->pixelSize = size;
    return *face;
  }
  return resolver().systemFont(size, weight);
}

EditorFontChoice matchingFont(const platform::FontDescriptor& font) {
  auto sameFace = [&](const platform::FontDescriptor& f) {
    return f.family == font.family && f.weight == font.weight && f.italic == font.italic &&
           f.fixedPitch == font.fixedPitch;
  };
  for (const EditorFontChoice& choice : EditorFontChoice::allCases()) {
    if (sameFace(resolveFont(choice, font.pixelSize))) return choice;
  }
  const std::optional<std::string> name = resolver().postScriptName(font);
  // A font without a PostScript name yields the default choice.
  if (!name) return EditorFontChoice{};
  return EditorFontChoice::custom(platform::utf8ToUtf16Lossy(*name));
}

platform::FontDescriptor codeFont(double editorFontSize) {
  // One pixel under the text, but at least 12: 16 gives 15, 10 gives 12.
  return resolver().monospacedSystemFont(std::max(12.0, editorFontSize - 1));
}

}  // namespace wrenloft
