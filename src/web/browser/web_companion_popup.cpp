/*
 * Ties a page view and its window to the session that holds them. The view reports to the session
 * as its delegate, while address changes, the external-open button and closing come back here
 * through handlers. Each use of the session locks it first and does without it when it is gone.
 */
#include "web/browser/web_companion_popup.h"

#include "platform/format/url.h"
#include "web/browser/web_companion_session.h"
#include "web/browser/website_address.h"

namespace wrenloft {

WebCompanionPopup::WebCompanionPopup(const platform::WebViewConfiguration& configuration,
                                     std::weak_ptr<WebCompanionSession> session, platform::WebEngine& engine)
    : session_(std::move(session)), webView_(engine.makeWebView(configuration)) {
  // The window is built on the view, and members die in reverse order, so window_ goes before
  // webView_.
  window_ = engine.makePopupWindow(*webView_);
  window_->setTitle(std::string("Wrenloft Browser") + " \u2014 Website");
  window_->setDestination(kOpeningWebsite, std::nullopt);
  if (auto owner = session_.lock()) webView_->setDelegate(owner.get());
  window_->setOpenExternallyHandler([this] { openExternally(); });
  window_->setWillCloseHandler([this] { windowWillClose(); });
  webView_->setPropertyObserver([this](platform::WebViewProperty property) {
    if (property == platform::WebViewProperty::url) addressChanged();
  });
  addressChanged();
}

// The handlers capture a bare this and the delegate is a bare session pointer, so all are cut
// before the members go.
WebCompanionPopup::~WebCompanionPopup() {
  webView_->setPropertyObserver({});
  webView_->setDelegate(nullptr);
  window_->setWillCloseHandler({});
  window_->setOpenExternallyHandler({});
}

void WebCompanionPopup::addressChanged() {
  if (auto owner = session_.lock()) owner->browserNavigationID_ = platform::Uuid::random();
  const std::optional<std::string> url = webView_->url();
  window_->setDestination(url ? *url : kOpeningWebsite, url);
  std::string host;
  if (url) {
    // An address that does not parse, or has no host, leaves this empty and the window is titled
    // Website.
    if (std::optional<platform::Url> parsed = platform::Url::parse(*url)) host = std::string(parsed->host().value_or(""));
  }
  window_->setTitle((host.empty() ? std::string("Website") : host) + kWindowTitleSuffix);
}

void WebCompanionPopup::openExternally() {
  auto owner = session_.lock();
  if (!owner) return;
  std::optional<platform::Url> url = normalizedWebsiteAddress(webView_->url().value_or(""));
  // Refusals show in the session's message, not in this window's address label.
  if (!url) {
    owner->setMessage(kOpenFirst);
  } else if (!owner->env_.openExternal || !owner->env_.openExternal(url->text())) {
    owner->setMessage(kDefaultBrowserRefused);
  }
}

void WebCompanionPopup::windowWillClose() {
  // The closing steps run once. Telling the session comes last, because it forgets this popup
  // there.
  if (closed_) return;
  closed_ = true;
  webView_->stop();
  webView_->setDelegate(nullptr);
  if (auto owner = session_.lock()) owner->popupDidClose(*this);
}

}  // namespace wrenloft
