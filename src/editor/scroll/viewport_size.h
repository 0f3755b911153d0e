#pragma once

#include <string_view>

#include "editor/editor_coordinator.h"

// Noticing that the viewport changed size, and the live reading progress a preview follows.
// A size change only hands over to the resize restore once the resizing has settled.
namespace wrenloft {

// A change counts when either side moved by more than this since the last size accepted.
inline constexpr double kViewportSizeChangeThreshold = 2.0;
inline constexpr platform::Seconds kViewportResizeSettleDelay = 0.14;

// Compares the clip view's size with the last one accepted. The first observation, and any
// after (0, 0) was stored, only stores. A change the launch allows calls the coordinator's
// resize restore handler 0.14 s after the last such change; during the launch it is only noted.
void handleViewportSizeChangeIfNeeded(WrenloftTextEditor::Coordinator& c, const platform::ClipView& clip);

// Hands the progress (clamped to 0...1) to the store, unless the launch holds the view.
void publishLiveViewportProgress(WrenloftTextEditor::Coordinator& c, std::u16string_view caller, double progress);

}  // namespace wrenloft
