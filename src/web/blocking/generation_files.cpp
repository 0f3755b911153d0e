#include "web/blocking/generation_files.h"

#include <cerrno>
#include <functional>
#include <set>
#include <vector>

#include "platform/crypto/sha256.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/feed_version.h"

namespace wrenloft {
namespace {

using platform::FileKind;

[[noreturn]] void reject(const char* reason) { throw WebBlockingPackageError::invalid(reason); }

bool isPointedAt(const WebBlockingGeneration& generation, const WebBlockingStoreState& pointers) {
  return generation == pointers.current || generation == pointers.previous || generation == pointers.staged;
}

// Every entry below `folder` by "/"-separated relative path, depth first, never entering a link.
void walk(const platform::FileSystem& fileSystem, const std::string& folder, const std::string& prefix,
          const std::function<bool(const std::string& relative)>& visit) {
  std::vector<std::string> names;
  try {
    names = fileSystem.list(folder);
  } catch (const platform::Error&) {
    reject("cache enumeration");
  }
  for (const std::string& name : names) {
    const std::string relative = prefix.empty() ? name : prefix + "/" + name;
    if (visit(relative)) walk(fileSystem, platform::appendingPathComponent(folder, name), relative, visit);
  }
}

}  // namespace

void requireRealDirectory(const platform::FileSystem& fileSystem, const std::string& path) {
  const FileKind kind = fileSystem.kind(path);
  if (kind == FileKind::none) throw platform::posixError(ENOENT, "Could not read the attributes of \u201C" + path + "\u201D");
  if (kind != FileKind::directory) reject("cache directory type");
}

void createPrivateDirectory(platform::FileSystem& fileSystem, const std::string& path) {
  // The platform would refuse a link too, but with its own error; the store names it the same
  // way as every other folder that is not a real one.
  if (fileSystem.kind(path) == FileKind::symlink) reject("cache directory type");
  fileSystem.createPrivateDirectory(path);
  requireRealDirectory(fileSystem, path);
}

std::string readBoundedFile(const platform::FileSystem& fileSystem, const std::string& path, std::uint64_t limit) {
  platform::RegularFileRead read = fileSystem.readRegularFile(path, limit);
  switch (read.outcome) {
    case platform::RegularFileRead::Outcome::read: return std::move(read.bytes);
    case platform::RegularFileRead::Outcome::grewPastLimit: reject("file size changed");
    case platform::RegularFileRead::Outcome::notRegular:
    case platform::RegularFileRead::Outcome::overLimit: break;
  }
  reject("file type or size");
}

WebBlockingGenerationFiles::WebBlockingGenerationFiles(platform::FileSystem& fileSystem, std::string root)
    : fileSystem_(fileSystem), root_(std::move(root)) {}

std::string WebBlockingGenerationFiles::generationsFolder() const {
  return platform::appendingPathComponent(root_, kGenerationsFolderName);
}

std::string WebBlockingGenerationFiles::generationFolder(std::string_view id) const {
  return platform::appendingPathComponent(generationsFolder(), id);
}

void WebBlockingGenerationFiles::verifyGeneration(const WebBlockingGeneration& generation) const {
  if (!platform::Uuid::parse(generation.id)) reject("cache path identity");
  // Lexical comparison (links are not resolved). The place only names a folder when both last
  // levels lead to one, so a missing folder or a file there is not this generation's; a link to a
  // folder is a folder in the wrong form, which the real-folder test below names.
  const std::string expected = platform::standardizedPath(
      platform::appendingPathComponent(generationFolder(generation.id), kExtensionFolderName));
  const std::string directory = platform::standardizedPath(generation.directory);
  if (directory != expected) reject("cache path identity");
  const std::string folder = platform::deletingLastPathComponent(directory);
  if (fileSystem_.resolvedKind(folder) != FileKind::directory ||
      fileSystem_.resolvedKind(directory) != FileKind::directory) {
    reject("cache path identity");
  }
  requireRealDirectory(fileSystem_, folder);
  requireRealDirectory(fileSystem_, directory);

  const WebBlockingGenerationRecord record = decodeWebBlockingGenerationRecord(readBoundedFile(
      fileSystem_, platform::appendingPathComponent(folder, kGenerationFileName), kMaxGenerationRecordBytes));
  if (record.generation != generation) reject("generation metadata identity");

  const std::string package =
      readBoundedFile(fileSystem_, platform::appendingPathComponent(folder, kPackageFileName), kMaxPackageFileBytes);
  const std::string feed =
      readBoundedFile(fileSystem_, platform::appendingPathComponent(folder, kFeedFileName), kMaxFeedFileBytes);
  if (platform::sha256Hex(package) != generation.packageSHA256 || platform::sha256Hex(feed) != generation.feedSHA256) {
    reject("cached generation digest");
  }
  validateFeed(feed);
  const WebBlockingPackageFiles files = validateExtensionArchive(package, generation.version);

  std::set<std::string> seen;
  walk(fileSystem_, directory, {}, [&](const std::string& relative) {
    const std::string path = platform::appendingPathComponent(directory, relative);
    const FileKind kind = fileSystem_.kind(path);
    if (kind == FileKind::none) {
      throw platform::posixError(ENOENT, "Could not read the attributes of \u201C" + path + "\u201D");
    }
    if (kind == FileKind::symlink) reject("cache symbolic link");
    if (kind == FileKind::directory) return true;
    const auto expectedFile = files.find(relative);
    if (expectedFile == files.end()) reject("extracted cache changed");
    if (readBoundedFile(fileSystem_, path, kMaxExtractedFileBytes) != expectedFile->second) {
      reject("extracted cache changed");
    }
    seen.insert(relative);
    return false;
  });
  if (seen.size() != files.size()) reject("incomplete extracted cache");
}

void WebBlockingGenerationFiles::deleteGeneration(const WebBlockingGeneration& generation,
                                                  const WebBlockingStoreState& pointers) noexcept {
  if (isPointedAt(generation, pointers)) return;
  // An id is a folder name only when it is a UUID: anything else ("..", "a/b") would reach
  // outside the generations.
  if (!platform::Uuid::parse(generation.id)) return;
  try {
    fileSystem_.remove(generationFolder(generation.id));
  } catch (...) {
    // Left for the next pruning.
  }
}

void WebBlockingGenerationFiles::pruneGenerations(const WebBlockingStoreState& pointers) noexcept {
  std::set<std::string> kept;
  for (const auto* pointer : {&pointers.current, &pointers.previous, &pointers.staged}) {
    if (*pointer) kept.insert((*pointer)->id);
  }
  std::vector<std::string> names;
  try {
    names = fileSystem_.list(generationsFolder());
  } catch (...) {
    return;
  }
  for (const std::string& name : names) {
    if (!platform::Uuid::parse(name) || kept.contains(name)) continue;
    try {
      fileSystem_.remove(generationFolder(name));
    } catch (...) {
      // Whatever could not be removed stays until the next pruning.
    }
  }
}

}  // namespace wrenloft
