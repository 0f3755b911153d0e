/*
 * Reports whether Qt considers the application active, and false while no application object
 * exists.
 */
#include "web/blocking/qt/application_state.h"

#include <QGuiApplication>

namespace wrenloft {

bool qtApplicationIsActive() {
  return QGuiApplication::instance() != nullptr && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace wrenloft
