// Figures for carrying settings between installations: exporting and importing a complete
// "Wrenloft Config" folder with a 5 MB background, applying a decoded file to a store (every
// setter writes its key to in-memory defaults; one frame is 16 ms), and checking a proposed
// shortcut against every assignable action.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/media/testing/fake_image_probe.h"
#include "platform/settings/memory_defaults.h"
#include "store/settings_portability.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::size_t kBackgroundBytes = 5 * 1024 * 1024;

// A store with a 5 MB background, its support folder and an export folder in a temporary folder.
struct BenchStore {
  platform::TemporaryFolder temp;
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  std::shared_ptr<platform::FakeImageProbe> images = std::make_shared<platform::FakeImageProbe>();
  std::shared_ptr<WrenloftStore> store;

  BenchStore() {
    images->acceptAll();
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    environment.imageProbe = images;
    environment.supportDirectory = temp.child("support");
    store = WrenloftStore::create(environment, platform::Uuid::random());

    std::string pixels(kBackgroundBytes, '\0');
    std::mt19937 random(7);
    for (char& byte : pixels) byte = static_cast<char>(random());
    platform::writeWholeFile(temp.child("background.png"), pixels);
    if (!store->importEditorBackground(temp.child("background.png"))) std::abort();
  }

  std::string exportFolder() const { return temp.child(std::string(kPortableSettingsFolderName)); }
};

void exportFolder(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) bench.store->writePortableSettingsFolder(bench.exportFolder());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBackgroundBytes));
}
BENCHMARK(exportFolder)->Unit(benchmark::kMillisecond);

// Reading, checking and applying the folder, the background copied in again each time.
void importFolder(benchmark::State& state) {
  BenchStore bench;
  bench.store->writePortableSettingsFolder(bench.exportFolder());
  for (auto _ : state) bench.store->readPortableSettingsFolder(bench.exportFolder());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBackgroundBytes));
}
BENCHMARK(importFolder)->Unit(benchmark::kMillisecond);

// Applying alone, without a background (which removes the current one): goal under 16 ms.
void applyPortableSettings(benchmark::State& state) {
  BenchStore bench;
  WrenloftPortableSettingsFile file = bench.store->makePortableSettingsFile(std::nullopt);
  bool wide = false;
  for (auto _ : state) {
    // Alternate values, so every assignment is a change with its observers and key writes.
    wide = !wide;
    file.editor.editorLineWidth = wide ? 1200 : 800;
    file.appearance.isAmbientFocusEnabled = wide;
    file.panes.notesPaneWidth = wide ? 500 : 400;
    bench.store->applyPortableSettings(file, std::nullopt);
  }
}
BENCHMARK(applyPortableSettings)->Unit(benchmark::kMicrosecond);

// One proposed binding checked against the 41 assignable actions and the reserved table.
void keyboardShortcutWarning(benchmark::State& state) {
  BenchStore bench;
  const auto actions = editableAppShortcutActions();
  std::size_t next = 0;
  for (auto _ : state) {
    const AppShortcutAction action = actions[next++ % actions.size()];
    auto warning = bench.store->keyboardShortcutWarning(action, {u"b", {ShortcutModifier::command}});
    benchmark::DoNotOptimize(warning);
  }
  state.counters["actions"] = static_cast<double>(actions.size());
}
BENCHMARK(keyboardShortcutWarning)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wrenloft
