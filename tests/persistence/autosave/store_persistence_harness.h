#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "persistence/autosave/persistence_test_support.h"
#include "persistence/session_files.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"

namespace wrenloft::testing {

// Stores on a manual clock and queue whose persistence is the real one, writing into a temporary
// support folder through a file system that fails on demand; background writes wait in a
// manual executor until the test runs them.
struct PersistenceHarness {
  platform::TemporaryFolder folder;
  platform::FailingFileSystem fileSystem;
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock{platform::WallTime(std::chrono::seconds(1'772'359'200))};
  platform::MemoryDefaults defaults;
  platform::ManualExecutor writes;
  std::shared_ptr<WrenloftPersistence> persistence = makePersistence();
  platform::Uuid sessionID = *platform::Uuid::parse("3C1D5E7F-0A2B-4C6D-8E0F-1A2B3C4D5E6F");

  std::shared_ptr<WrenloftPersistence> makePersistence() {
    PersistenceEnvironment environment;
    environment.supportDirectory = folder.path();
    environment.writeQueue = &writes;
    environment.viewStates = std::make_shared<DocumentViewStateFile>(fileSystem, folder.path());
    return std::make_shared<WrenloftPersistence>(std::move(environment));
  }

  StoreEnvironment environment() {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    environment.fileSystem = &fileSystem;
    environment.sessionAutosave = persistence;
    return environment;
  }

  std::shared_ptr<WrenloftStore> make(std::optional<std::string> path = std::nullopt) {
    return WrenloftStore::create(environment(), sessionID, std::move(path));
  }

  // Moves both clocks and runs what falls due on the main queue (not the background writes).
  void advance(double seconds) {
    wallClock.advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
    queue.advance(seconds);
  }

  // Runs the queued background writes and delivers their completions.
  void finishWrites() {
    writes.runAll();
    queue.runUntilIdle();
  }

  std::string sessionFolder() const { return sessionFolderPath(folder.path(), sessionID); }
  std::string localPath() const { return sessionFolder() + "/autosave.json"; }
  std::string draftPath() const { return sessionFolder() + "/draft-autosave.json"; }
};

}  // namespace wrenloft::testing
