/*
 * Queues style passes, cancels them and picks the range to restyle at once after a search or
 * selection change. Scheduling merges the request into the coordinator's pending state first and
 * then replaces the work item of its slot: one slot for local passes, one shared by full and
 * visible passes. Since the ranges live in the coordinator and not in the closures, replacing an
 * item does not lose what it was to style. immediateRestyleRange works apart from the queue and
 * only computes a range.
 */
#include "editor/styling/style_scheduling.h"

#include <algorithm>

#include "editor/styling/visible_range.h"
#include "platform/text/range_ops.h"
#include "platform/unicode/lines.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using Scope = LatencyStylePassScope;
using platform::Range16;

namespace {

// Local items that wait at all wait at least this long, so a burst of keys merges into one pass.
constexpr platform::Seconds kLocalStyleMinimumDelay = 0.01;

void cancel(platform::WorkItemHandle& item) {
  // Resetting the handle as well keeps a null handle meaning that nothing is waiting.
  if (item) item->cancel();
  item.reset();
}

}  // namespace

void schedulePersistentStylePass(Coordinator& c, std::optional<Range16> range, Scope scope, bool requiresBaseReset,
                                 bool isEditLocal, platform::Seconds delay) {
  if (c.isPlainEditorMode) {
    c.reportSkippedStylePass();
    return;
  }
  // In large texts, or with the debug switch on, only non-full requests from an edit get through.
  // The refusal comes before the merge, so a refused range is not picked up by a later pass.
  if (c.isDebugDisableFullStylePassWhileTyping || c.lastKnownTextLength >= kLargeDocumentLength) {
    if (!isEditLocal || scope == Scope::full) {
      c.reportSkippedStylePass();
      return;
    }
  }
  c.mergePendingStyleRange(range, scope, requiresBaseReset);
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  switch (scope) {
    case Scope::full:
    case Scope::visible:
      // Full and visible requests share this item, and the new one carries the scope of the latest
      // request.
      cancel(c.fullStyleWorkItem);
      // The queue's own rule: no delay means the next turn, never inside this call.
      c.fullStyleWorkItem = c.queue().postAfter(
          delay, [weak, scope, isEditLocal] { Coordinator::runScheduledStylePass(weak, scope, isEditLocal); });
      break;
    case Scope::local:
      cancel(c.localStyleWorkItem);
      // A local pass without delay runs inside this call, so the caller's state must be ready for
      // it. Otherwise a delay of 0.002 is raised to 0.01 seconds.
      if (delay <= 0) {
        Coordinator::runLocalStylePass(weak, isEditLocal);
      } else {
        c.localStyleWorkItem = c.queue().postAfter(std::max(delay, kLocalStyleMinimumDelay), [weak, isEditLocal] {
          Coordinator::runLocalStylePass(weak, isEditLocal);
        });
      }
      break;
    case Scope::skipped: c.reportSkippedStylePass(); break;
  }
}

void cancelPendingStyleWork(Coordinator& c) {
  cancel(c.localStyleWorkItem);
  cancel(c.fullStyleWorkItem);
  // Clearing the ranges and the flag with the items keeps cancelled work from being merged into
  // the next request.
  c.pendingLocalStyleRange.reset();
  c.pendingFullStyleRange.reset();
  c.pendingLocalStyleRequiresBaseReset = false;
  cancel(c.scrollSettledWorkItem);
  cancel(c.bottomTypingAnchorWorkItem);
  cancel(c.ambientScrollOverlayWorkItem);
}

// No value means no limit. The steps include their lower end: 200,000 units already give 32,000.
std::optional<int64_t> immediateRestyleLimit(int64_t length) {
  if (length < 48'000) return std::nullopt;
  if (length < 200'000) return 48'000;
  if (length < 500'000) return 32'000;
  if (length < 1'000'000) return 24'000;
  return 18'000;
}

std::optional<Range16> immediateRestyleRange(EditorTextSurface& surface,
                                             const std::vector<Range16>& previousSearchRanges,
                                             std::optional<Range16> previousActiveSearchRange,
                                             const std::vector<Range16>& searchRanges,
                                             std::optional<Range16> activeSearchRange, Range16 selection) {
  const std::u16string& text = surface.textStorage().string();
  const auto n = static_cast<int64_t>(text.size());
  if (n == 0) return std::nullopt;
  // The caret may stand after the last unit, so d can equal n, while c is always a unit that
  // exists. For a caret at 100 in a text of 100 the second candidate is 99-100.
  const int64_t d = std::clamp<int64_t>(selection.location, 0, n);
  const int64_t c = std::min(n - 1, d);

  std::vector<Range16> candidates;
  candidates.push_back(paragraphRangeAtLocation(text, d));
  candidates.push_back({c, std::min(std::max<int64_t>(1, n - c),
                                    std::max<int64_t>(1, std::min(n - d, std::max<int64_t>(0, selection.length))))});
  {
    SurfaceVisibleTextView view(surface);
    candidates.push_back(visibleParagraphRange(view, {0, n}));
  }
  if (previousActiveSearchRange) candidates.push_back(*previousActiveSearchRange);
  if (activeSearchRange) candidates.push_back(*activeSearchRange);

  std::optional<Range16> u0;
  for (const Range16& r : candidates) {
    if (const std::optional<Range16> kept = nonEmptyPartInText(r, n))
      u0 = u0 ? platform::unionRange(*u0, *kept) : *kept;
  }
  if (!u0) return std::nullopt;
  Range16 u = *u0;
  for (const std::vector<Range16>* list : {&previousSearchRanges, &searchRanges}) {
    for (const Range16& r : *list) {
      const std::optional<Range16> kept = nonEmptyPartInText(r, n);
      // Matches are tested against the first union, not the growing one, so a chain of matches
      // cannot pull in distant text. With a first union of 100-500, a match at 490-510 extends it
      // to 510, but one at 505-520 stays out.
      if (kept && platform::intersection(*kept, *u0).value_or(Range16{}).length > 0) u = platform::unionRange(u, *kept);
    }
  }

  const std::optional<int64_t> limit = immediateRestyleLimit(n);
  // The limit is checked before the widening to paragraphs, so the returned range can be longer
  // than it.
  if (!limit || u.length <= *limit) {
    const std::optional<Range16> inside = nonEmptyPartInText(u, n);
    if (!inside) return Range16{std::clamp<int64_t>(u.location, 0, n), 0};
    const std::optional<Range16> paragraphs = nonEmptyPartInText(platform::paragraphRange(text, *inside), n);
    return paragraphs ? *paragraphs : *inside;
  }
  // Only long texts get here: one range near the writer's attention, at most 3,000 units.
  Range16 f = previousActiveSearchRange ? *previousActiveSearchRange
              : activeSearchRange       ? *activeSearchRange
                                        : paragraphRangeAtLocation(text, d);
  f = nonEmptyPartInText(f, n).value_or(Range16{std::clamp<int64_t>(f.location, 0, n), 0});
  constexpr int64_t kWindow = 3'000;
  if (f.length <= kWindow) return f;
  // Whichever range proved too long, the window is centred on the caret: 60,000 in a text of
  // 100,000 gives 58,500-61,500. A limit exists from 48,000 units on, so the text is longer than
  // the window here.
  const int64_t start = d == 0 ? 0 : std::min(n - kWindow, std::max<int64_t>(0, c - kWindow / 2));
  return Range16{start, kWindow};
}

}  // namespace wrenloft
