/*
 * Shows the browser's web views to a blocking extension as tabs of a single window and turns down
 * its requests to act on them. Views come in through openTab and leave through closeTab, and both
 * report the change to the contexts loaded in the controller. Focus notifications and each view's
 * address and loading observer feed the same contexts. The tab list is the shared state: whether a
 * window exists, which tab is active and whether the window has focus are worked out from it on
 * demand. Callbacks hold hosts and tabs weakly, so they do not extend their lives.
 */
#include "web/blocking/extension_host.h"

#include <algorithm>

namespace wrenloft {

platform::WebExtensionError makeBrowserControlsError() {
  return {kBrowserControlsErrorDomain, kBrowserControlsErrorCode, kBrowserControlsRefusal};
}

std::shared_ptr<WebBlockingExtensionHost> WebBlockingExtensionHost::make(Services services,
                                                                         platform::WebProfile& dataStore) {
  return makeOn(std::move(services), dataStore, nullptr);
}

std::shared_ptr<WebBlockingExtensionHost> WebBlockingExtensionHost::makeThrowaway(Services services) {
  std::unique_ptr<platform::WebProfile> store = services.extensions.makeNonPersistentDataStore();
  if (!store) return nullptr;
  // The reference is taken before the pointer is moved; moving the unique_ptr does not move the
  // profile itself, so it stays valid.
  platform::WebProfile& dataStore = *store;
  return makeOn(std::move(services), dataStore, std::move(store));
}

std::shared_ptr<WebBlockingExtensionHost> WebBlockingExtensionHost::makeOn(
    Services services, platform::WebProfile& dataStore, std::unique_ptr<platform::WebProfile> ownDataStore) {
  // The extensions and the pages they open keep nothing between launches and see only this store.
  platform::WebExtensionControllerConfiguration configuration =
      platform::WebExtensionControllerConfiguration::nonPersistent();
  // The store is set both here and in the page configuration below, so that the extension's
  // website data and its own pages share one profile.
  configuration.defaultWebsiteDataStore = &dataStore;
  platform::WebViewConfiguration pages;
  pages.profile = &dataStore;
  configuration.webViewConfiguration = pages;
  std::shared_ptr<platform::WebExtensionController> controller = services.extensions.makeController(configuration);
  if (!controller) return nullptr;
  // The constructor is private, which rules out make_shared. Only the callback is moved out of
  // services, so services.extensions can still be used below.
  std::shared_ptr<WebBlockingExtensionHost> host(new WebBlockingExtensionHost(
      std::move(services.isApplicationActive), std::move(controller), std::move(ownDataStore)));
  if (platform::WindowFocusNotifications* focus = services.extensions.windowFocusNotifications()) {
    // The observation ends with the host, which drops its token.
    host->focusObservation_ = focus->observe([weak = std::weak_ptr<WebBlockingExtensionHost>(host)] {
      // The host owns the observation token, so a strong capture here would form a cycle and the
      // host would never be destroyed.
      if (const auto live = weak.lock()) live->focusChanged();
    });
  }
  return host;
}

// ownDataStore_ is declared before controller_ and is therefore destroyed after it; swapping the
// two members would free the store while the controller still refers to it.
WebBlockingExtensionHost::WebBlockingExtensionHost(std::function<bool()> isApplicationActive,
                                                   std::shared_ptr<platform::WebExtensionController> controller,
                                                   std::unique_ptr<platform::WebProfile> ownDataStore)
    : isApplicationActive_(std::move(isApplicationActive)),
      ownDataStore_(std::move(ownDataStore)),
      controller_(std::move(controller)) {
  controller_->setDelegate(this);
}

WebBlockingExtensionHost::~WebBlockingExtensionHost() {
  // sharedController hands out shared ownership, so the controller may outlive the host and must
  // not keep a raw pointer to it.
  controller_->setDelegate(nullptr);
  // Contexts may still hold tabs after the host is gone, so observation is ended here and not left
  // to the tabs' destructors.
  for (const auto& [view, tab] : tabsByView_) tab->stopObserving();
}

// ---- the delegate's and the window's answers

std::vector<std::shared_ptr<platform::WebExtensionWindow>> WebBlockingExtensionHost::openWindows(
    const platform::WebExtensionContext&) {
  // The window exists only while it has tabs, which matches closeTab reporting the window closed
  // along with the last one.
  if (tabsByView_.empty()) return {};
  return {shared_from_this()};
}

std::shared_ptr<platform::WebExtensionWindow> WebBlockingExtensionHost::focusedWindow(
    const platform::WebExtensionContext&) {
  return currentFocusedWindow();
}

void WebBlockingExtensionHost::openNewWindow(
    const platform::WebExtensionContext&,
    std::function<void(std::shared_ptr<platform::WebExtensionWindow>, std::optional<platform::WebExtensionError>)>
        done) {
  // Answers immediately with no window and the refusal; an empty callback is skipped because
  // calling it would throw.
  if (done) done(nullptr, makeBrowserControlsError());
}

void WebBlockingExtensionHost::openNewTab(
    const platform::WebExtensionContext&,
    std::function<void(std::shared_ptr<platform::WebExtensionTab>, std::optional<platform::WebExtensionError>)> done) {
  if (done) done(nullptr, makeBrowserControlsError());
}

std::vector<std::shared_ptr<platform::WebExtensionTab>> WebBlockingExtensionHost::tabs(
    const platform::WebExtensionContext&) const {
  std::vector<std::shared_ptr<platform::WebExtensionTab>> all;
  all.reserve(tabsByView_.size());
  for (const auto& [view, tab] : tabsByView_) all.push_back(tab);
  return all;
}

std::shared_ptr<platform::WebExtensionTab> WebBlockingExtensionHost::activeTab(
    const platform::WebExtensionContext&) const {
  return activeTab();
}

platform::WebExtensionWindowType WebBlockingExtensionHost::windowType(const platform::WebExtensionContext&) const {
  return platform::WebExtensionWindowType::normal;
}

bool WebBlockingExtensionHost::isPrivate(const platform::WebExtensionContext&) const { return false; }

// ---- focus

std::shared_ptr<platform::WebExtensionWindow> WebBlockingExtensionHost::currentFocusedWindow() const {
  // A missing callback counts as an inactive application, so no window is then reported as
  // focused.
  if (!isApplicationActive_ || !isApplicationActive_()) return nullptr;
  const bool keyTab = std::any_of(tabsByView_.begin(), tabsByView_.end(),
                                  [](const auto& entry) { return entry.second->isInKeyWindow(); });
  if (!keyTab) return nullptr;
  // In a const method shared_from_this yields a pointer to const, while the extension interface
  // takes a mutable window.
  return std::const_pointer_cast<WebBlockingExtensionHost>(shared_from_this());
}

std::shared_ptr<WebBlockingExtensionTab> WebBlockingExtensionHost::activeTab() const {
  // Unlike the focused window, the active tab does not ask whether the application is active.
  for (const auto& [view, tab] : tabsByView_) {
    if (tab->isInKeyWindow()) return tab;
  }
  // With no tab in the key window, the one registered earliest stands in.
  if (tabsByView_.empty()) return nullptr;
  return tabsByView_.front().second;
}

void WebBlockingExtensionHost::syncFocusedWindow(platform::WebExtensionContext& context) {
  const std::shared_ptr<platform::WebExtensionWindow> focused = currentFocusedWindow();
  // Reports only a real change, so repeated notifications stay silent. A null pointer tells the
  // context that the window lost focus.
  if (context.focusedWindow() == focused) return;
  context.didFocusWindow(focused);
}

void WebBlockingExtensionHost::focusChanged() {
  for (const auto& context : controller_->extensionContexts()) syncFocusedWindow(*context);
}

// ---- tabs

void WebBlockingExtensionHost::announceTabs(platform::WebExtensionContext& context) {
  // Can be called repeatedly: only what the context does not yet know is reported. If it knows two
  // tabs and a third is registered, it gets one didOpenTab and no didOpenWindow.
  if (tabsByView_.empty()) return;
  const std::shared_ptr<platform::WebExtensionWindow> self = shared_from_this();
  const auto windows = context.openWindows();
  if (std::find(windows.begin(), windows.end(), self) == windows.end()) context.didOpenWindow(self);
  const auto known = context.openTabs();
  for (const auto& [view, tab] : tabsByView_) {
    const std::shared_ptr<platform::WebExtensionTab> each = tab;
    if (std::find(known.begin(), known.end(), each) == known.end()) context.didOpenTab(each);
  }
  // Comes last, so that the context has heard of the window before it is told that the window has
  // focus.
  syncFocusedWindow(context);
}

void WebBlockingExtensionHost::openTab(const std::shared_ptr<WebBlockingWebView>& view) {
  if (!view) return;
  const auto registered = [&](const auto& entry) { return entry.first == view.get(); };
  // A view is identified by its address, and registering it twice has no effect.
  if (std::any_of(tabsByView_.begin(), tabsByView_.end(), registered)) return;
  std::shared_ptr<WebBlockingExtensionTab> tab(new WebBlockingExtensionTab(view, weak_from_this()));
  // Observation needs weak_from_this, which works only once a shared_ptr owns the tab, so it
  // cannot start in the constructor.
  tab->startObserving();
  tabsByView_.emplace_back(view.get(), tab);
  for (const auto& context : controller_->extensionContexts()) announceTabs(*context);
}

void WebBlockingExtensionHost::closeTab(const WebBlockingWebView& view) {
  const auto found =
      std::find_if(tabsByView_.begin(), tabsByView_.end(), [&](const auto& entry) { return entry.first == &view; });
  if (found == tabsByView_.end()) return;
  // This copy keeps the tab alive after the erase, because the contexts are still to be told about
  // it.
  const std::shared_ptr<WebBlockingExtensionTab> tab = found->second;
  tab->stopObserving();
  // Erased before the contexts are notified, so that one asking for the tabs in response no longer
  // sees it. With two tabs, closing one leaves windowIsClosing false; closing the second makes it
  // true and the window is reported closed too.
  tabsByView_.erase(found);
  const bool windowIsClosing = tabsByView_.empty();
  const std::shared_ptr<platform::WebExtensionWindow> self = shared_from_this();
  for (const auto& context : controller_->extensionContexts()) {
    context->didCloseTab(tab, windowIsClosing);
    if (windowIsClosing) context->didCloseWindow(self);
    // The closed tab may have been the one in the key window, so focus is worked out again.
    syncFocusedWindow(*context);
  }
}

void WebBlockingExtensionHost::tabPropertiesChanged(const std::shared_ptr<WebBlockingExtensionTab>& tab) {
  for (const auto& context : controller_->extensionContexts()) {
    context->didChangeTabProperties(kBlockingTabChangedProperties, tab);
  }
}

// ---- a tab

WebBlockingExtensionTab::WebBlockingExtensionTab(std::weak_ptr<WebBlockingWebView> view,
                                                 std::weak_ptr<WebBlockingExtensionHost> host)
    : view_(std::move(view)), host_(std::move(host)) {}

// Covers a tab dropped without closeTab; after closeTab this call does nothing.
WebBlockingExtensionTab::~WebBlockingExtensionTab() { stopObserving(); }

bool WebBlockingExtensionTab::isInKeyWindow() const {
  const auto view = view_.lock();
  return view && view->isInKeyWindow();
}

void WebBlockingExtensionTab::startObserving() {
  const auto view = view_.lock();
  // With the view already gone, observing_ stays false and there is nothing to undo later.
  if (!view) return;
  observing_ = true;
  view->observeAddressAndLoading([weak = weak_from_this()] {
    if (const auto tab = weak.lock()) tab->propertiesChanged();
  });
}

void WebBlockingExtensionTab::stopObserving() {
  // The flag makes a second call harmless. A context may keep a closed tab for a while, and its
  // late destructor must not clear the observer that a newer tab has set on the same view.
  if (!std::exchange(observing_, false)) return;
  if (const auto view = view_.lock()) view->observeAddressAndLoading({});
}

void WebBlockingExtensionTab::propertiesChanged() {
  const auto host = host_.lock();
  // Drops a report that arrives after observation has stopped or after the host is gone.
  if (!host || !observing_) return;
  host->tabPropertiesChanged(shared_from_this());
}

std::shared_ptr<platform::WebExtensionWindow> WebBlockingExtensionTab::window(
    const platform::WebExtensionContext&) const {
  // Null once the host has been destroyed, since the tab does not keep its window alive.
  return host_.lock();
}

platform::WebView* WebBlockingExtensionTab::webView(const platform::WebExtensionContext&) const {
  const auto view = view_.lock();
  // The raw pointer belongs to the view; the temporary lock ends on return, so the pointer is
  // valid only as long as others keep the view alive.
  return view ? view->webView() : nullptr;
}

// The extension may watch the pages, never act on them: the writer's page stays as it is.
void WebBlockingExtensionTab::loadUrl(const std::string&, const platform::WebExtensionContext&,
                                      platform::WebExtensionDone done) {
  if (done) done(makeBrowserControlsError());
}

void WebBlockingExtensionTab::reload(bool, const platform::WebExtensionContext&, platform::WebExtensionDone done) {
  if (done) done(makeBrowserControlsError());
}

void WebBlockingExtensionTab::goBack(const platform::WebExtensionContext&, platform::WebExtensionDone done) {
  if (done) done(makeBrowserControlsError());
}

void WebBlockingExtensionTab::goForward(const platform::WebExtensionContext&, platform::WebExtensionDone done) {
  if (done) done(makeBrowserControlsError());
}

// A close request does not touch the host's tab list; a tab leaves it through the host's closeTab.
void WebBlockingExtensionTab::close(const platform::WebExtensionContext&, platform::WebExtensionDone done) {
  if (done) done(makeBrowserControlsError());
}

}  // namespace wrenloft
