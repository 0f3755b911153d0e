#include "platform/fs/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/log.h"
#include "platform/fs/app_paths.h"
#include "platform/fs/file_descriptor.h"
#include "platform/fs/file_path.h"

namespace wrenloft::platform {

namespace {

constexpr std::string_view kCleanupLogPrefix = "Wrenloft temporary file cleanup: ";

constexpr std::size_t kAtomicStemLimit = 64;
constexpr std::string_view kAtomicMarker = ".wltmp-";
constexpr std::size_t kAtomicSuffixLength = 12;
constexpr std::size_t kUuidLength = 36;
constexpr std::string_view kVerifiedSuffix = ".tmp";
// ".<UUID>.tmp"
constexpr std::size_t kVerifiedTailLength = 1 + kUuidLength + kVerifiedSuffix.size();
// The leading dot and the tail must fit in one file name with the cut name.
constexpr std::size_t kVerifiedStemLimit = NAME_MAX - 1 - kVerifiedTailLength;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A prefix of `name` of at most `limit` bytes that does not split a UTF-8 sequence.
std::string_view cutName(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  for (int back = 0; back < 3 && end > 0 && isContinuationByte(name[end]); ++back) --end;
  return name.substr(0, end);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True when `text` is the start of a UUID's text (8-4-4-4-12 hexadecimal digits).
bool isUuidPrefix(std::string_view text) {
  if (text.size() > kUuidLength) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !isHexDigit(text[i])) return false;
  }
  return true;
}

// The cut target name inside an atomic write's temporary name.
std::optional<std::string_view> atomicStem(std::string_view name) {
  constexpr std::size_t tail = kAtomicMarker.size() + kAtomicSuffixLength;
  if (name.size() <= 1 + tail || name.front() != '.') return std::nullopt;
  if (name.substr(name.size() - tail, kAtomicMarker.size()) != kAtomicMarker) return std::nullopt;
  const std::string_view suffix = name.substr(name.size() - kAtomicSuffixLength);
  if (!std::all_of(suffix.begin(), suffix.end(),
                   [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); })) {
    return std::nullopt;
  }
  return name.substr(1, name.size() - 1 - tail);
}

// The cut target name inside a verified save's copy name.
std::optional<std::string_view> verifiedStem(std::string_view name) {
  if (name.size() <= 1 + kVerifiedTailLength || name.front() != '.') return std::nullopt;
  const std::string_view tail = name.substr(name.size() - kVerifiedTailLength);
  if (tail.front() != '.' || !isUuidPrefix(tail.substr(1, kUuidLength)) ||
      tail.substr(1 + kUuidLength) != kVerifiedSuffix) {
    return std::nullopt;
  }
  return name.substr(1, name.size() - 1 - kVerifiedTailLength);
}

// True when `stem` is the cut name of an atomic write's temporary of a verified copy of
// `targetName` whose name was too long to keep whole: the UUID part may be partly cut off.
bool isCutVerifiedCopyStem(std::string_view stem, std::string_view targetName) {
  const std::string head = "." + std::string(cutName(targetName, kVerifiedStemLimit)) + ".";
  // Every UUID is ASCII, so any stands in for the real one when finding where the cut falls.
  const std::string sample = head + std::string(kUuidLength, '0') + std::string(kVerifiedSuffix);
  const std::string_view expected = cutName(sample, kAtomicStemLimit);
  if (sample.size() <= kAtomicStemLimit || stem.size() != expected.size()) return false;
  const std::size_t fixed = std::min(head.size(), stem.size());
  if (stem.substr(0, fixed) != expected.substr(0, fixed)) return false;
  if (stem.size() <= head.size()) return true;
  const std::string_view rest = stem.substr(head.size());
  const std::size_t uuidPart = std::min(rest.size(), kUuidLength);
  return isUuidPrefix(rest.substr(0, uuidPart)) && rest.substr(uuidPart) == expected.substr(head.size() + uuidPart);
}

bool isVerifiedCopyName(std::string_view name) { return !atomicStem(name) && verifiedStem(name); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes `name` from the folder when it is a regular file nobody is writing. The lock is taken
// on the file that was opened without following a link, and the name is checked to still be that
// file just before it goes.
void removeIfStale(int folderFd, const char* name, std::time_t now, TemporarySweep& sweep) {
  struct stat listed {};
  if (::fstatat(folderFd, name, &listed, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(listed.st_mode)) return;
  FileDescriptor file(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) return;
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !sameFile(opened, listed)) return;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;
  if (isVerifiedCopyName(name) && now - opened.st_mtim.tv_sec < kVerifiedCopyStaleSeconds) return;
  struct stat current {};
  if (::fstatat(folderFd, name, &current, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(current, opened)) return;
  if (::unlinkat(folderFd, name, 0) != 0) return;
  ++sweep.removedFiles;
  sweep.removedBytes += static_cast<std::uint64_t>(opened.st_size);
}

void sweepFolder(int folderFd, const std::function<bool(std::string_view)>& matches, int depth, std::time_t now,
                 TemporarySweep& sweep) {
  int listFd = ::dup(folderFd);
  if (listFd < 0) return;
  DIR* stream = ::fdopendir(listFd);
  if (stream == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> candidates;
  std::vector<std::string> folders;
  while (dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (matches(name)) {
      candidates.emplace_back(name);
    } else if (depth > 0 && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)) {
      folders.emplace_back(name);
    }
  }
  ::closedir(stream);
  for (const std::string& name : candidates) removeIfStale(folderFd, name.c_str(), now, sweep);
  for (const std::string& name : folders) {
    FileDescriptor inner(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inner.valid()) sweepFolder(inner.get(), matches, depth - 1, now, sweep);
  }
}

TemporarySweep sweep(const std::string& folder, const std::function<bool(std::string_view)>& matches, int depth) {
  TemporarySweep result;
  FileDescriptor folderFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.valid()) sweepFolder(folderFd.get(), matches, depth, std::time(nullptr), result);
  return result;
}

std::string removedText(const TemporarySweep& sweep) {
  return "removed " + std::to_string(sweep.removedFiles) + (sweep.removedFiles == 1 ? " file" : " files") + " (" +
         std::to_string(sweep.removedBytes) + " bytes) left by interrupted writes";
}

}  // namespace

std::string randomTemporarySuffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::string suffix(12, 'x');
  for (char& c : suffix) c = kAlphabet[generator() % (sizeof kAlphabet - 1)];
  return suffix;
}

std::string atomicWriteTemporaryName(std::string_view targetName, std::string_view suffix) {
  return "." + std::string(cutName(targetName, kAtomicStemLimit)) + std::string(kAtomicMarker) + std::string(suffix);
}

bool isTemporaryFileName(std::string_view name) { return atomicStem(name) || verifiedStem(name); }

bool isTemporaryFileNameOf(std::string_view name, std::string_view targetName) {
  if (auto stem = atomicStem(name)) {
    if (*stem == cutName(targetName, kAtomicStemLimit)) return true;
    if (auto inner = verifiedStem(*stem); inner && *inner == cutName(targetName, kVerifiedStemLimit)) return true;
    return isCutVerifiedCopyStem(*stem, targetName);
  }
  if (auto stem = verifiedStem(name)) return *stem == cutName(targetName, kVerifiedStemLimit);
  return false;
}

bool holdTemporaryFile(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    // Without locks (a file system that has none) no sweep can take the file either.
    if (errno != EINTR) return true;
  }
  struct stat status {};
  return ::fstat(fd, &status) != 0 || status.st_nlink > 0;
}

TemporarySweep removeStaleTemporariesOf(const std::string& targetPath) {
  const std::string name = lastPathComponent(targetPath);
  const TemporarySweep result = sweep(
      deletingLastPathComponent(targetPath), [&](std::string_view entry) { return isTemporaryFileNameOf(entry, name); },
      0);
  if (result.removedFiles > 0) {
    log::failure(kCleanupLogPrefix, removedText(result) + " beside \u201C" + targetPath + "\u201D");
  }
  return result;
}

TemporarySweep removeStaleTemporariesIn(const std::string& folder, int depth) {
  return sweep(folder, isTemporaryFileName, depth);
}

TemporarySweep sweepApplicationFolders(const AppPaths& paths) {
  const TemporarySweep configuration = removeStaleTemporariesIn(deletingLastPathComponent(paths.defaultsFile()));
  const TemporarySweep support = removeStaleTemporariesIn(paths.supportDirectory(), 2);
  const TemporarySweep total{configuration.removedFiles + support.removedFiles,
                             configuration.removedBytes + support.removedBytes};
  if (total.removedFiles > 0) {
    log::failure(kCleanupLogPrefix, removedText(total) + " in the configuration and support folders");
  }
  return total;
}

}  // namespace wrenloft::platform
