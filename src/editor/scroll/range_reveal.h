#pragma once

#include <cstdint>

#include "editor/editor_coordinator.h"

// Two scrolls that keep a place of the text in view: the end of a long text while the writer
// types there, and a range the store asks to be selected and shown (a find match, a review card).
namespace wrenloft {

inline constexpr int64_t kBottomAnchorLength = 200'000;
inline constexpr int64_t kBottomAnchorMarginLimit = 240;
inline constexpr double kBottomAnchorNoMoveTolerance = 0.5;
// The find panel floats over the bottom of the editor: a revealed range counts as shown only
// above a band of this fraction of the visible height (at most the limit, in points).
inline constexpr double kRevealFindPanelBandFraction = 0.45;
inline constexpr double kRevealFindPanelBandLimit = 280;
inline constexpr platform::Seconds kPreciseRevealRepeatDelay = 0.08;

// How close to the end of a text of `length` units the caret must be for the bottom anchor.
int64_t bottomAnchorMargin(int64_t length);

// After an edit made while the bottom of a long text was in view: keeps the bottom in view while
// the caret is still at the end.
void scrollToDocumentBottomIfStillEditingNearEnd(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface);

// The one character a reveal scrolls to: the range's first, or the last for a caret at the end.
platform::Range16 preciseRevealLookupRange(int64_t location, int64_t length, int64_t textLength);

// Selects the range and, when it is not shown above the find panel's band, lays it out and
// scrolls it a third of the way down the visible area as `owner` may; repeats the reveal 0.08 s
// later against the text then.
void scrollPreciseRangeToVisible(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface, int64_t location,
                                 int64_t length, WrenloftTextEditor::ScrollOwner owner);

}  // namespace wrenloft
