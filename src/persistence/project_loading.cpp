// Loading project files, autosaved documents and saved copies into a store.

#include "persistence/project_loading.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "persistence/content_hash.h"
#include "persistence/project_persistence.h"
#include "persistence/saved_copies.h"
#include "persistence/sync_file_reader.h"
#include "platform/fs/file_path.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kRestoredCopyStatus = u"Restored saved copy. Save to keep it.";

// NaN has to be caught before the clamp: its comparisons are false, so std::clamp would hand it
// straight back. Infinities need no case of their own, since they land on 0 or 1.
double clampedScrollFraction(double fraction) {
  if (std::isnan(fraction)) return 0;
  return std::clamp(fraction, 0.0, 1.0);
}

// The project file behind the store's document, standardized; none for anything else.
std::optional<std::string> currentProjectPath(const WrenloftStore& store) {
  const auto& url = store.documentURL.peek();
  if (!url || !store.isProjectFilePath(*url)) return std::nullopt;
  // The saved-copies folder is derived from this path and late listing results are matched against
  // it, so both work from one standardized spelling.
  return platform::standardizedPath(*url);
}

}  // namespace

void applyRecoveredDocumentIfChanged(WrenloftStore& store, WrenloftDocument recovered) {
  if (recovered.body == store.currentEditorBody()) return;
  store.replaceDocumentFromRecovery(std::move(recovered));
  // `recovered` has been moved from by now, so the text to count is read back from the store.
  store.scheduleStatisticsRefresh(store.currentEditorBody(), false);
}

// Puts a decoded project into the store in steps: the document and its path, the editor position,
// the sync baseline that later saves compare against, and last the feedback entries carried in the
// file.
void ProjectPersistence::applyFernwickProjectFile(WrenloftStore& store, const FernwickProjectFile& projectFile,
                                                  const std::string& path) {
  store.replaceDocumentFromFile(projectFile.document);
  store.documentURL.set(path);

  if (const auto& state = projectFile.editorState) {
    // A missing fraction counts as 0. The live viewport progress is then set from the clamped
    // value, so both start out equal.
    store.editorScrollFraction.set(clampedScrollFraction(state->scrollFraction.value_or(0)));
    store.editorLiveViewportProgress.set(store.editorScrollFraction.peek());
    if (state->selectionLocation) {
      const auto n = static_cast<std::int64_t>(projectFile.document.body.size());
      // The location is clamped first, because the room left for the length depends on it. With a
      // body of 10 units, location 8 and length 5 give 8 and 2; location 50 gives 10 and length 0.
      // A missing length means a bare caret.
      const std::int64_t location = std::clamp<std::int64_t>(*state->selectionLocation, 0, n);
      const std::int64_t length =
          state->selectionLength ? std::clamp<std::int64_t>(*state->selectionLength, 0, n - location) : 0;
      const platform::Range16 selection{location, length};
      store.editorSelection.set(selection);
      store.pendingEditorSelection.set(selection);
      store.pendingEditorSelectionShouldScroll.set(true);
    }
  }

  if (const auto& sync = projectFile.sync) {
    // The hashes come from the record as written; they are not computed again from the text just
    // read.
    store.handoffLastSeenRevisionID.set(sync->revisionID);
    store.handoffLastSeenBodyHash.set(sync->bodyHash);
    store.handoffLastSeenNotesHash.set(sync->notesHash);
  } else if (!store.handoffLastSeenBodyHash.peek() && !store.handoffLastSeenNotesHash.peek()) {
    // Without a sync record, the text as read is the baseline: a file that differs from it at
    // the next save was changed on disk in between.
    store.handoffLastSeenBodyHash.set(sha256Hex(projectFile.document.body.str()));
    store.handoffLastSeenNotesHash.set(sha256Hex(projectFile.document.notes));
  }
  // A file without a feedback list is treated as having an empty one, for which the merge returns
  // before it opens the log.
  mergeWritingToolsFeedbackEntries(
      store, projectFile.writingToolsFeedbackEntries.value_or(std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{}));
}

// ---- Saved copies ----

bool ProjectPersistence::hasSavedCopiesForCurrentProject(const WrenloftStore& store) const {
  const auto path = currentProjectPath(store);
  // Only the folder's existence is tested; nothing is listed or decoded, so the answer needs no
  // background work.
  return path && store.fileSystem().isDirectory(savedCopiesDirectory(context_.supportDirectory, *path));
}

void ProjectPersistence::loadSavedCopiesForCurrentProject(WrenloftStore& store) {
  const auto path = currentProjectPath(store);
  if (!path) {
    // No listing job will follow on this path, so the list and the loading flag are both settled
    // here.
    store.savedCopiesForCurrentProjectDisplay.set({});
    store.isLoadingSavedCopiesForCurrentProject.set(false);
    return;
  }
  store.isLoadingSavedCopiesForCurrentProject.set(true);

  // All that the job needs is taken from the store here, because the job may run on another
  // thread. The file system and the main queue are captured as raw pointers and must outlive it.
  const platform::FileSystem* fileSystem = &store.fileSystem();
  platform::MainQueue* mainQueue = store.environment().mainQueue;
  const std::string folder = savedCopiesDirectory(context_.supportDirectory, *path);
  // Weak references let the window close while the listing runs: the job keeps neither the store
  // nor this object alive.
  WeakStoreReference weakStore = store.weakReference();
  std::weak_ptr<ProjectPersistence> weakSelf = weak_from_this();
  const std::string projectPath = *path;
  auto list = [fileSystem, mainQueue, folder, weakStore, weakSelf, projectPath] {
    std::vector<FernwickSavedCopySummary> summaries;
    try {
      summaries = savedCopySummaries(*fileSystem, folder);
    } catch (const std::exception&) {
      // A folder that cannot be listed shows as no copies.
    }
    // The result goes through the main queue even when the listing ran on the calling thread, so
    // the queue must exist in both cases. The references are locked only there, and if either
    // object is gone the result is dropped.
    mainQueue->post([weakStore, weakSelf, projectPath, summaries = std::move(summaries)]() mutable {
      auto store = weakStore.lock();
      auto self = weakSelf.lock();
      if (store && self) self->applySavedCopiesResult(*store, projectPath, std::move(summaries));
    });
  };
  if (context_.utilityQueue) {
    context_.utilityQueue->execute(std::move(list));
  } else {
    list();
  }
}

void ProjectPersistence::applySavedCopiesResult(WrenloftStore& store, const std::string& projectPath,
                                                std::vector<FernwickSavedCopySummary> summaries) {
  const auto& url = store.documentURL.peek();
  // A result for a project the store has since left is dropped whole, flag included. If project A
  // is being listed and the window moves to B and asks again, A's late result must neither fill
  // B's list nor end B's loading state.
  if (!url || platform::standardizedPath(*url) != platform::standardizedPath(projectPath)) return;
  store.savedCopiesForCurrentProjectDisplay.set(std::move(summaries));
  store.isLoadingSavedCopiesForCurrentProject.set(false);
}

void ProjectPersistence::restoreSavedCopy(WrenloftStore& store, const FernwickSavedCopySummary& summary) {
  // The copy is read and decoded in full before anything else happens, so a bad copy fails while
  // the editor is still untouched.
  auto read = readProjectFileForSync(store.fileSystem(), summary.url);
  if (!read.decoded()) {
    throw platform::Error(platform::ErrorDomain::savedCopy, 0,
                          read.failure.empty() ? "The saved copy is missing." : read.failure);
  }
  WrenloftDocument restored = std::move(read.record->document);
  // The text the restore replaces goes to disk first, or the restore does not happen: once the
  // restored text is autosaved over the project, that copy is where the writer's text lives.
  bool kept = false;
  // A document that is not a project file has no saved-copies folder, so nothing is kept for it
  // and the restore goes ahead.
  if (const auto path = currentProjectPath(store)) {
    FernwickProjectFile current;
    current.document = store.documentWithLiveBody();
    current.editorState = currentProjectEditorState(store);
    // This call needs `restored` as well as the current text, so it has to come before the move
    // below. An empty result means no copy was kept, and the list is then not reloaded.
    kept = keepEditorTextBeforeRestore(store.fileSystem(), store.now(), current, restored,
                                       savedCopiesDirectory(context_.supportDirectory, *path))
               .has_value();
  }
  store.replaceEditorDocumentAsEdit(std::move(restored));
  store.statusMessage.set(std::u16string(kRestoredCopyStatus));
  // The sheet opens next on the newest copy: the one just kept.
  if (kept) loadSavedCopiesForCurrentProject(store);
}

}  // namespace wrenloft
