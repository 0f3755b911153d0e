/*
 * Sets up the application's command set and the menu bar that shows it, with a second set of
 * debugging commands when the environment asks for one. The menu bar gets two callbacks, one
 * giving its menus and one giving the registrars to observe. Both keep pointers or references to
 * this object and to the workspace, so the app must outlive it.
 */
#include "app/application_menus.h"

#include <QMenuBar>

#include "app/wrenloft_app.h"
#include "editor/editor_fonts.h"
#include "persistence/wrenloft_workspace.h"
#include "telemetry/diagnostic_reports.h"
#include "telemetry/latency_capture.h"
#include "telemetry/qt/font_latency_probe.h"

namespace wrenloft {

ApplicationMenus::ApplicationMenus(WrenloftApp& app, QMenuBar* bar, Options options)
    : commands_(app.workspace(), WrenloftCommandsServices{&app.updater(), options.dialogs, &browser_, options.help,
                                                          options.quit, options.toggleFullScreen, options.about}) {
  if (isDebugMenuInstalled(options.environment)) {
    WrenloftDebugCommands::Reports reports;
    reports.clearLatency = [](WrenloftStore& store) { clearLatencyCapture(store); };
    reports.latency = [](const WrenloftStore& store) { return makeLatencyReport(store); };
    // Captures this because the probe is built with clock_ on each call; clock_ is declared before
    // debug_ and so is destroyed after it.
    reports.fontLatencyProbe = [this](const WrenloftStore& store) {
      return FontLatencyProbe([](const EditorFontChoice& choice, double size) { return resolveFont(choice, size); },
                              clock_)
          .report(store);
    };
    reports.markdownStyling = [](const WrenloftStore& store) { return markdownStylingReport(store); };
    reports.scrollMutation = [](const WrenloftStore& store) { return makeScrollMutationReport(store); };
    reports.startupTiming = [](const WrenloftStore& store) { return makeStartupTimingReport(store); };
    debug_ = std::make_unique<WrenloftDebugCommands>(commands_, clipboard_, std::move(reports));
  }
  // A translucent window leaves whatever it does not paint see-through: the bar paints its own.
  bar->setAutoFillBackground(true);
  WrenloftWorkspace& workspace = app.workspace();
  menuBar_ = new MenuBar(
      bar, [this] { return menuBarMenus(commands_, debug_.get()); },
      [this, &workspace]() -> std::vector<platform::ObservationRegistrar*> {
        // The focused store is looked up on each call instead of captured, so the list follows the
        // focus. Its entry is null when no store has the focus.
        WrenloftStore* store = workspace.focusedStore();
        return {&workspace.registrar(), store ? &store->registrar() : nullptr, &browser_.registrar()};
      });
  menuBar_->rebuild();
}

// The delete runs before the members are destroyed, so the callbacks go while commands_ and debug_
// still exist. If the menu bar has already been deleted, the QPointer is null and nothing happens.
ApplicationMenus::~ApplicationMenus() { delete menuBar_.data(); }

}  // namespace wrenloft
