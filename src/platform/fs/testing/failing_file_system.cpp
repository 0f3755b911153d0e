/*
 * Wraps another file system so that tests can make chosen operations fail and count the calls
 * made. Each forwarding method first goes through injectedFailure(), which records the call and
 * looks up the failure armed for its operation; a match stops the call before the base is touched,
 * otherwise the base does the work. Counters and armed failures share one mutex, which is released
 * before the base is called.
 */
#include "platform/fs/testing/failing_file_system.h"

#include "platform/core/error.h"

namespace wrenloft::platform {

void FailingFileSystem::fail(FileOperation operation, int errorCode, std::string pathFragment) {
  std::lock_guard lock(mutex_);
  // Replaces whatever was armed for this operation, so an operation has at most one failure at a
  // time. This one stays armed until it is cleared or replaced.
  failures_[operation] = Failure{errorCode, std::move(pathFragment), false};
}

void FailingFileSystem::failOnce(FileOperation operation, int errorCode, std::string pathFragment) {
  std::lock_guard lock(mutex_);
  failures_[operation] = Failure{errorCode, std::move(pathFragment), true};
}

void FailingFileSystem::clear(FileOperation operation) {
  std::lock_guard lock(mutex_);
  failures_.erase(operation);
}

// Disarms the failures only; the call counts carry on.
void FailingFileSystem::clearAll() {
  std::lock_guard lock(mutex_);
  failures_.clear();
}

int FailingFileSystem::calls(FileOperation operation) const {
  std::lock_guard lock(mutex_);
  auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

int FailingFileSystem::calls(FileOperation operation, const std::string& path) const {
  std::lock_guard lock(mutex_);
  // The path must equal the one the call was recorded under, unlike the fragment match used for
  // failures.
  auto found = callsOnPath_.find({operation, path});
  return found == callsOnPath_.end() ? 0 : found->second;
}

std::optional<int> FailingFileSystem::injectedFailure(FileOperation operation, const std::string& path) const {
  std::lock_guard lock(mutex_);
  // Counting comes before the lookup, so calls that are made to fail are counted as well.
  ++calls_[operation];
  ++callsOnPath_[{operation, path}];
  auto found = failures_.find(operation);
  if (found == failures_.end()) return std::nullopt;
  // An empty fragment matches every path; "notes" matches "/a/notes/x.md" anywhere in the text. A
  // call on another path returns here and leaves a one-time failure armed.
  if (!found->second.pathFragment.empty() && path.find(found->second.pathFragment) == std::string::npos) {
    return std::nullopt;
  }
  // The code is copied out first because erasing the entry invalidates the iterator.
  int code = found->second.errorCode;
  if (found->second.once) failures_.erase(found);
  return code;
}

void FailingFileSystem::check(FileOperation operation, const std::string& path) const {
  if (auto code = injectedFailure(operation, path)) {
    throw posixError(*code, "Injected failure for \u201C" + path + "\u201D");
  }
}

FileKind FailingFileSystem::kind(const std::string& path) const {
  // All the metadata queries share the inspect operation, so a one-time failure is used up by
  // whichever matching query comes first.
  check(FileOperation::inspect, path);
  return base_.kind(path);
}

FileKind FailingFileSystem::resolvedKind(const std::string& path) const {
  check(FileOperation::inspect, path);
  return base_.resolvedKind(path);
}

std::optional<FileKind> FailingFileSystem::probe(const std::string& path, FollowLinks follow) const noexcept {
  // Asks injectedFailure() directly because check() would throw out of a noexcept function; the
  // injected code is dropped and the answer is "cannot tell".
  if (injectedFailure(FileOperation::inspect, path)) return std::nullopt;
  return base_.probe(path, follow);
}

std::vector<std::string> FailingFileSystem::list(const std::string& folder) const {
  check(FileOperation::list, folder);
  return base_.list(folder);
}

void FailingFileSystem::createDirectory(const std::string& path, bool intermediates) {
  check(FileOperation::createDirectory, path);
  base_.createDirectory(path, intermediates);
}

void FailingFileSystem::createPrivateDirectory(const std::string& path) {
  check(FileOperation::createDirectory, path);
  base_.createPrivateDirectory(path);
}

void FailingFileSystem::copy(const std::string& from, const std::string& to) {
  // A copy is counted and matched by its destination, whereas move() goes by its source.
  check(FileOperation::copy, to);
  base_.copy(from, to);
}

void FailingFileSystem::move(const std::string& from, const std::string& to) {
  check(FileOperation::move, from);
  base_.move(from, to);
}

void FailingFileSystem::remove(const std::string& path) {
  check(FileOperation::remove, path);
  base_.remove(path);
}

FileTimeNs FailingFileSystem::modificationTime(const std::string& path) const {
  check(FileOperation::inspect, path);
  return base_.modificationTime(path);
}

FileTimeNs FailingFileSystem::creationTime(const std::string& path) const {
  check(FileOperation::inspect, path);
  return base_.creationTime(path);
}

std::uint64_t FailingFileSystem::fileSize(const std::string& path) const {
  check(FileOperation::inspect, path);
  return base_.fileSize(path);
}

std::string FailingFileSystem::read(const std::string& path, std::uint64_t maxBytes) const {
  check(FileOperation::read, path);
  return base_.read(path, maxBytes);
}

RegularFileRead FailingFileSystem::readRegularFile(const std::string& path, std::uint64_t limit) const {
  // Shares its operation with read(), so a failure armed for reading hits both and their calls are
  // counted together.
  check(FileOperation::read, path);
  return base_.readRegularFile(path, limit);
}

void FailingFileSystem::writeAtomically(const std::string& path, std::string_view bytes,
                                        const AtomicWriteOptions& options) {
  check(FileOperation::writeAtomically, path);
  base_.writeAtomically(path, bytes, options);
}

void FailingFileSystem::createExclusively(const std::string& path, std::string_view bytes, mode_t mode) {
  check(FileOperation::createExclusively, path);
  base_.createExclusively(path, bytes, mode);
}

void FailingFileSystem::append(const std::string& path, std::string_view bytes, mode_t mode) {
  check(FileOperation::append, path);
  base_.append(path, bytes, mode);
}

}  // namespace wrenloft::platform
