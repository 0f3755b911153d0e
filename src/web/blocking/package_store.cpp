/*
 * Stages package generations on disk and moves the pointers that say which one is current,
 * previous or staged. Activation and rejection load the state, check that the generation is still
 * held, change a copy, save that copy and only then prune old folders. The state in memory is
 * replaced after the file write succeeds, so a failed save leaves both as they were. Without a
 * current or staged generation, the bundled package is staged and adopted as the candidate.
 */
#include "web/blocking/package_store.h"

#include <optional>

#include "platform/crypto/sha256.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_system.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/feed_version.h"
#include "web/blocking/update_sources.h"

namespace wrenloft {
namespace {

using platform::FileKind;

// Compares every field and not just the id, so a caller's copy that differs anywhere counts as not
// held. An empty pointer matches nothing.
bool sameAs(const std::optional<WebBlockingGeneration>& pointer, const WebBlockingGeneration& generation) {
  return pointer && *pointer == generation;
}

}  // namespace

// The file system and clock are kept by reference and must outlive the store. The root for files_
// comes from the setup_ member because the parameter has been moved from by then; this relies on
// setup_ being declared before files_.
WebBlockingPackageStore::WebBlockingPackageStore(platform::FileSystem& fileSystem, const platform::WallClock& clock,
                                                 WebBlockingStoreSetup setup, WebBlockingFetch fetch)
    : fileSystem_(fileSystem),
      clock_(clock),
      setup_(std::move(setup)),
      fetch_(std::move(fetch)),
      files_(fileSystem, setup_.root) {}

void WebBlockingPackageStore::loadState() {
  if (loaded_) return;
  createPrivateDirectory(fileSystem_, setup_.root);
  createPrivateDirectory(fileSystem_, files_.generationsFolder());
  const std::string statePath = setup_.root + "/" + std::string(kStateFileName);
  // With no state file, disk_ keeps its empty default and nothing is written yet.
  if (fileSystem_.kind(statePath) != FileKind::none) {
    disk_ = loadWebBlockingDiskState(fileSystem_, setup_.root);
    WebBlockingDiskState repaired = disk_;
    for (std::optional<WebBlockingGeneration>* pointer :
         {&repaired.snapshot.current, &repaired.snapshot.previous, &repaired.snapshot.staged}) {
      if (!*pointer) continue;
      // Whatever goes wrong in verifying counts against this pointer alone; the loop goes on to
      // check the others.
      try {
        files_.verifyGeneration(**pointer);
      } catch (...) {
        pointer->reset();
      }
    }
    // Example: the current generation fails to verify, nothing is staged and previous P is intact.
    // P moves to staged, so ensureCandidate returns P instead of staging the bundled package.
    if (!repaired.snapshot.current && !repaired.snapshot.staged && repaired.snapshot.previous) {
      repaired.snapshot.staged = std::move(repaired.snapshot.previous);
      // Moving out of an optional leaves it engaged, so previous must be cleared explicitly.
      repaired.snapshot.previous.reset();
    }
    // An intact state is not rewritten on each start.
    if (repaired.snapshot != disk_.snapshot) saveState(repaired);
  }
  // Set only once any repair is saved, so a throw above makes the next call run the whole load
  // again.
  loaded_ = true;
  prune();
}

void WebBlockingPackageStore::saveState(const WebBlockingDiskState& state) {
  // The file is written first: if that throws, disk_ still matches what is on disk.
  saveWebBlockingDiskState(fileSystem_, setup_.root, state);
  disk_ = state;
}

WebBlockingGeneration WebBlockingPackageStore::ensureCandidate() {
  loadState();
  if (disk_.snapshot.current) return *disk_.snapshot.current;
  if (disk_.snapshot.staged) return *disk_.snapshot.staged;
  const std::string archive = readBoundedFile(fileSystem_, setup_.bundledPackage, kMaxPackageFileBytes);
  const std::string feed = readBoundedFile(fileSystem_, setup_.bundledFeed, kMaxFeedFileBytes);
  // Uses the configured package digest and the hash of the feed as read, and compares before
  // staging, so a refused seed creates no folder.
  const std::string identity =
      candidateIdentity(setup_.bundledVersion, setup_.bundledSHA256, platform::sha256Hex(feed));
  for (const std::string& rejected : disk_.rejected) {
    if (rejected == identity) throw WebBlockingPackageError::invalid("the bundled candidate was previously rejected");
  }
  WebBlockingGeneration generation =
      stageGeneration(archive, feed, setup_.bundledVersion, setup_.bundledSHA256, kBundledSource, kBundledSource);
  // Seeding is not an update check, so no time is passed and lastSuccessfulCheck keeps its value.
  return adoptStaged(generation, std::nullopt);
}

WebBlockingGeneration WebBlockingPackageStore::adoptStaged(const WebBlockingGeneration& generation,
                                                           std::optional<platform::Timestamp> checkedAt) {
  WebBlockingDiskState next = disk_;
  next.snapshot.staged = generation;
  if (checkedAt) next.snapshot.lastSuccessfulCheck = checkedAt;
  try {
    saveState(next);
  } catch (...) {
    // No saved pointer names the new folder, so it goes.
    files_.deleteGeneration(generation, disk_.snapshot);
    throw;
  }
  // Pruning waits for the save because a staged generation that was just replaced stops being
  // named only then.
  prune();
  return generation;
}

// For "a/b/c.js" the loop makes or accepts "a" and then "a/b" under the folder, and the last line
// creates "c.js" there. A path without a slash skips the loop and is created directly in the
// folder.
void WebBlockingPackageStore::writeInside(const std::string& folder, std::string_view relativePath,
                                          std::string_view bytes) {
  // One level at a time: creating the parents in one call would follow a link planted on the way.
  std::string path = folder;
  std::size_t start = 0;
  for (std::size_t slash = relativePath.find('/'); slash != std::string_view::npos;
       start = slash + 1, slash = relativePath.find('/', start)) {
    path += "/" + std::string(relativePath.substr(start, slash - start));
    const FileKind kind = fileSystem_.kind(path);
    // A directory that already exists is normal, since an earlier file of the same archive may
    // have made it.
    if (kind == FileKind::none) {
      fileSystem_.createDirectory(path, false);
    } else if (kind != FileKind::directory) {
      throw WebBlockingPackageError::invalid("cache directory type");
    }
  }
  fileSystem_.createExclusively(path + "/" + std::string(relativePath.substr(start)), bytes);
}

WebBlockingGeneration WebBlockingPackageStore::stageGeneration(std::string_view archive, std::string_view feed,
                                                               std::string_view version,
                                                               std::string_view packageSHA256,
                                                               std::string_view packageSource,
                                                               std::string_view feedSource) {
  // The form is tested before the hash is computed. Insisting on lower case also keeps one
  // spelling of the digest in candidate identities.
  if (packageSHA256.size() != 64 || !isLowercaseHex(packageSHA256) || platform::sha256Hex(archive) != packageSHA256) {
    throw WebBlockingPackageError::invalid("package SHA256 mismatch");
  }
  // Both validations come before the first folder is created, so a throw here leaves nothing to
  // remove.
  const WebBlockingPackageFiles unpacked = validateExtensionArchive(archive, version);
  validateFeed(feed);

  WebBlockingGeneration generation;
  // A fresh random id gives each staging its own folder, even when the same content is staged
  // twice.
  generation.id = platform::Uuid::random().lowercaseText();
  const std::string folder = files_.generationFolder(generation.id);
  const std::string extension = folder + "/" + std::string(kExtensionFolderName);
  generation.version = std::string(version);
  generation.packageSHA256 = std::string(packageSHA256);
  generation.feedSHA256 = platform::sha256Hex(feed);
  generation.directory = extension + "/";
  generation.created = platform::timestampFrom(clock_.now());

  try {
    createPrivateDirectory(fileSystem_, folder);
    createPrivateDirectory(fileSystem_, extension);
    for (const auto& [relativePath, bytes] : unpacked) writeInside(extension, relativePath, bytes);
    fileSystem_.createExclusively(folder + "/" + std::string(kPackageFileName), archive);
    fileSystem_.createExclusively(folder + "/" + std::string(kFeedFileName), feed);
    // Last: a folder without its record is incomplete and never verifies.
    const WebBlockingGenerationRecord record{generation, std::string(packageSource), std::string(feedSource)};
    fileSystem_.createExclusively(folder + "/" + std::string(kGenerationFileName),
                                  encodeWebBlockingGenerationRecord(record));
  } catch (...) {
    files_.deleteGeneration(generation, disk_.snapshot);
    throw;
  }
  return generation;
}

// Example of a rollback: with B current and A previous, activating A adds B's identity to the
// rejected list, makes A current and B previous, and clears staged.
void WebBlockingPackageStore::activate(const WebBlockingGeneration& generation) {
  loadState();
  // This is a reference into disk_, so it shows the old pointers only until saveState replaces
  // them; every comparison below must come before that call.
  const WebBlockingStoreState& old = disk_.snapshot;
  if (!sameAs(old.staged, generation) && !sameAs(old.previous, generation) && !sameAs(old.current, generation)) {
    throw WebBlockingPackageError::stale();
  }
  // Runs before the early return, so activating the generation that is already current still
  // checks its files.
  files_.verifyGeneration(generation);
  if (sameAs(old.current, generation)) return;
  WebBlockingDiskState next = disk_;
  const bool rollback = sameAs(old.previous, generation);
  if (rollback && old.current) next.rejected.push_back(candidateIdentity(*old.current));
  next.snapshot.previous = old.current;
  next.snapshot.current = generation;
  if (sameAs(old.staged, generation) || rollback) next.snapshot.staged.reset();
  saveState(next);
  // Counted only after the save, so a failed activation does not look like a change to a waiting
  // task.
  ++revision_;
  prune();
}

// Works on a copy in the same way as activate, but does not verify the files, so a damaged
// generation can still be refused.
void WebBlockingPackageStore::reject(const WebBlockingGeneration& generation) {
  loadState();
  const WebBlockingStoreState& old = disk_.snapshot;
  if (!sameAs(old.staged, generation) && !sameAs(old.current, generation) && !sameAs(old.previous, generation)) {
    throw WebBlockingPackageError::stale();
  }
  WebBlockingDiskState next = disk_;
  next.rejected.push_back(candidateIdentity(generation));
  if (sameAs(old.staged, generation)) next.snapshot.staged.reset();
  saveState(next);
  // The count rises even when no pointer moved, because the longer rejected list alone can change
  // what may be staged.
  ++revision_;
  prune();
}

// The address is taken by value so that it lives in the coroutine frame and does not depend on the
// caller's string while suspended.
platform::Task<std::string> WebBlockingPackageStore::fetch(std::string url, std::size_t limit) {
  if (!isApprovedUpdateURL(url)) throw WebBlockingPackageError::invalid("unapproved source URL");
  // Resuming from the await tests the task's cancellation, so a cancelled caller never gets the bytes.
  std::string bytes = co_await fetch_(std::move(url), limit);
  // The limit is tested again because fetch_ is a supplied function; exactly `limit` bytes still
  // passes.
  if (bytes.size() > limit) throw WebBlockingPackageError::invalid("download size limit");
  co_return bytes;
}

}  // namespace wrenloft
