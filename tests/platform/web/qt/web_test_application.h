#pragma once

#include <QApplication>

namespace wrenloft::platform::testing {

// The one application of the web test program, made on first use.
inline QApplication& webTestApplication() {
  static int argc = 1;
  static char name[] = "wl_platform_web_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

}  // namespace wrenloft::platform::testing
