#pragma once

#include <optional>
#include <string_view>

#include "editor/editor_services.h"
#include "editor/styling/style_pass.h"

namespace wrenloft {

// The Markdown source styling as the coordinator asks for it: requested passes wait their delay
// in the coordinator's work items, merged with what is already pending, then run one style pass
// and record what it styled. Gates and range choice beyond the pass's own come later; until then
// every requested pass runs, and temporary feedback is not laid.
class MarkdownStylingService final : public EditorStylingService {
 public:
  explicit MarkdownStylingService(SearchHighlightPainter highlights = {}) : highlights_(std::move(highlights)) {}

  void installHandlers(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                       const WrenloftTextEditor& value) override;
  void schedulePersistentStylePass(WrenloftTextEditor::Coordinator& coordinator, std::optional<platform::Range16> range,
                                   LatencyStylePassScope scope, bool requiresBaseReset, bool isEditLocalTextChange,
                                   platform::Seconds delay) override;
  void cancelPendingStyleWork(WrenloftTextEditor::Coordinator& coordinator) override;
  void invalidateStyledRanges(WrenloftTextEditor::Coordinator& coordinator, platform::Range16 range,
                              std::u16string_view reason) override;
  void scheduleTemporaryMarkdownFeedback(WrenloftTextEditor::Coordinator&, EditorTextSurface&, platform::Range16,
                                         std::u16string_view) override {}
  std::optional<platform::Range16> runInitialStylePass(WrenloftTextEditor::Coordinator& coordinator,
                                                        EditorTextSurface& surface, int64_t limit) override;

 private:
  SearchHighlightPainter highlights_;
};

}  // namespace wrenloft
