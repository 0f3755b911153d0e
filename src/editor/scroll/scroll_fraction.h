#pragma once

#include "editor/editor_coordinator.h"

// The scroll fraction: how far down the document the view begins, as a part of the greatest
// scroll offset. Long documents report it once per burst of scrolling; a new editor applies the
// stored one once, unless something with more say (a saved or pending selection, a resize) has
// placed the view already.
namespace wrenloft {

inline constexpr platform::Seconds kScrollFractionPublishDelay = 0.22;
inline constexpr double kScrollFractionChangeFilter = 0.01;
// A stored fraction below this is the top.
inline constexpr double kScrollFractionRestoreFloor = 0.0001;

// Publishes `fraction` 0.22 s after the last call that moved it by 0.01 or reached an end.
void scheduleScrollFractionPublish(WrenloftTextEditor::Coordinator& c, double fraction);

// Applies the stored fraction on the next turn, or gives it up when another owner holds the view.
void restoreScrollPositionIfNeeded(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface, double fraction);

// Scrolls to `fraction` of the greatest offset as `owner` may; nothing without a scroll range.
void applyStoredScrollFraction(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                               WrenloftTextEditor::ScrollOwner owner, std::u16string_view caller, double fraction);

}  // namespace wrenloft
