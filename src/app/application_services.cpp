/*
 * Creates the application's shared services once and hands them out as a WorkspaceEnvironment. The
 * constructor builds persistence first, then the review coordination that borrows its host, and
 * starts the spell checker. workspaceEnvironment() mostly passes out raw pointers to the members,
 * so this object must outlive the environment and the stores made from it.
 */
#include "app/application_services.h"

#include <QApplication>
#include <QFontDatabase>

#include "app/appearance_preference.h"
#include "editor/spell_checker.h"
#include "persistence/device_identity.h"
#include "platform/fs/resources.h"
#include "platform/media/qt/qt_image_probe.h"
#include "platform/media/qt/qt_pdf_probe.h"
#include "review/review_coordinator.h"

namespace wrenloft {

bool QtFontRegistration::registerFontFile(const std::string& path) {
  // Qt answers -1 when it cannot load the font, and an id from 0 upwards otherwise.
  return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
}

// The dialogs and the print renderer get a function and not a window, because no window need exist
// yet; the active one is looked up at each call and may be null.
ApplicationServices::ApplicationServices(std::string supportDirectory, std::string defaultsFile)
    : supportDirectory_(std::move(supportDirectory)),
      defaults_(std::move(defaultsFile), queue_),
      dialogs_([] { return QApplication::activeWindow(); }),
      printRenderer_([] { return QApplication::activeWindow(); }) {
  // Written revisions name this machine by its own name (the pretty host name, else the host's).
  StorePersistenceSetup setup{.projects = {.supportDirectory = supportDirectory_,
                                           .host = std::make_shared<LinuxHostInfo>(),
                                           .dialogs = &dialogs_}};
  // Captures its own shared pointer to the telemetry, so the callback does not depend on this
  // object's lifetime.
  setup.autosaveTimingRecorded = [telemetry = telemetry_](WrenloftStore& store, std::int64_t sequence,
                                                          const AutosavePhaseTimes& times) {
    telemetry->autosaveTimingRecorded(store, sequence, times);
  };
  // Must come before the review coordination, which takes its host from persistence_.projectSync.
  persistence_ = makeStorePersistence(setup);
  // Feedback entries name this machine as the draft-syncing revisions do.
  review_ = makeStoreReviewCoordination({.host = persistence_.projectSync->context().host, .desktop = &desktop_});
  // Making the checker starts loading the spelling dictionary on a worker thread, while the
  // workspace and the first document load.
  SpellChecker::shared();
}

// Flushes in the destructor's body, while defaults_ and the queue it was given are both still
// alive.
ApplicationServices::~ApplicationServices() { defaults_.flush(); }

WorkspaceEnvironment ApplicationServices::workspaceEnvironment() {
  WorkspaceEnvironment environment;
  StoreEnvironment& store = environment.store;
  store.mainQueue = &queue_;
  store.wallClock = &wallClock_;
  store.defaults = &defaults_;
  store.dialogs = &dialogs_;
  store.printRenderer = &printRenderer_;
  // The two probes are made anew for each environment and owned by it through shared pointers,
  // unlike the members passed by address.
  store.pdfProbe = std::make_shared<platform::QtPdfProbe>();
  store.imageProbe = std::make_shared<platform::QtImageProbe>();
  store.notifications = &notifications_;
  store.supportDirectory = supportDirectory_;
  // This callback and the font one below capture this, so they too are valid only while the
  // services exist.
  store.applyAppearance = [this](AppAppearanceMode mode) { appearance_.apply(appearancePreference(mode)); };
  store.registerBundledFonts = [this] { registerBundledFonts(fonts_, platform::Resources().searchFolders()); };
  store.telemetry = telemetry_;
  store.review = review_;
  persistence_.addTo(store);
  environment.notifications = &notifications_;
  environment.isApplicationActive = [] { return QApplication::applicationState() == Qt::ApplicationActive; };
  return environment;
}

}  // namespace wrenloft
