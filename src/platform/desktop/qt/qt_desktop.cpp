/*
 * Carries out both desktop requests through two replaceable hooks, which the constructor fills
 * with the Qt and D-Bus calls when they are empty. openUrl() parses its text strictly before the
 * hook sees it. revealInFileManager() checks that the item exists, tries the show-item hook, then
 * falls back to opening the folder through the URL hook.
 */
#include "platform/desktop/qt/qt_desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

constexpr const char* kFileManagerService = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
constexpr const char* kFileManagerInterface = "org.freedesktop.FileManager1";
// A file manager that is started on demand answers well within this; a missing one fails at once.
constexpr int kShowItemsTimeoutMs = 3000;

bool somethingExistsAt(const std::string& path) {
  std::error_code error;
  // Links are not followed, so a dangling link still counts as existing and can be revealed.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

QtDesktop::QtDesktop(Hooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.openUrl) hooks_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  if (!hooks_.showItem) hooks_.showItem = &QtDesktop::showItemOverDBus;
}

std::optional<QUrl> QtDesktop::parseUrl(const std::string& text) {
  if (text.empty()) return std::nullopt;
  QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
  // A text without a scheme, such as docs/page.html, can be valid but is relative, so both tests
  // are needed.
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  return url;
}

std::string QtDesktop::fallbackFolder(const std::string& path) {
  std::string folder = deletingLastPathComponent(path);
  // An empty path has no file URI, so the root stands in for it.
  return folder.empty() ? std::string("/") : folder;
}

bool QtDesktop::showItemOverDBus(const QString& fileUri) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerInterface,
                                                     QStringLiteral("ShowItems"));
  call << QStringList{fileUri} << QString();
  // Blocks the calling thread until the reply or the time-out. Failures come back as an error
  // message, not an exception, hence the type check below.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kShowItemsTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool QtDesktop::openUrl(const std::string& url) {
  const std::optional<QUrl> parsed = parseUrl(url);
  return parsed && hooks_.openUrl(*parsed);
}

bool QtDesktop::revealInFileManager(const std::string& path) {
  const std::string uri = fileUriForPath(path);
  if (uri.empty() || !somethingExistsAt(path)) return false;
  // Percent-encoding leaves only ASCII, so reading the URI as Latin-1 loses nothing.
  if (hooks_.showItem(QString::fromLatin1(uri.data(), static_cast<qsizetype>(uri.size())))) return true;
  const std::string folderUri = fileUriForPath(fallbackFolder(path));
  return hooks_.openUrl(QUrl::fromEncoded(QByteArray::fromStdString(folderUri), QUrl::StrictMode));
}

}  // namespace wrenloft::platform
