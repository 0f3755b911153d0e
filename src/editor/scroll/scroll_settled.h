#pragma once

#include <memory>

#include "editor/editor_coordinator.h"
#include "platform/core/clock.h"

// The refresh once scrolling stops: while the writer scrolls the styling does only cheap work;
// after enough quiet the scroll counts as over and the screen gets one authoritative visible
// pass, or in a long text one temporary Markdown feedback.
namespace wrenloft {

// The quiet after the last scroll step that ends a scroll.
inline constexpr platform::Seconds kScrollSettleDelay = 0.55;
// Other activity re-arms the refresh for what is left of its quiet, never sooner than this.
inline constexpr platform::Seconds kScrollSettleMinimumDelay = 0.12;

// Marks the editor as scrolling and (re)posts the one pending refresh `delay` seconds ahead.
void scheduleScrollSettled(WrenloftTextEditor::Coordinator& coordinator, platform::Seconds delay);

// The refresh's body: re-arms while any activity is more recent than `delay`; otherwise settles
// (not scrolling, scroll-soft records forgotten) and asks for the visible pass or the feedback.
void scrollSettledStyleRefresh(const std::weak_ptr<WrenloftTextEditor::Coordinator>& weak, platform::Seconds delay);

}  // namespace wrenloft
