#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include "platform/web/web_view.h"

#include <QWebEngineView>
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;

namespace wrenloft::platform {

class QtWebView;

// Our page: hands navigation, window, file-chooser and permission requests to the view's delegate.
// Its script dialogs (alert, confirm, prompt) show the page's words as plain text, titled with the
// page's host.
class QtWebPage final : public QWebEnginePage {
  Q_OBJECT
 public:
  QtWebPage(QWebEngineProfile* profile, QtWebView& owner, QObject* parent);
  QtWebView& owner() { return owner_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles, const QStringList& acceptedMimeTypes) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                        QString* result) override;

 private:
  QtWebView& owner_;
};

// A page view: a QWebEngineView with our page, in the profile of its configuration.
class QtWebView final : public WebView {
 public:
  explicit QtWebView(const WebViewConfiguration& configuration);
  ~QtWebView() override;

  QWebEngineView* widget() const { return view_; }
  QtWebPage* page() const { return page_; }

  void load(const WebRequest& request) override;
  void reload() override;
  void stop() override;
  void goBack() override;
  void goForward() override;
  std::optional<std::string> title() const override;
  std::optional<std::string> url() const override;
  bool isLoading() const override { return loading_; }
  double estimatedProgress() const override { return progress_; }
  bool canGoBack() const override;
  bool canGoForward() const override;
  void setDelegate(WebViewDelegate* delegate) override { delegate_ = delegate; }
  void setPropertyObserver(std::function<void(WebViewProperty)> observer) override { observers_.set(std::move(observer)); }
  std::shared_ptr<void> observeProperties(std::function<void(WebViewProperty)> observer) override {
    return observers_.add(std::move(observer));
  }
  void pauseAllMedia() override;
  bool containsKeyboardFocus() const override;
  const WebViewConfiguration& configuration() const override { return configuration_; }
  void evaluate(const std::string& script, std::function<void(std::optional<nlohmann::json>)> completion) override;

  WebViewDelegate* delegate() const { return delegate_; }
  // A download the page asked for was refused.
  void reportDownload();

 private:
  void loadingChanged(const QWebEngineLoadingInfo& info);
  // A page nobody sees is frozen (its scripts, timers and drawing stop) once it is not loading,
  // and runs again when it shows.
  void followVisibility();
  void newWindowRequested(QWebEngineNewWindowRequest& request);
  void notify(WebViewProperty property) { observers_.notify(property); }

  WebViewConfiguration configuration_;
  QPointer<QWebEngineView> view_;
  QtWebPage* page_ = nullptr;
  WebViewDelegate* delegate_ = nullptr;
  WebViewPropertyObservers observers_;
  bool loading_ = false;
  bool awaitingCommit_ = false;
  double progress_ = 0;
  // The time-out of the request load() started, until the page answers: restarted whenever the
  // load makes progress; when it fires, the load is stopped and reported as timed out.
  QTimer* requestTimeout_ = nullptr;
  bool timedOut_ = false;
};

}  // namespace wrenloft::platform
