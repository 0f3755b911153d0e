/*
 * Keeps a most-recent-first list of paths in the user defaults. Remembering a file reads the whole
 * list through recentDocumentURLs, changes it in memory and writes it back, so both functions must
 * agree on the stored form.
 */
#include "model/recent_documents.h"

#include <algorithm>

#include "platform/format/stored_path.h"
#include "platform/fs/file_path.h"

namespace wrenloft {

std::vector<std::string> recentDocumentURLs(const platform::Defaults& defaults) {
  auto stored = defaults.stringArray(kRecentDocumentPathsKey);
  if (!stored) return {};
  std::vector<std::string> paths;
  paths.reserve(stored->size());
  for (const auto& path : *stored) paths.push_back(platform::standardizedPath(platform::pathFromStoredText(path)));
  return paths;
}

void rememberRecentDocument(platform::Defaults& defaults, const std::string& path,
                            const platform::FileSystem& fileSystem) {
  const std::string standardized = platform::standardizedPath(path);
  const auto kind = fileSystem.probe(standardized, platform::FollowLinks::yes);
  if (!kind || *kind == platform::FileKind::none) return;
  std::vector<std::string> paths = recentDocumentURLs(defaults);
  // Finds the old entry because both sides are standardized paths. Without this step a file opened
  // again would appear twice.
  std::erase(paths, standardized);
  paths.insert(paths.begin(), standardized);
  // A new file on a full list makes 21 entries, and the oldest one, at the back, is dropped.
  if (paths.size() > kMaxRecentDocuments) paths.resize(kMaxRecentDocuments);
  // Stored like every path we keep, so a name that is not UTF-8 is kept too.
  for (std::string& item : paths) item = platform::storedPathText(item);
  defaults.setStringArray(kRecentDocumentPathsKey, paths);
}

}  // namespace wrenloft
