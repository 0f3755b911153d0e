#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/task.h"
#include "web/blocking/generation_files.h"
#include "web/blocking/package_records.h"

namespace wrenloft {

namespace platform {
class FileSystem;
}

// A release as the update check accepts it.
struct WebBlockingRelease {
  std::string version;  // a valid release tag
  std::string digest;   // the archive's SHA-256, 64 lower-case hexadecimal digits
  std::uint64_t size = 0;
  std::string url;
  bool operator==(const WebBlockingRelease&) const = default;
};

// The release metadata JSON to a release: not a draft or prerelease, a valid tag, and exactly one
// Safari archive asset with a size, a SHA-256 digest and the expected download address. Throws
// WebBlockingPackageError or the platform's JSON error.
WebBlockingRelease parseRelease(std::string_view bytes);

// The integer parts of a dotted version ("2025.10.1" gives 2025, 10, 1; other parts are dropped).
std::vector<long long> versionComponents(std::string_view version);
// Compares the parts from the first; when one list is a prefix of the other, the longer is newer.
bool isNewerVersion(std::string_view version, std::string_view than);

// Where the store lives and the seed package it starts from.
struct WebBlockingStoreSetup {
  std::string root;            // standardised, links resolved
  std::string bundledPackage;  // the seed archive among the resources
  std::string bundledFeed;     // the seed feed among the resources
  std::string bundledVersion;
  std::string bundledSHA256;
};

// The download behind the store's fetch: (approved address, byte limit) to the bytes. The
// application passes downloadApproved; tests pass a fake.
using WebBlockingFetch = std::function<platform::Task<std::string>(std::string url, std::size_t limit)>;

// The one owner of the blocking package root: stages generations, moves the current / previous /
// staged pointers and keeps "state.json". It is an actor: every operation must run on one serial
// executor (the caller's job), so two operations never interleave; only a task awaiting `fetch`
// lets others in, which is why `revision` counts every saved activation and rejection.
class WebBlockingPackageStore {
 public:
  WebBlockingPackageStore(platform::FileSystem& fileSystem, const platform::WallClock& clock,
                          WebBlockingStoreSetup setup, WebBlockingFetch fetch);

  // Prepares the folders and reads "state.json" once; a pointer whose generation no longer
  // verifies is dropped (a lone previous generation waits as staged again) and the repair saved.
  void loadState();
  // Writes "state.json" atomically, then adopts `state`.
  void saveState(const WebBlockingDiskState& state);

  // The current generation, else the staged one, else the seed package staged now.
  WebBlockingGeneration ensureCandidate();

  // Writes a new generation folder from checked bytes; no pointer changes. Every file is created
  // exclusively and every folder on the way is checked to be no link, so nothing planted in the
  // root can divert a write; a failure removes the folder again.
  WebBlockingGeneration stageGeneration(std::string_view archive, std::string_view feed, std::string_view version,
                                        std::string_view packageSHA256, std::string_view packageSource,
                                        std::string_view feedSource);

  // Makes a held generation current (activating the previous one is a rollback, which refuses the
  // generation it replaces). Throws `stale` for a generation the store no longer holds.
  void activate(const WebBlockingGeneration& generation);
  // Refuses a held generation for good; only a staged one loses its pointer.
  void reject(const WebBlockingGeneration& generation);

  // Looks for a newer package and feed and stages them when they are new and no older than any
  // held generation; never activates. Gives nothing when throttled (a day after a success, an hour
  // otherwise, unless `force`), when another check runs, or when nothing is new. Stops with
  // `stale` when an activation or rejection happened while it waited on a download.
  platform::Task<std::optional<WebBlockingGeneration>> checkForUpdate(platform::Timestamp now, bool force);

  // Downloads an approved address through the fetch operation, never returning more than `limit`
  // bytes nor anything to a cancelled task.
  platform::Task<std::string> fetch(std::string url, std::size_t limit);

  const WebBlockingDiskState& disk() const { return disk_; }
  bool loaded() const { return loaded_; }
  std::uint64_t revision() const { return revision_; }
  const WebBlockingGenerationFiles& files() const { return files_; }

 private:
  // Points `staged` at a new generation (a staged one before it loses its pointer) and saves; when
  // the save fails the new folder is removed.
  WebBlockingGeneration adoptStaged(const WebBlockingGeneration& generation,
                                    std::optional<platform::Timestamp> checkedAt);
  void prune() noexcept { files_.pruneGenerations(disk_.snapshot); }
  void writeInside(const std::string& folder, std::string_view relativePath, std::string_view bytes);

  platform::FileSystem& fileSystem_;
  const platform::WallClock& clock_;
  WebBlockingStoreSetup setup_;
  WebBlockingFetch fetch_;
  WebBlockingGenerationFiles files_;
  WebBlockingDiskState disk_;
  bool loaded_ = false;
  bool checking_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace wrenloft
