// What the project services share (this machine, the sync memory, the view state, alerts),
// version snapshots and the feedback log as the stores use them. Saving a project file reads
// top to bottom in project_file_save.cpp.

#include "persistence/project_persistence.h"

#include <exception>
#include <utility>

#include "persistence/document_view_state.h"
#include "persistence/session_capture.h"
#include "persistence/version_snapshots.h"
#include "platform/core/log.h"
#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

constexpr std::string_view kSnapshotWriteFailedLogPrefix = "Wrenloft version snapshot write failed: ";

}  // namespace

// Fills in the host and the view-state file when the caller gave none, so the other methods use
// them without a test. The dialogs and the utility queue may stay null and are tested at each use.
// The support folder is read from `context_`, because the parameter has already been moved from.
ProjectPersistence::ProjectPersistence(ProjectPersistenceContext context) : context_(std::move(context)) {
  if (!context_.host) context_.host = std::make_shared<UnknownHostInfo>();
  if (!context_.viewStates) {
    // No store exists yet at this point, so this file uses the platform's local file system, not a
    // store's.
    context_.viewStates =
        std::make_shared<DocumentViewStateFile>(platform::localFileSystem(), context_.supportDirectory);
  }
}

SyncDevice ProjectPersistence::syncDevice(WrenloftStore& store) const {
  return currentSyncDevice(store, *context_.host);
}

HandoffMemory ProjectPersistence::handoffMemory(const WrenloftStore& store) const {
  // The fields are filled by position: last-seen revision, body hash, notes hash, ignored
  // revisions, last written revision. Keep this order in step with the struct.
  return HandoffMemory{store.handoffLastSeenRevisionID.peek(), store.handoffLastSeenBodyHash.peek(),
                       store.handoffLastSeenNotesHash.peek(), store.handoffIgnoredRevisionIDs.peek(),
                       store.handoffLastWrittenRevisionID.peek()};
}

void ProjectPersistence::showAlert(const std::string& title, const std::string& message) const {
  if (context_.dialogs) context_.dialogs->showAlert(title, message);
}

void ProjectPersistence::requestLocalAutosaveNow(WrenloftStore& store) {
  // A store without a session autosave writes nothing here, and the caller is not told.
  if (const auto& session = store.environment().sessionAutosave) session->writeLocalAutosave(store);
}

void ProjectPersistence::recordDocumentViewState(WrenloftStore& store, const std::optional<std::string>& path) {
  recordStoreViewState(*context_.viewStates, store, path);
}

// ---- Sync memory ----

void ProjectPersistence::restoreHandoffMemory(WrenloftStore& store, const WrenloftLocalStateFile& localState) {
  // Revision IDs are text in the state file; one that does not parse counts as none.
  store.handoffLastSeenRevisionID.set(
      localState.handoffLastSeenRevisionID ? platform::Uuid::parse(*localState.handoffLastSeenRevisionID)
                                           : std::nullopt);
  // A state file without memory keeps the baseline the open took from the file.
  if (localState.handoffLastSeenRevisionID || localState.handoffLastSeenBodyHash ||
      localState.handoffLastSeenNotesHash) {
    // The two hashes are replaced as a pair once the file holds any part of the memory. If it has
    // a body hash but no notes hash, the notes hash becomes none, so old and new halves are not
    // mixed.
    store.handoffLastSeenBodyHash.set(localState.handoffLastSeenBodyHash);
    store.handoffLastSeenNotesHash.set(localState.handoffLastSeenNotesHash);
  }
  // Builds a new set that replaces the store's. Entries that do not parse are skipped, and an ID
  // listed twice is held once.
  std::set<platform::Uuid> ignored;
  for (const auto& text : localState.handoffIgnoredRevisionIDs.value_or(std::vector<std::string>{})) {
    if (auto id = platform::Uuid::parse(text)) ignored.insert(*id);
  }
  store.handoffIgnoredRevisionIDs.set(std::move(ignored));
}

// ---- Version snapshots ----

std::string ProjectPersistence::historyFolder(const WrenloftStore& store) const {
  // Loading, importing, writing and pruning all take the folder from here, so they agree on it
  // when the store has a location override.
  return historyFolderPath(context_.supportDirectory, store.snapshotLocationOverridePath.peek());
}

std::vector<WrenloftDocumentSnapshot> ProjectPersistence::loadSnapshotsFromDisk(WrenloftStore& store) {
  // The qualifier is needed: inside the class, the plain name finds this method and hides the free
  // function.
  return wrenloft::loadSnapshotsFromDisk(store.fileSystem(), historyFolder(store), store.document.peek().id);
}

void ProjectPersistence::importSnapshots(WrenloftStore& store, const std::vector<WrenloftDocumentSnapshot>& snapshots) {
  // The files are written first and the list is then loaded from disk, so the store ends up with
  // what loading finds for this document's ID, not with the given snapshots as such.
  importSnapshotFiles(store.fileSystem(), snapshots, historyFolder(store));
  store.snapshots.set(loadSnapshotsFromDisk(store));
}

// Adds a snapshot to the store's list, writes its file, then prunes old ones. The list is changed
// before the write, so a failed write still leaves the snapshot available in this session, and the
// outcome tells the two cases apart.
ProjectPersistence::SnapshotAttempt ProjectPersistence::recordVersionSnapshot(WrenloftStore& store,
                                                                             WrenloftSnapshotKind kind) {
  const WrenloftDocument& document = store.document.peek();
  // The body is the live editor text, while the title and notes come from the stored document.
  const std::u16string& body = store.currentEditorBody();
  // Both parts must be blank to skip: notes alone are worth a snapshot. The empty return value
  // stands for nothingToRecord, the default outcome.
  if (platform::isBlank(body) && platform::isBlank(document.notes)) return {};
  const auto latest = latestSnapshot(store.snapshots.peek(), kind);
  // Only the latest snapshot of the same kind is compared. Text that goes from A to B and back to
  // A is therefore recorded a third time, and an equal snapshot of another kind does not prevent a
  // new one.
  if (latest && latest->body == body && latest->title == document.title && latest->notes == document.notes) return {};

  const WrenloftDocumentSnapshot snapshot{platform::Uuid::random(), document.id, store.now(), kind,
                                          document.title, body, document.notes};
  // The new snapshot goes to the front of the list.
  store.snapshots.mutate([&](std::vector<WrenloftDocumentSnapshot>& list) { list.insert(list.begin(), snapshot); });

  SnapshotAttempt attempt{SnapshotOutcome::recorded, snapshot.id, {}};
  const std::string history = historyFolder(store);
  try {
    writeSnapshot(store.fileSystem(), snapshot, history);
  } catch (const std::exception& error) {
    platform::log::failure(kSnapshotWriteFailedLogPrefix, error);
    attempt = {SnapshotOutcome::recordedButNotWritten, snapshot.id, error.what()};
  }

  // Pruning works on a copy, and the store's list is set only if something was removed. It also
  // runs after a failed write, because the list has grown either way. Files are deleted once the
  // store no longer lists their snapshots.
  std::vector<WrenloftDocumentSnapshot> list = store.snapshots.peek();
  const auto removed = pruneRecentSnapshots(list);
  if (!removed.empty()) {
    store.snapshots.set(std::move(list));
    for (const auto& snapshotRemoved : removed) deleteSnapshotFile(store.fileSystem(), snapshotRemoved, history);
  }
  return attempt;
}

bool ProjectPersistence::takeVersionSnapshot(WrenloftStore& store, WrenloftSnapshotKind kind) {
  // A snapshot whose file could not be written still gives true; false means the draft was blank
  // or unchanged.
  return recordVersionSnapshot(store, kind).outcome != SnapshotOutcome::nothingToRecord;
}

// ---- Feedback log ----

FeedbackEntryFallbacks ProjectPersistence::feedbackFallbacks(WrenloftStore& store) const {
  const SyncDevice device = syncDevice(store);
  return FeedbackEntryFallbacks{device.id, device.displayName, store.displayTitle()};
}

WritingToolsFeedbackLog ProjectPersistence::feedbackLog(WrenloftStore& store) const {
  // Built anew for each call on the calling store's file system, so this class holds no log state
  // between calls.
  return WritingToolsFeedbackLog(store.fileSystem(), context_.supportDirectory);
}

std::vector<WrenloftWritingToolsFeedbackSidecarEntry> ProjectPersistence::localWritingToolsFeedbackEntries(
    WrenloftStore& store) {
  return feedbackLog(store).localEntries(feedbackFallbacks(store));
}

int ProjectPersistence::mergeWritingToolsFeedbackEntries(
    WrenloftStore& store, const std::vector<WrenloftWritingToolsFeedbackSidecarEntry>& entries) {
  // Returning early avoids looking up the device and opening the log for files that carry no
  // feedback.
  if (entries.empty()) return 0;
  return feedbackLog(store).merge(entries, feedbackFallbacks(store));
}

}  // namespace wrenloft
