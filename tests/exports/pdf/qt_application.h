#pragma once

#include <QApplication>

namespace wrenloft::testing {

// The one QApplication of the PDF test program, created on first use: fonts and printing need it.
inline QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "wl_exports_pdf_tests";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

}  // namespace wrenloft::testing
