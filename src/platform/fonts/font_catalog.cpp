/*
 * Answers questions about installed fonts by listing fontconfig's faces and copying the matches
 * into FontFace values, which stay valid after the font set is freed. Listing applies no
 * substitution, so a missing font gives an empty result. Names are compared again here before a
 * face is accepted.
 */
#include "platform/fonts/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace wrenloft::platform {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The caller owns the returned set, which may be null. Only the properties named in the object set
// are present in its patterns, so anything faceOf reads must be listed here.
std::unique_ptr<FcFontSet, FontSetDeleter> list(const char* object, std::string_view value) {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  // A string_view need not end in a null character, which fontconfig expects.
  std::string v(value);
  FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(v.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_POSTSCRIPT_NAME, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return std::unique_ptr<FcFontSet, FontSetDeleter>(set);
}

FontFace faceOf(FcPattern* p, std::string_view preferredFamily) {
  FontFace face;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
    std::string family(reinterpret_cast<const char*>(s));
    // Starts with the first name and switches to one that matches the request. A face named "Foo"
    // and "Foo Light", asked for as "foo light", reports "Foo Light".
    if (i == 0 || equalsIgnoringAsciiCase(family, preferredFamily)) face.family = family;
  }
  if (FcPatternGetString(p, FC_STYLE, 0, &s) == FcResultMatch) face.style = reinterpret_cast<const char*>(s);
  if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &s) == FcResultMatch) face.postScriptName = reinterpret_cast<const char*>(s);
  double weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetDouble(p, FC_WEIGHT, 0, &weight) != FcResultMatch) {
    int w = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &w) == FcResultMatch) weight = w;
  }
  // Converts fontconfig's scale to OpenType's: regular 80 becomes 400 and bold 200 becomes 700. An
  // unreadable weight stays regular.
  face.weight = static_cast<int>(FcWeightToOpenTypeDouble(weight));
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(p, FC_SLANT, 0, &slant);
  // Oblique counts as italic too; a missing slant leaves the upright default.
  face.italic = slant != FC_SLANT_ROMAN;
  int spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
  face.mono = spacing == FC_MONO || spacing == FC_CHARCELL;
  return face;
}

}  // namespace

bool FontCatalog::hasFamily(std::string_view family) const { return !faces(family).empty(); }

std::vector<FontFace> FontCatalog::faces(std::string_view family) const {
  std::vector<FontFace> out;
  if (family.empty()) return out;
  auto set = list(FC_FAMILY, family);
  if (!set) return out;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* s = nullptr;
    bool exact = false;
    // A face can carry several family names, and a match on any of them is enough.
    for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k) {
      if (equalsIgnoringAsciiCase(reinterpret_cast<const char*>(s), family)) exact = true;
    }
    if (exact) out.push_back(faceOf(p, family));
  }
  return out;
}

std::optional<FontFace> FontCatalog::faceForPostScriptName(std::string_view postScriptName) const {
  if (postScriptName.empty()) return std::nullopt;
  auto set = list(FC_POSTSCRIPT_NAME, postScriptName);
  if (!set) return std::nullopt;
  for (int i = 0; i < set->nfont; ++i) {
    FontFace face = faceOf(set->fonts[i], {});
    // Unlike family names, this comparison is case-sensitive.
    if (face.postScriptName == postScriptName) return face;
  }
  return std::nullopt;
}

std::optional<std::string> FontCatalog::firstInstalledFamily(const std::vector<std::string>& candidates) const {
  for (const std::string& c : candidates) {
    // front() is reached only once hasFamily has found a face. The result is fontconfig's
    // spelling, not the candidate's.
    if (hasFamily(c)) return faces(c).front().family;
  }
  return std::nullopt;
}

bool FontCatalog::addApplicationFontFile(const std::string& path) const {
  FcInit();
  // Added to the current configuration, the one list() searches, so later lookups can find the
  // font.
  return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

}  // namespace wrenloft::platform
