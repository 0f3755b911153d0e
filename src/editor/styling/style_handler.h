#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "editor/styling/style_pass.h"
#include "model/latency_records.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// The names a style handler gives the gates it asks, so a refusal report says who asked.
struct StyleHandlerLabels {
  std::u16string visibleGate;
  std::u16string launchRange;
  std::u16string fullPass;
  std::u16string postStyleGate;
  std::u16string ambient;
};

// Turns one scheduled or direct style request into at most one style pass: refuses it in long
// texts unless typing asked, while the writer types, on untrusted geometry or where the launch
// restore holds the view; chooses the range; skips what this generation already styled; then
// runs the pass, records it, refreshes the ambient overlay and reports it. `value` is the editor
// value the handler was installed with.
void runStyleHandler(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface,
                     const WrenloftTextEditor& value, std::optional<platform::Range16> requested,
                     LatencyStylePassScope scope, const SearchHighlightPainter& highlights,
                     const StyleHandlerLabels& labels);

// The range a pass styles outside the launch restore: the whole text for a rangeless full
// request, the stable visible window for a rangeless visible one, else the request in the text,
// local ones cut to 3,000 units around the caret in texts over 5,000 units.
std::optional<platform::Range16> persistentStyleRange(std::optional<platform::Range16> requested,
                                                      LatencyStylePassScope scope, EditorTextSurface& surface);
// While the launch restore holds the view: only what lies near the saved selection, never a full
// pass, never a rangeless visible one. Refusals are told to the launch-restore diagnostics.
std::optional<platform::Range16> launchOwnedStyleRange(std::optional<platform::Range16> requested,
                                                       LatencyStylePassScope scope, EditorTextSurface& surface,
                                                       WrenloftTextEditor::Coordinator& coordinator,
                                                       std::u16string_view caller);
// A window of at most 6,000 units centred on `range` (the caret when it is empty) within the
// bounds, widened to its paragraphs up to 8,000 units.
platform::Range16 centeredStyleWindow(platform::Range16 range, EditorTextSurface& surface, int64_t boundsLocation,
                                      int64_t boundsLength);

}  // namespace wrenloft
