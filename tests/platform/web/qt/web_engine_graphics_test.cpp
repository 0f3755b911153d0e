#include "platform/web/qt/web_engine_graphics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QOpenGLContext>
#include <QQuickWindow>

#include "platform/web/qt/qt_web_profile.h"

namespace wrenloft::platform {
namespace {

// What the child process found, as its exit code.
enum Finding { kAsExpected = 0, kNothingStoodIn, kMadeAtLaunch, kNotMadeForTheProfile, kPagesDrawnWithoutOpenGL };

// The deferral has to come before the application object, so the case runs in a process of its
// own: the program started again for this test alone.
Finding launchThenMakeAProfile() {
  deferWebEngineGraphics();
  QOpenGLContext* const standIn = QOpenGLContext::globalShareContext();
  if (standIn == nullptr) return kNothingStoodIn;
  static int argc = 1;
  static char name[] = "wl_platform_web_qt_tests";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  // QtWebEngine's own start-up routine ran with the application object and kept the stand-in.
  if (QOpenGLContext::globalShareContext() != standIn || standIn->isValid() ||
      !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
    return kMadeAtLaunch;
  }
  QOpenGLContext probe;
  const bool platformMakesContexts = probe.create();
  const std::string folder = std::string(std::getenv("XDG_CACHE_HOME")) + "/graphics-profile";
  QtWebProfile profile("graphics", folder + "/storage", folder + "/cache");
  if (QOpenGLContext::globalShareContext() != standIn || standIn->isValid() != platformMakesContexts) {
    return kNotMadeForTheProfile;
  }
  // Without OpenGL the pages are drawn in software: a window could not compose OpenGL ones.
  if ((QQuickWindow::sceneGraphBackend() == "software") == platformMakesContexts) {
    return kPagesDrawnWithoutOpenGL;
  }
  return kAsExpected;
}

TEST(WebEngineGraphicsDeathTest, TheSharedContextIsMadeForTheFirstProfileNotAtLaunch) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(::_exit(launchThenMakeAProfile()), ::testing::ExitedWithCode(kAsExpected), "");
}

}  // namespace
}  // namespace wrenloft::platform
