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

const std::vector<std::string> kSerif = {"Charis SIL", "DejaVu Serif"};

std::u16string textOf(const PrintParagraph& paragraph) {
  std::u16string text;
  for (const auto& run : paragraph.runs) text += run.text;
  return text;
}

PrintDocument render(std::u16string_view text, double size = 14) {
  return renderMarkdownForPrint(prepareExportMarkdown(text, u"Untitled Draft"), size, kSerif);
}

TEST(ExportPrintLayout, ClampsTheBaseSize) {
  const std::vector<std::pair<double, double>> cases = {{72, 18}, {14, 14}, {3, 11}, {11, 11}, {18.5, 18}};
  for (const auto& [editorSize, base] : cases) EXPECT_EQ(exportPrintBaseSize(editorSize), base) << editorSize;
  EXPECT_EQ(exportPrintBaseSize(std::nan("")), 11);

  const PrintDocument document = render(u"# Big\nbody", exportPrintBaseSize(72));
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
  EXPECT_EQ(exportPrintFontFamilies(u"custom:Menlo-Regular"), std::vector<std::string>{"Menlo-Regular"});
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
  const std::vector<Expected> expected = {
      {u"One", 14 * 1.8, {0, 14, 0, 0, 2}},
      {u"Two", 14 * 1.45, {12, 10, 0, 0, 2}},
      {u"Three", 14 * 1.25, {12, 10, 0, 0, 2}},
      {u"Four", 14 * 1.08, {12, 10, 0, 0, 2}},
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
    EXPECT_DOUBLE_EQ(paragraph.runs.at(0).font.pointSize, expected[i].size) << i;
    EXPECT_EQ(paragraph.style, expected[i].style) << i;
  }
  EXPECT_TRUE(document.paragraphs[4].runs[0].font.italic);
  EXPECT_EQ(document.paragraphs[4].runs[0].color, kPrintQuoteColor);
  EXPECT_TRUE(document.paragraphs[9].runs[0].font.monospaced) << "fenced Markdown prints literally in code";
  EXPECT_EQ(document.paragraphs[0].runs[0].font.families, kSerif);
}

TEST(ExportPrintLayout, AppliesInlineIntentsOverTheBlockFont) {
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

  const PrintDocument small = render(u"`tiny`", 11);
  EXPECT_DOUBLE_EQ(small.paragraphs[0].runs[0].font.pointSize, 10) << "code never goes below 10 points";
}

TEST(ExportPrintLayout, BlankDocumentPrintsItsTitleAndFencesNeverPrint) {
  const PrintDocument blank = render(u"  \n ");
  ASSERT_EQ(blank.paragraphs.size(), 1u);
  EXPECT_EQ(u8(textOf(blank.paragraphs[0])), "Untitled Draft");

  const PrintDocument unclosed = render(u"```\n# not a heading\n\nrest");
  ASSERT_EQ(unclosed.paragraphs.size(), 3u) << "an unclosed fence makes every following line code";
  for (const auto& paragraph : unclosed.paragraphs) EXPECT_TRUE(paragraph.runs[0].font.monospaced);
  EXPECT_EQ(u8(textOf(unclosed.paragraphs[0])), "# not a heading");
}

}  // namespace
}  // namespace wrenloft
