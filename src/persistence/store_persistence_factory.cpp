#include "persistence/store_persistence_factory.h"

#include <utility>

namespace wrenloft {

std::shared_ptr<WrenloftPersistence> makeStorePersistence(StorePersistenceSetup setup) {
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
  environment.others = std::make_shared<ProjectPersistence>(std::move(context));
  environment.autosaveTimingRecorded = std::move(setup.autosaveTimingRecorded);
  return std::make_shared<WrenloftPersistence>(std::move(environment));
}

}  // namespace wrenloft
