#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/atomic_write.h"

namespace wrenloft::platform {

enum class FileKind { none, regular, directory, symlink, other };

// Whether a probe reports a final symlink itself or what it points to.
enum class FollowLinks { no, yes };

// The outcome of FileSystem::readRegularFile: the bytes, or why none were read.
struct RegularFileRead {
  enum class Outcome {
    read,           // `bytes` holds the whole file
    notRegular,     // a symlink, a folder, a FIFO, a device…
    overLimit,      // its size was over the limit before reading began
    grewPastLimit,  // it yielded more than the limit while being read
  };
  Outcome outcome = Outcome::read;
  std::string bytes;
};

// Nanoseconds since 1970-01-01 00:00 UTC.
using FileTimeNs = std::int64_t;

// The file manager. Every failing call throws platform::Error (ErrorDomain::posix, errno as code,
// a description naming the path). An interface so tests can inject failures.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What is at `path`, without following a final symlink; `none` when nothing is there.
  virtual FileKind kind(const std::string& path) const = 0;
  // kind() after following symlinks; `none` for a dangling link.
  virtual FileKind resolvedKind(const std::string& path) const = 0;

  // What is at `path` (`none` when nothing is), or nullopt when that cannot be found out: a
  // folder on the way may not be searched, links loop, the disk fails. Never throws, so a check
  // for which "cannot tell" is an answer of its own needs no try. This default answers through
  // kind() and resolvedKind() and takes any failure of theirs as "cannot tell".
  virtual std::optional<FileKind> probe(const std::string& path, FollowLinks follow = FollowLinks::no) const noexcept;

  // The names in a folder (no "." or ".."), sorted by bytes.
  virtual std::vector<std::string> list(const std::string& folder) const = 0;

  // Creates a folder and, when `intermediates`, its missing parents. An existing folder is
  // fine; an existing non-folder fails with EEXIST.
  virtual void createDirectory(const std::string& path, bool intermediates = true) = 0;

  // Creates a folder (and its parents) readable only by the user: the folder and every missing
  // parent made on the way end with mode 0700 whatever the umask, an existing folder is
  // tightened to it (existing parents are left alone), and a symlink or a non-folder at `path`
  // is refused (ENOTDIR).
  virtual void createPrivateDirectory(const std::string& path) = 0;

  // Copies a file or a whole folder to `to`, which must not exist (EEXIST). Symlinks are copied
  // as links, modes are kept.
  virtual void copy(const std::string& from, const std::string& to) = 0;

  // Renames within one file system; replaces an existing file at `to`.
  virtual void move(const std::string& from, const std::string& to) = 0;

  // Removes a file, a link or a whole folder (never following links). Nothing there: ENOENT.
  virtual void remove(const std::string& path) = 0;

  // Modification and creation times at nanoseconds (creation falls back to modification where
  // the file system keeps none). Follows symlinks.
  virtual FileTimeNs modificationTime(const std::string& path) const = 0;
  virtual FileTimeNs creationTime(const std::string& path) const = 0;
  virtual std::uint64_t fileSize(const std::string& path) const = 0;

  // The whole file, refused with EFBIG when it holds more than `maxBytes`, and with EINVAL,
  // without waiting, when it is not a regular file (a FIFO, a device).
  virtual std::string read(const std::string& path, std::uint64_t maxBytes) const = 0;

  // What read() gives, handed to `take` a block at a time as it is read, so a long file's bytes
  // are never all held at once; `size` is the file's size when the read began. Refused as read()
  // refuses, possibly after some blocks were handed over. The default hands read()'s whole result
  // over as one block.
  using PieceTaker = std::function<void(std::string_view piece, std::uint64_t size)>;
  virtual void readInPieces(const std::string& path, std::uint64_t maxBytes, const PieceTaker& take) const;

  // A regular file read without following a final link: the file is opened with O_NOFOLLOW and
  // judged by fstat on that very descriptor, so a link or a FIFO swapped in after a check is
  // never read, and at most `limit` + 1 bytes are read, so a file that grows is caught. A file
  // that is missing or cannot be opened or read throws as read() does. The default reads the
  // real disk; only a wrapper needs to override it.
  virtual RegularFileRead readRegularFile(const std::string& path, std::uint64_t limit) const;

  // writeFileAtomically() through this file system.
  virtual void writeAtomically(const std::string& path, std::string_view bytes,
                               const AtomicWriteOptions& options = {}) = 0;
  // writeFileAtomicallyInPieces() through this file system. The default gathers the pieces and
  // hands them to writeAtomically() whole.
  virtual void writeAtomicallyInPieces(const std::string& path, const BytePieceWriter& produce,
                                       const AtomicWriteOptions& options = {});

  // Creates a new file with `bytes`; fails with EEXIST when anything is at `path` (a symlink
  // included) and never follows a link.
  virtual void createExclusively(const std::string& path, std::string_view bytes, mode_t mode = 0600) = 0;

  // Appends to a file, creating it (with `mode`) when absent; never follows a final link.
  virtual void append(const std::string& path, std::string_view bytes, mode_t mode = 0600) = 0;

  bool exists(const std::string& path) const { return kind(path) != FileKind::none; }
  bool isDirectory(const std::string& path) const { return resolvedKind(path) == FileKind::directory; }
};

// The real file system, through POSIX calls.
class LocalFileSystem final : public FileSystem {
 public:
  FileKind kind(const std::string& path) const override;
  FileKind resolvedKind(const std::string& path) const override;
  std::optional<FileKind> probe(const std::string& path, FollowLinks follow = FollowLinks::no) const noexcept override;
  std::vector<std::string> list(const std::string& folder) const override;
  void createDirectory(const std::string& path, bool intermediates = true) override;
  void createPrivateDirectory(const std::string& path) override;
  void copy(const std::string& from, const std::string& to) override;
  void move(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  FileTimeNs modificationTime(const std::string& path) const override;
  FileTimeNs creationTime(const std::string& path) const override;
  std::uint64_t fileSize(const std::string& path) const override;
  std::string read(const std::string& path, std::uint64_t maxBytes) const override;
  void readInPieces(const std::string& path, std::uint64_t maxBytes, const PieceTaker& take) const override;
  void writeAtomically(const std::string& path, std::string_view bytes,
                       const AtomicWriteOptions& options = {}) override;
  void writeAtomicallyInPieces(const std::string& path, const BytePieceWriter& produce,
                               const AtomicWriteOptions& options = {}) override;
  void createExclusively(const std::string& path, std::string_view bytes, mode_t mode = 0600) override;
  void append(const std::string& path, std::string_view bytes, mode_t mode = 0600) override;
};

// The process's real file system.
FileSystem& localFileSystem();

}  // namespace wrenloft::platform
