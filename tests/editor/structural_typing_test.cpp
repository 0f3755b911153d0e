/*
 * Presses tab, backtab, return and backspace in a text view and checks what each does to the text
 * and the selection. Tables of cases run through an EditorFixture: select, press the key, compare,
 * and for the structural commands undo once and compare again. The remaining tests cover keys that
 * get no structural edit, carets moved into a line's indentation, and the style request that
 * follows a command. Range16 values are a location and a length in UTF-16 units, so {3, 0} is a
 * caret.
 */
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;

// The three arguments of EditorFixture::key, in order. The text is empty for keys that insert
// nothing themselves.
struct KeyStroke {
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};
const KeyStroke kTab{Qt::Key_Tab, Qt::NoModifier, "\t"};
const KeyStroke kBacktab{Qt::Key_Backtab, Qt::ShiftModifier, ""};
const KeyStroke kReturn{Qt::Key_Return, Qt::NoModifier, "\r"};
// Bound to the Backspace key, so it removes units before the caret: in the cases below a caret at
// 4 ends at 0.
const KeyStroke kDelete{Qt::Key_Backspace, Qt::NoModifier, ""};

TEST(StructuralTypingTest, KeysInIndentedCodeAreEachOneUndoStep) {
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    KeyStroke key;
    std::u16string expected;
    Range16 expectedSelection;
  };
  // The selection moves with the text it covers. For the three lines, the tab put before "a"
  // pushes the start from 0 to 1, and the two tabs inside the selection stretch its length from 5
  // to 7. Backspace goes back to a multiple of four blanks: from 4 to 0, but from 5 only to 4.
  const std::vector<Case> cases = {
      {"tab indents the caret's line", u"abcdef", {3, 0}, kTab, u"\tabcdef", {4, 0}},
      {"tab indents three selected lines", u"a\nb\nc", {0, 5}, kTab, u"\ta\n\tb\n\tc", {1, 7}},
      {"backtab removes two blanks", u"  x", {3, 0}, kBacktab, u"x", {1, 0}},
      {"backtab removes only the tab", u"\t  x", {4, 0}, kBacktab, u"  x", {3, 0}},
      {"backtab from inside four blanks", u"    code", {2, 0}, kBacktab, u"code", {0, 0}},
      {"return continues a tab-indented line", u"\tcode", {5, 0}, kReturn, u"\tcode\n\t", {7, 0}},
      {"return splits with the line's unit", u"    ab", {5, 0}, kReturn, u"    a\n    b", {10, 0}},
      {"return on a blank indented line", u"x\n    ", {6, 0}, kReturn, u"x\n", {2, 0}},
      {"delete after four blanks", u"    x", {4, 0}, kDelete, u"x", {0, 0}},
      {"delete after five blanks", u"     x", {5, 0}, kDelete, u"    x", {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    // Runs what opening the text and selecting have queued, so it cannot mix with the effects of
    // the key.
    e.harness.queue.runUntilIdle();
    e.key(c.key.key, c.key.modifiers, c.key.text);
    EXPECT_EQ(e.view().string(), c.expected);
    EXPECT_EQ(e.view().selectedRange(), c.expectedSelection);
    // The command wrote its selection to the store at once.
    EXPECT_EQ(e.store->editorSelection.peek(), c.expectedSelection);
    // Stays below the store check: drained any earlier, a selection written late from the queue
    // would pass as well.
    e.harness.queue.runUntilIdle();
    // A single undo must restore the whole text, so an indent of three lines recorded as three
    // steps would fail.
    e.view().undo();
    EXPECT_EQ(e.view().string(), c.text);
  }
}

TEST(StructuralTypingTest, KeysTheEditorLeavesToTheTextView) {
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    KeyStroke key;
    std::u16string expected;
  };
  // With "\n    " added the text has 200,005 units and the caret sits at its end. Return then adds
  // a bare line feed, while the short texts above get their indentation repeated.
  const std::u16string large = proseOfLength(200'000);
  const std::vector<Case> cases = {
      {"backtab on an unindented line", u"abc", {1, 0}, kBacktab, u"abc"},
      {"return in prose", u"ab", {1, 0}, kReturn, u"a\nb"},
      {"return after four blanks in a large text", large + u"\n    ", {200'005, 0}, kReturn, large + u"\n    \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    e.key(c.key.key, c.key.modifiers, c.key.text);
    // Compared inside EXPECT_TRUE, so a failure does not print two strings of 200,000 units.
    EXPECT_TRUE(e.view().string() == c.expected);
  }
}

TEST(StructuralTypingTest, TheCaretStaysOutOfACodeLinesIndentation) {
  EditorFixture e(u"\tcode\nplain");
  // Starts on the plain line, so the next call brings the caret into the code line from outside.
  // Location 0 lies before the tab and becomes 1; location 6 starts "plain", which has no
  // indentation, and stays.
  e.view().setSelectedRange({8, 0});
  e.view().setSelectedRange({0, 0});
  EXPECT_EQ(e.view().selectedRange(), (Range16{1, 0}));
  e.view().setSelectedRange({6, 0});
  EXPECT_EQ(e.view().selectedRange(), (Range16{6, 0}));
}

TEST(StructuralTypingTest, CommandsAskForAStylePassOfTheirParagraphs) {
  EditorFixture e(u"one\ntwo");
  e.view().setSelectedRange({5, 0});
  // Drops the requests made while opening and selecting, so that the count below covers the key
  // alone.
  e.styling->requests.clear();
  e.key(kTab.key, kTab.modifiers, kTab.text);
  ASSERT_FALSE(e.styling->requests.empty());
  // After the edit-local request of the change itself.
  ASSERT_EQ(e.styling->requests.size(), 2u);
  EXPECT_TRUE(e.styling->requests.front().isEditLocal);
  const StyleRequest& command = e.styling->requests.back();
  // "two" starts at 4 and has grown to four units with its tab, so the range is that of the
  // paragraph after the edit.
  EXPECT_EQ(command.range, (Range16{4, 4}));
  EXPECT_EQ(command.scope, LatencyStylePassScope::local);
  EXPECT_TRUE(command.requiresBaseReset);
  EXPECT_FALSE(command.isEditLocal);
  EXPECT_DOUBLE_EQ(command.delay, 0.02);
}

}  // namespace
}  // namespace wrenloft::testing
