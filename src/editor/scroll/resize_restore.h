#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/editor_coordinator.h"

// What a settled viewport resize does for the writer's place: a focused editor brings the
// caret's character back to 45 % of the viewport through an anchor restore; an unfocused one
// with the caret on screen gets centering passes; otherwise nothing moves. Each decision runs
// four passes under a new resize generation, so a later decision makes the earlier ones idle.
namespace wrenloft {

inline constexpr std::array<platform::Seconds, 4> kResizeRestorePassDelays{0, 0.12, 0.28, 0.65};
// How far outside the visible characters the caret still counts as on screen.
inline constexpr int64_t kResizeSelectionOnScreenMargin = 24;

// The handler's body; `caller` labels the scroll gate it asks first.
void handleViewportResizeRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                 std::u16string_view reason, std::u16string_view caller);

// Installs the resize restore handler and the caret-anchor capture for these views (each make
// and update pass installs fresh ones).
void installResizeRestoreHandlers(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                  std::u16string_view caller);

}  // namespace wrenloft
