/*
 * Fills in a missing view-state file, copies the shared parts of the project context into the
 * session environment, and then builds both services.
 */
#include "persistence/store_persistence_factory.h"

#include <utility>

namespace wrenloft {

StorePersistenceServices makeStorePersistence(StorePersistenceSetup setup) {
  ProjectPersistenceContext& context = setup.projects;
  if (!context.viewStates) {
    context.viewStates = std::make_shared<DocumentViewStateFile>(platform::localFileSystem(), context.supportDirectory,
                                                                 /*inBackground=*/true);
  }
  PersistenceEnvironment environment;
  environment.supportDirectory = context.supportDirectory;
  environment.writeQueue = setup.writeQueue;
  environment.writeClock = setup.writeClock;
  environment.viewStates = context.viewStates;
  environment.autosaveTimingRecorded = std::move(setup.autosaveTimingRecorded);
  StorePersistenceServices services;
  services.sessionAutosave = std::make_shared<WrenloftPersistence>(std::move(environment));
  // The context is moved last because `context` refers into `setup` and the lines above still read
  // its support folder and view states.
  services.projectSync = std::make_shared<ProjectPersistence>(std::move(context));
  return services;
}

}  // namespace wrenloft
