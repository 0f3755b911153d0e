#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/executor.h"
#include "platform/core/main_queue.h"
#include "platform/core/observable.h"
#include "platform/core/observation_registrar.h"
#include "platform/core/task.h"
#include "platform/core/work_item.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"
#include "platform/web/web_extensions.h"
#include "web/blocking/blocking_configuration.h"
#include "web/blocking/blocking_runtime.h"
#include "web/blocking/package_store.h"

namespace wrenloft {

namespace platform {
class Defaults;
class FileSystem;
class Resources;
class WallClock;
class WebExtensionSupport;
class WebProfile;
class WebView;
struct WebViewConfiguration;
}  // namespace platform

// A browser web view as the coordinator knows it: the content controller its page uses. The
// browser session implements it for its main view, each popup and the floating player's view and
// keeps it alive; the coordinator holds it weakly.
class WebBlockingWebView {
 public:
  virtual ~WebBlockingWebView() = default;
  virtual std::shared_ptr<platform::ContentController> contentController() const = 0;
  // Whether the view lies in the key window (the extension host's focus follows it).
  virtual bool isInKeyWindow() const { return false; }
  // Calls `changed` after each change of the page's address or loading state, until called again;
  // an empty function ends it.
  virtual void observeAddressAndLoading(std::function<void()> changed) { (void)changed; }
  // The page view itself, as extensions are shown it.
  virtual platform::WebView* webView() const { return nullptr; }
};

// What the coordinator needs from the application around it.
struct WebBlockingCoordinatorServices {
  platform::Defaults& defaults;
  platform::MainQueue& mainQueue;          // the hourly timer
  platform::Executor& mainExecutor;        // the coordinator's tasks (the main thread)
  platform::Executor& storeExecutor;       // the package store's actor
  platform::FileSystem& fileSystem;
  const platform::WallClock& wallClock;    // "now" of update checks
  const platform::WebExtensionSupport& extensions;
  // Whether the application is the active one (automatic checks run only then).
  std::function<bool()> isApplicationActive;
  // Makes the package store from the seed resources; throws WebBlockingRuntimeError::unavailable
  // when they are missing. Used when no store is supplied.
  std::function<std::shared_ptr<WebBlockingPackageStore>()> makeBundledStore;
  // The full engine's pieces, where extensions are supported; the coordinator makes its own (the
  // extension runtime and hosts on the engine's controllers) where these are empty.
  std::function<std::shared_ptr<WebBlockingNativeRuntime>(const WebBlockingGeneration&,
                                                          const WebBlockingConfiguration&)>
      makeNativeRuntime;
  // A host on a fresh non-persistent data store, for the trial load of an install.
  std::function<std::shared_ptr<WebBlockingExtensionHost>()> makeThrowawayHost;
  // The browser's host, on the browser's data store.
  std::function<std::shared_ptr<WebBlockingExtensionHost>(platform::WebProfile&)> makeBrowserHost;
};

// User-visible texts of the coordinator.
namespace blocking_status {
inline constexpr const char* kInitial = "Filters will prepare when you open a website.";
inline constexpr const char* kPreparing = "Preparing filters\u2026";
inline constexpr const char* kReady = "Filters are ready.";
inline constexpr const char* kOff = "Blocking is off.";
inline constexpr const char* kCancelled = "Filter change cancelled. Current filters were kept.";
inline constexpr const char* kRestartFailed =
    "Filters could not restart. Open a website again to retry; existing pages were kept.";
inline constexpr const char* kReloadPending =
    "Filters are ready. Choose Apply and Reload to finish updating open pages.";
inline constexpr const char* kCheckFailedPrefix = "Update check failed. Current filters were kept. ";
inline constexpr const char* kDownloaded = "Updated filters downloaded. Apply and Reload when you\u2019re ready.";
inline constexpr const char* kUpToDate = "Filters are up to date.";
}  // namespace blocking_status

inline constexpr platform::Seconds kUpdateTimerInterval = 3600;

// The one object through which the browser uses content blocking: it prepares filters before the
// first page loads, commits a runtime into every registered web view, applies staged filters or
// rolls back on request, checks for updates and reports every outcome in its one-line `status`.
// Main thread only; its operations answer with Booleans and never throw to their callers.
class WebBlockingCoordinator : public std::enable_shared_from_this<WebBlockingCoordinator> {
 public:
  static std::shared_ptr<WebBlockingCoordinator> make(WebBlockingCoordinatorServices services,
                                                      std::shared_ptr<WebBlockingPackageStore> suppliedStore = nullptr);

  platform::ObservationRegistrar& registrar() { return registrar_; }

  // Observed state.
  const WebBlockingConfiguration& configuration() const { return configuration_.get(); }
  WebBlockingEngine engine() const { return engine_.get(); }
  const std::string& status() const { return status_.get(); }
  const std::optional<std::string>& version() const { return version_.get(); }
  const std::optional<std::string>& stagedVersion() const { return stagedVersion_.get(); }
  const std::optional<std::string>& previousVersion() const { return previousVersion_.get(); }
  const std::optional<platform::Timestamp>& lastCheck() const { return lastCheck_.get(); }
  bool isPreparing() const { return isPreparing_.get(); }
  bool isApplying() const { return isApplying_.get(); }
  bool isChecking() const { return isChecking_.get(); }
  bool hasUsedBrowser() const { return hasUsedBrowser_.get(); }
  bool needsReload() const { return needsReload_.get(); }
  bool canRollBack() const;
  // Whether the engine runs web extensions, so that the full engine can be installed.
  bool supportsFullEngine() const;

  // Configuration.
  void updateConfiguration(WebBlockingConfiguration configuration);
  bool addDomain(std::string_view text, bool toSiteExceptions);
  void removeDomain(std::string_view text, bool fromSiteExceptions);

  // Web views. Before a page view is made: its data store, the extension host's controller
  // (the host is made on that data store the first time) and the active filters.
  void configureWebViewConfiguration(platform::WebViewConfiguration& configuration, platform::WebProfile& dataStore);
  void registerWebView(const std::shared_ptr<WebBlockingWebView>& view);
  void unregisterWebView(const WebBlockingWebView& view);
  void updateNeedsReload();
  void markReloadPending();
  void cancelPendingActivation();
  // The browser clears this after reloading its pages following a successful apply.
  void setDocumentReloadPending(bool pending) { documentReloadPending_ = pending; }
  bool documentReloadPending() const { return documentReloadPending_; }

  // Before every page load: true when filters are in place and not being swapped. `dataStore` is
  // the browser's; the extension host is made on it when none exists yet.
  platform::Task<bool> prepareForNavigation(platform::WebProfile& dataStore);
  // "Apply and Reload" (rollback false) and "Roll Back and Reload" (true): true when a runtime
  // was swapped in (or only the pages lag behind) and the browser should reload its pages.
  platform::Task<bool> applyForReload(platform::WebProfile& dataStore, bool rollback);

  // Update checks.
  void checkForUpdates(bool userInitiated);
  void startUpdateTimer();
  platform::Task<void> refreshStoreVersions();

  // The package store in use, made from the seed resources on first use.
  std::shared_ptr<WebBlockingPackageStore> makeBundledPackageStore();

  // For the browser and tests: the installed runtime and the work in progress.
  const std::shared_ptr<WebBlockingRuntime>& activeRuntime() const { return active_; }
  bool isCommitting() const { return committing_; }
  bool rejectFailedCandidate() const { return rejectFailedCandidate_; }
  bool hasUpdateTimer() const { return updateTimer_.has_value(); }
  const WebBlockingActivationState& activation() const { return activation_; }
  // The browser's extension host, once made (only where extensions are supported).
  const std::shared_ptr<WebBlockingExtensionHost>& browserExtensionHost() const { return host_; }

 private:
  WebBlockingCoordinator(WebBlockingCoordinatorServices services, std::shared_ptr<WebBlockingPackageStore> store);

  platform::Task<bool> startPreparation();
  platform::Task<bool> runPreparation(platform::Uuid id);
  void finishPreparation(const platform::Uuid& id);
  platform::Task<bool> activateCandidate(std::optional<WebBlockingGeneration> candidate, bool allowsFallback,
                                         bool prefersCompatible);
  platform::Task<void> runUpdateCheck(bool userInitiated);
  void finishUpdateCheck();
  // Makes the host on `dataStore` where extensions are supported and it does not exist yet.
  const std::shared_ptr<WebBlockingExtensionHost>& extensionHost(platform::WebProfile& dataStore);
  bool isTicketCurrent(const WebBlockingActivationState::Ticket& ticket) const;
  WebBlockingRuntimeServices runtimeServices() const;
  std::size_t liveViewCount() const;
  bool computedNeedsReload() const;

  // Runs `work` on the store's actor and hands its result back to the awaiting task.
  template <class Work>
  auto onStore(Work work) {
    using Result = std::invoke_result_t<Work&>;
    return platform::spawn(services_.storeExecutor, runWork<Result>(std::function<Result()>(std::move(work))));
  }
  template <class Result>
  static platform::Task<Result> runWork(std::function<Result()> work) {
    co_return work();
  }

  WebBlockingCoordinatorServices services_;
  platform::ObservationRegistrar registrar_;
  platform::Observable<WebBlockingConfiguration> configuration_{registrar_, "configuration"};
  platform::Observable<WebBlockingEngine> engine_{registrar_, "engine", WebBlockingEngine::off};
  platform::Observable<std::string> status_{registrar_, "status", blocking_status::kInitial};
  platform::Observable<std::optional<std::string>> version_{registrar_, "version"};
  platform::Observable<std::optional<std::string>> stagedVersion_{registrar_, "stagedVersion"};
  platform::Observable<std::optional<std::string>> previousVersion_{registrar_, "previousVersion"};
  platform::Observable<std::optional<platform::Timestamp>> lastCheck_{registrar_, "lastCheck"};
  platform::Observable<bool> isPreparing_{registrar_, "isPreparing", false};
  platform::Observable<bool> isApplying_{registrar_, "isApplying", false};
  platform::Observable<bool> isChecking_{registrar_, "isChecking", false};
  platform::Observable<bool> hasUsedBrowser_{registrar_, "hasUsedBrowser", false};
  platform::Observable<bool> needsReload_{registrar_, "needsReload", false};

  std::shared_ptr<WebBlockingPackageStore> suppliedStore_;
  std::shared_ptr<WebBlockingPackageStore> store_;
  std::shared_ptr<WebBlockingRuntime> active_;
  std::shared_ptr<WebBlockingExtensionHost> host_;
  std::vector<std::pair<const WebBlockingWebView*, std::weak_ptr<WebBlockingWebView>>> views_;
  WebBlockingActivationState activation_;
  bool rejectFailedCandidate_ = false;
  bool committing_ = false;
  platform::Uuid cancellationID_ = platform::Uuid::random();
  std::optional<platform::TaskHandle<bool>> preparing_;
  std::optional<platform::Uuid> preparationID_;
  std::optional<platform::TaskHandle<void>> updateCheckTask_;
  bool documentReloadPending_ = false;
  std::optional<platform::WorkItemHandle> updateTimer_;
};

// The seed-resource store maker of the application: the store at "<browser folder>/Blocking".
std::function<std::shared_ptr<WebBlockingPackageStore>()> bundledPackageStoreMaker(
    const platform::Resources& resources, platform::FileSystem& fileSystem, const platform::WallClock& wallClock,
    std::string browserDirectory, WebBlockingFetch fetch);

}  // namespace wrenloft
