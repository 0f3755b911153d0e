#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/fonts/font_catalog.h"
#include "platform/text/font_descriptor.h"

namespace wrenloft::platform {

// Turns names into fonts: candidate families (the first installed wins), PostScript names,
// the system and monospaced system fonts, and bold or italic variants.
class FontResolver {
 public:
  explicit FontResolver(const FontCatalog& catalog) : catalog_(catalog) {}

  // The system's general font at `pixelSize` (the empty family stands for it).
  FontDescriptor systemFont(double pixelSize, int weight = 400) const;
  FontDescriptor monospacedSystemFont(double pixelSize, int weight = 400) const;
  // The first installed family of the candidates, or the system font.
  FontDescriptor firstInstalled(const std::vector<std::string>& candidates, double pixelSize) const;
  // A font named by its PostScript name (no blanks), if such a face is installed.
  std::optional<FontDescriptor> fontForPostScriptName(const std::string& name, double pixelSize) const;
  // The family's face of that weight and slant exists (no synthesised bold or italic).
  bool hasFace(const FontDescriptor& font) const;
  FontDescriptor withBold(FontDescriptor font) const;
  FontDescriptor withItalic(FontDescriptor font) const;
  // The display name: the family, or "System Font" for the system font.
  static std::string displayName(const FontDescriptor& font);

 private:
  const FontCatalog& catalog_;
};

}  // namespace wrenloft::platform
