#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "platform/web/web_profile.h"

class QWebEngineProfile;
class QWebEngineDownloadRequest;

namespace wrenloft::platform {

// A persistent QtWebEngine profile named by a fixed identifier, its storage and cache in the
// browser's folders. Downloads are always refused: each request is cancelled and the page's
// owner told.
class QtWebProfile final : public QObject, public WebProfile {
  Q_OBJECT
 public:
  QtWebProfile(const std::string& storageName, const std::string& storagePath, const std::string& cachePath);
  ~QtWebProfile() override;

  QWebEngineProfile& profile() { return *profile_; }

  void setCustomUserAgent(std::optional<std::string> userAgent) override;
  std::optional<std::string> customUserAgent() const override { return customAgent_; }
  // Cookies, the HTTP cache, visited links and the site storage folders; false when a folder stays
  // or the engine never confirmed the cookies were gone.
  void clearAll(std::function<void(bool)> completion) override;

 private:
  struct Clearing;

  void downloadRequested(QWebEngineDownloadRequest* download);
  void cookiesRemoved(const std::shared_ptr<Clearing>& clearing);
  bool replaceCache();

  std::unique_ptr<QWebEngineProfile> profile_;
  std::string storagePath_;
  std::string cachePath_;
  QString defaultAgent_;
  std::optional<std::string> customAgent_;
};

}  // namespace wrenloft::platform
