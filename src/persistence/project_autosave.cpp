// The project autosave: captured on the main thread, tested and written on the utility queue,
// applied on the main thread while its generation is the latest and the window still shows the
// same file.

#include "persistence/project_autosave.h"

#include <exception>

#include "persistence/content_hash.h"
#include "persistence/project_persistence.h"
#include "persistence/saved_copies.h"
#include "platform/core/log.h"
#include "platform/fs/file_path.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

constexpr const char* kAutosaveAlertTitle = "Could Not Autosave Project";
constexpr std::string_view kAutosaveFailedLogPrefix = "Wrenloft project autosave failed: ";

// A window without a file matches nothing. Both paths are standardized, so two spellings of one
// path compare equal.
bool sameFile(const std::optional<std::string>& documentURL, const std::string& projectURL) {
  return documentURL && platform::standardizedPath(*documentURL) == platform::standardizedPath(projectURL);
}

}  // namespace

std::optional<FernwickProjectAutosaveConflict> detectProjectAutosaveConflict(
    const platform::FileSystem& fileSystem, const FernwickProjectAutosaveSnapshot& snapshot) {
  // The hashes come from the captured document, so text typed after the capture has no part in the
  // test.
  auto conflict =
      detectProjectFileConflict(fileSystem, snapshot.projectURL, snapshot.device.id, snapshot.memory,
                                sha256Hex(snapshot.document.body.str()), sha256Hex(snapshot.document.notes));
  if (!conflict) return std::nullopt;
  return FernwickProjectAutosaveConflict{std::move(*conflict)};
}

FernwickProjectFile projectFileFromAutosaveSnapshot(const FernwickProjectAutosaveSnapshot& snapshot,
                                                    platform::Timestamp writtenAt) {
  FernwickProjectFile file;
  file.schemaVersion = kCurrentSchemaVersion;
  file.document = snapshot.document;
  file.editorState = snapshot.editorState;
  // The sync record carries the time of the write, while the document's own updatedAt stays the
  // time of the capture.
  file.sync = makeProjectSyncMetadata(snapshot.document, snapshot.device, snapshot.revisionID, writtenAt);
  file.writingToolsFeedbackEntries = snapshot.feedbackEntries;
  return file;
}

ProjectAutosaveResult writeProjectAutosave(platform::FileSystem& fileSystem,
                                           const FernwickProjectAutosaveSnapshot& snapshot,
                                           platform::Timestamp writtenAt) {
  try {
    // The test comes before anything is written: on a conflict neither a saved copy nor the
    // project file is touched.
    if (auto conflict = detectProjectAutosaveConflict(fileSystem, snapshot)) return std::move(*conflict);
    FernwickProjectFile file = projectFileFromAutosaveSnapshot(snapshot, writtenAt);
    // Must run while the old file is still in place, because the copy is made from the text about
    // to be replaced. If it throws, the project is not written.
    writeSavedCopyIfNeeded(fileSystem, writtenAt, snapshot.projectURL, file.document, snapshot.savedCopiesDirectory);
    writeProjectFileAtomically(fileSystem, encodeWrenloftJSON(file), snapshot.projectURL);
    // The record goes back whole, so the main thread can adopt the very revision and hashes that
    // were written.
    return file;
  } catch (const platform::Error& error) {
    return ProjectAutosaveFailure{error.description()};
  } catch (const std::exception& error) {
    // Other standard exceptions become a result too, so the completion step is still posted and
    // the failure gets reported.
    return ProjectAutosaveFailure{error.what()};
  }
}

// ---- On the store ----

void ProjectPersistence::performProjectAutosave(WrenloftStore& store, const std::string& path,
                                                std::int64_t generation) {
  // Comes before both checks, so the work item is cancelled even when this call returns without
  // writing.
  store.autosaveWork().fernWickProjectAutosaveWorkItem.cancel();
  // The capture below takes the window's current text. Had the window moved to another file, that
  // text would be written over the project at `path`.
  if (!sameFile(store.documentURL.peek(), path)) return;
  if (!store.autosaveWork().fernWickProjectAutosaveGeneration.isCurrent(generation)) return;

  // One constant capture is shared by the write and its completion, so neither reads the live
  // store for what was saved.
  auto snapshot = std::make_shared<const FernwickProjectAutosaveSnapshot>(
      makeProjectAutosaveSnapshot(store, path, generation));
  // The task holds plain pointers to the file system, clock and main queue, which must outlive it.
  // The store and this object are held weakly, so a queued write does not keep them alive.
  platform::FileSystem* fileSystem = &store.fileSystem();
  const platform::WallClock* wallClock = store.environment().wallClock;
  platform::MainQueue* mainQueue = store.environment().mainQueue;
  WeakStoreReference weakStore = store.weakReference();
  std::weak_ptr<ProjectPersistence> weakSelf = weak_from_this();

  auto write = [fileSystem, wallClock, mainQueue, weakStore, weakSelf, snapshot] {
    // The clock is read when the task runs, so time spent waiting in the queue does not make the
    // stamp too early.
    auto result = std::make_shared<ProjectAutosaveResult>(
        writeProjectAutosave(*fileSystem, *snapshot, platform::timestampFrom(wallClock->now())));
    mainQueue->post([weakStore, weakSelf, snapshot, result] {
      // The weak references are locked only here on the main queue; if either owner is gone, the
      // result is dropped.
      auto owner = weakStore.lock();
      auto self = weakSelf.lock();
      if (owner && self) self->finishProjectAutosave(*owner, *snapshot, *result);
    });
  };
  if (context_.utilityQueue) {
    context_.utilityQueue->execute(std::move(write));
  } else {
    // Without a utility queue the write blocks the calling thread, but its completion is still
    // posted, so the store is updated later in both cases.
    write();
  }
}

FernwickProjectAutosaveSnapshot ProjectPersistence::makeProjectAutosaveSnapshot(WrenloftStore& store,
                                                                                const std::string& projectPath,
                                                                                std::int64_t generation) {
  FernwickProjectAutosaveSnapshot snapshot;
  snapshot.generation = generation;
  snapshot.projectURL = projectPath;
  snapshot.document = store.documentWithLiveBody();
  // Title and time are set on the captured copy only; the store's document is not changed here.
  snapshot.document.title = projectTitle(projectPath);
  snapshot.document.updatedAt = store.now();
  snapshot.editorState = currentProjectEditorState(store);
  snapshot.device = syncDevice(store);
  // Each capture is a new revision, even when the text is the same as last time.
  snapshot.revisionID = platform::Uuid::random();
  snapshot.feedbackEntries = localWritingToolsFeedbackEntries(store);
  snapshot.savedCopiesDirectory = savedCopiesDirectory(context_.supportDirectory, projectPath);
  // Taken now because the conflict test may run on another thread, where the store must not be
  // read.
  snapshot.memory = handoffMemory(store);
  return snapshot;
}

void ProjectPersistence::finishProjectAutosave(WrenloftStore& store, const FernwickProjectAutosaveSnapshot& snapshot,
                                               const ProjectAutosaveResult& result) {
  // Both checks are repeated because the generation or the file may have changed during the write.
  // A stale result shows no prompt or alert and changes nothing in the store, though its file may
  // already be on disk.
  if (!store.autosaveWork().fernWickProjectAutosaveGeneration.isCurrent(snapshot.generation)) return;
  if (!sameFile(store.documentURL.peek(), snapshot.projectURL)) return;

  if (const auto* conflict = std::get_if<FernwickProjectAutosaveConflict>(&result)) {
    // There is no incoming draft when the file on disk was too large to read; the status text then
    // stands alone, with nothing to prompt about.
    if (conflict->conflict.incoming) {
      store.pendingHandoffPrompt.set(WrenloftHandoffPrompt{*conflict->conflict.incoming, snapshot.projectURL, true});
    }
    store.statusMessage.set(projectConflictStatus(conflict->conflict));
    return;
  }
  if (const auto* failure = std::get_if<ProjectAutosaveFailure>(&result)) {
    platform::log::failure(kAutosaveFailedLogPrefix, failure->description);
    // Returns without adopting the revision, so the store's last seen hashes still describe the
    // earlier state.
    showAlert(kAutosaveAlertTitle, failure->description);
    return;
  }
  // The two other outcomes have returned by now, so the variant holds the written file. Adopting
  // it makes later conflict tests measure local edits against this text.
  adoptWrittenRevision(store, std::get<FernwickProjectFile>(result));
  recordDocumentViewState(store, snapshot.projectURL);
}

}  // namespace wrenloft
