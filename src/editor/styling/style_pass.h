#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "editor/styling/markdown_source_rules.h"
#include "model/latency_records.h"
#include "platform/text/color.h"
#include "platform/text/text_storage.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// What one style pass did, for latency telemetry and the styled-range records.
struct StylePassResult {
  double markdownStyleMS = 0;
  double passMS = 0;
  // The styled range as "start-end"; "0-0" when nothing was styled.
  std::u16string rangeText = u"0-0";
  platform::Range16 styledRange;
  bool operator==(const StylePassResult&) const = default;
};

// The search highlights a pass takes off its range and paints again. Their owner is the editor's
// find support; a pass without them leaves highlights alone.
struct SearchHighlightPainter {
  std::function<void(platform::TextStorage&, platform::Range16)> clear;
  std::function<void(platform::TextStorage&, const std::vector<platform::Range16>&, std::optional<platform::Range16>,
                     platform::Range16, const platform::Color&)>
      apply;
};

// The units a local pass styles at most in a longer text, centred on the caret.
inline constexpr int64_t kLocalStyleWindowLimit = 3'000;
// Texts up to this length are styled whole by local passes.
inline constexpr int64_t kLocalStyleWindowTextLength = 5'000;

// The fonts, colours and paragraph styles of the coordinator's current editor settings.
MarkdownSourceStyle markdownSourceStyle(const WrenloftTextEditor::Coordinator& coordinator);

// The one operation that writes persistent styling: resets `requested` (the visible paragraphs
// when none) to the base attributes when `baseReset`, adds the Markdown source styles and the
// search highlights in one editing batch, and puts `selection` back, clamped to the text.
StylePassResult stylePass(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                          platform::Range16 selection, std::optional<platform::Range16> requested,
                          LatencyStylePassScope scope, bool baseReset, int64_t limit = kLocalStyleWindowLimit,
                          const SearchHighlightPainter& highlights = {});

// Takes the drawing-only overlays (temporary foreground, font and stroke width) off a range.
void removeTemporaryMarkdownAttributes(EditorTextSurface& surface, platform::Range16 range);

}  // namespace wrenloft
