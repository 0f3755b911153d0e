/*
 * Clears out background copies no longer in use: it lists the folder, skips foreign names and kept
 * paths, and removes the rest, swallowing platform errors throughout.
 */
#include "platform/fs/editor_backgrounds.h"

#include "platform/core/error.h"
#include "platform/fs/file_path.h"

namespace wrenloft::platform {

void removeStaleEditorBackgrounds(FileSystem& fileSystem, std::string_view supportDirectory,
                                  const std::set<std::string>& keepPaths) {
  const std::string folder = appendingPathComponent(supportDirectory, kEditorBackgroundsFolderName);
  std::set<std::string> keep;
  // Both sides of the comparison are standardized, so a kept "/s//x" still protects the entry
  // "/s/x".
  for (const auto& path : keepPaths) keep.insert(standardizedPath(path));
  std::vector<std::string> names;
  try {
    names = fileSystem.list(folder);
  } catch (const Error&) {
    // An unlistable folder, such as one not created yet, means no work.
    return;
  }
  for (const auto& name : names) {
    if (!name.starts_with(kEditorBackgroundFilePrefix)) continue;
    const std::string path = appendingPathComponent(folder, name);
    if (keep.contains(standardizedPath(path))) continue;
    try {
      fileSystem.remove(path);
    } catch (const Error&) {
      // Left for the next clean-up.
    }
  }
}

}  // namespace wrenloft::platform
