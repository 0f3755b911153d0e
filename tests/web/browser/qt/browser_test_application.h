#pragma once

#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace wrenloft::testing {

// The test program's one application, made by whichever test needs it first.
inline QApplication& browserTestApplication() {
  static int argc = 1;
  static char name[] = "wl_web_browser_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// Turns the event loop until `condition` holds; false when it did not within the limit.
inline bool waitFor(const std::function<bool()>& condition, int limitMs = 90'000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

}  // namespace wrenloft::testing
