/*
 * Checks the print document that renderMarkdownForPrint makes from prepared Markdown: paragraphs
 * made of runs, with fonts, colours, spacing and indents already worked out. The render helper
 * sends text through prepareExportMarkdown first, so the tests see preparation and layout
 * together. Sizes are derived from one base size, by a factor per heading level and 0.9 for code.
 * Two small tests cover what comes before layout, namely limiting the base size and choosing font
 * families from the editor setting.
 */
#include "exports/export_print_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "export_test_support.h"
#include "exports/export_preparation.h"

namespace wrenloft {
namespace {

using platform::PrintDocument;
using platform::PrintFontWeight;
using platform::PrintParagraph;
using platform::PrintParagraphStyle;
using platform::PrintRun;
using testing::u8;

// Passed to the renderer by render and expected back unchanged on the runs.
const std::vector<std::string> kSerif = {"Charis SIL", "DejaVu Serif"};

// Joins the runs, so a test can check what is printed without caring where the style changes.
std::u16string textOf(const PrintParagraph& paragraph) {
  std::u16string text;
  for (const auto& run : paragraph.runs) text += run.text;
  return text;
}

// The title is printed just for blank text. The size is passed on without clamping, which lets a
// test use 10, a value below the lower limit of exportPrintBaseSize.
PrintDocument render(std::u16string_view text, double size = 14) {
  return renderMarkdownForPrint(prepareExportMarkdown(text, u"Untitled Draft"), size, kSerif);
}

TEST(ExportPrintLayout, ClampsTheBaseSize) {
  // Sizes are held between 11 and 18 points, so 18.5 gives 18 and 3 gives 11.
  const std::vector<std::pair<double, double>> cases = {{72, 18}, {14, 14}, {3, 11}, {11, 11}, {18.5, 18}};
  for (const auto& [editorSize, base] : cases) EXPECT_EQ(exportPrintBaseSize(editorSize), base) << editorSize;
  // NaN compares false with any number, so an ordinary range check would let it through and spoil
  // each size derived from it. It has to be turned into the lower limit explicitly.
  EXPECT_EQ(exportPrintBaseSize(std::nan("")), 11);

  const PrintDocument document = render(u"# Big\nbody", exportPrintBaseSize(72));
  // The editor size 72 is first limited to 18, and a level 1 heading is 1.8 times that, which
  // makes 32.4.
  EXPECT_DOUBLE_EQ(document.paragraphs[0].runs[0].font.pointSize, 32.4);
  EXPECT_EQ(document.paragraphs[0].runs[0].font.weight, PrintFontWeight::semibold);
  EXPECT_EQ(document.paragraphs[1].runs[0].font.pointSize, 18);
  EXPECT_EQ(document.paragraphs[1].runs[0].font.weight, PrintFontWeight::regular);
}

TEST(ExportPrintLayout, ChoosesFontFamiliesFromTheEditorFontSetting) {
  EXPECT_TRUE(exportPrintFontFamilies(u"newYork").empty());
  EXPECT_EQ(exportPrintFontFamilies(u"charter"),
            (std::vector<std::string>{"Charter", "Charter-Roman", "Charis SIL", "DejaVu Serif"}));
  EXPECT_EQ(exportPrintFontFamilies(u"palatino").front(), "Palatino");
  EXPECT_EQ(exportPrintFontFamilies(u"openDyslexic"), (std::vector<std::string>{"OpenDyslexic", "OpenDyslexic-Regular"}));
  // Whatever follows the prefix is taken as the one family, with no fallbacks added.
  EXPECT_EQ(exportPrintFontFamilies(u"custom:Menlo-Regular"), std::vector<std::string>{"Menlo-Regular"});
  // Setting names match exactly, so a capital letter or a leading blank makes them unknown. A
  // custom name must not be empty or contain a blank. An unknown setting gives the same empty list
  // as newYork.
  for (const auto* unreadable : {u"custom:", u"custom:Helvetica Neue", u"Charter", u" charter", u""}) {
    EXPECT_TRUE(exportPrintFontFamilies(unreadable).empty()) << u8(unreadable);
  }
}

TEST(ExportPrintLayout, StylesEachLineKind) {
  const PrintDocument document = render(u"# One\n## Two\n### Three\n#### Four\n> quoted\n- item\n2) second\npara\n\n```\n*lit*\n```");
  struct Expected {
    std::u16string text;
    double size;
    PrintParagraphStyle style;
  };
  // Twelve source lines give ten paragraphs, because the two fence lines print nothing while the
  // empty line becomes an empty paragraph. Heading sizes are the base 14 times a factor that falls
  // with the level, and code is 0.9 times 14, or 12.6. Rows for headings end in true, which keeps
  // them with the next paragraph.
  const std::vector<Expected> expected = {
      {u"One", 14 * 1.8, {0, 14, 0, 0, 2, true}},
      {u"Two", 14 * 1.45, {12, 10, 0, 0, 2, true}},
      {u"Three", 14 * 1.25, {12, 10, 0, 0, 2, true}},
      {u"Four", 14 * 1.08, {12, 10, 0, 0, 2, true}},
      {u"quoted", 14, {0, 8, 18, 18, 2}},
      {u"\u2022 item", 14, {0, 4, 22, 0, 2}},
      {u"2. second", 14, {0, 4, 22, 0, 2}},
      {u"para", 14, {0, 8, 0, 0, 2}},
      {u"", 14, {0, 6, 0, 0, 2}},
      {u"*lit*", 12.6, {0, 2, 0, 0, 2}},
  };
  ASSERT_EQ(document.paragraphs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& paragraph = document.paragraphs[i];
    EXPECT_EQ(u8(textOf(paragraph)), u8(expected[i].text)) << i;
    // Even the empty paragraph must carry a run, so that its line has a font size; at(0) throws if
    // it has none.
    EXPECT_DOUBLE_EQ(paragraph.runs.at(0).font.pointSize, expected[i].size) << i;
    EXPECT_EQ(paragraph.style, expected[i].style) << i;
  }
  EXPECT_TRUE(document.paragraphs[4].runs[0].font.italic);
  EXPECT_EQ(document.paragraphs[4].runs[0].color, kPrintQuoteColor);
  EXPECT_TRUE(document.paragraphs[9].runs[0].font.monospaced) << "fenced Markdown prints literally in code";
  EXPECT_EQ(document.paragraphs[0].runs[0].font.families, kSerif);
}

TEST(ExportPrintLayout, AppliesInlineIntentsOverTheBlockFont) {
  // Plain text and styled text alternate, so the styled runs sit at the odd indices. With base 10
  // the heading is 18 points, and code inside it is 0.9 times the heading size, 16.2, rather than
  // 0.9 times the base.
  const PrintDocument document = render(u"# A *b* `c`\nx **y** ~~z~~ [w](https://e.x)", 10);
  const auto& heading = document.paragraphs[0].runs;
  ASSERT_EQ(heading.size(), 4u);
  EXPECT_TRUE(heading[1].font.italic);
  EXPECT_DOUBLE_EQ(heading[1].font.pointSize, 18) << "emphasis keeps the heading size";
  EXPECT_TRUE(heading[3].font.monospaced);
  EXPECT_DOUBLE_EQ(heading[3].font.pointSize, 0.9 * 18);
  EXPECT_EQ(heading[3].color, kPrintCodeColor);

  const auto& line = document.paragraphs[1].runs;
  ASSERT_EQ(line.size(), 6u);
  EXPECT_TRUE(line[1].font.bold);
  EXPECT_TRUE(line[3].strikethrough);
  EXPECT_EQ(line[5].link, u"https://e.x");
  EXPECT_TRUE(line[5].underline);
  EXPECT_EQ(line[5].color, kPrintLinkColor);

  // Here 0.9 times 11 would be 9.9, which is raised to the minimum of 10.
  const PrintDocument small = render(u"`tiny`", 11);
  EXPECT_DOUBLE_EQ(small.paragraphs[0].runs[0].font.pointSize, 10) << "code never goes below 10 points";
}

TEST(ExportPrintLayout, BlankDocumentPrintsItsTitleAndFencesNeverPrint) {
  // Preparation turns the blank text into a heading with the title, and the layout then removes
  // the heading mark.
  const PrintDocument blank = render(u"  \n ");
  ASSERT_EQ(blank.paragraphs.size(), 1u);
  EXPECT_EQ(u8(textOf(blank.paragraphs[0])), "Untitled Draft");

  const PrintDocument unclosed = render(u"```\n# not a heading\n\nrest");
  // The fence prints nothing, and the empty line inside it counts as code too, with a monospaced
  // run of its own.
  ASSERT_EQ(unclosed.paragraphs.size(), 3u) << "an unclosed fence makes every following line code";
  for (const auto& paragraph : unclosed.paragraphs) EXPECT_TRUE(paragraph.runs[0].font.monospaced);
  EXPECT_EQ(u8(textOf(unclosed.paragraphs[0])), "# not a heading");
}

// The PDF prints exactly the text the DOCX and HTML show: block marks inside heading and quote
// text are text, and lines inside a fence are printed as typed.
TEST(ExportPrintLayout, PrintsTheTextTheOtherFormatsShow) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> paragraphs;
  };
  // Only texts are compared, not styles. The walk() line must keep its four blanks, since inside a
  // fence they are content and not a sign of indented code.
  const std::vector<Case> cases = {
      {"a numbered heading", u"## 1. Arrival", {u"1. Arrival"}},
      {"a quoted list mark", u"> - Pack the lamp", {u"- Pack the lamp"}},
      {"a link definition", u"[1]: https://e.org/notes", {u"[1]: https://e.org/notes"}},
      {"fenced lines as typed", u"```\nif tide:\n    walk()\n#!/bin/sh\n```", {u"if tide:", u"    walk()", u"#!/bin/sh"}},
      {"escapes and unpaired markers", u"3 \\* 4 and Friday** and salt_archive_notes",
       {u"3 * 4 and Friday** and salt_archive_notes"}},
      {"CR LF lines", u"One.\r\nTwo.", {u"One.", u"Two."}},
      {"forbidden characters dropped", u"a\u0001b\uFFFF", {u"ab"}},
      {"an image shows its description", u"![map](m.png)", {u"map"}},
  };
  for (const auto& c : cases) {
    const PrintDocument document = render(c.text);
    std::vector<std::u16string> texts;
    for (const auto& paragraph : document.paragraphs) texts.push_back(textOf(paragraph));
    EXPECT_EQ(texts, c.paragraphs) << c.name;
  }
}

TEST(ExportPrintLayout, SetsHeadingsBoldKeptWithTheNextParagraph) {
  const PrintDocument document = render(u"### Heading\nbody");
  // Headings set the bold flag as well as the semibold weight checked further up.
  EXPECT_TRUE(document.paragraphs[0].runs[0].font.bold);
  EXPECT_TRUE(document.paragraphs[0].style.keepWithNext);
  EXPECT_FALSE(document.paragraphs[1].style.keepWithNext);
}

TEST(ExportPrintLayout, DrawsSceneBreaksAndIndentsNestedItems) {
  const PrintDocument document = render(u"a\n\n* * *\n\n- top\n  - nested\n    more");
  // Seven paragraphs come from seven lines: a, an empty one, the rule, another empty one, top,
  // nested and more.
  ASSERT_EQ(document.paragraphs.size(), 7u);
  EXPECT_TRUE(document.paragraphs[2].isRule);
  EXPECT_TRUE(textOf(document.paragraphs[2]).empty());
  // An item at level n starts at n indents and wraps at n + 1, so its wrapped lines stand under
  // its text and not under its bullet.
  EXPECT_EQ(document.paragraphs[4].style.firstLineHeadIndent, 0);
  EXPECT_EQ(document.paragraphs[4].style.headIndent, kPrintListIndent);
  EXPECT_EQ(u8(textOf(document.paragraphs[5])), "\u2022 nested");
  EXPECT_EQ(document.paragraphs[5].style.firstLineHeadIndent, kPrintListIndent);
  EXPECT_EQ(document.paragraphs[5].style.headIndent, 2 * kPrintListIndent);
  EXPECT_EQ(u8(textOf(document.paragraphs[6])), "more");
  // The continuation line is at level 2 and starts at two indents, exactly where the wrapped text
  // of nested begins.
  EXPECT_EQ(document.paragraphs[6].style.firstLineHeadIndent, 2 * kPrintListIndent);
}

}  // namespace
}  // namespace wrenloft
