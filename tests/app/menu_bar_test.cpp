// The menu bar offscreen: keys made from bindings, keys that follow the shortcut map at once, one
// owner per shared sequence, no rebuild while typing, and the File menu's export and print.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdio>

#include <gtest/gtest.h>

#include "app/menu_bar.h"
#include "app/shortcuts.h"
#include "menus_test_support.h"
#include "platform/print/qt/qt_print_renderer.h"
#include "platform/ui/accessible_roles.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Checks the QActions of a real QMenuBar against the state the menus read: the shortcut map, the
// open panes, the recent sessions and the browser's hold on the keyboard. The first test needs no
// workspace and covers the step from a stored binding to Qt keys. The MenuBarTest cases call
// show(), change observed state, call turn() so that queued rebuilds run, then look the actions up
// by their titles. The FileMenuExportTest cases make no bar: they put a renderer into the store's
// environment and run the File menu's items through choose().
constexpr ShortcutModifier kCommand = ShortcutModifier::command;
constexpr ShortcutModifier kShift = ShortcutModifier::shift;
constexpr ShortcutModifier kOption = ShortcutModifier::option;
constexpr ShortcutModifier kControl = ShortcutModifier::control;

TEST(ShortcutsTest, BindingsBecomeTheKeysThatTypeThem) {
  testing::menusApplication();
  struct Case {
    AppKeyBinding binding;
    // No value means the binding types nothing. A blank key ends there, while the word "space"
    // gives Key_Space.
    std::optional<QKeyCombination> expected;
  };
  // The table fixes the modifier mapping: command is Qt's ControlModifier, option is Alt and
  // control is Meta. Named keys ignore case, so "RETURN" gives Key_Return, and text that is no key
  // name counts by its first character, so "ab" gives Key_A.
  const std::vector<Case> cases = {
      {{u"", {kCommand}}, std::nullopt},
      {{u"\n ", {kCommand}}, std::nullopt},
      {{u" ", {kCommand}}, std::nullopt},  // the store's fallback for an action without a binding
      {{u"RETURN", {kCommand}}, QKeyCombination(Qt::ControlModifier, Qt::Key_Return)},
      {{u"ab", {kCommand}}, QKeyCombination(Qt::ControlModifier, Qt::Key_A)},
      {{u"delete", {kCommand}}, QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace)},
      {{u"b", {}}, QKeyCombination(Qt::Key_B)},
      {{u"+", {kCommand}}, QKeyCombination(Qt::ControlModifier, Qt::Key_Plus)},
      {{u"\\", {kCommand, kOption}}, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Backslash)},
      {{u"8", {kCommand, kShift}}, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_8)},
      {{u".", {kCommand, kShift}}, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Period)},
      {{u"c", {kShift, kControl}}, QKeyCombination(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_C)},
      {{u"up", {kCommand, kShift}}, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Up)},
      {{u"space", {kCommand, kOption, kControl}},
       QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_Space)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyCombination(c.binding), c.expected) << testing::utf8(c.binding.key);
  }
  // The order of the list counts: QAction::shortcut() reports the first sequence, so Return has to
  // stand before Enter.
  EXPECT_EQ(keySequences({u"return", {kCommand}}),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}))
      << "return also answers the keypad's Enter";
  // Compared with Qt's own native text instead of a literal, because that text differs between
  // platforms.
  EXPECT_EQ(shortcutText({u"b", {kCommand}}), QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText));
}

class MenuBarTest : public testing::MenusFixture {
 protected:
  void SetUp() override { testing::menusApplication(); }

  // start() has to come first: both lambdas read the workspace and commands it makes, and store()
  // needs the session it opens.
  void show() {
    start();
    bar = std::make_unique<QMenuBar>();
    menuBar = new MenuBar(
        bar.get(), [this] { return commands->body(); },
        [this]() -> std::vector<platform::ObservationRegistrar*> {
          // Runs anew at each call, so store() names the store in focus at that moment and not the
          // one from when the bar was made.
          return {&workspace->registrar(), &store().registrar(), &browser.registrar()};
        });
    // Fills the bar at once, so a test can look up actions right after show() without a turn().
    menuBar->rebuild();
  }
  // Lets queued rebuilds and commands run.
  void turn() {
    // Settles on both sides of Qt's events, so that work those events queue has also run before
    // the test looks.
    settle();
    QCoreApplication::processEvents();
    settle();
  }
  // Throws instead of returning null, so a wrong title fails the test by name and does not crash
  // it on the next call. A test that wants to check for null asks menuBar->action() directly.
  QAction* action(std::vector<QString> titles) {
    QAction* found = menuBar->action(titles);
    if (found == nullptr) throw std::runtime_error("no action " + titles.back().toStdString());
    return found;
  }

  // Declared in the derived fixture, so it is destroyed before the workspace, browser and commands
  // of the base, which the menu bar's lambdas read.
  std::unique_ptr<QMenuBar> bar;
  MenuBar* menuBar = nullptr;
};

// Actions are looked up again after each turn(): a rebuild may replace them, so no pointer is kept
// across one.
TEST_F(MenuBarTest, KeysFollowTheShortcutMapAtOnce) {
  show();
  EXPECT_EQ(action({"Markdown", "Bold"})->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
  // With this context the key works from whichever of the application's windows is active.
  EXPECT_EQ(action({"Markdown", "Bold"})->shortcutContext(), Qt::ApplicationShortcut);
  EXPECT_EQ(action({"File", "Settings"})->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

  // An entry with an empty key is what unassigned means here; the entry itself stays in the map.
  store().keyboardShortcuts.mutate([](KeyboardShortcutMap& map) { map[AppShortcutAction::markdownBold] = {u"", {}}; });
  turn();
  EXPECT_TRUE(action({"Markdown", "Bold"})->shortcut().isEmpty()) << "unassigning removes the key";
  store().keyboardShortcuts.mutate(
      [](KeyboardShortcutMap& map) { map[AppShortcutAction::markdownBold] = {u"b", {kCommand}}; });
  turn();
  EXPECT_EQ(action({"Markdown", "Bold"})->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B)) << "reassigning restores it";
}

// Qt treats a sequence held by two enabled actions as ambiguous and triggers neither, so a shared
// key has to be given to one item alone.
TEST_F(MenuBarTest, ASharedSequenceBelongsToTheFirstEnabledItemOnly) {
  show();
  const AppKeyBinding shared{u"b", {kCommand, kOption}};
  store().keyboardShortcuts.mutate([&](KeyboardShortcutMap& map) {
    map[AppShortcutAction::ambientFocus] = shared;
    map[AppShortcutAction::showWhitespace] = shared;
    // Without a key, toggleWeb cannot be the item that owns Ctrl+Alt+B, which leaves the two View
    // items to share it.
    map[AppShortcutAction::toggleWeb] = {u"", {}};
  });
  turn();
  const QKeySequence sequence(Qt::CTRL | Qt::ALT | Qt::Key_B);
  const QString text = sequence.toString(QKeySequence::NativeText);
  EXPECT_EQ(action({"View", "Ambient Focus"})->shortcut(), sequence);
  QAction* whitespace = action({"View", "Show Whitespace"});
  EXPECT_TRUE(whitespace->shortcut().isEmpty());
  // QMenu draws what follows a tab in the shortcut column, so the key can be seen on this item
  // without being registered for it.
  EXPECT_TRUE(whitespace->text().endsWith("\t" + text)) << "the other item still shows the key";

  // A disabled item never takes a sequence: the next enabled one does.
  store().keyboardShortcuts.mutate([&](KeyboardShortcutMap& map) {
    map[AppShortcutAction::markdownBold] = {u"x", {kCommand, kOption}};
    map[AppShortcutAction::insertMarker] = {u"x", {kCommand, kOption}};
  });
  // This is the observed value, which makes the menus rebuild. The double's ownsNow, read when a
  // guarded command runs, stays false.
  browser.hasKeyboardFocus.set(true);
  turn();
  EXPECT_FALSE(action({"Markdown", "Bold"})->isEnabled());
  EXPECT_TRUE(action({"Markdown", "Bold"})->shortcut().isEmpty());
  EXPECT_EQ(action({"Writing", "Insert Marker (%%)"})->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
}

TEST_F(MenuBarTest, TypingRebuildsNothingAndAPaneToggleRebuildsOnce) {
  show();
  turn();
  // Taken after an extra turn, so rebuilds still queued from the start are not counted against the
  // typing.
  const int before = menuBar->rebuildCount();
  std::u16string text;
  // A hundred keystrokes, the letters starting over at "a" after 26, with the caret kept at the
  // end. The turn after each one would let a queued rebuild run and show in the count.
  for (int i = 0; i < 100; ++i) {
    text.push_back(char16_t(u'a' + i % 26));
    store().editorTextAndSelectionDidChange(text, {std::int64_t(text.size()), 0});
    turn();
  }
  // Gives work that typing put off until later its chance to run before the counts are compared.
  advance(30);
  turn();
  EXPECT_EQ(menuBar->rebuildCount(), before) << "typing changes nothing a menu reads";

  // Two changes within one turn have to end in a single rebuild, hence before + 1 below.
  store().toggleAmbientFocus();
  store().toggleNotes();
  turn();
  EXPECT_EQ(menuBar->rebuildCount(), before + 1);
  // The item's title changes with its state, so finding the new title proves that the rebuild read
  // the new value.
  EXPECT_NE(menuBar->action({"View", "Disable Ambient Focus"}), nullptr);
}

TEST_F(MenuBarTest, FileNamesShowTheirAmpersand) {
  show();
  // Qt takes a single & in a menu text as the mark of a mnemonic. Undoubled, the one in A&B.md
  // would vanish and underline the B.
  workspace->recentSessionRecords.set({record(u"n", "/docs/A&B.md")});
  turn();
  QAction* recent = action({"File", "Open Recent"});
  ASSERT_NE(recent->menu(), nullptr);
  EXPECT_EQ(recent->menu()->actions().front()->text(), "&A&&B.md") << "the A is the mnemonic, the & is shown";
}

TEST_F(MenuBarTest, MenusTakeMnemonicsButNeverALetterAnAltKeyHolds) {
  show();
  std::vector<QString> titles;
  for (QAction* menu : bar->actions()) titles.push_back(menu->text());
  // The seven first letters differ, so with no Alt shortcut in the way each title keeps its own.
  EXPECT_EQ(titles, (std::vector<QString>{"&File", "&Edit", "&View", "&Markdown", "&Document", "&Writing", "&Help"}));
  EXPECT_EQ(action({"Help", "Wrenloft Help"})->text(), "&Wrenloft Help");
  // W already belongs to "Wrenloft Help", so this title falls back to the start of its next word,
  // N.
  EXPECT_EQ(action({"Help", "What's New"})->text(), "What's &New") << "one letter per item of a menu";

  // The writer gives Alt+F to Notes: File moves to its next letter.
  store().keyboardShortcuts.mutate([](KeyboardShortcutMap& map) { map[AppShortcutAction::notes] = {u"f", {kOption}}; });
  turn();
  // With f held by the shortcut, File has no other word to try and goes on to its second letter.
  EXPECT_EQ(bar->actions().front()->text(), "F&ile");
  EXPECT_NE(menuBar->action({"File", "Open..."}), nullptr) << "items are found by the titles the writer reads";
}

// Alt and a title's letter opens that menu, its title the focus, from the window and from the bar
// left in its keyboard mode by the menu keys before (a menu opened and closed with Escape).
TEST_F(MenuBarTest, AltAndATitlesLetterOpensItsMenuWhateverMenuKeysCameBefore) {
  show();
  bar->show();
  // Gives the title of the menu that is really open, or an empty string. The active action alone
  // proves nothing, since a title stays lit after Escape has closed its menu.
  auto openMenu = [this] {
    QAction* active = bar->activeAction();
    return active && active->menu() && active->menu()->isVisible() ? platform::withoutMnemonic(active->text())
                                                                   : QString();
  };
  QTest::keyClick(bar.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(openMenu(), "File");
  QMenu* file = bar->activeAction()->menu();
  EXPECT_EQ(file->activeAction(), nullptr) << "no item chosen yet: the title is what a reader hears";
  EXPECT_EQ(file->windowTitle(), "File") << "the open menu is named for readers";
  // Sent to the menu and not to the bar, because an open popup is what receives the keys.
  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_FALSE(file->isVisible());
  // The bar keeps the keys after Escape, its title still lit; the letters still open menus.
  QTest::keyClick(bar.get(), Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(openMenu(), "Edit");
  QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Escape);
  // The second Escape takes the bar out of its keyboard mode, so the next Alt+F is tried from a
  // bar at rest.
  QTest::keyClick(bar.get(), Qt::Key_Escape);
  QTest::keyClick(bar.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(openMenu(), "File");
  QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Escape);
  // A letter no title has opens nothing.
  QTest::keyClick(bar.get(), Qt::Key_Escape);
  // None of the seven titles has Q as its mnemonic.
  QTest::keyClick(bar.get(), Qt::Key_Q, Qt::AltModifier);
  EXPECT_EQ(openMenu(), QString());
}

// Prints into a list instead of onto paper.
class RecordingPrintRenderer final : public platform::PrintRenderer {
 public:
  // The print test asks for no PDF, so an empty one will do.
  std::string renderPdf(const platform::PrintDocument&, const platform::PrintPageSetup&) override { return {}; }
  // Reports success, so the print command has no failure to raise an alert about.
  bool print(const platform::PrintDocument& document, const platform::PrintPageSetup& setup) override {
    printed.push_back(document);
    setups.push_back(setup);
    return true;
  }
  // Grows together with setups: the same index in both belongs to one print call.
  std::vector<platform::PrintDocument> printed;
  std::vector<platform::PrintPageSetup> setups;
};

class FileMenuExportTest : public testing::MenusFixture {
 protected:
  void SetUp() override { testing::menusApplication(); }
  // Stands in for start(), because the renderer must be in the environment before the workspace is
  // built from it.
  void startWith(platform::PrintRenderer& renderer) {
    WorkspaceEnvironment e = environment();
    e.store.printRenderer = &renderer;
    workspace = std::make_unique<WrenloftWorkspace>(e, true);
    settle();
    commands = std::make_unique<WrenloftCommands>(*workspace, WrenloftCommandsServices{nullptr, &dialogs, &browser});
  }
};

TEST_F(FileMenuExportTest, PdfExportWritesTheBodyAndReportsIt) {
  platform::QtPrintRenderer renderer;
  startWith(renderer);
  store().commitEditorBody(u"The first line of the chapter\n\nA second paragraph.", false, false);
  const std::string path = document("Chapter.pdf");
  // The answer has to be ready before choose(), which runs the export and with it the save panel.
  dialogs.answerSavePanel(path);
  choose({u"File", u"Export", u"PDF..."});
  EXPECT_EQ(store().statusMessage.peek(), u"Exported Chapter.pdf.");

  std::string text;
  // Needs pdftotext on the path. popen starts a shell and so succeeds even without the tool; the
  // text then stays empty and the search below fails.
  FILE* pipe = ::popen(("pdftotext '" + path + "' -").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, read);
  ::pclose(pipe);
  EXPECT_NE(text.find("The first line of the chapter"), std::string::npos) << text;
}

TEST_F(FileMenuExportTest, PrintHandsTheFocusedDocumentToThePrinterOnce) {
  RecordingPrintRenderer renderer;
  startWith(renderer);
  store().commitEditorBody(u"Printed words", false, false);
  choose({u"File", u"Print"});
  // Stops the test here if nothing was printed, since front() on an empty vector is undefined.
  ASSERT_EQ(renderer.printed.size(), 1u);
  EXPECT_EQ(renderer.printed.front(), ExportCommands::printDocument(store().exportDocument()));
  EXPECT_EQ(renderer.setups.front(), platform::PrintPageSetup{});
  EXPECT_TRUE(dialogs.alerts().empty());
}

}  // namespace
}  // namespace wrenloft
