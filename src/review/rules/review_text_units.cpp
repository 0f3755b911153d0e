/*
 * Sorts UTF-16 units and code points into kinds, trims and recases text, compares it in normalized
 * form and finds the edges of user-perceived characters, with ICU supplying the Unicode data.
 * Positions and lengths count UTF-16 units, so results can index the text they came from. The unit
 * tests answer false for either half of a surrogate pair; scalarAt joins the halves for the tests
 * that take a whole code point. The grapheme functions share one break iterator that is built once
 * and cloned for each use.
 */
#include "review/rules/review_text_units.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/ustring.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace wrenloft::review_text {

bool isBlank(char16_t unit) {
  if (U16_IS_SURROGATE(unit)) return false;
  // Tab to carriage return and U+0085 have the control category in Unicode, so the separator test
  // below would miss them.
  if ((unit >= 0x09 && unit <= 0x0D) || unit == 0x85) return true;
  const int8_t type = u_charType(unit);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool isHorizontalSpace(char16_t unit) {
  // Tab is a control character by category, so it needs its own test.
  if (unit == u'\t') return true;
  if (U16_IS_SURROGATE(unit)) return false;
  return u_charType(unit) == U_SPACE_SEPARATOR;
}

bool isLetterUnit(char16_t unit) {
  if (U16_IS_SURROGATE(unit)) return false;
  // Combining marks count as letters, so an accent stored as a separate unit does not break a
  // word.
  const uint32_t mask = U_GET_GC_MASK(unit);
  return (mask & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool isDecimalDigitUnit(char16_t unit) {
  return !U16_IS_SURROGATE(unit) && u_charType(unit) == U_DECIMAL_DIGIT_NUMBER;
}

bool isLowercaseScalar(char32_t scalar) { return u_isULowercase(static_cast<UChar32>(scalar)); }

bool isLetterScalar(char32_t scalar) { return u_isUAlphabetic(static_cast<UChar32>(scalar)); }

bool isNumberScalar(char32_t scalar) {
  return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & U_GC_N_MASK) != 0;
}

// For "  hi " the loops stop at 2 and 4 and give {2, 2}. A text of blanks alone gives its own
// length as start and a length of 0, which substr still accepts.
platform::Range16 trimmedBlankRange(std::u16string_view text) {
  std::int64_t start = 0;
  auto end = static_cast<std::int64_t>(text.size());
  while (start < end && isBlank(text[start])) ++start;
  while (end > start && isBlank(text[end - 1])) --end;
  return {start, end - start};
}

std::u16string_view trimmedBlanks(std::u16string_view text) {
  const platform::Range16 range = trimmedBlankRange(text);
  return text.substr(range.location, range.length);
}

namespace {

// Wraps the caller's characters without copying them, so they must stay alive and unchanged while
// the alias is in use.
icu::UnicodeString aliasOf(std::u16string_view text) {
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

std::u16string toStd(const icu::UnicodeString& text) {
  return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

std::unique_ptr<icu::BreakIterator> characterIterator() {
  // Built on the first call and kept for the whole run. Callers get a clone because an iterator
  // holds a text and a position of its own.
  static const icu::BreakIterator* const prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::BreakIterator* iterator =
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
    if (U_FAILURE(status) || iterator == nullptr) std::abort();
    return iterator;
  }();
  return std::unique_ptr<icu::BreakIterator>(prototype->clone());
}

}  // namespace

int compareNormalizedCodePoints(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) std::abort();
  auto normalized = [&](std::u16string_view text) {
    icu::UnicodeString alias = aliasOf(text);
    UErrorCode error = U_ZERO_ERROR;
    // Text already in NFC skips the second pass. If normalizing fails, the text is compared as it
    // came.
    if (nfc->isNormalized(alias, error) && U_SUCCESS(error)) return alias;
    error = U_ZERO_ERROR;
    icu::UnicodeString result = nfc->normalize(alias, error);
    return U_SUCCESS(error) ? result : alias;
  };
  const icu::UnicodeString left = normalized(a);
  const icu::UnicodeString right = normalized(b);
  // Code point order differs from unit order above U+FFFF: U+1F600 starts with unit D83D, which is
  // below U+FF5E, yet it sorts after it here.
  return left.compareCodePointOrder(right);
}

std::u16string lowercased(std::u16string_view text) {
  icu::UnicodeString copy(text.data(), static_cast<int32_t>(text.size()));
  // The root locale keeps the result the same on each machine. The length may change, so offsets
  // into the input need not fit the output.
  copy.toLower(icu::Locale::getRoot());
  return toStd(copy);
}

std::u16string uppercased(std::u16string_view text) {
  icu::UnicodeString copy(text.data(), static_cast<int32_t>(text.size()));
  copy.toUpper(icu::Locale::getRoot());
  return toStd(copy);
}

char32_t scalarAt(std::u16string_view text, std::int64_t index) {
  const char16_t unit = text[index];
  if (U16_IS_LEAD(unit) && index + 1 < static_cast<std::int64_t>(text.size()) &&
      U16_IS_TRAIL(text[index + 1])) {
    return U16_GET_SUPPLEMENTARY(unit, text[index + 1]);
  }
  // A half without its partner is returned as it stands. The index must lie inside the text.
  return unit;
}

std::vector<std::int64_t> graphemeBoundaries(std::u16string_view text) {
  std::vector<std::int64_t> boundaries{0};
  if (text.empty()) return boundaries;
  // Plain ASCII breaks between every pair of units except a CR LF pair.
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; })) {
    boundaries.reserve(text.size() + 1);
    for (size_t i = 1; i <= text.size(); ++i) {
      // For "a\r\nb" the edges are 0, 1, 3 and 4; the one between CR and LF is left out.
      if (i < text.size() && text[i - 1] == u'\r' && text[i] == u'\n') continue;
      boundaries.push_back(static_cast<std::int64_t>(i));
    }
    return boundaries;
  }
  auto iterator = characterIterator();
  icu::UnicodeString alias = aliasOf(text);
  iterator->setText(alias);
  for (int32_t next = iterator->next(); next != icu::BreakIterator::DONE; next = iterator->next()) {
    boundaries.push_back(next);
  }
  return boundaries;
}

std::int64_t graphemePrefixEnd(std::u16string_view text, std::int64_t count) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (count <= 0) return 0;
  // Every character holds at least one unit, so a short text is whole.
  if (length <= count) return length;
  auto iterator = characterIterator();
  icu::UnicodeString alias = aliasOf(text);
  iterator->setText(alias);
  std::int64_t end = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const int32_t next = iterator->next();
    // Fewer characters than asked for: the whole text is the prefix.
    if (next == icu::BreakIterator::DONE) return length;
    end = next;
  }
  return end;
}

}  // namespace wrenloft::review_text
