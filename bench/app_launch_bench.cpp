// Launching the application onto a Markdown file of generated prose, to the window's first paint
// and to the window being ready (its cover lifted), then the quit path; beside a QPlainTextEdit
// with a QSyntaxHighlighter opening the same file, in the same run, offscreen. Milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <memory>
#include <string>

#include "app/app_window.h"
#include "app/application_services.h"
#include "app/wrenloft_app.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/wrenloft_store.h"
#include "text_editor_harness.h"

using namespace wrenloft;
using namespace wrenloft::bench;

namespace {

std::string writeProse(const platform::TemporaryFolder& folder, std::size_t units) {
  const std::string path = folder.child("notes.md");
  const std::u16string prose = generateProse(units);
  platform::writeWholeFile(path, QString::fromStdU16String(prose).toStdString());
  return path;
}

// Runs the event loop until `done` answers true; false after 30 s.
template <typename Done>
bool runUntil(Done&& done) {
  const auto t0 = Clock::now();
  while (!done()) {
    if (msSince(t0) > 30'000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Args: size in UTF-16 units.
void BM_LaunchToReady(benchmark::State& state) {
  app();
  double firstPaint = 0, ready = 0, quit = 0;
  for (auto _ : state) {
    platform::TemporaryFolder folder;
    const std::string file = writeProse(folder, std::size_t(state.range(0)));
    const auto t0 = Clock::now();
    auto services = std::make_unique<ApplicationServices>(folder.child("Support"), folder.child("defaults.json"));
    WorkspaceEnvironment environment = services->workspaceEnvironment();
    auto application =
        std::make_unique<WrenloftApp>([&] { return std::make_unique<WrenloftWorkspace>(environment, true); });
    application->appDelegate().openURLs({file});
    auto window = std::make_unique<AppWindow>(*application, RootView::Services{&services->queue(), nullptr, true},
                                              &services->appearance());
    window->showContent();
    window->show();
    countPaintsOf(window.get());
    const int before = paintsSoFar();
    if (!runUntil([&] { return paintsSoFar() > before; })) {
      state.SkipWithError("the window never painted");
      break;
    }
    firstPaint += msSince(t0);
    if (!runUntil([&] { return !window->facade()->cover()->isVisible(); })) {
      state.SkipWithError("the window never became ready");
      break;
    }
    ready += msSince(t0);

    // The quit path without prompts (a Markdown file would ask to become a project), as after
    // SIGTERM: save every session, then take the window and the workspace down.
    const auto q0 = Clock::now();
    application->willTerminate();
    window.reset();
    application.reset();
    services.reset();
    quit += msSince(q0);
  }
  const double n = double(state.iterations());
  state.counters["first_paint_ms"] = firstPaint / n;
  state.counters["ready_ms"] = ready / n;
  state.counters["quit_ms"] = quit / n;
}

// The peer: read the same file and show it in a QPlainTextEdit with a highlighter.
void BM_PeerOpen(benchmark::State& state) {
  app();
  double open = 0;
  for (auto _ : state) {
    platform::TemporaryFolder folder;
    const std::string file = writeProse(folder, std::size_t(state.range(0)));
    const auto t0 = Clock::now();
    auto editor = makePeerEditor();
    editor->open(QString::fromStdString(platform::readWholeFile(file)).toStdU16String());
    open += msSince(t0);
  }
  state.counters["first_paint_ms"] = open / double(state.iterations());
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t units : {10'000, 200'000, 1'000'000}) b->Arg(units);
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(BM_LaunchToReady)->Apply(sizes);
BENCHMARK(BM_PeerOpen)->Apply(sizes);
