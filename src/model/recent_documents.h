#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/file_system.h"
#include "platform/settings/defaults.h"

// The recently used document files, most recent first, kept in the user defaults.
namespace wrenloft {

inline constexpr std::string_view kRecentDocumentPathsKey = "workspace.recentDocumentPaths";
inline constexpr std::size_t kMaxRecentDocuments = 20;

// The stored list as standardized paths, in stored order; empty when the key is missing or does
// not hold an array of texts. Checks nothing on disk.
std::vector<std::string> recentDocumentURLs(const platform::Defaults& defaults);

// Moves the file to the front of the list (no duplicates, at most 20 entries). Does nothing
// when no item exists at the path.
void rememberRecentDocument(platform::Defaults& defaults, const std::string& path,
                            const platform::FileSystem& fileSystem = platform::localFileSystem());

}  // namespace wrenloft
