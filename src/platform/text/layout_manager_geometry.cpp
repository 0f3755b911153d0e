// Geometry queries of the layout manager: rectangles for ranges and indexes for points.
#include <algorithm>
#include <cmath>

#include "platform/text/layout_manager.h"

namespace wrenloft::platform {

size_t LayoutManager::lineIndexFor(const ParagraphLayout& layout, int64_t offset) const {
  if (layout.lines.empty()) return 0;
  size_t i = layout.lines.size() - 1;
  while (i > 0 && layout.lines[i].start > offset) --i;
  return i;
}

// Being const, this never lays anything out: paragraphs without a measured layout are skipped,
// though their estimated heights still place the ones after them.
Range16 LayoutManager::glyphRangeForBoundingRect(Rect rect) const {
  if (!rect.isFinite() || rect.size.height < 0) return {0, 0};
  int64_t start = -1;
  int64_t stop = -1;
  for (ParagraphIndex::Cursor c = paragraphs_.atY(rect.minY()); c.valid && c.y <= rect.maxY();
       c = paragraphs_.next(c)) {
    const ParagraphEntry& e = paragraphs_.entry(c);
    if (!e.measured || !e.layout) continue;
    for (const LineFragment& line : e.layout->lines) {
      double top = c.y + line.top;
      // Edges count as meeting: a line whose bottom equals the top of the rectangle is kept.
      if (top + line.height < rect.minY() || top > rect.maxY()) continue;
      int64_t s = c.start + line.start;
      int64_t t = s + line.length;
      if (start < 0 || s < start) start = s;
      stop = std::max(stop, t);
    }
  }
  if (start < 0) return {0, 0};
  return rangeFromBounds(start, stop);
}

std::optional<LayoutManager::LineAt> LayoutManager::lineAt(int64_t index) {
  // The text length itself stays a valid index, so the caret position after the last character
  // still finds a line.
  index = std::clamp<int64_t>(index, 0, storage_.length());
  ParagraphIndex::Cursor c = paragraphs_.atOffset(index);
  if (!c.valid) return std::nullopt;
  const ParagraphLayout& layout = layoutAt(c);
  if (layout.lines.empty()) return std::nullopt;
  int64_t offset = index - c.start;
  // The layout is pointed at, not owned, so the result should be read before anything that may
  // drop layouts.
  return LineAt{c, &layout, lineIndexFor(layout, offset), offset};
}

// `lineGlyphRange` is written only when a line is found; otherwise the caller's value stays as it
// was.
Rect LayoutManager::lineFragmentRectForGlyphAt(int64_t index, Range16* lineGlyphRange) {
  std::optional<LineAt> at = lineAt(index);
  if (!at) return {};
  const LineFragment& line = at->fragment();
  const ParagraphIndex::Cursor& c = at->paragraph;
  if (lineGlyphRange) *lineGlyphRange = {c.start + line.start, line.length};
  return {0, c.y + line.top, container_.size().width, line.height};
}

Rect LayoutManager::lineFragmentUsedRectForGlyphAt(int64_t index) {
  std::optional<LineAt> at = lineAt(index);
  if (!at) return {};
  const LineFragment& line = at->fragment();
  return {line.x, at->paragraph.y + line.top, std::max(line.width, 0.0), line.height};
}

Range16 LayoutManager::lineRangeForIndex(int64_t index) {
  Range16 r;
  lineFragmentRectForGlyphAt(index, &r);
  return r;
}

Rect LayoutManager::caretRectForIndex(int64_t index) {
  std::optional<LineAt> at = lineAt(index);
  if (!at) return {};
  const LineFragment& line = at->fragment();
  double x = at->layout->xForOffset(at->line, at->offsetInParagraph);
  // The caret takes the height of the text when the line has one, and the full line height
  // otherwise.
  return {x, at->paragraph.y + line.top, 0, line.textHeight > 0 ? line.textHeight : line.height};
}

Rect LayoutManager::boundingRectForGlyphRange(Range16 range) {
  range = clampRange(range, storage_.length());
  // An empty range gives a zero-width rectangle at the caret's x, but with the top and height of
  // the whole line fragment rather than the caret's own height.
  if (range.empty()) {
    Rect caret = caretRectForIndex(range.location);
    Rect fragment = lineFragmentRectForGlyphAt(range.location);
    return {caret.x(), fragment.y(), 0, fragment.height()};
  }
  // Layout comes before the cursor is taken, because replacing an estimated height with a real one
  // moves every paragraph below it.
  ensureLayout(range);
  Rect result;
  bool any = false;
  ParagraphIndex::Cursor c = paragraphs_.atOffset(range.location);
  for (; c.valid && c.start < range.end(); c = paragraphs_.next(c)) {
    const ParagraphLayout& layout = layoutAt(c);
    for (size_t li = 0; li < layout.lines.size(); ++li) {
      const LineFragment& line = layout.lines[li];
      Range16 lineRange{c.start + line.start, line.length};
      Range16 cut = overlap(lineRange, range);
      if (cut.empty()) continue;
      double x0 = layout.xForOffset(li, cut.location - c.start);
      // A cut reaching the line's end reaches its trailing edge: the left one right to left.
      const double lineEnd = layout.rightToLeft ? line.x : line.x + line.width;
      double x1 = cut.end() >= lineRange.end() ? lineEnd : layout.xForOffset(li, cut.end() - c.start);
      // In right-to-left text x falls as the offset grows, so the two ends may arrive in reverse
      // order.
      if (x1 < x0) std::swap(x0, x1);
      Rect r{x0, c.y + line.top, x1 - x0, line.height};
      // The first rectangle is taken as it is; joining it with the default one would stretch the
      // result to a place the text may not touch.
      if (!any) {
        result = r;
        any = true;
      } else {
        double left = std::min(result.minX(), r.minX());
        double top = std::min(result.minY(), r.minY());
        result = {left, top, std::max(result.maxX(), r.maxX()) - left, std::max(result.maxY(), r.maxY()) - top};
      }
    }
  }
  return result;
}

std::vector<Rect> LayoutManager::enclosingRectsForGlyphRange(Range16 range) {
  std::vector<Rect> rects;
  range = clampRange(range, storage_.length());
  if (range.empty()) return rects;
  ensureLayout(range);
  const double padding = container_.lineFragmentPadding();
  const double trailingEdge = padding + container_.lineWidth();
  for (ParagraphIndex::Cursor c = paragraphs_.atOffset(range.location); c.valid && c.start < range.end();
       c = paragraphs_.next(c)) {
    const ParagraphLayout& layout = layoutAt(c);
    for (size_t li = 0; li < layout.lines.size(); ++li) {
      const LineFragment& line = layout.lines[li];
      Range16 lineRange{c.start + line.start, line.length};
      Range16 cut = overlap(lineRange, range);
      if (cut.empty()) continue;
      // A range going on past a line covers the column to the line's end, and from its start on the
      // next: which sides those are depends on the paragraph's direction.
      const double startEdge = layout.rightToLeft ? trailingEdge : padding;
      const double endEdge = layout.rightToLeft ? padding : trailingEdge;
      // For a line covering 10 to 20 and a range of 15 to 25, x0 is the position of offset 15 and
      // x1 is the end edge of the column, since 25 lies past the line. A range ending exactly at
      // 20 stops at the position of offset 20 instead.
      double x0 = range.location < lineRange.location ? startEdge : layout.xForOffset(li, cut.location - c.start);
      double x1 = range.end() > lineRange.end() ? endEdge : layout.xForOffset(li, cut.end() - c.start);
      if (x1 < x0) std::swap(x0, x1);
      // A cut with no width of its own still gets a rectangle one unit wide.
      rects.push_back({x0, c.y + line.top, std::max(x1 - x0, 1.0), line.height});
    }
  }
  return rects;
}

int64_t LayoutManager::insertionIndexForPoint(Point point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
  if (point.y < 0) return 0;
  // Points below all text go to the last line of the last paragraph and still follow x there,
  // while points above the text give 0 whatever their x.
  if (point.y >= paragraphs_.totalHeight()) {
    ParagraphIndex::Cursor last = paragraphs_.atOffset(storage_.length());
    if (!last.valid) return storage_.length();
    const ParagraphLayout& layout = layoutAt(last);
    if (layout.lines.empty()) return storage_.length();
    return last.start + layout.offsetForX(layout.lines.size() - 1, point.x);
  }
  ParagraphIndex::Cursor c = paragraphs_.atY(point.y);
  if (!c.valid) return 0;
  const ParagraphLayout& layout = layoutAt(c);
  if (layout.lines.empty()) return c.start;
  // A line's bottom edge belongs to the next line: with lines at 0 to 20 and 20 to 40, a local y
  // of 20 picks the second. The search stops at the last line, even when y lies below it.
  double local = point.y - c.y;
  size_t li = 0;
  while (li + 1 < layout.lines.size() && layout.lines[li].top + layout.lines[li].height <= local) ++li;
  return c.start + layout.offsetForX(li, point.x);
}

int64_t LayoutManager::characterIndexForPoint(Point point) {
  int64_t caret = insertionIndexForPoint(point);
  if (storage_.length() == 0) return 0;
  // The caret lies after the character under the point when the point is left of the caret.
  Rect r = caretRectForIndex(caret);
  if (caret > 0 && point.x < r.x()) --caret;
  // A caret at the very end has no character after it, so in a text of length 5 a caret of 5 gives
  // character 4.
  return std::min(caret, storage_.length() - 1);
}

// Moves inside the paragraph when it has a line in that direction; otherwise it crosses to the
// last line of the previous paragraph or the first line of the next, laying that one out. The
// caller supplies x, so passing the same value on repeated moves keeps the column even across
// shorter lines.
std::optional<int64_t> LayoutManager::indexOnAdjacentLine(int64_t index, int direction, double x) {
  index = std::clamp<int64_t>(index, 0, storage_.length());
  ParagraphIndex::Cursor c = paragraphs_.atOffset(index);
  if (!c.valid) return std::nullopt;
  const ParagraphLayout& layout = layoutAt(c);
  size_t li = lineIndexFor(layout, index - c.start);
  if (direction < 0) {
    if (li > 0) return c.start + layout.offsetForX(li - 1, x);
    if (c.index == 0) return std::nullopt;
    ParagraphIndex::Cursor p = paragraphs_.atIndex(c.index - 1);
    const ParagraphLayout& prev = layoutAt(p);
    if (prev.lines.empty()) return p.start;
    return p.start + prev.offsetForX(prev.lines.size() - 1, x);
  }
  if (li + 1 < layout.lines.size()) return c.start + layout.offsetForX(li + 1, x);
  ParagraphIndex::Cursor n = paragraphs_.next(c);
  if (!n.valid) return std::nullopt;
  const ParagraphLayout& next = layoutAt(n);
  if (next.lines.empty()) return n.start;
  return n.start + next.offsetForX(0, x);
}

std::vector<LaidOutParagraph> LayoutManager::paragraphsInRect(Rect rect) {
  std::vector<LaidOutParagraph> out;
  if (!rect.isFinite()) return out;
  // Laying out first settles the heights, so the walk below reads final tops for the paragraphs it
  // returns.
  ensureLayout(rect);
  for (ParagraphIndex::Cursor c = paragraphs_.atY(rect.minY()); c.valid && c.y <= rect.maxY();
       c = paragraphs_.next(c)) {
    const ParagraphLayout& layout = layoutAt(c);
    // The entries borrow their layouts from the manager, so they are meant to be used at once and
    // not kept across edits or further layout.
    out.push_back({{c.start, paragraphs_.entry(c).length}, c.y, &layout});
  }
  return out;
}

}  // namespace wrenloft::platform
