#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/latency_text_view.h"
#include "editor/wrenloft_text_editor.h"

namespace wrenloft::editor {

// What the wrapping depends on: content width, font size and font choice, joined by "|".
std::u16string layoutSignature(const EditorScrollView& scrollView, const WrenloftTextEditor& value);

// Gives the view the value's font, then the layout estimates for it (setting the font resets
// them). For a new, still empty view: on a text it would overwrite every styled font.
void applyEditorFont(LatencyTextView& textView, const WrenloftTextEditor& value);
// Estimates paragraphs not yet laid out with the value's font and line spacing, by the same
// figures as the document height, so the scroll range and the estimated height agree.
void applyEstimationParameters(LatencyTextView& textView, const WrenloftTextEditor& value);

// The estimated height of `length` units of `text` from `location` laid out at `width`, without
// asking the layout; 0 when there is none.
using TextHeightEstimate =
    std::function<double(std::u16string_view text, int64_t location, int64_t length, double width)>;

// How tall the document must be for the caret's line to get its room below it in a viewport
// `contentHeight` high; none when the caret's line cannot be measured.
using CaretLineHeight = std::function<std::optional<double>(double contentHeight)>;

// How much of a text below 200,000 units the document sizing lays out: all of it, or only the
// selection's paragraphs with the rest estimated as for a longer text. The latter is for a view
// the window has not sized yet: its width is about to change, which throws every line away.
enum class ShortTextLayout { whole, selectionOnly };

// Sizes the text column and the document for the current width: a text below 200,000 units is
// laid out whole, a longer one only at the selection with its height estimated. The document is
// at least one viewport tall, ends with about half a viewport of room below the last line and
// leaves the selection's line room for 55 % of a viewport below it. A whole layout is never
// shorter than `estimate` of the whole text: paragraphs the layout still holds at an estimated
// height must not make the document end above where the text will reach. Returns the height
// asked for. `caretLine`, when given, is one more height the document keeps to. With
// `selectionOnly`, a short text whose selection's paragraphs are all of it is sized as a whole one.
double resizeTextViewDocument(LatencyTextView& textView, EditorScrollView& scrollView, const WrenloftTextEditor& value,
                              const TextHeightEstimate& estimate = {}, const CaretLineHeight& caretLine = {},
                              ShortTextLayout shortText = ShortTextLayout::whole);

}  // namespace wrenloft::editor
