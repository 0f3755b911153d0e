#pragma once

#include <filesystem>
#include <string>

#include <QApplication>
#include <QImage>
#include <QWidget>

// The one application of the review view tests, and where their offscreen pictures go.
namespace wrenloft::testing {

inline QApplication& reviewTestApplication() {
  static int argc = 1;
  static char name[] = "wl_review_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance =
      qobject_cast<QApplication*>(QCoreApplication::instance()) ?: new QApplication(argc, argv);
  return *instance;
}

// Draws the widget offscreen into build/screenshots/<name>.png; true when the file was written.
inline bool saveScreenshot(QWidget& widget, const std::string& name) {
  const std::filesystem::path folder(WRENLOFT_SCREENSHOT_DIR);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const QImage image = widget.grab().toImage();
  return !image.isNull() && image.save(QString::fromStdString((folder / (name + ".png")).string()));
}

}  // namespace wrenloft::testing
