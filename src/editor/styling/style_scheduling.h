#pragma once

#include <optional>
#include <vector>

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "model/latency_records.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// Style requests wait in at most one local and one full-or-visible work item each, their ranges
// merged, so a burst of requests gives one pass over the union after the last request's delay.
// In long texts (or with the debug switch) only the edit-local requests of typing get through.
void schedulePersistentStylePass(WrenloftTextEditor::Coordinator& coordinator, std::optional<platform::Range16> range,
                                 LatencyStylePassScope scope, bool requiresBaseReset, bool isEditLocal,
                                 platform::Seconds delay);
// Drops every pending style request, the base-reset wish with them, and the pending work that
// follows scrolling and typing at the bottom.
void cancelPendingStyleWork(WrenloftTextEditor::Coordinator& coordinator);

// The most units the restyle after a search change covers at once, by text length (none: no cap).
std::optional<int64_t> immediateRestyleLimit(int64_t length);
// What a change of the search highlights restyles: the caret, the visible paragraphs and the old
// and new active matches, with the matches meeting them, widened to paragraphs; in long texts
// capped, else cut to 3,000 units around the most relevant match or the caret.
std::optional<platform::Range16> immediateRestyleRange(EditorTextSurface& surface,
                                                       const std::vector<platform::Range16>& previousSearchRanges,
                                                       std::optional<platform::Range16> previousActiveSearchRange,
                                                       const std::vector<platform::Range16>& searchRanges,
                                                       std::optional<platform::Range16> activeSearchRange,
                                                       platform::Range16 selection);

}  // namespace wrenloft
