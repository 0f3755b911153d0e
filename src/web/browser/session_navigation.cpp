// Page loading: typed text to a request, the coordinator's go-ahead, the main page view and its
// observations, the navigation and UI decisions for every page view, and the visits recorded.
#include <chrono>

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/format/timestamp.h"
#include "platform/web/web_profile.h"
#include "web/browser/browser_blocking.h"
#include "web/browser/web_companion_popup.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft {

using platform::WebView;
using platform::WebViewProperty;

// Typed text that addressOrSearchURL can turn into neither an address nor a search leaves the
// current page alone and only shows a message. The result still goes through navigate, so it meets
// the same address and engine checks as any other request.
void WebCompanionSession::submitAddressOrSearch(std::string_view text) {
  const std::optional<platform::Url> url = addressOrSearchURL(text, searchEngine_.peek());
  if (!url) {
    setMessage(kNotSearchOrAddress);
    return;
  }
  navigate(url->text());
}

// Video tokens are retired before the first check, so this happens even when the request is then
// refused. The refusals below leave a request that is already waiting untouched.
void WebCompanionSession::navigate(std::string_view address) {
  retireVideoTokens();
  if (isClearing()) return;
  const std::optional<platform::Url> url = normalizedWebsiteAddress(address);
  if (!url) {
    setMessage(kNotWebAddress);
    return;
  }
  // An engine that cannot start would take the whole window with it: the pane says why instead.
  if (std::optional<std::string> failure = engineStartFailure()) {
    setMessage(std::move(failure));
    return;
  }
  setMessage(std::nullopt);
  // Renews navigationID_ before performNavigation copies it; the other way round, the new request
  // would hold a stale token and its own callback would drop it.
  cancelNavigation();
  performNavigation(*url);
}

// Stops a waiting request in two ways: the shared flag reaches the callback that holds it, and the
// new navigationID_ outdates whatever copied the old one, including a running
// applyBlockingAndReload. Calling it with nothing waiting only renews the token.
void WebCompanionSession::cancelNavigation() {
  navigationID_ = platform::Uuid::random();
  if (navigationTask_) *navigationTask_ = true;
  navigationTask_.reset();
}

// The load itself happens in the callback, once the coordinator has answered. Until then
// navigationTask_ holds the flag through which cancelNavigation can stop it.
void WebCompanionSession::performNavigation(const platform::Url& url) {
  auto cancelled = std::make_shared<bool>(false);
  navigationTask_ = cancelled;
  const platform::Uuid token = navigationID_;
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  blocking_->prepareForNavigation(dataStore(), [weak, cancelled, token, url](bool allowed) {
    auto session = weak.lock();
    if (!session) return;
    // A newer request, a cancellation, a reset or a clearing run wins over this one.
    if (*cancelled || session->navigationID_ != token || session->isClearing()) return;
    // The wait is over whichever way the answer went, so the flag is dropped before the outcome is
    // handled.
    session->navigationTask_.reset();
    if (!allowed) {
      session->setMessage(session->blocking_->status());
      return;
    }
    // The main view is made on the first allowed request, so a refused one creates no view.
    WebView& view = session->webView_ ? *session->webView_ : session->makeWebView();
    view.load({.url = url.text(), .timeoutSeconds = 60});
  });
}

// The order matters: blocking is put into the configuration before the engine builds the view from
// it, and webView_ is set before the observer runs, because observeMainView ignores a view that is
// not the current one.
WebView& WebCompanionSession::makeWebView() {
  platform::WebViewConfiguration configuration;
  blocking_->configureWebViewConfiguration(configuration, dataStore());
  // Scripts cannot open windows without a user action; requests that do come through are judged in
  // createWebView.
  configuration.javaScriptCanOpenWindowsAutomatically = false;
  std::unique_ptr<WebView> made = env_.engine->makeWebView(configuration);
  WebView& view = *made;
  applyUserAgent();
  view.setDelegate(this);
  webView_ = std::move(made);
  webViewId_.set(&view);
  blocking_->registerWebView(view);
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  view.setPropertyObserver([weak, &view](WebViewProperty property) {
    if (auto session = weak.lock()) session->observeMainView(view, property);
  });
  // Reads each observed property once, so the published values match the new view without waiting
  // for its first change.
  for (WebViewProperty property : {WebViewProperty::title, WebViewProperty::url, WebViewProperty::isLoading,
                                   WebViewProperty::estimatedProgress, WebViewProperty::canGoBack,
                                   WebViewProperty::canGoForward}) {
    observeMainView(view, property);
  }
  return view;
}

// Copies one property of the view into the published state. The identity check drops a late notice
// from a view that has been replaced.
void WebCompanionSession::observeMainView(WebView& view, WebViewProperty property) {
  if (&view != webView_.get()) return;
  switch (property) {
    case WebViewProperty::title: title_.set(view.title().value_or(kStartTitle)); break;
    case WebViewProperty::url:
      // An address change counts as navigation even when no load started. An
      // applyBlockingAndReload that began earlier then marks its reload as pending instead of
      // reloading the new page.
      browserNavigationID_ = platform::Uuid::random();
      address_.set(view.url().value_or(""));
      // Catches address changes inside a page that has already finished, such as a script moving
      // to another entry. During a load the visit is left to didFinishNavigation.
      if (historyPageFinished_ && !view.isLoading()) recordVisit(view);
      break;
    case WebViewProperty::isLoading: isLoading_.set(view.isLoading()); break;
    case WebViewProperty::estimatedProgress: progress_.set(view.estimatedProgress()); break;
    case WebViewProperty::canGoBack: canGoBack_.set(view.canGoBack()); break;
    case WebViewProperty::canGoForward: canGoForward_.set(view.canGoForward()); break;
  }
}

// Both the url observer and didFinishNavigation come here, often for the same address, so a repeat
// of the last recorded one is skipped. Going from A to B and back to A within a page still gives
// three visits, because only the latest address is compared.
void WebCompanionSession::recordVisit(WebView& view) {
  if (&view != webView_.get() || isClearing()) return;
  const std::optional<std::string> url = view.url();
  if (!url || url == lastHistoryAddress_ || !normalizedWebsiteAddress(*url)) return;
  lastHistoryAddress_ = url;
  const platform::SystemWallClock systemClock;
  // The environment's clock takes precedence; the system clock serves when none is set.
  const platform::WallClock& clock = env_.wallClock ? *env_.wallClock : systemClock;
  history().record(*url, platform::referenceSeconds(platform::timestampFrom(clock.now())));
}

// Finds a popup by the identity of its view. Null means the main view or a view no longer in
// popups_, and callers use that to tell popups apart.
WebCompanionPopup* WebCompanionSession::popupFor(const WebView& view) const {
  for (const auto& popup : popups_) {
    if (&popup->webView() == &view) return popup.get();
  }
  return nullptr;
}

// Does nothing while filters are being applied. Otherwise a waiting request is cancelled first, or
// its load could later replace the page the user went back to.
void WebCompanionSession::goBack() {
  if (blocking_->isApplying()) return;
  cancelNavigation();
  retireVideoTokens();
  if (webView_) webView_->goBack();
}

void WebCompanionSession::goForward() {
  if (blocking_->isApplying()) return;
  cancelNavigation();
  retireVideoTokens();
  if (webView_) webView_->goForward();
}

void WebCompanionSession::reloadOrStop() {
  if (blocking_->isApplying()) return;
  // Comes before the view check, so the command also cancels a first request that is still waiting
  // and has no view yet.
  cancelNavigation();
  retireVideoTokens();
  if (!webView_) return;
  // Decides by the published loading state, which observeMainView keeps in step with the view.
  if (isLoading_.peek()) webView_->stop(); else webView_->reload();
}

// Without an argument the address of the current page is used. A missing openExternal handler is
// reported like a refusal by the system.
void WebCompanionSession::openPageInDefaultBrowser(std::optional<std::string> address) {
  const std::optional<platform::Url> url = normalizedWebsiteAddress(address ? *address : address_.peek());
  if (!url) {
    setMessage(kOpenWebsiteFirst);
  } else if (!env_.openExternal || !env_.openExternal(url->text())) {
    setMessage(kDefaultBrowserRefused);
  }
}

void WebCompanionSession::didStartProvisionalNavigation(WebView& view) {
  // Renewed for popups as well, since applyBlockingAndReload reloads them too and must not
  // interrupt a navigation they have just begun. The rest concerns the main view only.
  browserNavigationID_ = platform::Uuid::random();
  if (&view != webView_.get()) return;
  retireVideoTokens();
  setMessage(std::nullopt);
}

void WebCompanionSession::didCommitNavigation(WebView& view) {
  if (&view != webView_.get()) return;
  // From commit to finish, address changes are not recorded. Forgetting the last address lets a
  // reload of the same page count as a new visit.
  historyPageFinished_ = false;
  lastHistoryAddress_.reset();
}

void WebCompanionSession::didFinishNavigation(WebView& view) {
  if (&view != webView_.get()) return;
  historyPageFinished_ = true;
  setMessage(std::nullopt);
  recordVisit(view);
}

platform::WebPolicy WebCompanionSession::decidePolicyForNavigationAction(WebView& view,
                                                                        const platform::WebNavigationAction& action) {
  using platform::WebNavigationType;
  if (blocking_->isApplying()) return platform::WebPolicy::cancel;
  WebCompanionPopup* popup = popupFor(view);
  // The exchange clears the flag on the popup's first decision whatever its address, so this check
  // can apply once at most. It is skipped when that first address differs from the one the popup
  // was opened for.
  if (popup != nullptr && std::exchange(popup->awaitsFirstDecision, false) && action.url == popup->openedFor) {
    // The engine tells a popup's request kind only with its first navigation: a form submission,
    // back/forward or reload aimed at a new window is refused by closing it again. A form sent
    // later from a blank popup the page filled is the sign-in itself.
    if (action.type == WebNavigationType::formSubmitted || action.type == WebNavigationType::backForward ||
        action.type == WebNavigationType::reload) {
      setMessage(kPopupBlocked);
      std::weak_ptr<WebCompanionSession> weak = weak_from_this();
      // Closing is posted to the main queue so that the cancel answer can return to the engine
      // first.
      env_.mainQueue->post([weak, popup] {
        auto session = weak.lock();
        if (session && session->popupFor(popup->webView()) == popup) popup->window().close();
      });
      return platform::WebPolicy::cancel;
    }
  }
  // An action without a target frame asks for a new window and is judged by the main-frame rule.
  const bool isMainFrame = !action.hasTargetFrame || action.targetIsMainFrame;
  if (isAllowedNavigationTarget(action.url, isMainFrame, popup != nullptr)) return platform::WebPolicy::allow;
  // A refused subframe stays silent, or embedded content could replace the message about the page
  // itself.
  if (isMainFrame) setMessage(kLinkRefused);
  return platform::WebPolicy::cancel;
}

void WebCompanionSession::downloadRequested(WebView& view) {
  if (&view == webView_.get() || popupFor(view) != nullptr) setMessage(kDownloadsRefused);
}

void WebCompanionSession::didFailNavigation(WebView& view, const platform::WebError& error) {
  // A cancelled load is the normal result of stopping or of a newer load taking over, so it is not
  // shown as an error.
  if (error.code == platform::kWebErrorCancelled) return;
  if (&view != webView_.get()) {
    if (WebCompanionPopup* popup = popupFor(view)) popup->showFailure(WebCompanionPopup::kCouldNotLoad);
    return;
  }
  // WebKit reports an interrupted frame load when a policy decision stops it. The message already
  // showing, such as the one for a refused download, is more precise and stays.
  if (error.domain == platform::kWebKitErrorDomain && error.code == platform::kWebErrorFrameLoadInterrupted &&
      message_.peek()) {
    return;
  }
  setMessage(kPageCouldNotLoad + error.localizedDescription + kPageCouldNotLoadEnd);
}

void WebCompanionSession::webContentProcessDidTerminate(WebView& view) {
  if (&view == webView_.get()) {
    retireVideoTokens();
    // Address changes stop counting as visits until a page finishes again.
    historyPageFinished_ = false;
    setMessage(kPageStoppedResponding);
  } else if (WebCompanionPopup* popup = popupFor(view)) {
    popup->showFailure(WebCompanionPopup::kStoppedResponding);
  }
}

void WebCompanionSession::runOpenPanel(WebView&) { setMessage(kUploadsRefused); }

// Refuses every capture type alike, and the message goes to the session even when a popup asked.
bool WebCompanionSession::requestMediaCapturePermission(WebView&, platform::WebMediaCaptureType) {
  setMessage(kCaptureRefused);
  return false;
}

// Returning null refuses the window. The request kind is checked here and again in
// decidePolicyForNavigationAction, because the engine may reveal it only with the popup's first
// navigation.
WebView* WebCompanionSession::createWebView(WebView& opener, const platform::WebViewConfiguration& configuration,
                                            const platform::WebNavigationAction& action) {
  using platform::WebNavigationType;
  const bool requestAccepted = action.type == WebNavigationType::linkActivated || action.type == WebNavigationType::other;
  if (blocking_->isApplying() || !isAllowedPopupTarget(action.url, requestAccepted) ||
      popups_.size() >= kMaximumPopups) {
    setMessage(kPopupBlocked);
    return nullptr;
  }
  platform::WebViewConfiguration popupConfiguration = configuration;
  // The popup shares the opener's profile, so a sign-in there uses the same website data; the
  // session's own store is the fallback.
  platform::WebProfile* profile = opener.configuration().profile;
  blocking_->configureWebViewConfiguration(popupConfiguration, profile ? *profile : dataStore());
  auto popup = std::make_unique<WebCompanionPopup>(popupConfiguration, weak_from_this(), *env_.engine);
  blocking_->registerWebView(popup->webView());
  // Set before the view is returned, since the popup's first navigation decision compares against
  // it.
  popup->openedFor = action.url;
  WebCompanionPopup& added = *popups_.emplace_back(std::move(popup));
  added.window().makeKeyAndOrderFront();
  return &added.webView();
}

void WebCompanionSession::webViewDidClose(WebView& view) {
  if (WebCompanionPopup* popup = popupFor(view)) popup->window().close();
}

// closePopups empties popups_ before it closes the windows and retires those popups itself, so an
// entry that is not found needs no further work here.
void WebCompanionSession::popupDidClose(WebCompanionPopup& popup) {
  blocking_->unregisterWebView(popup.webView());
  auto found = std::find_if(popups_.begin(), popups_.end(), [&](const auto& entry) { return entry.get() == &popup; });
  if (found == popups_.end()) return;
  // Shared ownership passes to retireLater, which keeps the popup alive while its own close is
  // still running.
  std::shared_ptr<WebCompanionPopup> closed = std::move(*found);
  popups_.erase(found);
  retireLater(std::move(closed));
}

}  // namespace wrenloft
