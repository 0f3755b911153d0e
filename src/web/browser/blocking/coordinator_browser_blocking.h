#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/blocking_session.h"
#include "web/browser/browser_blocking.h"

namespace wrenloft {

class WebCompanionSession;

// The browser's blocking, answered by the content-blocking coordinator: its asynchronous steps run
// as tasks on the main executor and answer through the session's callbacks; every page view the
// session registers is served, wrapped, until it is unregistered.
class CoordinatorBrowserBlocking final : public WebBrowserBlocking {
 public:
  CoordinatorBrowserBlocking(std::shared_ptr<WebBlockingCoordinator> coordinator, platform::Executor& mainExecutor);
  ~CoordinatorBrowserBlocking() override;

  WebBlockingCoordinator& coordinator() const { return *coordinator_; }

  void prepareForNavigation(platform::WebProfile& profile, std::function<void(bool allowed)> answer) override;
  void configureWebViewConfiguration(platform::WebViewConfiguration& configuration,
                                     platform::WebProfile& profile) override;
  void registerWebView(platform::WebView& view) override;
  void unregisterWebView(platform::WebView& view) override;
  void applyForReload(platform::WebProfile& profile, bool rollback, std::function<void(bool applied)> answer) override;
  void markReloadPending() override { coordinator_->markReloadPending(); }
  void cancelPendingActivation() override { coordinator_->cancelPendingActivation(); }
  void updateNeedsReload() override { coordinator_->updateNeedsReload(); }
  void setDocumentReloadPending(bool pending) override { coordinator_->setDocumentReloadPending(pending); }
  bool isApplying() const override { return coordinator_->isApplying(); }
  std::string status() const override { return coordinator_->status(); }

  // How many page views are served now.
  std::size_t servedViewCount() const { return served_.size(); }

 private:
  std::shared_ptr<WebBlockingCoordinator> coordinator_;
  platform::Executor& mainExecutor_;
  std::unordered_map<const platform::WebView*, std::shared_ptr<WebBlockingWebView>> served_;
};

// The browser session as the blocking settings see it.
class BrowserBlockingSession final : public WebBlockingSession {
 public:
  BrowserBlockingSession(WebCompanionSession& session, WebBlockingCoordinator& coordinator)
      : session_(session), coordinator_(coordinator) {}

  WebBlockingCoordinator& blocking() override { return coordinator_; }
  void applyBlockingAndReload(bool rollback) override;
  bool isClearingData() const override;
  bool isClearingHistory() const override;

 private:
  WebCompanionSession& session_;
  WebBlockingCoordinator& coordinator_;
};

}  // namespace wrenloft
