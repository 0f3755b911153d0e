#pragma once

#include <functional>
#include <memory>
#include <string>

#include "persistence/workspace_browser_session.h"
#include "platform/core/executor.h"

namespace wrenloft {

namespace platform {
class BackgroundExecutor;
class FileSystem;
class MainQueue;
class Resources;
class WallClock;
class WebEngine;
class WebExtensionSupport;
}  // namespace platform

class CoordinatorBrowserBlocking;
class WebBlockingCoordinator;
class WebCompanionSession;

// The application's one browser as the workspace keeps it: the session over the page engine, the
// persistent profile and the content-blocking coordinator.
class ApplicationBrowser final : public WorkspaceBrowserSession {
 public:
  ApplicationBrowser(std::shared_ptr<WebCompanionSession> session, std::shared_ptr<WebBlockingCoordinator> coordinator);
  ~ApplicationBrowser() override;

  void setRequestShowInApp(std::function<bool()> handler) override;
  void attachHostWindow(const platform::WeakWindowHandle& window) override;
  void updateKeyboardFocus() override;

  const std::shared_ptr<WebCompanionSession>& session() const { return session_; }
  const std::shared_ptr<WebBlockingCoordinator>& coordinator() const { return coordinator_; }

 private:
  std::shared_ptr<WebCompanionSession> session_;
  std::shared_ptr<WebBlockingCoordinator> coordinator_;
};

// Makes the application's browser the first time the workspace asks, and keeps a pointer to it for
// the panes and the settings page. Everything it is given must outlive it.
class ApplicationBrowserFactory final : public WorkspaceBrowserSessionFactory {
 public:
  struct Services {
    platform::MainQueue* mainQueue = nullptr;
    platform::BackgroundExecutor* background = nullptr;  // the package store's actor and downloads
    platform::FileSystem* fileSystem = nullptr;
    const platform::WallClock* wallClock = nullptr;
    const platform::Resources* resources = nullptr;
    platform::WebEngine* engine = nullptr;
    const platform::WebExtensionSupport* extensions = nullptr;
    std::function<bool()> isApplicationActive;
    std::function<bool(const std::string& address)> openExternal;
    // The browser's folders: "Blocking" and "History.json" go in the first, the profile's
    // storage and cache in the others.
    std::string browserDirectory;
    std::string profileDirectory;
    std::string cacheDirectory;
  };

  explicit ApplicationBrowserFactory(Services services);
  ~ApplicationBrowserFactory() override;

  std::unique_ptr<WorkspaceBrowserSession> makeBrowserSession(platform::Defaults& defaults) override;

  // The browser made, none before the workspace asked.
  ApplicationBrowser* browser() const { return made_; }

 private:
  Services services_;
  platform::MainExecutor mainExecutor_;
  std::unique_ptr<platform::SerialExecutor> storeExecutor_;
  ApplicationBrowser* made_ = nullptr;
};

}  // namespace wrenloft
