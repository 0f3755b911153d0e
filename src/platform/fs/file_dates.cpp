/*
 * Reads a file's modification time without throwing standard exceptions, and turns a time into a
 * sortable file-name stamp.
 */
#include "platform/fs/file_dates.h"

#include <ctime>
#include <exception>

namespace wrenloft::platform {

std::optional<FileTimeNs> fileModificationDate(const FileSystem& fileSystem, const std::string& path) {
  try {
    if (!fileSystem.exists(path)) return std::nullopt;
    // The file can vanish after the check above; the resulting exception also becomes none.
    return fileSystem.modificationTime(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string fileNameStamp(WallTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return std::string(buffer, length);
}

}  // namespace wrenloft::platform
