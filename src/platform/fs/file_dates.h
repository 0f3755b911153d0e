#pragma once

#include <optional>
#include <string>

#include "platform/core/clock.h"
#include "platform/fs/file_system.h"

// Dates of files, and dates as they appear in the names of files the application writes.
namespace wrenloft::platform {

// The modification time of the file at `path`; none when nothing is there or its attributes
// cannot be read.
std::optional<FileTimeNs> fileModificationDate(const FileSystem& fileSystem, const std::string& path);

// "yyyyMMdd-HHmmss" in local time: digits only, so the locale cannot change a file name.
std::string fileNameStamp(WallTime time);

}  // namespace wrenloft::platform
