// The workspace index, "workspace-sessions.json": what the next launch opens, and the recent and
// recoverable lists, with the recent-documents list of the user defaults folded in.

#include <algorithm>
#include <cerrno>
#include <exception>
#include <set>

#include "model/document_naming.h"
#include "model/project_file.h"
#include "model/recent_documents.h"
#include "model/wrenloft_json.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/log.h"
#include "platform/fs/damaged_files.h"
#include "platform/fs/file_dates.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/collation.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr std::string_view kIndexSaveFailedLogPrefix = "Wrenloft workspace session save failed: ";
constexpr std::string_view kIndexLoadFailedLogPrefix = "Wrenloft workspace session load failed: ";
constexpr std::uint64_t kIndexReadLimit = 64ull * 1024 * 1024;
constexpr std::u16string_view kUntitledTitlePrefix = u"New ";

std::string indexPath(const std::string& supportDirectory) {
  return platform::appendingPathComponent(supportDirectory, kWorkspaceIndexFileName);
}

std::u16string fileTitle(const std::string& path) {
  return platform::utf8ToUtf16Lossy(platform::deletingPathExtension(platform::lastPathComponent(path)));
}

// Two records without a path match on the id alone, so adding one untitled session does not push
// out another. Paths are compared exactly as stored.
bool sharesIdOrPath(const WrenloftWindowSessionRecord& a, const WrenloftWindowSessionRecord& b) {
  return a.id == b.id || (a.documentURLPath && b.documentURLPath && *a.documentURLPath == *b.documentURLPath);
}

void removeEveryRecordWithID(std::vector<WrenloftWindowSessionRecord>& records, const platform::Uuid& id) {
  std::erase_if(records, [&](const WrenloftWindowSessionRecord& record) { return record.id == id; });
}

// A record without a path is no project, so untitled drafts land in recentOtherSessions; every
// recent record falls into exactly one of the two lists.
bool isProjectRecord(const WrenloftWindowSessionRecord& record) {
  return record.documentURLPath && (platform::hasPathExtension(*record.documentURLPath, kProjectFileExtension) ||
                                    platform::hasPathExtension(*record.documentURLPath, kLegacyProjectFileExtension));
}

}  // namespace

// Moving the damaged file away frees its path, so the next save can write a fresh index. If the
// move fails, savesIndex_ goes off and the session lists live in memory without being stored,
// which keeps the damaged file available for recovery by hand.
void WrenloftWorkspace::keepDamagedIndexAside(const std::string& path, const std::string& reason) {
  try {
    const std::string kept = platform::keepDamagedFileAside(fileSystem(), path, environment_.store.wallClock->now());
    platform::log::failure(kIndexLoadFailedLogPrefix,
                           "damaged file kept as " + platform::lastPathComponent(kept) + " (" + reason + ")");
  } catch (const std::exception& error) {
    savesIndex_ = false;
    platform::log::failure(kIndexLoadFailedLogPrefix, "damaged file could not be moved aside, so it is not written (" +
                                                          reason + "): " + error.what());
  }
}

// Whichever branch runs, it ends with exactly one open session, which is also the focused one. The
// sources are tried in order: the index file, the sessions' own folders, the recent documents, and
// at last a new untitled record. A launched record is taken out of the recent list by its id, so
// it is not listed as open and recent at once.
void WrenloftWorkspace::loadIndex() {
  migrateLegacyAutosave();

  const std::string path = indexPath(supportDirectoryURL());
  std::optional<WrenloftWorkspaceIndexFile> index;
  try {
    index = decodeWrenloftJSON<WrenloftWorkspaceIndexFile>(fileSystem().read(path, kIndexReadLimit));
  } catch (const platform::Error& error) {
    // A missing file is the normal first launch: there is nothing to move aside and saving stays
    // on. Other errors, such as a denied read, are treated like a file that does not decode.
    if (error.domain() != platform::ErrorDomain::posix || error.code() != ENOENT) {
      keepDamagedIndexAside(path, error.description());
    }
  } catch (const std::exception& error) {
    keepDamagedIndexAside(path, error.what());
  }
  // Without the index, the sessions' own folders still say what was open: their typed words
  // come back before the recent documents are consulted.
  if (!index) index = indexFromSessionFolders();

  if (!index) {
    auto recent = recentDocumentSessionRecords();
    if (!recent.empty()) {
      // Copied, because the removal below erases this very element from the list.
      const WrenloftWindowSessionRecord launch = recent.front();
      removeEveryRecordWithID(recent, launch.id);
      recentSessionRecords.set(std::move(recent));
      sessionRecords.set({launch});
      focusedSessionID.set(launch.id);
    } else {
      const WrenloftWindowSessionRecord launch = newUntitledRecord();
      sessionRecords.set({launch});
      focusedSessionID.set(launch.id);
    }
    saveIndex();
    return;
  }

  recentSessionRecords.set(normalizedRecentSessions(index->recentSessions));
  recoverableSessionRecords.set(index->recoverableSessions);
  // The launch brings back a session the index remembers, never a bare path of the recent
  // documents: a file whose draft the writer declined to save stays listed for Open Recent, and
  // reopening it here would put it before the file the launch is given, behind a save prompt.
  std::vector<WrenloftWindowSessionRecord> remembered;
  // Records made from the recent documents carry a fresh random id, so an id that also stands in
  // the index marks a remembered session. With A and B in the index and a merged list of A, B, C,
  // the result is A, B.
  for (const auto& record : recentSessionRecords.peek()) {
    if (std::ranges::any_of(index->recentSessions, [&](const auto& known) { return known.id == record.id; })) {
      remembered.push_back(record);
    }
  }

  if (!index->sessions.empty()) {
    // The first session stands in when no focus was stored or when the stored id matches none of
    // the sessions.
    const WrenloftWindowSessionRecord* chosen = &index->sessions.front();
    for (const auto& record : index->sessions) {
      if (index->focusedSessionID && record.id == *index->focusedSessionID) {
        chosen = &record;
        break;
      }
    }
    // The result may come from the remembered list instead of the open sessions, which is why its
    // id is removed from the recent list next.
    const WrenloftWindowSessionRecord launch = preferredLaunchSession(*chosen, remembered);
    auto recent = recentSessionRecords.peek();
    removeEveryRecordWithID(recent, launch.id);
    recentSessionRecords.set(std::move(recent));
    sessionRecords.set({launch});
    focusedSessionID.set(launch.id);
    // Each record goes to the front of the recent list, so sessions X, Y, Z with X launched leave
    // that list starting Z, Y.
    for (const auto& record : index->sessions) {
      // Empty untitled sessions left open last time are dropped.
      if (record.id != launch.id && isMeaningfulSession(record)) rememberRecentSession(record);
    }
    saveIndex();
    return;
  }

  // The index names no open session, so the first remembered one with a path, a title of its own
  // or recoverable content opens.
  std::optional<WrenloftWindowSessionRecord> launch;
  for (const auto& record : remembered) {
    if (isMeaningfulSession(record)) {
      launch = record;
      break;
    }
  }
  if (launch) {
    auto recent = recentSessionRecords.peek();
    removeEveryRecordWithID(recent, launch->id);
    recentSessionRecords.set(std::move(recent));
  } else {
    launch = newUntitledRecord();
  }
  sessionRecords.set({*launch});
  focusedSessionID.set(launch->id);
  saveIndex();
}

// Writes a snapshot of the three lists and the focused id, so callers must set those before they
// call this. A failed write is logged and not passed on: the session carries on with the lists in
// memory, and the next call tries again.
void WrenloftWorkspace::saveIndex() {
  // A damaged index that could not be moved aside is never written over.
  if (!savesIndex_) return;
  const WrenloftWorkspaceIndexFile index{sessionRecords.peek(), recentSessionRecords.peek(),
                                         recoverableSessionRecords.peek(), focusedSessionID.peek()};
  try {
    fileSystem().writeAtomically(indexPath(supportDirectoryURL()), encodeWrenloftJSON(index), {.mode = 0600});
  } catch (const std::exception& error) {
    platform::log::failure(kIndexSaveFailedLogPrefix, error);
  }
}

WrenloftWindowSessionRecord WrenloftWorkspace::preferredLaunchSession(
    const WrenloftWindowSessionRecord& chosen, const std::vector<WrenloftWindowSessionRecord>& recent) {
  if (isMeaningfulSession(chosen)) return chosen;
  // An empty untitled session left from the last run yields to the last real document.
  for (const auto& record : recent) {
    if (isMeaningfulSession(record)) return record;
  }
  // Nothing better was found, so the empty session opens after all and loadIndex still has a
  // record to launch.
  return chosen;
}

// One of three signs is enough. The content check comes last, so it runs just for records with
// neither a path nor a title of their own.
bool WrenloftWorkspace::isMeaningfulSession(const WrenloftWindowSessionRecord& record) {
  return record.documentURLPath || !isPlaceholderDocumentTitle(record.title) || sessionHasRecoverableContent(record);
}

// Index records are taken before the recent documents, so for a shared path the index record wins
// and keeps its id, which loadIndex needs to recognise it. Record A for "/t/a" with documents
// "/t/a" and "/t/b" gives A and then a new record for "/t/b".
std::vector<WrenloftWindowSessionRecord> WrenloftWorkspace::normalizedRecentSessions(
    const std::vector<WrenloftWindowSessionRecord>& records) {
  std::set<platform::Uuid> ids;
  std::set<std::string> paths;
  std::vector<WrenloftWindowSessionRecord> result;
  const auto take = [&](const WrenloftWindowSessionRecord& record) {
    // Tested before the path is inserted: a record dropped for its id must not claim its path and
    // shut out a later record of that file.
    if (ids.contains(record.id)) return;
    if (record.documentURLPath && !paths.insert(platform::standardizedPath(*record.documentURLPath)).second) return;
    ids.insert(record.id);
    result.push_back(record);
  };
  for (const auto& record : records) take(record);
  for (const auto& record : recentDocumentSessionRecords()) take(record);
  // Cutting at the end drops records of the document list before those of the index.
  if (result.size() > kMaxRecentSessionsAtLoad) result.resize(kMaxRecentSessionsAtLoad);
  return result;
}

// Every call gives the files new random ids, so records from two calls can be matched by path but
// not by id. The call can also change the defaults, as it prunes the stored list.
std::vector<WrenloftWindowSessionRecord> WrenloftWorkspace::recentDocumentSessionRecords() {
  std::vector<std::string> kept;
  std::vector<WrenloftWindowSessionRecord> records;
  for (const std::string& path : recentDocumentURLs(defaults())) {
    if (!fileSystem().exists(path)) continue;
    kept.push_back(path);
    // A file whose date cannot be read keeps this value and so sorts behind newer records in the
    // recoverable list.
    platform::Timestamp modified = kDistantPast;
    if (const auto date = platform::fileModificationDate(fileSystem(), path)) {
      // The date counts nanoseconds and the timestamp microseconds: 2,500,000 becomes 2,500.
      modified = platform::Timestamp{std::chrono::microseconds(*date / 1000)};
    }
    records.push_back(WrenloftWindowSessionRecord{platform::Uuid::random(), path, fileTitle(path), std::nullopt,
                                                  modified, modified});
  }
  // Paths of files that vanished drop out of the stored list.
  if (defaults().stringArray(kRecentDocumentPathsKey).value_or(std::vector<std::string>{}) != kept &&
      defaults().contains(kRecentDocumentPathsKey)) {
    // Reached when the key exists and its list differs, so an absent key stays absent and an
    // unchanged list causes no write.
    defaults().setStringArray(kRecentDocumentPathsKey, kept);
  }
  return records;
}

// Replaces older entries with the same id or path, so a session or file moves to the front instead
// of appearing twice. The index is not saved here; callers do that once they are done. No size
// limit applies either: normalizedRecentSessions shortens the list at the next load.
void WrenloftWorkspace::rememberRecentSession(const WrenloftWindowSessionRecord& record) {
  auto recent = recentSessionRecords.peek();
  std::erase_if(recent, [&](const WrenloftWindowSessionRecord& other) { return sharesIdOrPath(other, record); });
  recent.insert(recent.begin(), record);
  recentSessionRecords.set(std::move(recent));
  if (record.documentURLPath) {
    rememberRecentDocument(defaults(), platform::standardizedPath(*record.documentURLPath), fileSystem());
  }
  rememberRecoverableSession(record);
}

// The limit keeps the latest records by updatedAt, not by when they were added: in a full list, a
// record older than all the others is cut off again at once.
void WrenloftWorkspace::rememberRecoverableSession(const WrenloftWindowSessionRecord& record) {
  if (!isMeaningfulSession(record)) return;
  auto recoverable = recoverableSessionRecords.peek();
  std::erase_if(recoverable, [&](const WrenloftWindowSessionRecord& other) { return sharesIdOrPath(other, record); });
  recoverable.insert(recoverable.begin(), record);
  std::stable_sort(recoverable.begin(), recoverable.end(),
                   [](const WrenloftWindowSessionRecord& a, const WrenloftWindowSessionRecord& b) {
                     // Equal times fall back to the title order. On a full tie the stable sort
                     // keeps the record just added in front.
                     if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
                     return platform::localizedCaseInsensitiveCompare(a.title, b.title) < 0;
                   });
  if (recoverable.size() > kMaxRecoverableSessions) recoverable.resize(kMaxRecoverableSessions);
  recoverableSessionRecords.set(std::move(recoverable));
}

// Meaningful records pass to the recoverable list first, so they can still be found there within
// its limit. The stored document paths must go too, or normalizedRecentSessions would bring the
// same files back at the next load.
void WrenloftWorkspace::clearRecentSessions() {
  request([this] {
    for (const auto& record : recentSessionRecords.peek()) rememberRecoverableSession(record);
    recentSessionRecords.set({});
    defaults().remove(kRecentDocumentPathsKey);
    saveIndex();
  });
}

std::vector<WrenloftWindowSessionRecord> WrenloftWorkspace::recentProjectSessions() const {
  std::vector<WrenloftWindowSessionRecord> projects;
  for (const auto& record : recentSessionRecords.peek()) {
    if (isProjectRecord(record)) projects.push_back(record);
  }
  return projects;
}

std::vector<WrenloftWindowSessionRecord> WrenloftWorkspace::recentOtherSessions() const {
  std::vector<WrenloftWindowSessionRecord> others;
  for (const auto& record : recentSessionRecords.peek()) {
    if (!isProjectRecord(record)) others.push_back(record);
  }
  return others;
}

// Finds the lowest free number among the open sessions: with "New 1" and "New 3" open, the answer
// is "New 2". Recent and recoverable sessions are not consulted, so the title of a closed one can
// come up again.
std::u16string WrenloftWorkspace::nextUntitledTitle() const {
  std::set<std::u16string> titles;
  for (const auto& record : sessionRecords.peek()) titles.insert(sessionTitle(record));
  for (int n = 1;; ++n) {
    std::u16string title = std::u16string(kUntitledTitlePrefix) + platform::utf8ToUtf16Lossy(std::to_string(n));
    if (!titles.contains(title)) return title;
  }
}

}  // namespace wrenloft
