#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "persistence/autosave_timing.h"
#include "persistence/device_identity.h"
#include "persistence/document_view_state.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/background_executor.h"
#include "platform/core/clock.h"
#include "platform/dialogs/dialogs.h"

// The one persistence service every store of the application is made with.
namespace wrenloft {

struct StorePersistenceSetup {
  // The application-support folder: sessions, view state, saved copies, history, feedback log.
  std::string supportDirectory;
  // The host that names written revisions; none: a machine without name or model.
  std::shared_ptr<const HostInfo> host;
  // Failure alerts and the sync details; none: failures only reach the log.
  platform::Dialogs* dialogs = nullptr;
  // The utility-priority queue of project autosaves and saved-copy listings; none: that work
  // runs on the calling thread.
  platform::BackgroundExecutor* utilityQueue = nullptr;
  // Where recovery files are written; none: a serial queue per session.
  platform::BackgroundExecutor* writeQueue = nullptr;
  // The clock read while writing recovery files; none: the clock of the store's main queue.
  const platform::Clock* writeClock = nullptr;
  // The view-state file; none: one for the support folder that updates in the background.
  std::shared_ptr<DocumentViewStateFile> viewStates;
  std::function<void(WrenloftStore&, std::int64_t sequence, const AutosavePhaseTimes&)> autosaveTimingRecorded;
};

// The session autosaves with the project files, snapshots and draft syncing behind them. Both
// write the one view-state file through the same object, so their updates are made in turn
// rather than each overwriting the other's.
std::shared_ptr<WrenloftPersistence> makeStorePersistence(StorePersistenceSetup setup);

}  // namespace wrenloft
