#pragma once

#include <string_view>

namespace wrenloft::platform {

// Whether a paragraph reads from right to left, as Unicode's paragraph rule gives it: its first
// strong character (a Hebrew or Arabic letter, say) decides; a paragraph without one reads from
// left to right. The search stops at that character, so asking costs next to nothing for prose.
bool isRightToLeftParagraph(std::u16string_view paragraph);

// Whether `text` holds a letter of a right-to-left script (Hebrew, Arabic, Syriac, Thaana...).
bool containsRightToLeftLetter(std::u16string_view text);
// Whether `text` holds a letter of a left-to-right script (Latin, Greek, Han...).
bool containsLeftToRightLetter(std::u16string_view text);

}  // namespace wrenloft::platform
