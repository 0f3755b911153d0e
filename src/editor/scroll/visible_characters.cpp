/*
 * Finds which characters are on screen, either from layout or by estimate, and turns that into a
 * "start-end" description that the parsing functions here read back. A reading goes through one
 * helper, so its description, start and snippet agree with each other. The range tests work on the
 * description alone, while the glyph test measures a single character against the visible
 * rectangle.
 */
#include "editor/scroll/visible_characters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/editor_text_surface.h"
#include "editor/scroll/scroll_reports.h"

namespace wrenloft {
namespace {

using platform::Range16;

VisibleRangeReading readingAt(int64_t start, int64_t end, std::u16string_view text) {
  return {visibleRangeDescription(start, end), start, lineSnippetAtLocation(start, text)};
}

// An optional sign and digits only; out of range does not read.
std::optional<int64_t> decimalPiece(std::u16string_view piece) {
  // The piece must not be empty, since its first unit is read at once; the caller skips empty
  // pieces.
  size_t i = 0;
  bool negative = false;
  if (piece[0] == u'+' || piece[0] == u'-') {
    negative = piece[0] == u'-';
    i = 1;
  }
  if (i == piece.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < piece.size(); ++i) {
    const char16_t ch = piece[i];
    if (ch < u'0' || ch > u'9') return std::nullopt;
    const int digit = ch - u'0';
    // Checked before multiplying, so the sum cannot overflow: after 922337203685477580 a digit 7
    // still fits and an 8 is refused. The negation at the end cannot overflow either, as the value
    // never exceeds the positive maximum.
    if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace

std::u16string visibleRangeDescription(int64_t start, int64_t end) {
  return scroll_reports::decimal(start) + u"-" + scroll_reports::decimal(end);
}

VisibleRangeReading visibleCharacterRange(WrenloftTextEditor::Coordinator& c, VisibleTextView& view,
                                          bool allowActiveScrollEstimate) {
  const platform::Seconds started = c.now();
  const std::u16string& text = view.string();
  const int64_t count = static_cast<int64_t>(text.size());
  bool estimated = false;
  VisibleRangeReading reading;
  // This path does no layout, which keeps scrolling through a large text cheap. If no top can be
  // estimated the reading stays at its defaults, yet the timing still says it was estimated.
  if (allowActiveScrollEstimate && c.isActivelyScrolling && count >= kLargeDocumentLength) {
    estimated = true;
    if (const std::optional<int64_t> top = estimatedTopVisibleLocation(view)) {
      reading = readingAt(*top, std::min(count, *top + kVisibleEstimateSpan), text);
    }
  } else if (count > 0 && view.scrollGeometry() && view.hasLayout()) {
    platform::Rect visible = view.scrollGeometry()->documentVisibleRect();
    // Moves the rectangle from document coordinates into those of the text container, in which the
    // glyph lookup works.
    visible.origin.y -= view.textContainerOrigin().y;
    const Range16 glyphs = view.glyphRangeForBoundingRect(visible);
    // The glyph range is taken as a character range and cut to the text, so a range reaching past
    // the end cannot index beyond it.
    const std::optional<Range16> characters =
        glyphs.empty() ? std::nullopt : platform::intersection(glyphs, Range16{0, count});
    if (characters && !characters->empty()) {
      reading = readingAt(characters->location, characters->end(), text);
    } else if (const std::optional<int64_t> top = estimatedTopVisibleLocation(view)) {
      estimated = true;
      reading = readingAt(*top, *top, text);
    }
  }
  if (const auto& timing = c.editorValue().recordStartupTimingDuration) {
    timing(u"visibleCharacterRange", started,
           u"length=" + scroll_reports::decimal(count) + (estimated ? u" estimated=true" : u" estimated=false"));
  }
  return reading;
}

std::optional<Range16> rangeFromDescription(std::optional<std::u16string_view> description) {
  if (!description) return std::nullopt;
  std::u16string_view text = *description;
  // Leading hyphens are dropped before the split, so "-120-80" gives 120 and 80, which becomes
  // location 80 with length 40.
  size_t start = 0;
  while (start < text.size() && text[start] == u'-') ++start;
  text.remove_prefix(start);
  const size_t hyphen = text.find(u'-');
  // Splits at the first hyphen left, so "1-2-3" yields "1" and "2-3"; the second does not read and
  // the whole is no range.
  std::u16string_view pieces[2] = {
      text.substr(0, hyphen), hyphen == std::u16string_view::npos ? std::u16string_view{} : text.substr(hyphen + 1)};
  std::optional<int64_t> numbers[2];
  int read = 0;
  for (std::u16string_view piece : pieces) {
    if (piece.empty()) continue;
    if (const std::optional<int64_t> value = decimalPiece(piece)) numbers[read++] = value;
  }
  if (read != 2) return std::nullopt;
  const int64_t low = std::min(*numbers[0], *numbers[1]);
  const int64_t high = std::max(*numbers[0], *numbers[1]);
  // Two readable numbers whose distance does not fit are as unreadable as one that does not.
  if (low < 0 && high > std::numeric_limits<int64_t>::max() + low) return std::nullopt;
  return Range16{low, high - low};
}

bool isLocationWithinDescribedRange(std::optional<std::u16string_view> description, int64_t location) {
  const std::optional<Range16> range = rangeFromDescription(description);
  if (!range || range->length <= 0) return false;
  // "100-200" therefore accepts 76 to 224, both included. The lower bound stops at 0, so a
  // negative location is never inside.
  const int64_t lower = range->location - kVisibleRangeWindow;
  if (location < std::max<int64_t>(lower, 0)) return false;
  return location <= range->location + range->length + kVisibleRangeWindow;
}

bool isCharacterLocationVisible(int64_t location, EditorTextSurface& surface, const ScrollGeometrySource* geometry,
                                double margin) {
  const int64_t length = surface.length();
  if (length <= 0 || !geometry) return false;
  const int64_t at = std::clamp<int64_t>(location, 0, length - 1);
  platform::LayoutManager& layout = surface.layoutManager();
  // The glyph's rectangle is only meaningful once its character is laid out, so this comes before
  // the measurement.
  layout.ensureLayout(Range16{at, 1});
  platform::Rect glyph = layout.boundingRectForGlyphRange(Range16{at, 1});
  if (!std::isfinite(glyph.minY()) || !std::isfinite(glyph.height()) || !std::isfinite(glyph.minX()) ||
      !std::isfinite(glyph.width()) || glyph.isEmpty()) {
    return false;
  }
  const platform::Point origin = surface.textContainerOrigin();
  glyph.origin.x += origin.x;
  glyph.origin.y += origin.y;
  // Prefers the checked geometry and falls back to the raw rectangle when there is no document
  // view.
  const std::optional<ReliableScrollGeometry> reliable = makeReliableScrollGeometry(*geometry);
  platform::Rect visible = reliable ? reliable->visibleRect : geometry->documentVisibleRect();
  visible.origin.y -= margin;
  visible.size.height += 2 * margin;
  // The comparisons are strict, so a glyph that merely touches the edge of the grown rectangle
  // does not count as visible.
  return !visible.isEmpty() && glyph.minY() < visible.maxY() && visible.minY() < glyph.maxY() &&
         glyph.minX() < visible.maxX() && visible.minX() < glyph.maxX();
}

}  // namespace wrenloft
