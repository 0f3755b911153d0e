#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/wrenloft_app_delegate.h"
#include "app/wrenloft_updater.h"

namespace wrenloft {

class WrenloftStore;
class WrenloftWorkspace;

enum class ScenePhase { active, inactive, background };

// The application value: owns the one workspace (made on first use), the delegate and the
// updater, and reacts to the application's phases and to its termination. Free of widgets, so
// the launch and quit paths run on test doubles.
class WrenloftApp {
 public:
  using WorkspaceFactory = std::function<std::unique_ptr<WrenloftWorkspace>()>;

  // Later pieces of the application (the browser's history and its content blocking).
  struct Hooks {
    // Asks content blocking whether an automatic filter update is due.
    std::function<void()> checkBlockingUpdates;
    // Writes the browser history, if it was ever loaded, waiting at most the given seconds.
    std::function<void(double timeout)> flushBrowserHistory;
  };

  static constexpr double kHistoryFlushTimeout = 2.0;

  explicit WrenloftApp(WorkspaceFactory makeWorkspace, WrenloftUpdater::ControllerFactory updaterFactory = {},
                       Hooks hooks = {});
  ~WrenloftApp();
  WrenloftApp(const WrenloftApp&) = delete;
  WrenloftApp& operator=(const WrenloftApp&) = delete;

  WrenloftAppDelegate& appDelegate() { return delegate_; }
  WrenloftUpdater& updater() { return updater_; }
  // Made on the first read and kept for the life of the application.
  WrenloftWorkspace& workspace();
  bool hasWorkspace() const { return workspace_ != nullptr; }

  // The store whose root view the window shows; none: the clear placeholder.
  WrenloftStore* focusedStore();

  // Each time the root view of a store is shown.
  void contentAppeared(WrenloftStore& store);
  // The application's phase as the system reports it; the first report is the phase at launch,
  // which is not a change, and a repeated phase is none either.
  void scenePhaseChanged(ScenePhase phase);
  // The application is ending: no prompts, only saving.
  void willTerminate();

 private:
  WorkspaceFactory makeWorkspace_;
  Hooks hooks_;
  WrenloftAppDelegate delegate_;
  WrenloftUpdater updater_;
  std::unique_ptr<WrenloftWorkspace> workspace_;
  std::optional<ScenePhase> phase_;
};

}  // namespace wrenloft
