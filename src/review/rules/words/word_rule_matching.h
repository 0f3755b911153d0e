#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/unicode/regex.h"
#include "review/rules/text/rule_frame.h"

// Fast matching for the word rules. Nearly every word-rule pattern begins with one of a few
// words, so instead of trying the pattern at every unit of a chapter section, a rule lists the
// places where one of its lead words begins and tries the pattern only there. The result is the
// same list of matches as a scan of the whole text.
namespace wrenloft::WordRuleMatching {

// How a rule looks for its matches: only where its lead words begin, or at every location (the
// plain scan, which gives the same matches; tests compare the two).
enum class MatchScan { leadWords, everyLocation };

// The runs of ASCII letters of one text, looked up by their lower-cased spelling.
class LeadWords {
 public:
  explicit LeadWords(std::u16string_view text, MatchScan scan = MatchScan::leadWords);

  std::u16string_view text() const { return text_; }
  // False when the text holds a character whose case-insensitive form is ASCII letters ("ß",
  // "ſ", the Kelvin sign, the "ﬁ" ligatures): a case-insensitive pattern may then match where
  // no ASCII run begins, so every location must be tried.
  bool exact() const { return exact_; }

  // The starts of the runs spelled (in any case) as one of the lower-case words, ascending.
  std::vector<std::int64_t> starts(std::span<const std::u16string_view> words) const;
  std::vector<std::int64_t> starts(std::initializer_list<std::u16string_view> words) const {
    return starts(std::span<const std::u16string_view>(words.begin(), words.size()));
  }
  // The starts of the runs spelled as one of `words` whose next run is spelled as one of `next`.
  std::vector<std::int64_t> startsFollowedBy(std::span<const std::u16string_view> words,
                                             std::span<const std::u16string_view> next) const;
  std::vector<std::int64_t> startsFollowedBy(std::initializer_list<std::u16string_view> words,
                                             std::initializer_list<std::u16string_view> next) const {
    return startsFollowedBy(std::span<const std::u16string_view>(words.begin(), words.size()),
                            std::span<const std::u16string_view>(next.begin(), next.size()));
  }
  // Whether some run is spelled as one of the words.
  bool holdsAny(std::initializer_list<std::u16string_view> words) const;
  // The starts of the `count` runs just before each run spelled as one of the words, ascending.
  std::vector<std::int64_t> startsBefore(std::span<const std::u16string_view> words,
                                         std::size_t count = 1) const;
  // Every run start at which a doubled word can begin: the run's word (letters and apostrophes)
  // is followed, past non-letters, by a word with the same first letter in any case.
  std::vector<std::int64_t> doublingStarts() const;
  // Every comma followed, past blanks, by a run spelled as the word.
  std::vector<std::int64_t> commasBefore(std::u16string_view word) const;

 private:
  struct Run {
    std::int64_t start;
    std::int64_t end;
  };
  std::vector<std::size_t> runsSpelled(std::u16string_view word) const;
  bool isSpelledAs(std::size_t run, std::u16string_view word) const;

  std::u16string_view text_;
  bool exact_ = true;
  std::vector<Run> runs_;
  // A hash table of the runs by spelling: bucket heads and, per run, its key and the next run of
  // its bucket (chains end in -1).
  std::vector<std::int32_t> buckets_;
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> nextInBucket_;
};

// The double quotes ('"', '“', '”') and single curly quotes of one text, for the quote tests
// that many hits of one text ask.
class QuotePositions {
 public:
  explicit QuotePositions(std::u16string_view text);

  // True when an odd number of double quotes stand before the location (false at 0 or less).
  bool isInsideDoubleQuotes(std::int64_t location) const;
  // The last occurrence of the unit (one of the five quotes) before the location, or -1.
  std::int64_t lastBefore(char16_t quote, std::int64_t location) const;
  // Whether the unit (one of the five quotes) occurs at or after the location.
  bool occursFrom(char16_t quote, std::int64_t location) const;

 private:
  const std::vector<std::int64_t>& positionsOf(char16_t quote) const;

  std::vector<std::int64_t> doubleQuotes_;  // every '"', '“' and '”'
  std::vector<std::int64_t> straight_, openingDouble_, closingDouble_, openingSingle_, closingSingle_;
};

// One review target as the word rules of a pass see it: the text and its base offset, with the
// excerpt, protected Markdown, word index and quote positions each worked out once, on first use,
// and shared by every rule the pass runs.
class WordTarget {
 public:
  WordTarget(std::u16string_view text, std::int64_t base, MatchScan scan = MatchScan::leadWords)
      : cards_(text, base), scan_(scan) {}

  std::u16string_view text() const { return cards_.text(); }
  std::int64_t base() const { return cards_.base(); }
  // The excerpt, protected ranges and card building of the target.
  const RuleTarget& cards() const { return cards_; }
  const LeadWords& leads() const;
  const QuotePositions& quotes() const;

 private:
  RuleTarget cards_;
  MatchScan scan_;
  mutable std::optional<LeadWords> leads_;
  mutable std::optional<QuotePositions> quotes_;
};

// The matches of the pattern in the whole text, tried only at `starts` when the index is exact
// (at every location otherwise). `starts` must hold every place a match can begin.
std::vector<platform::RegexMatch> matchesAt(const platform::Regex& pattern, const LeadWords& index,
                                            const std::vector<std::int64_t>& starts);

}  // namespace wrenloft::WordRuleMatching
