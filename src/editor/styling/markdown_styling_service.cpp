/*
 * Forwards the coordinator's styling requests to free functions and supplies what they cannot
 * know: the search highlight painter held here and the labels naming the installer. Styling
 * reaches stylePass by two routes. The closure stored in coordinator.styleHandler goes through the
 * gates of runStyleHandler, while the initial pass, the restyle after a signature change and
 * runStylePass call stylePass directly and meet none of those gates. The closure keeps its own
 * copy of the editor value, so installHandlers has to run again for the handler to see a new one.
 */
#include "editor/styling/markdown_styling_service.h"

#include <memory>
#include <string>
#include <utility>

#include "editor/styling/ambient_focus.h"
#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/markdown_styling_report.h"
#include "editor/styling/style_handler.h"
#include "editor/styling/style_scheduling.h"
#include "editor/styling/styled_range_records.h"
#include "editor/styling/temporary_feedback.h"
#include "editor/styling/temporary_feedback_scheduling.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

std::optional<platform::Range16> MarkdownStylingService::runInitialStylePass(Coordinator& coordinator,
                                                                            EditorTextSurface& surface, int64_t limit) {
  // The scope is full, and stylePass applies its limit to local passes alone, so the range stays
  // the whole text. An empty text gives an empty styled range, not an absent one.
  const platform::Range16 whole{0, surface.length()};
  const StylePassResult result =
      stylePass(coordinator, surface, surface.selectedRange(), whole, LatencyStylePassScope::full, true, limit, highlights_);
  // Recording the range lets a later visible request inside it be skipped by runStyleHandler
  // instead of styling the same text twice.
  markStyledRangeCurrent(coordinator, result.styledRange);
  return result.styledRange;
}

void MarkdownStylingService::prepareForTyping() { compileInlinePatterns(); }

void MarkdownStylingService::installHandlers(Coordinator& coordinator, EditorTextSurface&,
                                             const WrenloftTextEditor& value) {
  // The first installation is the one of making the editor; the labels say which asked a gate.
  const bool making = !coordinator.styleHandler;
  // The choice was read before styleHandler is assigned below; read afterwards, it would be false
  // even for the first installation.
  const std::u16string installer = making ? u"makeNSView" : u"updateNSView";
  const StyleHandlerLabels labels{installer + u".styleHandler", installer + u".styleHandler.launchRange",
                                  installer + u".styleHandler.fullPass", installer + u".styleHandler.postStyle",
                                  installer + u".styleHandler.ambient"};
  // The coordinator stores this closure, so a strong pointer captured in it would make the
  // coordinator keep itself alive.
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  coordinator.styleHandler = [weak, value, labels, highlights = highlights_](std::optional<platform::Range16> range,
                                                                             LatencyStylePassScope scope) {
    // A call that arrives after the coordinator or its surface is gone ends here without a report.
    auto self = weak.lock();
    if (!self || !self->surface()) return;
    runStyleHandler(*self, *self->surface(), value, range, scope, highlights, labels);
  };
  installAmbientFocusHandler(coordinator, value, installer + u".ambientFocusHandler");
  installTemporaryMarkdownFeedbackHandler(coordinator, value);
  if (making) registerMarkdownStylingReportProvider(coordinator, value);
}

void MarkdownStylingService::scheduleTemporaryMarkdownFeedback(Coordinator& coordinator, EditorTextSurface& surface,
                                                               platform::Range16 range, std::u16string_view reason) {
  // The reason decides which of two optional ranges is filled: a visible range goes in the second,
  // a seed in the first, and the other stays empty.
  if (isVisibleFeedbackReason(reason)) {
    wrenloft::scheduleTemporaryMarkdownFeedback(coordinator, surface, std::nullopt, range, reason);
  } else {
    wrenloft::scheduleTemporaryMarkdownFeedback(coordinator, surface, range, std::nullopt, reason);
  }
}

void MarkdownStylingService::schedulePersistentStylePass(Coordinator& coordinator, std::optional<platform::Range16> range,
                                                         LatencyStylePassScope scope, bool requiresBaseReset,
                                                         bool isEditLocalTextChange, platform::Seconds delay) {
  // The namespace qualifier matters in these forwarders: inside the class the bare name finds the
  // member, which here would call itself without end.
  wrenloft::schedulePersistentStylePass(coordinator, range, scope, requiresBaseReset, isEditLocalTextChange, delay);
}

void MarkdownStylingService::cancelPendingStyleWork(Coordinator& coordinator) {
  wrenloft::cancelPendingStyleWork(coordinator);
}

void MarkdownStylingService::invalidateStyledRanges(Coordinator& coordinator, platform::Range16 range,
                                                    std::u16string_view) {
  wrenloft::invalidateStyledRanges(coordinator, range);
}

void MarkdownStylingService::scheduleAmbientScrollOverlayRefresh(Coordinator& coordinator) {
  wrenloft::scheduleAmbientScrollOverlayRefresh(coordinator);
}

std::optional<platform::Range16> MarkdownStylingService::immediateRestyleRange(
    Coordinator& coordinator, EditorTextSurface& surface, const std::vector<platform::Range16>& previousSearch,
    std::optional<platform::Range16> previousActive, platform::Range16 selection) {
  // The new search ranges come from the coordinator's value and the old ones from the caller, so
  // the coordinator must already hold the new value when this runs.
  const WrenloftTextEditor& value = coordinator.editorValue();
  return wrenloft::immediateRestyleRange(surface, previousSearch, previousActive, value.searchRanges,
                                         value.activeSearchRange, selection);
}

void MarkdownStylingService::restyleAfterSignatureChange(Coordinator& coordinator, EditorTextSurface& surface,
                                                         platform::Range16 selection) {
  // With no range given, stylePass takes the visible paragraphs. The base reset removes attributes
  // written under the former settings before the Markdown styles go on again.
  const StylePassResult result = stylePass(coordinator, surface, selection, std::nullopt, LatencyStylePassScope::full,
                                           true, kLocalStyleWindowLimit, highlights_);
  markStyledRangeCurrent(coordinator, result.styledRange);
}

void MarkdownStylingService::runStylePass(Coordinator& coordinator, EditorTextSurface& surface,
                                          platform::Range16 selection, platform::Range16 range,
                                          LatencyStylePassScope scope, bool baseReset, int64_t limit) {
  (void)stylePass(coordinator, surface, selection, range, scope, baseReset, limit, highlights_);
}

}  // namespace wrenloft
