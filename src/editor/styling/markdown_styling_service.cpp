#include "editor/styling/markdown_styling_service.h"

#include <memory>
#include <utility>

#include "editor/styling/styled_range_records.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

std::optional<platform::Range16> MarkdownStylingService::runInitialStylePass(Coordinator& coordinator,
                                                                            EditorTextSurface& surface, int64_t limit) {
  const platform::Range16 whole{0, surface.length()};
  const StylePassResult result =
      stylePass(coordinator, surface, surface.selectedRange(), whole, LatencyStylePassScope::full, true, limit, highlights_);
  markStyledRangeCurrent(coordinator, result.styledRange);
  return result.styledRange;
}

void MarkdownStylingService::installHandlers(Coordinator& coordinator, EditorTextSurface&, const WrenloftTextEditor&) {
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  SearchHighlightPainter highlights = highlights_;
  coordinator.styleHandler = [weak, highlights](std::optional<platform::Range16> range, LatencyStylePassScope scope) {
    auto self = weak.lock();
    if (!self || !self->surface()) return;
    EditorTextSurface& surface = *self->surface();
    const platform::Seconds began = self->now();
    // Local passes add on top unless the edit asked for a reset; the others always reset.
    const bool baseReset =
        scope != LatencyStylePassScope::local || std::exchange(self->pendingLocalStyleRequiresBaseReset, false);
    const StylePassResult result =
        stylePass(*self, surface, surface.selectedRange(), range, scope, baseReset, kLocalStyleWindowLimit, highlights);
    if (baseReset) {
      markStyledRangeCurrent(*self, result.styledRange);
    } else {
      markScrollSoftRangeCurrent(*self, result.styledRange);
    }
    if (const auto& report = self->editorValue().markLatencyStylePass) {
      report(scope, began, result.markdownStyleMS, result.passMS, result.rangeText);
    }
  };
}

void MarkdownStylingService::schedulePersistentStylePass(Coordinator& coordinator, std::optional<platform::Range16> range,
                                                         LatencyStylePassScope scope, bool requiresBaseReset,
                                                         bool isEditLocalTextChange, platform::Seconds delay) {
  if (scope == LatencyStylePassScope::skipped) return;
  coordinator.mergePendingStyleRange(range, scope, requiresBaseReset);
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  if (scope == LatencyStylePassScope::local) {
    if (coordinator.localStyleWorkItem) coordinator.localStyleWorkItem->cancel();
    coordinator.localStyleWorkItem = coordinator.queue().postAfter(
        delay, [weak, isEditLocalTextChange] { Coordinator::runLocalStylePass(weak, isEditLocalTextChange); });
  } else {
    if (coordinator.fullStyleWorkItem) coordinator.fullStyleWorkItem->cancel();
    coordinator.fullStyleWorkItem = coordinator.queue().postAfter(delay, [weak, scope, isEditLocalTextChange] {
      Coordinator::runScheduledStylePass(weak, scope, isEditLocalTextChange);
    });
  }
}

void MarkdownStylingService::cancelPendingStyleWork(Coordinator& coordinator) {
  for (platform::WorkItemHandle* item : {&coordinator.localStyleWorkItem, &coordinator.fullStyleWorkItem}) {
    if (*item) (*item)->cancel();
    item->reset();
  }
  coordinator.pendingLocalStyleRange.reset();
  coordinator.pendingFullStyleRange.reset();
  coordinator.pendingLocalStyleRequiresBaseReset = false;
}

void MarkdownStylingService::invalidateStyledRanges(Coordinator& coordinator, platform::Range16 range,
                                                    std::u16string_view) {
  wrenloft::invalidateStyledRanges(coordinator, range);
}

}  // namespace wrenloft
