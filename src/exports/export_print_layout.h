#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/print_document.h"

namespace wrenloft {

// How print and PDF style the editor's Markdown: one paragraph per line of the prepared text,
// block fonts and spacing by line kind, inline emphasis, code, strikethrough and links read as
// the DOCX and HTML writers read them. The page is always white and the text black or grey, links blue.

inline constexpr double kPrintMinimumBaseSize = 11;
inline constexpr double kPrintMaximumBaseSize = 18;
inline constexpr double kPrintMinimumCodeSize = 10;
// The indent of one list level, in points.
inline constexpr double kPrintListIndent = 22;

inline constexpr platform::PrintColor kPrintTextColor{0, 0, 0};
// Calibrated whites 0.28 and 0.18, converted to sRGB once.
inline constexpr platform::PrintColor kPrintQuoteColor{70, 70, 70};
inline constexpr platform::PrintColor kPrintCodeColor{42, 42, 42};
// The system blue of links.
inline constexpr platform::PrintColor kPrintLinkColor{0, 122, 255};

// The base size S: the editor font size clamped to 11...18 points.
double exportPrintBaseSize(double editorFontSize);

// The font families tried, in order, for the editor font setting's text ("charter",
// "custom:Name"...); empty means the system font. Unknown texts fall back to the system font, as
// the store does for a setting it cannot read.
std::vector<std::string> exportPrintFontFamilies(std::u16string_view editorFontChoice);

// The body font at `size` and `weight`, from the families of the editor font setting.
platform::PrintFont exportPrintFont(const std::vector<std::string>& families, double size,
                                    platform::PrintFontWeight weight);

// The styled document for an already prepared text at base size `baseSize`.
platform::PrintDocument renderMarkdownForPrint(std::u16string_view preparedText, double baseSize,
                                               const std::vector<std::string>& bodyFamilies);

}  // namespace wrenloft
