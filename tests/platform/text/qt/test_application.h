#pragma once

#include <QApplication>

namespace wrenloft::platform {

// The one application of the test process, made on first use: widgets and key bindings need it.
inline QApplication& testApplication() {
  static int argc = 1;
  static char name[] = "wl_platform_text_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

}  // namespace wrenloft::platform
