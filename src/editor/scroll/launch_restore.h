#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_coordinator.h"
#include "editor/scroll_geometry.h"

// The launch restore's lifecycle: configuration from the store's launch source, the activity
// test, the time-outs that reveal the window when nothing else does, and the release of the
// launch owner once sane geometry is seen after completion. The selection restore, its
// geometry passes and the regular completion build on these fields and entry points.
namespace wrenloft {

inline constexpr platform::Seconds kLaunchStoredScrollSuppression = 3.0;
inline constexpr platform::Seconds kLaunchDisplayFailSafeDelay = 9.0;
inline constexpr platform::Seconds kLaunchRestoreMinimumActiveTime = 4.0;
inline constexpr platform::Seconds kLaunchRestoreExpiry = 8.0;

// Only the first call has an effect. With the source "selection" and a selection the launch
// owns the view, the stored scroll fraction is held off and a fail-safe is set; otherwise the
// window is revealed at once, since nothing waits for the editor.
void configureLaunchRestore(WrenloftTextEditor::Coordinator& c, const std::u16string& source,
                            const std::optional<platform::Range16>& selection, double scrollFraction);

// Active for the first 4 s, then only while the selection restore is scheduled and not complete.
// Side effect: a restore not completed more than 8 s after configuration completes here.
bool isLaunchRestoreActive(WrenloftTextEditor::Coordinator& c, platform::Seconds now);

// Completion without the regular caret scroll: no lock, the sane-geometry pass pending, the
// launch claim released and the window revealed. `expired` says the activity test ran out.
void completeLaunchRestoreByTimeout(WrenloftTextEditor::Coordinator& c, std::u16string_view reason, bool expired);

// The body of the 9 s fail-safe: acts only for a restore still waiting under the generation it
// was made with, which is the only case in which the window is still covered.
void launchDisplayFailSafe(const std::weak_ptr<WrenloftTextEditor::Coordinator>& weak, int64_t generation);

// After completion, the first sane document-visible rectangle ends the launch's hold on the view.
// A sane clip alone does not. `geometry` null: as if there were no document view.
void releaseLaunchScrollOwnershipOnSaneGeometry(WrenloftTextEditor::Coordinator& c,
                                                const ScrollGeometrySource* geometry, std::u16string_view caller);

}  // namespace wrenloft
