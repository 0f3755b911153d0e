// The find panel, opened from the bottom bar: its status line, Return and the match buttons
// stepping through the matches, replacing one match or all (asking first from six on), closing
// by Escape or its button, and the focus coming back when find is asked for again.

#include "ui/find_popover.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "platform/ui/kit/controls.h"

#include <gtest/gtest.h>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/popover.h"
#include "ui/bottom_bar_test_support.h"
#include "ui/button_styles.h"
#include "ui/label_text_test_support.h"
#include "ui/writer_bottom_bar.h"

namespace wrenloft::testing {
namespace {

// Opens the bar with its find panel already up. The request goes through the store, and settle()
// lets the bar act on it, so a test can use panel() as soon as the fixture exists.
struct FindFixture : BarFixture {
  FindFixture() {
    bar = std::make_unique<WriterBottomBar>(*store, services());
    bar->resize(1300, WriterBottomBar::kHeight);
    bar->show();
    store->showFind();
    settle();
  }
  // The bar was built on the store and services of the base, so it goes first, while both still
  // exist.
  ~FindFixture() { bar.reset(); }
  FindPopover& panel() { return *bar->findPanel(); }
  std::unique_ptr<WriterBottomBar> bar;
};

TEST(FindPopoverTest, StatusLineAndStepping) {
  FindFixture f;
  ASSERT_NE(f.bar->findPanel(), nullptr);
  f.setText(u"a cat, a cat, a cat, a cat, a cat, a cat, a cat and one dog");
  EXPECT_EQ(f.panel().statusText(), "Search ignores Markdown markers.");
  // Three spaces count as no query: the hint stays where a match count would stand, and neither
  // step button can be pressed.
  f.search(u"   ");
  EXPECT_EQ(f.panel().statusText(), "Search ignores Markdown markers.");
  EXPECT_FALSE(f.panel().nextButton()->isEnabled());
  EXPECT_FALSE(f.panel().previousButton()->isEnabled());

  f.search(u"dog");
  f.store->activeSearchMatchIndex.set(-1);
  f.settle();
  EXPECT_EQ(f.panel().statusText(), "1 matches");

  // Typing in the field searches; Return steps on.
  QTest::keyClicks(f.panel().searchField(), "x");
  // Selecting first makes "cat" replace what the field holds; otherwise the letters would be added
  // to the earlier text and the search would be for something else.
  f.panel().searchField()->selectAll();
  QTest::keyClicks(f.panel().searchField(), "cat");
  f.settle();
  EXPECT_EQ(f.store->searchText.peek(), u"cat");
  ASSERT_EQ(f.store->searchMatchCount(), 7);
  // The text has seven cats. Typing leaves the first match active at index 0, Return moves to
  // index 1, and the status line counts from one, so it reads 2 of 7.
  QTest::keyClick(f.panel().searchField(), Qt::Key_Return);
  f.settle();
  EXPECT_EQ(f.panel().statusText(), "2 of 7 matches");

  // Next wraps from the last to the first; previous with none active goes to the last.
  f.store->activeSearchMatchIndex.set(6);
  f.panel().nextButton()->click();
  EXPECT_EQ(f.store->activeSearchMatchIndex.peek(), 0);
  f.store->activeSearchMatchIndex.set(-1);
  f.panel().previousButton()->click();
  EXPECT_EQ(f.store->activeSearchMatchIndex.peek(), 6);
  // Stepping also selects the match in the editor, here the range at index 6, the last of seven.
  EXPECT_EQ(f.store->editorSelection.peek(), f.store->searchMatchRanges.peek()[6]);
}

TEST(FindPopoverTest, TheHintShowsWholeInThePanelsNarrowRow) {
  FindFixture f;
  // showsWholeText() measures against the room the layout gave the label, so pending layout events
  // have to run before it.
  QCoreApplication::processEvents();
  QLabel* hint = labelShowing(f.panel(), QStringLiteral("Search ignores Markdown markers."));
  ASSERT_NE(hint, nullptr);
  EXPECT_LE(f.panel().width(), WriterBottomBar::kFindPopoverWidth);
  EXPECT_TRUE(showsWholeText(*hint)) << hint->contentsRect().width() << " x " << hint->contentsRect().height();
}

TEST(FindPopoverTest, ReplaceAllAsksFromSixMatchesOn) {
  FindFixture f;
  f.store->isShowingFindReplaceControls.set(true);
  f.settle();
  EXPECT_TRUE(f.panel().replaceSection()->isVisibleTo(&f.panel()));

  // Five: at once.
  f.setText(u"x x x x x");
  f.search(u"x");
  f.store->searchReplacementText.set(u"y");
  f.panel().replaceAllButton()->click();
  f.settle();
  EXPECT_TRUE(f.harness.base.dialogs.alerts().empty());
  ASSERT_TRUE(f.store->pendingEditorTextCommand.peek());
  EXPECT_EQ(f.store->pendingEditorTextCommand.peek()->ranges.size(), 5u);
  // Kept to tell a new command from the old one: the ID must stay at this value after Cancel and
  // go up by one after the confirmed replacement.
  const std::int64_t sent = f.store->pendingEditorTextCommandID.peek();

  // Six: "Cancel" leaves the text alone.
  f.setText(u"x x x x x x");
  f.search(u"x");
  f.harness.base.dialogs.chooseButton("Cancel");
  f.panel().replaceAllButton()->click();
  f.settle();
  ASSERT_EQ(f.harness.base.dialogs.alerts().size(), 1u);
  const platform::AlertRequest& question = f.harness.base.dialogs.alerts()[0];
  EXPECT_EQ(question.message, "Replace all matches?");
  EXPECT_EQ(question.informativeText,
            "This will replace every current match in this document. Undo remains available from the editor.");
  const std::vector<platform::DialogButton> buttons{{"Replace 6 Matches", platform::DialogButtonRole::destructive},
                                                    {"Cancel", platform::DialogButtonRole::cancel}};
  EXPECT_EQ(question.buttons, buttons);
  // The command for five matches can still be pending here, so an unchanged ID, not an empty
  // command, shows that Cancel sent nothing.
  EXPECT_EQ(f.store->pendingEditorTextCommandID.peek(), sent) << "nothing handed to the editor";

  f.harness.base.dialogs.chooseButton("Replace 6 Matches");
  f.panel().replaceAllButton()->click();
  f.settle();
  // One step up for six ranges: the whole replacement goes to the editor as a single command.
  EXPECT_EQ(f.store->pendingEditorTextCommandID.peek(), sent + 1);
  EXPECT_EQ(f.store->pendingEditorTextCommand.peek()->ranges.size(), 6u);
  EXPECT_EQ(f.store->statusMessage.peek(), u"Replacing 6 search matches.");
  EXPECT_TRUE(f.bar->findPopover().isPresented()) << "the panel stays open";
}

TEST(FindPopoverTest, ReplaceTheActiveMatchOrSayThereIsNone) {
  FindFixture f;
  f.setText(u"one two one");
  f.search(u"one");
  f.store->searchReplacementText.set(u"1");
  // Index 1 is the second "one", which starts at offset 8 of the text. The editor's selection is
  // not on it yet, so the first replace() selects it, and the second finds it selected and sends
  // the command.
  f.store->activeSearchMatchIndex.set(1);
  // A match the editor does not show selected is shown first, unchanged.
  const auto commands = f.store->pendingEditorTextCommandID.peek();
  f.panel().replace();
  EXPECT_EQ(f.store->pendingEditorTextCommandID.peek(), commands);
  EXPECT_EQ(f.store->editorSelection.peek(), f.store->searchMatchRanges.peek()[1]);
  EXPECT_TRUE(f.store->pendingEditorSelectionShouldScroll.peek());
  f.panel().replace();
  ASSERT_TRUE(f.store->pendingEditorTextCommand.peek());
  EXPECT_EQ(*f.store->pendingEditorTextCommand.peek(),
            EditorTextCommand::replaceSearchMatch(f.store->searchMatchRanges.peek()[1], u"1"));
  EXPECT_EQ(f.store->statusMessage.peek(), u"Replacing current match.");

  // The text has no "three", so no match is active and replace() has just a status message to
  // give.
  f.search(u"three");
  f.panel().replace();
  EXPECT_EQ(f.store->statusMessage.peek(), u"No current search match to replace.");
}

TEST(FindPopoverTest, EscapeAndTheCloseButtonBothClearAndClose) {
  const std::function<void(FindPopover&)> closers[] = {
      [](FindPopover& panel) { QTest::keyClick(panel.searchField(), Qt::Key_Escape); },
      [](FindPopover& panel) { panel.closeButton()->click(); },
  };
  for (const auto& close : closers) {
    // A new fixture for each closer, since the first one has emptied the find state that the
    // second must clear by itself.
    FindFixture f;
    f.setText(u"word word");
    f.search(u"word");
    f.store->searchReplacementText.set(u"term");
    f.store->isShowingFindReplaceControls.set(true);
    f.settle();
    close(f.panel());
    f.settle();
    EXPECT_FALSE(f.store->isShowingFind.peek());
    EXPECT_EQ(f.store->searchText.peek(), u"");
    EXPECT_EQ(f.store->searchReplacementText.peek(), u"");
    EXPECT_TRUE(f.store->searchMatchRanges.peek().empty());
    EXPECT_FALSE(f.store->isShowingFindReplaceControls.peek());
    EXPECT_FALSE(f.bar->findPopover().isPresented());
  }
}

TEST(FindPopoverTest, TheFindCommandWhileOpenRefocusesTheField) {
  FindFixture f;
  FindPopover& panel = f.panel();
  // focusWidget() on the panel names the child that last took the focus within it, which holds
  // even where the window is not the active one.
  EXPECT_EQ(panel.focusWidget(), panel.searchField()) << "the field takes the focus on the next turn";
  panel.replaceDisclosure()->header()->setFocus();
  f.settle();
  ASSERT_NE(panel.focusWidget(), panel.searchField());
  f.store->showFind();
  f.settle();
  EXPECT_EQ(panel.focusWidget(), panel.searchField());
  EXPECT_EQ(f.bar->findPanel(), &panel) << "the same panel, not a new one";
}

TEST(FindPopoverTest, TheTitleAndItsSymbolTakeThePrimaryColourOfTheScheme) {
  FindFixture f;
  for (const bool dark : {true, false}) {
    f.bar->setDarkAppearance(dark);
    const QColor primary = platform::toQColor(primaryLabelColor(), dark);
    // sameInk() lets each channel differ by up to 3, as drawing the symbol blends and rounds; the
    // label's colour comes straight from its palette and must match exactly.
    EXPECT_TRUE(sameInk(symbolInk(f.panel().titleSymbol()), primary)) << dark;
    EXPECT_EQ(textInk(f.panel().titleLabel()), primary);
  }
}

}  // namespace
}  // namespace wrenloft::testing
