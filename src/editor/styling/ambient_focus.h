#pragma once

#include <optional>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "platform/text/color.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// Ambient focus greys every visible paragraph but the caret's (search matches keep their
// colours) with a drawing-only foreground, so it costs no style pass and no relayout.

// White 0.58 in the light appearance, 0.42 in the dark one.
platform::Color ambientFocusDimColor();

// Lays, refreshes or removes the overlay. Without a range it covers the visible paragraphs
// (after asking the geometry gate as `caller`) and clears what an earlier overlay left outside
// them; with one it re-dims just that range, at once.
void applyAmbientFocusOverlay(EditorTextSurface& surface, std::optional<platform::Range16> range,
                              WrenloftTextEditor::Coordinator& coordinator, const WrenloftTextEditor& value,
                              std::u16string_view caller);

// Installs the coordinator's `ambientFocusHandler` for this editor value.
void installAmbientFocusHandler(WrenloftTextEditor::Coordinator& coordinator, const WrenloftTextEditor& value,
                                std::u16string_view caller);

// Coalesces scroll events into refreshes of the overlay at least 0.1 s apart, the first at once.
void scheduleAmbientScrollOverlayRefresh(WrenloftTextEditor::Coordinator& coordinator);

}  // namespace wrenloft
