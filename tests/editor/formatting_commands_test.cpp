/*
 * Posts markdown commands through the store to a live editor and checks the source text, the
 * selection and the undo that follow. Each case gets a fixture of its own, sets the selection,
 * posts the command and drains the work queue before reading results. Other tests cover a
 * read-only view, the style request recorded by the fixture's styling double, and the helpers that
 * pick rule line breaks and footnote numbers, which need no editor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/command_text.h"
#include "editor_command_test_support.h"
#include "platform/unicode/builtin_regex.h"

namespace wrenloft::testing {
namespace {

using Kind = MarkdownCommand::Kind;
using platform::Range16;

// Ranges are a location and a length in UTF-16 units. The expected selection refers to the text
// after the command: {2, 9} in "**bold text**" is the placeholder between the stars.
struct FormattingCase {
  const char* name;
  std::u16string text;
  Range16 selection;
  MarkdownCommand command;
  std::u16string expectedText;
  Range16 expectedSelection;
};

TEST(FormattingCommandsTest, EachCommandRewritesTheSourceSelectsWhatToTypeOverAndUndoesInOneStep) {
  // What follows the first header cell, so a case puts "| word" or "| Header" in front of it.
  const std::u16string table = u" | Header |\n| --- | --- |\n| Cell | Cell |";
  // Some expected numbers are derived. In "### Title\nnext" the range {0, 10} takes in the line
  // break. The numbered list gives b a 3 because the empty second line counts although it gets no
  // marker. After "word[^1]\n\n[^1]: " the note text starts at 4 + 4 + 2 + 6 = 16. A selection {5,
  // 9} in the two-unit "ab" shrinks to its end, so the placeholder starts at 2 + 2 = 4.
  const std::vector<FormattingCase> cases = {
      {"bold placeholder", u"", {0, 0}, MarkdownCommand::of(Kind::bold), u"**bold text**", {2, 9}},
      {"bold word", u"a word here", {2, 4}, MarkdownCommand::of(Kind::bold), u"a **word** here", {4, 4}},
      {"bold never toggles", u"**word**", {2, 4}, MarkdownCommand::of(Kind::bold), u"****word****", {4, 4}},
      {"blanks are wrapped", u"a   b", {1, 3}, MarkdownCommand::of(Kind::italic), u"a*   *b", {2, 3}},
      {"strikethrough", u"x", {0, 1}, MarkdownCommand::of(Kind::strikethrough), u"~~x~~", {2, 1}},
      {"inline code", u"", {0, 0}, MarkdownCommand::of(Kind::inlineCode), u"`code`", {1, 4}},
      {"code block", u"", {0, 0}, MarkdownCommand::of(Kind::codeBlock), u"```\ncode\n```", {4, 4}},
      {"link selects url", u"go here", {3, 4}, MarkdownCommand::of(Kind::link), u"go [here](url)", {10, 3}},
      {"heading 3 over heading 2", u"## Title\nnext", {4, 0}, MarkdownCommand::heading(3), u"### Title\nnext", {0, 10}},
      {"heading level 0 is 1", u"Title", {0, 0}, MarkdownCommand::heading(0), u"# Title", {0, 7}},
      {"heading level 9 is 6", u"Title", {0, 0}, MarkdownCommand::heading(9), u"###### Title", {0, 12}},
      {"heading on a blank line", u"one\n\ntwo", {4, 0}, MarkdownCommand::heading(1), u"one\n# Heading\ntwo", {6, 7}},
      {"heading on the empty last line", u"one\n", {4, 0}, MarkdownCommand::heading(1), u"one\n# Heading", {6, 7}},
      {"heading on an empty text", u"", {0, 0}, MarkdownCommand::heading(1), u"# Heading", {2, 7}},
      {"second quote marker", u"> a", {0, 0}, MarkdownCommand::of(Kind::blockquote), u"> > a", {0, 5}},
      {"task over a bullet", u"- item", {0, 0}, MarkdownCommand::of(Kind::taskList), u"- [ ] - item", {0, 12}},
      {"bullets skip empty lines", u"a\n\nb\n", {0, 4}, MarkdownCommand::of(Kind::bulletedList), u"- a\n\n- b\n", {0, 9}},
      {"numbers count empty lines", u"a\n\nb", {0, 4}, MarkdownCommand::of(Kind::numberedList), u"1. a\n\n3. b", {0, 10}},
      {"numbered placeholder", u"", {0, 0}, MarkdownCommand::of(Kind::numberedList), u"1. item", {3, 4}},
      {"body of a quoted task", u"> - [ ] task", {0, 0}, MarkdownCommand::of(Kind::body), u"task", {0, 4}},
      {"body of an ordered item", u"1. item", {0, 0}, MarkdownCommand::of(Kind::body), u"item", {0, 4}},
      {"four blanks make no heading", u"    # not", {0, 0}, MarkdownCommand::of(Kind::body), u"    # not", {0, 9}},
      {"table header from selection", u"  word\n", {0, 7}, MarkdownCommand::of(Kind::table), u"| word" + table, {2, 4}},
      {"table placeholder header", u"", {0, 0}, MarkdownCommand::of(Kind::table), u"| Header" + table, {2, 6}},
      {"footnote after reference 7", u"See[^7] x", {9, 0}, MarkdownCommand::of(Kind::footnote),
       u"See[^7] xtext[^8]\n\n[^8]: Footnote text", {9, 4}},
      {"footnote on a selection", u"word", {0, 4}, MarkdownCommand::of(Kind::footnote),
       u"word[^1]\n\n[^1]: Footnote text", {16, 13}},
      {"rule splits a line", u"abcd", {2, 0}, MarkdownCommand::of(Kind::horizontalRule), u"ab\n\n---\n\ncd", {9, 0}},
      {"rule in an empty text", u"", {0, 0}, MarkdownCommand::of(Kind::horizontalRule), u"---\n", {4, 0}},
      {"rule after a blank line", u"a\n\n", {3, 0}, MarkdownCommand::of(Kind::horizontalRule), u"a\n\n---\n", {7, 0}},
      {"stale selection is clamped", u"ab", {5, 9}, MarkdownCommand::of(Kind::bold), u"ab**bold text**", {4, 9}},
  };
  for (const FormattingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    postMarkdown(*e.store, c.command);
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.view().string(), c.expectedText);
    EXPECT_EQ(e.view().selectedRange(), c.expectedSelection);
    // The store must hold the same selection as the view, or later commands would work from
    // another range.
    EXPECT_EQ(e.store->editorSelection.peek(), c.expectedSelection);
    // A single undo has to restore the source even where the command writes in two places, as a
    // footnote does with its reference and its note.
    e.view().undo();
    EXPECT_EQ(e.view().string(), c.text);
  }
}

TEST(FormattingCommandsTest, EveryFormattingPatternCompiles) {
  EXPECT_TRUE(platform::compileAllBuiltinRegexes().empty());
}

TEST(FormattingCommandsTest, HorizontalRuleLineBreaks) {
  struct Case {
    std::u16string text;
    int64_t location, length;
    std::u16string rule;
  };
  // The rule wants a blank line between itself and neighbouring text, and breaks already there are
  // counted. In "a\nb" at 2 one break precedes, so one is added before and two after. Location 4
  // in "a\r\n\r\nb" lies between \r and \n: the blank line above is complete, and the \n left
  // behind supplies one of the two breaks below.
  const std::vector<Case> cases = {
      {u"", 0, 0, u"---\n"},         {u"ab", 1, 0, u"\n\n---\n\n"}, {u"a\nb", 2, 0, u"\n---\n\n"},
      {u"a\n\nb", 3, 0, u"---\n\n"}, {u"a\r\n\r\nb", 4, 0, u"---\n"}, {u"ab\n", 2, 0, u"\n\n---\n"},
  };
  for (const Case& c : cases) {
    // Narrowing each unit to a char is enough for the label because these texts are plain ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(editor::horizontalRuleText(c.location, c.length, c.text), c.rule);
  }
}

TEST(FormattingCommandsTest, FootnoteNumbersFollowTheHighestDecimalReference) {
  EXPECT_EQ(editor::nextFootnoteNumber(u""), 1);
  // The highest number counts, neither the last one nor how many there are: 12 gives 13.
  EXPECT_EQ(editor::nextFootnoteNumber(u"a[^2] b[^12] c[^3]"), 13);
  EXPECT_EQ(editor::nextFootnoteNumber(u"[^x] [^] [^ 4]"), 1);
  // A number past the integer range is not a number here.
  EXPECT_EQ(editor::nextFootnoteNumber(u"[^99999999999999999999] [^5]"), 6);
}

TEST(FormattingCommandsTest, RefusedEditChangesNothingAndIsNotRetried) {
  EditorFixture e(u"word");
  e.view().setSelectedRange({0, 4});
  e.view().setEditable(false);
  postMarkdown(*e.store, MarkdownCommand::of(Kind::bold));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"word");
  EXPECT_TRUE(e.styling->requests.empty());
  e.view().setEditable(true);
  // An update pass after the view is editable again would apply the command if it had been kept as
  // pending.
  e.host->updateNow();
  EXPECT_EQ(e.view().string(), u"word");
}

TEST(FormattingCommandsTest, AnEditAsksForAnImmediateLocalRestyleOfItsParagraphs) {
  EditorFixture e(u"first\nsecond word\nthird");
  e.view().setSelectedRange({13, 4});
  // Drops requests made during setup, so the search below finds only those of the command.
  e.styling->requests.clear();
  postMarkdown(*e.store, MarkdownCommand::of(Kind::bold));
  e.harness.queue.runUntilIdle();
  // The edit may also raise edit-local requests, so the command's own request is found by its flag
  // and not by its position.
  auto it = std::find_if(e.styling->requests.begin(), e.styling->requests.end(),
                         [](const StyleRequest& r) { return !r.isEditLocal; });
  ASSERT_NE(it, e.styling->requests.end());
  const StyleRequest& r = *it;
  // The paragraph starts at 6, and its 12 units with the line break grow by four stars to 16.
  EXPECT_EQ(r.range, (Range16{6, 16}));  // "second **word**\n"
  EXPECT_EQ(r.scope, LatencyStylePassScope::local);
  EXPECT_TRUE(r.requiresBaseReset);
  EXPECT_FALSE(r.isEditLocal);
  EXPECT_EQ(r.delay, 0);
}

}  // namespace
}  // namespace wrenloft::testing
