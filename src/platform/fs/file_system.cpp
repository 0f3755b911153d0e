/*
 * Implements file access with POSIX calls and reports failures as posix errors that quote the
 * path. The FileSystem versions of probe and the piecewise calls are built from simpler
 * operations, while LocalFileSystem replaces them with direct ones. Reading whole and reading in
 * pieces share one checked loop, and replacing a file is handed to the atomic writer. Code that
 * inspects a file before using it opens it first and examines the descriptor, so the check and the
 * use concern the same file.
 */
#include "platform/fs/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/error.h"
#include "platform/core/large_buffer.h"
#include "platform/fs/file_descriptor.h"
#include "platform/fs/file_path.h"
#include "platform/fs/temporary_files.h"

namespace wrenloft::platform {

namespace {

std::string quoted(const std::string& path) { return "\u201C" + path + "\u201D"; }

// The error code is taken by value, so building the message cannot change it. The call never
// returns, so code after a failed check may assume success.
[[noreturn]] void fail(int code, const std::string& action, const std::string& path) {
  throw posixError(code, "Could not " + action + " " + quoted(path));
}

FileKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::directory;
  if (S_ISLNK(mode)) return FileKind::symlink;
  return FileKind::other;
}

// Follows links: sizes and times are those of the link's target, and a dangling link is a failure.
struct stat statOrFail(const std::string& path, const std::string& action) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) fail(errno, action, path);
  return status;
}

FileTimeNs nanoseconds(const timespec& time) {
  // Seconds are converted before multiplying, so the product is not limited to the width of
  // time_t. 2 s and 5 ns give 2000000005.
  return static_cast<FileTimeNs>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Writes everything or returns the errno of the failing write.
int writeAll(int fd, std::string_view bytes) {
  // A write may take only part of the bytes: if 60 of 100 go out, the next round sends the
  // remaining 40. An interrupted write is repeated. The error is returned, not thrown, so that a
  // caller can remove its file before reporting.
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The copy is created for its owner only and gets the source's mode after the last byte, so a
// half-made copy is never open to others. fchmod also restores bits the umask would have removed.
void copyRegularFile(const std::string& from, const std::string& to, mode_t mode) {
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!source.valid()) fail(errno, "read", from);
  FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!target.valid()) fail(errno, "create", to);
  char buffer[64 * 1024];
  for (;;) {
    ssize_t count = ::read(source.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno, "read", from);
    }
    if (count == 0) break;
    if (int error = writeAll(target.get(), std::string_view(buffer, static_cast<std::size_t>(count)))) {
      fail(error, "write", to);
    }
  }
  if (::fchmod(target.get(), mode & 07777) != 0) fail(errno, "set the permissions of", to);
  // Closed explicitly because the destructor ignores the result, and a late write error would go
  // unnoticed.
  if (target.close() != 0) fail(errno, "write", to);
}

// Copies links as links and folders recursively, and refuses sockets, FIFOs and devices with
// ENOTSUP. A failure midway leaves what was already made; copy() clears it away.
void copyItem(const std::string& from, const std::string& to) {
  struct stat status {};
  if (::lstat(from.c_str(), &status) != 0) fail(errno, "copy", from);
  if (S_ISLNK(status.st_mode)) {
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
    if (length < 0) fail(errno, "copy", from);
    // readlink returns a count and adds no terminator, so the string is cut to that count before
    // it is used as a path.
    target.resize(static_cast<std::size_t>(length));
    if (::symlink(target.c_str(), to.c_str()) != 0) fail(errno, "create", to);
  } else if (S_ISDIR(status.st_mode)) {
    // The folder stays writable by its owner while it is filled; the source's mode comes last,
    // since a mode such as 0555 would otherwise block creating the children.
    if (::mkdir(to.c_str(), 0700) != 0) fail(errno, "create", to);
    for (const std::string& name : localFileSystem().list(from)) {
      copyItem(appendingPathComponent(from, name), appendingPathComponent(to, name));
    }
    if (::chmod(to.c_str(), status.st_mode & 07777) != 0) fail(errno, "set the permissions of", to);
  } else if (S_ISREG(status.st_mode)) {
    copyRegularFile(from, to, status.st_mode);
  } else {
    fail(ENOTSUP, "copy", from);
  }
}

void removeTree(const std::string& path, const std::string& action) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error) fail(error.value(), action, path);
}

}  // namespace

// Looks at the entry itself, so a link is reported as a symlink. Any failure reads as none,
// including a refused search; use probe() where that difference matters.
FileKind LocalFileSystem::kind(const std::string& path) const {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return FileKind::none;
  return kindOf(status.st_mode);
}

// Looks through links, so a dangling link is none here although kind() calls it a symlink.
FileKind LocalFileSystem::resolvedKind(const std::string& path) const {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return FileKind::none;
  return kindOf(status.st_mode);
}

// Only an exception becomes "unknown" here; a failure that kind() or resolvedKind() reports as
// none stays none.
std::optional<FileKind> FileSystem::probe(const std::string& path, FollowLinks follow) const noexcept {
  try {
    return follow == FollowLinks::yes ? resolvedKind(path) : kind(path);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<FileKind> LocalFileSystem::probe(const std::string& path, FollowLinks follow) const noexcept {
  struct stat status {};
  const int result = follow == FollowLinks::yes ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (result == 0) return kindOf(status.st_mode);
  // Only a missing entry is an answer; a refused search, a link loop or an I/O error is not.
  if (errno == ENOENT || errno == ENOTDIR) return FileKind::none;
  return std::nullopt;
}

std::vector<std::string> LocalFileSystem::list(const std::string& folder) const {
  DIR* stream = ::opendir(folder.c_str());
  if (stream == nullptr) fail(errno, "list", folder);
  std::vector<std::string> names;
  // readdir returns null both at the end and on failure; only errno tells them apart, so it must
  // be zero beforehand.
  errno = 0;
  while (dirent* entry = ::readdir(stream)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Saved before closedir can overwrite it.
  int error = errno;
  ::closedir(stream);
  if (error != 0) fail(error, "list", folder);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// With `intermediates`, missing parents are made first: for "a/b/c" where only "a" exists, the
// recursion makes "a/b" and then "a/b/c". Without it, a missing parent is an error.
void LocalFileSystem::createDirectory(const std::string& path, bool intermediates) {
  if (path.empty()) fail(ENOENT, "create", path);
  if (intermediates) {
    std::string parent = deletingLastPathComponent(path);
    if (!parent.empty() && parent != "/" && parent != path && resolvedKind(parent) == FileKind::none) {
      createDirectory(parent, true);
    }
  }
  if (::mkdir(path.c_str(), 0777) == 0) return;
  int error = errno;
  // A folder that is already there, perhaps made by another process meanwhile, counts as success,
  // and so does a link to one. Anything else in its place is an error.
  if (error == EEXIST && resolvedKind(path) == FileKind::directory) return;
  fail(error, "create", path);
}

// Ends with a folder of mode 0700 at `path`, tightening one that already existed there.
void LocalFileSystem::createPrivateDirectory(const std::string& path) {
  if (path.empty()) fail(ENOENT, "create", path);
  // Every missing level is made private as it is made, so no folder of the chain is ever open to
  // others, not even for a moment; existing parents are not ours to change.
  std::string parent = deletingLastPathComponent(path);
  if (!parent.empty() && parent != "/" && parent != path && kind(parent) == FileKind::none) {
    createPrivateDirectory(parent);
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, "create", path);
  // Opening without following links proves that what is there now is a real folder, and the
  // mode is then set on that very folder, past the umask.
  FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // A link in the folder's place may be refused with ELOOP; it is reported like any other entry
  // that is not a folder.
  if (!folder.valid()) fail(errno == ELOOP ? ENOTDIR : errno, "create the private folder", path);
  if (::fchmod(folder.get(), 0700) != 0) fail(errno, "set the permissions of", path);
}

void LocalFileSystem::copy(const std::string& from, const std::string& to) {
  // The target must be free before the clean-up below may delete it. kind() does not follow links,
  // so even a dangling link counts as taken.
  if (kind(to) != FileKind::none) fail(EEXIST, "copy to", to);
  try {
    copyItem(from, to);
  } catch (...) {
    // `to` did not exist before, so everything there now is a partial copy of ours.
    std::error_code ignored;
    std::filesystem::remove_all(to, ignored);
    throw;
  }
}

// rename replaces an existing file at `to` without asking, so callers that must keep it check
// first. It does not work across file systems, where it fails with EXDEV.
void LocalFileSystem::move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) fail(errno, "move", from);
}

// A link to a folder is unlinked and the folder behind it stays, because kind() does not follow
// links. A missing path is an error here, though remove_all alone would accept it.
void LocalFileSystem::remove(const std::string& path) {
  FileKind found = kind(path);
  if (found == FileKind::none) fail(ENOENT, "remove", path);
  if (found == FileKind::directory) {
    removeTree(path, "remove");
  } else if (::unlink(path.c_str()) != 0) {
    fail(errno, "remove", path);
  }
}

FileTimeNs LocalFileSystem::modificationTime(const std::string& path) const {
  return nanoseconds(statOrFail(path, "read the attributes of").st_mtim);
}

FileTimeNs LocalFileSystem::creationTime(const std::string& path) const {
  struct statx extended {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &extended) == 0) {
    // The mask says which fields were really filled in; a file system that records no creation
    // time gets the modification time instead.
    const statx_timestamp& time = (extended.stx_mask & STATX_BTIME) ? extended.stx_btime : extended.stx_mtime;
    return static_cast<FileTimeNs>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  }
  return modificationTime(path);
}

std::uint64_t LocalFileSystem::fileSize(const std::string& path) const {
  return static_cast<std::uint64_t>(statOrFail(path, "read the attributes of").st_size);
}

// Relies on LocalFileSystem's own readInPieces(); the FileSystem version calls read() and the two
// would recurse without end.
std::string LocalFileSystem::read(const std::string& path, std::uint64_t maxBytes) const {
  std::string contents;
  readInPieces(path, maxBytes, [&contents](std::string_view piece, std::uint64_t size) {
    // Space is reserved once, on the first piece, from the size the file had when opened.
    if (contents.empty()) reserveLargeText(contents, static_cast<std::size_t>(size));
    contents.append(piece);
  });
  return contents;
}

// Hands over everything as one piece, even when it is empty, whereas the local version makes no
// call for an empty file.
void FileSystem::readInPieces(const std::string& path, std::uint64_t maxBytes, const PieceTaker& take) const {
  const std::string bytes = read(path, maxBytes);
  take(bytes, bytes.size());
}

void LocalFileSystem::readInPieces(const std::string& path, std::uint64_t maxBytes, const PieceTaker& take) const {
  // Opening without blocking, so a FIFO (or a device) named like a file is refused here instead
  // of waiting forever for a writer.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) fail(errno, "read", path);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) fail(errno, "read", path);
  if (S_ISDIR(status.st_mode)) fail(EISDIR, "read", path);
  if (!S_ISREG(status.st_mode)) {
    throw Error(ErrorDomain::posix, EINVAL, "Could not read " + quoted(path) + ": it is not a regular file");
  }
  // Now that the file is known to be regular, reads go back to normal blocking behaviour.
  if (::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0) fail(errno, "read", path);
  // Refuses an oversized file before any piece is handed out; exactly `maxBytes` is still
  // accepted.
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) fail(EFBIG, "read", path);
  const auto size = static_cast<std::uint64_t>(status.st_size);
  std::uint64_t total = 0;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno, "read", path);
    }
    if (count == 0) break;
    // The file may grow while it is read; the cap holds regardless.
    total += static_cast<std::uint64_t>(count);
    // Checked before the piece is passed on, so the taker never receives more than `maxBytes` in
    // total.
    if (total > maxBytes) fail(EFBIG, "read", path);
    take(std::string_view(buffer, static_cast<std::size_t>(count)), size);
  }
}

// Collects all pieces in memory first, so if `produce` throws, nothing has been written.
void FileSystem::writeAtomicallyInPieces(const std::string& path, const BytePieceWriter& produce,
                                         const AtomicWriteOptions& options) {
  std::string bytes;
  produce([&bytes](std::string_view piece) { bytes.append(piece); });
  writeAtomically(path, bytes, options);
}

// Files of the wrong kind or size come back as outcomes for the caller to handle; other failures,
// a missing file included, throw.
RegularFileRead FileSystem::readRegularFile(const std::string& path, std::uint64_t limit) const {
  // Without blocking, so a FIFO is refused after fstat instead of waiting for a writer.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) {
    // O_NOFOLLOW makes open fail with ELOOP when the last component is a link.
    if (errno == ELOOP) return {RegularFileRead::Outcome::notRegular, {}};
    fail(errno, "read", path);
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) fail(errno, "read", path);
  if (!S_ISREG(status.st_mode)) return {RegularFileRead::Outcome::notRegular, {}};
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > limit) {
    return {RegularFileRead::Outcome::overLimit, {}};
  }
  std::string contents;
  reserveLargeText(contents, static_cast<std::size_t>(status.st_size));
  // One byte past the limit is enough to tell that the file grew.
  const std::uint64_t wanted = limit == UINT64_MAX ? limit : limit + 1;
  char buffer[64 * 1024];
  // With a limit of 10, `wanted` is 11: a file that held 8 bytes at fstat and has since grown to
  // 20 is read up to 11 bytes and reported as grown. At UINT64_MAX adding one would wrap to 0, so
  // the limit is used as it is.
  while (contents.size() < wanted) {
    const std::size_t ask = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, wanted - contents.size()));
    ssize_t count = ::read(file.get(), buffer, ask);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno, "read", path);
    }
    if (count == 0) break;
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  if (contents.size() > limit) return {RegularFileRead::Outcome::grewPastLimit, {}};
  return {RegularFileRead::Outcome::read, std::move(contents)};
}

void LocalFileSystem::writeAtomically(const std::string& path, std::string_view bytes,
                                      const AtomicWriteOptions& options) {
  writeFileAtomically(path, bytes, options);
}

void LocalFileSystem::writeAtomicallyInPieces(const std::string& path, const BytePieceWriter& produce,
                                              const AtomicWriteOptions& options) {
  writeFileAtomicallyInPieces(path, produce, options);
}

void LocalFileSystem::createExclusively(const std::string& path, std::string_view bytes, mode_t mode) {
  // The bytes are written into a temporary beside the target that is then linked into place, so
  // the file never shows up part-written: a process that finds it (and appends to it) finds it
  // whole. Where the file system has no hard links the file is created and written in place.
  const std::string folder = deletingLastPathComponent(path);
  // For a bare name the folder is empty and the temporary's path stays relative, so both land in
  // the current directory.
  const std::string name = lastPathComponent(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = appendingPathComponent(folder, atomicWriteTemporaryName(name, randomTemporarySuffix()));
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file.valid()) {
      if (errno == EEXIST) continue;
      fail(errno, "create", path);
    }
    if (!holdTemporaryFile(file.get())) continue;  // a sweep took it in the moment between
    int error = writeAll(file.get(), bytes);
    // Synced before linking, so the name does not appear ahead of the data on disk. Each step runs
    // only if the earlier ones succeeded, which keeps the first error.
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    // Unlike rename, link fails with EEXIST when the target exists, and that is what makes the
    // creation exclusive.
    if (error == 0 && ::link(temporary.c_str(), path.c_str()) != 0) error = errno;
    ::unlink(temporary.c_str());
    if (error == 0) return;
    if (error == EEXIST) fail(EEXIST, "create", path);
    // These codes are taken to mean that hard links cannot be used here and lead to writing in
    // place; any other error is final.
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK && error != ENOSYS) {
      fail(error, "write", path);
    }
    break;
  }
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!file.valid()) fail(errno, "create", path);
  int error = writeAll(file.get(), bytes);
  if (error == 0 && file.close() != 0) error = errno;
  // O_EXCL proved that this call created the file, so removing the partial one cannot delete
  // somebody else's.
  if (error != 0) {
    ::unlink(path.c_str());
    fail(error, "write", path);
  }
}

// O_APPEND places each write at the end the file has at that moment, even if others have added to
// it since. `mode` matters only when the file is created.
void LocalFileSystem::append(const std::string& path, std::string_view bytes, mode_t mode) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!file.valid()) fail(errno, "write", path);
  if (int error = writeAll(file.get(), bytes)) fail(error, "write", path);
  if (file.close() != 0) fail(errno, "write", path);
}

FileSystem& localFileSystem() {
  // Built on first use, and C++ guarantees that this happens once even when several threads arrive
  // together.
  static LocalFileSystem fileSystem;
  return fileSystem;
}

}  // namespace wrenloft::platform
