#pragma once

#include <memory>
#include <optional>

#include "platform/core/main_queue.h"
#include "platform/format/uuid.h"
#include "platform/ui/window_facade.h"
#include "store/weak_store_reference.h"

namespace wrenloft {

class WrenloftStore;
class WrenloftWorkspace;

// Ties a window to its window session: tells the workspace which window shows the session,
// restores the saved frame once, records later frame, zoom and full-screen changes, focuses the
// session when its window becomes key, and decides whether the window may close.
class WindowSessionObserver : public std::enable_shared_from_this<WindowSessionObserver> {
 public:
  explicit WindowSessionObserver(platform::MainQueue& queue) : queue_(queue) {}
  ~WindowSessionObserver();
  WindowSessionObserver(const WindowSessionObserver&) = delete;
  WindowSessionObserver& operator=(const WindowSessionObserver&) = delete;

  // The workspace must outlive the observer or be handed in again as null first.
  void update(std::optional<platform::Uuid> sessionID, WrenloftStore* store, WrenloftWorkspace* workspace);
  void attachToWindowIfNeeded(std::shared_ptr<platform::WindowFacade> window);

  void windowBecameKey();
  void windowFrameChanged();
  void windowDidExitFullScreen();
  void windowWillClose();
  bool windowShouldClose();

  bool didApplyRestoredWindowState() const { return didApplyRestoredWindowState_; }
  bool isApplyingRestoredWindowState() const { return isApplyingRestoredWindowState_; }

 private:
  void applyRestoredWindowStateIfNeeded();
  void dropWindow();
  std::shared_ptr<WrenloftStore> store() const;

  platform::MainQueue& queue_;
  std::optional<platform::Uuid> sessionID_;
  WeakStoreReference store_;
  WrenloftWorkspace* workspace_ = nullptr;
  std::weak_ptr<platform::WindowFacade> window_;
  platform::WindowFacade::ListenerId listener_ = 0;
  bool didApplyRestoredWindowState_ = false;
  bool isApplyingRestoredWindowState_ = false;
};

}  // namespace wrenloft
