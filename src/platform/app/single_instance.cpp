/*
 * Lets one process per folder open the documents of later ones, through a lock file and a local
 * socket in that folder. claim comes first: false means another process holds the lock, and
 * sendToRunningInstance can then hand it the paths. In the process that claimed, acceptConnection
 * decodes what encodePaths wrote, answers "ok" and emits openRequested on a later turn of the
 * event loop.
 */
#include "platform/app/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <QLocalSocket>

namespace wrenloft::platform {
namespace {

constexpr char kLockName[] = "instance.lock";
constexpr char kSocketName[] = "instance.socket";

// Our own private folder: made 0700, and refused when someone else owns it.
bool preparePrivateFolder(const std::string& folder) {
  ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  // lstat does not follow links, so a symbolic link here is refused even when it leads to a folder
  // of ours. mkdir's result is ignored because the folder may already exist.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  return true;
}

// Each path ends with a NUL, which no path can contain, and a newline closes the message: "/a" and
// "/b" become "/a\0/b\0\n", and an empty list is just "\n".
QByteArray encodePaths(const std::vector<std::string>& paths) {
  QByteArray data;
  for (const auto& path : paths) {
    data.append(path.data(), qsizetype(path.size()));
    data.append('\0');
  }
  data.append('\n');
  return data;
}

}  // namespace

SingleInstance::SingleInstance(std::string folder) : folder_(std::move(folder)) {}
SingleInstance::~SingleInstance() = default;

std::string SingleInstance::defaultFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    return std::string(runtime) + "/wrenloft";
  }
  return "/tmp/wrenloft-" + std::to_string(::getuid());
}

std::vector<std::string> SingleInstance::documentPaths(const std::vector<std::string>& arguments) {
  std::vector<std::string> result;
  std::string folder;
  for (const auto& argument : arguments) {
    if (argument.empty() || argument.find('\0') != std::string::npos) continue;
    if (argument.front() == '/') {
      result.push_back(argument);
      continue;
    }
    if (folder.empty()) {
      std::error_code error;
      folder = std::filesystem::current_path(error).native();
      if (error || folder.empty()) folder = "/";
    }
    result.push_back(folder + (folder.back() == '/' ? "" : "/") + argument);
  }
  return result;
}

bool SingleInstance::claim() {
  if (!preparePrivateFolder(folder_)) return true;  // nowhere safe to coordinate: run alone
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(folder_ + "/" + kLockName));
  // Zero turns off expiry by age, so a long-running instance keeps its lock; one left by a dead
  // process can still be taken over.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(100)) {
    if (lock_->error() == QLockFile::LockFailedError) return false;
    return true;
  }
  const QString socket = QString::fromStdString(folder_ + "/" + kSocketName);
  // A crashed instance leaves its socket file behind, and listen would fail on it. Remove it only
  // once the lock is held, or a running instance would lose its socket.
  QLocalServer::removeServer(socket);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (server_->listen(socket)) {
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
  }
  return true;
}

bool SingleInstance::sendToRunningInstance(const std::vector<std::string>& paths, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(folder_ + "/" + kSocketName));
  // The timeout applies to each of the three waits separately, so the whole call can take about
  // three times as long.
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(encodePaths(paths));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

void SingleInstance::acceptConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      // A message may arrive in several pieces, so the buffer lives as long as the connection's
      // handler and nothing is decoded before the closing newline.
      if (!buffer->endsWith('\n')) return;
      std::vector<std::string> paths;
      for (const QByteArray& part : buffer->chopped(1).split('\0')) {
        if (!part.isEmpty()) paths.push_back(part.toStdString());
      }
      socket->write("ok\n");
      socket->flush();
      // Only what a second instance of ours would send: absolute paths. Each is opened, or
      // the writer is told why it cannot be.
      std::vector<std::string> absolute;
      for (const auto& path : paths) {
        if (!path.empty() && path.front() == '/') absolute.push_back(path);
      }
      // Opening may run a modal alert, whose event loop can delete this socket once the sender
      // hangs up: the open waits until the socket's own signal has returned.
      QMetaObject::invokeMethod(
          this, [this, requested = documentPaths(absolute)] { emit openRequested(requested); }, Qt::QueuedConnection);
    });
  }
}

}  // namespace wrenloft::platform
