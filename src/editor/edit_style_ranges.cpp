/*
 * Works out which stretch of Markdown text to restyle around an edit, and holds small routines for
 * outdenting, moving locations, style signatures and listing headings. The line predicates trim a
 * view of the text and test its opening units, while the paragraph builders grow a range outwards
 * to paragraph ends. editStyleRange joins the two: the predicates choose how far to widen, and a
 * fence test over the preceding text may add more. No state is kept between calls, so a range fits
 * just the text it was computed from.
 */
#include "editor/edit_style_ranges.h"

#include <algorithm>

#include "platform/text/range_ops.h"
#include "platform/text/unit_search.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/lines.h"

namespace wrenloft::editor {
namespace {

using platform::rangeFromBounds;
using platform::unionRange;

// Signed, so that differences of lengths and locations can go below zero and be clamped rather
// than wrap around.
int64_t size(std::u16string_view text) { return static_cast<int64_t>(text.size()); }

bool isBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
bool isLineBreakUnit(char16_t c) { return platform::isNewline(c); }
// What ends a line for platform::lineBounds.
bool isLineUnitBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Returns a view into the same buffer, so the result lives no longer than the text it was cut
// from.
std::u16string_view trimmed(std::u16string_view s, bool (*drop)(char16_t)) {
  while (!s.empty() && drop(s.front())) s.remove_prefix(1);
  while (!s.empty() && drop(s.back())) s.remove_suffix(1);
  return s;
}

bool isBlankTabOrBreak(char16_t c) { return isBlankOrTab(c) || isLineBreakUnit(c); }

std::u16string_view trimLine(std::u16string_view s) { return trimmed(s, isBlankTabOrBreak); }

std::u16string_view slice(std::u16string_view text, Range16 r) {
  // Clamping comes first because substr throws on a start past the end, and a negative value would
  // turn huge in the cast.
  r = platform::clampRange(r, size(text));
  return text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length));
}

bool isDigit(char16_t c) { return platform::isDecimalDigit(c); }

// "^\d+\." and, with `needsSpace`, "^\d+\.\s"; `optionalSpace` accepts either.
bool startsWithOrderedMarker(std::u16string_view s, bool needsSpace) {
  size_t i = 0;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == 0 || i >= s.size() || s[i] != u'.') return false;
  if (!needsSpace) return true;
  // Callers pass trimmed lines, so "1." with nothing after it has lost its blank and fails here,
  // while "1. x" passes.
  return i + 1 < s.size() && platform::isWhitespaceOrNewline(s[i + 1]);
}

// "^(-{3,}|\*{3,}|_{3,})$"
bool isThematicBreak(std::u16string_view s) {
  if (s.size() < 3) return false;
  const char16_t c = s.front();
  if (c != u'-' && c != u'*' && c != u'_') return false;
  // Every unit must equal the first, so "----" is a rule but "--*" and "- - -" are not.
  return std::all_of(s.begin(), s.end(), [c](char16_t x) { return x == c; });
}

bool startsWithFence(std::u16string_view s) { return s.starts_with(u"```") || s.starts_with(u"~~~"); }

platform::LineBounds lineAt(std::u16string_view text, int64_t location) {
  return platform::lineBounds(text, {std::clamp<int64_t>(location, 0, size(text)), 0});
}

}  // namespace

bool isMarkdownSyntaxCharacter(char16_t c) {
  switch (c) {
    case u'#': case u'*': case u'_': case u'~': case u'`': case u'[': case u']': case u'(': case u')':
    case u'>': case u'|': case u'!': case u'\t': case u'-': case u'+': return true;
    default: return false;
  }
}

bool containsMarkdownSyntaxCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), isMarkdownSyntaxCharacter);
}

bool lineHasMarkdownStructure(std::u16string_view line) {
  const std::u16string_view t = trimLine(line);
  if (t.empty()) return false;
  const char16_t first = t.front();
  // One leading unit is enough here, so "-5" counts as structure; isStructuralLineNear is stricter
  // and wants "- ".
  if (first == u'#' || first == u'>' || first == u'-' || first == u'*' || first == u'+' || startsWithFence(t)) {
    return true;
  }
  if (t == u"___") return true;
  if (startsWithOrderedMarker(t, false)) return true;
  // The untrimmed line is searched, so a tab that indents the text counts too. A line of nothing
  // but blanks and tabs has already returned false.
  for (std::u16string_view needle : {u"_", u"*", u"~~", u"`", u"](", u"[^", u"|", u"\t"}) {
    if (line.find(needle) != std::u16string_view::npos) return true;
  }
  return false;
}

bool rangeHasMarkdownStructure(std::u16string_view text, Range16 range) {
  const std::u16string_view s = slice(text, range);
  // The slice is judged as if it were one line: the opening tests see just the start of its first
  // text, while the inline marks are found anywhere in the range.
  return !s.empty() && lineHasMarkdownStructure(s);
}

bool isStructuralLineNear(std::u16string_view text, int64_t location) {
  if (text.empty()) return false;
  // Held to the last unit, so a caret at the very end of a text is judged by the line holding that
  // unit, even when the unit is a line break.
  const platform::LineBounds line = lineAt(text, std::min(std::max<int64_t>(0, location), size(text) - 1));
  const std::u16string_view t = trimLine(slice(text, line.range()));
  // Tested before the distance check, because a fence or rule matters wherever the caret is on its
  // line.
  if (startsWithFence(t) || isThematicBreak(t)) return true;
  // Offset 8 still passes and offset 9 does not.
  if (location - line.start > 8) return false;
  if (t.starts_with(u"#") || t.starts_with(u">") || t.starts_with(u"- ") || t.starts_with(u"* ") ||
      t.starts_with(u"+ ")) {
    return true;
  }
  return startsWithOrderedMarker(t, true);
}

bool isHeadingLine(std::u16string_view line) {
  size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == u'#') ++hashes;
  // Seven "#" fail, and so does "#" alone, since a blank must follow. Leading blanks are not
  // skipped here, so callers trim them first.
  return hashes >= 1 && hashes <= 6 && hashes < line.size() && line[hashes] == u' ';
}

bool isFenceLine(std::u16string_view line) { return startsWithFence(trimmed(line, isBlankOrTab)); }

bool fenceLineCountIsOdd(std::u16string_view text, Range16 lines) {
  // A line is a fence line when its first unit after its blanks opens "```" or "~~~". So only
  // the backticks and tildes are visited, and only one with nothing but blanks before it on its
  // line counts: each line is then judged once, by its first such unit (this runs on every key).
  lines = platform::clampRange(lines, size(text));
  const auto scanStart = static_cast<size_t>(lines.location);
  // Cut at the end of the range, so a fence on the line that starts there is not counted.
  const std::u16string_view before = text.substr(0, static_cast<size_t>(lines.end()));
  bool odd = false;
  for (size_t at = platform::nextOfEither(before, scanStart, u'`', u'~'); at != std::u16string_view::npos;
       at = platform::nextOfEither(before, at + 1, u'`', u'~')) {
    // Walks back over blanks to see whether this unit is the first on its line. In "  ```" the
    // first backtick reaches the line's start and counts; the second stops at the backtick before
    // it and is skipped.
    size_t first = at;
    while (first > scanStart && isBlankOrTab(before[first - 1])) --first;
    if (first > scanStart && !isLineUnitBreak(before[first - 1])) continue;
    if (startsWithFence(before.substr(at))) odd = !odd;
  }
  // An odd count means that a fence is still open at the end of the range: three fence lines are
  // one closed pair and one opener.
  return odd;
}

Range16 paragraphRangeAt(std::u16string_view text, int64_t location) {
  if (text.empty()) return {0, 0};
  return platform::paragraphRange(text, {std::clamp<int64_t>(location, 0, size(text) - 1), 0});
}

Range16 paragraphRangeCoveringRange(std::u16string_view text, Range16 range) {
  if (text.empty()) return {0, 0};
  const int64_t n = size(text);
  if (range.location >= n) return paragraphRangeAt(text, n - 1);
  const Range16 first = paragraphRangeAt(text, range.location);
  // Looks up the last unit inside the range, not the one after it, so a range that ends exactly at
  // a paragraph's end does not pull in the next paragraph.
  const Range16 last = paragraphRangeAt(text, range.location + std::max<int64_t>(0, range.length - 1));
  return unionRange(first, last);
}

Range16 paragraphRangeExpanded(std::u16string_view text, Range16 range, int paragraphs) {
  // An empty range is taken as one unit, so it still covers the paragraph it stands in.
  Range16 r = paragraphRangeCoveringRange(text, {range.location, std::max<int64_t>(1, range.length)});
  const int64_t n = size(text);
  int64_t start = r.location;
  int64_t end = r.end();
  for (int i = 0; i < paragraphs; ++i) {
    // The unit before the start belongs to the previous paragraph, and the unit at the end to the
    // next. In "a\nb\nc\n" the range {2, 1} covers {2, 2}, and one step widens it to {0, 6}. Each
    // side stops on its own at the text's edge.
    if (start > 0) start = paragraphRangeAt(text, start - 1).location;
    if (end < n) end = paragraphRangeAt(text, end).end();
  }
  return rangeFromBounds(start, end);
}

std::optional<Range16> fencedCodeStyleRange(std::u16string_view text, int64_t location) {
  if (text.empty()) return std::nullopt;
  const platform::LineBounds line = lineAt(text, std::min(std::max<int64_t>(0, location), size(text) - 1));
  // A fence line counts as inside by itself, because a closing fence has an even count once its
  // own line is included.
  bool inside = isFenceLine(slice(text, line.contentsRange()));
  // A fenced block that started within the 40,000 units before (the first line cut at the
  // window's start).
  if (!inside) inside = fenceLineCountIsOdd(text, rangeFromBounds(std::max<int64_t>(0, line.start - 40'000), line.start));
  if (!inside) return std::nullopt;
  return paragraphRangeExpanded(text, line.range(), 2);
}

Range16 editStyleRange(std::u16string_view text, Range16 range) {
  const int64_t n = size(text);
  const int64_t p = std::clamp<int64_t>(range.location, 0, n);
  const int64_t l = std::clamp<int64_t>(range.length, 0, n - p);
  const Range16 covered = paragraphRangeCoveringRange(text, {p, l});
  // Structural lines get one more paragraph on each side than plain ones.
  Range16 r = paragraphRangeExpanded(text, covered, isStructuralLineNear(text, p) ? 2 : 1);
  if (std::optional<Range16> fence = fencedCodeStyleRange(text, p)) r = unionRange(r, *fence);
  return platform::clampRange(r, n);
}

Range16 boundedEditStyleRange(std::u16string_view text, Range16 range, bool touchedNewline) {
  const int64_t n = size(text);
  if (n == 0) return {0, 0};
  Range16 r = paragraphRangeExpanded(text, range, 1);
  if (touchedNewline) r = unionRange(r, range);
  r = platform::clampRange(paragraphRangeCoveringRange(text, r), n);
  if (r.length <= 4'000) return r;
  // Centres the window on the middle of the edit; an edit of one unit or none uses its location.
  const int64_t c = std::clamp<int64_t>(range.location + (range.length > 1 ? range.length / 2 : 0), 0, n - 1);
  const int64_t s = std::max<int64_t>(0, c - 2'000);
  const int64_t e = std::min<int64_t>(n, s + 4'000);
  const Range16 covered = paragraphRangeCoveringRange(text, {s, std::max<int64_t>(1, e - s)});
  // Whole paragraphs are preferred while they fit. An edit at 10,000 inside a single paragraph of
  // 50,000 units gives the window 8,000 to 12,000; its cover is too long, so the bare window is
  // returned and cuts the paragraph.
  if (covered.length <= 8'000) return covered;
  return {s, e - s};
}

Range16 caretParagraphRange(std::u16string_view text, Range16 selection) {
  return paragraphRangeAt(text, selection.location);
}

std::optional<Range16> pastedBlockStyleRange(std::u16string_view text, std::optional<Range16> hint,
                                             const std::optional<std::u16string>& replacement) {
  const int64_t n = size(text);
  if (n >= kLargeTextLength || !hint || !replacement) return std::nullopt;
  if (replacement->size() <= 4'000 || replacement->find(u'\n') == std::u16string::npos) return std::nullopt;
  const int64_t h = std::clamp<int64_t>(hint->location, 0, n);
  // Just the hint's location is used; the length comes from the pasted text and is held to what
  // remains of the document.
  return paragraphRangeCoveringRange(text, {h, std::min<int64_t>(n - h, static_cast<int64_t>(replacement->size()))});
}

std::optional<int64_t> indentationUnit(std::u16string_view lineText, bool allowBlanks) {
  if (lineText.starts_with(u'\t')) return 1;
  if (allowBlanks && lineText.starts_with(u"    ")) return 4;
  return std::nullopt;
}

int64_t outdentWidth(std::u16string_view lineText) {
  if (lineText.starts_with(u'\t')) return 1;
  int64_t blanks = 0;
  while (blanks < 4 && blanks < size(lineText) && lineText[static_cast<size_t>(blanks)] == u' ') ++blanks;
  // Counting stops at the first unit that is not a blank, so two blanks before a tab give 2 and
  // the tab stays.
  return blanks;
}

Range16 outdentedSelection(Range16 selection, const std::vector<int64_t>& lineStarts,
                           const std::vector<int64_t>& widths) {
  // Without one width per line there is nothing to compute from, so the selection comes back
  // unchanged.
  if (lineStarts.empty() || widths.size() != lineStarts.size()) return selection;
  int64_t total = 0;
  for (int64_t w : widths) total += w;
  // The start moves back by the first line's width, the end by all the widths; neither moves
  // before the (new) start of its own line.
  const int64_t start = std::max(lineStarts.front(), selection.location - widths.front());
  int64_t endLineStart = lineStarts.front();
  int64_t removedBeforeEndLine = 0;
  for (size_t i = 0; i < lineStarts.size(); ++i) {
    // A line that starts exactly where a non-empty selection ends is not the end's line, so the
    // search stops before it.
    if (lineStarts[i] > selection.end() || (i > 0 && lineStarts[i] == selection.end() && selection.length > 0)) break;
    endLineStart = lineStarts[i] - removedBeforeEndLine;
    removedBeforeEndLine += widths[i];
  }
  // With line starts 0 and 10, widths 4 and 4 and the selection {6, 6}, the start becomes 2. The
  // end would be 12 - 8 = 4, but its line now starts at 6, so the result is {2, 4}.
  const int64_t end = std::max(endLineStart, selection.end() - total);
  return {start, std::max<int64_t>(0, end - start)};
}

int64_t locationAfterReplacements(int64_t location, std::vector<Range16> ranges, int64_t replacementLength) {
  // The loop stops at the first range at or past the location, which is right only in ascending
  // order. All locations refer to the text before any replacement.
  std::sort(ranges.begin(), ranges.end(), [](Range16 a, Range16 b) { return a.location < b.location; });
  int64_t q = location;
  for (const Range16& r : ranges) {
    if (r.location >= location) break;
    if (r.contains(location)) {
      // A location inside a replaced range lands at the end of its replacement. With location 12,
      // ranges {2, 4} and {10, 5} and replacement length 1, the first range moves it to 9 and the
      // second to 8.
      q += r.location + replacementLength - location;
      break;
    }
    q += replacementLength - r.length;
  }
  return std::max<int64_t>(0, q);
}

std::u16string styleSignatureHead(std::u16string_view signature) {
  std::u16string head;
  int fields = 0;
  size_t start = 0;
  // Empty fields are passed over without being counted, so "|a||b|c" gives "a|b".
  while (start <= signature.size() && fields < 2) {
    size_t bar = signature.find(u'|', start);
    if (bar == std::u16string_view::npos) bar = signature.size();
    const std::u16string_view field = signature.substr(start, bar - start);
    if (!field.empty()) {
      if (fields > 0) head += u'|';
      head += field;
      ++fields;
    }
    start = bar + 1;
  }
  return head;
}

std::u16string styleSignatureTail(std::u16string_view signature) {
  const size_t bar = signature.rfind(u'|');
  // A signature that ends in "|" gives an empty tail, and one without any "|" is returned whole.
  return std::u16string(bar == std::u16string_view::npos ? signature : signature.substr(bar + 1));
}

Range16 limitedRestyleRange(Range16 range, int64_t focus, Range16 bounds, int64_t limit) {
  const int64_t o = bounds.location;
  const int64_t n = bounds.length;
  if (n <= 5'000) {
    const std::optional<Range16> cut = platform::intersection(range, bounds);
    return cut ? *cut : Range16{o, 0};
  }
  const int64_t w = std::min(n, limit);
  // A range no longer than the window is returned as it stands; a longer one is replaced by a
  // window placed by the focus alone.
  if (w >= range.length) return range;
  const int64_t c = std::clamp<int64_t>(focus, o, std::max(o, o + n - 1));
  const int64_t start = std::max(o, c - w / 2);
  // Shifts the window back so that it keeps its full width at the end of the bounds: with bounds
  // {0, 10000}, limit 2,000 and focus 9,500, the start moves from 8,500 to 8,000.
  return {std::min(o + n - w, start), w};
}

std::vector<std::u16string> headingLineDescriptions(std::u16string_view text, Range16 range, std::size_t limit) {
  std::vector<std::u16string> out;
  const std::optional<Range16> cut = platform::intersection(range, {0, size(text)});
  if (!cut || cut->empty() || limit == 0) return out;
  const std::u16string_view part = slice(text, *cut);
  platform::forEachLine(part, [&](const platform::LineBounds& l) {
    // Line bounds are relative to the cut part, so its location is added to report positions in
    // the whole text.
    const int64_t start = cut->location + l.start;
    const int64_t n = l.contentsEnd - l.start;
    if (n <= 0) return true;
    const std::u16string_view lineText = trimmed(part.substr(static_cast<size_t>(l.start), static_cast<size_t>(n)),
                                                 isBlankOrTab);
    if (!isHeadingLine(lineText)) return true;
    auto number = [](int64_t v) {
      std::string digits = std::to_string(v);
      return std::u16string(digits.begin(), digits.end());
    };
    // The numbers describe the line before trimming and without its line break, so "  ## Plan" at
    // 10 is written as 10-19(len:9) "## Plan".
    std::u16string d = number(start) + u"-" + number(start + n) + u"(len:" + number(n) + u") \"";
    d += lineText.substr(0, std::min<size_t>(96, lineText.size()));
    d += u"\"";
    out.push_back(std::move(d));
    // False ends the walk once the limit is reached; the earlier returns of true just skip a line.
    return out.size() < limit;
  });
  return out;
}

}  // namespace wrenloft::editor
