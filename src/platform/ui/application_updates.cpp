/*
 * Passes three QApplication signals, for the focus widget, the focus window and the application
 * state, to one list of handlers.
 */
#include "platform/ui/application_updates.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace wrenloft::platform {

QtApplicationUpdates& QtApplicationUpdates::shared() {
  static QtApplicationUpdates* updates = new QtApplicationUpdates;
  return *updates;
}

QtApplicationUpdates::QtApplicationUpdates() {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Connections are made only here, so the QApplication must exist before the first shared() call.
  if (application == nullptr) return;
  auto notify = [this] { handlers_.notify(); };
  QObject::connect(application, &QApplication::focusChanged, application, notify);
  QObject::connect(application, &QGuiApplication::focusWindowChanged, application, notify);
  QObject::connect(application, &QGuiApplication::applicationStateChanged, application, notify);
}

}  // namespace wrenloft::platform
