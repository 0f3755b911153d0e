/*
 * Works out which stretches of a text are Markdown that rules should leave alone, and answers
 * questions about them. The scan goes line by line, carrying only the fence state across lines,
 * and collects ranges that may overlap and are not sorted. markdownProtectedRanges puts a
 * per-thread memory in front of that scan for long texts. ProtectedRangeIndex then sorts and
 * merges the ranges, so that its lookups can use binary search.
 */
#include "review/rules/text/markdown_protected_ranges.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::Range16;

const platform::BuiltinRegex kLinkPattern{u"!?\\[[^\\]\\n]*\\]\\([^\\)\\n]*\\)"};
// In all four emphasis patterns the lookarounds refuse a marker that touches a word character on
// its outer side, so "2*3*4" and "snake_case_name" are not taken for emphasis.
const platform::BuiltinRegex kStrongAsteriskPattern{u"(?<!\\w)\\*\\*[^*\\n]+\\*\\*(?!\\w)"};
const platform::BuiltinRegex kAsteriskPattern{u"(?<!\\w)\\*[^*\\s][^*\\n]*\\*(?!\\w)"};
const platform::BuiltinRegex kStrongUnderscorePattern{u"(?<!\\w)__[^_\\n]+__(?!\\w)"};
const platform::BuiltinRegex kUnderscorePattern{u"(?<!\\w)_[^_\\s][^_\\n]*_(?!\\w)"};

// Horizontal white space (space separators and tabs) at the ends of a line.
std::u16string_view trimmedLine(std::u16string_view line) {
  size_t start = 0;
  size_t end = line.size();
  while (start < end && review_text::isHorizontalSpace(line[start])) ++start;
  while (end > start && review_text::isHorizontalSpace(line[end - 1])) --end;
  return line.substr(start, end - start);
}

void appendMatches(const platform::Regex& pattern, std::u16string_view line,
                   std::int64_t lineLocation, std::vector<Range16>& ranges) {
  pattern.forEachMatch(line, Range16{0, static_cast<std::int64_t>(line.size())},
                       [&](const platform::RegexMatch& match) {
                         const Range16 range = match.range();
                         // The pattern saw only the line, so its location is shifted to be
                         // relative to the whole text.
                         ranges.push_back({range.location + lineLocation, range.length});
                         return true;
                       });
}

// Backticks pair one by one, in order; an unpaired one protects to the end of its line.
void appendCodeSpans(std::u16string_view line, std::int64_t lineLocation,
                     std::vector<Range16>& ranges) {
  // For "a `b` `c" this adds {2, 3} for the pair and {6, 2} for the unpaired backtick, both
  // counted from the line's start.
  size_t searchFrom = 0;
  while (searchFrom < line.size()) {
    const size_t open = line.find(u'`', searchFrom);
    if (open == std::u16string_view::npos) return;
    const size_t close = line.find(u'`', open + 1);
    if (close == std::u16string_view::npos) {
      ranges.push_back({lineLocation + static_cast<std::int64_t>(open),
                        static_cast<std::int64_t>(line.size() - open)});
      return;
    }
    ranges.push_back({lineLocation + static_cast<std::int64_t>(open),
                      static_cast<std::int64_t>(close - open + 1)});
    // Continues after the closer, so that one backtick never serves two pairs.
    searchFrom = close + 1;
  }
}

}  // namespace

std::vector<Range16> markdownLinkRanges(std::u16string_view line, std::int64_t lineLocation) {
  std::vector<Range16> ranges;
  // A link needs a "](" pair; most prose lines have none, so they skip the pattern.
  if (line.find(u"](") == std::u16string_view::npos) return ranges;
  appendMatches(*kLinkPattern, line, lineLocation, ranges);
  return ranges;
}

std::vector<Range16> markdownEmphasisRanges(std::u16string_view line, std::int64_t lineLocation) {
  std::vector<Range16> ranges;
  // Each pattern needs two of its marker; a line without them cannot match it.
  const bool hasAsterisks = std::count(line.begin(), line.end(), u'*') >= 2;
  const bool hasUnderscores = std::count(line.begin(), line.end(), u'_') >= 2;
  // Both patterns run, and their ranges can nest: "**x**" gives {0, 5} and also {1, 3}. Code that
  // needs separate ranges must go through ProtectedRangeIndex.
  if (hasAsterisks) {
    appendMatches(*kStrongAsteriskPattern, line, lineLocation, ranges);
    appendMatches(*kAsteriskPattern, line, lineLocation, ranges);
  }
  if (hasUnderscores) {
    appendMatches(*kStrongUnderscorePattern, line, lineLocation, ranges);
    appendMatches(*kUnderscorePattern, line, lineLocation, ranges);
  }
  return ranges;
}

std::vector<Range16> scanMarkdownProtectedRanges(std::u16string_view text) {
  std::vector<Range16> ranges;
  const auto length = static_cast<std::int64_t>(text.size());
  // The only state besides fenceStart that outlasts a line. While it is set, lines add no ranges
  // of their own, because the whole fence becomes one range.
  bool insideFence = false;
  std::int64_t fenceStart = 0;
  std::int64_t lineStart = 0;
  while (lineStart < length) {
    std::int64_t lineEnd = lineStart;
    while (lineEnd < length && text[lineEnd] != u'\n' && text[lineEnd] != u'\r') ++lineEnd;
    // The line break is not part of the line. A carriage return with a line feed reads as a break
    // followed by an empty line, which adds no range and leaves the fence state alone.
    const std::u16string_view line = text.substr(lineStart, lineEnd - lineStart);
    const std::u16string_view trimmed = trimmedLine(line);

    if (trimmed.starts_with(u"```") || trimmed.starts_with(u"~~~")) {
      // Either marker closes a fence opened by either marker.
      if (insideFence) {
        // Covers both marker lines and all between: "```\nx\n```" gives {0, 9}.
        ranges.push_back({fenceStart, lineEnd - fenceStart});
      } else {
        fenceStart = lineStart;
      }
      insideFence = !insideFence;
    } else if (!insideFence) {
      if (trimmed.starts_with(u"%%")) ranges.push_back({lineStart, lineEnd - lineStart});
      // Looks at the untrimmed line, since the indent itself is what marks it. The later checks
      // still run on such a line, so its ranges may overlap.
      if (line.starts_with(u"    ") || line.starts_with(u"\t")) {
        ranges.push_back({lineStart, lineEnd - lineStart});
      }
      appendCodeSpans(line, lineStart, ranges);
      for (const Range16& range : markdownLinkRanges(line, lineStart)) ranges.push_back(range);
      for (const Range16& range : markdownEmphasisRanges(line, lineStart)) ranges.push_back(range);
    }
    // A break at the very end of the text starts no further line.
    lineStart = lineEnd + 1;
  }
  // A fence that is never closed protects everything from its opening line to the end of the text.
  if (insideFence) ranges.push_back({fenceStart, length - fenceStart});
  return ranges;
}

std::vector<Range16> markdownProtectedRanges(std::u16string_view text) {
  // One report asks about the same target from several rules; each thread keeps the answer for
  // the last long text it scanned, compared whole so it never serves another text.
  constexpr std::size_t kShortestRemembered = 1024;
  if (text.size() < kShortestRemembered) return scanMarkdownProtectedRanges(text);
  struct Last {
    std::u16string text;
    std::vector<Range16> ranges;
  };
  thread_local Last last;
  // Equal sizes must be established first, because memcmp reads text.size() units from both
  // buffers.
  const bool same = last.text.size() == text.size() &&
                    std::memcmp(last.text.data(), text.data(), text.size() * sizeof(char16_t)) == 0;
  if (!same) {
    // The scan finishes before the remembered text changes, so a scan that throws leaves the old
    // text with its old ranges.
    last.ranges = scanMarkdownProtectedRanges(text);
    last.text.assign(text);
  }
  // Returned by value, so a later scan on this thread cannot change what the caller holds.
  return last.ranges;
}

// Checks the ranges one by one and so needs no order; for many questions about the same ranges the
// index is quicker.
bool meetsAnyRange(Range16 range, const std::vector<Range16>& ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const Range16& other) { return rangesMeet(range, other); });
}

// Leaves merged_ sorted, without empty ranges and with at least one free unit between neighbours.
// Both lookups rely on this, because only then do the ends rise along with the starts.
ProtectedRangeIndex::ProtectedRangeIndex(const std::vector<Range16>& ranges) {
  std::vector<Range16> sorted;
  sorted.reserve(ranges.size());
  for (const Range16& range : ranges) {
    if (range.length > 0) sorted.push_back(range);
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const Range16& a, const Range16& b) { return a.location < b.location; });
  for (const Range16& range : sorted) {
    // The <= joins ranges that merely touch: {0, 3} and {3, 2} become {0, 5}. The larger end is
    // kept because the new range may lie wholly inside the previous one.
    if (!merged_.empty() && range.location <= merged_.back().end()) {
      const std::int64_t end = std::max(merged_.back().end(), range.end());
      merged_.back().length = end - merged_.back().location;
    } else {
      merged_.push_back(range);
    }
  }
}

bool ProtectedRangeIndex::meets(Range16 range) const {
  if (range.length <= 0 || merged_.empty()) return false;
  // The first merged range that ends after the hit starts is the only one that can overlap it.
  auto it = std::upper_bound(merged_.begin(), merged_.end(), range.location,
                             [](std::int64_t location, const Range16& r) { return location < r.end(); });
  // With {0, 3} and {10, 5} merged, a hit of {4, 2} reaches the second range and does not meet it;
  // ranges further on start later still.
  return it != merged_.end() && rangesMeet(range, *it);
}

// The returned end is greater than the index and is itself unprotected, as touching ranges were
// merged. Scanning loops can therefore jump to it and be sure to advance.
std::optional<std::int64_t> ProtectedRangeIndex::protectedEndAt(std::int64_t index) const {
  auto it = std::upper_bound(merged_.begin(), merged_.end(), index,
                             [](std::int64_t location, const Range16& r) { return location < r.end(); });
  if (it != merged_.end() && it->contains(index)) return it->end();
  return std::nullopt;
}

}  // namespace wrenloft
