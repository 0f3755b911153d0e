// Preparation before navigation, apply and rollback, and the activation pipeline that builds a
// runtime and commits it into every registered web view.
#include <set>

#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/blocking_errors.h"

namespace wrenloft {
namespace {

// True when the writer's own lists are usable; when they are not, a failed activation is the
// writer's to fix, never the candidate's fault.
bool listsAreUsable(const WebBlockingConfiguration& configuration) {
  // The validated lists are thrown away here; only whether validation throws counts. One bad entry
  // in either list makes the answer false.
  try {
    validatedBlockingDomains(configuration.siteExceptions);
    validatedBlockingDomains(configuration.blockedDomains);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Keeps the coordinator alive while a task it spawned runs.
template <class T>
platform::Task<T> holding(std::shared_ptr<WebBlockingCoordinator> owner, platform::Task<T> task) {
  (void)owner;
  // The owner parameter lives in this coroutine's frame, so the coordinator cannot be destroyed
  // until the wrapped task has finished.
  co_return co_await std::move(task);
}

}  // namespace

// Answers whether navigation may start with blocking in place. It first lets a running update
// check end, then uses the active runtime, joins a preparation already under way, or starts one
// itself.
platform::Task<bool> WebBlockingCoordinator::prepareForNavigation(platform::WebProfile& dataStore) {
  hasUsedBrowser_.set(true);
  // The host is made here, before any wait, so that no later step holds on to the data store.
  extensionHost(dataStore);
  // Only a first activation waits for the check, since the check may stage a newer package that
  // the preparation would then pick up. With a runtime already active, navigation is not held up.
  if (!active_ && configuration_.peek().isEnabled && updateCheckTask_) {
    // The handle is copied because finishUpdateCheck resets updateCheckTask_ while this call is
    // still waiting on it.
    const platform::TaskHandle<void> check = *updateCheckTask_;
    try {
      co_await check;
    } catch (const platform::CancellationError&) {
      // A cancellation with the check still unfinished came from this waiter. If the check is
      // done, the check itself was cancelled, and preparation goes on as after any other check
      // failure.
      if (!check.isDone()) co_return false;  // the navigation itself was cancelled
    } catch (...) {
    }
  }
  if (active_) co_return !isApplying_.peek();
  // isPreparing_ without a preparing_ handle means applyForReload holds the flag; there is no task
  // to join, so the answer is no.
  if (isPreparing_.peek() && !preparing_) co_return false;
  if (preparing_) {
    const platform::TaskHandle<bool> running = *preparing_;
    bool result = false;
    try {
      result = co_await running;
    } catch (const platform::CancellationError&) {
      // As above, an unfinished task means that only this waiter was cancelled. The shared
      // preparation may still serve others, so it is left alone.
      if (!running.isDone()) co_return false;
    }
    // After a failed shared run, finishPreparation has normally cleared preparing_, and this
    // caller makes one attempt of its own below.
    if (result) co_return true;
    if (preparing_) co_return false;  // another preparation took its place
  }
  co_return co_await startPreparation();
}

// Runs the preparation as a separate task and publishes its handle, so that later navigations can
// join it instead of building a second runtime.
platform::Task<bool> WebBlockingCoordinator::startPreparation() {
  const platform::Uuid id = platform::Uuid::random();
  // The id marks which run owns the shared flags; finishPreparation ignores a run whose id has
  // been replaced.
  preparationID_ = id;
  isPreparing_.set(true);
  auto preparation = holding(shared_from_this(), runPreparation(id));
  const platform::TaskHandle<bool> handle = platform::spawn(services_.mainExecutor, std::move(preparation));
  preparing_ = handle;
  bool result = false;
  try {
    result = co_await handle;
  } catch (const platform::CancellationError&) {
    co_return false;
  }
  // By now finishPreparation has cleared isPreparing_, without which checkForUpdates would return
  // at once. Callers that merely joined the run do not repeat this step.
  if (result) {
    startUpdateTimer();
    checkForUpdates(false);
  }
  co_return result;
}

// Picks a generation from the store and activates it, with up to three attempts: the candidate,
// the candidate again in compatible mode, and then the store's current generation. Each exit shown
// here goes through finishPreparation, which releases the flags.
platform::Task<bool> WebBlockingCoordinator::runPreparation(platform::Uuid id) {
  bool result = false;
  std::exception_ptr storeFailure;
  std::optional<WebBlockingGeneration> candidate;
  bool cancelled = false;
  // With blocking off no package is needed, so the store is not touched and an "off" runtime is
  // activated without a candidate.
  if (!configuration_.peek().isEnabled) {
    auto activation = activateCandidate(std::nullopt, true, false);
    result = co_await std::move(activation);
    finishPreparation(id);
    co_return result;
  }
  try {
    auto store = makeBundledPackageStore();
    auto storeWork1 = onStore([store] { return store->ensureCandidate(); });
    WebBlockingGeneration offered = co_await storeWork1;
    auto storeWork2 = onStore([store] { return store->disk().snapshot; });
    const WebBlockingStoreState snapshot = co_await storeWork2;
    // A staged generation takes precedence over the one ensureCandidate returned.
    candidate = snapshot.staged ? *snapshot.staged : offered;
  } catch (const platform::CancellationError&) {
    cancelled = true;
  } catch (...) {
    storeFailure = std::current_exception();
  }
  // A store failure is shown in the status, while a cancellation leaves the status as it was.
  if (storeFailure || cancelled) {
    if (storeFailure) status_.set(describeError(storeFailure));
    finishPreparation(id);
    co_return false;
  }

  try {
    auto first = activateCandidate(candidate, true, false);
    result = co_await std::move(first);
    // The compatible retry is only for the case where nothing is active; with a working runtime in
    // place, the failed attempt has left that one to carry on.
    if (!result && !active_) {
      co_await platform::nextTurn();  // stops here when the preparation was cancelled
      auto retry = activateCandidate(candidate, true, true);
      result = co_await std::move(retry);
    }
    // rejectFailedCandidate_ was set by the latest activateCandidate call, so it speaks for the
    // retry when there was one.
    if (!result && store_ && rejectFailedCandidate_) {
      auto store = store_;
      auto storeWork3 = onStore([store] { return store->disk().snapshot; });
      const WebBlockingStoreState snapshot = co_await storeWork3;
      // The snapshot is read afresh because the store may have changed during activation. The
      // candidate is rejected only if it is still the staged one and a current generation exists
      // to go back to.
      if (snapshot.staged == candidate && snapshot.current) {
        try {
          auto storeWork4 = onStore([store, staged = *candidate] { store->reject(staged); });
          co_await storeWork4;
        } catch (const platform::CancellationError&) {
          // Cancellation must end the whole preparation, whereas any other failure to reject is
          // ignored so that the current generation still gets its chance.
          throw;
        } catch (...) {
        }
        auto current = activateCandidate(snapshot.current, true, false);
        result = co_await std::move(current);
      }
    }
  } catch (const platform::CancellationError&) {
    result = false;
  }
  finishPreparation(id);
  co_return result;
}

// Clears the shared state only for the run that still owns it, so a late finisher cannot wipe the
// handle of a newer preparation.
void WebBlockingCoordinator::finishPreparation(const platform::Uuid& id) {
  if (preparationID_ != id) return;
  isPreparing_.set(false);
  preparing_.reset();
  preparationID_.reset();
}

// Builds a runtime, starts its extension, records the generation in the store and only then swaps
// rules in the web views. A failure before the swap leaves the views' rules untouched and tries to
// bring the previous extension back. Returns true only after a commit.
platform::Task<bool> WebBlockingCoordinator::activateCandidate(std::optional<WebBlockingGeneration> candidate,
                                                               bool allowsFallback, bool prefersCompatible) {
  // The configuration is copied once, so that the whole activation works from one version even if
  // the setting changes during a wait.
  const WebBlockingConfiguration configuration = configuration_.peek();
  const std::string fingerprint = configurationFingerprint(configuration);
  // The id names what is being activated, for example "off" plus the fingerprint when there is no
  // candidate. The random nonce tells two activations of the same thing apart.
  const WebBlockingActivationState::Ticket ticket{(candidate ? candidate->id : std::string("off")) + fingerprint,
                                                  platform::Uuid::random()};
  activation_.nonce = ticket.nonce;
  activation_.requestedID = ticket.id;
  const std::shared_ptr<WebBlockingRuntime> previous = active_;
  rejectFailedCandidate_ = false;
  status_.set(blocking_status::kPreparing);

  std::shared_ptr<WebBlockingRuntime> fresh;
  bool restart = false;
  bool committed = false;
  std::exception_ptr failure;
  // A newer activation makes this ticket stale. Throwing a cancellation sends the stale one down
  // the same cleanup path as a real cancel.
  auto checkTicket = [&] {
    if (!isTicketCurrent(ticket)) throw platform::CancellationError();
  };
  try {
    if (configuration.isEnabled) {
      if (!candidate) throw WebBlockingRuntimeError::unavailable();
      // Once the previous runtime runs on the compatible engine, its successors are asked to use
      // it too.
      const bool compatible =
          prefersCompatible || (previous && previous->engine == WebBlockingEngine::compatible);
      auto installing = WebBlockingRuntime::install(runtimeServices(), *candidate, configuration, allowsFallback,
                                                    compatible);
      fresh = co_await std::move(installing);
    } else {
      fresh = WebBlockingRuntime::makeOff(configuration);
    }
    co_await platform::nextTurn();
    checkTicket();
    // From here on prepareForNavigation answers false even with an active runtime, until the swap
    // or the recovery is over.
    isApplying_.set(true);
    auto starting = fresh->startExtension(host_);
    co_await std::move(starting);
    checkTicket();
    if (previous && previous->nativeObject && services_.extensions.supportsWebExtensions()) {
      // Set before the unload, so that an unload that throws halfway still leads to a restart of
      // the previous extension.
      restart = true;
      previous->nativeObject->unload();
    }
    // Marks the point after which a failure is no longer blamed on the candidate.
    committing_ = true;
    if (configuration.isEnabled) {
      restart = true;
      auto store = makeBundledPackageStore();
      auto storeWork5 = onStore([store, generation = *candidate] { store->activate(generation); });
      // The store records the generation before any view changes; if this throws, no view has
      // received rules the store does not know about.
      co_await storeWork5;
    }
    committed = true;
  } catch (...) {
    failure = std::current_exception();
  }

  if (committed) {
    // Several views can share one content controller. The set lets each controller be handled
    // once, so two views on one controller cause one removal and one install.
    std::set<const platform::ContentController*> handled;
    for (const auto& [identity, weak] : views_) {
      const auto view = weak.lock();
      if (!view) continue;
      const auto controller = view->contentController();
      if (!controller || !handled.insert(controller.get()).second) continue;
      if (previous) previous->installation.removeBlockingRules(previous->lists, previous->scripts, controller);
      fresh->installation.installBlockingRules(fresh->lists, fresh->scripts, controller);
    }
    committing_ = false;
    active_ = fresh;
    engine_.set(fresh->engine);
    version_.set(fresh->generation ? std::optional(fresh->generation->version) : std::nullopt);
    // The store wait above gives a newer activation room to begin. This runtime is still committed
    // then, but it does not claim to be the requested one.
    if (isTicketCurrent(ticket)) activation_.activeID = ticket.id;
    // If the configuration changed during the waits, the runtime just committed is already out of
    // date and another reload is needed.
    needsReload_.set(documentReloadPending_ || configurationFingerprint(configuration_.peek()) != fingerprint);
    if (fresh->notice) {
      status_.set(*fresh->notice);
    } else {
      status_.set(fresh->engine != WebBlockingEngine::off ? blocking_status::kReady : blocking_status::kOff);
    }
    isApplying_.set(false);
    // The activation has already succeeded, so a failure to refresh the displayed versions does
    // not change the result.
    try {
      auto refreshing = refreshStoreVersions();
      co_await std::move(refreshing);
    } catch (...) {
    }
    co_return true;
  }

  const bool wasCommitting = committing_;
  committing_ = false;
  const bool cancelled = isCancellationError(failure);
  // The candidate is blamed only when nothing else explains the failure: no commit had begun,
  // nothing was cancelled or superseded, the user lists are valid, and the previous runtime, if
  // any, ran with this same configuration. A changed configuration could itself be the cause.
  rejectFailedCandidate_ = !wasCommitting && !cancelled && isTicketCurrent(ticket) && listsAreUsable(configuration) &&
                           (!previous || configurationFingerprint(previous->configuration) == fingerprint);
  if (fresh && fresh->nativeObject && services_.extensions.supportsWebExtensions()) {
    try {
      fresh->nativeObject->unload();
    } catch (...) {
    }
  }
  if (restart && previous) {
    // The previous runtime's extension left the browser's host: start it again in a task of its
    // own, which the cancellation of this one does not reach.
    auto restartTask = [](std::shared_ptr<WebBlockingRuntime> runtime,
                          std::shared_ptr<WebBlockingExtensionHost> host) -> platform::Task<void> {
      co_await runtime->startExtension(std::move(host));
    };
    auto restartBody = restartTask(previous, host_);
    const platform::TaskHandle<void> restarting = platform::spawn(services_.mainExecutor, std::move(restartBody));
    bool restartFailed = false;
    try {
      co_await restarting;
    } catch (const platform::CancellationError&) {
      // If the restart task is done, it was itself cancelled and the extension is not running. If
      // not, only this wait was cut short and the restart carries on.
      restartFailed = restarting.isDone();
    } catch (...) {
      restartFailed = true;
    }
    if (restartFailed) {
      // Neither runtime is usable now. Dropping active_ makes the next navigation prepare from
      // scratch.
      active_.reset();
      engine_.set(WebBlockingEngine::off);
      version_.set(std::nullopt);
      needsReload_.set(true);
      status_.set(blocking_status::kRestartFailed);
      isApplying_.set(false);
      co_return false;
    }
  }
  isApplying_.set(false);
  status_.set(cancelled ? std::string(blocking_status::kCancelled) : describeError(failure));
  co_return false;
}

// Activates the staged package, or the previous one on rollback, before the caller reloads. True
// means the reload can go ahead.
platform::Task<bool> WebBlockingCoordinator::applyForReload(platform::WebProfile& dataStore, bool rollback) {
  if (isApplying_.peek() || isPreparing_.peek() || isChecking_.peek()) co_return false;
  extensionHost(dataStore);
  // Set without a preparing_ handle, which prepareForNavigation reads as busy with nothing to
  // join.
  isPreparing_.set(true);
  // Remembered so that a change of cancellationID_ during the store waits can be noticed before
  // activation begins.
  const platform::Uuid cancellation = cancellationID_;
  std::exception_ptr failure;
  std::optional<WebBlockingGeneration> target;
  WebBlockingStoreState snapshot;
  std::shared_ptr<WebBlockingPackageStore> store;
  bool nothingToRollBack = false;
  try {
    store = makeBundledPackageStore();
    auto storeWork6 = onStore([store] { return store->ensureCandidate(); });
    const WebBlockingGeneration offered = co_await storeWork6;
    auto storeWork7 = onStore([store] { return store->disk().snapshot; });
    snapshot = co_await storeWork7;
    if (!rollback) {
      // Order of choice: staged, then current, then the offered generation. With nothing staged,
      // the current one is rebuilt, which picks up a changed configuration.
      target = snapshot.staged ? snapshot.staged : snapshot.current ? snapshot.current : std::optional(offered);
    } else {
      auto storeWork8 = onStore([store] {
        store->loadState();
        return store->disk().snapshot.previous;
      });
      const std::optional<WebBlockingGeneration> previous = co_await storeWork8;
      if (!previous) {
        nothingToRollBack = true;
      } else {
        // The previous generation's files are verified before it becomes the target, so a damaged
        // one ends here with an error status and the active runtime untouched.
        auto storeWork9 = onStore([store, generation = *previous] { store->files().verifyGeneration(generation); });
        co_await storeWork9;
        target = previous;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    status_.set(describeError(failure));
    isPreparing_.set(false);
    co_return false;
  }
  if (nothingToRollBack) {
    isPreparing_.set(false);
    co_return false;
  }
  // Nothing is staged and the active runtime already matches the configuration, so only the
  // documents are behind. The reload alone is enough and no runtime is rebuilt.
  if (!rollback && !snapshot.staged && documentReloadPending_ && active_ &&
      configurationFingerprint(active_->configuration) == configurationFingerprint(configuration_.peek())) {
    isPreparing_.set(false);
    co_return true;
  }
  if (cancellationID_ != cancellation) {
    isPreparing_.set(false);
    co_return false;
  }
  bool ok = false;
  try {
    // Fallback is allowed only when nothing is active; otherwise a failure keeps the runtime that
    // already works.
    auto activation = activateCandidate(target, !active_, false);
    ok = co_await std::move(activation);
    // Only a staged target is rejected; a failed current or previous generation stays in the
    // store.
    if (!ok && rejectFailedCandidate_ && cancellationID_ == cancellation && target == snapshot.staged) {
      try {
        auto storeWork10 = onStore([store, generation = *target] { store->reject(generation); });
        co_await storeWork10;
      } catch (const platform::CancellationError&) {
        throw;
      } catch (...) {
      }
    }
    // Runs after failures too, since a rejection may have changed which version is staged.
    auto refreshing = refreshStoreVersions();
    co_await std::move(refreshing);
  } catch (const platform::CancellationError&) {
  }
  isPreparing_.set(false);
  co_return ok;
}

}  // namespace wrenloft
