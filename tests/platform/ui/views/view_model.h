#pragma once

#include <string>

#include <QApplication>

#include "platform/core/observable.h"
#include "platform/core/observation_registrar.h"

namespace wrenloft::platform::testing {

// A small observable model, as a store is one: its properties announce reads and changes.
struct ViewModel {
  ObservationRegistrar registrar;
  Observable<int64_t> count{registrar, "count", 0};
  Observable<int64_t> other{registrar, "other", 0};
  Observable<bool> flag{registrar, "flag", false};
  Observable<double> fraction{registrar, "fraction", 0.5};
  Observable<std::u16string> text{registrar, "text", u""};
};

inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "wl_platform_ui_views_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

}  // namespace wrenloft::platform::testing
