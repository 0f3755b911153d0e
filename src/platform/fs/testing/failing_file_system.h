#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/fs/file_system.h"

namespace wrenloft::platform {

// The operations a FailingFileSystem can be told to fail.
enum class FileOperation {
  inspect,  // kind, resolvedKind, probe, times, size
  list,
  createDirectory,  // createDirectory and createPrivateDirectory
  copy,
  move,
  remove,
  read,  // read and readRegularFile
  writeAtomically,
  createExclusively,
  append,
};

// The real file system with failures injected on demand: a chosen operation throws the chosen
// errno (optionally only for paths containing a fragment) until the failure is cleared or, for
// failOnce(), once. A probe under an inspect failure answers "cannot tell" instead of throwing.
class FailingFileSystem final : public FileSystem {
 public:
  explicit FailingFileSystem(FileSystem& base = localFileSystem()) : base_(base) {}

  void fail(FileOperation operation, int errorCode, std::string pathFragment = {});
  void failOnce(FileOperation operation, int errorCode, std::string pathFragment = {});
  void clear(FileOperation operation);
  void clearAll();
  // How many calls of `operation` were made, failed ones included; with a path, only those on it.
  int calls(FileOperation operation) const;
  int calls(FileOperation operation, const std::string& path) const;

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
  RegularFileRead readRegularFile(const std::string& path, std::uint64_t limit) const override;
  void writeAtomically(const std::string& path, std::string_view bytes,
                       const AtomicWriteOptions& options = {}) override;
  void createExclusively(const std::string& path, std::string_view bytes, mode_t mode = 0600) override;
  void append(const std::string& path, std::string_view bytes, mode_t mode = 0600) override;

 private:
  struct Failure {
    int errorCode;
    std::string pathFragment;
    bool once;
  };
  // Counts the call and returns the errno of a failure that applies to `path`.
  std::optional<int> injectedFailure(FileOperation operation, const std::string& path) const;
  // Counts the call and throws when a failure applies to `path`.
  void check(FileOperation operation, const std::string& path) const;

  FileSystem& base_;
  mutable std::mutex mutex_;
  mutable std::map<FileOperation, Failure> failures_;
  mutable std::map<FileOperation, int> calls_;
  mutable std::map<std::pair<FileOperation, std::string>, int> callsOnPath_;
};

}  // namespace wrenloft::platform
