/*
 * Hands out a single QApplication, built on the first call and never deleted; argc and argv are
 * static because QApplication keeps referring to them.
 */
#pragma once

#include <QApplication>

namespace wrenloft::testing {

inline QApplication& previewTestApp() {
  static int argc = 1;
  static char name[] = "wl_ui_preview_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

}  // namespace wrenloft::testing
