#include "platform/web/qt/qt_web_profile.h"

#include <filesystem>
#include <system_error>

#include <QPointer>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "platform/fs/file_system.h"
#include "platform/web/qt/qt_web_view.h"

namespace wrenloft::platform {
namespace {

// Site storage the engine keeps below the profile's storage path (cookies are removed through the
// cookie store, which the engine keeps open).
constexpr const char* kStorageFolders[] = {"Local Storage", "Session Storage", "IndexedDB", "Service Worker",
                                           "File System", "databases", "Storage", "GPUCache", "blob_storage"};

}  // namespace

QtWebProfile::QtWebProfile(const std::string& storageName, const std::string& storagePath, const std::string& cachePath)
    : profile_(std::make_unique<QWebEngineProfile>(QString::fromStdString(storageName))), storagePath_(storagePath) {
  // Cookies and site storage are private to the user, as the browser's other files are.
  try {
    LocalFileSystem fileSystem;
    fileSystem.createPrivateDirectory(storagePath);
    fileSystem.createPrivateDirectory(cachePath);
  } catch (const std::exception&) {
    // The engine makes the folders itself; they are then only as private as the umask allows.
  }
  profile_->setPersistentStoragePath(QString::fromStdString(storagePath));
  profile_->setCachePath(QString::fromStdString(cachePath));
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  defaultAgent_ = profile_->httpUserAgent();
  connect(profile_.get(), &QWebEngineProfile::downloadRequested, this, &QtWebProfile::downloadRequested);
}

QtWebProfile::~QtWebProfile() = default;

void QtWebProfile::setCustomUserAgent(std::optional<std::string> userAgent) {
  customAgent_ = std::move(userAgent);
  profile_->setHttpUserAgent(customAgent_ ? QString::fromStdString(*customAgent_) : defaultAgent_);
}

void QtWebProfile::downloadRequested(QWebEngineDownloadRequest* download) {
  download->cancel();
  if (auto* page = qobject_cast<QtWebPage*>(download->page())) page->owner().reportDownload();
}

void QtWebProfile::clearAll(std::function<void(bool)> completion) {
  profile_->cookieStore()->deleteAllCookies();
  profile_->clearHttpCache();
  profile_->clearAllVisitedLinks();
  bool succeeded = true;
  for (const char* folder : kStorageFolders) {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(storagePath_) / folder, error);
    if (error) succeeded = false;
  }
  // The engine applies the removals on its own threads; answer on a later turn, as the other
  // platform's completion does.
  QTimer::singleShot(0, this, [completion = std::move(completion), succeeded] { completion(succeeded); });
}

}  // namespace wrenloft::platform
