#pragma once

#include <string>
#include <string_view>

#include "platform/format/uuid.h"
#include "platform/fs/file_system.h"

// Where a window session keeps its recovery files: "<support>/Sessions/<SESSION-UUID>/".
namespace wrenloft {

inline constexpr std::string_view kSessionsFolderName = "Sessions";

// The session's folder; nothing is created.
std::string sessionFolderPath(std::string_view supportDirectory, const platform::Uuid& sessionID);

// The paths of the session's "autosave.json" and "draft-autosave.json". Asking for one first
// creates the session folder (and "Sessions"), both private to the user (0700); throws
// platform::Error when that fails.
std::string sessionLocalStatePath(platform::FileSystem& fileSystem, std::string_view supportDirectory,
                                  const platform::Uuid& sessionID);
std::string sessionDraftStatePath(platform::FileSystem& fileSystem, std::string_view supportDirectory,
                                  const platform::Uuid& sessionID);

}  // namespace wrenloft
