#pragma once

#include <functional>
#include <memory>

#include "platform/web/content_controller.h"
#include "web/blocking/blocking_coordinator.h"

namespace wrenloft::testing {

// A browser web view as the coordinator and the extension host see it: its page's content
// controller, whether it lies in the key window, the page view it stands for, and `change()`, its
// page's address or loading state changing.
struct TestBlockingWebView final : WebBlockingWebView {
  std::shared_ptr<platform::ContentController> controller = std::make_shared<platform::ContentController>();
  bool inKeyWindow = false;
  platform::WebView* page = nullptr;
  std::function<void()> observer;

  std::shared_ptr<platform::ContentController> contentController() const override { return controller; }
  bool isInKeyWindow() const override { return inKeyWindow; }
  void observeAddressAndLoading(std::function<void()> changed) override { observer = std::move(changed); }
  platform::WebView* webView() const override { return page; }
  void change() {
    if (observer) observer();
  }
};

}  // namespace wrenloft::testing
