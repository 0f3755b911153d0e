// Suspending, resetting and closing the browser, clearing history and website data, and reloading
// every page once new filters are active.
#include <algorithm>
#include <cctype>

#include "platform/web/web_profile.h"
#include "web/browser/browser_blocking.h"
#include "web/browser/web_companion_popup.h"
#include "web/browser/web_companion_session.h"
#include "web/browser/web_companion_video_player.h"

namespace wrenloft {

void WebCompanionSession::suspend() {
  cancelNavigation();
  // A running apply is left to finish: the renewed token turns its reload into a pending one.
  blocking_->cancelPendingActivation();
  retireVideoTokens();
  if (webView_) webView_->pauseAllMedia();
  for (auto& popup : popups_) {
    popup->webView().pauseAllMedia();
    popup->window().orderOut();
  }
}

void WebCompanionSession::resetBrowser() {
  historyPageFinished_ = false;
  lastHistoryAddress_.reset();
  cancelVideoReturn();
  suspend();
  if (webView_) {
    webView_->stop();
    webView_->setPropertyObserver({});
    webView_->setDelegate(nullptr);
    blocking_->unregisterWebView(*webView_);
    std::shared_ptr<platform::WebView> dropped = std::move(webView_);
    webViewId_.set(nullptr);
    retireLater(std::move(dropped));
  }
  closePopups();
  title_.set(kStartTitle);
  address_.set("");
  isLoading_.set(false);
  progress_.set(0.0);
  canGoBack_.set(false);
  canGoForward_.set(false);
  setMessage(std::nullopt);
}

void WebCompanionSession::closePopups() {
  std::vector<std::unique_ptr<WebCompanionPopup>> closing = std::move(popups_);
  popups_.clear();
  for (auto& popup : closing) {
    blocking_->unregisterWebView(popup->webView());
    popup->webView().stop();
    popup->webView().setDelegate(nullptr);
    popup->window().close();
    retireLater(std::shared_ptr<WebCompanionPopup>(std::move(popup)));
  }
}

void WebCompanionSession::clearHistory(WebHistoryPeriod period, double now) {
  if (isClearing()) return;
  isClearingHistory_.set(true);
  dataClearingNotice_.set(std::nullopt);
  videoRequestID_.reset();
  closeVideoPlayer();
  resetBrowser();
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  history().clear(period, now, env_.monthBefore, [weak, period](std::exception_ptr error) {
    auto session = weak.lock();
    if (!session) return;
    if (error) {
      session->dataClearingNotice_.set(std::string(kHistoryClearFailed));
    } else {
      std::string label(wrenloft::title(period));
      std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::tolower(c); });
      session->dataClearingNotice_.set("History cleared: " + label + ". Cookies were kept.");
    }
    session->isClearingHistory_.set(false);
  });
}

void WebCompanionSession::clearWebsiteData() {
  if (isClearing()) return;
  // The engine's own store is what clears: one that cannot start has cleared nothing, and the
  // settings say why rather than ask to try again.
  if (std::optional<std::string> failure = engineStartFailure()) {
    dataClearingNotice_.set(failure);
    setMessage(std::move(failure));
    return;
  }
  isClearingData_.set(true);
  dataClearingNotice_.set(std::nullopt);
  videoRequestID_.reset();
  closeVideoPlayer();
  resetBrowser();
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  dataStore().clearAll([weak](bool succeeded) {
    auto session = weak.lock();
    if (!session) return;
    session->isClearingData_.set(false);
    // Removing website data can fail here; a failed removal is never reported as done.
    if (!succeeded) {
      session->dataClearingNotice_.set(std::string(kDataClearFailed));
      return;
    }
    session->dataClearingNotice_.set(std::string(kDataCleared));
    session->setMessage(kDataClearedMessage);
  });
}

void WebCompanionSession::applyBlockingAndReload(bool rollback) {
  if (isClearing() || blockingApplyRunning_) return;
  // Filters go into the engine's profile: without an engine there is nothing to apply them to.
  if (std::optional<std::string> failure = engineStartFailure()) {
    setMessage(std::move(failure));
    return;
  }
  cancelNavigation();
  retireVideoTokens();
  const platform::Uuid navigation = navigationID_;
  const platform::Uuid browserNavigation = browserNavigationID_;
  blockingApplyRunning_ = true;
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  blocking_->applyForReload(dataStore(), rollback, [weak, navigation, browserNavigation](bool applied) {
    auto session = weak.lock();
    if (!session) return;
    session->blockingApplyRunning_ = false;
    if (!applied) return;
    if (session->navigationID_ != navigation || session->browserNavigationID_ != browserNavigation ||
        session->isClearing()) {
      session->blocking_->markReloadPending();
      return;
    }
    if (session->webView_) session->webView_->reload();
    for (auto& popup : session->popups_) popup->webView().reload();
    if (session->videoPlayer_) session->videoPlayer_->reloadVideo();
    session->blocking_->setDocumentReloadPending(false);
    session->blocking_->updateNeedsReload();
  });
}

}  // namespace wrenloft
