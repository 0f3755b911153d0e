#pragma once

#include <string>

#include "platform/core/clock.h"
#include "platform/fs/file_system.h"

namespace wrenloft::platform {

// Moves a file that cannot be read as what it should hold to "<path>.damaged-<yyyyMMdd-HHmmss>"
// ("-2", "-3"… after it when that name is taken), so nothing written later takes its place, and
// returns where it went. Throws platform::Error when it cannot be moved; it then stays.
std::string keepDamagedFileAside(FileSystem& fileSystem, const std::string& path, WallTime now);

}  // namespace wrenloft::platform
