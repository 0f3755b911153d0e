#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/fs/file_system.h"

namespace wrenloft::platform {

// The support folder's "EditorBackgrounds": copies of the writer's chosen background images and
// videos, each named "editor-background-…".
inline constexpr std::string_view kEditorBackgroundsFolderName = "EditorBackgrounds";
inline constexpr std::string_view kEditorBackgroundFilePrefix = "editor-background-";

// Removes every "editor-background-…" entry of the folder whose standardized path is not among
// the standardized `keepPaths`. Other entries are never touched; a folder that cannot be listed
// removes nothing and a failed removal moves on to the next entry.
void removeStaleEditorBackgrounds(FileSystem& fileSystem, std::string_view supportDirectory,
                                  const std::set<std::string>& keepPaths);

}  // namespace wrenloft::platform
