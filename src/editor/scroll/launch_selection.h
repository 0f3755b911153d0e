#pragma once

#include <cstdint>
#include <optional>

#include "editor/editor_coordinator.h"

// The saved selection at launch, and every other selection the store asks the editor to make:
// the launch takes it over (the selection set, the window revealed, the caret's text styled
// first, the geometry passes started); later requests are set and, when asked, brought into view.
namespace wrenloft {

// From this length the launch selection is set by the scheduling alone, without a caret pass.
inline constexpr int64_t kLaunchDeferredSetLength = 100'000;
// Two carets closer than this are the same place.
inline constexpr int64_t kLaunchCaretProximity = 2;
// Outside the launch, a selection this close to the visible area is not scrolled to.
inline constexpr double kPendingSelectionVisibilityMargin = 40;
inline constexpr platform::Seconds kLaunchCaretWindowStyleDelay = 0.02;
inline constexpr platform::Seconds kLaunchFirstGeometryPassDelay = 0.05;
inline constexpr int kLaunchFirstPassBudget = 8;
inline constexpr int64_t kLaunchCaretWindowLength = 6'000;
inline constexpr int64_t kLaunchCaretParagraphWholeText = 5'000;
inline constexpr int64_t kLaunchCaretParagraphSlice = 3'000;
inline constexpr int64_t kLaunchCaretParagraphLead = 1'500;

// A selection clamped to a text of `length` units.
platform::Range16 clampSelection(platform::Range16 selection, int64_t length);

// Consumes the value's pending selection; false when there was none (the caller then restores
// the stored scroll fraction).
bool applyPendingSelectionIfNeeded(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                   const WrenloftTextEditor& value);

// Once per launch restore: sets the launch selection, reveals the window and starts the caret
// styling and the geometry passes.
void scheduleLaunchSelectionRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                    std::optional<platform::Range16> selection);

// The 6,000 units around the launch caret (the selection when there is no launch selection).
std::optional<platform::Range16> launchCaretStyleWindow(const WrenloftTextEditor::Coordinator& c,
                                                        EditorTextSurface& surface);

// The range the caret's paragraph pass styles: the whole short text, a paragraph of up to
// 3,000 units, else 3,000 units from 1,500 before the caret. None for an empty text.
std::optional<platform::Range16> launchCaretParagraphRange(std::u16string_view text, int64_t location);

// One local pass with base reset over launchCaretParagraphRange.
void styleLaunchCaretParagraph(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface, int64_t location,
                               int64_t length);

}  // namespace wrenloft
