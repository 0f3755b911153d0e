/*
 * Indexes one text so that many word rules can find their candidate places without rescanning it.
 * LeadWords cuts the text into runs of ASCII letters and hashes them by lower-cased spelling; its
 * queries return run or comma positions, which matchesAt hands to a pattern. When the index is not
 * exact, matchesAt scans the whole text instead. QuotePositions stores quote locations in
 * ascending order and answers by binary search. WordTarget builds each index on first request and
 * keeps it for the rules that follow.
 */
#include "review/rules/words/word_rule_matching.h"

#include <algorithm>

#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::WordRuleMatching {
namespace {

constexpr char16_t lowerASCII(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// FNV-1a over the lower-cased units.
std::uint64_t spellingKey(std::u16string_view word) {
  // Each 16-bit unit is mixed in whole, and the multiplication wraps modulo 2^64. Different
  // spellings can share a key, so runsSpelled compares the letters as well.
  std::uint64_t key = 14695981039346656037ull;
  for (char16_t unit : word) {
    key ^= lowerASCII(unit);
    key *= 1099511628211ull;
  }
  return key;
}

// Characters whose full case folding is, or begins with, ASCII letters.
constexpr bool foldsToASCIILetters(char16_t unit) {
  return unit == u'\u00DF' || unit == u'\u017F' || unit == u'\u1E9E' || unit == u'\u212A' ||
         (unit >= u'\uFB00' && unit <= u'\uFB06');
}

using review_text::isApostrophe;

// Needed because runsSpelled yields later runs first, and because overlapping word lists or
// neighbouring runs can name the same place twice.
void sortUnique(std::vector<std::int64_t>& locations) {
  std::sort(locations.begin(), locations.end());
  locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
}

}  // namespace

LeadWords::LeadWords(std::u16string_view text, MatchScan scan)
    : text_(text), exact_(scan == MatchScan::leadWords) {
  const auto length = static_cast<std::int64_t>(text.size());
  for (std::int64_t i = 0; i < length;) {
    if (!isASCIILetter(text[i])) {
      // One such character anywhere makes the whole index inexact; nothing later in the scan sets
      // it back.
      if (foldsToASCIILetters(text[i])) exact_ = false;
      ++i;
      continue;
    }
    const std::int64_t start = i;
    while (i < length && isASCIILetter(text[i])) ++i;
    runs_.push_back({start, i});
  }
  // The count stays a power of two so that masking with bucketCount - 1 picks a bucket, and at
  // least twice the number of runs so that chains stay short. Twenty runs take it from 16 through
  // 32 to 64.
  std::size_t bucketCount = 16;
  while (bucketCount < runs_.size() * 2) bucketCount *= 2;
  buckets_.assign(bucketCount, -1);
  keys_.resize(runs_.size());
  nextInBucket_.resize(runs_.size());
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    keys_[r] = spellingKey(text.substr(runs_[r].start, runs_[r].end - runs_[r].start));
    std::int32_t& head = buckets_[keys_[r] & (bucketCount - 1)];
    // Each run is put at the head of its chain, so a chain leads from the last run in the text
    // back to the first and ends at the -1 set above.
    nextInBucket_[r] = head;
    head = static_cast<std::int32_t>(r);
  }
}

std::vector<std::size_t> LeadWords::runsSpelled(std::u16string_view word) const {
  std::vector<std::size_t> found;
  if (buckets_.empty()) return found;
  const std::uint64_t key = spellingKey(word);
  for (std::int32_t r = buckets_[key & (buckets_.size() - 1)]; r >= 0; r = nextInBucket_[r]) {
    // Comparing keys first spares the letter-by-letter test for unrelated runs that merely share a
    // bucket.
    if (keys_[r] == key && isSpelledAs(static_cast<std::size_t>(r), word)) {
      found.push_back(static_cast<std::size_t>(r));
    }
  }
  return found;
}

std::vector<std::int64_t> LeadWords::starts(std::span<const std::u16string_view> words) const {
  std::vector<std::int64_t> locations;
  for (std::u16string_view word : words) {
    for (std::size_t run : runsSpelled(word)) locations.push_back(runs_[run].start);
  }
  sortUnique(locations);
  return locations;
}

// Only the run is lowered, so the word passed in must already be in small letters; "Sign" would
// match nothing. The size check also keeps std::equal from reading past the end of the word.
bool LeadWords::isSpelledAs(std::size_t run, std::u16string_view word) const {
  const std::u16string_view spelling = text_.substr(runs_[run].start, runs_[run].end - runs_[run].start);
  return spelling.size() == word.size() &&
         std::equal(spelling.begin(), spelling.end(), word.begin(),
                    [](char16_t a, char16_t b) { return lowerASCII(a) == b; });
}

std::vector<std::int64_t> LeadWords::startsFollowedBy(std::span<const std::u16string_view> words,
                                                      std::span<const std::u16string_view> next) const {
  std::vector<std::int64_t> locations;
  for (std::u16string_view word : words) {
    for (std::size_t run : runsSpelled(word)) {
      // The last run has no successor. Otherwise the next run counts whatever stands between the
      // two, such as digits, punctuation or a line break; the pattern tried there decides.
      if (run + 1 >= runs_.size()) continue;
      const bool followed = std::any_of(next.begin(), next.end(), [&](std::u16string_view candidate) {
        return isSpelledAs(run + 1, candidate);
      });
      if (followed) locations.push_back(runs_[run].start);
    }
  }
  sortUnique(locations);
  return locations;
}

bool LeadWords::holdsAny(std::initializer_list<std::u16string_view> words) const {
  return std::any_of(words.begin(), words.end(),
                     [&](std::u16string_view word) { return !runsSpelled(word).empty(); });
}

std::vector<std::int64_t> LeadWords::startsBefore(std::span<const std::u16string_view> words,
                                                  std::size_t count) const {
  std::vector<std::int64_t> locations;
  for (std::u16string_view word : words) {
    for (std::size_t run : runsSpelled(word)) {
      // Stopping at the run's own index keeps run - back from dropping below zero. With a count of
      // 2 and the word at run 1, only run 0 is added.
      for (std::size_t back = 1; back <= count && back <= run; ++back) {
        locations.push_back(runs_[run - back].start);
      }
    }
  }
  sortUnique(locations);
  return locations;
}

// In "don't don't" the first run is "don"; the walk passes "'t" and the blank and meets another
// "d", so the run's start is kept. The list needs no sorting, since the runs are visited in order
// and each adds at most one start.
std::vector<std::int64_t> LeadWords::doublingStarts() const {
  const auto length = static_cast<std::int64_t>(text_.size());
  std::vector<std::int64_t> locations;
  for (const Run& run : runs_) {
    std::int64_t i = run.end;
    while (i < length && (isASCIILetter(text_[i]) || isApostrophe(text_[i]))) ++i;
    while (i < length && !isASCIILetter(text_[i])) ++i;
    if (i < length && lowerASCII(text_[i]) == lowerASCII(text_[run.start])) {
      locations.push_back(run.start);
    }
  }
  return locations;
}

std::vector<std::int64_t> LeadWords::commasBefore(std::u16string_view word) const {
  std::vector<std::int64_t> locations;
  for (std::size_t run : runsSpelled(word)) {
    // Walks back until a comma or a letter. In "so, but" the run starts at 4 and the comma at 2 is
    // found; in "so but" the "o" ends the walk without a result.
    std::int64_t i = runs_[run].start - 1;
    while (i >= 0 && text_[i] != u',' && !isASCIILetter(text_[i])) --i;
    if (i >= 0 && text_[i] == u',') locations.push_back(i);
  }
  sortUnique(locations);
  return locations;
}

// A single left-to-right pass leaves each list ascending, as the binary searches require. Single
// curly quotes stay out of doubleQuotes_, where an apostrophe written as ’ would upset the
// odd-even count.
QuotePositions::QuotePositions(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto location = static_cast<std::int64_t>(i);
    switch (text[i]) {
      case u'"':
        straight_.push_back(location);
        doubleQuotes_.push_back(location);
        break;
      case u'\u201C':
        openingDouble_.push_back(location);
        doubleQuotes_.push_back(location);
        break;
      case u'\u201D':
        closingDouble_.push_back(location);
        doubleQuotes_.push_back(location);
        break;
      case u'\u2018':
        openingSingle_.push_back(location);
        break;
      case u'\u2019':
        closingSingle_.push_back(location);
        break;
      default:
        break;
    }
  }
}

bool QuotePositions::isInsideDoubleQuotes(std::int64_t location) const {
  if (location <= 0) return false;
  // Counts quotes strictly before the location. With quotes at 2 and 7, location 2 has none before
  // it and is outside, 5 and 7 have one and are inside, and 8 has two and is outside.
  const auto before = std::lower_bound(doubleQuotes_.begin(), doubleQuotes_.end(), location);
  return (before - doubleQuotes_.begin()) % 2 == 1;
}

const std::vector<std::int64_t>& QuotePositions::positionsOf(char16_t quote) const {
  switch (quote) {
    case u'"': return straight_;
    case u'\u201C': return openingDouble_;
    case u'\u201D': return closingDouble_;
    case u'\u2018': return openingSingle_;
    // Any unit other than the five quotes would be answered from the ’ positions, so callers must
    // pass one of the five.
    default: return closingSingle_;
  }
}

std::int64_t QuotePositions::lastBefore(char16_t quote, std::int64_t location) const {
  const std::vector<std::int64_t>& positions = positionsOf(quote);
  const auto after = std::lower_bound(positions.begin(), positions.end(), location);
  return after == positions.begin() ? -1 : *(after - 1);
}

bool QuotePositions::occursFrom(char16_t quote, std::int64_t location) const {
  const std::vector<std::int64_t>& positions = positionsOf(quote);
  return std::lower_bound(positions.begin(), positions.end(), location) != positions.end();
}

const LeadWords& WordTarget::leads() const {
  // Filled in a const method without a lock, so one target can serve only one thread at a time.
  if (!leads_) leads_.emplace(text(), scan_);
  return *leads_;
}

const QuotePositions& WordTarget::quotes() const {
  if (!quotes_) quotes_.emplace(text());
  return *quotes_;
}

std::vector<platform::RegexMatch> matchesAt(const platform::Regex& pattern, const LeadWords& index,
                                            const std::vector<std::int64_t>& starts) {
  // Here the starts are ignored. On the other path a start missing from the list means a missed
  // match.
  if (!index.exact()) return pattern.matches(index.text());
  return pattern.matchesStartingAt(index.text(), starts);
}

}  // namespace wrenloft::WordRuleMatching
