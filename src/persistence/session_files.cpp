/*
 * Builds the paths of a session's recovery files below the support folder. Asking for a file's
 * path also prepares its folder, so the caller can write there at once, while sessionFolderPath
 * only joins names and suits code that must not create anything.
 */
#include "persistence/session_files.h"

#include "model/session_state_files.h"
#include "platform/fs/file_path.h"

namespace wrenloft {
namespace {

std::string preparedSessionFolder(platform::FileSystem& fileSystem, std::string_view supportDirectory,
                                  const platform::Uuid& sessionID) {
  const std::string sessions = platform::appendingPathComponent(supportDirectory, kSessionsFolderName);
  // The outer folder is created first and by its own call, so that it gets the private mode as
  // well and exists before the session's folder is made in it.
  fileSystem.createPrivateDirectory(sessions);
  const std::string folder = platform::appendingPathComponent(sessions, sessionID.text());
  fileSystem.createPrivateDirectory(folder);
  return folder;
}

}  // namespace

// Must join the same names as preparedSessionFolder, or lookups would miss the folder that the
// files are written to.
std::string sessionFolderPath(std::string_view supportDirectory, const platform::Uuid& sessionID) {
  return platform::appendingPathComponent(platform::appendingPathComponent(supportDirectory, kSessionsFolderName),
                                          sessionID.text());
}

std::string sessionLocalStatePath(platform::FileSystem& fileSystem, std::string_view supportDirectory,
                                  const platform::Uuid& sessionID) {
  return platform::appendingPathComponent(preparedSessionFolder(fileSystem, supportDirectory, sessionID),
                                          kLocalStateFileName);
}

std::string sessionDraftStatePath(platform::FileSystem& fileSystem, std::string_view supportDirectory,
                                  const platform::Uuid& sessionID) {
  return platform::appendingPathComponent(preparedSessionFolder(fileSystem, supportDirectory, sessionID),
                                          kDraftStateFileName);
}

}  // namespace wrenloft
