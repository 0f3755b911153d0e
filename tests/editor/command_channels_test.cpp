/*
 * Checks how commands posted to the store reach the editor's text. A post stores a command and
 * raises that channel's counter; running the queue lets the editor act on it, and the test then
 * reads the view, the store or the recorded reports. The tests cover applying once, a counter that
 * arrives before its command, the order of channels within a pass, a second editor on the same
 * store, and guarded edits that report their outcome. The queue must run after a post and before
 * the view is read.
 */
#include <gtest/gtest.h>

#include "editor_command_test_support.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;

TEST(CommandChannelsTest, EachPostAppliesOnceAndAPassWithoutANewCounterNothing) {
  EditorFixture e(u"x");
  // With nothing selected, inline code inserts its placeholder at the caret: "x" becomes
  // "x`code`". The caret is then moved to the end so that the second placeholder follows the
  // first.
  e.view().setSelectedRange({1, 0});
  postMarkdown(*e.store, MarkdownCommand::of(MarkdownCommand::Kind::inlineCode));
  e.harness.queue.runUntilIdle();
  e.view().setSelectedRange({e.view().length(), 0});
  postMarkdown(*e.store, MarkdownCommand::of(MarkdownCommand::Kind::inlineCode));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"x`code``code`");
  // The counter has not moved since the last post, so a pass that replayed the command would show
  // up as a third placeholder.
  for (int i = 0; i < 3; ++i) e.host->updateNow();
  EXPECT_EQ(e.view().string(), u"x`code``code`");
}

TEST(CommandChannelsTest, ACounterWithoutItsCommandWaitsForIt) {
  EditorFixture e(u"x");
  // The counter is raised by hand with no command stored, which must leave the text as it is.
  e.store->pendingMarkdownCommandID.set(1);
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"x");
  e.view().setSelectedRange({0, 0});
  // Only the command changes here and the counter stays at 1. It still applies, so the earlier
  // pass can't have marked counter 1 as handled.
  e.store->pendingMarkdownCommand.mutate([](auto& pending) { pending = MarkdownCommand::of(MarkdownCommand::Kind::italic); });
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"*italic text*x");
}

TEST(CommandChannelsTest, ChannelsOfOnePassRunInOrderEachOnTheTextTheOneBeforeLeft) {
  std::vector<GuardedReport> reports;
  EditorFixture e(u"hello world", recordingGuardedReports(reports));
  e.view().setSelectedRange({0, 5});
  postMarkdown(*e.store, MarkdownCommand::of(MarkdownCommand::Kind::bold));
  // Computed for the text after the bold: it only applies if the formatting ran first.
  WritingReviewEditCommand edit;
  // Bold puts two asterisks on each side of "hello", which moves "world" from 6 to 10.
  edit.targetRange = {10, 5};
  edit.expectedText = u"world";
  edit.replacement = u"there";
  // Both posts are made before the queue runs, so they wait together for the same pass.
  postReviewEdit(*e.store, edit);
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"**hello** there");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, u"Writing review suggestion applied.");
  EXPECT_EQ(reports[0].updatedText, u"**hello** there");
}

TEST(CommandChannelsTest, ANewEditorReplaysNothingPostedBeforeIt) {
  std::vector<GuardedReport> reports;
  EditorFixture e(u"abc", recordingGuardedReports(reports));
  postMarkdown(*e.store, MarkdownCommand::of(MarkdownCommand::Kind::bold));
  postEditorText(*e.store, EditorTextCommand::of(EditorTextCommand::Kind::insertMarker));
  postCopyChunk(*e.store);
  e.harness.queue.runUntilIdle();
  const std::u16string afterFirst = e.view().string();
  e.harness.advance(1.0);  // the text reaches the store
  ASSERT_EQ(e.store->currentEditorBody(), afterFirst);
  // The status is emptied so that a message from a replayed command would be noticed below.
  e.store->statusMessage.set(u"");

  // The new editor meets a store whose three counters still stand where the posts left them; it
  // must take those values as already handled.
  e.make();
  e.harness.queue.runUntilIdle();
  e.host->updateNow();
  EXPECT_EQ(e.view().string(), afterFirst);
  EXPECT_EQ(e.store->statusMessage.peek(), u"");
}

TEST(CommandChannelsTest, AnAppliedGuardedEditIsNotUndoneByTheOlderBindingOfItsPass) {
  std::vector<GuardedReport> reports;
  EditorFixture e(u"one two", recordingGuardedReports(reports));
  e.view().setSelectedRange({4, 3});
  // "three" replaces "two" at 4, so the selection becomes {4, 5}. The binding of that pass still
  // says "one two", and accepting it would bring the old word back.
  postClunker(*e.store, {{4, 3}, u"two", u"three", true});
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"one three");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, u"Clunker suggestion applied.");
  EXPECT_EQ(reports[0].selectedRange, (Range16{4, 5}));
  EXPECT_EQ(e.view().selectedRange(), (Range16{4, 5}));
}

TEST(CommandChannelsTest, TogglesFlipTheViewsSwitchesAndCaseCommandsMapTheWordAtTheCaret) {
  EditorFixture e(u"straße and more");
  // The starting value is read rather than assumed, so the test holds whichever way the switch is
  // set at first.
  const bool quotes = e.view().textCheckingSwitches().automaticQuoteSubstitution;
  postEditorText(*e.store, EditorTextCommand::of(EditorTextCommand::Kind::toggleAutomaticQuoteSubstitution));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().textCheckingSwitches().automaticQuoteSubstitution, !quotes);

  struct Case {
    EditorTextCommand::Kind kind;
    std::u16string text;
    Range16 selection;
    std::u16string expected;
  };
  // An empty selection at 2 stands for the whole word, and "ß" grows to "SS". A real selection
  // limits the change: {0, 3} lowers only "STR", while {7, 8} capitalizes both words it covers.
  const std::vector<Case> cases = {
      {EditorTextCommand::Kind::uppercase, u"straße and more", {2, 0}, u"STRASSE and more"},
      {EditorTextCommand::Kind::capitalize, u"straße and more", {7, 8}, u"straße And More"},
      {EditorTextCommand::Kind::lowercase, u"STRASSE and more", {0, 3}, u"strASSE and more"},
  };
  for (const Case& c : cases) {
    EditorFixture f(c.text);
    f.view().setSelectedRange(c.selection);
    postEditorText(*f.store, EditorTextCommand::of(c.kind));
    f.harness.queue.runUntilIdle();
    EXPECT_EQ(f.view().string(), c.expected);
    // One undo must restore the whole text, even where the word changed length.
    f.view().undo();
    EXPECT_EQ(f.view().string(), c.text);
  }
}

}  // namespace
}  // namespace wrenloft::testing
