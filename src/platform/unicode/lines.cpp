/*
 * Finds lines and paragraphs by scanning UTF-16 units for break characters. Both kinds share the
 * same helpers, with Unit deciding whether U+2028 counts as a break. Range queries go through
 * boundsOf, which scans outward from the two ends of the range; walks and lists go through
 * forEachUnit, which moves from the end of one break to the next.
 */
#include "platform/unicode/lines.h"

namespace wrenloft::platform {
namespace {

enum class Unit { line, paragraph };

bool isBreak(char16_t c, Unit unit) {
  // Tabs and other units up to 0x0D go on to the full list, where vertical tab and form feed are
  // not breaks.
  if (c > 0x0D && c < 0x85) return false;  // the common case, decided in one test
  return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2029 || (c == 0x2028 && unit == Unit::line);
}

int64_t breakLengthAt(std::u16string_view text, size_t i, Unit unit) {
  if (i >= text.size() || !isBreak(text[i], unit)) return 0;
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// True when `i` sits between the CR and the LF of one CRLF break.
bool insideCrlf(std::u16string_view text, size_t i) {
  return i > 0 && i < text.size() && text[i - 1] == u'\r' && text[i] == u'\n';
}

size_t startOfUnit(std::u16string_view text, size_t location, Unit unit) {
  // Between CR and LF the scan must start before the CR, or it would stop there and make the LF a
  // unit of its own. In "ab\r\ncd", location 3 becomes 2 and the start is 0.
  size_t i = insideCrlf(text, location) ? location - 1 : location;
  while (i > 0 && !isBreak(text[i - 1], unit)) --i;
  return i;
}

// Contents end and end of the unit holding `position`.
std::pair<size_t, size_t> endOfUnit(std::u16string_view text, size_t position, Unit unit) {
  // `position` is on the LF, so the contents ended one unit earlier, before the CR: position 3 in
  // "ab\r\n" gives {2, 4}.
  if (insideCrlf(text, position)) return {position - 1, position + 1};
  size_t j = position;
  while (j < text.size() && !isBreak(text[j], unit)) ++j;
  // At the end of the text the break length is 0, so both ends are equal.
  return {j, j + static_cast<size_t>(breakLengthAt(text, j, unit))};
}

LineBounds boundsOf(std::u16string_view text, Range16 range, Unit unit) {
  const Range16 r = clampRange(range, static_cast<int64_t>(text.size()));
  const size_t start = startOfUnit(text, static_cast<size_t>(r.location), unit);
  // Takes the last unit inside the range, not its end: {0, 3} in "ab\ncd" looks at the LF at 2 and
  // ends at 3, leaving "cd" out.
  const auto last = static_cast<size_t>(r.length > 0 ? r.end() - 1 : r.location);
  const auto [contentsEnd, end] = endOfUnit(text, last, unit);
  return {static_cast<int64_t>(start), static_cast<int64_t>(contentsEnd), static_cast<int64_t>(end)};
}

void forEachUnit(std::u16string_view text, Unit unit, const std::function<bool(const LineBounds&)>& visit) {
  size_t i = 0;
  while (i < text.size()) {
    const auto [contentsEnd, end] = endOfUnit(text, i, unit);
    if (!visit({static_cast<int64_t>(i), static_cast<int64_t>(contentsEnd), static_cast<int64_t>(end)})) return;
    // `end` lies past `i`, as a unit holds contents, a break or both, so the loop advances. It
    // also takes in a whole CRLF, so `i` does not land inside one.
    i = end;
  }
}

std::vector<LineBounds> collect(std::u16string_view text, Unit unit) {
  std::vector<LineBounds> out;
  forEachUnit(text, unit, [&](const LineBounds& bounds) {
    out.push_back(bounds);
    return true;
  });
  return out;
}

}  // namespace

LineBounds lineBounds(std::u16string_view text, Range16 range) { return boundsOf(text, range, Unit::line); }

Range16 lineRange(std::u16string_view text, Range16 range) { return lineBounds(text, range).range(); }

LineBounds paragraphBounds(std::u16string_view text, Range16 range) {
  return boundsOf(text, range, Unit::paragraph);
}

Range16 paragraphRange(std::u16string_view text, Range16 range) { return paragraphBounds(text, range).range(); }

void forEachLine(std::u16string_view text, const std::function<bool(const LineBounds&)>& visit) {
  forEachUnit(text, Unit::line, visit);
}

std::vector<LineBounds> lines(std::u16string_view text) { return collect(text, Unit::line); }

void forEachParagraph(std::u16string_view text, const std::function<bool(const LineBounds&)>& visit) {
  forEachUnit(text, Unit::paragraph, visit);
}

std::vector<LineBounds> paragraphs(std::u16string_view text) { return collect(text, Unit::paragraph); }

int64_t lineBreakLengthAt(std::u16string_view text, int64_t index) {
  // Tested before the cast, which would wrap a negative index; an index past the end gets 0 from
  // breakLengthAt.
  if (index < 0) return 0;
  return breakLengthAt(text, static_cast<size_t>(index), Unit::line);
}

}  // namespace wrenloft::platform
