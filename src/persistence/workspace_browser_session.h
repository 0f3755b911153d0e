#pragma once

#include <functional>
#include <memory>

#include "platform/settings/defaults.h"
#include "platform/window/window_handle.h"

// The application's one browser session as the workspace holds it. The browser lives above the
// workspace, so the executable hands in a factory that makes the real one.
namespace wrenloft {

class WorkspaceBrowserSession {
 public:
  virtual ~WorkspaceBrowserSession() = default;

  // Installed once by the workspace: asked whether the browser may be shown in the focused
  // window; answers whether it was.
  virtual void setRequestShowInApp(std::function<bool()> handler) = 0;
  // The window the browser belongs to (held weakly); a floating video player becomes its child.
  virtual void attachHostWindow(const platform::WeakWindowHandle& window) = 0;
  // Asks again whether the browser holds the keyboard focus, after the focus may have moved.
  virtual void updateKeyboardFocus() {}
};

class WorkspaceBrowserSessionFactory {
 public:
  virtual ~WorkspaceBrowserSessionFactory() = default;
  virtual std::unique_ptr<WorkspaceBrowserSession> makeBrowserSession(platform::Defaults& defaults) = 0;
};

}  // namespace wrenloft
