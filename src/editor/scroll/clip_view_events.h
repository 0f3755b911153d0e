#pragma once

#include "editor/editor_coordinator.h"

// The scroll-time work of the editor, driven by every change of the clip view's bounds: size
// detection, activity, the live progress and the saved fraction, scroll telemetry, the top
// anchor, feedback for long texts, the ambient overlay and a visible-area restyle.
namespace wrenloft {

// Below this visible top the fraction reads 0, so a view just off the top still counts as there.
inline constexpr double kScrollFractionTopDeadZone = 80;
inline constexpr double kScrollTopAnchorRatio = 0.1;
inline constexpr platform::Seconds kVisibleViewportStyleRefreshInterval = 0.12;

// Starts observing the surface's clip view (once per clip view; another one replaces it). A
// scroll view not shown yet stores no size, so its first real size is not taken for a resize.
void observeClipViewBounds(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface);
// Ends the observation (the editor is closed or its views go).
void stopObservingClipViewBounds(WrenloftTextEditor::Coordinator& c);

// One bounds change of the coordinator's clip view.
void scrollViewBoundsDidChange(WrenloftTextEditor::Coordinator& c, const platform::ClipView& clip);

// At most every 0.12 s the visible paragraphs are restyled on the next turn; requests in
// between go to the style scheduler with `delay`.
void scheduleVisibleViewportStyleRefresh(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                         bool immediate, platform::Seconds delay);

}  // namespace wrenloft
