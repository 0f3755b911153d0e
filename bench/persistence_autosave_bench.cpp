// The local autosave of a 1,000,000-unit document, split where the work changes threads: the
// main-thread part (capture of the session, the path, the view state and the hand-off to the
// write queue) and the background part (encoding and the atomic write). The main-thread part
// is what a writer can feel; its goal is under 2 ms. The synchronous full write, which runs
// entirely on the main thread at open, close and save, is measured beside them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "generated_prose.h"
#include "persistence/session_capture.h"
#include "persistence/session_files.h"
#include "persistence/wrenloft_persistence.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kBodyUnits = 1'000'000;

std::u16string makeBody() {
  const std::u16string paragraph =
      u"She opened the door at 3/4 past nine and said \"Caf\u00E9?\" \u2014 nobody answered.\t"
      u"The stairs creaked; the candle held.\n\n";
  return bench::repeatedPassage(paragraph, kBodyUnits);
}

// One session with a large committed body, writing into a temporary support folder.
struct Session {
  Session() {
    PersistenceEnvironment environment;
    environment.supportDirectory = folder.path();
    environment.writeQueue = &writes;
    environment.writeClock = &steadyClock;
    persistence = std::make_shared<WrenloftPersistence>(std::move(environment));
    StoreEnvironment storeEnvironment;
    storeEnvironment.mainQueue = &queue;
    storeEnvironment.wallClock = &wallClock;
    storeEnvironment.defaults = &defaults;
    storeEnvironment.sessionAutosave = persistence;
    store = WrenloftStore::create(storeEnvironment, platform::Uuid::random());
    store->documentURL.set(folder.child("Novel.md"));
    store->commitEditorBody(makeBody(), false, false);
    store->editorSelection.set({500'000, 12});
  }

  platform::TemporaryFolder folder;
  platform::SteadyClock steadyClock;
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock{platform::WallTime(std::chrono::seconds(1'772'359'200))};
  platform::MemoryDefaults defaults;
  platform::ManualExecutor writes;
  std::shared_ptr<WrenloftPersistence> persistence;
  std::shared_ptr<WrenloftStore> store;
};

void BM_LocalAutosaveMainThreadPart(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    session.persistence->performLocalAutosave(*session.store);
    state.PauseTiming();
    session.writes.runAll();
    state.ResumeTiming();
  }
  state.SetLabel("capture, path, view state, hand-off");
}
BENCHMARK(BM_LocalAutosaveMainThreadPart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LocalAutosaveBackgroundPart(benchmark::State& state) {
  Session session;
  SessionRecoveryWriter writer(platform::localFileSystem(), session.writes, session.queue, session.steadyClock);
  const std::string path =
      sessionDraftStatePath(platform::localFileSystem(), session.folder.path(), session.store->sessionID());
  for (auto _ : state) {
    state.PauseTiming();
    SessionStateCapture capture = captureSessionState(*session.store, false);
    state.ResumeTiming();
    writer.writeNow(writer.takeTicket(), SessionFile::draftState, path, std::move(capture));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBodyUnits));
  state.SetLabel("encode and atomic write (fsync included)");
}
BENCHMARK(BM_LocalAutosaveBackgroundPart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LocalAutosaveEncodingOnly(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    state.PauseTiming();
    SessionStateCapture capture = captureSessionState(*session.store, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(SessionRecoveryWriter::encode(SessionFile::draftState, std::move(capture)));
  }
}
BENCHMARK(BM_LocalAutosaveEncodingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SynchronousFullAutosave(benchmark::State& state) {
  Session session;
  for (auto _ : state) session.persistence->writeLocalAutosave(*session.store);
  state.SetLabel("all on the main thread");
}
BENCHMARK(BM_SynchronousFullAutosave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
