/*
 * Builds the workspace's browser from the application's services and forwards the workspace's
 * calls to it. The factory makes the blocking coordinator first, then a session that reaches it
 * through an adapter, and wraps both in one object that shares ownership of them. The web profile
 * and the downloads are passed on as closures, so building the browser runs neither here.
 */
#include "web/browser/qt/application_browser.h"

#include "platform/core/clock.h"
#include "platform/fs/resources.h"
#include "platform/net/curl_transport.h"
#include "platform/net/https_client.h"
#include "platform/web/qt/qt_web_profile.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/update_sources.h"
#include "web/browser/blocking/coordinator_browser_blocking.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft {

ApplicationBrowser::ApplicationBrowser(std::shared_ptr<WebCompanionSession> session,
                                       std::shared_ptr<WebBlockingCoordinator> coordinator)
    : session_(std::move(session)), coordinator_(std::move(coordinator)) {}

ApplicationBrowser::~ApplicationBrowser() = default;

void ApplicationBrowser::setRequestShowInApp(std::function<bool()> handler) {
  session_->setRequestShowInApp(std::move(handler));
}

void ApplicationBrowser::attachHostWindow(const platform::WeakWindowHandle& window) { session_->setHostWindow(window); }

void ApplicationBrowser::updateKeyboardFocus() { session_->updateKeyboardFocus(); }

// The main queue and the background executor are dereferenced here, so both must be set. The
// initializers read the stored services, since the parameter has already been moved from.
ApplicationBrowserFactory::ApplicationBrowserFactory(Services services)
    : services_(std::move(services)),
      mainExecutor_(*services_.mainQueue),
      storeExecutor_(std::make_unique<platform::SerialExecutor>(*services_.background)) {}

ApplicationBrowserFactory::~ApplicationBrowserFactory() = default;

std::unique_ptr<WorkspaceBrowserSession> ApplicationBrowserFactory::makeBrowserSession(platform::Defaults& defaults) {
  platform::BackgroundExecutor& background = *services_.background;
  // Each download gets its own client and transport. The closure holds the background executor by
  // reference, so the executor must outlive whatever keeps the closure.
  WebBlockingFetch fetch = [&background](std::string url, std::size_t limit) {
    return downloadApproved(platform::HttpsClient(std::make_shared<platform::CurlHttpTransport>()), background,
                            std::move(url), limit);
  };
  auto coordinator = WebBlockingCoordinator::make(WebBlockingCoordinatorServices{
      defaults, *services_.mainQueue, mainExecutor_, *storeExecutor_, *services_.fileSystem, *services_.wallClock,
      *services_.extensions, services_.isApplicationActive,
      bundledPackageStoreMaker(*services_.resources, *services_.fileSystem, *services_.wallClock,
                               services_.browserDirectory, std::move(fetch)),
      nullptr, nullptr, nullptr});

  WebCompanionSession::Environment environment;
  environment.defaults = &defaults;
  environment.mainQueue = services_.mainQueue;
  environment.engine = services_.engine;
  environment.wallClock = services_.wallClock;
  environment.openExternal = services_.openExternal;
  // The two folder paths are copied into the closure, so it does not depend on the factory's
  // fields when it runs.
  environment.makeProfile = [profile = services_.profileDirectory, cache = services_.cacheDirectory] {
    return std::make_unique<platform::QtWebProfile>(WebCompanionSession::kWebsiteDataStoreIdentifier, profile, cache);
  };
  // The adapter takes a copy of the coordinator pointer, which leaves the original to be moved
  // into the browser below.
  auto session = WebCompanionSession::create(
      std::move(environment), std::make_shared<CoordinatorBrowserBlocking>(coordinator, mainExecutor_));
  auto browser = std::make_unique<ApplicationBrowser>(std::move(session), std::move(coordinator));
  // The caller owns the browser; the factory keeps only a plain pointer, set to the latest one
  // made.
  made_ = browser.get();
  return browser;
}

}  // namespace wrenloft
