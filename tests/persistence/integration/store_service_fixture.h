#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "persistence/store_persistence_factory.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"

namespace wrenloft::testing {

// Stores made with the application's one persistence service, on a manual clock and queue, with
// a support folder and documents in a temporary folder; background writes wait in manual
// executors until the test lets them run.
class StoreServiceFixture : public ::testing::Test {
 protected:
  StoreServiceFixture() {
    platform::localFileSystem().createPrivateDirectory(supportFolder());
    services = makeStorePersistence(StorePersistenceSetup{
        .projects = {.supportDirectory = supportFolder(), .dialogs = &dialogs, .utilityQueue = &utility},
        .writeQueue = &writes});
  }
  ~StoreServiceFixture() override { services.sessionAutosave->waitForPendingWrites(); }

  std::string supportFolder() const { return folder.child("Support"); }
  WrenloftPersistence& session() { return *services.sessionAutosave; }
  ProjectPersistence& projects() { return *services.projectSync; }

  std::shared_ptr<WrenloftStore> openSession(const platform::Uuid& sessionID, std::optional<std::string> path) {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    services.addTo(environment);
    return WrenloftStore::create(environment, sessionID, std::move(path));
  }

  // Moves both clocks, running what falls due, then lets every queued write finish.
  void advance(double seconds) {
    wallClock.advance(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    queue.advance(seconds);
    settle();
  }
  void settle() {
    while (writes.runAll() > 0 || utility.runAll() > 0 || queue.runUntilIdle() > 0) {
    }
  }

  platform::TemporaryFolder folder;
  platform::ManualQueue queue;
  // 2026-03-01T10:00:00Z.
  platform::ManualWallClock wallClock{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{10}};
  platform::MemoryDefaults defaults;
  platform::ManualExecutor writes;
  platform::ManualExecutor utility;
  platform::FakeDialogs dialogs;
  StorePersistenceServices services;
};

}  // namespace wrenloft::testing
