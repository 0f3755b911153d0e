/*
 * Holds the blocking configuration, the registered web views and the ticket of the latest
 * activation request, and keeps the reload flag in step with them. Edits from addDomain and
 * removeDomain pass through updateConfiguration, which stores the new value and, when its
 * fingerprint changes, cancels the pending activation and recomputes the flag. The package store
 * and the browser's extension host are made on first need and then reused. A new page view
 * receives the host's controller and the active runtime's rules through
 * configureWebViewConfiguration before it is registered.
 */
#include "web/blocking/blocking_coordinator.h"

#include <algorithm>

#include "platform/format/json_reader.h"
#include "platform/fs/resources.h"
#include "platform/settings/defaults.h"
#include "platform/web/web_view.h"
#include "web/blocking/extension_host.h"
#include "web/blocking/native_runtime.h"
#include "web/blocking/seed_resources.h"

namespace wrenloft {
namespace {

// Bytes that do not parse are caught here; JSON that parses but has a wrong shape already becomes
// the default inside storedWebBlockingConfiguration.
WebBlockingConfiguration readStoredConfiguration(const platform::Defaults& defaults) {
  const auto data = defaults.data(kWebBlockingConfigurationKey);
  if (!data) return {};
  // Damaged or hostile data (nested past the reader's depth, numbers out of range) reads as the
  // default configuration.
  try {
    return storedWebBlockingConfiguration(
        platform::parseJson(std::string_view(reinterpret_cast<const char*>(data->data()), data->size())));
  } catch (const platform::JsonDecodeError&) {
    return {};
  }
}

}  // namespace

std::shared_ptr<WebBlockingCoordinator> WebBlockingCoordinator::make(WebBlockingCoordinatorServices services,
                                                                     std::shared_ptr<WebBlockingPackageStore> store) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<WebBlockingCoordinator>(new WebBlockingCoordinator(std::move(services), std::move(store)));
}

WebBlockingCoordinator::WebBlockingCoordinator(WebBlockingCoordinatorServices services,
                                               std::shared_ptr<WebBlockingPackageStore> store)
    : services_(std::move(services)), suppliedStore_(std::move(store)) {
  configuration_.set(readStoredConfiguration(services_.defaults));
  // The full engine's own pieces, unless the creator handed in others.
  const platform::WebExtensionSupport& extensions = services_.extensions;
  // The makers below capture the referenced services and a copy of `active`, never `this`. Copies
  // of them can thus outlive the coordinator, but not the extension support or the queue.
  platform::MainQueue& queue = services_.mainQueue;
  const std::function<bool()> active = services_.isApplicationActive;
  if (!services_.makeNativeRuntime) {
    services_.makeNativeRuntime = [&extensions, &queue](const WebBlockingGeneration& generation,
                                                        const WebBlockingConfiguration& configuration) {
      return std::make_shared<WebBlockingExtensionRuntime>(extensions, queue, generation, configuration);
    };
  }
  if (!services_.makeThrowawayHost) {
    services_.makeThrowawayHost = [&extensions, active] {
      return WebBlockingExtensionHost::makeThrowaway({extensions, active});
    };
  }
  if (!services_.makeBrowserHost) {
    services_.makeBrowserHost = [&extensions, active](platform::WebProfile& dataStore) {
      return WebBlockingExtensionHost::make({extensions, active}, dataStore);
    };
  }
}

bool WebBlockingCoordinator::canRollBack() const {
  // Read ahead of the busy flags, which are joined with `|` rather than `||`: short-circuiting
  // would skip reads, and an observer would then miss later changes of the skipped values.
  const bool hasPrevious = previousVersion().has_value();
  const bool busy = isApplying() | isPreparing() | isChecking();  // every read is observed
  return hasPrevious && !busy;
}

bool WebBlockingCoordinator::supportsFullEngine() const { return services_.extensions.supportsWebExtensions(); }

void WebBlockingCoordinator::updateConfiguration(WebBlockingConfiguration configuration) {
  if (configuration == configuration_.peek()) return;
  // Both fingerprints are taken before the set below, which replaces the old value.
  const std::string before = configurationFingerprint(configuration_.peek());
  const std::string after = configurationFingerprint(configuration);
  configuration_.set(configuration);
  try {
    // dump() throws for text that is not valid UTF-8, which the lists can contain because this
    // function does not check them.
    const std::string json = encodeWebBlockingConfiguration(configuration).dump();
    services_.defaults.setData(kWebBlockingConfigurationKey, std::vector<std::uint8_t>(json.begin(), json.end()));
  } catch (const nlohmann::json::exception&) {
    // Not stored; the configuration in memory still changes.
  }
  // A change that leaves the fingerprint alone is stored without disturbing a pending activation.
  if (before != after) {
    cancelPendingActivation();
    // This can also clear the flag: returning to the configuration the active runtime was built
    // with leaves nothing to reload, unless a document reload is still pending.
    needsReload_.set(computedNeedsReload());
  }
}

// Stores the canonical host, so "Example.com." is added as "example.com". A host already in the
// list also answers true; the copy then equals the current configuration and updateConfiguration
// returns at once.
bool WebBlockingCoordinator::addDomain(std::string_view text, bool toSiteExceptions) {
  const auto domain = normalizedBlockingDomain(text);
  if (!domain) return false;
  WebBlockingConfiguration copy = configuration_.peek();
  auto& list = toSiteExceptions ? copy.siteExceptions : copy.blockedDomains;
  if (std::find(list.begin(), list.end(), *domain) == list.end()) list.push_back(*domain);
  updateConfiguration(std::move(copy));
  return true;
}

void WebBlockingCoordinator::removeDomain(std::string_view text, bool fromSiteExceptions) {
  WebBlockingConfiguration copy = configuration_.peek();
  auto& list = fromSiteExceptions ? copy.siteExceptions : copy.blockedDomains;
  // Compares the raw text without normalising it, so an entry stored in a non-canonical form can
  // still be removed. Repeated copies of it go together.
  std::erase_if(list, [&](const std::string& entry) { return entry == text; });
  updateConfiguration(std::move(copy));
}

// A store once chosen is kept for later calls, and a supplied one wins over the maker. If the
// maker throws, `store_` stays empty and the next call tries again.
std::shared_ptr<WebBlockingPackageStore> WebBlockingCoordinator::makeBundledPackageStore() {
  if (store_) return store_;
  if (suppliedStore_) return store_ = suppliedStore_;
  if (!services_.makeBundledStore) throw WebBlockingRuntimeError::unavailable();
  return store_ = services_.makeBundledStore();
}

// The data store matters only to the call that makes the host; later calls return the same host
// whatever profile they pass. The result refers to the member and may hold null.
const std::shared_ptr<WebBlockingExtensionHost>& WebBlockingCoordinator::extensionHost(
    platform::WebProfile& dataStore) {
  if (!host_ && services_.extensions.supportsWebExtensions() && services_.makeBrowserHost) {
    host_ = services_.makeBrowserHost(dataStore);
  }
  return host_;
}

void WebBlockingCoordinator::configureWebViewConfiguration(platform::WebViewConfiguration& configuration,
                                                           platform::WebProfile& dataStore) {
  configuration.profile = &dataStore;
  if (const auto& host = extensionHost(dataStore)) configuration.webExtensionController = host->sharedController();
  // Without an active runtime the view still gets its profile and any controller, but no rules
  // from here.
  if (active_ && configuration.contentController) {
    active_->installation.installBlockingRules(active_->lists, active_->scripts, configuration.contentController);
  }
}

void WebBlockingCoordinator::registerWebView(const std::shared_ptr<WebBlockingWebView>& view) {
  if (!view) return;
  // Registering a view again replaces its entry. This also drops an expired entry whose address a
  // new view has come to reuse.
  std::erase_if(views_, [&](const auto& entry) { return entry.first == view.get(); });
  views_.emplace_back(view.get(), view);
  // Registration never makes the host; an existing one learns of the new tab.
  if (host_) host_->openTab(view);
}

void WebBlockingCoordinator::unregisterWebView(const WebBlockingWebView& view) {
  // Matching by address needs no lock on the weak pointer, so an entry that has already expired is
  // found as well.
  std::erase_if(views_, [&](const auto& entry) { return entry.first == &view; });
  // With no page left, none can lag behind the filters. The flag may still stay true when the
  // active runtime's fingerprint differs from the configuration's.
  if (liveViewCount() == 0) {
    documentReloadPending_ = false;
    updateNeedsReload();
  }
  if (host_) host_->closeTab(view);
}

// Expired entries can linger in `views_`, so its size would overstate the number of open views.
std::size_t WebBlockingCoordinator::liveViewCount() const {
  return static_cast<std::size_t>(
      std::count_if(views_.begin(), views_.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

bool WebBlockingCoordinator::computedNeedsReload() const {
  if (documentReloadPending_) return true;
  return active_ && configurationFingerprint(active_->configuration) != configurationFingerprint(configuration_.peek());
}

void WebBlockingCoordinator::updateNeedsReload() { needsReload_.set(computedNeedsReload()); }

void WebBlockingCoordinator::markReloadPending() {
  // With no live view there is nothing to reload, so the status text is left alone too.
  if (liveViewCount() == 0) return;
  documentReloadPending_ = true;
  needsReload_.set(true);
  status_.set(blocking_status::kReloadPending);
}

void WebBlockingCoordinator::cancelPendingActivation() {
  // A commit under way is not interrupted: its ticket stays current and the preparation keeps
  // running.
  if (committing_) return;
  cancellationID_ = platform::Uuid::random();
  // The new nonce outdates tickets already handed out, even if the same id is requested again
  // later. Clearing the id alone would let such an old ticket match once more.
  activation_.nonce = platform::Uuid::random();
  activation_.requestedID.reset();
  if (preparing_) preparing_->cancel();
}

// An empty requestedID equals no id, so right after a cancellation no ticket is current.
bool WebBlockingCoordinator::isTicketCurrent(const WebBlockingActivationState::Ticket& ticket) const {
  return activation_.nonce == ticket.nonce && activation_.requestedID == ticket.id;
}

WebBlockingRuntimeServices WebBlockingCoordinator::runtimeServices() const {
  // The constructor has filled both makers by now, so neither is passed on empty.
  return {services_.fileSystem, services_.extensions, services_.makeNativeRuntime, services_.makeThrowawayHost};
}

std::function<std::shared_ptr<WebBlockingPackageStore>()> bundledPackageStoreMaker(
    const platform::Resources& resources, platform::FileSystem& fileSystem, const platform::WallClock& wallClock,
    std::string browserDirectory, WebBlockingFetch fetch) {
  // Resources, file system and clock are captured by reference and must outlive the returned
  // function. Each call reads the setup anew and builds another store; the coordinator gets a
  // single one by keeping the first result.
  return [&resources, &fileSystem, &wallClock, root = std::move(browserDirectory) + "/Blocking",
          fetch = std::move(fetch)]() -> std::shared_ptr<WebBlockingPackageStore> {
    auto setup = bundledStoreSetup(resources, fileSystem, root);
    if (!setup) throw WebBlockingRuntimeError::unavailable();
    return std::make_shared<WebBlockingPackageStore>(fileSystem, wallClock, std::move(*setup), fetch);
  };
}

}  // namespace wrenloft
