#pragma once

#include <QApplication>

namespace wrenloft::testing {

// The one application of the view tests, made by whichever test needs it first.
inline QApplication& uiTestApplication() {
  static int argc = 1;
  static char name[] = "wl_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance =
      qobject_cast<QApplication*>(QCoreApplication::instance()) ?: new QApplication(argc, argv);
  return *instance;
}

}  // namespace wrenloft::testing
