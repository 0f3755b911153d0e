// The keyboard page over a real store: its groups, what a proposed binding does (applied, asked
// about, refused or cleared), the reset, and the rows' drafts.

#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/keyboard_shortcuts_settings_section.h"
#include "app/settings_view.h"
#include "app/shortcut_editor_row.h"
#include "model/keyboard_shortcut_defaults.h"
#include "settings_test_support.h"

namespace wrenloft {
namespace {

using A = AppShortcutAction;
using M = ShortcutModifier;

// Keeps one keyboard page per test and drives it as a writer would. Tests that show a whole
// SettingsView through showInSheet must not also use page() or typeKey(): the new sheet would
// delete the page that page_ still points to.
class KeyboardPageTest : public testing::SettingsFixture {
 protected:
  KeyboardShortcutsSettingsSection* page() {
    // Built on first use and then reused, because each call to showInSheet replaces the sheet and
    // deletes what the last one held.
    if (!page_) {
      page_ = showInSheet(new KeyboardShortcutsSettingsSection(store(), view().bridge(), queue, &dialogs));
    }
    return page_;
  }
  // The settings view only lends its tracking; the page is shown on its own.
  SettingsView& view() {
    if (!view_) view_ = std::make_unique<SettingsView>(store(), SettingsView::Services{&dialogs});
    return *view_;
  }
  // The sheet goes first, and with it the page that uses the bridge lent by view_; only then may
  // view_ be destroyed.
  void TearDown() override {
    SettingsFixture::TearDown();
    view_.reset();
  }
  AppKeyBinding binding(A action) { return store().keyBinding(action); }
  // Types `key` into the row's field and presses Return.
  void typeKey(A action, const QString& key) {
    QLineEdit* field = page()->row(action)->keyField();
    field->setText(key);
    // The event is sent straight to the field, so neither focus nor an active window is needed,
    // and settle() then runs what the commit left queued. Only the key is replaced; the row's
    // modifiers stay as they are.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    settle();
  }

  std::unique_ptr<SettingsView> view_;
  KeyboardShortcutsSettingsSection* page_ = nullptr;
};

// The count is checked in the declared groups and again in the built rows, so an action that is
// listed but gets no row, or the reverse, fails here.
TEST_F(KeyboardPageTest, FortyOneRowsInSixGroupsWithWriteAnywhereFirstInWriting) {
  const auto groups = KeyboardShortcutsSettingsSection::shortcutGroups();
  std::vector<std::u16string> titles;
  size_t rows = 0;
  for (const auto& group : groups) {
    titles.push_back(group.title);
    rows += group.actions.size();
  }
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"Navigation", u"Writing", u"Export", u"View", u"Document",
                                                 u"Markdown"}));
  EXPECT_EQ(rows, 41u);
  EXPECT_EQ(groups[1].actions.front(), A::writeAnywhere);
  EXPECT_EQ(page()->rows().size(), 41u);
  for (ShortcutEditorRow* row : page()->rows()) {
    EXPECT_EQ(row->globalBadge() != nullptr, row->action() == A::writeAnywhere) << int(row->action());
  }
  EXPECT_EQ(page()->row(A::markdownBold)->bindingLabel()->text(), "Ctrl+B");
  EXPECT_EQ(page()->row(A::markdownBold)->modifierToggle(M::command)->toolTip(), "Command");
  EXPECT_EQ(page()->row(A::markdownBold)->modifierToggle(M::command)->text(), "Ctrl");
}

TEST_F(KeyboardPageTest, AFreeBindingAppliesAtOnceWithOneNotification) {
  // Find starts as Ctrl+F, so typing j proposes Ctrl+J, which is free. The number of notifications
  // comes from the fixture's observer on the bus.
  typeKey(A::find, "j");
  EXPECT_EQ(binding(A::find), (AppKeyBinding{u"j", {M::command}}));
  EXPECT_TRUE(dialogs.alerts().empty());
  EXPECT_EQ(shortcutsChanged, 1);
  EXPECT_EQ(page()->row(A::find)->bindingLabel()->text(), "Ctrl+J");
}

TEST_F(KeyboardPageTest, AnotherActionsBindingAsksFirst) {
  struct Case {
    const char* answer;
    AppKeyBinding find;
    AppKeyBinding bold;
  };
  const AppKeyBinding ctrlB{u"b", {M::command}};
  const AppKeyBinding ctrlF{u"f", {M::command}};
  // The order of the cases matters. Cancel leaves Ctrl+F and Ctrl+B in place, so the second case
  // meets the same conflict; reassigning then gives Ctrl+B to Find and leaves Bold with an empty
  // binding, which the check after the loop relies on.
  for (const Case& c : {Case{"Cancel", ctrlF, ctrlB}, Case{"Reassign Shortcut", ctrlB, AppKeyBinding{}}}) {
    dialogs.chooseButton(c.answer);
    typeKey(A::find, "b");
    ASSERT_FALSE(dialogs.alerts().empty());
    const platform::AlertRequest& alert = dialogs.alerts().back();
    EXPECT_EQ(alert.message, "Shortcut Already Used");
    EXPECT_EQ(alert.informativeText, "This shortcut is already assigned to Bold. Reassign it?");
    EXPECT_EQ(binding(A::find), c.find) << c.answer;
    EXPECT_EQ(binding(A::markdownBold), c.bold) << c.answer;
    EXPECT_FALSE(page()->pendingShortcutChange());
    EXPECT_EQ(page()->row(A::find)->keyField()->text(), QString::fromStdU16String(c.find.key))
        << "the field shows the key the store holds";
  }
  EXPECT_EQ(page()->row(A::markdownBold)->bindingLabel()->text(), "Unassigned");
}

TEST_F(KeyboardPageTest, ADesktopShortcutIsConfirmedWithUseShortcut) {
  dialogs.chooseButton("Use Shortcut");
  // Only the key is typed. The two modifiers the row already has complete it to the expected
  // binding, so the question comes from the full combination and not from the arrow key alone.
  typeKey(A::togglePreview, "left");
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts()[0].message, "Common Desktop Shortcut");
  EXPECT_EQ(dialogs.alerts()[0].informativeText,
            "This shortcut is commonly used by the Linux desktop for switching workspaces. It may not work reliably or "
            "may override expected system behavior.");
  EXPECT_EQ(binding(A::togglePreview), (AppKeyBinding{u"left", {M::command, M::option}}));
}

TEST_F(KeyboardPageTest, EveryRowShowsItsWholeTitleAndKeyInTheSettingsSheet) {
  // The widest key a row can show: every modifier and a named key.
  store().assignKeyboardShortcut(A::copyTextFromMarker, {u"space", {M::command, M::shift, M::option, M::control}}, false);
  // A full SettingsView is used here because the room for a row depends on the sidebar and the
  // scroll area around the page.
  SettingsView* settings = showInSheet(new SettingsView(store(), {&dialogs}));
  settings->sidebarRow(SettingsPage::keyboard)->click();
  settle();
  auto* keyboard = settings->pageContent()->findChild<KeyboardShortcutsSettingsSection*>();
  ASSERT_NE(keyboard, nullptr);
  QWidget* viewport = settings->findChild<QScrollArea*>()->viewport();
  // Maps the point one past a widget's last pixel into the viewport, so an edge equal to the
  // viewport's width still fits.
  const auto rightEdge = [viewport](QWidget* widget) { return widget->mapTo(viewport, QPoint(widget->width(), 0)).x(); };
  for (ShortcutEditorRow* row : keyboard->rows()) {
    const std::string name = row->objectName().toStdString();
    auto* title = row->findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr) << name;
    for (QLabel* label : {title, row->bindingLabel()}) {
      EXPECT_GE(label->width(), label->sizeHint().width())
          << name << ": \"" << label->text().toStdString() << "\" is clipped";
    }
    EXPECT_LE(rightEdge(row->keyField()), viewport->width()) << name;
    EXPECT_LE(rightEdge(row), viewport->width()) << name << ": the row runs past the page";
  }
  EXPECT_EQ(keyboard->row(A::writeAnywhere)->bindingLabel()->text(), "Meta+Ctrl+Alt+Space");
  EXPECT_EQ(keyboard->row(A::copyTextFromMarker)->bindingLabel()->text(), "Meta+Ctrl+Alt+Shift+Space");
}

// The desktop's refusal of the global binding shows under it, and goes once it registers.
TEST_F(KeyboardPageTest, WriteAnywhereSaysWhenTheDesktopRefusedItsBinding) {
  ShortcutEditorRow* row = page()->row(A::writeAnywhere);
  ASSERT_NE(row->problemLabel(), nullptr);
  EXPECT_TRUE(row->problemLabel()->isHidden());
  EXPECT_EQ(page()->row(A::find)->problemLabel(), nullptr) << "only the global row has one";
  const std::u16string problem = u"Another program holds this shortcut, so it cannot open Write Anywhere. Choose another.";
  // Setting the problem in the store stands in for the desktop's refusal, and the row picks it up
  // during settle(). The same text must reach the accessible description, so that a screen reader
  // gets it from the row itself.
  store().writeAnywhereHotKeyProblem.set(problem);
  settle();
  EXPECT_EQ(row->problemLabel()->text().toStdU16String(), problem);
  EXPECT_TRUE(row->problemLabel()->isVisible());
  EXPECT_EQ(row->accessibleDescription().toStdU16String(), problem);
  store().writeAnywhereHotKeyProblem.set(u"");
  settle();
  EXPECT_TRUE(row->problemLabel()->isHidden());
}

TEST_F(KeyboardPageTest, AClearedKeyIsUnassignedWithoutAQuestion) {
  typeKey(A::find, "");
  EXPECT_TRUE(dialogs.alerts().empty());
  EXPECT_TRUE(binding(A::find).isUnassigned());
  EXPECT_EQ(page()->row(A::find)->bindingLabel()->text(), "Unassigned");
}

TEST_F(KeyboardPageTest, ResetRestoresEveryDefaultAfterItsQuestion) {
  store().assignKeyboardShortcut(A::find, {u"j", {M::command}}, false);
  store().assignKeyboardShortcut(A::notes, {}, false);
  dialogs.chooseButton("Cancel");
  page()->resetButton()->click();
  settle();
  // The changed key is still there after Cancel, so the question has to come before any write.
  EXPECT_EQ(binding(A::find).key, u"j");
  ASSERT_EQ(dialogs.alerts().size(), 1u);
  EXPECT_EQ(dialogs.alerts()[0].message, "Reset keyboard shortcuts?");
  EXPECT_EQ(dialogs.alerts()[0].buttons[0],
            (platform::DialogButton{"Reset Shortcuts", platform::DialogButtonRole::destructive}));

  dialogs.chooseButton("Reset Shortcuts");
  // The two assignments above may have posted as well, so the count is taken relative to this
  // point. One more post shows that the reset is announced once as a whole, not once for each
  // action.
  const int posts = shortcutsChanged;
  page()->resetButton()->click();
  settle();
  for (A action : editableAppShortcutActions()) {
    EXPECT_EQ(binding(action), defaultKeyboardShortcuts().at(action)) << int(action);
  }
  EXPECT_EQ(shortcutsChanged, posts + 1);
  EXPECT_EQ(page()->row(A::notes)->bindingLabel()->text(), "Ctrl+Alt+N");
}

TEST_F(KeyboardPageTest, APageLeftWithAWarningPendingAsksNothingAndStoresNothing) {
  SettingsView* settings = showInSheet(new SettingsView(store(), {&dialogs}));
  settings->selectPage(SettingsPage::keyboard);
  auto* keyboard = settings->pageContent()->findChild<KeyboardShortcutsSettingsSection*>();
  ASSERT_NE(keyboard, nullptr);
  // Return in a key field commits the key; it does not press "Done".
  store().isShowingSettings.set(true);
  // With isShowingSettings true, a Return that reached the default Done button would turn it
  // false, and the check below would see it.
  QLineEdit* field = keyboard->row(A::heading1)->keyField();
  field->setText("j");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(field, &press);
  settle();
  EXPECT_TRUE(store().isShowingSettings.peek());
  EXPECT_EQ(binding(A::heading1).key, u"j");
  // The key b belongs to Bold, so the change waits as pending instead of being stored. The
  // question is put later, from the event loop, so settle() must not run before the page is left,
  // or the alert would appear.
  keyboard->applyShortcutChange(A::find, {u"b", {M::command}});
  ASSERT_TRUE(keyboard->pendingShortcutChange());
  settings->selectPage(SettingsPage::general);
  settings->selectPage(SettingsPage::keyboard);
  settle();
  EXPECT_TRUE(dialogs.alerts().empty());
  EXPECT_EQ(binding(A::find), (AppKeyBinding{u"f", {M::command}}));
  // The section is looked up again because the earlier pointer belongs to the page that was left.
  EXPECT_FALSE(settings->pageContent()->findChild<KeyboardShortcutsSettingsSection*>()->pendingShortcutChange());
}

// The row is tested alone: its callback only records proposals and nothing answers them, so the
// row must keep its current binding until setShortcut() is called.
TEST(ShortcutEditorRowTest, DraftsAndTogglesProposeAsTheWriterMeantThem) {
  testing::settingsApplication();
  std::vector<AppKeyBinding> proposed;
  ShortcutEditorRow row(A::markdownBold, {u"b", {M::command}}, [&](const AppKeyBinding& b) { proposed.push_back(b); });
  row.show();

  row.commitKeyDraft();
  EXPECT_TRUE(proposed.empty()) << "leaving an untouched field proposes nothing";

  struct Case {
    QString typed;
    std::u16string normalized;
  };
  // The row hands over the raw text and leaves the clean-up to normalized(): "command" comes down
  // to its first letter, c, while the named key Escape loses its spaces and its capital but stays
  // whole.
  for (const Case& c : {Case{"command", u"c"}, Case{" Escape ", u"escape"}}) {
    row.keyField()->setText(c.typed);
    row.commitKeyDraft();
    ASSERT_FALSE(proposed.empty());
    EXPECT_EQ(proposed.back().key, c.typed.toStdU16String()) << "the row proposes the text as typed";
    EXPECT_EQ(proposed.back().normalized().key, c.normalized);
    EXPECT_EQ(row.keyField()->text(), "b") << "the field shows the current key until the store answers";
  }

  row.keyField()->setText("x");
  // The draft x is still in the field, yet the proposal keeps b and only adds shift; mixing in the
  // draft would commit a key the writer has not confirmed.
  row.toggleModifier(M::shift);
  EXPECT_EQ(proposed.back(), (AppKeyBinding{u"b", {M::command, M::shift}})) << "the stored key, not the draft";

  row.setShortcut({u"escape", {M::command}});
  EXPECT_EQ(row.bindingLabel()->text(), "Ctrl+Esc");
  EXPECT_EQ(row.keyField()->text(), "escape") << "a new key replaces the draft";
  row.keyField()->setText("y");
  // The key is escape before and after, so the draft y survives; the earlier change from b to
  // escape was a new key and overwrote the x.
  row.setShortcut({u"escape", {M::command, M::option}});
  EXPECT_EQ(row.keyField()->text(), "y") << "a change of modifiers alone keeps the draft";
  EXPECT_TRUE(row.modifierToggle(M::option)->isChecked());
}

}  // namespace
}  // namespace wrenloft
