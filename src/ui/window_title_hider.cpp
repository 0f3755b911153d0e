/*
 * Works out how a window should look from the inputs and the window's own state, then pushes the
 * result to the window. New inputs, window events and the fail-safe timer all lead to
 * applyWindowAppearance, which computes the look afresh each time. The window is held weakly and
 * the callbacks hold the hider weakly, so either may go first.
 */
#include "ui/window_title_hider.h"

#include "platform/ui/theme_colors.h"

namespace wrenloft {

bool isWindowSolid(const WindowTitleInputs& inputs, bool isFullScreen) {
  return inputs.isZenModeEnabled || isFullScreen || !inputs.usesWindowTransparency || inputs.windowOpacity >= 0.999;
}

WindowLook windowLook(const WindowTitleInputs& inputs, bool isFullScreen, bool isDark) {
  const platform::Color paper = platform::editorPaperColor(isDark);
  // Readiness is tested first, so an unready window is covered and opaque whatever its other
  // settings. Once ready, the default inputs give opacity 0.88 and a clear background in a normal
  // window, but 1.0 and paper in full screen.
  if (!inputs.isReadyForDisplay) return {true, 1.0, true, paper};
  if (isWindowSolid(inputs, isFullScreen)) return {false, 1.0, true, paper};
  return {false, inputs.windowOpacity, false, std::nullopt};
}

WindowTitleHider::~WindowTitleHider() {
  dropWindow();
  if (failSafe_) failSafe_->cancel();
}

void WindowTitleHider::dropWindow() {
  if (auto window = window_.lock(); window && listener_ != 0) window->removeListener(listener_);
  listener_ = 0;
  window_.reset();
}

void WindowTitleHider::observeWindow(std::shared_ptr<platform::WindowFacade> window) {
  if (window_.lock() == window) return;
  dropWindow();
  if (!window) return;
  window_ = window;
  std::weak_ptr<WindowTitleHider> weak = weak_from_this();
  auto reapply = [weak] {
    if (auto self = weak.lock()) self->reapplyWindowTransparency();
  };
  listener_ = window->addListener({.becameKey = reapply,
                                   .resized = reapply,
                                   .screenChanged = reapply,
                                   .enteredFullScreen = reapply,
                                   .exitedFullScreen = reapply});
  // Another window taken on during the wait does not restart the count, and once the time has
  // elapsed no new timer starts.
  if (!failSafe_ && !failSafeElapsed_) {
    failSafe_ = queue_.postAfter(kRevealFailSafe, [weak] {
      if (auto self = weak.lock()) {
        self->failSafe_.reset();
        self->failSafeElapsed_ = true;
        self->applyWindowAppearance();
      }
    });
  }
  applyWindowAppearance();
}

// With no window yet the inputs are just kept, and observeWindow applies them.
void WindowTitleHider::update(WindowTitleInputs inputs) {
  inputs_ = std::move(inputs);
  // Ready before the fail-safe: it has nothing left to lift.
  if (inputs_.isReadyForDisplay && failSafe_) {
    failSafe_->cancel();
    failSafe_.reset();
  }
  applyWindowAppearance();
}

void WindowTitleHider::applyWindowAppearance() {
  auto window = window_.lock();
  if (!window) return;
  WindowTitleInputs effective = inputs_;
  // An elapsed fail-safe counts as ready here only; inputs_ keeps the value it was given.
  effective.isReadyForDisplay = inputs_.isReadyForDisplay || failSafeElapsed_;
  const WindowLook look = windowLook(effective, window->isFullScreen(), window->isDark());
  if (window->title() != inputs_.title) window->setTitle(inputs_.title);
  window->setCoverShown(look.coverShown);
  window->setContentOpaque(!inputs_.hasEditorBackgroundImage);
  window->setOpaque(look.opaque);
  window->setBackground(look.background);
  window->setWindowOpacity(look.opacity);
}

void WindowTitleHider::reapplyWindowTransparency() {
  applyWindowAppearance();
  std::weak_ptr<WindowTitleHider> weak = weak_from_this();
  // One event gives five runs in all, and a further event adds its own. Each run reads the inputs
  // current at that time, so a late one cannot bring back an older look.
  for (platform::Seconds delay : kReapplyDelays) {
    queue_.postAfter(delay, [weak] {
      if (auto self = weak.lock()) self->applyWindowAppearance();
    });
  }
}

}  // namespace wrenloft
