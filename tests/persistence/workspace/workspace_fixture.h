/*
 * Builds a real workspace and its saving on a temporary folder, with time, queues and dialogs
 * under the test's control. A test can prepare the disk with record() and writeIndex(), let
 * launch() build a workspace from environment(), and read the result back through savedIndex() or
 * sessionFile(). Everything shares the fixture's members by address, so no workspace may outlive
 * the fixture. Queued work has no effect until settle() or advance() runs it.
 */
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/wrenloft_json.h"
#include "persistence/session_files.h"
#include "persistence/store_persistence_factory.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/testing/fake_pdf_probe.h"
#include "platform/settings/memory_defaults.h"

namespace wrenloft::testing {

// A workspace on a manual clock and queue, with the application's persistence services, in-memory
// user defaults, scripted dialogs and a support folder and documents in a temporary folder.
// Background writes wait in manual executors until settle() lets them run.
class WorkspaceFixture : public ::testing::Test {
 public:
  WorkspaceFixture() {
    ::mkdir(supportFolder().c_str(), 0700);
    ::mkdir(documentsFolder().c_str(), 0700);
    services = makeStorePersistence(StorePersistenceSetup{
        .projects = {.supportDirectory = supportFolder(),
                     .dialogs = &dialogs,
                     .utilityQueue = &utility,
                     .viewStates = std::make_shared<DocumentViewStateFile>(*files, supportFolder())},
        .writeQueue = &writes});
  }
  // Runs what is still waiting while the members it may refer to exist.
  ~WorkspaceFixture() override { settle(); }

  std::string supportFolder() const { return folder.child("Support"); }
  std::string documentsFolder() const { return folder.child("Documents"); }
  std::string document(const std::string& name) const { return documentsFolder() + "/" + name; }
  std::string sessionFile(const platform::Uuid& id, std::string_view name) const {
    return sessionFolderPath(supportFolder(), id) + "/" + std::string(name);
  }
  std::string indexFile() const { return supportFolder() + "/workspace-sessions.json"; }

  WorkspaceEnvironment environment() {
    WorkspaceEnvironment environment;
    environment.store.mainQueue = &queue;
    environment.store.wallClock = &wallClock;
    environment.store.defaults = &defaults;
    environment.store.fileSystem = files;
    environment.store.dialogs = &dialogs;
    environment.store.pdfProbe = pdfProbe;
    environment.store.supportDirectory = supportFolder();
    services.addTo(environment.store);
    return environment;
  }

  std::unique_ptr<WrenloftWorkspace> launch(bool restoresSessions = true) {
    auto workspace = std::make_unique<WrenloftWorkspace>(environment(), restoresSessions);
    settle();
    return workspace;
  }

  // The index as it is on disk.
  WrenloftWorkspaceIndexFile savedIndex() const {
    return decodeWrenloftJSON<WrenloftWorkspaceIndexFile>(platform::readWholeFile(indexFile()));
  }
  void writeIndex(const WrenloftWorkspaceIndexFile& index) const {
    platform::writeWholeFile(indexFile(), encodeWrenloftJSON(index));
  }

  WrenloftWindowSessionRecord record(std::u16string title, std::optional<std::string> path = std::nullopt,
                                     int minutesAgo = 0) const {
    // Both times of the record are the same. At the fixture's starting time, 30 minutes ago gives
    // 09:30.
    const platform::Timestamp at = platform::timestampFrom(wallClock.now() - std::chrono::minutes(minutesAgo));
    return WrenloftWindowSessionRecord{platform::Uuid::random(), std::move(path), std::move(title), std::nullopt, at,
                                       at};
  }

  void advance(double seconds) {
    // The wall clock moves before the queue does, so timers that fall due already read the new
    // time.
    wallClock.advance(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    queue.advance(seconds);
    settle();
  }
  void settle() {
    // Work on one queue can add work to another, so the loop starts over with the writes whenever
    // one of the three has run something. It ends when all are idle in the same pass.
    while (writes.runAll() > 0 || utility.runAll() > 0 || queue.runUntilIdle() > 0) {
    }
  }

  platform::TemporaryFolder folder;
  platform::FileSystem* files = &platform::localFileSystem();
  platform::ManualQueue queue;
  // 2026-03-01T10:00:00Z.
  platform::ManualWallClock wallClock{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{10}};
  platform::MemoryDefaults defaults;
  platform::ManualExecutor writes;
  platform::ManualExecutor utility;
  platform::FakeDialogs dialogs;
  std::shared_ptr<platform::FakePdfProbe> pdfProbe = std::make_shared<platform::FakePdfProbe>();
  // Declared last, so it is destroyed first, while the dialogs and executors it points to still
  // exist.
  StorePersistenceServices services;
};

}  // namespace wrenloft::testing
