#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_text_surface.h"
#include "editor/latency_text_view.h"

// Two heights the text view is sized with before a long text is laid out: the text's height
// estimated from character counts and font figures, and the height that leaves the caret's line
// room below it. Neither lays out more than the caret's paragraph.
namespace wrenloft {

// The laid-out height of `length` units of `text` from `location` at `width` points, estimated
// from the figures without any layout: each line wraps after width ÷ average advance × 0.92
// characters (at least 12) and takes the line height, each line also the paragraph spacing of
// 12. A width that is not positive and finite counts as 1 point. 0 for an empty range.
double estimatedLineHeight(std::u16string_view text, int64_t location, int64_t length, double width,
                           const EstimateFigures& figures);

// How tall the document must be for the caret's line to have 55 % of the viewport, the line and
// a 24-point margin below its top. Lays out the caret's paragraph and character only, reporting
// each layout request to `reportLayout` (with its detail). None for an empty text or when the
// caret's line cannot be measured.
std::optional<double> selectedLineRect(EditorTextSurface& surface, double contentHeight,
                                       const std::function<void(std::u16string)>& reportLayout = {});

}  // namespace wrenloft
