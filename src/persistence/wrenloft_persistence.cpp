/*
 * Gives each window session its own writer for recovery files, built on first use and kept by
 * session id until the session is released. Writers run on the queue the environment supplies or,
 * without one, on a serial queue owned by the session's entry. The view-state file is shared by
 * all sessions and is created here when the environment brings none.
 */
#include "persistence/wrenloft_persistence.h"

#include "persistence/session_files.h"
#include "persistence/session_capture.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

WrenloftPersistence::WrenloftPersistence(PersistenceEnvironment environment)
    : environment_(std::move(environment)) {
  if (!environment_.viewStates) {
    environment_.viewStates =
        std::make_shared<DocumentViewStateFile>(platform::localFileSystem(), environment_.supportDirectory, true);
  }
}

// Each session's own queue finishes its queued writes as it is destroyed.
WrenloftPersistence::~WrenloftPersistence() = default;

const platform::Clock& WrenloftPersistence::writeClock(WrenloftStore& store) const {
  return environment_.writeClock ? *environment_.writeClock : store.environment().mainQueue->clock();
}

SessionRecoveryWriter& WrenloftPersistence::writerFor(WrenloftStore& store) {
  // An existing entry is left as it is, so queue and writer are built only on a session's first
  // call. The returned reference holds until releaseSession erases the entry.
  auto [it, inserted] = sessions_.try_emplace(store.sessionID());
  Session& session = it->second;
  if (inserted) {
    platform::BackgroundExecutor* queue = environment_.writeQueue;
    if (!queue) {
      session.ownQueue = std::make_unique<platform::SerialQueue>("wl-autosave");
      queue = session.ownQueue.get();
    }
    session.writer = std::make_unique<SessionRecoveryWriter>(store.fileSystem(), *queue,
                                                             *store.environment().mainQueue, writeClock(store));
  }
  return *session.writer;
}

void WrenloftPersistence::waitForPendingWrites() {
  for (auto& [id, session] : sessions_) {
    if (session.ownQueue) session.ownQueue->waitUntilIdle();
  }
  // View-state updates do not go through the session queues, so they need a wait of their own.
  environment_.viewStates->waitForPendingUpdates();
}

// An id without an entry erases nothing, so releasing twice is allowed; retiring a session whose
// folder was deleted does just that.
void WrenloftPersistence::releaseSession(const platform::Uuid& sessionID) { sessions_.erase(sessionID); }

std::optional<std::string> WrenloftPersistence::localAutosaveURL(WrenloftStore& store) {
  return sessionLocalStatePath(store.fileSystem(), environment_.supportDirectory, store.sessionID());
}

std::optional<std::string> WrenloftPersistence::draftAutosaveURL(WrenloftStore& store) {
  return sessionDraftStatePath(store.fileSystem(), environment_.supportDirectory, store.sessionID());
}

void WrenloftPersistence::recordDocumentViewState(WrenloftStore& store, std::optional<std::string> documentPath) {
  recordStoreViewState(*environment_.viewStates, store, documentPath);
}

}  // namespace wrenloft
