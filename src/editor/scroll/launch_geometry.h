#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/scroll_geometry.h"

// The launch's geometry passes: on successive main-queue turns, until two in a row find geometry
// that can be trusted, then one scroll that puts the middle of the caret's line at 45 % of the
// viewport, and the completion that lets the launch go. Untrusted geometry retries twice after a
// pause and then completes without scrolling.
namespace wrenloft {

inline constexpr int kLaunchSanePassesBeforeScroll = 2;
inline constexpr int kLaunchRetryPassBudget = 4;
inline constexpr platform::Seconds kLaunchRetryDelay = 0.16;
inline constexpr int kLaunchRetrySeries = 2;
inline constexpr double kLaunchCaretViewportRatio = 0.45;
inline constexpr double kLaunchClipLandingTolerance = 2.0;
inline constexpr double kLaunchDocumentVisibleLandingTolerance = 3.0;
inline constexpr platform::Seconds kLaunchLockAfterCompletion = 0.7;
inline constexpr platform::Seconds kLaunchStoredScrollSuppressionAfterCompletion = 2.0;
inline constexpr platform::Seconds kLaunchCompletionRetryDelay = 0.05;
inline constexpr int64_t kLaunchVisibleFeedbackLength = 200'000;

inline constexpr std::u16string_view kLaunchCompletedByCaretScroll = u"authoritative geometry";
inline constexpr std::u16string_view kLaunchCompletedByFallback = u"fallback";

struct LaunchGeometryCheck {
  bool isSane = false;
  std::optional<ScrollAuthorityGeometry> authority;
  std::optional<ReliableScrollGeometry> reliable;
};

// What one pass carries to the next.
struct LaunchPassState {
  int64_t generation = 0;
  int sanePasses = 0;
  int remaining = 0;
  int fallbackPasses = 0;
  // The selection the restore last set; none once the writer has chosen another, so the
  // passes stop putting theirs back.
  std::optional<platform::Range16> lastApplied;
};

// Whether the caret scroll may trust the geometry. `geometry` null: no window or document view.
LaunchGeometryCheck checkLaunchGeometry(const WrenloftTextEditor::Coordinator& c, const ScrollGeometrySource* geometry);

// The line fragment of the caret's character (the one before it at the end of the text), in
// document coordinates. Lays out the caret's paragraph and single characters only.
std::optional<platform::Rect> launchCaretRect(int64_t location, EditorTextSurface& surface);

// Scrolls the middle of the caret's line to 45 % of the viewport and checks where it landed.
bool applyAuthoritativeLaunchCaretScroll(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                         int64_t location, const std::optional<ScrollAuthorityGeometry>& authority,
                                         const std::optional<ReliableScrollGeometry>& reliable);

// Puts one pass on the next turn for the coordinator's current surface.
void scheduleLaunchGeometryPass(WrenloftTextEditor::Coordinator& c, const LaunchPassState& state);
void runLaunchGeometryPass(const std::weak_ptr<WrenloftTextEditor::Coordinator>& weak, EditorTextSurface* surface,
                           LaunchPassState state);

// Ends the launch restore (waiting in 0.05 s steps until the root view has appeared): the
// launch keeps the view 0.7 s longer, the window is revealed, and one turn later a verification
// lets the launch go on sane geometry and asks for feedback over the visible text of a long one.
void completeLaunchRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface* surface, int64_t generation,
                           std::u16string_view reason);

}  // namespace wrenloft
