#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_coordinator.h"

// Where the caret's line actually sits in the visible area, measured without scrolling or
// selecting: the caret's paragraph and at most two characters are laid out.
namespace wrenloft {

struct EditorVisualCaretProbe {
  // (top of the caret's line - visible top) / visible height; none when nothing was measured
  // or the result is not finite. Not clamped.
  std::optional<double> ratio;
  std::u16string details;
  // The rectangle measured, in document coordinates.
  std::optional<platform::Rect> rect;
  // The measured character, when the layout gave it.
  std::optional<platform::Range16> glyphRange;
};

// Measures the caret at `location` (the selection's length only goes into the details). With
// a coordinator, the layout requests and the result are timed through its startup-timing hook.
EditorVisualCaretProbe makeVisualCaretProbe(int64_t location, int64_t length, EditorTextSurface& surface,
                                            WrenloftTextEditor::Coordinator* c);

// The probe's last resort: the text input rectangle of the caret (or of the character before
// it), moved from the visible area into document coordinates. No glyph range.
EditorVisualCaretProbe probeThroughInputRect(int64_t location, EditorTextSurface& surface,
                                             const platform::Rect& visible);

}  // namespace wrenloft
