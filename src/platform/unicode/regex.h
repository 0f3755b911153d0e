#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// ICU time limit (ICU "steps" of 10,000 backtracking saves, about a millisecond each) given to
// every matcher, so that a pathological text can never hold up a keystroke for long. Running out
// counts as no further match.
inline constexpr int32_t kDocumentRegexTimeLimit = 60;
// ICU counts steps over a whole run of finds, not per match, so a fixed limit would silently cut
// off ordinary matches deep inside a long document. A run therefore gets one extra step for
// every this many units it searches: linear patterns always finish, runaway ones still stop.
inline constexpr int64_t kRegexUnitsPerExtraStep = 1000;

// The time limit for a run over `searchedLength` units.
constexpr int32_t regexTimeLimitFor(int64_t searchedLength) {
  const int64_t extra = searchedLength > 0 ? searchedLength / kRegexUnitsPerExtraStep : 0;
  return static_cast<int32_t>(kDocumentRegexTimeLimit + std::min<int64_t>(extra, INT32_MAX / 2));
}

// Compile options. Every other flag ((?i), (?m), (?s), (?x)) is written inline in the pattern.
struct RegexOptions {
  bool caseInsensitive = false;  // UREGEX_CASE_INSENSITIVE
  bool literal = false;          // UREGEX_LITERAL: the whole pattern is plain text

  bool operator==(const RegexOptions&) const = default;
};

// One match: the whole match and every capture group, as UTF-16 ranges into the searched text.
struct RegexMatch {
  // [0] is the whole match (always present); [n] is capture group n, none when it took no part.
  std::vector<std::optional<Range16>> groups;

  // The whole match.
  Range16 range() const { return groups.empty() ? Range16{} : groups.front().value_or(Range16{}); }
  // Group n (0 = whole match); none when it took no part or the pattern has no group n.
  std::optional<Range16> group(size_t n) const {
    return n < groups.size() ? groups[n] : std::nullopt;
  }

  bool operator==(const RegexMatch&) const = default;
};

// A compiled ICU regular expression over UTF-16 text. Cheap to copy (the compiled pattern is
// shared) and safe to use from any thread: each call runs its own matcher. Every call clamps its
// range to the text, applies regexTimeLimitFor(range length), and treats a time-out or a stack overflow
// as "no further match", logged once per pattern.
class Regex {
 public:
  // Compiles a pattern built at run time (from words, names, user input); none when it is invalid.
  // `label` names the pattern in logs; never pass document text as the label.
  static std::optional<Regex> tryCompile(std::u16string_view pattern, RegexOptions options = {},
                                         std::string_view label = "a pattern built from text");
  // As tryCompile, but an invalid pattern gives ICU's error name and offset in `error`.
  static std::optional<Regex> tryCompile(std::u16string_view pattern, RegexOptions options,
                                         std::string_view label, std::string& error);

  const std::u16string& pattern() const;
  RegexOptions options() const;
  // Number of capture groups (not counting the whole match).
  size_t groupCount() const;

  // The first match starting inside `range` (anchors hold at the range bounds;
  // the bounds are ICU's defaults).
  std::optional<RegexMatch> firstMatch(std::u16string_view text, Range16 range = kEntireText) const;
  // Whether there is any match inside `range`; cheaper than firstMatch.
  bool hasMatch(std::u16string_view text, Range16 range = kEntireText) const;
  // Every match inside `range`, in text order.
  std::vector<RegexMatch> matches(std::u16string_view text, Range16 range = kEntireText) const;
  // Calls `visit` with each match inside `range`, in text order, until it returns false.
  void forEachMatch(std::u16string_view text, Range16 range,
                    const std::function<bool(const RegexMatch&)>& visit) const;
  // The matches that start at the given locations (ascending), as `matches` would report them: a
  // location inside an earlier match is passed over. Each attempt is anchored at its location and
  // sees the whole text, so lookbehinds and word boundaries behave as in `matches`; when the
  // locations include every place a match can start, the result equals `matches(text)` at the
  // cost of the attempts alone.
  std::vector<RegexMatch> matchesStartingAt(std::u16string_view text,
                                            const std::vector<int64_t>& locations) const;
  // The match when the whole of `range` matches the pattern, else none.
  std::optional<RegexMatch> wholeMatch(std::u16string_view text, Range16 range = kEntireText) const;

  // `text` with every match inside `range` replaced by `replacementTemplate`, where "$n" is
  // group n and a backslash escapes the next character. Text outside `range` is kept. A
  // template naming a group the pattern lacks leaves the text unchanged (and is logged).
  std::u16string replacingMatches(std::u16string_view text, std::u16string_view replacementTemplate,
                                  Range16 range = kEntireText) const;

  // A pattern that matches `literal` exactly: every ASCII character that is not a letter or a
  // digit gets a backslash.
  static std::u16string escapedPattern(std::u16string_view literal);
  // A template that inserts `literal` exactly ("$" and "\" escaped).
  static std::u16string escapedTemplate(std::u16string_view literal);

  // Opaque: the shared ICU pattern, defined where it is used.
  struct Compiled;

 private:
  explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace wrenloft::platform
