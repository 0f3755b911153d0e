#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/editor_services.h"
#include "editor/styling/visible_range.h"

// The one reader of the characters on screen, and the small tests built on its description.
namespace wrenloft {

// The most units an estimated reading spans.
inline constexpr int64_t kVisibleEstimateSpan = 6'000;
// How far outside a described range a location still counts as in it.
inline constexpr int64_t kVisibleRangeWindow = 24;

// "start-end" with the exclusive end, both plain decimals.
std::u16string visibleRangeDescription(int64_t start, int64_t end);

// While a text of 200,000 units or more is actively scrolled and the caller allows it, the
// reading is estimated from the scroll position without layout; otherwise the laid-out lines in
// the document-visible rectangle are read, with the estimate as an empty range when none are.
VisibleRangeReading visibleCharacterRange(WrenloftTextEditor::Coordinator& c, VisibleTextView& view,
                                          bool allowActiveScrollEstimate);

// Reads "start-end" in either order; anything but exactly two integers is no range.
std::optional<platform::Range16> rangeFromDescription(std::optional<std::u16string_view> description);
// Within the described range widened by 24 units on each side (never below 0); an empty or
// unreadable range holds nothing.
bool isLocationWithinDescribedRange(std::optional<std::u16string_view> description, int64_t location);

// Whether the glyph of the character at `location` (clamped to the text) meets the visible
// rectangle grown by `margin` above and below. Lays out that character's paragraph only.
// `geometry` null: false.
bool isCharacterLocationVisible(int64_t location, EditorTextSurface& surface, const ScrollGeometrySource* geometry,
                                double margin);

}  // namespace wrenloft
