#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/styling/style_pass.h"

// Keeping the reader's place through a restyle that changes the layout height: the caret stays
// at its height in the viewport, or the top stays put, or a view near the end stays as far from
// the end. The correcting scroll asks the owner gate; the restyle runs once whatever happens.
namespace wrenloft {

// Closer to the end than this, the view keeps its distance from the end instead of its top.
inline constexpr double kPreserveBottomDistance = 80;
// A correction this small is not written.
inline constexpr double kPreserveWriteThreshold = 0.5;

// The vertical middle of the caret's glyph in document coordinates; none when not measurable.
std::optional<double> selectionCaretMidY(EditorTextSurface& surface);

// Runs `restyle` and keeps the visible position. Without a coordinator the write is not gated.
void preserveVisiblePosition(EditorTextSurface& surface, bool anchorCaret, WrenloftTextEditor::Coordinator* coordinator,
                             WrenloftTextEditor::ScrollOwner owner, std::u16string_view caller,
                             const std::function<void()>& restyle);

// One style pass over `requested` with the surface's selection, keeping the visible position.
StylePassResult stylePassPreservingVisiblePosition(EditorTextSurface& surface, bool anchorCaret,
                                                   WrenloftTextEditor::Coordinator& coordinator,
                                                   WrenloftTextEditor::ScrollOwner owner, std::u16string_view caller,
                                                   std::optional<platform::Range16> requested,
                                                   LatencyStylePassScope scope, bool baseReset,
                                                   int64_t limit = kLocalStyleWindowLimit,
                                                   const SearchHighlightPainter& highlights = {});

}  // namespace wrenloft
