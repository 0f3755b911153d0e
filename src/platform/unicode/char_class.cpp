/*
 * Answers class questions about scalars and about whole user-perceived characters. The scalar
 * tests mostly look up the ICU general category, several with a direct ASCII range check first.
 * The character tests judge by the first scalar, except for letter case, where a character of
 * several scalars is compared with its own case mapping.
 */
#include "platform/unicode/char_class.h"

#include <unicode/uchar.h>

#include "platform/unicode/case_map.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

// One bit stands for one category, so a single AND tests several at once.
uint32_t categoryMask(char32_t c) { return U_GET_GC_MASK(static_cast<UChar32>(c)); }

char32_t firstScalar(std::u16string_view character, size_t* length = nullptr) {
  return codePointAt(character, 0, length);
}

// Cased (has a case form) per the Unicode Cased property of any of its scalars.
bool anyScalarCased(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    if (u_hasBinaryProperty(static_cast<UChar32>(codePointAt(text, i, &length)), UCHAR_CASED)) return true;
    // Steps by the length of the scalar just read, so a surrogate pair is tested once, as a whole.
    i += length;
  }
  return false;
}

}  // namespace

bool isWhitespaceOrNewline(char32_t c) {
  // Tab and the line breaks have category Cc, which the separator masks below do not cover; U+0085
  // is named for the same reason.
  if (c < 0x80) return c == U' ' || (c >= 0x09 && c <= 0x0D);
  return c == 0x85 || (categoryMask(c) & (U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) != 0;
}

bool isWhitespace(char32_t c) {
  if (c < 0x80) return c == U' ' || c == U'\t';
  return (categoryMask(c) & U_GC_ZS_MASK) != 0;
}

bool isNewline(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isLetter(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  // Marks count too, so a lone U+0301 is a letter here, though not for characterIsLetter.
  return (categoryMask(c) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool isDecimalDigit(char32_t c) {
  if (c < 0x80) return c >= U'0' && c <= U'9';
  return (categoryMask(c) & U_GC_ND_MASK) != 0;
}

bool isPunctuation(char32_t c) { return (categoryMask(c) & U_GC_P_MASK) != 0; }

bool isSymbol(char32_t c) { return (categoryMask(c) & U_GC_S_MASK) != 0; }

bool isAlphanumeric(char32_t c) {
  if (c < 0x80) return isAsciiAlphanumeric(c);
  return (categoryMask(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// Title-case letters such as U+01C5 count as upper case here, but not in characterIsUppercase,
// which asks for the Uppercase property.
bool isUppercaseLetter(char32_t c) { return (categoryMask(c) & (U_GC_LU_MASK | U_GC_LT_MASK)) != 0; }

bool isLowercaseLetter(char32_t c) { return (categoryMask(c) & U_GC_LL_MASK) != 0; }

bool characterIsLetter(std::u16string_view character) {
  // Alphabetic is wider than category L: the Roman numeral U+2160 passes here but fails isLetter.
  return !character.empty() && u_isUAlphabetic(static_cast<UChar32>(firstScalar(character)));
}

bool characterIsWhitespace(std::u16string_view character) {
  return !character.empty() && u_isUWhiteSpace(static_cast<UChar32>(firstScalar(character)));
}

bool characterIsNewline(std::u16string_view character) {
  return !character.empty() && isNewline(firstScalar(character));
}

bool characterIsPunctuation(std::u16string_view character) {
  return !character.empty() && isPunctuation(firstScalar(character));
}

bool characterIsUppercase(std::u16string_view character) {
  if (character.empty()) return false;
  size_t length = 0;
  const char32_t first = firstScalar(character, &length);
  if (length == character.size()) return u_isUUppercase(static_cast<UChar32>(first));
  // "E" + U+0301 equals its upper-case form and passes. Without the cased check "1" + U+0301,
  // which no mapping changes, would be both upper and lower case.
  return anyScalarCased(character) && uppercased(character) == character;
}

bool characterIsLowercase(std::u16string_view character) {
  if (character.empty()) return false;
  size_t length = 0;
  const char32_t first = firstScalar(character, &length);
  if (length == character.size()) return u_isULowercase(static_cast<UChar32>(first));
  return anyScalarCased(character) && lowercased(character) == character;
}

}  // namespace wrenloft::platform
