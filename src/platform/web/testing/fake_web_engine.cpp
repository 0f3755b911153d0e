/*
 * Plays a page load on the fake view by changing its state and calling observers and delegate in a
 * fixed order.
 */
#include "platform/web/testing/fake_web_engine.h"

namespace wrenloft::platform {

void FakeWebView::finishLoading(const std::string& url, std::optional<std::string> title) {
  setLoading(true);
  if (delegate_) delegate_->didStartProvisionalNavigation(*this);
  setUrl(url);
  if (delegate_) delegate_->didCommitNavigation(*this);
  setTitle(std::move(title));
  progress_ = 1;
  notify(WebViewProperty::estimatedProgress);
  setLoading(false);
  if (delegate_) delegate_->didFinishNavigation(*this);
}

// The new value is stored before observers are told, so one that reads url() back sees it; the
// other setters do the same.
void FakeWebView::setUrl(std::optional<std::string> url) {
  url_ = std::move(url);
  notify(WebViewProperty::url);
}

void FakeWebView::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  notify(WebViewProperty::title);
}

void FakeWebView::setLoading(bool loading) {
  loading_ = loading;
  notify(WebViewProperty::isLoading);
}

}  // namespace wrenloft::platform
