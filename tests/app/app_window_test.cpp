// The writing window offscreen: closing it is the quit request, a cancelled prompt keeps it, and
// after an accepted close the next launch reopens the same session with its text.

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/about_window.h"
#include "app/app_window.h"
#include "app/wrenloft_app.h"
#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "persistence/workspace/workspace_fixture.h"
#include "platform/ui/event_monitor.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

class AppWindowTest : public testing::WorkspaceFixture {
 protected:
  void SetUp() override { application(); }

  std::unique_ptr<WrenloftApp> makeApp() {
    return std::make_unique<WrenloftApp>([this] { return std::make_unique<WrenloftWorkspace>(environment(), true); });
  }
  std::unique_ptr<AppWindow> showWindow(WrenloftApp& app) {
    auto window = std::make_unique<AppWindow>(app, RootView::Services{&queue, nullptr, true}, nullptr);
    window->quitRequested = [&app] { return app.appDelegate().applicationShouldTerminate(); };
    window->showContent();
    window->show();
    settle();
    return window;
  }
};

TEST_F(AppWindowTest, ClosingTheWindowQuitsAndTheNextLaunchReopensTheSession) {
  auto app = makeApp();
  auto window = showWindow(*app);
  ASSERT_NE(window->rootView(), nullptr);
  WrenloftStore& store = window->rootView()->store();
  const platform::Uuid session = store.sessionID();
  EXPECT_TRUE(store.hasRootViewAppeared.peek());
  EXPECT_EQ(window->minimumSize(), QSize(840, 620));

  store.commitEditorBody(u"Words that must come back", false, false);
  dialogs.chooseButton("Cancel");
  EXPECT_FALSE(window->close()) << "cancelling the save prompt keeps the window";
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(app->workspace().isTerminating.peek());

  dialogs.chooseButton("Save...");
  dialogs.answerSavePanel(document("Book.wrenloft"));
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(app->workspace().isTerminating.peek()) << "closed as part of the quit";
  app->willTerminate();
  window.reset();
  app.reset();
  settle();

  auto relaunched = makeApp();
  auto again = showWindow(*relaunched);
  ASSERT_NE(again->rootView(), nullptr);
  EXPECT_EQ(again->rootView()->store().sessionID(), session);
  EXPECT_EQ(again->rootView()->store().currentEditorBody(), u"Words that must come back");
  EXPECT_EQ(again->rootView()->store().documentURL.peek(), document("Book.wrenloft"));
  again.reset();
}

TEST(AboutBoxTest, ShowsTheIconTheNameAndTheBuildsVersion) {
  application();
  std::unique_ptr<QMessageBox> box(makeAboutBox(nullptr));
  EXPECT_EQ(box->windowTitle(), "About Wrenloft");
  EXPECT_EQ(box->text(), "Wrenloft");
  EXPECT_EQ(box->informativeText(), "Version " + applicationVersion());
  EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+$)").match(applicationVersion()).hasMatch()) << "from the build";
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon) << "never a warning sign";
  const QImage icon = box->iconPixmap().toImage();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixelColor(icon.width() / 2, 6).alpha(), 255) << "the icon's tile is drawn";
}

TEST_F(AppWindowTest, TheInputMonitorWatchesOnceTheWindowIsBuilt) {
  auto app = makeApp();
  auto window = showWindow(*app);
  QWheelEvent wheel(QPointF(40, 40), window->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window.get(), &wheel);
  // Asked only after the event: the window must have installed the monitor already.
  const auto& seen = platform::EventMonitor::shared().currentEvent();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->kind, platform::InputEventKind::scrollWheel);
  EXPECT_EQ(seen->window, window.get());
}

TEST_F(AppWindowTest, AnotherFocusedSessionReplacesTheRootView) {
  auto app = makeApp();
  auto window = showWindow(*app);
  const platform::Uuid first = window->rootView()->store().sessionID();
  app->workspace().newSession();
  settle();
  QApplication::processEvents();
  ASSERT_NE(window->rootView(), nullptr);
  EXPECT_NE(window->rootView()->store().sessionID(), first);
  window.reset();
}

TEST_F(AppWindowTest, TheWritersEditorShowsTheMarkdownStyled) {
  // Offsets of a heading word, a plain word and a strong word, the same in both texts.
  const std::u16string typed = u"# Title\n\nPlain words and **bold** ones.\n";
  const std::u16string replaced = u"# Other\n\nPlain words and **bold** ones.\n";
  const int64_t heading = 3;
  const int64_t plain = 10;
  const int64_t bold = 28;
  auto expectStyled = [&](LatencyTextView& view, const std::u16string& text, const char* how) {
    ASSERT_EQ(view.string(), text) << how;
    platform::TextStorage& storage = view.textStorage();
    auto fontAt = [&storage](int64_t i) {
      const platform::FontDescriptor* font = storage.attributesAt(i).get<platform::FontDescriptor>(platform::attr::kFont);
      return font ? std::optional<platform::FontDescriptor>(*font) : std::nullopt;
    };
    EXPECT_NE(fontAt(heading), fontAt(plain)) << "the heading is styled, " << how;
    EXPECT_NE(fontAt(bold), fontAt(plain)) << "the strong span is styled, " << how;
  };

  auto app = makeApp();
  auto window = showWindow(*app);
  ASSERT_NE(window->rootView()->editorHost(), nullptr);
  window->rootView()->editorHost()->textView()->insertText(typed);
  advance(2.0);
  expectStyled(*window->rootView()->editorHost()->textView(), typed, "typed");
  app->willTerminate();
  window.reset();
  app.reset();

  // The next launch restores the text into a new editor, and a document replaced from the store
  // (as when one opens) is styled too.
  app = makeApp();
  window = showWindow(*app);
  ASSERT_NE(window->rootView()->editorHost(), nullptr);
  expectStyled(*window->rootView()->editorHost()->textView(), typed, "restored");
  WrenloftStore& store = window->rootView()->store();
  WrenloftDocument document = store.document.peek();
  document.body = replaced;
  store.replaceEditorDocument(std::move(document));
  advance(2.0);
  expectStyled(*window->rootView()->editorHost()->textView(), replaced, "replaced from the store");
  window.reset();
}

}  // namespace
}  // namespace wrenloft
