#include "persistence/wrenloft_persistence.h"

#include "persistence/session_files.h"
#include "persistence/session_capture.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

WrenloftPersistence::WrenloftPersistence(PersistenceEnvironment environment)
    : environment_(std::move(environment)), self_(std::make_shared<WrenloftPersistence*>(this)) {
  if (!environment_.viewStates) {
    environment_.viewStates =
        std::make_shared<DocumentViewStateFile>(platform::localFileSystem(), environment_.supportDirectory, true);
  }
}

WrenloftPersistence::~WrenloftPersistence() {
  self_.reset();
  // Each session's own queue finishes its queued writes as it is destroyed.
}

const platform::Clock& WrenloftPersistence::writeClock(WrenloftStore& store) const {
  return environment_.writeClock ? *environment_.writeClock : store.environment().mainQueue->clock();
}

SessionRecoveryWriter& WrenloftPersistence::writerFor(WrenloftStore& store) {
  auto [it, inserted] = sessions_.try_emplace(store.sessionID);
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
  environment_.viewStates->waitForPendingUpdates();
}

void WrenloftPersistence::releaseSession(const platform::Uuid& sessionID) { sessions_.erase(sessionID); }

std::optional<std::string> WrenloftPersistence::localAutosaveURL(WrenloftStore& store) {
  return sessionLocalStatePath(store.fileSystem(), environment_.supportDirectory, store.sessionID);
}

std::optional<std::string> WrenloftPersistence::draftAutosaveURL(WrenloftStore& store) {
  return sessionDraftStatePath(store.fileSystem(), environment_.supportDirectory, store.sessionID);
}

void WrenloftPersistence::performProjectAutosave(WrenloftStore& store, const std::string& path,
                                                 std::int64_t generation) {
  if (environment_.others) environment_.others->performProjectAutosave(store, path, generation);
}

void WrenloftPersistence::writeHandoffSidecar(WrenloftStore& store) {
  if (environment_.others) environment_.others->writeHandoffSidecar(store);
}

void WrenloftPersistence::checkHandoffSidecar(WrenloftStore& store) {
  if (environment_.others) environment_.others->checkHandoffSidecar(store);
}

void WrenloftPersistence::restoreHandoffMemory(WrenloftStore& store, const WrenloftLocalStateFile& file) {
  if (environment_.others) environment_.others->restoreHandoffMemory(store, file);
}

void WrenloftPersistence::importSnapshots(WrenloftStore& store, const std::vector<WrenloftDocumentSnapshot>& snapshots) {
  if (environment_.others) environment_.others->importSnapshots(store, snapshots);
}

std::vector<WrenloftDocumentSnapshot> WrenloftPersistence::loadSnapshotsFromDisk(WrenloftStore& store) {
  return environment_.others ? environment_.others->loadSnapshotsFromDisk(store)
                             : StoreProjectSync::loadSnapshotsFromDisk(store);
}

void WrenloftPersistence::applyFernwickProjectFile(WrenloftStore& store, const FernwickProjectFile& file,
                                                   const std::string& path) {
  if (environment_.others) {
    environment_.others->applyFernwickProjectFile(store, file, path);
  } else {
    StoreProjectSync::applyFernwickProjectFile(store, file, path);
  }
}

void WrenloftPersistence::importLegacySyncData(WrenloftStore& store, const std::string& path) {
  if (environment_.others) environment_.others->importLegacySyncData(store, path);
}

void WrenloftPersistence::restoreRecoveryState(WrenloftStore& store, const std::string& path) {
  if (environment_.others) environment_.others->restoreRecoveryState(store, path);
}

void WrenloftPersistence::saveProject(WrenloftStore& store, const std::string& path) {
  if (environment_.others) {
    environment_.others->saveProject(store, path);
  } else {
    StoreProjectSync::saveProject(store, path);
  }
}

void WrenloftPersistence::loadNewerHandoffDraft(WrenloftStore& store) {
  if (environment_.others) environment_.others->loadNewerHandoffDraft(store);
}

void WrenloftPersistence::keepCurrentHandoffDraft(WrenloftStore& store) {
  if (environment_.others) environment_.others->keepCurrentHandoffDraft(store);
}

void WrenloftPersistence::saveHandoffLocalCopy(WrenloftStore& store) {
  if (environment_.others) environment_.others->saveHandoffLocalCopy(store);
}

void WrenloftPersistence::showHandoffDetails(WrenloftStore& store) {
  if (environment_.others) environment_.others->showHandoffDetails(store);
}

bool WrenloftPersistence::hasSavedCopiesForCurrentProject(const WrenloftStore& store) const {
  return environment_.others && environment_.others->hasSavedCopiesForCurrentProject(store);
}

void WrenloftPersistence::loadSavedCopiesForCurrentProject(WrenloftStore& store) {
  if (environment_.others) {
    environment_.others->loadSavedCopiesForCurrentProject(store);
  } else {
    StoreProjectSync::loadSavedCopiesForCurrentProject(store);
  }
}

void WrenloftPersistence::restoreSavedCopy(WrenloftStore& store, const FernwickSavedCopySummary& summary) {
  if (environment_.others) {
    environment_.others->restoreSavedCopy(store, summary);
  } else {
    StoreProjectSync::restoreSavedCopy(store, summary);
  }
}

bool WrenloftPersistence::takeVersionSnapshot(WrenloftStore& store, WrenloftSnapshotKind kind) {
  return environment_.others && environment_.others->takeVersionSnapshot(store, kind);
}

void WrenloftPersistence::recordDocumentViewState(WrenloftStore& store, std::optional<std::string> documentPath) {
  recordStoreViewState(*environment_.viewStates, store, documentPath);
}

}  // namespace wrenloft
