// A realistic manuscript through the three rendered exports, read back the way their readers
// read them: the PDF with poppler, the DOCX with LibreOffice, the HTML with an HTML parser. Each
// must show the writer's words, every one of them once and in order, markers aside.
#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <optional>
#include <regex>

#include "export_test_support.h"
#include "qt_application.h"
#include "exports/export_commands.h"
#include "exports/export_docx_writer.h"
#include "exports/export_html_exporter.h"
#include "platform/print/qt/qt_print_renderer.h"

namespace wrenloft {
namespace {

bool isWideCharacter(char32_t c) { return c >= 0x2E80; }

// The words of a text: NFC, cut at white space and at every ASCII punctuation mark or control
// character (so Markdown markers and URL punctuation vanish on both sides of a comparison), and
// every CJK character or emoji a word of its own (readers differ in the blanks they put between
// them).
std::vector<std::string> wordsOf(const std::string& utf8) {
  const QString text = QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C);
  std::vector<std::string> words;
  QString word;
  const auto flush = [&] {
    if (!word.isEmpty()) words.push_back(word.toStdString());
    word.clear();
  };
  for (char32_t c : text.toUcs4()) {
    const bool separator = c < 0x20 || c == 0x7F || (c < 0x80 && !std::isalnum(static_cast<int>(c))) ||
                           c == 0xFFFE || c == 0xFFFF || QChar::isSpace(c) || c == U'\u2022';
    if (separator) {
      flush();
    } else if (isWideCharacter(c) && !QChar::isMark(c)) {
      flush();
      word = QString::fromUcs4(&c, 1);
      flush();
    } else {
      word += QString::fromUcs4(&c, 1);
    }
  }
  flush();
  return words;
}

// What a reader of any rendered export should see of the manuscript: the fence lines, link
// targets and titles and the image mark go; every other character stays.
std::string visibleMarkdown(const std::string& markdown) {
  std::string text = std::regex_replace(markdown, std::regex(R"((^|\n)(```|~~~)[^\n]*)"), "$1");
  text = std::regex_replace(text, std::regex(R"(\]\((?:[^()]|\([^()]*\))*\))"), "]");
  text = std::regex_replace(text, std::regex(R"(!\[)"), "[");
  return text;
}

std::string firstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  std::string report = "word " + std::to_string(i) + " of " + std::to_string(expected.size()) + ": expected";
  for (size_t k = i; k < std::min(expected.size(), i + 6); ++k) report += " [" + expected[k] + "]";
  report += ", got";
  for (size_t k = i; k < std::min(actual.size(), i + 6); ++k) report += " [" + actual[k] + "]";
  return report;
}

class RenderedExports : public ::testing::Test {
 protected:
  void SetUp() override {
    manuscript_ = testing::readBytes(testing::fixturePath("story.md"));
    ASSERT_FALSE(manuscript_.empty());
    document_.text = testing::u16(manuscript_);
    document_.title = u"The Salt Archive";
    document_.editorFontSize = 14;
    document_.editorFontChoice = u"charter";
    expected_ = wordsOf(visibleMarkdown(manuscript_));
  }

  static void requireTools(std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
      if (!testing::toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
  }

  std::filesystem::path renderPdf(platform::PaperSize paper, std::u16string fontChoice = u"charter") {
    testing::qtApplication();
    ExportDocument document = document_;
    document.editorFontChoice = std::move(fontChoice);
    platform::PrintPageSetup setup;
    setup.paper = paper;
    platform::QtPrintRenderer renderer;
    const auto pdf = folder_.path() / "story.pdf";
    testing::writeBytes(pdf, renderer.renderPdf(ExportCommands::printDocument(document), setup));
    return pdf;
  }

  // LibreOffice converts the DOCX in a profile of its own, so runs side by side never share one.
  std::filesystem::path convertDocx(const std::string& filter, const std::string& extension) {
    const auto docx = folder_.path() / "story.docx";
    testing::writeBytes(docx, makeDOCXPackage(document_.text, document_.title));
    const auto out = folder_.path() / "converted";
    const auto result = testing::runTool("soffice --headless --norestore -env:UserInstallation=file://" +
                                         (folder_.path() / "profile").string() + " --convert-to '" + filter +
                                         "' --outdir " + testing::quoted(out) + " " + testing::quoted(docx));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return out / ("story." + extension);
  }

  testing::ScratchFolder folder_;
  std::string manuscript_;
  ExportDocument document_;
  std::vector<std::string> expected_;
};

TEST_F(RenderedExports, ThePdfTextLayerHoldsEveryWordOnceInOrder) {
  requireTools({"pdftotext"});
  // A short page, so that many lines meet a page edge: a line drawn on two pages would show twice.
  const auto pdf = renderPdf({500, 320});
  const auto text = testing::runTool("pdftotext " + testing::quoted(pdf) + " -");
  ASSERT_EQ(text.exitCode, 0) << text.output;
  const auto words = wordsOf(text.output);
  EXPECT_EQ(words, expected_) << firstDifference(expected_, words);
}

TEST_F(RenderedExports, ThePdfKeepsLigatureLettersWithEveryBuiltInFont) {
  requireTools({"pdftotext"});
  document_.text = u"The first office on the island sold afflicted waffles.";
  for (const auto* choice : {u"newYork", u"charter", u"avenirNext", u"palatino", u"openDyslexic"}) {
    const auto text = testing::runTool("pdftotext " + testing::quoted(renderPdf({612, 792}, choice)) + " -");
    EXPECT_NE(text.output.find("The first office on the island sold afflicted waffles."), std::string::npos)
        << testing::u8(choice) << ":\n" << text.output;
  }
}

TEST_F(RenderedExports, AHeadingNeverEndsAPdfPage) {
  requireTools({"pdftotext"});
  std::string markdown;
  for (int i = 0; i < 11; ++i) markdown += "Line.\n\n";
  markdown += "## Heading\n\nBody text after the heading.";
  document_.text = testing::u16(markdown);
  document_.editorFontSize = 18;
  const auto pdf = renderPdf({595.28, 841.89});
  const auto text = testing::runTool("pdftotext " + testing::quoted(pdf) + " -");
  ASSERT_EQ(text.exitCode, 0) << text.output;
  // pdftotext ends every page with a form feed: the heading and its text share one page.
  const size_t heading = text.output.find("Heading");
  const size_t body = text.output.find("Body text after the heading.");
  ASSERT_NE(heading, std::string::npos) << text.output;
  ASSERT_NE(body, std::string::npos) << text.output;
  EXPECT_EQ(text.output.find('\f', heading), text.output.find('\f', body)) << text.output;
  EXPECT_NE(text.output.find('\f'), text.output.rfind('\f')) << "the repro fills more than a page";
}

TEST_F(RenderedExports, BoldInAFaceWithoutABoldIsOneLetterEachInThePdfText) {
  requireTools({"mutool"});
  // No test font has a bold for these characters: Qt would embolden them by drawing each glyph
  // twice, and MuPDF would read both drawings.
  document_.text = u"**\u6F22\u5B57\u3068\u304B\u306A** and **bold** words.";
  const auto pdf = renderPdf({612, 792});
  const auto text = testing::runTool("mutool draw -q -F txt -o - " + testing::quoted(pdf));
  ASSERT_EQ(text.exitCode, 0) << text.output;
  EXPECT_NE(text.output.find("\u6F22\u5B57\u3068\u304B\u306A and bold words."), std::string::npos) << text.output;
}

TEST_F(RenderedExports, ACodeFenceInsideABlockQuoteIsCodeInEveryExport) {
  requireTools({"pdftotext", "unzip", "xmllint"});
  document_.text = u"> Before.\n> ```\n> code *x* __y__\n> ```\n\nAfter.";
  const auto pdf = testing::runTool("pdftotext " + testing::quoted(renderPdf({612, 792})) + " -");
  EXPECT_NE(pdf.output.find("code *x* __y__"), std::string::npos) << pdf.output;
  EXPECT_EQ(pdf.output.find("```"), std::string::npos) << pdf.output;

  const auto docx = folder_.path() / "quoted.docx";
  testing::writeBytes(docx, makeDOCXPackage(document_.text, document_.title));
  const std::string xml = testing::runTool("unzip -p " + testing::quoted(docx) + " word/document.xml").output;
  EXPECT_NE(xml.find(R"(w:cs="SFMono-Regular"/><w:sz w:val="22"/></w:rPr><w:t>code *x* __y__</w:t>)"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("```"), std::string::npos) << xml;

  const auto html = folder_.path() / "quoted.html";
  testing::writeBytes(html, testing::u8(makeHTMLDocument(document_.text, document_.title)));
  const auto code = testing::runTool("(xmllint --html --xpath 'string(//blockquote/pre/code)' " +
                                     testing::quoted(html) + " 2>/dev/null)");
  EXPECT_EQ(code.output, "code *x* __y__\n") << testing::readBytes(html);
}

TEST_F(RenderedExports, DocxHeadingsKeepLevelsFourToSix) {
  requireTools({"unzip"});
  document_.text = u"# One\n\n#### Four\n\n##### Five\n\n###### Six";
  const auto docx = folder_.path() / "levels.docx";
  testing::writeBytes(docx, makeDOCXPackage(document_.text, document_.title));
  const std::string xml = testing::runTool("unzip -p " + testing::quoted(docx) + " word/document.xml").output;
  const std::string styles = testing::runTool("unzip -p " + testing::quoted(docx) + " word/styles.xml").output;
  for (int level = 4; level <= 6; ++level) {
    const std::string style = "Heading" + std::to_string(level);
    const std::string outline = "<w:outlineLvl w:val=\"" + std::to_string(level - 1) + "\"/>";
    EXPECT_NE(xml.find("<w:pStyle w:val=\"" + style + "\"/>"), std::string::npos) << style << "\n" << xml;
    const size_t defined = styles.find("w:styleId=\"" + style + "\"");
    ASSERT_NE(defined, std::string::npos) << style;
    EXPECT_EQ(styles.find(outline, defined), styles.find("<w:outlineLvl", defined)) << style;
  }
  EXPECT_EQ(xml.find("Heading3"), std::string::npos) << xml;
}

TEST_F(RenderedExports, ThePdfNamesItsTitleAndDrawsItsEmoji) {
  requireTools({"pdfinfo", "pdftotext", "pdftoppm"});
  const auto pdf = renderPdf({612, 792});
  const auto info = testing::runTool("pdfinfo " + testing::quoted(pdf));
  EXPECT_TRUE(std::regex_search(info.output, std::regex("Title: +The Salt Archive\n"))) << info.output;

  // The emoji extract as a word of their own (pdftotext's word boxes); the render of that box must
  // have ink.
  const auto boxes = testing::runTool("pdftotext -bbox " + testing::quoted(pdf) + " -").output;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  int page = 0;
  std::optional<std::array<double, 4>> box;
  for (size_t at = 0; at < boxes.size() && !box;) {
    const size_t nextPage = boxes.find("<page ", at);
    const size_t nextWord = boxes.find("<word ", at);
    if (nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && nextPage < nextWord) {
      ++page;
      at = nextPage + 1;
      continue;
    }
    const size_t end = boxes.find("</word>", nextWord);
    const std::string entry = boxes.substr(nextWord, end + 7 - nextWord);
    at = end;
    std::smatch match;
    if (!std::regex_match(entry, match, word)) continue;
    if (match[5].str().find("\U0001F30A\U0001F9C2") != std::string::npos) {
      box = std::array<double, 4>{std::stod(match[1].str()), std::stod(match[2].str()), std::stod(match[3].str()),
                                  std::stod(match[4].str())};
    }
  }
  ASSERT_TRUE(box.has_value()) << boxes;
  const int x = static_cast<int>((*box)[0]);
  const int y = static_cast<int>((*box)[1]);
  const int w = static_cast<int>((*box)[2]) - x;
  const int h = static_cast<int>((*box)[3]) - y;
  ASSERT_GT(w, 10) << "room for two emoji";
  const auto prefix = folder_.path() / "emoji";
  const auto render = testing::runTool("pdftoppm -gray -singlefile -r 72 -f " + std::to_string(page) + " -l " +
                                       std::to_string(page) + " -x " + std::to_string(x) + " -y " + std::to_string(y) +
                                       " -W " + std::to_string(w) + " -H " + std::to_string(h) + " " +
                                       testing::quoted(pdf) + " " + testing::quoted(prefix));
  ASSERT_EQ(render.exitCode, 0) << render.output;
  const std::string image = testing::readBytes(prefix.string() + ".pgm");
  // A binary PGM: a header, then one byte per pixel.
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  ASSERT_GE(image.size(), pixels);
  size_t ink = 0;
  for (size_t i = image.size() - pixels; i < image.size(); ++i) ink += static_cast<unsigned char>(image[i]) < 128;
  EXPECT_GT(ink, pixels / 20) << "the emoji are blank";
}

TEST_F(RenderedExports, LibreOfficeReadsEveryWordOfTheDocx) {
  requireTools({"soffice"});
  const auto text = convertDocx("txt:Text (encoded):UTF8", "txt");
  const auto words = wordsOf(testing::readBytes(text));
  EXPECT_EQ(words, expected_) << firstDifference(expected_, words);
}

TEST_F(RenderedExports, LibreOfficeFindsEveryDocxHeading) {
  requireTools({"soffice", "unzip"});
  const auto odt = convertDocx("odt", "odt");
  const std::string content = testing::runTool("unzip -p " + testing::quoted(odt) + " content.xml").output;
  size_t headings = 0;
  for (size_t at = content.find("<text:h "); at != std::string::npos; at = content.find("<text:h ", at + 1)) ++headings;
  // "The Salt Archive", two chapters and two level-3 headings.
  EXPECT_EQ(headings, 5u) << content.substr(0, 4000);
}

TEST_F(RenderedExports, TheHtmlTextHoldsEveryWordInOrder) {
  requireTools({"xmllint"});
  const auto html = folder_.path() / "story.html";
  testing::writeBytes(html, testing::u8(makeHTMLDocument(document_.text, document_.title)));
  // The HTML parser of libxml2 knows no HTML5 element names and says so on stderr: kept apart.
  const auto text = testing::runTool("(xmllint --html --xpath 'string(/html/body)' " + testing::quoted(html) +
                                     " 2>/dev/null)");
  ASSERT_EQ(text.exitCode, 0) << text.output;
  const auto words = wordsOf(text.output);
  EXPECT_EQ(words, expected_) << firstDifference(expected_, words);
}

}  // namespace
}  // namespace wrenloft
