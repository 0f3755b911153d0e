// What the workspace reads of the sessions' recovery files: whether a session holds text worth
// keeping, and the move of the older single pair of recovery files into a session of its own.

#include <algorithm>
#include <exception>

#include "model/project_file.h"
#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "persistence/session_files.h"
#include "model/session_state_reading.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/log.h"
#include "platform/fs/file_dates.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"
#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

constexpr std::string_view kMigrationFailedLogPrefix = "Wrenloft legacy autosave migration failed: ";
constexpr std::u16string_view kMigratedSessionTitle = u"Untitled";
constexpr std::string_view kRebuiltIndexLogPrefix = "Wrenloft workspace sessions rebuilt: ";

// A recovery file of either kind as the draft record reads it (document and file path); none
// when it cannot be read or decoded.
std::optional<WrenloftDraftStateFile> recoveryRecord(const platform::FileSystem& fileSystem, const std::string& path) {
  std::string bytes;
  try {
    bytes = fileSystem.read(path, kSavedDocumentReadLimit);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The draft record reads a part of the local record's members, the document and its path
  // among them, so it reads either kind.
  try {
    return decodeSessionStateFile<WrenloftDraftStateFile>(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// What a session folder's newer readable state file says of the session: its document's file
// and title, when it was made, and the file's time. None when neither file can be read.
std::optional<WrenloftWindowSessionRecord> recordFromStateFiles(const platform::FileSystem& fileSystem,
                                                                const std::string& folder, const platform::Uuid& id) {
  std::optional<WrenloftWindowSessionRecord> record;
  for (const std::string_view name : {kLocalStateFileName, kDraftStateFileName}) {
    const std::string path = platform::appendingPathComponent(folder, name);
    const auto modified = platform::fileModificationDate(fileSystem, path);
    if (!modified) continue;
    const platform::Timestamp updated{std::chrono::microseconds(*modified / 1000)};
    if (record && updated < record->updatedAt) continue;
    auto state = recoveryRecord(fileSystem, path);
    if (!state) continue;
    std::u16string title = state->documentURLPath ? platform::utf8ToUtf16Lossy(platform::deletingPathExtension(
                                                        platform::lastPathComponent(*state->documentURLPath)))
                                                  : state->document.title;
    record = WrenloftWindowSessionRecord{id, std::move(state->documentURLPath), std::move(title), std::nullopt,
                                         state->document.createdAt, updated};
  }
  return record;
}

}  // namespace

std::optional<WrenloftWorkspaceIndexFile> WrenloftWorkspace::indexFromSessionFolders() {
  const std::string sessions = platform::appendingPathComponent(supportDirectoryURL(), kSessionsFolderName);
  std::vector<std::string> names;
  try {
    names = fileSystem().list(sessions);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::vector<WrenloftWindowSessionRecord> found;
  for (const std::string& name : names) {
    const auto id = platform::Uuid::parse(name);
    if (!id) continue;
    auto record = recordFromStateFiles(fileSystem(), platform::appendingPathComponent(sessions, name), *id);
    if (record && isMeaningfulSession(*record)) found.push_back(std::move(*record));
  }
  if (found.empty()) return std::nullopt;
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.updatedAt > b.updatedAt; });
  if (found.size() > kMaxRecoverableSessions) found.resize(kMaxRecoverableSessions);
  platform::log::failure(kRebuiltIndexLogPrefix, std::to_string(found.size()) + " session" +
                                                     (found.size() == 1 ? "" : "s") + " found in their folders");
  WrenloftWorkspaceIndexFile index;
  index.sessions = {found.front()};
  index.focusedSessionID = found.front().id;
  index.recentSessions.assign(found.begin() + 1, found.end());
  index.recoverableSessions = std::move(found);
  return index;
}

bool WrenloftWorkspace::sessionHasRecoverableContent(const WrenloftWindowSessionRecord& record) {
  const std::string folder = sessionFolderPath(supportDirectoryURL(), record.id);
  for (const std::string_view name : {kDraftStateFileName, kLocalStateFileName}) {
    const std::string path = platform::appendingPathComponent(folder, name);
    if (!fileSystem().exists(path)) continue;
    auto state = recoveryRecord(fileSystem(), path);
    if (!state) continue;
    WrenloftDocument& document = state->document;
    if (platform::isBlank(document.body) && record.documentURLPath) {
      if (auto saved = savedDocumentBodyText(*record.documentURLPath, fileSystem())) document.body = std::move(*saved);
    }
    if (!platform::isBlank(document.body) || !platform::isBlank(document.notes)) return true;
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
