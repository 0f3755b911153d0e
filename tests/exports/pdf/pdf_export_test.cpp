/*
 * Renders a fixture manuscript to PDF and checks what poppler's tools report about page sizes,
 * text and fonts. SetUp loads the manuscript into an export document, each test calls render for a
 * paper size, and the tool's output is then searched for what should and should not be there.
 * Without the tools the tests are skipped, not failed.
 */
#include <gtest/gtest.h>


#include <regex>

#include "export_test_support.h"
#include "qt_application.h"
#include "exports/export_commands.h"
#include "platform/print/qt/qt_print_renderer.h"

namespace wrenloft {
namespace {

// The fixture manuscript rendered to a PDF on a given paper, inspected with pdfinfo, pdftotext
// and pdffonts as a reader of the file would see it.
class PdfOfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts"}) {
      // The skip returns from SetUp, and the test body then does not run.
      if (!testing::toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
    testing::qtApplication();
    document_.text = testing::u16(testing::readBytes(testing::fixturePath("manuscript.md")));
    // Reading a missing fixture gives an empty string, so this stops the test before it renders
    // nothing.
    ASSERT_FALSE(document_.text.empty());
    document_.title = u"The Lighthouse Keeper";
    document_.editorFontSize = 14;
    document_.editorFontChoice = u"charter";
  }

  std::filesystem::path render(platform::PaperSize paper) {
    platform::PrintPageSetup setup;
    setup.paper = paper;
    platform::QtPrintRenderer renderer;
    // Each call writes to the same file, so a path from an earlier call then shows the latest
    // paper size.
    const auto pdf = folder_.path() / "manuscript.pdf";
    testing::writeBytes(pdf, renderer.renderPdf(ExportCommands::printDocument(document_), setup));
    return pdf;
  }

  testing::ScratchFolder folder_;
  ExportDocument document_;
};

TEST_F(PdfOfFixture, PagesHaveTheConfiguredPaperSize) {
  struct Case {
    platform::PaperSize paper;
    const char* pageSize;
  };
  // The A4 case shows the rounding: 595.28 becomes 595 and 841.89 becomes 842.
  const Case cases[] = {
      {{612, 792}, "612 x 792 pts"},       // US Letter
      {{595.28, 841.89}, "595 x 842 pts"},  // A4; PDF page boxes hold whole points
      {{300, 500}, "300 x 500 pts"},       // narrower than the 360-point minimum text width
  };
  for (const auto& c : cases) {
    // With a last page given, pdfinfo prints one numbered size line for each page, the form the
    // pattern below expects. Without it there is a single line with no page number, which would
    // not match.
    const auto info = testing::runTool("pdfinfo -l 99 " + testing::quoted(render(c.paper)));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    const std::regex pageLine(R"(Page +\d+ size: +([0-9.]+ x [0-9.]+ pts))");
    int pages = 0;
    for (std::sregex_iterator it(info.output.begin(), info.output.end(), pageLine), end; it != end; ++it) {
      ++pages;
      EXPECT_EQ((*it)[1].str(), c.pageSize) << info.output;
    }
    // Keeps the test from passing when the pattern matches no line at all.
    EXPECT_GE(pages, 1) << info.output;
  }
}

TEST_F(PdfOfFixture, TextShowsListMarkersAndNoFenceLines) {
  const auto pdf = render({612, 792});
  // The -layout option keeps a list marker on the line of its text, so the two can be searched as
  // one string.
  const auto text = testing::runTool("pdftotext -layout " + testing::quoted(pdf) + " -");
  ASSERT_EQ(text.exitCode, 0) << text.output;
  // The asterisks inside the fence must survive, as code is not read for emphasis.
  for (const char* expected : {"The Lighthouse Keeper", "\u2022 Pack the oil cans", "\u2022 Check the lens",
                               "1. First entry", "2. Second entry", "**not bold** in a fence",
                               "<tag> & \"quotes\"", "let beam = 23 * 7"}) {
    EXPECT_NE(text.output.find(expected), std::string::npos) << expected << " in\n" << text.output;
  }
  // These searches cover the whole output, so the fixture must not use the same characters in its
  // visible text.
  EXPECT_EQ(text.output.find("```"), std::string::npos) << text.output;
  EXPECT_EQ(text.output.find("2)"), std::string::npos) << "a numbered item prints with a point";
  EXPECT_EQ(text.output.find("\\."), std::string::npos) << "the escaped point is read, not printed";
}

TEST_F(PdfOfFixture, CodeIsSetInAMonospacedFace) {
  const auto fonts = testing::runTool("pdffonts " + testing::quoted(render({612, 792})));
  ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
  // Looks for part of a font name, so the code font must have "Mono" in its name.
  EXPECT_NE(fonts.output.find("Mono"), std::string::npos) << fonts.output;
}

}  // namespace
}  // namespace wrenloft
