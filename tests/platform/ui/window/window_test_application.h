#pragma once

#include <QApplication>

namespace wrenloft::platform {

// The one application of the window tests, made by whichever test comes first.
inline QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_platform_ui_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline void settle() {
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
}

}  // namespace wrenloft::platform
