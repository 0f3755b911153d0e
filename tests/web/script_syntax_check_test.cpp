/*
 * Runs the script syntax checker before and after a real web page executes the same script in one
 * process. This shows that neither disturbs the other: the checker's verdict stays the same and
 * the page still returns its answer.
 */
#include "web/script_syntax_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>

namespace wrenloft {
namespace {

QApplication& application() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so these are static;
  // the instance is created once and is not deleted.
  static int argc = 1;
  static char name[] = "wl_web_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// Runs the loop until `done` or a minute has passed (a hung engine fails instead of blocking).
void waitFor(QEventLoop& loop, const bool& done) {
  // A quit sent before exec is not remembered, so without this check an early answer would leave
  // the loop waiting for the guard.
  if (done) return;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(60'000);
  loop.exec();
}

TEST(ScriptSyntaxBesidePage, TheCheckerAndAPageShareTheProcess) {
  application();
  QWebEnginePage page;
  QEventLoop loop;
  bool loaded = false;
  bool loadedWell = false;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool success) {
    loaded = true;
    loadedWell = success;
    loop.quit();
  });
  page.setHtml("<p>page</p>");
  waitFor(loop, loaded);
  ASSERT_TRUE(loadedWell);

  const char* script = "(function(){ const parts = ['a', 'b']; return parts.join('-'); })()";
  EXPECT_EQ(checkScriptSyntax(script), ScriptSyntax::valid);
  EXPECT_EQ(checkScriptSyntax("(function(){ return ; )()"), ScriptSyntax::invalid);

  bool answered = false;
  QVariant answer;
  page.runJavaScript(QString::fromUtf8(script), [&](const QVariant& value) {
    answer = value;
    answered = true;
    loop.quit();
  });
  waitFor(loop, answered);
  EXPECT_EQ(answer.toString(), "a-b");
  EXPECT_EQ(checkScriptSyntax(script), ScriptSyntax::valid);
}

}  // namespace
}  // namespace wrenloft
