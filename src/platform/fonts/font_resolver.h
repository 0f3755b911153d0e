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
  // A font by one name as the font menu and settings carry it: an installed family's regular
  // face, else the face with that PostScript name. None when neither is installed (Qt would
  // substitute a look-alike, which must not pass for the named font).
  std::optional<FontDescriptor> fontNamed(const std::string& name, double pixelSize) const;
  // The first of `names` that fontNamed() finds.
  std::optional<FontDescriptor> firstNamed(const std::vector<std::string>& names, double pixelSize) const;
  // The PostScript name of the installed face the font stands for (the family's face nearest
  // in weight with the same slant); none for the system fonts or an unknown family.
  std::optional<std::string> postScriptName(const FontDescriptor& font) const;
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
