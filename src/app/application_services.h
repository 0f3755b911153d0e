#pragma once

#include <memory>
#include <string>

#include "model/bundled_fonts.h"
#include "persistence/store_persistence_factory.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/core/clock.h"
#include "platform/core/notification_bus.h"
#include "platform/core/process_stats.h"
#include "platform/core/qt/qt_main_queue.h"
#include "platform/desktop/qt/qt_desktop.h"
#include "platform/dialogs/qt/qt_dialogs.h"
#include "platform/print/qt/qt_print_renderer.h"
#include "platform/settings/json_file_defaults.h"
#include "platform/ui/appearance.h"
#include "telemetry/latency_telemetry.h"

namespace wrenloft {

// Application fonts the text system sees; fontconfig learns of them through Qt.
class QtFontRegistration final : public FontRegistrationService {
 public:
  bool registerFontFile(const std::string& path) override;
};

// The one set of services every store and the workspace of the application are made with:
// the main queue, the wall clock, the user defaults file, the persistence services, the review
// coordination, the dialogs, the desktop, the print renderer, the PDF probe, the appearance and
// the bundled fonts. Needs a QApplication.
class ApplicationServices {
 public:
  // `supportDirectory` holds the sessions; `defaultsFile` the user defaults.
  ApplicationServices(std::string supportDirectory, std::string defaultsFile);
  ~ApplicationServices();
  ApplicationServices(const ApplicationServices&) = delete;
  ApplicationServices& operator=(const ApplicationServices&) = delete;

  WorkspaceEnvironment workspaceEnvironment();

  platform::QtMainQueue& queue() { return queue_; }
  platform::JsonFileDefaults& defaults() { return defaults_; }
  platform::Appearance& appearance() { return appearance_; }
  platform::QtDialogs& dialogs() { return dialogs_; }
  // The print and PDF renderer of the export commands.
  platform::QtPrintRenderer& printRenderer() { return printRenderer_; }
  // Links and the file manager.
  platform::QtDesktop& desktop() { return desktop_; }

 private:
  std::string supportDirectory_;
  platform::QtMainQueue queue_;
  platform::SystemWallClock wallClock_;
  platform::NotificationBus notifications_{queue_};
  platform::JsonFileDefaults defaults_;
  platform::Appearance appearance_;
  platform::QtDialogs dialogs_;
  platform::QtPrintRenderer printRenderer_;
  QtFontRegistration fonts_;
  platform::SystemProcessStats processStats_;
  // Every session's latency recording; it stays idle until the writer opens the inspector.
  std::shared_ptr<LatencyTelemetry> telemetry_ = std::make_shared<LatencyTelemetry>(processStats_);
  StorePersistenceServices persistence_;
  platform::QtDesktop desktop_;
  std::shared_ptr<StoreReviewCoordination> review_;
};

}  // namespace wrenloft
