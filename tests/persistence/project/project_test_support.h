/*
 * Gives tests real files under manual time: projects and drafts go to a temporary folder, while
 * clocks, queues, dialogs and settings are in-memory doubles. A World is made first and Machines
 * are built on it, since a Machine keeps a reference to its World and hands pointers to its queue
 * and clock to the stores it opens. Queued work waits until a test calls World::advance for
 * delayed work or Machine::settle for work already due. The free functions build documents and
 * projects and write or read them without going through ProjectPersistence.
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/project_file.h"
#include "persistence/content_hash.h"
#include "persistence/project_persistence.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/file_path.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

// Machines for project and draft-syncing tests: each has its own user defaults (so its own
// device id), support folder, dialogs and utility queue; all share one folder of documents, one
// main queue and one wall clock, so "two Macs" can read and write the same files.
namespace wrenloft::testing {

// 2026-03-01T10:00:00Z.
inline platform::WallTime worldStartTime() {
  return std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{10};
}

// Reports one name as both the pretty name and the host name, so a lookup by either gives the same
// result.
class FakeHost final : public HostInfo {
 public:
  FakeHost(std::string name, std::optional<std::string> model) : name_(std::move(name)), model_(std::move(model)) {}
  std::optional<std::string> prettyHostName() const override { return name_; }
  std::optional<std::string> hostName() const override { return name_; }
  std::optional<std::string> hardwareModel() const override { return model_; }

 private:
  std::string name_;
  std::optional<std::string> model_;
};

struct World {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock{worldStartTime()};
  platform::TemporaryFolder folder;

  std::string path(const std::string& name) const { return folder.child(name); }

  // Moves the wall clock and the queue together, running what falls due.
  void advance(double seconds) {
    // The clock moves before the queue, so that work run by the queue reads the new time.
    wallClock.advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
    queue.advance(seconds);
  }
};

// lastStore and persistence are declared last and so destroyed first, before the defaults, dialogs
// and utility queue they were given pointers to. Two machines of the same name in one World would
// share a support folder.
struct Machine {
  Machine(World& world, const std::string& name, std::optional<std::string> model = std::string("Mac14,2"),
          platform::FileSystem* fileSystem = &platform::localFileSystem())
      : world(world),
        support(world.path("Support-" + name)),
        host(std::make_shared<FakeHost>(name, std::move(model))),
        fileSystem(fileSystem) {
    // Made through the local file system even if the machine was given another, so one set to fail
    // does not stop the setup.
    platform::localFileSystem().createPrivateDirectory(support);
    persistence = std::make_shared<ProjectPersistence>(
        ProjectPersistenceContext{support, host, &dialogs, &utility});
  }

  StoreEnvironment environment() {
    StoreEnvironment environment;
    environment.mainQueue = &world.queue;
    environment.wallClock = &world.wallClock;
    environment.defaults = &defaults;
    environment.fileSystem = fileSystem;
    environment.projectSync = persistence;
    return environment;
  }

  std::shared_ptr<WrenloftStore> open(std::optional<std::string> path = std::nullopt) {
    // Each call makes a new store and leaves lastStore alone, so two calls give two stores on the
    // same settings and persistence.
    return WrenloftStore::create(environment(), platform::Uuid::random(), std::move(path));
  }

  // Runs the utility queue and the main queue's due work until both are idle.
  void settle() {
    // The main queue gets its turn only when the utility pass ran nothing, and the loop ends when
    // neither did any work in one round. The clock stays put, so work not yet due is left.
    while (utility.runAll() > 0 || world.queue.runUntilIdle() > 0) {
    }
  }

  // Opens a store as a side effect if none is cached yet.
  platform::Uuid deviceID() { return persistence->syncDevice(*store()).id; }
  std::shared_ptr<WrenloftStore> store() {
    if (!lastStore) lastStore = open();
    return lastStore;
  }

  World& world;
  platform::MemoryDefaults defaults;
  platform::FakeDialogs dialogs;
  platform::ManualExecutor utility;
  std::string support;
  std::shared_ptr<FakeHost> host;
  platform::FileSystem* fileSystem;
  std::shared_ptr<ProjectPersistence> persistence;
  std::shared_ptr<WrenloftStore> lastStore;
};

inline std::u16string u16(std::string_view text) { return platform::utf8ToUtf16Lossy(text); }

// "w1 w2 … wn": n words.
inline std::u16string words(int count, std::u16string_view stem = u"word") {
  std::u16string text;
  for (int i = 1; i <= count; ++i) {
    // The space goes before every word but the first: words(3) gives "word1 word2 word3", and a
    // count of 0 gives an empty text.
    if (!text.empty()) text += u' ';
    text += stem;
    text += platform::asciiToUtf16(std::to_string(i));
  }
  return text;
}

inline WrenloftDocument makeDocument(std::u16string title, std::u16string body, std::u16string notes = u"") {
  // Each call draws a new id, so two documents with equal text still have different ids.
  const auto time = platform::timestampFrom(worldStartTime());
  return WrenloftDocument{platform::Uuid::random(), std::move(title), std::move(body), std::move(notes), time, time};
}

// Puts a document into a store as if it had been opened from `path`.
inline void showDocument(WrenloftStore& store, const std::optional<std::string>& path, WrenloftDocument document) {
  store.replaceDocumentFromFile(std::move(document));
  store.documentURL.set(path);
  // A document shown from a file is there (draft syncing writes nothing beside a missing one);
  // a project's file is each test's own.
  if (path && !platform::localFileSystem().exists(*path) && !platform::hasPathExtension(*path, "wrenloft") &&
      !platform::hasPathExtension(*path, "fernwick")) {
    platform::writeWholeFile(*path, "");
  }
}

inline FernwickProjectSyncMetadata syncBy(const WrenloftDocument& document, const platform::Uuid& deviceID,
                                          platform::Uuid revision = platform::Uuid::random(),
                                          std::u16string deviceName = u"Studio") {
  FernwickProjectSyncMetadata sync;
  sync.updatedAt = platform::timestampFrom(worldStartTime());
  sync.deviceName = std::move(deviceName);
  sync.deviceID = deviceID;
  sync.deviceModelIdentifier = u"Mac14,2";
  sync.deviceDisplayName = sync.deviceName + u" · Mac14,2";
  sync.revisionID = revision;
  // Both hashes come from the given document, so the block stops matching if the text is changed
  // afterwards.
  sync.bodyHash = sha256Hex(document.body.str());
  sync.notesHash = sha256Hex(document.notes);
  return sync;
}

inline FernwickProjectFile projectOf(WrenloftDocument document,
                                     std::optional<FernwickProjectSyncMetadata> sync = std::nullopt) {
  FernwickProjectFile file;
  file.document = std::move(document);
  // Present with zeros rather than absent: applying this file moves scroll and selection to the
  // start unless a test replaces the state.
  file.editorState = FernwickProjectEditorState{0, 0, 0};
  file.sync = std::move(sync);
  file.writingToolsFeedbackEntries = std::vector<WrenloftWritingToolsFeedbackSidecarEntry>{};
  return file;
}

inline void writeProject(const std::string& path, const FernwickProjectFile& file) {
  platform::writeWholeFile(path, encodeWrenloftJSON(file));
}

inline FernwickProjectFile readProject(const std::string& path) {
  return decodeWrenloftJSON<FernwickProjectFile>(platform::readWholeFile(path));
}

inline bool fileExists(const std::string& path) {
  // True for a folder as well as for a file.
  return platform::localFileSystem().kind(path) != platform::FileKind::none;
}

}  // namespace wrenloft::testing
