#pragma once

#include "platform/core/main_queue.h"
#include "review/ui/repeated_language_pane.h"
#include "review/ui/writing_review_pane.h"
#include "ui/writer_surface.h"

namespace wrenloft {

// What the writing-review column needs: the main queue its views refresh on, the Repeats pane's
// services, and makers for further tool panes (a tool without one shows a stand-in).
struct WritingReviewPaneServices {
  platform::MainQueue* queue = nullptr;
  RepeatsPaneServices repeats;
  WritingReviewToolPaneMakers tools;
};

// The makers of the tool panes this library draws itself (Repeats), beside `services.tools`.
WritingReviewToolPaneMakers writingReviewToolPaneMakers(const WritingReviewPaneServices& services);

// The writer surface's writing-review column: a WritingReviewPane over the store, which swaps
// the tool panes itself while the column shows.
WriterSurface::PaneFactory makeWritingReviewPaneFactory(WritingReviewPaneServices services);

}  // namespace wrenloft
