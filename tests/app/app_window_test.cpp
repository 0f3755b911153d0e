// The writing window offscreen: closing it is the quit request, a cancelled prompt keeps it, and
// after an accepted close the next launch reopens the same session with its text.

#include <functional>
#include <set>
#include <string>

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/about_window.h"
#include "app/app_window.h"
#include "app/application_menus.h"
#include "app/shortcuts.h"
#include "app/wrenloft_app.h"
#include "app/zen_menu_bar.h"
#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "model/keyboard_shortcut_defaults.h"
#include "persistence/workspace/workspace_fixture.h"
#include "platform/fs/testing/temporary_folder.h"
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
    // A file handed over at launch replaces the first content on the next turn.
    QApplication::processEvents();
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

// Every way the shown session is retired or replaced while the window is up: the old views
// stop at once, never outlive the store they read, and the next session's views follow.
struct RetiringPath {
  const char* name;
  // Retires or replaces the shown session, whose store is given, with the document `file`.
  std::function<void(WrenloftApp&, WrenloftStore& shown, const std::string& file)> retire;
  bool showsFile;
  bool showsSession;
};

const RetiringPath kRetiringPaths[] = {
    {"SecondLaunch",
     [](WrenloftApp& app, WrenloftStore&, const std::string& file) { app.appDelegate().openURLs({file}); }, true, true},
    {"Open", [](WrenloftApp& app, WrenloftStore&, const std::string& file) { app.workspace().openDocument(file); },
     true, true},
    {"New", [](WrenloftApp& app, WrenloftStore&, const std::string&) { app.workspace().newSession(); }, false, true},
    {"OpenRecent",
     [](WrenloftApp& app, WrenloftStore&, const std::string&) {
       ASSERT_FALSE(app.workspace().recentSessionRecords.peek().empty());
       app.workspace().switchToSession(app.workspace().recentSessionRecords.peek().front().id);
     },
     false, true},
    {"Close",
     [](WrenloftApp& app, WrenloftStore& shown, const std::string&) { app.workspace().closeSession(shown.sessionID()); },
     false, false},
};

void PrintTo(const RetiringPath& path, std::ostream* out) { *out << path.name; }

class RetiringSessionTest : public AppWindowTest, public ::testing::WithParamInterface<RetiringPath> {};

TEST_P(RetiringSessionTest, ARetiredSessionsViewsNeverOutliveItsStore) {
  const RetiringPath& path = GetParam();
  const std::string file = document("novel.md");
  platform::writeWholeFile(file, "# Novel\n\nThe first line.\n");
  auto app = makeApp();
  auto window = showWindow(*app);
  ASSERT_NE(window->rootView(), nullptr);
  if (std::string(path.name) == "OpenRecent") {
    // A session with words goes to the recent list when New replaces it (saved as a project
    // when New asks).
    window->rootView()->store().commitEditorBody(u"Kept for later", false, false);
    dialogs.chooseButton("Save...");
    dialogs.answerSavePanel(document("Kept.wrenloft"));
    app->workspace().newSession();
    settle();
    QApplication::processEvents();
  }
  QPointer<RootView> old = window->rootView();
  QPointer<WriterSurface> oldSurface = old->surface();
  const WeakStoreReference oldStore = old->store().weakReference();
  const platform::Uuid oldSession = old->store().sessionID();

  path.retire(*app, old->store(), file);
  EXPECT_TRUE(old.isNull() || old->isRetired()) << "retired within the workspace's change";
  EXPECT_TRUE(old.isNull() || !old->isVisible());
  // What crashed once: the window laid out and shown again before the next turn.
  window->resize(window->width() + 40, window->height() + 30);
  window->hide();
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE((old.isNull() && oldSurface.isNull()) || !oldStore.expired())
      << "a view of the store is still there, so is its store";
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(old.isNull());
  EXPECT_TRUE(oldStore.expired()) << "the store went with its last view";

  if (!path.showsSession) {
    EXPECT_EQ(window->rootView(), nullptr);
  } else {
    ASSERT_NE(window->rootView(), nullptr);
    EXPECT_NE(window->rootView()->store().sessionID(), oldSession);
    EXPECT_TRUE(window->rootView()->isVisible());
    if (path.showsFile) {
      EXPECT_EQ(window->rootView()->store().documentURL.peek(), file);
    }
  }
  app->willTerminate();
  window.reset();
  app.reset();
}

INSTANTIATE_TEST_SUITE_P(EveryPath, RetiringSessionTest, ::testing::ValuesIn(kRetiringPaths),
                         [](const ::testing::TestParamInfo<RetiringPath>& info) { return std::string(info.param.name); });

// The crash at launch: a file given on the command line replaces the restored session while the
// window content is first built, before the window is ever shown.
TEST_F(AppWindowTest, AFileOpenedAtLaunchReplacesTheRestoredSessionBeforeTheFirstShow) {
  const std::string file = document("novel.md");
  platform::writeWholeFile(file, "# Novel\n\nThe first line.\n");
  {
    // A saved project, then quit.
    auto app = makeApp();
    auto window = showWindow(*app);
    WrenloftStore& store = window->rootView()->store();
    store.commitEditorBody(u"Yesterday's words", false, false);
    dialogs.answerSavePanel(document("Book.wrenloft"));
    store.saveDocumentAs();
    settle();
    ASSERT_EQ(store.documentURL.peek(), document("Book.wrenloft"));
    app->willTerminate();
    window.reset();
    app.reset();
    settle();
  }
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    auto app = makeApp();
    app->appDelegate().openURLs({file});
    auto window = std::make_unique<AppWindow>(*app, RootView::Services{&queue, nullptr, true}, nullptr);
    window->showContent();
    window->show();
    QApplication::processEvents();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_NE(window->rootView(), nullptr);
    EXPECT_EQ(window->rootView()->store().documentURL.peek(), file);
    EXPECT_EQ(window->rootView()->store().currentEditorBody(), u"# Novel\n\nThe first line.\n");
    int rootViews = 0;
    for (QWidget* child : window->findChildren<QWidget*>()) rootViews += dynamic_cast<RootView*>(child) ? 1 : 0;
    EXPECT_EQ(rootViews, 1) << "the restored session's view is gone";
    app->willTerminate();
    window.reset();
    app.reset();
    settle();
  }
}

// Zen mode folds the menu bar away; F10 and the Alt mnemonics still open its menus, with the
// bar shown while one is open, and leaving zen mode brings the bar back.
TEST_F(AppWindowTest, ZenModeHidesTheMenuBarWhoseKeysStillOpenIt) {
  auto app = makeApp();
  auto window = showWindow(*app);
  auto* bar = new QMenuBar(window.get());
  window->layout()->setMenuBar(bar);
  ApplicationMenus menus(*app, bar, {.dialogs = &dialogs, .quit = [] {}, .toggleFullScreen = [] {}, .about = [] {}});
  auto* zen = new ZenMenuBar(bar, app->workspace());
  window->activateWindow();
  window->rootView()->editorHost()->textView()->setFocus();
  QApplication::processEvents();
  const auto barHeight = [&] {
    QApplication::processEvents();
    window->layout()->activate();
    return bar->height();
  };
  const int shown = barHeight();
  ASSERT_GT(shown, 0);
  QMenu* file = bar->actions().front()->menu<QMenu*>();
  ASSERT_NE(file, nullptr);

  WrenloftStore& store = window->rootView()->store();
  store.enterZenMode();
  settle();
  EXPECT_EQ(barHeight(), 0);
  EXPECT_TRUE(zen->isCollapsed());

  struct Opening {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Opening& opening : {Opening{"F10", Qt::Key_F10, Qt::NoModifier}, Opening{"Alt+F", Qt::Key_F, Qt::AltModifier}}) {
    QTest::keyClick(QApplication::focusWidget(), opening.key, opening.modifiers);
    EXPECT_TRUE(file->isVisible()) << opening.name << " opens File";
    EXPECT_EQ(barHeight(), shown) << opening.name << ": the bar shows while File is open";
    file->hide();
    bar->setActiveAction(nullptr);
    window->rootView()->editorHost()->textView()->setFocus();
    EXPECT_EQ(barHeight(), 0) << opening.name << ": closing the menu folds the bar again";
  }

  store.exitZenMode();
  settle();
  EXPECT_EQ(barHeight(), shown);
  EXPECT_FALSE(zen->isCollapsed());
}

// Every default binding an enabled menu item shows runs that item when the editor has the
// keyboard, and the text view's own binding for the key (Ctrl+E: line end, Ctrl+Shift+Down:
// extend the selection) never runs.
TEST_F(AppWindowTest, AKeyAnEnabledMenuItemShowsRunsThatItemBeforeTheTextViewsBinding) {
  auto app = makeApp();
  auto window = showWindow(*app);
  auto* bar = new QMenuBar(window.get());
  window->layout()->setMenuBar(bar);
  ApplicationMenus menus(*app, bar, {.dialogs = &dialogs, .quit = [] {}, .toggleFullScreen = [] {}, .about = [] {}});
  ASSERT_NE(window->rootView()->editorHost(), nullptr);
  LatencyTextView& view = *window->rootView()->editorHost()->textView();
  view.insertText(u"alpha beta gamma\n\n%% marker\n\nlast line");
  window->activateWindow();
  view.setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), &view);

  const std::u16string text = view.string();
  std::set<std::string> ran;
  for (const auto& [action, binding] : defaultKeyboardShortcuts()) {
    const std::optional<QKeyCombination> key = keyCombination(binding);
    if (!key) continue;
    QAction* item = nullptr;
    for (QAction* candidate : bar->findChildren<QAction*>()) {
      if (candidate->isEnabled() && candidate->shortcuts().contains(QKeySequence(*key))) item = candidate;
    }
    if (item == nullptr) continue;  // no enabled item shows it (the global capture key)
    const std::string name(toRaw(action));
    SCOPED_TRACE(name);
    view.setSelectedRange({6, 4});
    QSignalSpy triggered(item, &QAction::triggered);
    QTest::keyClick(&view, Qt::Key(key->key()), key->keyboardModifiers());
    EXPECT_EQ(triggered.count(), 1) << "the menu item runs";
    EXPECT_EQ(view.string(), text) << "the text view did not act on the key";
    EXPECT_EQ(view.selectedRange(), (platform::Range16{6, 4})) << "the text view did not act on the key";
    ran.insert(name);
    // The items' commands run on the next turn: none of them runs here.
    QCoreApplication::removePostedEvents(&menus.menuBar(), QEvent::MetaCall);
  }
  for (const char* expected : {"markdownInlineCode", "nextMarker", "previousMarker", "markdownBold"}) {
    EXPECT_TRUE(ran.count(expected)) << expected << " was not among the keys tried";
  }

  // A key no enabled item holds stays the text view's: Ctrl+Shift+Down extends the selection
  // once the marker items are unassigned.
  WrenloftStore& store = window->rootView()->store();
  store.keyboardShortcuts.mutate([](KeyboardShortcutMap& map) {
    map[AppShortcutAction::nextMarker] = {u"", {}};
  });
  menus.menuBar().rebuild();
  view.setSelectedRange({0, 0});
  QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_GT(view.selectedRange().length, 0);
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
