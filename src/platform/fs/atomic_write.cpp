#include "platform/fs/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

// Keeps the temporary name well under NAME_MAX whatever the target's name is.
constexpr std::size_t kMaximumNameStemBytes = 64;

std::string randomSuffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string suffix(12, 'x');
  for (char& c : suffix) c = kAlphabet[generator() % (sizeof kAlphabet - 1)];
  return suffix;
}

// A prefix of `name` of at most `limit` bytes that does not split a UTF-8 sequence.
std::string_view nameStem(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string quoted(const std::string& path) { return "\u201C" + path + "\u201D"; }

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw posixError(errno, "Could not write " + quoted(path));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

class TemporaryFile {
 public:
  TemporaryFile(const std::string& folder, const std::string& targetName, const std::string& target) {
    std::string stem(nameStem(targetName, kMaximumNameStemBytes));
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = appendingPathComponent(folder, "." + stem + ".wltmp-" + randomSuffix());
      // 0666 lets the umask decide the mode of a new file, as a plain create would.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    int error = errno;
    path_.clear();
    throw posixError(error, "Could not create a temporary file beside " + quoted(target));
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  void close(const std::string& target) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw posixError(errno, "Could not write " + quoted(target));
  }
  // After a successful rename there is nothing left to clean up.
  void release() { path_.clear(); }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options) {
  std::string name = lastPathComponent(path);
  if (path.empty() || name == "/" || name == "." || name == "..") {
    throw posixError(EISDIR, "Could not write " + quoted(path));
  }
  std::string folder = deletingLastPathComponent(path);
  if (folder.empty()) folder = ".";

  std::optional<mode_t> existingMode;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw posixError(EISDIR, "Could not write " + quoted(path));
    existingMode = status.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw posixError(errno, "Could not write " + quoted(path));
  }

  TemporaryFile temporary(folder, name, path);
  writeAll(temporary.fd(), bytes, path);
  std::optional<mode_t> mode = options.mode ? options.mode : existingMode;
  if (mode && ::fchmod(temporary.fd(), *mode) != 0) {
    throw posixError(errno, "Could not set the permissions of " + quoted(path));
  }
  if (::fsync(temporary.fd()) != 0) throw posixError(errno, "Could not write " + quoted(path));
  temporary.close(path);

  if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
    throw posixError(errno, "Could not write " + quoted(path));
  }
  temporary.release();

  // The rename is done; a folder that cannot be synced is worth a log line, not a failure
  // report, since the new contents are in place.
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    if (::fsync(folderFd) != 0 && errno != EINVAL) {
      log::failure("Wrenloft folder sync failed: ", posixError(errno, folder).description());
    }
    ::close(folderFd);
  }
}

}  // namespace wrenloft::platform
