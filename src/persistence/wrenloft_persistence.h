#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "persistence/autosave_timing.h"
#include "persistence/document_view_state.h"
#include "persistence/local_autosave.h"
#include "persistence/session_recovery_writer.h"
#include "platform/core/worker_pool.h"
#include "store/store_persistence.h"

namespace wrenloft {

class WrenloftStore;

// What the persistence of window sessions is made with.
struct PersistenceEnvironment {
  // The application-support folder; "Sessions" and "document-view-state.json" live in it.
  std::string supportDirectory;
  // When set, every session's background writes run here (tests pass a ManualExecutor);
  // otherwise each session gets a serial queue of its own.
  platform::BackgroundExecutor* writeQueue = nullptr;
  // The clock read while writing, possibly off the main thread. Defaults to the clock of the
  // store's main queue (the steady clock in the application), so one record's times all come
  // from one clock.
  const platform::Clock* writeClock = nullptr;
  // The view-state file, shared by every session of the application; made for the support
  // folder, updating in the background, when empty.
  std::shared_ptr<DocumentViewStateFile> viewStates;
  // Told, on the main thread, about the timings recorded for a measured key press, so the
  // latency telemetry can fill in its sample.
  std::function<void(WrenloftStore&, std::int64_t sequence, const AutosavePhaseTimes&)> autosaveTimingRecorded;
};

// The store's persistence of its window session: the local and staged-draft autosaves with their
// recovery files, and the document view state. One instance may serve every store of the
// application; each session gets its own ordered writer. Owned by a std::shared_ptr: the
// completions of background writes hold it weakly, so none runs into a destroyed persistence. Project files and draft syncing are
// ProjectPersistence's, a service of their own (store_persistence_factory.h makes both).
class WrenloftPersistence : public StoreSessionAutosave, public std::enable_shared_from_this<WrenloftPersistence> {
 public:
  explicit WrenloftPersistence(PersistenceEnvironment environment);
  ~WrenloftPersistence() override;

  // The background local autosave (local_autosave.cpp). `full` chooses "autosave.json" over
  // "draft-autosave.json"; none lets the store's pending request decide.
  void performLocalAutosave(WrenloftStore& store) override { performLocalAutosave(store, std::nullopt); }
  void performLocalAutosave(WrenloftStore& store, std::optional<bool> full);
  // The synchronous full local autosave, for callers that need the state on disk now.
  void writeLocalAutosave(WrenloftStore& store) override {
    writeLocalAutosave(store, kLocalAutosaveFailedPrefix, true);
  }
  // The write of a session that another one replaces: logged under its own prefix and shown
  // nowhere, since its window is going.
  void writeSessionSwitchAutosave(WrenloftStore& store) override {
    writeLocalAutosave(store, kSessionSwitchAutosaveFailedPrefix, false);
  }
  // `retries`: a failure shows the window's notice and tries again later.
  void writeLocalAutosave(WrenloftStore& store, std::string_view failurePrefix, bool retries);

  // The staged-draft autosave of large texts (staged_draft_autosave.cpp).
  void performStagedDraftAutosave(WrenloftStore& store) override;

  // The session's recovery files, creating the session folder; throw when it cannot be made.
  std::optional<std::string> localAutosaveURL(WrenloftStore& store) override;
  std::optional<std::string> draftAutosaveURL(WrenloftStore& store) override;

  // Brings back, for the Markdown or text file just read into the store, what this session's
  // recovery files and the view state kept for that same file (session_recovery.cpp).
  void restoreRecoveryState(WrenloftStore& store, const std::string& path) override;

  // Records the store's scroll fraction and clamped selection for `documentPath`, or for its
  // document's file when none is given; nothing for a document without a file.
  void recordDocumentViewState(WrenloftStore& store, std::optional<std::string> documentPath = std::nullopt);
  DocumentViewStateFile& documentViewStates() { return *environment_.viewStates; }

  // Blocks until the background writes queued so far have finished (quit, tests). Does nothing
  // for an injected write queue.
  void waitForPendingWrites();

  // Finishes a closed session's queued writes and lets go of its writer.
  void releaseSession(const platform::Uuid& sessionID);

  const PersistenceEnvironment& environment() const { return environment_; }

 private:
  struct Session {
    std::unique_ptr<platform::SerialQueue> ownQueue;  // declared first: destroyed after the writer
    std::unique_ptr<SessionRecoveryWriter> writer;
  };

  SessionRecoveryWriter& writerFor(WrenloftStore& store);
  const platform::Clock& writeClock(WrenloftStore& store) const;
  // Notes the timings of a finished write on the store (main thread).
  void recordAutosaveTiming(WrenloftStore& store, std::optional<std::int64_t> sequence, AutosavePhaseTimes times,
                            bool includeSnapshots);
  // The key press a background run starting now is counted against (autosave_timing.h).
  AutosaveSequence takeRunSequence(WrenloftStore& store);
  // A session autosave failed: the window says so, and the session is written again after the
  // back-off's next step (local_autosave.cpp).
  void autosaveFailed(WrenloftStore& store, const AutosaveFailure& failure, bool full);
  // A session autosave reached the disk: the notice goes and the back-off starts over.
  void autosaveWritten(WrenloftStore& store);
  // The main-thread failure report of a background write, holding the store weakly.
  SessionRecoveryWriter::FailureHandler failureHandler(WrenloftStore& store, bool full);
  // The main-thread completion of a background write, holding the store weakly.
  SessionRecoveryWriter::Completion timingCompletion(WrenloftStore& store, AutosaveSequence sequence,
                                                     platform::Seconds snapshotStartedAt, bool includeSnapshots);

  PersistenceEnvironment environment_;
  std::map<platform::Uuid, Session> sessions_;
};

}  // namespace wrenloft
