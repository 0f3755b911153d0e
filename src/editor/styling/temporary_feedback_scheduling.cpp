/*
 * Decides whether a provisional Markdown feedback pass may run now and which characters it covers,
 * then passes that range to the coordinator's handler. scheduleTemporaryMarkdownFeedback tests its
 * guards first and only then asks temporaryMarkdownFeedbackRequest for a range, since measuring
 * the screen can force layout. A seed leads straight to its paragraphs; without one, the range
 * comes from the measured lines, the range passed in or an estimate from the scroll offset. Both
 * paths end in windowed, which bounds the length.
 */
#include "editor/styling/temporary_feedback_scheduling.h"

#include <algorithm>
#include <string>

#include "editor/edit_style_ranges.h"
#include "editor/styling/temporary_feedback.h"
#include "editor/styling/visible_range.h"
#include "platform/text/range_ops.h"
#include "platform/unicode/lines.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

constexpr int kVisibleLineMargin = 8;
constexpr int kInsertionLineMargin = 3;

// Turns empty and out-of-text ranges into none, so callers have a single case to test. With n =
// 100, {90, 20} becomes {90, 10} and {100, 5} becomes none.
std::optional<Range16> inText(std::optional<Range16> range, int64_t n) {
  if (!range) return std::nullopt;
  const std::optional<Range16> cut = platform::intersection(*range, {0, n});
  if (!cut || cut->empty()) return std::nullopt;
  return cut;
}

// `lines` widened by up to `count` whole lines before and after, within the text.
std::optional<Range16> widenedByLines(std::u16string_view text, Range16 lines, int count) {
  const auto n = static_cast<int64_t>(text.size());
  int64_t start = std::clamp<int64_t>(lines.location, 0, n);
  for (int i = 0; i < count && start > 0; ++i) {
    // `start` is the first unit of a line, so the unit before it belongs to the previous line.
    // Callers must therefore pass whole lines, as lineRange gives them.
    const int64_t previous = platform::lineBounds(text, {start - 1, 0}).start;
    if (previous == start) break;
    start = previous;
  }
  // A range lying past the text is pulled back here, so `end` never falls below `start`.
  int64_t end = std::min(n, std::max(lines.end(), start));
  for (int i = 0; i < count && end < n; ++i) {
    // `end` is one past the last line taken, so the bounds at that position are those of the next
    // line.
    const int64_t next = std::min(n, platform::lineBounds(text, {end, 0}).end);
    if (next == end) break;
    end = next;
  }
  return inText(Range16{start, std::max<int64_t>(end - start, 0)}, n);
}

// The visible rectangle in document coordinates: the trusted geometry's, else the clip view's.
std::optional<platform::Rect> visibleDocumentRect(Coordinator& c, EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return std::nullopt;
  if (const std::optional<ReliableScrollGeometry> geometry = c.scroll().reliableScrollGeometry(surface)) {
    return geometry->visibleRect;
  }
  return clip->documentVisibleRect();
}

// A candidate longer than the window becomes the window around `centre`, or its paragraphs
// while they stay short enough.
std::optional<Range16> windowed(std::u16string_view text, Range16 candidate, int64_t centre) {
  const auto n = static_cast<int64_t>(text.size());
  const std::optional<Range16> c = inText(candidate, n);
  if (!c) return std::nullopt;
  if (c->length <= kFeedbackWindowLength) return c;
  // The centre is held to the last unit, so the window below contains at least one unit of the
  // text.
  const int64_t middle = n - 1 <= 0 ? 0 : std::clamp<int64_t>(centre, 0, n - 1);
  // In a text of 100'000 units, centre 50'000 gives 44'000 to 56'000. At the edges the window is
  // cut or starts at 0 instead of sliding back: centre 99'000 gives 93'000 to 100'000, only 7'000
  // units.
  const int64_t start = std::max<int64_t>(middle - kFeedbackWindowLength / 2, 0);
  const int64_t end = std::min(n, start + kFeedbackWindowLength);
  const std::optional<Range16> paragraphs =
      inText(editor::paragraphRangeCoveringRange(text, {start, std::max<int64_t>(end - start, 1)}), n);
  // When the paragraphs are too long the plain window is used, which may begin or end inside a
  // paragraph.
  if (paragraphs && paragraphs->length <= kFeedbackParagraphWindowLength) return paragraphs;
  return inText(Range16{start, std::max<int64_t>(end - start, 0)}, n);
}

}  // namespace

bool isScrollTimeFeedbackReason(std::u16string_view reason) {
  return reason == u"scroll" || reason == u"scrollSettled" || reason == u"postLaunchScroll";
}

// "launchVisible" describes the screen but is not a scroll-time reason, so its request may still
// join the range passed in with the measured lines.
bool isVisibleFeedbackReason(std::u16string_view reason) {
  return isScrollTimeFeedbackReason(reason) || reason == u"launchVisible";
}

std::optional<Range16> visibleInsertionRange(EditorTextSurface& surface, const platform::Rect& rect) {
  if (rect.isEmpty() || !rect.isFinite()) return std::nullopt;
  const std::u16string& text = surface.textStorage().string();
  const auto n = static_cast<int64_t>(text.size());
  const platform::Point origin = surface.textContainerOrigin();
  // The probes sit slightly inside the visible rectangle, and never left of the text container.
  // For a rectangle under 4 units high, both fall on the same height.
  const double x = std::max(origin.x + 4, rect.minX() + 4);
  const double topY = rect.minY() + 2;
  const double bottomY = std::max(rect.minY() + 2, rect.maxY() - 2);
  platform::LayoutManager& layout = surface.layoutManager();
  // The layout manager works in container coordinates, so the origin is subtracted from the
  // document point.
  const int64_t top = layout.insertionIndexForPoint({x - origin.x, topY - origin.y});
  const int64_t bottom = layout.insertionIndexForPoint({x - origin.x, bottomY - origin.y});
  const int64_t lo = std::max<int64_t>(std::min(top, bottom), 0);
  if (lo >= n) return std::nullopt;
  const int64_t hi = std::min(n, std::max({top, bottom, lo}));
  // At least one unit is asked for, so two probes at the same index still yield the line there.
  const Range16 lines = platform::lineRange(text, {lo, std::max<int64_t>(hi - lo, 1)});
  return widenedByLines(text, lines, kInsertionLineMargin);
}

std::optional<Range16> visibleLineRange(Coordinator& c, EditorTextSurface& surface) {
  const std::u16string& text = surface.textStorage().string();
  const auto n = static_cast<int64_t>(text.size());
  if (n == 0) return std::nullopt;
  const std::optional<platform::Rect> visible = visibleDocumentRect(c, surface);
  if (!visible) return std::nullopt;
  const platform::Point origin = surface.textContainerOrigin();
  const platform::Rect rect = visible->translated(-origin.x, -origin.y);
  platform::LayoutManager& layout = surface.layoutManager();
  // Layout has to precede the glyph query, which finds only lines already laid out.
  if (!rect.isEmpty() && rect.isFinite()) layout.ensureLayout(rect);
  const Range16 glyphs = layout.glyphRangeForBoundingRect(rect);
  const std::optional<Range16> characters = inText(glyphs, n);
  // This takes the untranslated rectangle, because visibleInsertionRange subtracts the container
  // origin itself.
  if (!characters) return visibleInsertionRange(surface, *visible);
  return widenedByLines(text, platform::lineRange(text, *characters), kVisibleLineMargin);
}

std::optional<Range16> temporaryMarkdownFeedbackRequest(Coordinator& c, EditorTextSurface& surface,
                                                        std::optional<Range16> seed, std::optional<Range16> visible,
                                                        std::u16string_view reason) {
  const std::u16string& text = surface.textStorage().string();
  const auto n = static_cast<int64_t>(text.size());
  if (n < 1) return std::nullopt;

  // A seed decides alone: one that is empty or outside the text ends the request and does not fall
  // back to the screen.
  if (seed) {
    const std::optional<Range16> candidate = inText(seed, n);
    if (!candidate) return std::nullopt;
    // The centre comes from the seed and not from its paragraph, so in a very long paragraph the
    // window stays at the edit. A seed {50'000, 10} in a paragraph of 60'000 units gives a window
    // starting at 44'005.
    const int64_t centre = candidate->location + candidate->length / 2;
    return windowed(text, editor::paragraphRangeCoveringRange(text, *candidate), centre);
  }

  const std::optional<Range16> telemetry = visible ? platform::intersection(*visible, {0, n}) : std::nullopt;
  std::optional<Range16> visibleLine;
  if (surface.clipView() &&
      c.scroll().isVisibleGeometryTrusted(c, u"temporaryMarkdownFeedbackRequest." + std::u16string(reason), &surface)) {
    visibleLine = visibleLineRange(c, surface);
  }
  std::optional<Range16> estimated;
  {
    SurfaceVisibleTextView view(surface);
    if (const std::optional<int64_t> top = estimatedTopVisibleLocation(view)) {
      // The estimate can equal n when scrolled to the very end, so it is held to n - 1 to leave
      // one real unit.
      estimated = Range16{std::min(std::max<int64_t>(*top, 0), std::max<int64_t>(n - 1, 0)), 1};
    }
  }
  const std::optional<Range16> fallback = telemetry && telemetry->length > 0 ? telemetry : estimated;

  std::optional<Range16> candidate;
  if (!visibleLine) {
    candidate = fallback;
  } else if (isScrollTimeFeedbackReason(reason) || !telemetry || telemetry->empty()) {
    candidate = visibleLine;
  } else {
    // The union also covers the gap between the two ranges. Measured {40'000, 3'000} with {0,
    // 2'000} joins to 43'000 units, over the limit, so the measured lines are used alone.
    const Range16 joined = platform::unionRange(*visibleLine, *telemetry);
    candidate = joined.length > kFeedbackWindowLength ? *visibleLine : joined;
  }
  if (!candidate) return std::nullopt;
  return windowed(text, *candidate, candidate->location + candidate->length / 2);
}

void scheduleTemporaryMarkdownFeedback(Coordinator& c, EditorTextSurface& surface, std::optional<Range16> seed,
                                       std::optional<Range16> visible, std::u16string_view reason) {
  const platform::Seconds now = c.now();
  const bool large = surface.length() >= kLargeDocumentLength || c.isDebugDisableFullStylePassWhileTyping;
  const bool launchVisible = reason == u"launchVisible";
  // A zero window lets the edit's own feedback through, although the key was pressed just now. For
  // other reasons a key at 10.00 blocks a call at 10.05 but not one at 10.10.
  const platform::Seconds typingWindow = reason == kTextDidChangeFeedbackReason ? 0 : kFeedbackTypingWindow;
  const bool recentTyping = c.lastTypingActivityAt > 0 && now - c.lastTypingActivityAt < typingWindow;
  if (c.isPlainEditorMode || c.isAmbientFocusEnabled || c.lastAmbientOverlayRange || !large) return;
  // The screen's pass at an open comes once, when the view is first on screen: neither the launch
  // restore holding the scroll nor a key pressed that moment puts it off.
  if (!launchVisible && (c.launchOwnsScroll(now) || recentTyping)) return;
  const std::optional<Range16> range = temporaryMarkdownFeedbackRequest(c, surface, seed, visible, reason);
  if (!range) return;
  if (c.temporaryMarkdownFeedbackHandler) c.temporaryMarkdownFeedbackHandler(*range, std::u16string(reason));
}

}  // namespace wrenloft
