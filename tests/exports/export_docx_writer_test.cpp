#include "exports/export_docx_writer.h"

#include <gtest/gtest.h>

#include "export_test_support.h"
#include "exports/export_preparation.h"

namespace wrenloft {
namespace {

using testing::u16;

std::string bodyOf(const std::string& documentXml) {
  const std::string open = "<w:body>\n";
  const size_t start = documentXml.find(open) + open.size();
  const size_t end = documentXml.find("\n<w:sectPr>");
  return documentXml.substr(start, end - start);
}

std::string bodyFor(std::u16string_view text, std::u16string_view title = u"Title") {
  return bodyOf(DocxWriter::documentXML(prepareExportMarkdown(text, title)));
}

TEST(DocxWriter, TemplatesHaveTheirFixedLengths) {
  EXPECT_EQ(DocxWriter::contentTypesXML().size(), 562u);
  EXPECT_EQ(DocxWriter::packageRelationshipsXML().size(), 300u);
  EXPECT_EQ(DocxWriter::documentRelationshipsXML().size(), 285u);
  EXPECT_EQ(DocxWriter::stylesXML().size(), 1319u);
}

TEST(DocxWriter, WritesTheDocumentPartAroundItsParagraphs) {
  EXPECT_EQ(DocxWriter::documentXML(u"Hi"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">\n"
            "<w:body>\n"
            "<w:p><w:pPr><w:spacing w:after=\"160\"/></w:pPr><w:r><w:t>Hi</w:t></w:r></w:p>\n"
            "<w:sectPr>\n"
            "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>\n"
            "<w:pgMar w:top=\"1080\" w:right=\"1080\" w:bottom=\"1080\" w:left=\"1080\" w:header=\"720\" "
            "w:footer=\"720\" w:gutter=\"0\"/>\n"
            "</w:sectPr>\n"
            "</w:body>\n"
            "</w:document>");
}

TEST(DocxWriter, WritesParagraphsByLineKind) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string expectedBody;
  };
  const std::vector<Case> cases = {
      {"blank document is a level-1 heading with the title", u"  \n",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:keepNext/><w:spacing w:before="0" w:after="280"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="44"/></w:rPr><w:t>Title</w:t></w:r></w:p>)"},
      {"level-5 heading uses Heading3", u"##### Five",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading3"/><w:keepNext/><w:spacing w:before="200" w:after="160"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="28"/></w:rPr><w:t>Five</w:t></w:r></w:p>)"},
      {"bold inside a level-1 heading carries b twice", u"# A **B**",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:keepNext/><w:spacing w:before="0" w:after="280"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="44"/></w:rPr><w:t xml:space="preserve">A </w:t></w:r>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="44"/><w:b/></w:rPr><w:t>B</w:t></w:r></w:p>)"},
      {"quote", u"> Said",
       R"(<w:p><w:pPr><w:pStyle w:val="Quote"/><w:ind w:left="360"/><w:spacing w:before="80" w:after="160"/>)"
       R"(<w:pBdr><w:left w:val="single" w:sz="8" w:space="8" w:color="999999"/></w:pBdr></w:pPr>)"
       R"(<w:r><w:rPr><w:i/><w:color w:val="555555"/></w:rPr><w:t>Said</w:t></w:r></w:p>)"},
      {"numbered item keeps its number and point", u"2) Two",
       R"(<w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:ind w:left="420" w:hanging="300"/>)"
       R"(<w:spacing w:after="80"/></w:pPr><w:r><w:t>2. Two</w:t></w:r></w:p>)"},
      {"blank line is an empty paragraph", u"a\n\nb",
       R"(<w:p><w:pPr><w:spacing w:after="160"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p/>)"
       R"(<w:p><w:pPr><w:spacing w:after="160"/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>)"},
      {"code lines are shaded, doubled font, fence lines vanish, markers still read", u"```\n*x*\n\n```",
       R"(<w:p><w:pPr><w:spacing w:after="40"/><w:shd w:val="clear" w:color="auto" w:fill="F4F4F4"/></w:pPr>)"
       R"(<w:r><w:rPr><w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular"/><w:sz w:val="22"/><w:i/>)"
       R"(<w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular"/><w:sz w:val="22"/></w:rPr><w:t>x</w:t></w:r></w:p>)"
       R"(<w:p><w:pPr><w:spacing w:after="40"/><w:shd w:val="clear" w:color="auto" w:fill="F4F4F4"/></w:pPr>)"
       R"(<w:r><w:rPr><w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular"/><w:sz w:val="22"/>)"
       R"(<w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular"/><w:sz w:val="22"/></w:rPr><w:t></w:t></w:r></w:p>)"},
      {"link is blue and underlined, its target not written", u"[go](http://x)",
       R"(<w:p><w:pPr><w:spacing w:after="160"/></w:pPr><w:r><w:rPr><w:color w:val="0645AD"/><w:u w:val="single"/>)"
       R"(</w:rPr><w:t>go</w:t></w:r></w:p>)"},
  };
  for (const auto& c : cases) EXPECT_EQ(bodyFor(c.text), c.expectedBody) << c.name;
}

TEST(DocxWriter, EscapesMarkupAndDropsCharactersXmlForbids) {
  const ExportInlineRun run = testing::plainRun(u16("a<b & 'c' \"d\">\x01\x1F\t") + u"\uFFFE\uFFFF\U0001F600");
  EXPECT_EQ(DocxWriter::runXML(run, false, ""),
            "<w:r><w:t>a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;\t\xF0\x9F\x98\x80</w:t></w:r>");
  const ExportInlineRun lone = testing::plainRun(u"x\xD800y");
  EXPECT_EQ(DocxWriter::runXML(lone, false, ""), "<w:r><w:t>x\xEF\xBF\xBDy</w:t></w:r>");
}

TEST(DocxWriter, PreservesSpaceOnlyWhereWordWouldLoseIt) {
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"", false},         {u"one two three", false}, {u" lead", true}, {u"trail ", true},
      {u"two  blanks", true}, {u"\ttab", true},          {u"x", false},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(DocxWriter::needsPreservedSpace(text), expected) << testing::u8(text);
  }
}

class DocxPackageOfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"unzip", "xmllint"}) {
      if (!testing::toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
    text_ = u16(testing::readBytes(testing::fixturePath("manuscript.md")));
    ASSERT_FALSE(text_.empty());
    docx_ = folder_.path() / "manuscript.docx";
    testing::writeBytes(docx_, makeDOCXPackage(text_, u"The Lighthouse Keeper"));
  }

  testing::ScratchFolder folder_;
  std::u16string text_;
  std::filesystem::path docx_;
};

TEST_F(DocxPackageOfFixture, PassesAStandardZipReaderInPartOrder) {
  const auto test = testing::runTool("unzip -t " + testing::quoted(docx_));
  EXPECT_EQ(test.exitCode, 0) << test.output;
  EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;

  const auto list = testing::runTool("unzip -Z1 " + testing::quoted(docx_));
  EXPECT_EQ(list.output,
            "[Content_Types].xml\n_rels/.rels\nword/document.xml\nword/_rels/document.xml.rels\nword/styles.xml\n");

  const auto sizes = testing::runTool("unzip -Zl " + testing::quoted(docx_));
  for (const char* line : {"562", "300", "285", "1319"}) {
    EXPECT_NE(sizes.output.find(line), std::string::npos) << line << " in\n" << sizes.output;
  }
}

TEST_F(DocxPackageOfFixture, EveryPartIsWellFormedXml) {
  const auto extracted = folder_.path() / "parts";
  const auto unzip = testing::runTool("unzip -q " + testing::quoted(docx_) + " -d " + testing::quoted(extracted));
  ASSERT_EQ(unzip.exitCode, 0) << unzip.output;
  for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                           "word/_rels/document.xml.rels", "word/styles.xml"}) {
    const auto lint = testing::runTool("xmllint --noout " + testing::quoted(extracted / part));
    EXPECT_EQ(lint.exitCode, 0) << part << ": " << lint.output;
  }
  const std::string document = testing::readBytes(extracted / "word/document.xml");
  EXPECT_EQ(document.find('\x01'), std::string::npos) << "control characters are dropped";
  EXPECT_NE(document.find("Control  character and "), std::string::npos);
}

TEST_F(DocxPackageOfFixture, TwoExportsOfTheSameTextAreIdentical) {
  EXPECT_EQ(testing::readBytes(docx_), makeDOCXPackage(text_, u"The Lighthouse Keeper"));
}

}  // namespace
}  // namespace wrenloft
