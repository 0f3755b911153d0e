/*
 * Creates the workspace on demand and leads it through the application's life. Showing content
 * lends it to the delegate, a change to a phase other than active saves its sessions, and
 * termination saves them a last time.
 */
#include "app/wrenloft_app.h"

#include <utility>

#include "persistence/wrenloft_workspace.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

WrenloftApp::WrenloftApp(WorkspaceFactory makeWorkspace, WrenloftUpdater::ControllerFactory updaterFactory,
                         Hooks hooks)
    : makeWorkspace_(std::move(makeWorkspace)), hooks_(std::move(hooks)), updater_(std::move(updaterFactory)) {}

// workspace_ is declared after delegate_ and so destroyed before it; the delegate must let go of
// its pointer first.
WrenloftApp::~WrenloftApp() { delegate_.setWorkspace(nullptr); }

WrenloftWorkspace& WrenloftApp::workspace() {
  if (!workspace_) workspace_ = makeWorkspace_();
  return *workspace_;
}

WrenloftStore* WrenloftApp::focusedStore() { return workspace().focusedStore(); }

void WrenloftApp::contentAppeared(WrenloftStore& store) {
  store.applyAppearanceMode();
  delegate_.setWorkspace(&workspace());
  // Needs the workspace set just above, as the delegate keeps its waiting paths while it has none.
  delegate_.drainPendingOpenURLs();
}

void WrenloftApp::scenePhaseChanged(ScenePhase phase) {
  // The new phase is recorded before the early return, so the first report becomes the one later
  // reports are compared with.
  const std::optional<ScenePhase> previous = std::exchange(phase_, phase);
  if (!previous || *previous == phase) return;
  if (phase == ScenePhase::active) {
    if (WrenloftStore* store = workspace().focusedStore()) {
      if (auto& sync = store->environment().projectSync) sync->checkHandoffSidecar(*store);
    }
    if (hooks_.checkBlockingUpdates) hooks_.checkBlockingUpdates();
    return;
  }
  workspace().persistAllSessions();
}

void WrenloftApp::willTerminate() {
  // A quit before the window content ever read the workspace has nothing to save.
  if (!workspace_) return;
  if (hooks_.flushBrowserHistory) hooks_.flushBrowserHistory(kHistoryFlushTimeout);
  // Raised before saving, so code that runs during the save can already see it.
  workspace_->isTerminating.set(true);
  workspace_->persistAllSessions();
}

}  // namespace wrenloft
