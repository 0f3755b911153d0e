/*
 * Records what a browser session asks of content blocking and holds back its answers, so a test
 * decides when the filters allow or refuse a page. Requests to navigate and to apply for a reload
 * leave their callbacks in two lists, and nothing calls them until the test does. The remaining
 * calls only count, note their arguments or return fields the test sets.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/web/web_view.h"
#include "web/browser/browser_blocking.h"

namespace wrenloft::testing {

// The blocking coordinator as a test drives it: every request waits until the test answers it.
class FakeBlocking final : public WebBrowserBlocking {
 public:
  void prepareForNavigation(platform::WebProfile&, std::function<void(bool)> answer) override {
    prepares.push_back(std::move(answer));
  }
  void configureWebViewConfiguration(platform::WebViewConfiguration& configuration,
                                     platform::WebProfile& profile) override {
    configuration.profile = &profile;
    ++configured;
  }
  void registerWebView(platform::WebView& view) override { registered.push_back(&view); }
  // The count goes up even for a view that was not registered.
  void unregisterWebView(platform::WebView& view) override { std::erase(registered, &view); ++unregistered; }
  void applyForReload(platform::WebProfile&, bool rollback, std::function<void(bool)> answer) override {
    applies.push_back(std::move(answer));
    lastRollback = rollback;
  }
  void markReloadPending() override { ++reloadPendingMarks; }
  void cancelPendingActivation() override { ++activationCancels; }
  void updateNeedsReload() override { ++needsReloadUpdates; }
  void setDocumentReloadPending(bool pending) override { documentReloadPending = pending; }
  bool isApplying() const override { return applying; }
  std::string status() const override { return statusText; }

  // Answers the oldest waiting preparation.
  void answerPrepare(bool allowed) {
    // The callback leaves the list before it is called, since it may start another preparation and
    // so change the list. The list must not be empty.
    auto answer = std::move(prepares.front());
    prepares.erase(prepares.begin());
    answer(allowed);
  }

  std::vector<std::function<void(bool)>> prepares, applies;
  std::vector<platform::WebView*> registered;
  int configured = 0, unregistered = 0, reloadPendingMarks = 0, activationCancels = 0, needsReloadUpdates = 0;
  // documentReloadPending starts out true, so a false value shows that the session cleared it.
  bool lastRollback = false, documentReloadPending = true, applying = false;
  std::string statusText = "Filters will prepare when you open a website.";
};

}  // namespace wrenloft::testing
