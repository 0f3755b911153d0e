/*
 * Attaches a ContentController to a live page and checks that the page's script collection follows
 * it, both for a script added before attaching and for one added afterwards. The page also carries
 * a script of its own from outside the controller, which has to survive when the controller is
 * emptied. The checks read the page's collection rather than the controller, so they see what the
 * engine was given.
 */
#include "platform/web/qt/qt_content_controller.h"

#include <gtest/gtest.h>

#include "platform/web/qt/web_test_application.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace wrenloft::platform {
namespace {

TEST(QtContentControllerAttachment, KeepsThePageScriptsInStepAndLeavesOtherScripts) {
  testing::webTestApplication();
  QWebEngineProfile profile;
  QWebEnginePage page(&profile);
  QWebEngineScript own;
  own.setName("media-pause");
  own.setSourceCode("0;");
  page.scripts().insert(own);

  auto controller = std::make_shared<ContentController>();
  controller->addUserScript(std::make_shared<const UserScript>(UserScript{.source = "1;"}));
  QtContentControllerAttachment::attach(page, controller);
  controller->addUserScript(
      std::make_shared<const UserScript>(UserScript{.source = "2;", .world = std::string(kBrowserBlockingWorld)}));

  // Finds a script by its source text, reading the page's collection afresh on each call, so the
  // same lambda serves before and after the removal.
  auto byName = [&](const QString& source) {
    for (const QWebEngineScript& script : page.scripts().toList()) {
      if (script.sourceCode() == source) return std::optional(script);
    }
    return std::optional<QWebEngineScript>();
  };
  ASSERT_TRUE(byName("1;"));
  ASSERT_TRUE(byName("2;"));
  EXPECT_EQ(byName("1;")->worldId(), quint32(QWebEngineScript::MainWorld));
  EXPECT_EQ(byName("2;")->worldId(), QtContentControllerAttachment::worldId(kBrowserBlockingWorld));
  EXPECT_NE(byName("2;")->worldId(), quint32(QWebEngineScript::MainWorld));
  EXPECT_TRUE(byName("2;")->runsOnSubFrames());
  EXPECT_EQ(byName("2;")->injectionPoint(), QWebEngineScript::DocumentCreation);

  controller->removeAllUserScripts();
  EXPECT_FALSE(byName("1;"));
  EXPECT_TRUE(byName("0;"));
  EXPECT_FALSE(supportsWebExtensions());
}

}  // namespace
}  // namespace wrenloft::platform
