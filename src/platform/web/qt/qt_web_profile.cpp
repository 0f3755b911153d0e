#include "platform/web/qt/qt_web_profile.h"

#include <filesystem>
#include <system_error>

#include <QNetworkCookie>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "platform/fs/file_system.h"
#include "platform/web/qt/qt_web_view.h"
#include "platform/web/qt/web_engine_graphics.h"

namespace wrenloft::platform {
namespace {

// Site storage the engine keeps below the profile's storage path (cookies are removed through the
// cookie store, which the engine keeps open).
constexpr const char* kStorageFolders[] = {"Local Storage", "Session Storage", "IndexedDB", "Service Worker",
                                           "File System", "databases", "Storage", "GPUCache", "blob_storage"};

// The engine keeps its HTTP cache in this folder below the cache path.
constexpr const char* kHttpCacheFolder = "Cache";
// Where the cache lives for the moment it is being replaced, and the names old caches are
// moved to before they are removed.
constexpr const char* kSwapFolder = "Swap";
const std::string kTrashPrefix = "Removed-";

// Removes what replacing the cache left below the cache path, as far as it can.
void removeLeftovers(const std::filesystem::path& base) {
  std::error_code error;
  std::filesystem::remove_all(base / kSwapFolder, error);
  for (std::filesystem::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().rfind(kTrashPrefix, 0) == 0) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
}

// A cookie set after the removal of all cookies and then removed: its two notices prove the
// cookie store applied the removal, which it does in the order it was asked.
const QUrl kMarkerOrigin(QStringLiteral("http://clearing.wrenloft.invalid/"));
constexpr int kCookieConfirmationMs = 30'000;

}  // namespace

QtWebProfile::QtWebProfile(const std::string& storageName, const std::string& storagePath, const std::string& cachePath)
    : profile_((prepareWebEngineGraphics(), std::make_unique<QWebEngineProfile>(QString::fromStdString(storageName)))),
      storagePath_(storagePath),
      cachePath_(cachePath) {
  // Cookies and site storage are private to the user, as the browser's other files are.
  try {
    LocalFileSystem fileSystem;
    fileSystem.createPrivateDirectory(storagePath);
    fileSystem.createPrivateDirectory(cachePath);
  } catch (const std::exception&) {
    // The engine makes the folders itself; they are then only as private as the umask allows.
  }
  // Old caches a previous run could not remove entirely.
  removeLeftovers(cachePath);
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

struct QtWebProfile::Clearing {
  std::function<void(bool)> completion;
  QNetworkCookie marker;
  bool markerAdded = false;
  bool finished = false;
  QList<QMetaObject::Connection> connections;
};

// The engine's own cache clearing ends by replacing its network context at a moment it does not
// report, and a page load under way at that moment never finishes. So the cache is replaced here,
// synchronously, once the cookie store has confirmed the cookies are gone (the replaced context
// would drop a removal still queued for it).
void QtWebProfile::clearAll(std::function<void(bool)> completion) {
  auto clearing = std::make_shared<Clearing>();
  clearing->completion = std::move(completion);
  clearing->marker = QNetworkCookie(QUuid::createUuid().toByteArray(QUuid::Id128), "1");
  QWebEngineCookieStore* store = profile_->cookieStore();
  QPointer<QtWebProfile> self(this);
  const auto finish = [self, clearing](bool cookiesGone) {
    if (clearing->finished || !self) return;
    clearing->finished = true;
    for (const QMetaObject::Connection& connection : clearing->connections) QObject::disconnect(connection);
    if (!cookiesGone) {
      clearing->completion(false);
      return;
    }
    self->cookiesRemoved(clearing);
  };
  clearing->connections << connect(store, &QWebEngineCookieStore::cookieAdded, this,
                                   [clearing, store](const QNetworkCookie& cookie) {
                                     if (clearing->markerAdded || cookie.name() != clearing->marker.name()) return;
                                     clearing->markerAdded = true;
                                     store->deleteCookie(clearing->marker, kMarkerOrigin);
                                   });
  clearing->connections << connect(store, &QWebEngineCookieStore::cookieRemoved, this,
                                   [clearing, finish](const QNetworkCookie& cookie) {
                                     if (clearing->markerAdded && cookie.name() == clearing->marker.name()) finish(true);
                                   });
  QTimer::singleShot(kCookieConfirmationMs, this, [finish] { finish(false); });
  store->deleteAllCookies();
  store->setCookie(clearing->marker, kMarkerOrigin);
}

void QtWebProfile::cookiesRemoved(const std::shared_ptr<Clearing>& clearing) {
  profile_->clearAllVisitedLinks();
  bool succeeded = replaceCache();
  for (const char* folder : kStorageFolders) {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(storagePath_) / folder, error);
    if (error) succeeded = false;
  }
  // Answer on a later turn, as the other platform's completion does.
  QTimer::singleShot(0, this, [clearing, succeeded] { clearing->completion(succeeded); });
}

// Moving the cache path makes the engine replace its network context at once; the old cache is
// then moved aside and a new, empty one opened where it was. The closing cache may still write
// into the old one for a moment, so that is removed as far as it can be now and fully at the next
// start.
bool QtWebProfile::replaceCache() {
  const std::filesystem::path base(cachePath_);
  profile_->setCachePath(QString::fromStdString((base / kSwapFolder).string()));
  const std::filesystem::path trash =
      base / (kTrashPrefix + QUuid::createUuid().toString(QUuid::Id128).toStdString());
  std::error_code error;
  if (std::filesystem::exists(base / kHttpCacheFolder, error)) {
    std::filesystem::rename(base / kHttpCacheFolder, trash, error);
  }
  profile_->setCachePath(QString::fromStdString(cachePath_));
  removeLeftovers(base);
  return !error;
}

}  // namespace wrenloft::platform
