/*
 * Works out ranges, offsets and replacement strings for editing commands on Markdown text. The
 * functions keep no state and leave the text they are given as it is: they return a result for the
 * caller to apply. Locations and lengths count UTF-16 code units, so they index the text directly.
 * Lines opening with "%%" are chunk markers, and both the forward scan and the backward search
 * recognise them through the same helper.
 */
#include "editor/command_text.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/lines.h"

namespace wrenloft::editor {

namespace {

// The space after the signs is optional, so "#tag" loses its sign too.
const platform::BuiltinRegex kHeadingMarker{uR"(^\s{0,3}#{1,6}\s*)"};
const platform::BuiltinRegex kQuoteMarker{uR"(^\s{0,3}>\s?)"};
// Takes the dash bullet only: in "* [x] a" the list pattern removes "* " and "[x] a" remains.
const platform::BuiltinRegex kTaskMarker{uR"(^\s*-\s+\[[ xX]\]\s+)"};
const platform::BuiltinRegex kListMarker{uR"(^\s*(?:[-*+]\s+|\d+\.\s+))"};
const platform::BuiltinRegex kFootnoteReference{uR"(\[\^(\d+)\])"};

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
bool isBlankOrBreak(char16_t c) { return c == u' ' || c == u'\t' || isLineBreak(c); }

std::u16string_view trimmed(std::u16string_view s) {
  while (!s.empty() && isBlankOrBreak(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankOrBreak(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view withoutTrailingBreaks(std::u16string_view s) {
  while (!s.empty() && isLineBreak(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string removingFirstMatch(const platform::BuiltinRegex& pattern, std::u16string line) {
  if (auto match = pattern->firstMatch(line)) {
    const Range16 r = match->range();
    line.erase(static_cast<size_t>(r.location), static_cast<size_t>(r.length));
  }
  return line;
}

std::u16string_view slice(std::u16string_view text, Range16 r) {
  return text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length));
}

}  // namespace

// The location is clamped first, so that the length can be held to what is left after it: {8, 5}
// in a text of 10 becomes {8, 2}. A negative length becomes 0.
Range16 clampToText(Range16 range, int64_t length) {
  const int64_t location = std::clamp<int64_t>(range.location, 0, length);
  return {location, std::clamp<int64_t>(range.length, 0, length - location)};
}

Range16 selectedLineBlockRange(int64_t location, int64_t length, std::u16string_view text) {
  const auto n = static_cast<int64_t>(text.size());
  if (n == 0) return {0, 0};
  // The last selected unit decides the last line, not the position after it. In "ab\ncd" the
  // selection {0, 3} probes index 2, the line feed, so the second line stays out.
  const int64_t lastTouched = length > 0 ? location + length - 1 : location;
  const int64_t start = platform::lineBounds(text, {std::min(location, n), 0}).start;
  const int64_t endProbe = std::min(n, std::max(lastTouched, start));
  const int64_t end = platform::lineBounds(text, {endProbe, 0}).end;
  return {start, std::max<int64_t>(0, end - start)};
}

// Each pattern runs once on what the earlier ones left, so nested markers go in this order: "> - [
// ] buy" becomes "- [ ] buy", then "buy". Task must come before list, or the list pattern would
// take "- " and leave "[ ] buy".
std::u16string stripBlockMarkers(std::u16string_view line) {
  std::u16string result(line);
  for (const platform::BuiltinRegex* pattern : {&kHeadingMarker, &kQuoteMarker, &kTaskMarker, &kListMarker}) {
    result = removingFirstMatch(*pattern, std::move(result));
  }
  return result;
}

std::u16string stripHeadingMarker(std::u16string_view line) { return removingFirstMatch(kHeadingMarker, std::u16string(line)); }

// One more than the highest number in use, so gaps are not filled: "[^2] [^7]" gives 8, and a text
// without references gives 1.
int64_t nextFootnoteNumber(std::u16string_view text) {
  int64_t highest = 0;
  for (const platform::RegexMatch& match : kFootnoteReference->matches(text)) {
    const std::optional<Range16> group = match.group(1);
    if (!group) continue;
    std::string digits;
    for (char16_t c : slice(text, *group)) {
      if (c < u'0' || c > u'9') {
        digits.clear();  // another script's digits: not a decimal integer here
        break;
      }
      digits.push_back(static_cast<char>(c));
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too large for 64 bits is passed over, as are the digits cleared above.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) continue;
    highest = std::max(highest, value);
  }
  // A reference at the largest integer has no successor; number from it rather than wrap.
  return highest == INT64_MAX ? highest : highest + 1;
}

// Carriage return and line feed count separately, so one "\r\n" counts as two.
int64_t lineBreakCountBefore(int64_t location, std::u16string_view text) {
  int64_t count = 0;
  for (int64_t i = std::min<int64_t>(location, static_cast<int64_t>(text.size())) - 1; i >= 0; --i) {
    if (!isLineBreak(text[static_cast<size_t>(i)])) break;
    ++count;
  }
  return count;
}

int64_t lineBreakCountAfter(int64_t location, std::u16string_view text) {
  int64_t count = 0;
  for (int64_t i = std::max<int64_t>(location, 0); i < static_cast<int64_t>(text.size()); ++i) {
    if (!isLineBreak(text[static_cast<size_t>(i)])) break;
    ++count;
  }
  return count;
}

// Pads the rule to two line breaks on each side, counting those already there, since "---"
// directly under text reads as a heading underline in Markdown. With the caret at 3 in "ab\ncd",
// one break precedes and none follows, giving "\n---\n\n". At the start of the text nothing goes
// before the rule; at the end a single break follows it.
std::u16string horizontalRuleText(int64_t location, int64_t length, std::u16string_view text) {
  const int64_t before = lineBreakCountBefore(location, text);
  const int64_t end = location + length;
  const int64_t after = lineBreakCountAfter(end, text);
  std::u16string result;
  if (location > 0 && before < 2) result = before == 1 ? u"\n" : u"\n\n";
  result += u"---";
  if (end >= static_cast<int64_t>(text.size())) {
    result += u"\n";
  } else if (after < 2) {
    result += after == 1 ? u"\n" : u"\n\n";
  }
  return result;
}

// A final line feed is kept as a flag instead of an extra empty piece: "a\nb\n" gives "a" and "b"
// with the flag set. Joining the pieces unchanged therefore restores the same text. An empty block
// still yields one empty piece.
LinePieces splitLinePieces(std::u16string_view block) {
  LinePieces lines;
  lines.endsWithLineFeed = !block.empty() && block.back() == u'\n';
  if (lines.endsWithLineFeed) block.remove_suffix(1);
  if (block.empty() && lines.endsWithLineFeed) {
    lines.pieces.emplace_back();
    return lines;
  }
  size_t start = 0;
  while (true) {
    const size_t feed = block.find(u'\n', start);
    lines.pieces.emplace_back(block.substr(start, feed == std::u16string_view::npos ? std::u16string_view::npos : feed - start));
    if (feed == std::u16string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

std::u16string joinLinePieces(const LinePieces& lines) {
  std::u16string result;
  for (size_t i = 0; i < lines.pieces.size(); ++i) {
    if (i > 0) result += u'\n';
    result += lines.pieces[i];
  }
  if (lines.endsWithLineFeed) result += u'\n';
  return result;
}

std::optional<int64_t> markerOffsetInLine(std::u16string_view lineText) {
  size_t k = 0;
  while (k < lineText.size() && (lineText[k] == u' ' || lineText[k] == u'\t')) ++k;
  if (lineText.substr(k).starts_with(u"%%")) return static_cast<int64_t>(k);
  return std::nullopt;
}

std::vector<ChunkMarker> findChunkMarkers(std::u16string_view text) {
  std::vector<ChunkMarker> markers;
  const auto n = static_cast<int64_t>(text.size());
  int64_t a = 0;
  while (a < n) {
    const Range16 line = platform::lineRange(text, {a, 0});
    const std::u16string_view lineText = withoutTrailingBreaks(slice(text, line));
    if (const std::optional<int64_t> k = markerOffsetInLine(lineText)) {
      // The marker range covers just the two signs, past any indent; the last field tells a line
      // holding nothing else from one with text after the marker.
      markers.push_back({{line.location + *k, 2}, line, trimmed(lineText) == u"%%"});
    }
    // Advancing by at least one unit keeps the walk moving even if a line range came back empty.
    const int64_t next = line.location + std::max<int64_t>(1, line.length);
    if (next <= a) break;
    a = next;
  }
  return markers;
}

// Searches backwards line by line from the caret for the nearest marker. A marker-only line puts
// the start on the following line, a prefixed one right after its signs: in "%%\nabc" with the
// caret at 6 the result is 3, in "%% abc" it is 2.
std::optional<int64_t> markerChunkStart(int64_t caret, std::u16string_view text) {
  const auto n = static_cast<int64_t>(text.size());
  const int64_t c = std::clamp<int64_t>(caret, 0, n);
  if (n == 0 || c <= 0) return std::nullopt;
  int64_t e = c;
  while (true) {
    // Here e is an exclusive end, so e - 1 lies in the line still to be examined; after a miss, e
    // moves to that line's start.
    const Range16 line = platform::lineRange(text, {std::min(n - 1, e - 1), 0});
    const std::u16string_view lineText = withoutTrailingBreaks(slice(text, line));
    if (trimmed(lineText) == u"%%") return std::min(n, line.location + line.length);
    if (const std::optional<int64_t> k = markerOffsetInLine(lineText)) return std::min(n, line.location + *k + 2);
    if (line.location <= 0 || line.location >= e) return std::nullopt;
    e = line.location;
  }
}

// The ranges refer to the text before any deletion and must not overlap, or shared units would be
// subtracted twice. A range reaching past the location counts only up to it: location 10 with {2,
// 3} and {8, 5} gives 10 - 3 - 2 = 5.
int64_t locationAfterDeletions(int64_t location, std::vector<Range16> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](Range16 a, Range16 b) { return a.location < b.location; });
  int64_t result = location;
  for (const Range16 r : ranges) {
    if (r.location >= location) continue;
    result -= std::max<int64_t>(0, std::min(r.location + r.length, location) - r.location);
  }
  return std::max<int64_t>(0, result);
}

std::u16string clearMarkersInformativeText(size_t count) {
  std::u16string text = u"This will remove ";
  for (char c : std::to_string(count)) text += static_cast<char16_t>(c);
  text += count == 1 ? u" marker" : u" markers";
  text += u". Marker-only lines will be deleted; marker-prefixed lines will keep their text.";
  return text;
}

std::vector<Range16> replaceableRanges(std::vector<Range16> ranges, int64_t length) {
  for (Range16& r : ranges) r = clampToText(r, length);
  // Empty ranges are dropped after clamping, because clamping can itself empty a range beyond the
  // end.
  std::erase_if(ranges, [](Range16 r) { return r.length == 0; });
  // The stable sort lets the range listed first win among those with the same start.
  std::stable_sort(ranges.begin(), ranges.end(), [](Range16 a, Range16 b) { return a.location < b.location; });
  // Overlapping matches would each replace text the other already replaced; the first one wins.
  std::vector<Range16> kept;
  for (const Range16 r : ranges) {
    // Ranges that only touch are both kept: from {2, 4}, {4, 3} and {6, 1} the middle one goes.
    if (!kept.empty() && r.location < kept.back().location + kept.back().length) continue;
    kept.push_back(r);
  }
  return kept;
}

}  // namespace wrenloft::editor
