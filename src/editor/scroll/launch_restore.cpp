/*
 * Starts the launch selection restore and provides the exits that do not depend on a geometry
 * pass. Configuration records the restore on the coordinator; with a selection to restore it takes
 * scroll ownership and arms a delayed fail-safe, otherwise it reveals the window at once. An
 * unfinished restore ends by time-out, either when a caller asks whether it is active after the
 * expiry or when the fail-safe runs. Completion leaves a flag that is cleared later, when a caller
 * presents a sane document-visible rectangle.
 */
#include "editor/scroll/launch_restore.h"

#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;

// The second number is the exclusive end: location 5 with length 3 reads 5-8.
std::u16string rangeText(const std::optional<platform::Range16>& r) {
  if (!r) return u"nil";
  return scroll_reports::decimal(r->location) + u"-" + scroll_reports::decimal(r->location + r->length);
}

void revealWindow(const Coordinator& c) {
  if (const auto& reveal = c.editorValue().markWindowReadyForDisplay) reveal();
}

}  // namespace

void configureLaunchRestore(Coordinator& c, const std::u16string& source,
                            const std::optional<platform::Range16>& selection, double scrollFraction) {
  // The first call wins for the life of the coordinator; later calls are ignored even with other
  // arguments.
  if (c.didConfigureLaunchRestore) return;
  const platform::Seconds now = c.now();
  c.didConfigureLaunchRestore = true;
  c.launchRestoreSource = source;
  c.launchRestoreSelection = selection;
  c.launchRestoreStartedAt = now;
  c.launchRestoreFinalScheduled = false;
  c.launchRestoreCompleted = false;
  c.didRevealApproximateLaunchRestore = false;
  scroll_reports::launchEvent(c, [&] {
    return u"launch restore configured source=" + source + u" selection=" + rangeText(selection) + u" scrollFraction=" +
           scroll_reports::seconds(scrollFraction);
  });
  // No selection to wait for means no ownership and no fail-safe, so the window must be revealed
  // here.
  if (source != kLaunchRestoreFromSelection || !selection) {
    revealWindow(c);
    return;
  }
  beginScrollOwnership(c, ScrollOwner::launch, u"configureLaunchRestore");
  // Set together with the restored mark below, this keeps the stored fraction from competing with
  // the selection.
  c.suppressStoredScrollRestoreUntil = now + kLaunchStoredScrollSuppression;
  c.hasRestoredScrollPosition = true;
  scroll_reports::launchEvent(c, [] { return std::u16string(u"stored scroll reserved for launch restore"); });
  // Never kept or cancelled: when it runs, the generation and the completion flag decide.
  const int64_t generation = c.launchRestoreFinalGeneration;
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  (void)c.queue().postAfter(kLaunchDisplayFailSafeDelay,
                            [weak, generation] { launchDisplayFailSafe(weak, generation); });
}

bool isLaunchRestoreActive(Coordinator& c, platform::Seconds now) {
  const bool fromSelection = c.launchRestoreSource == kLaunchRestoreFromSelection;
  // Expiry is noticed only when someone asks, and it is tested first so that a stale restore is
  // completed before it could be reported as active.
  if (!c.launchRestoreCompleted && fromSelection && now - c.launchRestoreStartedAt > kLaunchRestoreExpiry) {
    completeLaunchRestoreByTimeout(c, u"expired", true);
    return false;
  }
  if (!fromSelection || c.launchRestoreCompleted || !c.launchRestoreSelection) return false;
  // During the minimum time the restore counts as active in any case; after that only if its final
  // step has been scheduled.
  if (now - c.launchRestoreStartedAt < kLaunchRestoreMinimumActiveTime) return true;
  return c.launchRestoreFinalScheduled;
}

void completeLaunchRestoreByTimeout(Coordinator& c, std::u16string_view reason, bool expired) {
  const platform::Seconds started = c.now();
  c.launchRestoreCompleted = true;
  // Unlike a normal completion, a time-out adds no lock period, but the wait for sane geometry
  // below still applies.
  c.launchRestoreLockUntil = 0;
  c.postLaunchRequiresSaneGeometryPass = true;
  c.lastLaunchCompletionAt = started;
  endScrollOwnership(c, ScrollOwner::launch, reason);
  scroll_reports::launchEvent(c,
                              [&] { return u"launch restore completed by time-out reason=" + std::u16string(reason); });
  if (expired) {
    scroll_reports::resizeEvent(
        c, [] { return std::u16string(u"launch restore expired; resize restore may own the scroll"); });
  }
  // The window may still be hidden at this point, since configuration leaves it so when a
  // selection is to be restored.
  revealWindow(c);
  if (const auto& timing = c.editorValue().recordStartupTimingDuration) {
    // The start time handed over is when this completion began, not when the restore did.
    timing(u"launch restore time-out", started, std::u16string(reason));
  }
}

void launchDisplayFailSafe(const std::weak_ptr<Coordinator>& weak, int64_t generation) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  if (!c) return;
  // A restore that finished in time, or a newer generation, makes the late call harmless.
  if (c->launchRestoreCompleted || c->launchRestoreSource != kLaunchRestoreFromSelection ||
      generation != c->launchRestoreFinalGeneration) {
    return;
  }
  completeLaunchRestoreByTimeout(*c, u"display fail-safe", false);
}

void releaseLaunchScrollOwnershipOnSaneGeometry(Coordinator& c, const ScrollGeometrySource* geometry,
                                                std::u16string_view caller) {
  // Callers may ask at any time; this does nothing before completion or after the release has
  // happened.
  if (!c.postLaunchRequiresSaneGeometryPass || !c.launchRestoreCompleted) return;
  const std::optional<ReliableScrollGeometry> reliable =
      geometry ? makeReliableScrollGeometry(*geometry) : std::nullopt;
  // A sane clip alone is not enough here. Missing geometry also leaves the flag set, so a later
  // caller can try again.
  if (reliable && reliable->documentVisibleSane) {
    c.postLaunchRequiresSaneGeometryPass = false;
    scroll_reports::launchEvent(
        c, [&] { return u"launch scroll ownership released on sane geometry caller=" + std::u16string(caller); });
    return;
  }
  scroll_reports::launchEvent(c,
                              [&] { return u"post-launch geometry still untrusted caller=" + std::u16string(caller); });
}

}  // namespace wrenloft
