#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::platform {

// One installed face as fontconfig describes it. Weight is on the OpenType scale (400 regular).
struct FontFace {
  std::string family;
  std::string style;
  std::string postScriptName;
  int weight = 400;
  bool italic = false;
  // Every glyph has the same advance (fontconfig's monospace or character-cell spacing).
  bool mono = false;
  bool operator==(const FontFace&) const = default;
};

// The installed fonts as fontconfig knows them. Qt always substitutes a font for an unknown
// name, so whether a family or a PostScript name really exists is asked here.
class FontCatalog {
 public:
  // True when an installed face has this family name (ASCII case-insensitive, no substitution).
  bool hasFamily(std::string_view family) const;
  std::vector<FontFace> faces(std::string_view family) const;
  std::optional<FontFace> faceForPostScriptName(std::string_view postScriptName) const;
  // The first candidate that is installed.
  std::optional<std::string> firstInstalledFamily(const std::vector<std::string>& candidates) const;
  // Makes a font file known to fontconfig for this process (application fonts).
  bool addApplicationFontFile(const std::string& path) const;
};

// Bold means the face itself is semibold or heavier, never a synthesised bold.
inline bool isBoldWeight(int openTypeWeight) { return openTypeWeight >= 600; }

}  // namespace wrenloft::platform
