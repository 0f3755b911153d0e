#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "editor/editor_services.h"
#include "editor/styling/style_pass.h"

namespace wrenloft {

// The Markdown source styling as the coordinator asks for it: requests merged into at most one
// local and one full-or-visible work item, the style handler that gates them and chooses their
// range, the ambient-focus overlay and the temporary Markdown feedback of long texts.
class MarkdownStylingService final : public EditorStylingService {
 public:
  explicit MarkdownStylingService(SearchHighlightPainter highlights = {}) : highlights_(std::move(highlights)) {}

  void installHandlers(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                       const WrenloftTextEditor& value) override;
  // Compiles the patterns an edit's local style pass matches (a first key would pay it otherwise).
  void prepareForTyping() override;
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator& coordinator, std::optional<platform::Range16> range,
                                   LatencyStylePassScope scope, bool requiresBaseReset, bool isEditLocalTextChange,
                                   platform::Seconds delay) override;
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator& coordinator) override;
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator& coordinator, platform::Range16 range,
                              std::u16string_view reason) override;
  // For "launchVisible" and the scroll-time reasons `range` is the visible range as read (empty:
  // not read); for the others it is the seed: the edit's range or the selection's paragraph.
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                                         platform::Range16 range, std::u16string_view reason) override;
  std::optional<platform::Range16> runInitialStylePass(WrenloftTextEditor::Coordinator& coordinator,
                                                        EditorTextSurface& surface, int64_t limit) override;
  void scheduleAmbientScrollOverlayRefresh(WrenloftTextEditor::Coordinator& coordinator) override;
  std::optional<platform::Range16> immediateRestyleRange(WrenloftTextEditor::Coordinator& coordinator,
                                                         EditorTextSurface& surface,
                                                         const std::vector<platform::Range16>& previousSearch,
                                                         std::optional<platform::Range16> previousActive,
                                                         platform::Range16 selection) override;
  void restyleAfterSignatureChange(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                                   platform::Range16 selection) override;
  void runStylePass(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                    platform::Range16 selection, platform::Range16 range, LatencyStylePassScope scope, bool baseReset,
                    int64_t limit) override;

 private:
  SearchHighlightPainter highlights_;
};

}  // namespace wrenloft
