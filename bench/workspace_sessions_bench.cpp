// The workspace's session work on a 1,000,000-unit Markdown document: opening it into a session
// with recovery on open (goal: under 50 ms), beside the store's own construction from the same
// file in the same run; switching away from it; saving an index of 12 recent and 500 recoverable
// sessions; and a quit with three sessions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "generated_prose.h"
#include "model/project_file.h"
#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "persistence/session_files.h"
#include "persistence/store_persistence_factory.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/unicode/utf.h"

namespace {

using namespace wrenloft;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBodyUnits = 1'000'000;

// Paragraphs of prose: the line breaks are escaped in every JSON file that holds the text.
std::u16string makeBody() {
  return bench::repeatedPassage(std::u16string(bench::kPlainSentence) + u"\n\n", kBodyUnits);
}

// A workspace over a temporary support folder with a large Markdown file beside it.
struct World {
  // The support folder is created before the services that are set up over it. They receive
  // pointers to this object's own members, so a World must stay where it was built and outlive
  // whatever uses its services.
  World() {
    platform::localFileSystem().createPrivateDirectory(folder.child("Support"));
    services = makeStorePersistence(StorePersistenceSetup{
        .projects = {.supportDirectory = folder.child("Support"),
                     .dialogs = &dialogs,
                     .utilityQueue = &utility,
                     .viewStates = std::make_shared<DocumentViewStateFile>(platform::localFileSystem(),
                                                                          folder.child("Support"))},
        .writeQueue = &writes});
    platform::writeWholeFile(novel(), platform::utf16ToUtf8(makeBody()));
  }

  std::string novel() const { return folder.child("Novel.md"); }

  // Each call returns a new environment, but all of them point at the same queue, clock, defaults
  // and dialogs. Stores and workspaces made from it have to be gone before the World is, which is
  // why each benchmark declares its world first.
  WorkspaceEnvironment environment() {
    WorkspaceEnvironment environment;
    environment.store.mainQueue = &queue;
    environment.store.wallClock = &wallClock;
    environment.store.defaults = &defaults;
    environment.store.dialogs = &dialogs;
    environment.store.supportDirectory = folder.child("Support");
    services.addTo(environment.store);
    return environment;
  }

  // Runs queued work until one pass finds nothing in any of the three places. The || stops at the
  // first that did something and starts over, so the main queue gets its turn only when writes and
  // utility are both drained, and work that one of them posts to another is still picked up.
  void settle() {
    while (writes.runAll() > 0 || utility.runAll() > 0 || queue.runUntilIdle() > 0) {
    }
  }

  platform::TemporaryFolder folder;
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock{platform::WallTime(std::chrono::seconds(1'772'359'200))};
  platform::MemoryDefaults defaults;
  platform::ManualExecutor writes;
  platform::ManualExecutor utility;
  platform::FakeDialogs dialogs;
  // Declared last and therefore destroyed first, while the dialogs and executors it was given
  // pointers to still exist.
  StorePersistenceServices services;
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_OpenLargeMarkdownIntoSession(benchmark::State& state) {
  World world;
  StoreEnvironment environment = world.environment().store;
  const platform::Uuid sessionID = platform::Uuid::random();
  auto store = WrenloftStore::create(environment, sessionID);
  // The session already holds a local state of this file: recovery on open reads and adopts it.
  store->openDocument(world.novel());
  store->editorSelection.set({500'000, 12});
  store->persistBeforeClose();
  // Runs the queued writes now, so the first timed open does not compete with or miss the state
  // just persisted.
  world.settle();

  double createMs = 0;
  for (auto _ : state) {
    // Only this call is timed. The work it leaves on the executors and the queue is run below with
    // the timer paused.
    store->openDocument(world.novel());
    state.PauseTiming();
    world.settle();
    const auto start = Clock::now();
    // The peer opens the same file under a fresh session ID in every round. The benchmark's timer
    // is paused here, so a clock of its own measures it.
    auto peer = WrenloftStore::create(environment, platform::Uuid::random(), world.novel());
    createMs += millisecondsSince(start);
    // Dropped before settling, so that anything its destruction queues is run before the next
    // timed open.
    peer.reset();
    world.settle();
    state.ResumeTiming();
  }
  // The sum over all rounds becomes a mean: 90 ms over 3 iterations gives 30.
  state.counters["create_ms"] = benchmark::Counter(createMs / static_cast<double>(state.iterations()));
  state.SetLabel("openDocument with recovery on open; create_ms: WrenloftStore::create of the same file");
}
// UseRealTime makes elapsed time, not the thread's CPU time, the figure reported and the basis for
// choosing the number of iterations.
BENCHMARK(BM_OpenLargeMarkdownIntoSession)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchAwayFromLargeDocument(benchmark::State& state) {
  World world;
  auto workspace = std::make_unique<WrenloftWorkspace>(world.environment(), true, false);
  for (auto _ : state) {
    state.PauseTiming();
    workspace->openDocument(world.novel());
    // Adding one character makes the body differ from what the store held, so the session being
    // left has been edited.
    workspace->focusedStore()->commitEditorBody(workspace->focusedStore()->currentEditorBody() + u"!", false, false);
    // Work queued by the open and the edit is run here, outside the timed part.
    world.settle();
    state.ResumeTiming();
    // The figure covers what newSession() does before it returns; the work it queues runs in the
    // settle() below, with the timer paused.
    workspace->newSession();
    state.PauseTiming();
    world.settle();
    state.ResumeTiming();
  }
  state.SetLabel("retire (session-switch autosave) and a new untitled session");
}
BENCHMARK(BM_SwitchAwayFromLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveIndex(benchmark::State& state) {
  World world;
  auto workspace = std::make_unique<WrenloftWorkspace>(world.environment(), true, false);
  const platform::Timestamp now = platform::timestampFrom(world.wallClock.now());
  std::vector<WrenloftWindowSessionRecord> recent;
  std::vector<WrenloftWindowSessionRecord> recoverable;
  for (int i = 0; i < 500; ++i) {
    WrenloftWindowSessionRecord record{platform::Uuid::random(), world.folder.child("Doc " + std::to_string(i) + ".md"),
                                       u"Doc " + platform::utf8ToUtf16Lossy(std::to_string(i)),
                                       WrenloftWindowState{10, 20, 900, 700, false, false}, now, now};
    // Records 0 to 11 go into both lists under the same IDs, so the 12 recent sessions are also
    // among the 500 recoverable ones.
    if (i < 12) recent.push_back(record);
    recoverable.push_back(record);
  }
  workspace->recentSessionRecords.set(recent);
  workspace->recoverableSessionRecords.set(recoverable);
  for (auto _ : state) workspace->saveIndex();
  state.SetLabel("12 recent, 500 recoverable");
}
BENCHMARK(BM_SaveIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuitWithThreeSessions(benchmark::State& state) {
  World world;
  std::vector<std::string> projects;
  for (int i = 0; i < 3; ++i) {
    projects.push_back(world.folder.child("Book " + std::to_string(i) + ".wrenloft"));
    platform::writeWholeFile(projects.back(),
                             encodeWrenloftJSON(FernwickProjectFile{
                                 .document = {platform::Uuid::random(), u"Book", u"Chapter text.\n", u"", {}, {}}}));
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Each round needs a new workspace, since the previous one has already answered its quit. Its
    // three sessions get new IDs but point at the same project files.
    auto workspace = std::make_unique<WrenloftWorkspace>(world.environment(), false, false);
    std::vector<WrenloftWindowSessionRecord> records;
    const platform::Timestamp now = platform::timestampFrom(world.wallClock.now());
    for (const auto& path : projects) records.push_back({platform::Uuid::random(), path, u"Book", std::nullopt, now, now});
    // The records go in before the stores are asked for, because storeForSession() is called with
    // their IDs.
    workspace->sessionRecords.set(records);
    for (const auto& record : records) {
      workspace->storeForSession(record.id).commitEditorBody(u"Chapter text, edited.\n", false, false);
    }
    world.settle();
    state.ResumeTiming();
    benchmark::DoNotOptimize(workspace->terminationReply());
    state.PauseTiming();
    world.settle();
    // Released while the timer is paused, after the queued work has run with the workspace still
    // there. Left to the end of the scope, its destruction would fall into the timed part.
    workspace.reset();
    state.ResumeTiming();
  }
  state.SetLabel("three edited projects saved, every session persisted");
}
BENCHMARK(BM_QuitWithThreeSessions)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
