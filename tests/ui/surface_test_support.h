#pragma once

#include <QApplication>

#include <memory>

#include "platform/core/testing/fixed_process_stats.h"
#include "platform/text/undo_manager.h"
#include "store/core/store_test_support.h"
#include "telemetry/latency_telemetry.h"
#include "ui/writer_surface.h"

// A writer surface over a real store with the manual clock and queue, the latency telemetry in
// the store's environment and, when asked, the real editor.
namespace wrenloft::testing {

inline QApplication& surfaceTestApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "wl_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

struct SurfaceFixture {
  explicit SurfaceFixture(bool hostsEditor = false, WriterSurface::PaneFactories panes = {}) {
    surfaceTestApplication();
    StoreEnvironment environment = harness.environment();
    environment.telemetry = telemetry;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->attachUndoManager(nullptr);
    harness.queue.runUntilIdle();
    surface = std::make_unique<WriterSurface>(
        *store, WriterSurface::Services{&harness.queue, &undo, nullptr, nullptr, nullptr, std::move(panes), hostsEditor});
    surface->resize(1200, 800);
    surface->show();
  }
  ~SurfaceFixture() { surface.reset(); }

  // Lets the queued evaluations run.
  void settle() { harness.queue.runUntilIdle(); }

  StoreHarness harness;
  platform::FixedProcessStats stats;
  std::shared_ptr<LatencyTelemetry> telemetry = std::make_shared<LatencyTelemetry>(stats);
  platform::UndoManager undo{&harness.queue};
  std::shared_ptr<WrenloftStore> store;
  std::unique_ptr<WriterSurface> surface;
};

}  // namespace wrenloft::testing
