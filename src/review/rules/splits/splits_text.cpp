/*
 * Searches, counts, cuts and re-cases UTF-16 text for the split rules. Functions that return
 * string views point into the text they were given, so that text must outlive the result. For the
 * first half of a split, splitHead builds on withEndingRemoved: one final mark goes first, then
 * whatever would clash with a new full stop.
 */
#include "review/rules/splits/splits_text.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/unicode/case_map.h"
#include "platform/unicode/graphemes.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_patterns.h"

namespace wrenloft::splits_text {
namespace {

const platform::BuiltinRegex kFinalSentenceMark{u"[.!?]\\s*$"};

}  // namespace

std::u16string_view slice(std::u16string_view text, platform::Range16 range) {
  // Clamped first because substr throws when its start lies past the end.
  const platform::Range16 clamped = platform::clampRange(range, static_cast<std::int64_t>(text.size()));
  return text.substr(static_cast<std::size_t>(clamped.location), static_cast<std::size_t>(clamped.length));
}

std::u16string_view group(std::u16string_view text, const platform::RegexMatch& match, std::size_t n) {
  const auto range = match.group(n);
  // An unused group and a group that matched nothing both come back empty, so callers cannot tell
  // them apart.
  return range ? slice(text, *range) : std::u16string_view{};
}

bool containsPlain(std::u16string_view haystack, std::u16string_view needle) {
  // The split tables ask for long phrases that are rarely there: a Horspool scan skips ahead by
  // the phrase's length where a unit-by-unit search tries every location. Units share a skip
  // entry by their low byte, which only ever shortens a skip.
  constexpr std::size_t kShortestSkipped = 4;
  // Short needles go to find, among them the empty one, which counts as present in any text.
  if (needle.size() < kShortestSkipped || haystack.size() < needle.size()) {
    return haystack.find(needle) != std::u16string_view::npos;
  }
  const std::size_t last = needle.size() - 1;
  std::array<std::size_t, 256> skip;
  skip.fill(needle.size());
  // The last unit is left out, so no skip is 0 and the scan moves on each time. For "like" the
  // skips are 3 for l, 2 for i, 1 for k and 4 for the rest, e among them. When two units share a
  // low byte, the later and smaller skip wins.
  for (std::size_t i = 0; i < last; ++i) skip[needle[i] & 0xFF] = last - i;
  for (std::size_t at = 0; at + last < haystack.size(); at += skip[haystack[at + last] & 0xFF]) {
    if (haystack[at + last] == needle[last] && haystack.compare(at, last, needle, 0, last) == 0) return true;
  }
  return false;
}

bool foldsAsciiLettersOnlyFromAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t unit) {
    // U+017F (folds to "s") and U+212A (folds to "k") fall outside these ranges. So do letters
    // beyond Latin-1 that fold to no ASCII letter, so false does not prove that such a character
    // is there.
    return unit < 0xDF || (unit > 0xDF && unit <= 0xFF) || (unit >= 0x2000 && unit <= 0x206F);
  });
}

bool containsAsciiCaseInsensitive(std::u16string_view haystack, std::u16string_view lowerPhrase) {
  // Only the haystack is lowered, so a phrase that holds an upper-case ASCII letter is never
  // found.
  const auto lowered = [](char16_t unit) { return isASCIIUpper(unit) ? static_cast<char16_t>(unit + 32) : unit; };
  return std::search(haystack.begin(), haystack.end(), lowerPhrase.begin(), lowerPhrase.end(),
                     [&](char16_t unit, char16_t phraseUnit) { return lowered(unit) == phraseUnit; }) !=
         haystack.end();
}

bool containsAnyPlain(std::u16string_view haystack, std::initializer_list<std::u16string_view> needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [&](std::u16string_view needle) { return containsPlain(haystack, needle); });
}

std::u16string collapsedBlanks(std::u16string_view text) {
  const std::u16string_view trimmed = review_text::trimmedBlanks(text);
  std::u16string collapsed;
  collapsed.reserve(trimmed.size());
  bool inRun = false;
  for (const char16_t unit : trimmed) {
    if (review_text::isBlank(unit)) {
      // Tabs and line breaks also come out as U+0020, not as themselves.
      if (!inRun) collapsed.push_back(u' ');
      inRun = true;
    } else {
      collapsed.push_back(unit);
      inRun = false;
    }
  }
  return collapsed;
}

std::int64_t countUnit(std::u16string_view text, char16_t unit) {
  return static_cast<std::int64_t>(std::count(text.begin(), text.end(), unit));
}

std::u16string replacingAll(std::u16string_view text, const platform::BuiltinRegex& pattern,
                            std::u16string_view replacementTemplate) {
  return makeModelsRegularExpression(pattern).replacingMatches(text, replacementTemplate);
}

std::vector<std::u16string_view> matchTexts(std::u16string_view text, const platform::Regex& pattern) {
  std::vector<std::u16string_view> out;
  pattern.forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    out.push_back(slice(text, match.range()));
    return true;
  });
  return out;
}

std::vector<std::u16string> lineEditWordTokens(std::u16string_view text) {
  std::vector<std::u16string> out;
  forEachLineEditWord(text, [&](std::u16string_view word) { out.push_back(asciiLowercased(word)); });
  return out;
}

std::vector<std::u16string_view> lineEditWordsAsWritten(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  forEachLineEditWord(text, [&](std::u16string_view word) { out.push_back(word); });
  return out;
}

std::int64_t lineEditWordCount(std::u16string_view text) {
  std::int64_t count = 0;
  forEachLineEditWord(text, [&](std::u16string_view) { ++count; });
  return count;
}

std::u16string withEndingRemoved(std::u16string_view text) {
  // One mark goes, not a run of them: "Wait?!" becomes "Wait?".
  return LineEditEngine::trimmedReplacingMatches(text, makeModelsRegularExpression(kFinalSentenceMark), u"");
}

std::u16string splitHead(std::u16string_view text) {
  std::u16string head = withEndingRemoved(text);
  // A loop, since marks and blanks can alternate: "He ran ; ," loses them all and leaves "He ran".
  while (!head.empty() &&
         (head.back() == u',' || head.back() == u';' || review_text::isBlank(head.back()))) {
    head.pop_back();
  }
  return head;
}

std::u16string capitalized(std::u16string_view text) { return platform::capitalizingFirstCharacter(text); }

std::u16string firstCharacterLowercased(std::u16string_view text) {
  const std::u16string_view trimmed = review_text::trimmedBlanks(text);
  if (trimmed.empty()) return {};
  // The whole grapheme is taken so that a combining accent goes with its base letter. Its
  // lower-cased form may differ in length, so the rest is cut from the trimmed text by the
  // original length.
  const platform::Range16 first = platform::graphemeRangeAt(trimmed, 0);
  std::u16string out = platform::lowercased(trimmed.substr(0, static_cast<std::size_t>(first.length)));
  out.append(trimmed.substr(static_cast<std::size_t>(first.length)));
  return out;
}

}  // namespace wrenloft::splits_text
