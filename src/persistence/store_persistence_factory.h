#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "persistence/autosave_timing.h"
#include "persistence/project_persistence.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/background_executor.h"
#include "platform/core/clock.h"
#include "store/store_environment.h"

// The persistence services every store of the application is made with.
namespace wrenloft {

struct StorePersistenceSetup {
  // The support folder, host, dialogs and utility queue of the project files, and the view-state
  // file, which the session side shares (made for the support folder, updating in the
  // background, when empty).
  ProjectPersistenceContext projects;
  // Where recovery files are written; none: a serial queue per session.
  platform::BackgroundExecutor* writeQueue = nullptr;
  // The clock read while writing recovery files; none: the clock of the store's main queue.
  const platform::Clock* writeClock = nullptr;
  std::function<void(WrenloftStore&, std::int64_t sequence, const AutosavePhaseTimes&)> autosaveTimingRecorded;
};

// The session autosaves and the project files, snapshots and draft syncing beside them, made
// once for the application and handed to every store it makes.
struct StorePersistenceServices {
  std::shared_ptr<WrenloftPersistence> sessionAutosave;
  std::shared_ptr<ProjectPersistence> projectSync;

  // Makes a store built with `environment` use both services.
  void addTo(StoreEnvironment& environment) const {
    environment.sessionAutosave = sessionAutosave;
    environment.projectSync = projectSync;
  }
};

// Both services write the one view-state file through the same object, so their updates are
// made in turn rather than each overwriting the other's.
StorePersistenceServices makeStorePersistence(StorePersistenceSetup setup);

}  // namespace wrenloft
