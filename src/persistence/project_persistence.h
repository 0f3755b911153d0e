#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/handoff_sidecar.h"
#include "model/project_file.h"
#include "persistence/device_identity.h"
#include "persistence/document_view_state.h"
#include "persistence/project_autosave.h"
#include "persistence/sync_identity.h"
#include "persistence/writing_tools_feedback_log.h"
#include "platform/core/background_executor.h"
#include "platform/dialogs/dialogs.h"
#include "store/store_services.h"
#include "store/wrenloft_store.h"

// Project files, their autosave and saved copies, version snapshots, and draft syncing between
// two machines, for the stores of one application. Everything runs on the main thread except
// the project autosave's write and the listing of saved copies, which run on the utility queue
// and hand their outcome back through the store's main queue.
namespace wrenloft {

struct ProjectPersistenceContext {
  // The application-support folder (feedback log, saved copies, history, view state).
  std::string supportDirectory;
  // The host this application runs on: the device name and model of written revisions.
  std::shared_ptr<const HostInfo> host;
  // Failure alerts and the sync details; none: failures only reach the log.
  platform::Dialogs* dialogs = nullptr;
  // The utility-priority queue; none: the work runs on the calling thread.
  platform::BackgroundExecutor* utilityQueue = nullptr;
  // The view-state file every session of the application shares; made for the support folder
  // when empty.
  std::shared_ptr<DocumentViewStateFile> viewStates;
};

class ProjectPersistence : public StoreProjectSync, public std::enable_shared_from_this<ProjectPersistence> {
 public:
  explicit ProjectPersistence(ProjectPersistenceContext context);

  const ProjectPersistenceContext& context() const { return context_; }

  // ---- The store's services ----
  void performProjectAutosave(WrenloftStore& store, const std::string& path, std::int64_t generation) override;
  void writeHandoffSidecar(WrenloftStore& store) override;
  void retireHandoffDraft(WrenloftStore& store) override;
  void checkHandoffSidecar(WrenloftStore& store) override;
  void restoreHandoffMemory(WrenloftStore& store, const WrenloftLocalStateFile& localState) override;
  void importSnapshots(WrenloftStore& store, const std::vector<WrenloftDocumentSnapshot>& snapshots) override;
  std::vector<WrenloftDocumentSnapshot> loadSnapshotsFromDisk(WrenloftStore& store) override;
  void applyFernwickProjectFile(WrenloftStore& store, const FernwickProjectFile& projectFile,
                                const std::string& path) override;
  void importLegacySyncData(WrenloftStore& store, const std::string& path) override;

  // ---- Project save (project_file_save.cpp) ----
  // Saves the document as a project at `path` after the extension rule; throws the save
  // conflict (ErrorDomain::projectSave, code 409) after raising the sync prompt when another
  // machine's unseen revision stands there and this window has edits of its own, or the error of
  // the step that failed. Nothing of the store changes before the file is written.
  void saveProject(WrenloftStore& store, const std::string& path) override;
  FernwickProjectEditorState currentProjectEditorState(const WrenloftStore& store) const;
  // Records the store's scroll fraction and clamped selection for `path` (the document's own
  // when none) in the view-state index.
  void recordDocumentViewState(WrenloftStore& store, const std::optional<std::string>& path = std::nullopt);

  // ---- Project autosave (project_autosave.cpp) ----
  FernwickProjectAutosaveSnapshot makeProjectAutosaveSnapshot(WrenloftStore& store, const std::string& projectPath,
                                                             std::int64_t generation);
  void finishProjectAutosave(WrenloftStore& store, const FernwickProjectAutosaveSnapshot& snapshot,
                             const ProjectAutosaveResult& result);

  // ---- Draft-syncing sidecar (handoff_sidecar_writer.cpp) ----
  std::optional<WrenloftHandoffSidecarFile> makeHandoffSidecar(WrenloftStore& store);
  // "<body hash>|<notes hash>|<feedback signature>|<document id>|<title>"; a part not given is
  // taken from the store's current draft and the local feedback log.
  std::string handoffSignature(WrenloftStore& store, std::optional<std::string> bodyHash = std::nullopt,
                               std::optional<std::string> notesHash = std::nullopt,
                               std::optional<std::string> feedbackSignature = std::nullopt);
  void markHandoffRevisionSeen(WrenloftStore& store, const WrenloftHandoffSidecarFile& sidecar);
  // True when the document has a sidecar: it has a file that is a package or no project file.
  bool documentHasSidecar(const WrenloftStore& store) const;

  // ---- Checks and the sync prompt's actions (handoff_checks.cpp, sync_prompt.cpp) ----
  void checkFernwickProjectOnDisk(WrenloftStore& store);
  void loadNewerHandoffDraft(WrenloftStore& store) override;
  void keepCurrentHandoffDraft(WrenloftStore& store) override;
  void saveHandoffLocalCopy(WrenloftStore& store) override;
  void showHandoffDetails(WrenloftStore& store) override;

  // ---- Version snapshots (project_persistence.cpp) ----
  std::string historyFolder(const WrenloftStore& store) const;
  // Records a snapshot of the current draft unless it is blank or equal to the latest one of
  // the kind; a failed write is logged and the snapshot still counts as recorded.
  bool takeVersionSnapshot(WrenloftStore& store, WrenloftSnapshotKind kind) override;

  // ---- Saved copies (project_loading.cpp) ----
  bool hasSavedCopiesForCurrentProject(const WrenloftStore& store) const override;
  void loadSavedCopiesForCurrentProject(WrenloftStore& store) override;
  void applySavedCopiesResult(WrenloftStore& store, const std::string& projectPath,
                              std::vector<FernwickSavedCopySummary> summaries);
  // Puts the copy into the editor as one undoable edit, after keeping the text it replaces as a
  // listed safety copy; the restore itself writes no project file (the edit's project autosave
  // does). Throws when the copy cannot be read or decoded, or the replaced text cannot be kept,
  // changing nothing.
  void restoreSavedCopy(WrenloftStore& store, const FernwickSavedCopySummary& summary) override;

  // ---- Feedback log (project_persistence.cpp) ----
  std::vector<WrenloftWritingToolsFeedbackSidecarEntry> localWritingToolsFeedbackEntries(WrenloftStore& store);
  int mergeWritingToolsFeedbackEntries(WrenloftStore& store,
                                       const std::vector<WrenloftWritingToolsFeedbackSidecarEntry>& entries);

  // This machine as revisions name it, read afresh.
  SyncDevice syncDevice(WrenloftStore& store) const;
  HandoffMemory handoffMemory(const WrenloftStore& store) const;

 private:
  enum class SnapshotOutcome { recorded, nothingToRecord, recordedButNotWritten };
  struct SnapshotAttempt {
    SnapshotOutcome outcome = SnapshotOutcome::nothingToRecord;
    platform::Uuid snapshotID;
    std::string failure;
  };
  SnapshotAttempt recordVersionSnapshot(WrenloftStore& store, WrenloftSnapshotKind kind);

  FeedbackEntryFallbacks feedbackFallbacks(WrenloftStore& store) const;
  WritingToolsFeedbackLog feedbackLog(WrenloftStore& store) const;
  void adoptWrittenRevision(WrenloftStore& store, const FernwickProjectFile& written);
  void showAlert(const std::string& title, const std::string& message) const;
  // Writes the session's local state now, through the store's session autosave.
  void requestLocalAutosaveNow(WrenloftStore& store);

  ProjectPersistenceContext context_;
};

}  // namespace wrenloft
