// Recovery on open: when a Markdown or text file is read into a window session, what the
// session's recovery files and the shared view state kept for that same file comes back.

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "persistence/project_loading.h"
#include "persistence/session_files.h"
#include "model/session_state_reading.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/log.h"
#include "platform/fs/file_dates.h"
#include "platform/fs/file_path.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::string_view kRecoveryFailedLogPrefix = "Wrenloft saved document view-state restore failed: ";
constexpr platform::FileTimeNs kDistantPastNs = std::numeric_limits<platform::FileTimeNs>::min();
constexpr platform::FileTimeNs kNanosecondsPerSecond = 1'000'000'000;

struct RestoredPosition {
  std::optional<double> scroll;
  std::optional<platform::Range16> selection;
};

// A saved selection: none without a location; location and length floored at 0.
std::optional<platform::Range16> savedSelection(std::optional<std::int64_t> location,
                                                std::optional<std::int64_t> length) {
  if (!location) return std::nullopt;
  return platform::Range16{std::max<std::int64_t>(*location, 0), std::max<std::int64_t>(length.value_or(0), 0)};
}

// Whole seconds, truncated toward the past: a view-state record keeps its time only to the
// second, so a file time is compared with it at that grain.
std::int64_t wholeSeconds(platform::FileTimeNs time) {
  if (time == kDistantPastNs) return std::numeric_limits<std::int64_t>::min();
  return time >= 0 ? time / kNanosecondsPerSecond : -((-time + kNanosecondsPerSecond - 1) / kNanosecondsPerSecond);
}
std::int64_t wholeSeconds(platform::Timestamp time) {
  return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

bool belongsTo(const std::optional<std::string>& recordPath, const std::string& documentPath) {
  return recordPath && platform::standardizedPath(*recordPath) == documentPath;
}

// Edited in place: a copy of a long manuscript only to change two fields (and compare it
// whole with the old value) cost as much as reading it. Announced exactly when a set would.
void adoptIdentity(WrenloftStore& store, const WrenloftDocument& saved) {
  const WrenloftDocument& current = store.document.peek();
  if (current.id == saved.id && current.createdAt == saved.createdAt) return;
  store.document.mutate([&](WrenloftDocument& document) {
    document.id = saved.id;
    document.createdAt = saved.createdAt;
  });
}

void applyPosition(WrenloftStore& store, const RestoredPosition& position) {
  if (position.scroll) {
    const double fraction = std::isfinite(*position.scroll) ? std::clamp(*position.scroll, 0.0, 1.0) : 0.0;
    store.editorScrollFraction.set(fraction);
    store.editorLiveViewportProgress.set(fraction);
  }
  if (position.selection) {
    const auto n = static_cast<std::int64_t>(store.currentEditorBody().size());
    const platform::Range16 range = clampSelectionToText(*position.selection, n);
    store.editorSelection.set(range);
    store.pendingEditorSelection.set(range);
    store.pendingEditorSelectionShouldScroll.set(true);
    store.launchRestoreSource.set(std::u16string(kLaunchRestoreFromSelection));
    store.launchRestoreSelection.set(range);
    // The window waits for the editor to put the selection in place.
    store.isWindowReadyForDisplay.set(false);
  } else if (position.scroll) {
    store.launchRestoreSource.set(std::u16string(kLaunchRestoreFromScrollFraction));
    store.launchRestoreSelection.set(std::nullopt);
    store.isWindowReadyForDisplay.set(true);
  }
  store.launchRestoreScrollFraction.set(store.editorScrollFraction.peek());
}

}  // namespace

void WrenloftPersistence::restoreRecoveryState(WrenloftStore& store, const std::string& path) {
  platform::FileSystem& fileSystem = store.fileSystem();
  const std::string documentPath = platform::standardizedPath(path);
  const platform::FileTimeNs documentDate = platform::fileModificationDate(fileSystem, documentPath).value_or(kDistantPastNs);
  platform::FileTimeNs recoveryDate = kDistantPastNs;
  RestoredPosition position;
  StoreProjectSync* projects = store.environment().projectSync.get();

  const auto recover = [&] {
    // The local state. A damaged one must not hide the draft beside it: its bytes are put aside,
    // before the next autosave writes a new one, and the draft is read as if it stood alone.
    const std::string localPath = *localAutosaveURL(store);
    std::optional<WrenloftLocalStateFile> local;
    if (fileSystem.exists(localPath)) local = readSessionStateFileForRestore<WrenloftLocalStateFile>(fileSystem, localPath);
    if (local && belongsTo(local->documentURLPath, documentPath)) {
      adoptIdentity(store, local->document);
      if (projects) {
        projects->restoreHandoffMemory(store, *local);
        projects->importSnapshots(store, local->snapshots);
      }
      store.restoreOutlineReference(local->outlineReferenceURLPath, local->outlineReferenceKindRawValue);
      recoveryDate = platform::fileModificationDate(fileSystem, localPath).value_or(kDistantPastNs);
      position = {local->editorScrollFraction, savedSelection(local->editorSelectionLocation, local->editorSelectionLength)};
      if (recoveryDate >= documentDate) applyRecoveredDocumentIfChanged(store, std::move(local->document));
    }

    // The staged draft; a damaged one is put aside too, and the rest is skipped.
    const std::string draftPath = *draftAutosaveURL(store);
    if (fileSystem.exists(draftPath)) {
      auto draft = readSessionStateFileForRestore<WrenloftDraftStateFile>(fileSystem, draftPath);
      if (!draft) return;
      const platform::FileTimeNs draftDate = platform::fileModificationDate(fileSystem, draftPath).value_or(kDistantPastNs);
      if (belongsTo(draft->documentURLPath, documentPath) && draftDate >= recoveryDate) {
        adoptIdentity(store, draft->document);
        position = {draft->editorScrollFraction, savedSelection(draft->editorSelectionLocation, draft->editorSelectionLength)};
        if (draftDate >= documentDate) applyRecoveredDocumentIfChanged(store, std::move(draft->document));
      }
    }

    // The view state, when it was saved at or after the state adopted so far.
    if (const auto record = environment_.viewStates->load(documentPath)) {
      if (wholeSeconds(record->updatedAt) >= wholeSeconds(recoveryDate)) {
        position = {record->scrollFraction, savedSelection(record->selectionLocation, record->selectionLength)};
      }
    }
  };

  try {
    recover();
  } catch (const std::exception& error) {
    // What was read before the failure stays; the sources after it are skipped.
    platform::log::failure(kRecoveryFailedLogPrefix, error);
  }

  if (projects) store.snapshots.set(projects->loadSnapshotsFromDisk(store));
  applyPosition(store, position);
}

}  // namespace wrenloft
