/*
 * Maps letter case along two paths. Lowercasing and uppercasing handle pure ASCII text with a
 * plain loop and send the rest through mapCase, which calls ICU with a growing buffer; folding
 * goes through mapCase whatever the text. When ICU fails, the text comes back unmapped instead of
 * an error. The ASCII-named functions never call ICU and leave every other character as it is.
 */
#include "platform/unicode/case_map.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>

#include "platform/unicode/graphemes.h"

namespace wrenloft::platform {
namespace {

using CaseFunction = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::u16string mapCase(std::u16string_view text, CaseFunction map) {
  if (text.empty()) return {};
  // A full mapping can triple the number of UTF-16 units, so a longer text could give a length
  // beyond int32_t; it is returned unchanged.
  if (text.size() > static_cast<size_t>(INT32_MAX) / 3) return std::u16string(text);
  std::u16string out(text.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  // "" is the root locale.
  int32_t needed = map(out.data(), static_cast<int32_t>(out.size()), text.data(),
                       static_cast<int32_t>(text.size()), "", &status);
  // The first try assumes an unchanged length. Upper-casing "ß" into one unit overflows and
  // reports 2 needed, so the second call gets a buffer of 2. The status must be reset, as ICU
  // functions do nothing when handed a failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    needed = map(out.data(), needed, text.data(), static_cast<int32_t>(text.size()), "", &status);
  }
  // A result that exactly fills the buffer sets a warning about the missing terminator, which does
  // not count as a failure.
  if (U_FAILURE(status)) return std::u16string(text);
  out.resize(static_cast<size_t>(needed));
  return out;
}

// u_strFoldCase has no locale argument; this adapter gives it the shape of the mappers above.
int32_t foldCase(UChar* dest, int32_t capacity, const UChar* src, int32_t length, const char*, UErrorCode* status) {
  return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
}

template <typename Char>
Char asciiLower(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

template <typename View>
bool equalsIgnoringAsciiCaseImpl(View a, View b) {
  // Sizes are compared first because this form of std::equal reads as many elements from b as a
  // has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](auto x, auto y) { return asciiLower(x) == asciiLower(y); });
}

bool isAllAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

}  // namespace

// The root locale maps ASCII to ASCII, letter by letter, with no context: such texts, most words
// of the prose, are mapped here without the engine.
std::u16string lowercased(std::u16string_view text) {
  if (!isAllAscii(text)) return mapCase(text, u_strToLower);
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), asciiLower<char16_t>);
  return out;
}

std::u16string uppercased(std::u16string_view text) {
  if (!isAllAscii(text)) return mapCase(text, u_strToUpper);
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c; });
  return out;
}

std::u16string caseFolded(std::u16string_view text) { return mapCase(text, foldCase); }

std::u16string capitalizingFirstCharacter(std::u16string_view text) {
  if (text.empty()) return {};
  // The whole cluster is mapped, so a letter keeps its combining marks. The result may grow: "ßa"
  // becomes "SSa".
  const Range16 first = graphemeRangeAt(text, 0);
  std::u16string out = uppercased(text.substr(0, static_cast<size_t>(first.length)));
  out.append(text.substr(static_cast<size_t>(first.length)));
  return out;
}

// Bytes of multi-byte UTF-8 sequences lie outside A to Z and pass through intact.
std::string asciiLowercased(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), asciiLower<char>);
  return out;
}

std::u16string asciiLowercased(std::u16string_view text) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), asciiLower<char16_t>);
  return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return equalsIgnoringAsciiCaseImpl(a, b);
}

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return equalsIgnoringAsciiCaseImpl(a, b);
}

}  // namespace wrenloft::platform
