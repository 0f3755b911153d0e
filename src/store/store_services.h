#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "model/wrenloft_document.h"
#include "model/writing_review_types.h"

namespace wrenloft {

class WrenloftStore;
struct FernwickProjectFile;
struct FernwickSavedCopySummary;
struct WrenloftDocumentSnapshot;
struct WrenloftLocalStateFile;

// The services other subsystems give the store. Each interface does nothing by default, so a
// store runs (and its scheduling can be tested) before the real service exists; the real ones
// override what they provide. Every call comes on the main thread with the store in hand.

// Session files, project files and draft syncing.
class StorePersistence {
 public:
  virtual ~StorePersistence() = default;

  // The bodies of the follow-ups an edit schedules.
  virtual void performLocalAutosave(WrenloftStore&) {}
  virtual void performStagedDraftAutosave(WrenloftStore&) {}
  virtual void performProjectAutosave(WrenloftStore&, const std::string& /*path*/,
                                      std::int64_t /*generation*/) {}
  virtual void writeHandoffSidecar(WrenloftStore&) {}
  virtual void checkHandoffSidecar(WrenloftStore&) {}

  // Where the session's "autosave.json" and "draft-autosave.json" live, creating the session
  // folder when missing; throws when it cannot. None: this store keeps no session files.
  virtual std::optional<std::string> localAutosaveURL(WrenloftStore&) { return std::nullopt; }
  virtual std::optional<std::string> draftAutosaveURL(WrenloftStore&) { return std::nullopt; }

  // Opening and restoring.
  virtual void restoreHandoffMemory(WrenloftStore&, const WrenloftLocalStateFile&) {}
  virtual void importSnapshots(WrenloftStore&, const std::vector<WrenloftDocumentSnapshot>&) {}
  virtual std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(WrenloftStore&);
  // By default: the document (with the live body) and its location; a real implementation also
  // restores the editor position, the sync memory and the feedback entries.
  virtual void applyFernwickProjectFile(WrenloftStore&, const FernwickProjectFile&, const std::string& path);
  virtual void importLegacySyncData(WrenloftStore&, const std::string& /*path*/) {}
  virtual void restoreRecoveryState(WrenloftStore&, const std::string& /*path*/) {}
  virtual void writeLocalAutosave(WrenloftStore&) {}

  // Project files. Saves the document as a project at `path` (after the extension rule) and
  // makes it the document's file; throws what failed. By default nothing can be saved: throws.
  virtual void saveProject(WrenloftStore&, const std::string& path);

  // The draft-syncing prompt's actions; nothing by default.
  virtual void loadNewerHandoffDraft(WrenloftStore&) {}
  virtual void keepCurrentHandoffDraft(WrenloftStore&) {}
  virtual void saveHandoffLocalCopy(WrenloftStore&) {}
  virtual void showHandoffDetails(WrenloftStore&) {}

  // Saved copies of the current project. By default there are none (and the list is emptied),
  // and restoring one throws.
  virtual bool hasSavedCopiesForCurrentProject(const WrenloftStore&) const { return false; }
  virtual void loadSavedCopiesForCurrentProject(WrenloftStore&);
  virtual void restoreSavedCopy(WrenloftStore&, const FernwickSavedCopySummary&);

  // Records a version snapshot of the current draft; whether one was recorded (none by default).
  virtual bool takeVersionSnapshot(WrenloftStore&, WrenloftSnapshotKind) { return false; }
};

// The store's own find, statistics, writing-timer and outline-reference operations, which
// are built beside the store core.
class StoreOperations {
 public:
  virtual ~StoreOperations() = default;
  virtual void scheduleStatisticsRefresh(WrenloftStore&, const std::u16string& /*text*/, bool /*immediately*/) {}
  virtual void scheduleSearchRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void autoStartWritingTimerOnEdit(WrenloftStore&, const std::u16string& /*text*/) {}
  virtual void autoStartWritingTimer(WrenloftStore&) {}
  // Runs after every assignment of `searchText`, with the previous text.
  virtual void searchTextDidChange(WrenloftStore&, const std::u16string& /*old*/) {}
  virtual void restoreOutlineReference(WrenloftStore&, const std::optional<std::string>& /*path*/,
                                       const std::optional<std::string>& /*kindRawValue*/) {}
};

// The writing-review coordination: building reports and their debounced refreshes.
class StoreReviewCoordination {
 public:
  virtual ~StoreReviewCoordination() = default;
  virtual void scheduleWritingToolsRefresh(WrenloftStore&, platform::Seconds /*delay*/, bool /*afterTyping*/) {}
  virtual void refreshRepeatedLanguageReport(WrenloftStore&) {}
  virtual void refreshSentenceStructureReport(WrenloftStore&) {}
  virtual void refreshClunkerReport(WrenloftStore&, bool /*force*/) {}
  virtual void refreshLineEditReport(WrenloftStore&) {}
  virtual void scheduleRepeatedLanguageRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void scheduleSentenceStructureRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void scheduleClunkerReportRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
  virtual void scheduleLineEditReportRefresh(WrenloftStore&, platform::Seconds /*delay*/) {}
};

// Latency marks of the telemetry.
class StoreTelemetry {
 public:
  virtual ~StoreTelemetry() = default;
  virtual void markAutosaveQueued(WrenloftStore&, std::optional<std::int64_t> /*sequence*/,
                                  bool /*includeSnapshots*/, platform::Seconds /*mediaTime*/) {}
  // After the store recorded a new undo depth.
  virtual void undoDepthRecorded(WrenloftStore&, std::int64_t /*depth*/) {}
};

// The window's undo manager as the store registers with it.
class StoreUndoManager {
 public:
  virtual ~StoreUndoManager() = default;
  virtual void registerUndo(const void* target, std::function<void()> action) = 0;
};

}  // namespace wrenloft
