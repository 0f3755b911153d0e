/*
 * Links one window to one session by way of callbacks the window holds. update stores the session,
 * store and workspace; attachToWindowIfNeeded then hands the window to the workspace, restores a
 * saved frame and registers the listeners, so update has to come first. From then on window events
 * reach the handlers, which write state to the workspace or ask the store. A flag raised during a
 * restore keeps the window's own reactions to it from being recorded as new changes.
 */
#include "ui/window_session_observer.h"

#include <algorithm>
#include <exception>

#include "persistence/wrenloft_workspace.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

WindowSessionObserver::~WindowSessionObserver() { dropWindow(); }

std::shared_ptr<WrenloftStore> WindowSessionObserver::store() const { return store_.lock(); }

void WindowSessionObserver::update(std::optional<platform::Uuid> sessionID, WrenloftStore* store,
                                   WrenloftWorkspace* workspace) {
  sessionID_ = std::move(sessionID);
  // Held weakly, so the observer does not keep the store alive; each handler locks it anew and
  // copes with none.
  store_ = store ? store->weakReference() : WeakStoreReference();
  workspace_ = workspace;
}

void WindowSessionObserver::dropWindow() {
  // The close handler is set in the same pass that registers the listener, so a nonzero id means
  // both are there to remove.
  if (auto window = window_.lock(); window && listener_ != 0) {
    window->removeListener(listener_);
    window->setShouldClose(nullptr);
  }
  listener_ = 0;
  window_.reset();
}

void WindowSessionObserver::attachToWindowIfNeeded(std::shared_ptr<platform::WindowFacade> window) {
  if (window_.lock() == window) return;
  dropWindow();
  if (!window) return;
  window_ = window;
  if (!sessionID_) return;
  // Only a frame the session kept from an earlier window is restored. A new session (a file
  // given at launch or by a second launch, New) keeps the place the window has: the frame that
  // attaching records for it is the one it has now, before the window manager placed it, and
  // restoring that would take the window out of its centred place.
  if (workspace_ != nullptr && !workspace_->savedWindowState(*sessionID_)) didApplyRestoredWindowState_ = true;
  if (workspace_ != nullptr) workspace_->attachWindow(window, *sessionID_);
  std::weak_ptr<WindowSessionObserver> weak = weak_from_this();
  // The window holds this handler, so it captures the observer weakly. Once the observer is gone,
  // the window may close unasked.
  window->setShouldClose([weak] {
    auto self = weak.lock();
    return !self || self->windowShouldClose();
  });
  // Runs before the listener is added, so events sent from within these calls do not reach
  // windowFrameChanged; the flag covers those that come later.
  applyRestoredWindowStateIfNeeded();
  auto call = [weak](void (WindowSessionObserver::*handler)()) {
    return [weak, handler] {
      if (auto self = weak.lock()) ((*self).*handler)();
    };
  };
  listener_ = window->addListener({.becameKey = call(&WindowSessionObserver::windowBecameKey),
                                   .moved = call(&WindowSessionObserver::windowFrameChanged),
                                   .resized = call(&WindowSessionObserver::windowFrameChanged),
                                   .enteredFullScreen = call(&WindowSessionObserver::windowFrameChanged),
                                   .exitedFullScreen = call(&WindowSessionObserver::windowDidExitFullScreen),
                                   .willClose = call(&WindowSessionObserver::windowWillClose)});
}

// Restores at most once per observer. Without a window, session, workspace or saved state it
// returns with the flag still down, so nothing counts as restored.
void WindowSessionObserver::applyRestoredWindowStateIfNeeded() {
  if (didApplyRestoredWindowState_) return;
  auto window = window_.lock();
  if (!sessionID_ || !window || workspace_ == nullptr) return;
  const auto saved = workspace_->savedWindowState(*sessionID_);
  if (!saved) return;
  didApplyRestoredWindowState_ = true;
  isApplyingRestoredWindowState_ = true;

  // A saved size below the minimum is raised to it: 500 by 300 with a minimum of 640 by 400
  // becomes 640 by 400. Whether the frame has a position is taken from the window as it is now,
  // not from the saved state.
  const platform::WindowFrame minimum = window->minimumSize();
  const platform::WindowFrame wanted{saved->frameX, saved->frameY, std::max(saved->frameWidth, minimum.width),
                                     std::max(saved->frameHeight, minimum.height), window->frame().hasPosition};
  window->setFrame(platform::constrainFrameToScreen(wanted, window->screens(), window->screenGeometry()));
  // A state saved as both zoomed and full screen only goes to full screen.
  if (saved->isZoomed && !saved->isFullScreen && !window->isZoomed()) window->zoom();

  std::weak_ptr<WindowSessionObserver> weak = weak_from_this();
  if (saved->isFullScreen && !window->isFullScreen()) {
    std::weak_ptr<platform::WindowFacade> weakWindow = window;
    // The flag stays up until after the toggle, so changes reported during that call are not
    // recorded.
    queue_.post([weak, weakWindow] {
      auto self = weak.lock();
      auto w = weakWindow.lock();
      if (!self || !w) return;
      w->toggleFullScreen();
      self->isApplyingRestoredWindowState_ = false;
    });
  } else {
    queue_.post([weak] {
      if (auto self = weak.lock()) self->isApplyingRestoredWindowState_ = false;
    });
  }
}

void WindowSessionObserver::windowBecameKey() {
  if (sessionID_ && workspace_ != nullptr) workspace_->focusedSessionID.set(*sessionID_);
}

void WindowSessionObserver::windowFrameChanged() {
  if (isApplyingRestoredWindowState_) return;
  auto window = window_.lock();
  if (sessionID_ && window && workspace_ != nullptr) workspace_->recordWindowState(*sessionID_, *window, false);
}

// Zen mode ends even during a restore; only the recording is then held back.
void WindowSessionObserver::windowDidExitFullScreen() {
  if (auto s = store()) s->exitZenMode();
  windowFrameChanged();
}

// Records the frame even during a restore, as there is no later chance. The session is closed
// last, after its frame and the store's contents have been saved.
void WindowSessionObserver::windowWillClose() {
  auto window = window_.lock();
  if (sessionID_ && window && workspace_ != nullptr) workspace_->recordWindowState(*sessionID_, *window, false);
  if (auto s = store()) s->persistBeforeClose();
  if (sessionID_ && workspace_ != nullptr) workspace_->closeSession(*sessionID_);
}

bool WindowSessionObserver::windowShouldClose() {
  auto s = store();
  if (!s) return true;
  switch (s->needsSaveProjectPrompt()) {
    case ProjectCloseAction::none:
      return true;
    case ProjectCloseAction::promptToSave:
      return s->confirmSaveProjectBeforeClosing();
    case ProjectCloseAction::saveProjectFile:
      try {
        // A failed save refuses the close, so the window stays with the unsaved work. With no
        // dialogs only the alert is left out.
        s->flushPendingProjectAutosave();
        return true;
      } catch (const std::exception& error) {
        if (auto* dialogs = s->environment().dialogs) {
          dialogs->showAlert(std::string(kCouldNotSaveProjectTitle), error.what());
        }
        return false;
      }
  }
  return true;
}

}  // namespace wrenloft
