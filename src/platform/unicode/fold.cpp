/*
 * Folds text code point by code point and searches in the folded form. CodePointFolder does the
 * folding and remembers its results for the length of one call. foldCaseAndDiacritics keeps just
 * the folded units, while foldWithSourceMap also records where each unit came from. foldedRanges
 * folds both query and text, searches unit by unit, and turns hits back into ranges of the
 * original through that map.
 */
#include "platform/unicode/fold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

// Looked up once, on first use; ICU owns the instance, so it must not be deleted. Null after a
// failure, and then appendWithoutMarks can drop separate marks but not split precomposed letters.
const icu::Normalizer2* nfdInstance() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
  }();
  return instance;
}

void appendCodePoint(std::u16string& out, UChar32 c) {
  if (U_IS_BMP(c)) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    out.push_back(U16_LEAD(c));
    out.push_back(U16_TRAIL(c));
  }
}

// Folds one code point of the source onto the end of `out`.
class CodePointFolder {
 public:
  void fold(char32_t c, std::u16string& out) {
    if (c < 0x80) {
      // ASCII folds to one unit and carries no marks, so it skips ICU and the memo: 'A' (0x41)
      // plus 0x20 is 'a' (0x61).
      out.push_back(static_cast<char16_t>(c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c));
      return;
    }
    if (U_IS_SURROGATE(c)) {  // a lone surrogate stays as it is
      out.push_back(static_cast<char16_t>(c));
      return;
    }
    // Prose repeats a small set of non-ASCII characters; fold each only once per text.
    auto [entry, inserted] = memo_.try_emplace(c);
    // A mark that folds away leaves an empty string in the memo; `inserted`, not emptiness, tells
    // whether the work is done.
    if (inserted) foldUncached(c, entry->second);
    out.append(entry->second);
  }

 private:
  void foldUncached(char32_t c, std::u16string& out) {
    char16_t source[2];
    int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, c);
    // Full case folding gives at most three code points, so at most six units.
    char16_t folded[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t foldedLength =
        u_strFoldCase(folded, 8, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) {
      out.append(source, static_cast<size_t>(sourceLength));
      return;
    }
    for (int32_t i = 0; i < foldedLength;) {
      UChar32 f;
      U16_NEXT(folded, i, foldedLength, f);
      // Marks are dropped after case folding because folding can produce them: "İ" (U+0130) folds
      // to "i" and U+0307, and just the "i" is kept.
      appendWithoutMarks(f, out);
    }
  }

  void appendWithoutMarks(UChar32 c, std::u16string& out) {
    const icu::Normalizer2* nfd = nfdInstance();
    // No decomposition means the code point stands for itself, which may be a mark to drop.
    if (!nfd || !nfd->getDecomposition(c, decomposition_)) {
      if (u_charType(c) != U_NON_SPACING_MARK) appendCodePoint(out, c);
      return;
    }
    for (int32_t i = 0; i < decomposition_.length();) {
      const UChar32 d = decomposition_.char32At(i);
      if (u_charType(d) != U_NON_SPACING_MARK) appendCodePoint(out, d);
      i += U16_LENGTH(d);
    }
  }

  icu::UnicodeString decomposition_;  // reused to spare an allocation per character
  std::unordered_map<char32_t, std::u16string> memo_;
};

}  // namespace

std::u16string foldCaseAndDiacritics(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  CodePointFolder folder;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    folder.fold(codePointAt(text, i, &length), out);
    i += length;
  }
  return out;
}

FoldedText foldWithSourceMap(std::u16string_view text) {
  FoldedText result;
  // The map holds 32-bit offsets; a longer text gives an empty result, in which foldedRanges finds
  // nothing.
  if (text.size() > static_cast<size_t>(UINT32_MAX)) return result;
  result.sourceLength = static_cast<uint32_t>(text.size());
  result.text.reserve(text.size());
  result.sourceStarts.reserve(text.size());
  CodePointFolder folder;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const size_t before = result.text.size();
    folder.fold(codePointAt(text, i, &length), result.text);
    // Keeps `sourceStarts` as long as `text`: "ß" at 3 adds 3 twice, a mark folded away adds
    // nothing.
    for (size_t k = before; k < result.text.size(); ++k) result.sourceStarts.push_back(static_cast<uint32_t>(i));
    i += length;
  }
  return result;
}

Range16 FoldedText::sourceRange(Range16 foldedRange) const {
  const Range16 r = clampRange(foldedRange, static_cast<int64_t>(text.size()));
  const auto size = static_cast<size_t>(r.end());
  if (r.length == 0) return {size < sourceStarts.size() ? sourceStarts[size] : sourceLength, 0};
  const int64_t start = sourceStarts[static_cast<size_t>(r.location)];
  // The last unit's code point ends where the next code point's units begin.
  const uint32_t lastStart = sourceStarts[size - 1];
  // Passes over further units of the same code point. "ßa" folds to "ssa" with starts 0, 0, 1, so
  // folded range {0, 1} moves `next` from 1 to 2 and gives source range {0, 1}, the whole "ß".
  size_t next = size;
  while (next < sourceStarts.size() && sourceStarts[next] == lastStart) ++next;
  const int64_t end = next < sourceStarts.size() ? sourceStarts[next] : sourceLength;
  return {start, end - start};
}

std::vector<Range16> foldedRanges(std::u16string_view text, std::u16string_view query) {
  std::vector<Range16> hits;
  const std::u16string foldedQuery = foldCaseAndDiacritics(query);
  if (foldedQuery.empty() || text.empty()) return hits;
  const FoldedText folded = foldWithSourceMap(text);
  const std::u16string_view haystack = folded.text;
  const auto& starts = folded.sourceStarts;
  size_t position = 0;
  while (true) {
    const size_t found = haystack.find(foldedQuery, position);
    if (found == std::u16string_view::npos) break;
    const size_t end = found + foldedQuery.size();
    // A hit must begin and end on whole source code points ("s" does not match half of "ß").
    const bool alignedStart = found == 0 || starts[found - 1] != starts[found];
    // A Hangul syllable decomposes into several units with one start, so a query that matches just
    // its first units is turned down here.
    const bool alignedEnd = end == haystack.size() || starts[end] != starts[end - 1];
    if (alignedStart && alignedEnd) {
      hits.push_back(folded.sourceRange({static_cast<int64_t>(found), static_cast<int64_t>(foldedQuery.size())}));
      position = end;
    } else {
      // Steps one unit, not to `end`, since a good hit may overlap the rejected one: "ss" in "sß"
      // (starts 0, 1, 1) fails at 0, then matches at 1.
      position = found + 1;
    }
  }
  return hits;
}

}  // namespace wrenloft::platform
