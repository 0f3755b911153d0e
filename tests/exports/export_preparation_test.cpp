/*
 * Checks the step that tidies a manuscript before export and the line parsers that read the
 * result. prepareExportMarkdown unifies line ends, drops forbidden characters, spaces out heading
 * marks and turns indented code into fenced blocks. readExportBlocks then reads the prepared text
 * line by line and gives one block per line. The tests cover the whole preparation first, then its
 * helpers, the parser for each kind of line, and finally the block reader, which depends on the
 * state left by earlier lines for fences and lists.
 */
#include "exports/export_preparation.h"

#include <gtest/gtest.h>

#include "export_test_support.h"

namespace wrenloft {
namespace {

using testing::u16;
using testing::u8;

// The title shows up in the result when the text is blank; in the other rows it has no effect.
struct PrepareCase {
  const char* name;
  std::u16string text;
  std::u16string title;
  std::u16string expected;
};

TEST(ExportPreparation, PreparesTextAsTheWritersExpect) {
  // Indented code gets an empty line before its fence unless the output is empty or already ends
  // in one, and always one after it. That explains the two empty lines between the blocks for a
  // and b: the first closes block a, the second is the writer's own, and block b adds none. Fences
  // and lists suspend the conversion, so deeper indentation there keeps its meaning. Line ends are
  // matched longest first: in a, CR, b, CR, CR LF, c the last CR and LF count as one, which leaves
  // a single empty line.
  const std::vector<PrepareCase> cases = {
      {"blank text becomes a heading with the title", u" \n\t\n  ", u"My Draft", u"# My Draft"},
      {"blank text with an empty title is a bare heading mark", u"", u"", u"# "},
      {"non-breaking spaces and line separators count as blank", u"\u00A0\u2028\u3000", u"T", u"# T"},
      {"plain text passes through", u"One\nTwo", u"T", u"One\nTwo"},
      {"tab-indented line becomes a fenced block", u"Intro\n\tcode", u"T", u"Intro\n\n```\ncode\n```\n"},
      {"a tab then four blanks loses only the tab", u"\t    kept", u"T", u"```\n    kept\n```\n"},
      {"four blanks are removed once", u"      six", u"T", u"```\n  six\n```\n"},
      {"three blanks are no code", u"   three", u"T", u"   three"},
      {"after an empty line no extra empty line is inserted", u"Intro\n\n\tcode", u"T",
       u"Intro\n\n```\ncode\n```\n"},
      {"a blank line ends indented code, so two blocks follow", u"\ta\n\n\tb", u"T",
       u"```\na\n```\n\n\n```\nb\n```\n"},
      {"consecutive indented lines share one block", u"\ta\n    b\nafter", u"T", u"```\na\nb\n```\n\nafter"},
      {"CR LF is one line end", u"One.\r\nTwo.\r\n", u"T", u"One.\nTwo.\n"},
      {"a lone CR still ends a line", u"a\rb\r\r\nc", u"T", u"a\nb\n\nc"},
      {"every platform newline splits", u"a\u2028b\u2029c\u0085d\rE\u000Bf\u000Cg", u"T", u"a\nb\nc\nd\nE\nf\ng"},
      {"heading marks gain a blank", u"#Title\n###Sub", u"T", u"# Title\n### Sub"},
      {"seven marks stay as they are", u"#######x", u"T", u"#######x"},
      {"heading marks are only normalised at the very start", u" #x", u"T", u" #x"},
      {"indented lines inside a fence stay in it", u"```\nif tide:\n    walk()\n\treturn\n```", u"T",
       u"```\nif tide:\n    walk()\n\treturn\n```"},
      {"heading marks inside a fence keep their spacing", u"~~~\n#!/bin/sh\n#include <x>\n~~~\n#x", u"T",
       u"~~~\n#!/bin/sh\n#include <x>\n~~~\n# x"},
      {"an unclosed fence keeps every following line", u"```\n    deep\n#x", u"T", u"```\n    deep\n#x"},
      {"a line indented under a list item nests in it", u"- item\n  - nested\n    more\n\tdeeper", u"T",
       u"- item\n  - nested\n    more\n\tdeeper"},
      {"the list goes on across a blank line", u"1. one\n\n    continued", u"T", u"1. one\n\n    continued"},
      {"a paragraph ends the list, so indented code follows", u"- item\npara\n    code", u"T",
       u"- item\npara\n\n```\ncode\n```\n"},
      {"characters XML forbids are dropped", u"a\u0001b\u001Fc\uFFFEd\uFFFF\te", u"T", u"abcd\te"},
      {"a forbidden character in the title is dropped", u"", u"T\u0007itle", u"# Title"},
  };
  for (const auto& c : cases) {
    // Both sides are converted to UTF-8, which makes the difference legible when a case fails.
    EXPECT_EQ(u8(prepareExportMarkdown(c.text, c.title)), u8(c.expected)) << c.name;
  }
}

TEST(ExportPreparation, NormalizesHeadingMarkerSpacing) {
  // A blank is inserted after one to six marks when text follows directly. Seven marks are no
  // heading, marks alone have nothing to be separated from, and a tab or non-breaking space
  // already counts as a blank. Marks must be the first characters, so a leading blank turns the
  // rule off.
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"#x", u"# x"},           {u"######x", u"###### x"}, {u"#######x", u"#######x"}, {u"###", u"###"},
      {u"## x", u"## x"},        {u"#\tx", u"#\tx"},         {u" #x", u" #x"},           {u"", u""},
      {u"#\u00A0x", u"#\u00A0x"}, {u"plain", u"plain"},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(u8(normalizeHeadingMarkerSpacing(line)), u8(expected)) << u8(line);
  }
}

TEST(ExportPreparation, FlushesIndentedCodeIntoFences) {
  std::vector<std::u16string> output{u"para"};
  std::vector<std::u16string> buffer;
  flushIndentedCodeBlock(buffer, output);
  // With nothing collected no fence may be written, otherwise an empty code block would appear in
  // the export.
  EXPECT_EQ(output.size(), 1u) << "an empty buffer changes nothing";

  buffer = {u"x", u"y"};
  flushIndentedCodeBlock(buffer, output);
  // The function empties the buffer itself; lines left in it would be printed again with the next
  // block.
  EXPECT_TRUE(buffer.empty());
  // The last line para is not empty, so an empty one is put between it and the fence. The empty
  // line at the end keeps following text apart from the block.
  EXPECT_EQ(output, (std::vector<std::u16string>{u"para", u"", u"```", u"x", u"y", u"```", u""}));
}

TEST(ExportLineParsing, RecognisesHeadings) {
  struct Case {
    std::u16string line;
    std::optional<ExportHeading> expected;
  };
  // Blanks before the marks and between marks and text are dropped, but those at the end stay.
  // Closing marks are kept as text as well, unlike in CommonMark. A heading needs text, so marks
  // followed by nothing but blanks give no result.
  const std::vector<Case> cases = {
      {u"# Title", ExportHeading{1, u"Title"}},
      {u"  \t### Deep  ", ExportHeading{3, u"Deep  "}},
      {u"###### Six #", ExportHeading{6, u"Six #"}},
      {u"#\t\t Tabbed", ExportHeading{1, u"Tabbed"}},
      {u"####### Seven", std::nullopt},
      {u"#NoBlank", std::nullopt},
      {u"#   ", std::nullopt},
      {u"#", std::nullopt},
      {u"text # no", std::nullopt},
      {u"\u00A0# nbsp is not a leading blank", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseMarkdownHeadingLine(c.line), c.expected) << u8(c.line);
  }
}

TEST(ExportLineParsing, RecognisesBlockQuotes) {
  // An empty string and no value mean different things: a lone > is a quote line without text,
  // while an empty line is no quote at all. Blanks after the mark are removed, and trailing ones
  // are kept.
  const std::vector<std::pair<std::u16string, std::optional<std::u16string>>> cases = {
      {u"> quoted", u"quoted"}, {u">tight", u"tight"},    {u">", u""},     {u"   >  x  ", u"x  "},
      {u"\t> tab", u"tab"},     {u"a > b", std::nullopt}, {u"", std::nullopt},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(parseBlockquoteLine(line), expected) << u8(line);
  }
}

TEST(ExportLineParsing, RecognisesListItems) {
  // plain is the result with the default number style, escaped the one with markdownEscaped.
  struct Case {
    std::u16string line;
    std::optional<std::u16string> plain;
    std::optional<std::u16string> escaped;
  };
  // The escaped form puts a backslash before the point, so that a Markdown parser reading the text
  // again does not take the number for a list mark. Both forms replace a parenthesis by a point:
  // 3) becomes 3. or 3\. in the result. Bullets are the same in both. Digits outside ASCII are
  // accepted and not converted.
  const std::vector<Case> cases = {
      {u"- item", u"• item", u"• item"},
      {u"   * star", u"• star", u"• star"},
      {u"+\ttab", u"• tab", u"• tab"},
      {u"- [ ] task", u"• [ ] task", u"• [ ] task"},
      {u"-item", std::nullopt, std::nullopt},
      {u"- ", u"• ", u"• "},
      {u"-  ", u"• ", u"• "},
      {u"12. twelve", u"12. twelve", u"12\\. twelve"},
      {u"  3) paren", u"3. paren", u"3\\. paren"},
      {u"1.no blank", std::nullopt, std::nullopt},
      {u"\u0663. arabic-indic digit", u"\u0663. arabic-indic digit", u"\u0663\\. arabic-indic digit"},
      {u"plain text", std::nullopt, std::nullopt},
      {u"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseListItemLine(c.line), c.plain) << u8(c.line);
    EXPECT_EQ(parseListItemLine(c.line, ListNumberPoint::markdownEscaped), c.escaped) << u8(c.line);
  }
}

TEST(ExportLineParsing, ParsersAgreeAfterPreparation) {
  // Outside a list, indentation of four blanks turns into code first, so only one to three blanks
  // reach the parsers.
  const std::u16string prepared = prepareExportMarkdown(u"   > q\n  - b\n 7) n\npara\n    - code", u"T");
  // The lines are views into prepared, so that string has to outlive them. They are the quote, two
  // items, para, an empty line, the opening fence and then the code.
  const auto lines = splitExportLines(prepared);
  // Stops the test before the indexing below, which reaches up to lines[6].
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(parseBlockquoteLine(lines[0]), u"q");
  EXPECT_EQ(parseListItemLine(lines[1]), u"• b");
  EXPECT_EQ(parseListItemLine(lines[2]), u"7. n");
  EXPECT_TRUE(isExportFenceLine(lines[5]));
  // Four blanks are gone, but the dash stays a dash because the line is now code and not a list
  // item.
  EXPECT_EQ(lines[6], u"- code");
}

TEST(ExportLineParsing, RecognisesSceneBreaks) {
  // A scene break needs three or more of one mark, with blanks allowed between and after them and
  // up to three in front.
  for (const auto* line : {u"---", u"***", u"___", u"* * *", u"   - - -", u"*****", u"_ _ _\t"}) {
    EXPECT_TRUE(isExportThematicBreakLine(line)) << u8(line);
  }
  // Four leading blanks make the line code, mixed marks do not count, and other text on the line
  // rules a break out.
  for (const auto* line : {u"--", u"*-*", u"    ---", u"--- x", u"", u"**x**"}) {
    EXPECT_FALSE(isExportThematicBreakLine(line)) << u8(line);
  }
}

TEST(ExportLineParsing, NestsListItemsByIndent) {
  using Kind = ExportBlock::Kind;
  struct Expected {
    Kind kind;
    int level;
    std::u16string text;
  };
  // The level comes from the indent for items and continuations alike: two blanks give 1 and four
  // give 2. So back in a has level 1 although d was the last item. The spaced asterisks also look
  // like a bullet and must be tried as a scene break first. An unindented line straight after an
  // item is a paragraph, not a continuation.
  const std::u16string prepared = u"- a\n  - b\n    - c\n    more of c\n  - d\n  back in a\n\n* * *\n- e\n\t- f\ntext";
  const std::vector<Expected> expected = {
      {Kind::listItem, 0, u"• a"},         {Kind::listItem, 1, u"• b"},
      {Kind::listItem, 2, u"• c"},         {Kind::listContinuation, 2, u"more of c"},
      {Kind::listItem, 1, u"• d"},         {Kind::listContinuation, 1, u"back in a"},
      {Kind::blank, 0, u""},               {Kind::thematicBreak, 0, u""},
      {Kind::listItem, 0, u"• e"},         {Kind::listItem, 1, u"• f"},
      {Kind::paragraph, 0, u""},
  };
  const std::vector<ExportBlock> blocks = readExportBlocks(prepared);
  // The loop indexes expected by the size of blocks, so unequal sizes must end the test here.
  ASSERT_EQ(blocks.size(), expected.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].kind, expected[i].kind) << i;
    EXPECT_EQ(blocks[i].listLevel, expected[i].level) << i;
    EXPECT_EQ(u8(blocks[i].text), u8(expected[i].text)) << i;
  }
}

TEST(ExportLineParsing, RecognisesFenceLines) {
  // Three or more backticks or tildes make a fence, also after a tab and with a language name
  // behind them.
  for (const auto* line : {u"```", u"  ```swift", u"\t~~~", u"~~~~"}) EXPECT_TRUE(isExportFenceLine(line));
  for (const auto* line : {u"``", u"~~ ~", u"a```", u""}) EXPECT_FALSE(isExportFenceLine(line));
}

TEST(ExportLineParsing, ReadsEveryLineAsOneBlockWithFencesPairedInOrder) {
  using Kind = ExportBlock::Kind;
  struct Expected {
    Kind kind;
    std::u16string text;
    int level;
  };
  // A heading mark and a list marker inside a fence stay code; a third fence opens again.
  const std::u16string prepared = u"# Title\n\n> said\n3) three\nplain\n```\n# not\n- no\n~~~\n\t\n```";
  // Fences pair by order, not by their mark: the tildes close the block that backticks opened, and
  // the last backticks open a new one. Once it is closed, the line holding a tab is blank again
  // instead of code. Paragraph and code blocks have an empty text; their content is in the line
  // field. The level in this table is the heading level.
  const std::vector<Expected> expected = {
      {Kind::heading, u"Title", 1}, {Kind::blank, u"", 0},       {Kind::quote, u"said", 0},
      {Kind::listItem, u"3\\. three", 0}, {Kind::paragraph, u"", 0}, {Kind::fenceOpen, u"", 0},
      {Kind::code, u"", 0},          {Kind::code, u"", 0},        {Kind::fenceClose, u"", 0},
      {Kind::blank, u"", 0},         {Kind::fenceOpen, u"", 0},
  };
  const std::vector<ExportBlock> blocks = readExportBlocks(prepared, ListNumberPoint::markdownEscaped);
  const std::vector<std::u16string_view> lines = splitExportLines(prepared);
  ASSERT_EQ(blocks.size(), expected.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].kind, expected[i].kind) << i;
    EXPECT_EQ(u8(blocks[i].text), u8(expected[i].text)) << i;
    EXPECT_EQ(blocks[i].headingLevel, expected[i].level) << i;
    // Block i belongs to source line i, which holds because no line is skipped, not even a fence
    // or an empty one.
    EXPECT_EQ(blocks[i].line, lines[i]) << i;
  }
  EXPECT_EQ(u8(readExportBlocks(u"1. one")[0].text), "1. one");  // a plain point by default
}

}  // namespace
}  // namespace wrenloft
