#pragma once

#include <cstdint>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "editor/styling/markdown_source_rules.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// The reason whose feedback first clears what earlier feedback laid over its lines; it is the
// only one that writes no fonts into the storage, so a keystroke never reshapes paragraphs.
inline constexpr std::u16string_view kTextDidChangeFeedbackReason = u"textDidChange";
// Heavier glyphs for heading text: negative widths stroke and fill.
inline constexpr double kTemporaryHeadingStrokeWidth = -1.6;

// What the feedback passes of one editor (other than "textDidChange") have left: the whole lines
// they covered, the fence state at their start, and the storage, temporary attributes and style
// they left or used. While all of these stay, those lines already hold what another pass would
// write there.
struct TemporaryFeedbackMemo {
  platform::Range16 lines{0, 0};  // empty: nothing covered
  // A line start inside `lines` and whether a fence is open there, counted as the pass that
  // covered it counted: every state in `lines` follows from it.
  int64_t fenceAnchor = 0;
  bool fenceOpenAtAnchor = false;
  uint64_t storageStamp = 0;
  uint64_t temporaryStamp = 0;
  MarkdownSourceStyle style;
};

// Lays Markdown cues over the whole lines of `requested` as layout-manager temporary attributes
// (colours, fonts, stroke width: drawing only), and for every reason but "textDidChange" first
// writes the heading, emphasis and code fonts into the storage, since the view draws no
// temporary font. Nothing in plain-editor mode, under ambient focus or while its overlay is laid.
// With a memo, a pass leaves out the lines the memo shows already done, and updates the memo.
void applyTemporaryMarkdownFeedback(EditorTextSurface& surface, platform::Range16 requested, std::u16string_view reason,
                                    WrenloftTextEditor::Coordinator& coordinator, const WrenloftTextEditor& value,
                                    TemporaryFeedbackMemo* memo = nullptr);

// The two halves of one application over `lines` (whole lines inside the text), apart so their
// costs can be told apart: the fonts written into the storage, and the drawing-only cues with
// the redraw of the lines.
void writeTemporaryFontFeedback(EditorTextSurface& surface, platform::Range16 lines,
                                WrenloftTextEditor::Coordinator& coordinator);
void layTemporaryColourFeedback(EditorTextSurface& surface, platform::Range16 lines,
                                WrenloftTextEditor::Coordinator& coordinator);

// Installs the coordinator's `temporaryMarkdownFeedbackHandler` for this editor value.
void installTemporaryMarkdownFeedbackHandler(WrenloftTextEditor::Coordinator& coordinator,
                                             const WrenloftTextEditor& value);

}  // namespace wrenloft
