#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/appearance_mode.h"
#include "platform/core/background_executor.h"
#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/core/notification_bus.h"
#include "platform/dialogs/dialogs.h"
#include "platform/media/image_probe.h"
#include "platform/media/pdf_probe.h"
#include "platform/print/print_document.h"
#include "platform/print/print_renderer.h"
#include "platform/core/periodic_thread.h"
#include "platform/fs/file_system.h"
#include "platform/settings/defaults.h"
#include "store/store_services.h"

namespace wrenloft {

// Posted by a store, as its own sender, after its keyboard shortcuts changed, so the quick-capture
// hot key can follow.
inline constexpr std::string_view kKeyboardShortcutsChangedNotification = "wrenLoftKeyboardShortcutsChanged";

// What a store is made with. The queue, clock, defaults and file system outlive every store;
// a service left empty does nothing.
struct StoreEnvironment {
  platform::MainQueue* mainQueue = nullptr;
  const platform::WallClock* wallClock = nullptr;
  platform::Defaults* defaults = nullptr;
  platform::FileSystem* fileSystem = &platform::localFileSystem();

  std::shared_ptr<StoreSessionAutosave> sessionAutosave;
  std::shared_ptr<StoreProjectSync> projectSync;
  std::shared_ptr<StoreOperations> operations;
  std::shared_ptr<StoreReviewCoordination> review;
  std::shared_ptr<StoreTelemetry> telemetry;

  // Registers the fonts shipped with the application; runs at every construction and must
  // itself act only once per process.
  std::function<void()> registerBundledFonts;

  // Sets the application's appearance (light, dark or following the system).
  std::function<void(AppAppearanceMode)> applyAppearance;

  // The alerts and panels of the writer's commands; none: every panel counts as cancelled, every
  // question as "Cancel", and failures reach only the log.
  platform::Dialogs* dialogs = nullptr;
  // Lays out print and the PDF export; none: the PDF export fails and printing does nothing.
  platform::PrintRenderer* printRenderer = nullptr;
  // The paper and margins of print and the PDF export.
  platform::PrintPageSetup printPageSetup;
  // Whether a chosen outline reference opens as a PDF; none: no PDF opens.
  std::shared_ptr<const platform::PdfProbe> pdfProbe;
  // Whether a chosen background opens as an image (header only); none: no image opens.
  std::shared_ptr<const platform::ImageProbe> imageProbe;
  // Where the store announces its shortcut changes; none: nobody hears of them.
  platform::NotificationBus* notifications = nullptr;
  // The application-support folder (the snapshot history lives in it); empty: the working folder.
  std::string supportDirectory;
  // Where find and the statistics count run off the main thread; none: the shared worker pool.
  platform::BackgroundExecutor* backgroundExecutor = nullptr;
  // The thread the main-thread stall monitor ticks on; none: a thread of the store's own.
  std::shared_ptr<platform::PeriodicThread> stallMonitorThread;
};

}  // namespace wrenloft
