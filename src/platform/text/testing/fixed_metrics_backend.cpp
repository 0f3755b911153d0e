/*
 * Lays out a paragraph with one fixed advance for every UTF-16 unit except tabs and line
 * separators, so positions follow from plain arithmetic. `layoutParagraph` breaks the content into
 * lines greedily and records a caret x before each unit and after the last. The layout object then
 * answers both directions from that table: offset to x by index, x to offset by nearest caret.
 * Offsets count from the start of the requested range, and `lines` and `caretX` must stay
 * parallel.
 */
#include "platform/text/testing/fixed_metrics_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text_storage.h"

namespace wrenloft::platform {

namespace {

class FixedParagraphLayout final : public ParagraphLayout {
 public:
  // Caret x (from the fragment's left edge) before each unit of the content, and after the last.
  std::vector<std::vector<double>> caretX;

  double xForOffset(size_t line, int64_t offset) const override {
    if (line >= lines.size()) return 0;
    const LineFragment& l = lines[line];
    const auto& xs = caretX[line];
    // Clamping sends an offset in the terminator, which has no caret of its own, to the line's
    // last caret.
    int64_t i = std::clamp<int64_t>(offset - l.start, 0, static_cast<int64_t>(xs.size()) - 1);
    return xs[static_cast<size_t>(i)];
  }

  int64_t offsetForX(size_t line, double x) const override {
    if (line >= lines.size()) return 0;
    const LineFragment& l = lines[line];
    const auto& xs = caretX[line];
    // Nearest caret position; a soft-wrapped line's end belongs to the next line.
    size_t best = 0;
    // The strict comparison keeps the earlier caret on a tie: with carets at 0 and 10, x = 5 picks
    // the first.
    for (size_t i = 1; i < xs.size(); ++i) {
      if (std::abs(xs[i] - x) < std::abs(xs[best] - x)) best = i;
    }
    int64_t offset = l.start + static_cast<int64_t>(best);
    bool lastLine = line + 1 == lines.size();
    if (!lastLine && best + 1 == xs.size() && best > 0) --offset;
    return std::min(offset, contentLength);
  }
};

}  // namespace

std::unique_ptr<ParagraphLayout> FixedMetricsBackend::layoutParagraph(const ParagraphLayoutRequest& request) {
  auto layout = std::make_unique<FixedParagraphLayout>();
  const std::u16string& text = request.storage->string();
  const int64_t start = request.range.location;
  const int64_t content = request.contentLength;
  layout->contentLength = content;

  ParagraphStyle style;
  const AttributesPtr& attrs = request.range.length > 0 ? request.storage->attributesPtrAt(start)
                                                          : (request.emptyParagraphAttributes ? request.emptyParagraphAttributes
                                                                                              : emptyAttributes());
  if (const auto* ps = attrs->get<ParagraphStyle>(attr::kParagraphStyle)) style = *ps;

  const double pad = request.padding;
  const double width = request.lineWidth;
  auto lineBounds = [&](bool firstLine) {
    double head = firstLine && request.startsParagraph ? style.firstLineHeadIndent : style.headIndent;
    // A positive tail indent is measured from the left edge, any other back from the right: width
    // 200 with -20 ends at 180. The bound below keeps room for at least one advance.
    double tail = style.tailIndent > 0 ? style.tailIndent : width + style.tailIndent;
    return std::pair<double, double>{head, std::max(head + metrics_.advance, tail)};
  };

  layout->spacingBefore = request.isFirstParagraph || !request.startsParagraph ? 0 : style.paragraphSpacingBefore;
  double y = layout->spacingBefore;
  int64_t pos = 0;
  bool firstLine = true;
  bool pendingEmptyLine = false;
  auto advanceAt = [&](int64_t i, double x, double head) {
    char16_t c = text[static_cast<size_t>(start + i)];
    if (c == u'\t') {
      double interval = style.defaultTabInterval > 0 ? style.defaultTabInterval : metrics_.tabInterval;
      // Stops count from the line's head and are tried in list order, so the first one beyond x
      // wins.
      for (const TabStop& stop : style.tabStops) {
        if (stop.location > x - head + 0.001) return stop.location - (x - head);
      }
      double rel = x - head;
      // Goes to the next multiple strictly beyond: with an interval of 28, `rel` 30 advances 26
      // and `rel` 28 a full 28, never zero.
      return (std::floor(rel / interval) + 1) * interval - rel;
    }
    return metrics_.advance;
  };
  // Runs at least once, so an empty paragraph still gets a line and `lines.back()` below exists.
  do {
    auto [head, tail] = lineBounds(firstLine);
    double x = head;
    std::vector<double> xs{pad + x};
    int64_t lineStart = pos;
    int64_t lastBreak = -1;  // index after the last blank that fits
    size_t lastBreakXs = 0;
    bool hardBreak = false;
    while (pos < content) {
      char16_t c = text[static_cast<size_t>(start + pos)];
      if (c == u'\u2028') {
        // The separator takes no width but still needs a caret, to keep one entry per unit plus
        // one.
        xs.push_back(pad + x);
        ++pos;
        hardBreak = true;
        break;
      }
      double a = advanceAt(pos, x, head);
      // A line takes at least one unit, however narrow, or the outer loop would not advance.
      // Spaces may hang past the tail.
      if (x + a > tail + 0.001 && pos > lineStart && c != u' ') {
        if (lastBreak > lineStart) {
          // Go back to just after the last blank and drop the carets beyond it. With advance 10
          // and tail 50, "abc defg" overflows at "e" and breaks before "d". Without a blank, the
          // word is cut where it overflows.
          pos = lastBreak;
          xs.resize(lastBreakXs);
        }
        break;
      }
      x += a;
      ++pos;
      xs.push_back(pad + x);
      if (c == u' ' || c == u'\t') {
        lastBreak = pos;
        lastBreakXs = xs.size();
      }
    }
    LineFragment line;
    line.start = lineStart;
    line.length = pos - lineStart;
    line.top = y;
    line.textHeight = metrics_.lineHeight;
    line.height = std::max(metrics_.lineHeight, style.minimumLineHeight);
    // The maximum wins over the minimum, and line spacing comes on top of both.
    if (style.maximumLineHeight > 0) line.height = std::min(line.height, style.maximumLineHeight);
    line.height += style.lineSpacing;
    line.baseline = metrics_.ascent;
    line.x = pad + head;
    line.width = xs.back() - (pad + head);
    layout->lines.push_back(line);
    layout->caretX.push_back(std::move(xs));
    y += line.height;
    firstLine = false;
    // A separator at the very end opens one more, empty line for the caret.
    pendingEmptyLine = hardBreak && pos == content;
  } while (pos < content || pendingEmptyLine);

  // The terminator belongs to the last line; the caret cannot stand after it.
  int64_t terminator = request.range.length - content;
  LineFragment& last = layout->lines.back();
  last.length += terminator;
  layout->height = y + (request.endsParagraph ? style.paragraphSpacing : 0);
  return layout;
}

}  // namespace wrenloft::platform
