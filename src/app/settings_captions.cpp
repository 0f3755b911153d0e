/*
 * Turns stored settings values into the text the settings pages show. Numeric captions share one
 * path: a fraction is first scaled to percent, settingsWholeNumber cuts the value to an integer,
 * and digits writes it out before the unit is added. Custom font names go through customFaceName
 * instead. An empty result there makes the display name fall back to the stored name and also
 * marks the font as missing, so both answers rest on the same lookup.
 */
#include "app/settings_captions.h"

#include <cmath>
#include <optional>
#include <string>

#include "editor/editor_fonts.h"
#include "platform/fonts/font_catalog.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

std::u16string digits(std::int64_t value) { return platform::utf8ToUtf16Lossy(std::to_string(value)); }

// The installed face a custom choice names at 18 points, by its full name.
std::optional<std::u16string> customFaceName(const EditorFontChoice& choice) {
  const std::string name = platform::utf16ToUtf8(choice.customFontName());
  // Built on the first custom lookup and reused by later ones, because captions and menu titles
  // ask again at every refresh.
  static const platform::FontCatalog catalog;
  if (std::optional<platform::FontFace> face = catalog.faceForPostScriptName(name)) {
    const std::string& style = face->style;
    // An ordinary style adds nothing to the name: "Regular" gives the family alone, while "Bold"
    // gives the family followed by " Bold".
    const bool plain = style.empty() || style == "Regular" || style == "Book" || style == "Roman" || style == "Normal";
    return platform::utf8ToUtf16Lossy(plain ? face->family : face->family + " " + style);
  }
  // Reached when the catalog has no face of that PostScript name; this lookup contributes the
  // family without a style.
  if (std::optional<platform::FontDescriptor> font = editorFontResolver().fontNamed(name, 18)) {
    return platform::utf8ToUtf16Lossy(font->family);
  }
  return std::nullopt;
}

}  // namespace

std::int64_t settingsWholeNumber(double value) {
  // Converting NaN or an infinity to an integer is undefined in C++, so both are answered with 0
  // before the cast.
  if (!std::isfinite(value)) return 0;
  return std::int64_t(std::trunc(value + std::copysign(1e-9, value)));
}

std::u16string opacityCaption(double windowOpacity) {
  return u"Opacity " + digits(settingsWholeNumber(windowOpacity * 100)) + u"%";
}

std::u16string fontSizeCaption(double size) { return digits(settingsWholeNumber(size)) + u" pt"; }

std::u16string lineWidthCaption(bool fullWidth, double width) {
  return fullWidth ? u"Full window width" : digits(settingsWholeNumber(width)) + u" px";
}

std::u16string horizontalMarginCaption(double padding) {
  return u"Horizontal " + digits(settingsWholeNumber(padding)) + u" px";
}

std::u16string verticalMarginCaption(double padding) {
  return u"Vertical " + digits(settingsWholeNumber(padding)) + u" px";
}

// 0.29 × 100 comes out as 28.999999999999996; the nudge in settingsWholeNumber lifts it past 29,
// so the text reads "29%".
std::u16string percentValueText(double fraction) { return digits(settingsWholeNumber(fraction * 100)) + u"%"; }

std::u16string pixelValueText(double offset) { return digits(settingsWholeNumber(offset)) + u" px"; }

bool showsSolidWindowCaption(bool usesWindowTransparency, double windowOpacity) {
  return !usesWindowTransparency || windowOpacity >= 0.999;
}

std::u16string fontChoiceDisplayName(const EditorFontChoice& choice) {
  switch (choice.kind()) {
    case EditorFontChoice::Kind::newYork: return u"System Font";
    case EditorFontChoice::Kind::charter: return u"Charter";
    case EditorFontChoice::Kind::avenirNext: return u"Avenir Next";
    case EditorFontChoice::Kind::palatino: return u"Palatino";
    case EditorFontChoice::Kind::openDyslexic: return u"OpenDyslexic";
    // A custom choice has no fixed title and leaves the switch to be looked up below.
    case EditorFontChoice::Kind::custom: break;
  }
  return customFaceName(choice).value_or(choice.customFontName());
}

bool isMissingCustomFont(const EditorFontChoice& choice) {
  return choice.kind() == EditorFontChoice::Kind::custom && !customFaceName(choice);
}

}  // namespace wrenloft
