/*
 * Runs the marker commands through an editor view and store that EditorFixture builds anew for
 * each case. A command is posted to the store and the harness queue is run before text, selection,
 * alerts, status and clipboard are checked. An alert's answer is set before the command is posted.
 * The last test calls the finding and location functions directly. A Range16 is a start and a
 * length in UTF-16 units.
 */
#include <gtest/gtest.h>

#include "editor/command_text.h"
#include "editor_command_test_support.h"

namespace wrenloft::testing {
namespace {

using Kind = EditorTextCommand::Kind;
using platform::Range16;

struct MarkerCase {
  const char* name;
  std::u16string text;
  Range16 selection;
  Kind command;
  std::u16string expectedText;
  Range16 expectedSelection;
};

TEST(MarkerCommandsTest, InsertAndGoToMarkers) {
  // Markers at 0 and 9; "%%" after text on its line is none.
  const std::u16string marked = u"%%\none\n  %% two\nthree %% no\n";
  const std::vector<MarkerCase> cases = {
      {"insert at the caret", u"ab", {1, 0}, Kind::insertMarker, u"a%%b", {3, 0}},
      {"insert over a selection", u"abc", {1, 1}, Kind::insertMarker, u"a%%c", {3, 0}},
      {"next skips the marker at the caret", marked, {0, 0}, Kind::goToNextMarker, marked, {9, 0}},
      {"next after the last wraps", marked, {9, 0}, Kind::goToNextMarker, marked, {0, 0}},
      {"previous", marked, {20, 0}, Kind::goToPreviousMarker, marked, {9, 0}},
      {"previous before the first wraps", marked, {0, 0}, Kind::goToPreviousMarker, marked, {9, 0}},
      {"no markers: nothing", u"a %% b", {1, 0}, Kind::goToNextMarker, u"a %% b", {1, 0}},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    postEditorText(*e.store, EditorTextCommand::of(c.command));
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.view().string(), c.expectedText);
    EXPECT_EQ(e.view().selectedRange(), c.expectedSelection);
    // Only the insertions change the text. One undo must take back the whole edit, including the
    // "b" that the marker replaced in "abc".
    if (c.expectedText != c.text) {
      e.view().undo();
      EXPECT_EQ(e.view().string(), c.text);
    }
  }
}

TEST(MarkerCommandsTest, ClearAllMarkersAsksFirstAndKeepsTheCaretOnItsText) {
  // expectedSelection allows for the units deleted before it. In the first row the "%%\n" line
  // takes 3 and the prefixed "%%" takes 2, so the caret goes from 16 to 11. In the second, the
  // selection from 1 to 6 loses the 3 units inside it and ends at 3.
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    std::string informative;
    std::u16string expectedText;
    Range16 expectedSelection;
  };
  const std::vector<Case> cases = {
      {"two markers", u"%%\nline\n%% keep\n", {16, 0},
       "This will remove 2 markers. Marker-only lines will be deleted; marker-prefixed lines will keep their text.",
       u"line\n keep\n", {11, 0}},
      {"one marker", u"a\n%%\nb", {1, 5},
       "This will remove 1 marker. Marker-only lines will be deleted; marker-prefixed lines will keep their text.",
       u"a\nb", {1, 2}},
      {"indented marker", u"x\n\t%%y", {6, 0},
       "This will remove 1 marker. Marker-only lines will be deleted; marker-prefixed lines will keep their text.",
       u"x\n\ty", {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    e.dialogs.chooseButton("Clear Markers");
    postEditorText(*e.store, EditorTextCommand::of(Kind::clearAllMarkers));
    e.harness.queue.runUntilIdle();
    // Fatal on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(e.dialogs.alerts().size(), 1u);
    const platform::AlertRequest& alert = e.dialogs.alerts().front();
    EXPECT_EQ(alert.message, "Clear All Markers?");
    EXPECT_EQ(alert.informativeText, c.informative);
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Clear Markers");
    EXPECT_EQ(alert.buttons[1].title, "Cancel");
    EXPECT_EQ(e.view().string(), c.expectedText);
    EXPECT_EQ(e.view().selectedRange(), c.expectedSelection);
    EXPECT_EQ(e.store->editorSelection.peek(), c.expectedSelection);
    e.harness.queue.runUntilIdle();
    // A single undo brings back both markers of the first row.
    e.view().undo();
    EXPECT_EQ(e.view().string(), c.text);
  }
}

TEST(MarkerCommandsTest, ClearAllMarkersCancelledOrWithoutMarkersChangesNothing) {
  EditorFixture e(u"%%\ntext");
  postEditorText(*e.store, EditorTextCommand::of(Kind::clearAllMarkers));  // unanswered: Cancel
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.dialogs.alerts().size(), 1u);
  EXPECT_EQ(e.view().string(), u"%%\ntext");

  EditorFixture none(u"mid %% sentence");
  postEditorText(*none.store, EditorTextCommand::of(Kind::clearAllMarkers));
  none.harness.queue.runUntilIdle();
  EXPECT_TRUE(none.dialogs.alerts().empty());
}

TEST(MarkerCommandsTest, CopyFromMarkerReportsOneStatusAndPutsTheTextOnTheClipboard) {
  // A chunk starts on the next line after a marker-only line, but right behind the "%%" of a
  // prefixed one, at 4 in "a\n%% rest\nb". In the fourth row the caret at 4 stands before the
  // break and the chunk could begin only at 5, so nothing is copied.
  struct Case {
    const char* name;
    std::u16string text;
    Range16 selection;
    std::u16string status;
    std::u16string copied;  // empty: the clipboard keeps what it had
    Range16 selectionAfter;
  };
  const std::vector<Case> cases = {
      {"selection", u"abc", {1, 1}, u"Copied selection.", u"b", {1, 1}},
      {"chunk after a marker-only line", u"intro\n%%\nchunk one\nmore", {23, 0}, u"Copied chunk from marker.",
       u"chunk one\nmore", {9, 14}},
      {"chunk after a prefixed marker", u"a\n%% rest\nb", {11, 0}, u"Copied chunk from marker.", u" rest\nb", {4, 7}},
      {"caret right after a marker-only line's marker", u"a\n%%\nb", {4, 0}, u"Nothing to copy.", u"", {4, 0}},
      {"no marker: the paragraph", u"first para\nsecond", {0, 0}, u"No marker found; copied current paragraph.",
       u"first para\n", {0, 0}},
      {"empty text", u"", {0, 0}, u"Nothing to copy.", u"", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    // Known contents let the rows with an empty copied show that the clipboard was left as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    postCopyChunk(*e.store);
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.store->statusMessage.peek(), c.status);
    EXPECT_EQ(clipboardText(), c.copied.empty() ? u"before" : c.copied);
    EXPECT_EQ(e.view().selectedRange(), c.selectionAfter);
    EXPECT_EQ(e.view().string(), c.text);
  }
}

TEST(MarkerCommandsTest, MarkerFinding) {
  // The lines cover units 0 to 2, 3 to 10 with the CRLF, 11 to 16 and 17 to 18. A marker holds the
  // range of its "%%", its line's range with the break, and whether it is marker-only.
  const std::vector<editor::ChunkMarker> markers = editor::findChunkMarkers(u"%%\n \t%% x\r\nno %%\n%%");
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[0], (editor::ChunkMarker{{0, 2}, {0, 3}, true}));
  EXPECT_EQ(markers[1], (editor::ChunkMarker{{5, 2}, {3, 8}, false}));
  EXPECT_EQ(markers[2], (editor::ChunkMarker{{17, 2}, {17, 2}, true}));
  // Units deleted before the location are subtracted: 10 - 2 - 3 = 5. A location inside a deletion
  // falls to its start, so 1 becomes 0.
  EXPECT_EQ(editor::locationAfterDeletions(10, {{6, 2}, {0, 3}}), 5);
  EXPECT_EQ(editor::locationAfterDeletions(1, {{0, 3}}), 0);
}

}  // namespace
}  // namespace wrenloft::testing
