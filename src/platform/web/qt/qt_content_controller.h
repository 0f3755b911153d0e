#pragma once

#include <memory>

#include <QObject>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/web/content_controller.h"
#include "platform/web/web_extensions.h"

class QWebEnginePage;

namespace wrenloft::platform {

// Attaches a ContentController to one page: its rule lists decide every request of the page (on the
// UI thread, through the page's own request interceptor) and its user scripts are injected into the
// page's script collection, kept in step as they change. Owned by the page (a child QObject); the
// controller is shared, so pages of one configuration can share one controller.
class QtContentControllerAttachment final : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT
 public:
  // Replaces any interceptor the page had.
  static QtContentControllerAttachment* attach(QWebEnginePage& page, std::shared_ptr<ContentController> controller);

  ~QtContentControllerAttachment() override;

  const std::shared_ptr<ContentController>& controller() const { return controller_; }

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  // The world id a named content world runs in (the page's own world for an empty name).
  static quint32 worldId(std::string_view world);

 private:
  QtContentControllerAttachment(QWebEnginePage& page, std::shared_ptr<ContentController> controller);
  void syncScripts();
  // The top-level address the request is made for. Chromium reports the first-party site, which may
  // be only the registrable part of the page's host; the page's own main-frame address is used
  // whenever it lies on that site.
  QUrl topUrlFor(const QUrl& firstParty) const;

  QWebEnginePage& page_;
  std::shared_ptr<ContentController> controller_;
  std::size_t listener_ = 0;
  QUrl mainFrameUrl_;
};

// Qt WebEngine has no web-extension runtime.
bool supportsWebExtensions();

class QtWebExtensionSupport final : public WebExtensionSupport {
 public:
  bool supportsWebExtensions() const override { return platform::supportsWebExtensions(); }
};

}  // namespace wrenloft::platform
