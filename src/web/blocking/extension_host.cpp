#include "web/blocking/extension_host.h"

#include <algorithm>

namespace wrenloft {

platform::WebExtensionError makeBrowserControlsError() {
  return {kBrowserControlsErrorDomain, kBrowserControlsErrorCode, kBrowserControlsRefusal};
}

WebBlockingBrowserExtensionHost::WebBlockingBrowserExtensionHost(
    std::shared_ptr<platform::WebExtensionController> controller, std::function<bool()> isApplicationActive,
    platform::WindowFocusNotifications* focus)
    : controller_(std::move(controller)), isApplicationActive_(std::move(isApplicationActive)) {
  controller_->setDelegate(this);
  // The observation ends with the host, which drops its token.
  if (focus) focusObservation_ = focus->observe([this] { focusChanged(); });
}

WebBlockingBrowserExtensionHost::~WebBlockingBrowserExtensionHost() {
  controller_->setDelegate(nullptr);
  for (const Tab& tab : tabs_) {
    if (const auto view = tab.view.lock()) view->observeAddressAndLoading({});
  }
}

void WebBlockingBrowserExtensionHost::extensionRequested(
    platform::WebExtensionRequest, std::optional<platform::WebExtensionTabId>,
    std::function<void(std::optional<platform::WebExtensionError>)> done) {
  // The extension may watch the pages, never act on them: the writer's page stays as it is.
  if (done) done(makeBrowserControlsError());
}

bool WebBlockingBrowserExtensionHost::hasFocusedWindow() const {
  if (!isApplicationActive_ || !isApplicationActive_()) return false;
  return std::any_of(tabs_.begin(), tabs_.end(), [](const Tab& tab) {
    const auto view = tab.view.lock();
    return view && view->isInKeyWindow();
  });
}

std::optional<platform::WebExtensionTabId> WebBlockingBrowserExtensionHost::activeTab() const {
  for (const Tab& tab : tabs_) {
    const auto view = tab.view.lock();
    if (view && view->isInKeyWindow()) return tab.id;
  }
  if (tabs_.empty()) return std::nullopt;
  return tabs_.front().id;
}

void WebBlockingBrowserExtensionHost::syncFocusedWindow(platform::WebExtensionContext& context) {
  const bool focused = hasFocusedWindow();
  if (context.isWindowFocused() != focused) context.didFocusWindow(focused);
}

void WebBlockingBrowserExtensionHost::announceTabs(platform::WebExtensionContext& context) {
  if (tabs_.empty()) return;
  if (!context.knowsWindow()) context.didOpenWindow();
  for (const Tab& tab : tabs_) {
    if (!context.knowsTab(tab.id)) context.didOpenTab(tab.id);
  }
  syncFocusedWindow(context);
}

void WebBlockingBrowserExtensionHost::openTab(const std::shared_ptr<WebBlockingWebView>& view) {
  if (!view || std::any_of(tabs_.begin(), tabs_.end(), [&](const Tab& tab) { return tab.id == view.get(); })) return;
  tabs_.push_back(Tab{view.get(), view});
  // The host stops the observation when the tab closes or the host goes.
  view->observeAddressAndLoading([this, id = view.get()] { tabPropertiesChanged(*id); });
  for (const auto& context : controller_->extensionContexts()) announceTabs(*context);
}

void WebBlockingBrowserExtensionHost::closeTab(const WebBlockingWebView& view) {
  const auto found = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& tab) { return tab.id == &view; });
  if (found == tabs_.end()) return;
  if (const auto live = found->view.lock()) live->observeAddressAndLoading({});
  tabs_.erase(found);
  const bool closing = tabs_.empty();
  for (const auto& context : controller_->extensionContexts()) {
    context->didCloseTab(&view, closing);
    if (closing) context->didCloseWindow();
    syncFocusedWindow(*context);
  }
}

void WebBlockingBrowserExtensionHost::focusChanged() {
  for (const auto& context : controller_->extensionContexts()) syncFocusedWindow(*context);
}

void WebBlockingBrowserExtensionHost::tabPropertiesChanged(const WebBlockingWebView& view) {
  if (std::none_of(tabs_.begin(), tabs_.end(), [&](const Tab& tab) { return tab.id == &view; })) return;
  for (const auto& context : controller_->extensionContexts()) context->didChangeTabProperties(&view);
}

}  // namespace wrenloft
