/*
 * Packs the column's services into a factory that builds a WritingReviewPane with its tool makers
 * on each call.
 */
#include "review/ui/writing_review_pane_factory.h"

#include <memory>
#include <utility>

namespace wrenloft {

WritingReviewToolPaneMakers writingReviewToolPaneMakers(const WritingReviewPaneServices& services) {
  WritingReviewToolPaneMakers makers = services.tools;
  platform::MainQueue* queue = services.queue;
  // Assigning by key replaces a Repeats maker already present in `services.tools`.
  makers[WritingReviewTool::repeats] = [queue, repeats = services.repeats](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new RepeatedLanguagePane(store, *queue, repeats, parent);
  };
  return makers;
}

WriterSurface::PaneFactory makeWritingReviewPaneFactory(WritingReviewPaneServices services) {
  // The returned closure shares one constant copy of the services; the queue stays a bare pointer
  // and must outlive the panes.
  auto shared = std::make_shared<const WritingReviewPaneServices>(std::move(services));
  return [shared](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new WritingReviewPane(store, *shared->queue, writingReviewToolPaneMakers(*shared), parent);
  };
}

}  // namespace wrenloft
