// What the workspace reads of the sessions' recovery files: whether a session holds text worth
// keeping, and the move of the older single pair of recovery files into a session of its own.

#include <exception>

#include "model/project_file.h"
#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "persistence/session_files.h"
#include "model/session_state_reading.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

constexpr std::string_view kMigrationFailedLogPrefix = "Wrenloft legacy autosave migration failed: ";
constexpr std::u16string_view kMigratedSessionTitle = u"Untitled";

// The document of a recovery file of either kind; none when it cannot be read or decoded.
std::optional<WrenloftDocument> recoveryDocument(const platform::FileSystem& fileSystem, const std::string& path) {
  std::string bytes;
  try {
    bytes = fileSystem.read(path, kSavedDocumentReadLimit);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The draft record reads a part of the local record's members, the document among them, so it
  // reads the document of either kind.
  try {
    return decodeSessionStateFile<WrenloftDraftStateFile>(bytes).document;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool WrenloftWorkspace::sessionHasRecoverableContent(const WrenloftWindowSessionRecord& record) {
  const std::string folder = sessionFolderPath(supportDirectoryURL(), record.id);
  for (const std::string_view name : {kDraftStateFileName, kLocalStateFileName}) {
    const std::string path = platform::appendingPathComponent(folder, name);
    if (!fileSystem().exists(path)) continue;
    auto document = recoveryDocument(fileSystem(), path);
    if (!document) continue;
    if (platform::isBlank(document->body) && record.documentURLPath) {
      if (auto saved = savedDocumentBodyText(*record.documentURLPath, fileSystem())) document->body = std::move(*saved);
    }
    if (!platform::isBlank(document->body) || !platform::isBlank(document->notes)) return true;
  }
  return false;
}

void WrenloftWorkspace::migrateLegacyAutosave() {
  const std::string support = supportDirectoryURL();
  if (fileSystem().exists(platform::appendingPathComponent(support, kWorkspaceIndexFileName))) return;
  std::vector<std::string_view> legacyFiles;
  for (const std::string_view name : {kLocalStateFileName, kDraftStateFileName}) {
    if (fileSystem().exists(platform::appendingPathComponent(support, name))) legacyFiles.push_back(name);
  }
  if (legacyFiles.empty()) return;

  const platform::Timestamp created = now();
  const WrenloftWindowSessionRecord record{platform::Uuid::random(), std::nullopt,
                                           std::u16string(kMigratedSessionTitle), std::nullopt, created, created};
  const std::string folder = sessionFolderPath(support, record.id);
  try {
    fileSystem().createPrivateDirectory(platform::appendingPathComponent(support, kSessionsFolderName));
    fileSystem().createPrivateDirectory(folder);
  } catch (const std::exception& error) {
    platform::log::failure(kMigrationFailedLogPrefix, error);
    return;
  }
  // The legacy files stay where they were; the copies are the session's from now on.
  for (const std::string_view name : legacyFiles) {
    try {
      fileSystem().copy(platform::appendingPathComponent(support, name), platform::appendingPathComponent(folder, name));
    } catch (const std::exception&) {
    }
  }
  sessionRecords.set({record});
  focusedSessionID.set(record.id);
  saveIndex();
}

}  // namespace wrenloft
