#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/scroll/caret_probe.h"

// After a resize of an editor the writer is not typing in, the caret's line is brought back to
// 45 % of the viewport. Shorter texts scroll the caret's glyph there directly and undo a scroll
// that loses it; longer ones measure where the caret sits and nudge the scroll fraction in
// bounded steps, measuring again, so that a wrong estimate never throws the view far.
namespace wrenloft {

// From this length the passes measure and nudge instead of scrolling to the glyph.
inline constexpr int64_t kTelemetryCenteringLength = 100'000;
inline constexpr double kCenteringTargetRatio = 0.45;
inline constexpr double kCenteringTolerance = 0.06;
inline constexpr double kCenteringLargestFractionStep = 0.035;
// From this pass on the character path stops instead of correcting.
inline constexpr int kCenteringStopPass = 6;
inline constexpr int64_t kCenteringVisibilityMargin = 24;
inline constexpr double kCenteringTopFraction = 0.0001;

// The selection the passes of one resize decision work for. A pass puts it back only while the
// view still holds it or what a pass of the same decision last set, so a caret the writer moved
// in the meantime stays where the writer put it.
struct ResizeCenteringDecision {
  platform::Range16 captured;
  std::optional<platform::Range16> lastSet;
};

using CaretProbe = std::function<EditorVisualCaretProbe(int64_t, int64_t, EditorTextSurface&,
                                                        WrenloftTextEditor::Coordinator*)>;

// One centering pass of generation `generation` (nothing once a later resize moved it on).
void performResizeSelectionCentering(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                     int64_t generation, std::u16string_view reason, platform::Seconds delay,
                                     const std::shared_ptr<ResizeCenteringDecision>& decision,
                                     const CaretProbe& probe = makeVisualCaretProbe);

// Pass `pass` of a measuring chain; a character correction queues the next pass.
void centerSelectionUsingTelemetry(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                   int64_t generation, int pass, std::u16string_view reason,
                                   const std::shared_ptr<ResizeCenteringDecision>& decision,
                                   const CaretProbe& probe = makeVisualCaretProbe);

// Where the visible top sits within the scrollable range, 0...1; 0 without a range.
double currentScrollFraction(EditorTextSurface& surface);

}  // namespace wrenloft
