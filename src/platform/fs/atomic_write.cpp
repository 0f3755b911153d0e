#include "platform/fs/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/fs/temporary_files.h"

namespace wrenloft::platform {

namespace {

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

// The permission bits of the file at `path`; none when it cannot be examined.
std::optional<mode_t> permissionBits(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_mode & 07777;
}

// A temporary file beside the target, created with the mode the target will have, so its
// contents are never readable by more people than the target's, not even for a moment.
class TemporaryFile {
 public:
  // `exactMode`: the mode to end with; none lets the umask decide from `createMode`.
  TemporaryFile(const std::string& folder, const std::string& targetName, const std::string& target,
                std::optional<mode_t> exactMode, mode_t createMode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = appendingPathComponent(folder, atomicWriteTemporaryName(targetName, randomTemporarySuffix()));
      // The umask can only narrow the mode asked for here; fchmod then sets the exact mode
      // before the first byte is written.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   (exactMode ? *exactMode : createMode) & 0777);
      if (fd_ < 0) {
        if (errno == EEXIST) continue;
        break;
      }
      if (exactMode && ::fchmod(fd_, *exactMode) != 0) {
        int error = errno;
        discard();
        throw posixError(error, "Could not set the permissions of " + quoted(target));
      }
      // The lock outlives the writing descriptor (on a duplicate) until the rename is done.
      lockFd_ = ::dup(fd_);
      if (lockFd_ >= 0 && holdTemporaryFile(lockFd_)) return;
      // A sweep took the file in the moment between creating and locking it.
      discard();
    }
    int error = errno;
    path_.clear();
    throw posixError(error, "Could not create a temporary file beside " + quoted(target));
  }
  ~TemporaryFile() { discard(); }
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
  void release() {
    path_.clear();
    discard();
  }

 private:
  void discard() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    if (lockFd_ >= 0) ::close(lockFd_);
    fd_ = -1;
    lockFd_ = -1;
  }

  std::string path_;
  int fd_ = -1;
  int lockFd_ = -1;
};

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options) {
  writeFileAtomicallyInPieces(path, [bytes](const BytePieceSink& write) { write(bytes); }, options);
}

void writeFileAtomicallyInPieces(const std::string& path, const BytePieceWriter& produce,
                                 const AtomicWriteOptions& options) {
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

  std::optional<mode_t> mode = options.mode ? options.mode : existingMode;
  mode_t createMode = 0666;
  if (options.modeNoBroaderThan) {
    // A companion file that cannot see its original's mode stays private.
    const mode_t limit = permissionBits(*options.modeNoBroaderThan).value_or(0600) & 0666;
    if (mode) *mode &= limit;
    createMode &= limit;
  }

  removeStaleTemporariesOf(path);
  TemporaryFile temporary(folder, name, path, mode, createMode);
  produce([&temporary, &path](std::string_view piece) { writeAll(temporary.fd(), piece, path); });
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
