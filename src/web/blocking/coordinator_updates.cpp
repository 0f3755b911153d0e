// Update checks, the hourly timer and the mirror of the package store's versions.
#include "platform/core/clock.h"
#include "web/blocking/blocking_coordinator.h"

namespace wrenloft {
namespace {

// Holding the owner in the coroutine frame keeps the coordinator alive for the length of the
// check.
platform::Task<void> holdingVoid(std::shared_ptr<WebBlockingCoordinator> owner, platform::Task<void> task) {
  (void)owner;
  co_await std::move(task);
}

}  // namespace

void WebBlockingCoordinator::checkForUpdates(bool userInitiated) {
  if (!userInitiated) {
    // Without an isApplicationActive callback the application counts as inactive, so automatic
    // checks do not run.
    const bool active = services_.isApplicationActive && services_.isApplicationActive();
    if (!hasUsedBrowser_.peek() || !configuration_.peek().automaticUpdates || !active) return;
  }
  if (isChecking_.peek() || isPreparing_.peek() || isApplying_.peek()) return;
  // Set before the task is spawned, so that a second call made before it runs is turned away.
  isChecking_.set(true);
  auto check = holdingVoid(shared_from_this(), runUpdateCheck(userInitiated));
  updateCheckTask_ = platform::spawn(services_.mainExecutor, std::move(check));
}

// Catches every failure of the check, cancellation included, so that finishUpdateCheck is reached
// and later checks are not locked out.
platform::Task<void> WebBlockingCoordinator::runUpdateCheck(bool userInitiated) {
  std::exception_ptr failure;
  std::optional<platform::Timestamp> before;
  std::optional<platform::Timestamp> after;
  try {
    auto store = makeBundledPackageStore();
    // The time of the last successful check is read before and after; equal values mean no check
    // was completed, and the status text then stays as it is.
    auto storeWork1 = onStore([store] { return store->disk().snapshot.lastSuccessfulCheck; });
    before = co_await storeWork1;
    const platform::Timestamp now = platform::timestampFrom(services_.wallClock.now());
    auto checking = platform::spawn(services_.storeExecutor, store->checkForUpdate(now, userInitiated));
    co_await checking;
    auto storeWork2 = onStore([store] { return store->disk().snapshot.lastSuccessfulCheck; });
    after = co_await storeWork2;
    // Must come before the status is chosen, because stagedVersion_ decides between "downloaded"
    // and "up to date".
    auto refreshing = refreshStoreVersions();
    co_await std::move(refreshing);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    status_.set(blocking_status::kCheckFailedPrefix + describeError(failure));
  } else if (before != after) {
    status_.set(stagedVersion_.peek() ? blocking_status::kDownloaded : blocking_status::kUpToDate);
  }
  finishUpdateCheck();
}

void WebBlockingCoordinator::finishUpdateCheck() {
  isChecking_.set(false);
  updateCheckTask_.reset();
}

void WebBlockingCoordinator::startUpdateTimer() {
  if (updateTimer_) return;
  // The coordinator owns the timer, so a strong pointer in its callback would keep the coordinator
  // alive for good.
  std::weak_ptr<WebBlockingCoordinator> weak = weak_from_this();
  updateTimer_ = services_.mainQueue.repeating(kUpdateTimerInterval, [weak] {
    if (auto self = weak.lock()) self->checkForUpdates(false);
  });
}

platform::Task<void> WebBlockingCoordinator::refreshStoreVersions() {
  if (!store_) co_return;
  // The local copy keeps the store alive across the wait, even if store_ is replaced meanwhile.
  auto store = store_;
  auto storeWork3 = onStore([store] { return store->disk().snapshot; });
  const WebBlockingStoreState snapshot = co_await storeWork3;
  stagedVersion_.set(snapshot.staged ? std::optional(snapshot.staged->version) : std::nullopt);
  previousVersion_.set(snapshot.previous ? std::optional(snapshot.previous->version) : std::nullopt);
  lastCheck_.set(snapshot.lastSuccessfulCheck);
}

}  // namespace wrenloft
