#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/wrenloft_document.h"

namespace wrenloft {

class WrenloftStore;
struct FernwickProjectFile;
struct FernwickSavedCopySummary;
struct WrenloftDocumentSnapshot;
struct WrenloftLocalStateFile;

// The two persistence services a store is made with, each its own field of the environment.
// Like the other services, each does nothing by default, so a store runs (and its scheduling
// can be tested) without them; every call comes on the main thread with the store in hand.

// The window session's own recovery files: the autosaves that keep what the writer typed
// since the last save, and where they live.
class StoreSessionAutosave {
 public:
  virtual ~StoreSessionAutosave() = default;

  // The bodies of the autosaves an edit schedules.
  virtual void performLocalAutosave(WrenloftStore&) {}
  virtual void performStagedDraftAutosave(WrenloftStore&) {}
  // The full local state, written now, for callers that need it on disk at once.
  virtual void writeLocalAutosave(WrenloftStore&) {}
  // The same write for a session another one replaces; its failures are logged as the switch's.
  virtual void writeSessionSwitchAutosave(WrenloftStore& store) { writeLocalAutosave(store); }

  // Where the session's "autosave.json" and "draft-autosave.json" live, creating the session
  // folder when missing; throws when it cannot. None: this store keeps no session files.
  virtual std::optional<std::string> localAutosaveURL(WrenloftStore&) { return std::nullopt; }
  virtual std::optional<std::string> draftAutosaveURL(WrenloftStore&) { return std::nullopt; }

  // After a Markdown or text file was read into the store: brings back what this session's
  // recovery files and the view state kept for that same file. Nothing by default.
  virtual void restoreRecoveryState(WrenloftStore&, const std::string& /*path*/) {}
};

// Project files, their saved copies and version snapshots, and draft syncing between machines.
class StoreProjectSync {
 public:
  virtual ~StoreProjectSync() = default;

  // The bodies of the follow-ups an edit schedules.
  virtual void performProjectAutosave(WrenloftStore&, const std::string& /*path*/,
                                      std::int64_t /*generation*/) {}
  virtual void writeHandoffSidecar(WrenloftStore&) {}
  // The writer declined to keep the draft: the sidecar this window wrote goes back to what it
  // found there (none: the sidecar goes), unless another machine has written it since.
  virtual void retireHandoffDraft(WrenloftStore&) {}
  virtual void checkHandoffSidecar(WrenloftStore&) {}

  // Opening and restoring.
  virtual void restoreHandoffMemory(WrenloftStore&, const WrenloftLocalStateFile&) {}
  virtual void importSnapshots(WrenloftStore&, const std::vector<WrenloftDocumentSnapshot>&) {}
  virtual std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(WrenloftStore&);
  // By default: the document (with the live body) and its location; a real implementation also
  // restores the editor position, the sync memory and the feedback entries.
  virtual void applyFernwickProjectFile(WrenloftStore&, const FernwickProjectFile&, const std::string& path);
  virtual void importLegacySyncData(WrenloftStore&, const std::string& /*path*/) {}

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

}  // namespace wrenloft
