#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/fs/file_system.h"
#include "platform/settings/memory_defaults.h"

namespace wrenloft::platform {

// The process's user defaults, kept in one JSON object file (normally
// $XDG_CONFIG_HOME/Wrenloft/defaults.json, mode 0600 in a 0700 folder). Writes land in memory
// at once and reach the file, atomically, kFlushDelay after the last write and on flush() (at
// quit) or destruction. A file that cannot be parsed is moved aside to
// "<name>.damaged-<yyyyMMdd-HHmmss>" and never overwritten; a file that exists but cannot be
// read leaves the defaults in memory only, so it is not overwritten either.
class JsonFileDefaults final : public MemoryDefaults {
 public:
  static constexpr Seconds kFlushDelay = 0.5;
  // Larger files are not user defaults (ours hold a few kilobytes); they are treated as damaged.
  static constexpr std::uint64_t kMaximumFileBytes = 4 * 1024 * 1024;

  JsonFileDefaults(std::string path, MainQueue& queue, FileSystem& fileSystem = localFileSystem(),
                   std::shared_ptr<const WallClock> wallClock = nullptr);
  ~JsonFileDefaults() override;

  void flush() override;

  const std::string& path() const { return path_; }
  // False when the file could not be read or moved aside; writes then stay in memory.
  bool isPersisting() const;
  // Where a damaged file was moved at load, if it was.
  const std::optional<std::string>& damagedFileCopy() const { return damagedFileCopy_; }

 protected:
  void didChange() override;

 private:
  void load();
  void keepDamagedFileAside(const std::string& reason);

  const std::string path_;
  MainQueue& queue_;
  FileSystem& fileSystem_;
  std::shared_ptr<const WallClock> wallClock_;
  // Delayed flushes hold this weakly, so none runs after destruction.
  std::shared_ptr<JsonFileDefaults*> self_;

  mutable std::mutex stateMutex_;
  WorkItemHandle pendingFlush_;
  std::uint64_t changeCount_ = 0;
  std::uint64_t savedChangeCount_ = 0;
  bool persisting_ = true;
  std::optional<std::string> damagedFileCopy_;
};

}  // namespace wrenloft::platform
