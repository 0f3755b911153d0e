/*
 * Renames an unreadable file out of the way under a time-stamped name, probing for a free one
 * first, and returns the name it used.
 */
#include "platform/fs/damaged_files.h"

#include "platform/fs/file_dates.h"

namespace wrenloft::platform {

std::string keepDamagedFileAside(FileSystem& fileSystem, const std::string& path, WallTime now) {
  const std::string base = path + ".damaged-" + fileNameStamp(now);
  std::string target = base;
  for (int attempt = 2; fileSystem.exists(target) && attempt < 1000; ++attempt) {
    target = base + "-" + std::to_string(attempt);
  }
  fileSystem.move(path, target);
  return target;
}

}  // namespace wrenloft::platform
