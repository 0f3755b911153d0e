// Building every menu of the bar for a session, as a shortcut change or a pane toggle does: the
// command sets' description alone, and the whole rebuild of the QMenuBar's menus and actions,
// offscreen. The goal is well under a frame (2 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenuBar>

#include <chrono>
#include <memory>

#include "app/menu_bar.h"
#include "app/wrenloft_commands.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"

using namespace wrenloft;

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_menus_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// One workspace with an untitled session, on doubles.
struct Session {
  platform::TemporaryFolder folder;
  platform::ManualQueue queue;
  platform::ManualWallClock clock{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}};
  platform::MemoryDefaults defaults;
  std::unique_ptr<WrenloftWorkspace> workspace;
  BrowserKeyboardFocus browser;
  std::unique_ptr<WrenloftCommands> commands;

  Session() {
    WorkspaceEnvironment environment;
    environment.store.mainQueue = &queue;
    environment.store.wallClock = &clock;
    environment.store.defaults = &defaults;
    environment.store.supportDirectory = folder.child("Support");
    workspace = std::make_unique<WrenloftWorkspace>(environment, true);
    queue.runUntilIdle();
    commands = std::make_unique<WrenloftCommands>(*workspace, WrenloftCommandsServices{nullptr, nullptr, &browser});
  }
  WrenloftStore& store() { return *workspace->focusedStore(); }
};

void BM_DescribeMenus(benchmark::State& state) {
  Session session;
  for (auto _ : state) benchmark::DoNotOptimize(session.commands->body());
}
BENCHMARK(BM_DescribeMenus)->Unit(benchmark::kMicrosecond);

void BM_RebuildMenuBar(benchmark::State& state) {
  application();
  Session session;
  QMenuBar bar;
  auto* menuBar = new MenuBar(
      &bar, [&] { return session.commands->body(); },
      [&]() -> std::vector<platform::ObservationRegistrar*> {
        return {&session.workspace->registrar(), &session.store().registrar(), &session.browser.registrar()};
      });
  for (auto _ : state) {
    menuBar->rebuild();
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // lets the replaced submenus go
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RebuildMenuBar)->Unit(benchmark::kMicrosecond);

}  // namespace
