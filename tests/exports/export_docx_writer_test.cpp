/*
 * Checks the DOCX writer first as strings and then as a finished package. The string tests send
 * Markdown through prepareExportMarkdown into documentXML, or call smaller writer functions
 * directly, and inspect the XML they get. The package tests write the bytes from makeDOCXPackage
 * to a scratch folder and read them back with unzip and xmllint, so they are skipped where either
 * tool is absent. Expected strings spell out spacing, sizes and relationship ids, so changing one
 * of those in the writer can mean changing several tests.
 */
#include "exports/export_docx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "export_test_support.h"
#include "exports/export_preparation.h"

namespace wrenloft {
namespace {

using testing::u16;

// Cuts out what stands between the body's opening line and the section properties, without the
// line break on either side. Both markers must be in the XML, spelled and broken exactly so. For
// the text Hi the result is the single w:p element.
std::string bodyOf(const std::string& documentXml) {
  const std::string open = "<w:body>\n";
  const size_t start = documentXml.find(open) + open.size();
  const size_t end = documentXml.find("\n<w:sectPr>");
  return documentXml.substr(start, end - start);
}

std::string bodyFor(std::u16string_view text, std::u16string_view title = u"Title") {
  return bodyOf(DocxWriter::documentXML(prepareExportMarkdown(text, title)));
}

// These are byte counts, so an edit to a template, even of white space, has to be matched here.
// The package listing test looks for 696, 300 and 2390 again. The relationships part is measured
// with no links, since each new link target adds an element.
TEST(DocxWriter, TemplatesHaveTheirFixedLengths) {
  EXPECT_EQ(DocxWriter::contentTypesXML().size(), 696u);
  EXPECT_EQ(DocxWriter::packageRelationshipsXML().size(), 300u);
  EXPECT_EQ(DocxWriter::documentRelationshipsXML(DocxHyperlinks{}).size(), 419u);
  EXPECT_EQ(DocxWriter::stylesXML().size(), 2390u);
}

// Where the code face is not installed, a word processor still sets code in a monospaced stand-in.
TEST(DocxWriter, DeclaresTheCodeFaceFixedPitch) {
  const std::string& fonts = DocxWriter::fontTableXML();
  // The dot does not match a line break, so the face's name, family and pitch have to stand on one
  // line of the font table.
  const std::regex codeFace(R"(<w:font w:name="SFMono-Regular">.*<w:family w:val="modern"/><w:pitch w:val="fixed"/></w:font>)");
  EXPECT_TRUE(std::regex_search(fonts, codeFace)) << fonts;
  EXPECT_NE(DocxWriter::contentTypesXML().find(R"(<Override PartName="/word/fontTable.xml")"), std::string::npos);
  EXPECT_NE(DocxWriter::runProperties(testing::codeRun(u"x"), DocxParagraphFormat{}).find(R"(w:ascii="SFMono-Regular")"),
            std::string::npos);
}

// Page measures are in twentieths of a point: 12240 by 15840 is 612 by 792 points, or 8.5 by 11
// inches, and the margins of 1080 are 0.75 inch. The line breaks around w:body and w:sectPr also
// matter to bodyOf, which searches for them.
TEST(DocxWriter, WritesTheDocumentPartAroundItsParagraphs) {
  EXPECT_EQ(DocxWriter::documentXML(u"Hi"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">\n"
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

// Spacing is in twentieths of a point and w:sz in half points, so code is set at 11 points with 2
// points below each paragraph, against 8 points below a plain one.
constexpr const char* kCodePPr = R"(<w:pPr><w:shd w:val="clear" w:color="auto" w:fill="F4F4F4"/><w:spacing w:after="40"/></w:pPr>)";
constexpr const char* kCodeRPr =
    R"(<w:rPr><w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular" w:cs="SFMono-Regular"/><w:sz w:val="22"/></w:rPr>)";
constexpr const char* kPlainPPr = R"(<w:pPr><w:spacing w:after="160"/></w:pPr>)";

// Takes a finished w:t element rather than bare text, so the case decides on escaping and on
// xml:space.
std::string codeParagraph(const std::string& textXml) {
  return std::string("<w:p>") + kCodePPr + "<w:r>" + kCodeRPr + textXml + "</w:r></w:p>";
}
std::string plainParagraph(const std::string& runsXml) { return std::string("<w:p>") + kPlainPPr + runsXml + "</w:p>"; }

// Each case compares the whole body, so a stray or missing paragraph fails as surely as a wrong
// property. A heading's outline level is its level minus one; levels 4 to 6 share size 26 and
// their spacing, and differ in style and outline level alone.
TEST(DocxWriter, WritesParagraphsByLineKind) {
  struct Case {
    const char* name;
    std::u16string text;
    // A blank line gives an empty w:p, but inside a fence it gives a code paragraph with an empty
    // w:t, so the shading carries on. A final line end counts too: in the CR LF case, One. and
    // Two. are followed by an empty paragraph.
    std::string expectedBody;
  };
  // List indents step by 360: a first-level item is indented by 420 and a nested one by 780, each
  // with a hanging 300 for the marker. The continuation line keeps 780 but has no hanging, so it
  // lines up with the item's wrapped lines instead of its marker.
  const std::vector<Case> cases = {
      {"blank document is a level-1 heading with the title", u"  \n",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:keepNext/><w:spacing w:before="0" w:after="280"/><w:outlineLvl w:val="0"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="44"/></w:rPr><w:t>Title</w:t></w:r></w:p>)"},
      {"level-4 heading keeps its level", u"#### Four",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading4"/><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="3"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="26"/></w:rPr><w:t>Four</w:t></w:r></w:p>)"},
      {"level-5 heading keeps its level", u"##### Five",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading5"/><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="4"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="26"/></w:rPr><w:t>Five</w:t></w:r></w:p>)"},
      {"level-6 heading keeps its level", u"###### Six",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading6"/><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="5"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="26"/></w:rPr><w:t>Six</w:t></w:r></w:p>)"},
      {"a fence inside a block quote holds code, its marks kept", u"> ```\n> code *x*\n> ```\nafter",
       codeParagraph("<w:t>code *x*</w:t>") + plainParagraph("<w:r><w:t>after</w:t></w:r>")},
      {"bold inside a level-1 heading carries b once", u"# A **B**",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:keepNext/><w:spacing w:before="0" w:after="280"/><w:outlineLvl w:val="0"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="44"/></w:rPr><w:t xml:space="preserve">A </w:t></w:r>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="44"/></w:rPr><w:t>B</w:t></w:r></w:p>)"},
      {"a numbered heading keeps its number", u"## 1. Arrival",
       R"(<w:p><w:pPr><w:pStyle w:val="Heading2"/><w:keepNext/><w:spacing w:before="240" w:after="200"/><w:outlineLvl w:val="1"/></w:pPr>)"
       R"(<w:r><w:rPr><w:b/><w:sz w:val="34"/></w:rPr><w:t>1. Arrival</w:t></w:r></w:p>)"},
      {"quote keeps a leading dash", u"> - Pack the lamp",
       R"(<w:p><w:pPr><w:pStyle w:val="Quote"/><w:pBdr><w:left w:val="single" w:sz="8" w:space="8" w:color="999999"/></w:pBdr>)"
       R"(<w:spacing w:before="80" w:after="160"/><w:ind w:left="360"/></w:pPr>)"
       R"(<w:r><w:rPr><w:i/><w:color w:val="555555"/></w:rPr><w:t>- Pack the lamp</w:t></w:r></w:p>)"},
      {"numbered item keeps its number and point", u"2) Two",
       R"(<w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:spacing w:after="80"/><w:ind w:left="420" w:hanging="300"/></w:pPr>)"
       R"(<w:r><w:t>2. Two</w:t></w:r></w:p>)"},
      {"a nested item is indented one level, its continuation with it", u"- a\n  - b\n    more",
       R"(<w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:spacing w:after="80"/><w:ind w:left="420" w:hanging="300"/></w:pPr>)"
       R"(<w:r><w:t>• a</w:t></w:r></w:p>)"
       R"(<w:p><w:pPr><w:pStyle w:val="ListParagraph"/><w:spacing w:after="80"/><w:ind w:left="780" w:hanging="300"/></w:pPr>)"
       R"(<w:r><w:t>• b</w:t></w:r></w:p>)"
       R"(<w:p><w:pPr><w:spacing w:after="80"/><w:ind w:left="780"/></w:pPr><w:r><w:t>more</w:t></w:r></w:p>)"},
      {"blank line is an empty paragraph", u"a\n\nb", plainParagraph("<w:r><w:t>a</w:t></w:r>") + "<w:p/>" +
                                                       plainParagraph("<w:r><w:t>b</w:t></w:r>")},
      {"code lines are written as typed, fence lines vanish", u"```\nx = a * b * c\ndef __init__(self):\n\n```",
       codeParagraph("<w:t>x = a * b * c</w:t>") + codeParagraph("<w:t>def __init__(self):</w:t>") +
           codeParagraph("<w:t></w:t>")},
      {"indented lines in a fence stay in it", u"```\nif tide:\n    walk()\n```",
       codeParagraph("<w:t>if tide:</w:t>") + codeParagraph(R"(<w:t xml:space="preserve">    walk()</w:t>)")},
      {"a shebang in a fence keeps its mark", u"```\n#!/bin/sh\n#include <x>\n```",
       codeParagraph("<w:t>#!/bin/sh</w:t>") + codeParagraph("<w:t>#include &lt;x&gt;</w:t>")},
      {"tabs are tab elements", u"a\tb\t", plainParagraph("<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:tab/></w:r>")},
      {"a scene break is a centred bordered empty paragraph", u"* * *",
       R"(<w:p><w:pPr><w:pBdr><w:bottom w:val="single" w:sz="6" w:space="1" w:color="999999"/></w:pBdr>)"
       R"(<w:spacing w:before="120" w:after="240"/><w:ind w:left="3600" w:right="3600"/><w:jc w:val="center"/></w:pPr></w:p>)"},
      {"CR LF is one line end", u"One.\r\nTwo.\r\n",
       plainParagraph("<w:r><w:t>One.</w:t></w:r>") + plainParagraph("<w:r><w:t>Two.</w:t></w:r>") + "<w:p/>"},
      {"bold italic in one run", u"A ***salt*** ribbon",
       plainParagraph(R"(<w:r><w:t xml:space="preserve">A </w:t></w:r><w:r><w:rPr><w:b/><w:i/></w:rPr><w:t>salt</w:t></w:r>)"
                      R"(<w:r><w:t xml:space="preserve"> ribbon</w:t></w:r>)")},
      {"an escaped marker is printed without its backslash", u"3 \\* 4", plainParagraph("<w:r><w:t>3 * 4</w:t></w:r>")},
      {"a link is a hyperlink with its title as tooltip", u"[office](https://e.org/h \"Harbour Office\")",
       plainParagraph(R"(<w:hyperlink r:id="rId3" w:tooltip="Harbour Office"><w:r><w:rPr><w:color w:val="0645AD"/>)"
                      R"(<w:u w:val="single"/></w:rPr><w:t>office</w:t></w:r></w:hyperlink>)")},
  };
  for (const auto& c : cases) EXPECT_EQ(bodyFor(c.text), c.expectedBody) << c.name;
}

TEST(DocxWriter, WritesEachLinkTargetOnceAsAnExternalRelationship) {
  // documentXML fills links as it meets targets and documentRelationshipsXML then writes them out,
  // so the two calls must share the object and keep this order. The font table holds rId2, and the
  // links start at rId3: the first and third have the same target and share that id, while the
  // second gets rId4.
  DocxHyperlinks links;
  const std::string xml = DocxWriter::documentXML(
      prepareExportMarkdown(u"[a](https://e.org/a?x=1&y=2) [b](https://e.org/b) [c](https://e.org/a?x=1&y=2)", u"T"),
      links);
  EXPECT_NE(xml.find(R"(<w:hyperlink r:id="rId3"><w:r>)"), std::string::npos);
  EXPECT_NE(xml.find(R"(<w:hyperlink r:id="rId4"><w:r>)"), std::string::npos);
  EXPECT_EQ(xml.find("rId5"), std::string::npos) << "an equal target shares its relationship";
  const std::string rels = DocxWriter::documentRelationshipsXML(links);
  EXPECT_NE(rels.find(R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://e.org/a?x=1&amp;y=2" TargetMode="External"/>)"),
            std::string::npos)
      << rels;
  EXPECT_NE(rels.find(R"(Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable")"),
            std::string::npos);
}

TEST(DocxWriter, EscapesMarkupAndDropsCharactersXmlForbids) {
  // U+0001, U+001F, U+FFFE and U+FFFF vanish without trace, while the character after them, a
  // surrogate pair in UTF-16, comes out as one four-byte UTF-8 sequence.
  const ExportInlineRun run = testing::plainRun(u16("a<b & 'c' \"d\">\x01\x1F") + u"\uFFFE\uFFFF\U0001F600");
  EXPECT_EQ(DocxWriter::runXML(run, DocxParagraphFormat{}),
            "<w:r><w:t>a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;\xF0\x9F\x98\x80</w:t></w:r>");
  // Half a surrogate pair has no valid UTF-8 form, so it becomes U+FFFD, the bytes EF BF BD, and
  // its neighbours stay.
  const ExportInlineRun lone = testing::plainRun(u"x\xD800y");
  EXPECT_EQ(DocxWriter::runXML(lone, DocxParagraphFormat{}), "<w:r><w:t>x\xEF\xBF\xBDy</w:t></w:r>");
}

// Blanks at either end or two in a row need xml:space, since a reader may trim or collapse them;
// single blanks between words do not. A needless attribute would also break the exact strings
// expected above.
TEST(DocxWriter, PreservesSpaceOnlyWhereWordWouldLoseIt) {
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"", false},         {u"one two three", false}, {u" lead", true}, {u"trail ", true},
      {u"two  blanks", true}, {u"\ttab", true},          {u"x", false},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(DocxWriter::needsPreservedSpace(text), expected) << testing::u8(text);
  }
}

// Each test gets its own folder and a fresh package made from the same manuscript. A skip or
// failed assertion in SetUp keeps the test body from running, so the tests may count on both
// tools, a non-empty text_ and a written docx_.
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

  // The list must match exactly, in stored order, so adding a part to the package means changing
  // this text and the entry count below.
  const auto list = testing::runTool("unzip -Z1 " + testing::quoted(docx_));
  EXPECT_EQ(list.output,
            "[Content_Types].xml\n_rels/.rels\nword/document.xml\nword/_rels/document.xml.rels\nword/styles.xml\n"
            "word/fontTable.xml\n");

  const auto sizes = testing::runTool("unzip -Zl " + testing::quoted(docx_));
  for (const char* line : {"696", "300", "2390"}) {
    EXPECT_NE(sizes.output.find(line), std::string::npos) << line << " in\n" << sizes.output;
  }
  // Every entry is dated 1980-01-01 00:00, the earliest valid DOS date.
  const auto verbose = testing::runTool("unzip -Zv " + testing::quoted(docx_));
  // Counts one timestamp for each entry; six is the number of names listed above. Taking the time
  // from the clock could also break the comparison in TwoExportsOfTheSameTextAreIdentical.
  size_t dated = 0;
  for (size_t at = verbose.output.find("1980 Jan 1 00:00:00"); at != std::string::npos;
       at = verbose.output.find("1980 Jan 1 00:00:00", at + 1)) {
    ++dated;
  }
  EXPECT_EQ(dated, 6u) << verbose.output;
}

TEST_F(DocxPackageOfFixture, EveryPartIsWellFormedXml) {
  const auto extracted = folder_.path() / "parts";
  const auto unzip = testing::runTool("unzip -q " + testing::quoted(docx_) + " -d " + testing::quoted(extracted));
  ASSERT_EQ(unzip.exitCode, 0) << unzip.output;
  for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                           "word/_rels/document.xml.rels", "word/styles.xml", "word/fontTable.xml"}) {
    const auto lint = testing::runTool("xmllint --noout " + testing::quoted(extracted / part));
    EXPECT_EQ(lint.exitCode, 0) << part << ": " << lint.output;
  }
  const std::string document = testing::readBytes(extracted / "word/document.xml");
  EXPECT_EQ(document.find('\x01'), std::string::npos) << "control characters are dropped";
  EXPECT_NE(document.find("Control  character and "), std::string::npos);
}

// The first package comes from SetUp and the second is made here, so a random id or state left
// over from the first export would show as a difference.
TEST_F(DocxPackageOfFixture, TwoExportsOfTheSameTextAreIdentical) {
  EXPECT_EQ(testing::readBytes(docx_), makeDOCXPackage(text_, u"The Lighthouse Keeper"));
}

// Word processors read paragraph and run properties in the order the schema gives them; an
// element out of order or twice may be dropped. Checked over every paragraph and run written.
TEST_F(DocxPackageOfFixture, PropertiesFollowTheSchemaOrder) {
  // Only the names in these lists are checked. A property the writer starts to emit must be added
  // at its schema position, or the check passes over it.
  const std::vector<std::string> paragraphOrder = {"pStyle", "keepNext", "keepLines", "pageBreakBefore", "widowControl",
                                                   "numPr",  "pBdr",     "shd",       "tabs",            "bidi",
                                                   "spacing", "ind",     "jc",        "outlineLvl"};
  const std::vector<std::string> runOrder = {"rStyle", "rFonts", "b", "bCs", "i", "iCs", "strike", "color", "sz", "szCs", "u", "rtl"};
  // Walks the blocks of one element and looks up each child's place in the order. The place must
  // rise strictly, so a repeated child fails as well as a misplaced one. A heading's pStyle,
  // keepNext, spacing and outlineLvl give 0, 1, 10 and 13. The return value is the number of
  // blocks seen.
  const auto check = [](const std::string& xml, const std::string& element, const std::vector<std::string>& order) {
    // The lazy match ends at the first closing tag, and the dot does not cross a line break, so a
    // block has to stand on one line to be checked.
    const std::regex block("<w:" + element + ">(.*?)</w:" + element + ">");
    const std::regex child("<w:([A-Za-z]+)[ />]");
    int blocks = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), block), end; it != end; ++it, ++blocks) {
      const std::string inner = (*it)[1].str();
      int last = -1;
      std::string lastName;
      for (std::sregex_iterator c(inner.begin(), inner.end(), child); c != std::sregex_iterator(); ++c) {
        const std::string name = (*c)[1].str();
        const auto at = std::find(order.begin(), order.end(), name);
        if (at == order.end()) continue;  // a child's own children (a border's sides)
        const int index = static_cast<int>(at - order.begin());
        EXPECT_GT(index, last) << "<w:" << name << "> after <w:" << lastName << "> in " << inner;
        last = index;
        lastName = name;
      }
    }
    return blocks;
  };
  const std::string document = testing::runTool("unzip -p " + testing::quoted(docx_) + " word/document.xml").output;
  // The lower bounds make sure the check saw real blocks; with no match at all the loop would pass
  // without comparing anything.
  EXPECT_GT(check(document, "pPr", paragraphOrder), 10);
  EXPECT_GT(check(document, "rPr", runOrder), 5);
  const std::string styles = DocxWriter::stylesXML();
  EXPECT_GT(check(styles, "pPr", paragraphOrder), 3);
}

// A Hebrew or Arabic paragraph is a right-to-left paragraph of the package, its letters set in the
// complex-script face; English paragraphs beside them are written as before.
TEST(DocxWriter, EachParagraphTakesItsDirectionFromItsText) {
  for (const char* tool : {"unzip", "xmllint"}) {
    if (!testing::toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  struct Case {
    const char* name;
    std::u16string line;
    bool bidi;
  };
  // The first letter with a direction decides, once markup is taken away. The Latin of Orwell
  // makes its paragraph left-to-right although Hebrew follows, a leading bold Hebrew word makes an
  // English sentence right-to-left, and a link counts by its text, not its target.
  const std::vector<Case> cases = {
      {"English", u"The keeper climbed the stairs.", false},
      {"Hebrew", u"\u05D4\u05E9\u05D5\u05DE\u05E8 \u05E2\u05DC\u05D4.", true},
      {"Arabic", u"\u0635\u0639\u062F \u0627\u0644\u062D\u0627\u0631\u0633.", true},
      {"a Hebrew heading", u"## \u05E4\u05E8\u05E7 \u05E9\u05E0\u05D9", true},
      {"a Hebrew quote", u"> \u05E6\u05D9\u05D8\u05D5\u05D8", true},
      {"a Hebrew list item", u"- \u05E4\u05E8\u05D9\u05D8", true},
      {"Hebrew after emphasised English", u"*Orwell* \u05DB\u05EA\u05D1.", false},
      {"English after a bold Hebrew word", u"**\u05E9\u05DC\u05D5\u05DD** world.", true},
      {"Hebrew after a link's English target", u"[\u05E7\u05D9\u05E9\u05D5\u05E8](https://e.org)", true},
  };
  std::u16string text;
  // The blank line after each case ends its paragraph, quote or list. It is written as an empty
  // w:p element, which the pattern below does not match, so paragraph i belongs to case i.
  for (const Case& c : cases) text += c.line + u"\n\n";
  testing::ScratchFolder folder;
  const auto docx = folder.path() / "directions.docx";
  testing::writeBytes(docx, makeDOCXPackage(text, u"Directions"));
  const auto unzip = testing::runTool("unzip -p " + testing::quoted(docx) + " word/document.xml");
  ASSERT_EQ(unzip.exitCode, 0) << unzip.output;
  const std::string& document = unzip.output;
  const auto lint = testing::runTool("unzip -p " + testing::quoted(docx) + " word/document.xml | xmllint --noout -");
  EXPECT_EQ(lint.exitCode, 0) << lint.output;

  const std::regex paragraph("<w:p>(.*?)</w:p>");
  std::vector<std::string> paragraphs;
  for (std::sregex_iterator it(document.begin(), document.end(), paragraph), end; it != end; ++it) {
    paragraphs.push_back((*it)[1].str());
  }
  ASSERT_EQ(paragraphs.size(), cases.size()) << document;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& p = paragraphs[i];
    EXPECT_EQ(p.find("<w:bidi/>") != std::string::npos, c.bidi) << c.name << ": " << p;
    // Every run of a right-to-left paragraph, and every run holding Hebrew or Arabic letters,
    // names the complex-script face and size.
    const std::regex run("<w:r>(.*?)</w:r>");
    for (std::sregex_iterator it(p.begin(), p.end(), run), end; it != end; ++it) {
      const std::string r = (*it)[1].str();
      // Hebrew letters start with the byte D7 in UTF-8, and the Arabic ones used here with D8 or
      // D9: U+05D4 is D7 94, U+0635 is D8 B5. Later bytes of a character lie between 80 and BF, so
      // they cannot be mistaken for these.
      const bool letters = r.find("\xD7") != std::string::npos || r.find("\xD8") != std::string::npos ||
                           r.find("\xD9") != std::string::npos;
      // In the case of the bold Hebrew word, the run for the English after it has no Hebrew
      // letters but still names the complex-script face, as its paragraph is right-to-left. It
      // must not carry w:rtl, though.
      const bool complex = letters || c.bidi;
      EXPECT_EQ(r.find(R"(w:cs="DejaVu Sans")") != std::string::npos, complex) << c.name << ": " << r;
      EXPECT_EQ(r.find("<w:szCs ") != std::string::npos, complex) << c.name << ": " << r;
      if (!letters) {
        EXPECT_EQ(r.find("<w:rtl/>"), std::string::npos) << c.name << ": " << r;
      }
    }
  }
  EXPECT_EQ(paragraphs[0], R"(<w:pPr><w:spacing w:after="160"/></w:pPr><w:r><w:t>The keeper climbed the stairs.</w:t></w:r>)")
      << "English is written as before";
  EXPECT_EQ(paragraphs[1], R"(<w:pPr><w:bidi/><w:spacing w:after="160"/></w:pPr>)"
                           R"(<w:r><w:rPr><w:rFonts w:cs="DejaVu Sans"/><w:szCs w:val="24"/><w:rtl/></w:rPr>)"
                           "<w:t>\u05D4\u05E9\u05D5\u05DE\u05E8 \u05E2\u05DC\u05D4.</w:t></w:r>");
  // The level-2 size of 34 is given twice because w:b and w:sz do not act on complex scripts,
  // which take w:bCs and w:szCs.
  EXPECT_NE(paragraphs[3].find(R"(<w:b/><w:bCs/><w:sz w:val="34"/><w:szCs w:val="34"/><w:rtl/>)"), std::string::npos)
      << "a heading's weight and size reach its Hebrew letters: " << paragraphs[3];
  // A left-to-right quote has its border on the left; here it moves to the side where reading
  // starts, and w:bidi comes after w:pBdr as the schema order demands.
  EXPECT_NE(paragraphs[4].find(R"(<w:pBdr><w:right w:val="single" w:sz="8" w:space="8" w:color="999999"/></w:pBdr><w:bidi/><w:spacing )"),
            std::string::npos)
      << "a quote's bar is on its right: " << paragraphs[4];
  EXPECT_NE(DocxWriter::fontTableXML().find(R"(<w:font w:name="DejaVu Sans">)"), std::string::npos);
}

}  // namespace
}  // namespace wrenloft
