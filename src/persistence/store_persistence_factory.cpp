#include "persistence/store_persistence_factory.h"

#include <utility>

#include "persistence/project_persistence.h"

namespace wrenloft {

std::shared_ptr<WrenloftPersistence> makeStorePersistence(StorePersistenceSetup setup) {
  if (!setup.viewStates) {
    setup.viewStates = std::make_shared<DocumentViewStateFile>(platform::localFileSystem(), setup.supportDirectory,
                                                               /*inBackground=*/true);
  }
  auto projects = std::make_shared<ProjectPersistence>(ProjectPersistenceContext{
      setup.supportDirectory, std::move(setup.host), setup.dialogs, setup.utilityQueue, setup.viewStates});

  PersistenceEnvironment environment;
  environment.supportDirectory = std::move(setup.supportDirectory);
  environment.writeQueue = setup.writeQueue;
  environment.writeClock = setup.writeClock;
  environment.viewStates = std::move(setup.viewStates);
  environment.others = std::move(projects);
  environment.autosaveTimingRecorded = std::move(setup.autosaveTimingRecorded);
  return std::make_shared<WrenloftPersistence>(std::move(environment));
}

}  // namespace wrenloft
