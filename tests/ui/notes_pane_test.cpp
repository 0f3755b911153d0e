// The notes pane: typing keeps every line break and no-break space, the size buttons stop at
// 11 and 32, the close button hides the pane, and the pane takes the focus when it opens.

#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

#include "platform/text/qt/text_view.h"
#include "ui/button_styles.h"
#include "ui/notes_pane.h"
#include "ui/surface_test_support.h"

namespace wrenloft::testing {
namespace {

struct NotesFixture : SurfaceFixture {
  NotesFixture() {
    pane = std::make_unique<NotesPane>(*store, harness.queue);
    pane->resize(400, 600);
    pane->show();
  }
  // The pane goes first, while the store and the queue it was given by reference are still alive
  // in the base fixture.
  ~NotesFixture() { pane.reset(); }
  std::unique_ptr<NotesPane> pane;
};

TEST(NotesPaneTest, ATypedCharacterKeepsCrLfAndNoBreakSpacesByteForByte) {
  NotesFixture f;
  // Mixes CR LF, a no-break space, a lone CR and a trailing line separator. If the editor folded
  // one of them into a plain newline or space, the comparison after typing would show it.
  const std::u16string notes = u"First\r\nSecond\u00A0line\rThird\u2028";
  f.store->updateNotes(notes);
  f.settle();
  platform::TextView& editor = f.pane->editor();
  EXPECT_EQ(editor.string(), notes);
  // An empty selection at the full length, counted in UTF-16 units, puts the caret behind the line
  // separator, so the typed character is appended.
  editor.setSelectedRange({static_cast<int64_t>(notes.size()), 0});
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&editor, &press);
  EXPECT_EQ(f.store->document.peek().notes, notes + u"x");

  editor.selectAll();
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(&editor, &erase);
  EXPECT_EQ(f.store->document.peek().notes, u"") << "an emptied editor hands over an empty text";
}

TEST(NotesPaneTest, SizeButtonsStepByOnePointWithin11And32) {
  struct Case {
    double stored;
    double delta;
    double expected;
  };
  // The step is taken first and the result is then limited, so a stored size outside the range
  // lands on a bound: 40 - 1 = 39 gives 32, and 5 + 1 = 6 gives 11.
  const Case cases[] = {{11, -1, 11}, {32, +1, 32}, {15, +1, 16}, {15, -1, 14}, {40, -1, 32}, {5, +1, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(NotesPane::steppedFontSize(c.stored, c.delta), c.expected) << c.stored << " " << c.delta;
  }
  NotesFixture f;
  // Starting on the upper bound, the larger button must leave 32 alone, and the smaller one must
  // then give 31 at once, with no hidden surplus to work off first.
  f.store->notesFontSize.set(32);
  f.pane->largerButton().click();
  EXPECT_EQ(f.store->notesFontSize.peek(), 32);
  f.pane->smallerButton().click();
  f.settle();
  EXPECT_EQ(f.store->notesFontSize.peek(), 31);
  EXPECT_EQ(f.pane->editor().font().pixelSize, 31) << "the editor font follows the store";
}

TEST(NotesPaneTest, OpensWithTheFocusOnTheNextTurnAndCloseHidesIt) {
  NotesFixture f;
  f.store->isShowingNotes.set(true);
  // Setting the flag does not move the focus by itself. The move waits in the queue, and one turn
  // is enough to carry it out.
  EXPECT_NE(f.pane->focusWidget(), &f.pane->editor());
  f.harness.queue.runOneTurn();
  EXPECT_EQ(f.pane->focusWidget(), &f.pane->editor());
  EXPECT_EQ(f.pane->closeButton().symbol(), "xmark") << "the close button is the bars' own symbol";
  EXPECT_TRUE(f.pane->closeButton().text().isEmpty());
  EXPECT_FALSE(f.pane->titleSymbol().pixmap().isNull()) << "the title shows its note symbol";
  // The click goes through the store: it clears the flag and leaves a status message.
  f.pane->closeButton().click();
  EXPECT_FALSE(f.store->isShowingNotes.peek());
  EXPECT_EQ(f.store->statusMessage.peek(), u"Notes hidden.");
}

}  // namespace
}  // namespace wrenloft::testing
