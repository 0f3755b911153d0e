/*
 * Builds a Word package from Markdown. The text is prepared, read as blocks, and each block
 * becomes a paragraph whose inline runs become run elements; the parts are then packed into one
 * zip. Two of the six parts depend on the text, the document and its relationships, and the other
 * four are fixed. These two share the hyperlink table: writing the document fills it and writing
 * the relationships reads it, so the document has to come first. Text from the writer is escaped
 * on its way into the XML.
 */
#include "exports/export_docx_writer.h"

#include <algorithm>

#include "exports/export_preparation.h"
#include "exports/export_text_encoding.h"
#include "platform/unicode/direction.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

// Newlines go between the lines and not after the last, so a caller that adds more XML supplies
// its own.
std::string joinLines(std::initializer_list<std::string_view> lines) {
  std::string joined;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) joined += '\n';
    joined += line;
    first = false;
  }
  return joined;
}

constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr std::string_view kOfficeRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Word renders text; the XML must stay well formed whatever the writer typed. Characters XML 1.0
// forbids are dropped, and the markup characters are escaped (the same in attribute values).
std::string escapedRunText(std::u16string_view text) {
  std::u16string clean = removingXmlForbiddenCharacters(text);
  std::string utf8 = platform::utf16ToUtf8(clean);
  std::string escaped;
  escaped.reserve(utf8.size());
  // Going byte by byte is sound in UTF-8: the five characters escaped are ASCII, and the bytes of
  // longer sequences are never in that range. The text a < "b" becomes a &lt; &quot;b&quot;.
  for (char c : utf8) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Sizes are in half-points, so "44" is 22 points. They repeat the sizes of the heading styles in
// stylesXML, and a change belongs in both places.
std::string headingSize(int level) {
  switch (level) {
    case 1: return "44";
    case 2: return "34";
    case 3: return "28";
    default: return "26";
  }
}

// The text of a run: tabs become tab elements, the pieces between them text elements.
std::string runContentXML(std::u16string_view text) {
  std::string xml;
  size_t start = 0;
  while (true) {
    const size_t tab = text.find(u'\t', start);
    const std::u16string_view piece = text.substr(start, tab == std::u16string_view::npos ? tab : tab - start);
    // An empty piece beside a tab is skipped, but a wholly empty text still gets one empty text
    // element. "a", tab, "b" gives text, tab, text; a lone tab gives just the tab element.
    if (!piece.empty() || (start == 0 && tab == std::u16string_view::npos)) {
      xml += "<w:t";
      if (DocxWriter::needsPreservedSpace(piece)) xml += " xml:space=\"preserve\"";
      xml += ">";
      xml += escapedRunText(piece);
      xml += "</w:t>";
    }
    if (tab == std::u16string_view::npos) break;
    xml += "<w:tab/>";
    start = tab + 1;
  }
  return xml;
}

}  // namespace

// A target used before gets its earlier id back, so links to the same address share one
// relationship.
std::string DocxHyperlinks::idFor(const std::u16string& target) {
  size_t index = 0;
  while (index < targets_.size() && targets_[index] != target) ++index;
  if (index == targets_.size()) targets_.push_back(target);
  // Numbering starts at rId3 because rId1 and rId2 belong to the styles and the font table. The id
  // is the position in the list plus 3, so targets must keep their order once an id is handed out.
  return "rId" + std::to_string(index + 3);
}

// Names the content type of each part. The relationship parts are covered by the "rels" default,
// while the document, the styles and the font table each need an override, as would a new part of
// a special type. The text is built at the first call and kept, so the reference stays valid.
const std::string& DocxWriter::contentTypesXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)",
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)",
      R"(<Default Extension="xml" ContentType="application/xml"/>)",
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)",
      R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)",
      R"(<Override PartName="/word/fontTable.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"/>)",
      "</Types>",
  });
  return xml;
}

// The entry point of the package: this relationship leads a reader to the main document part.
const std::string& DocxWriter::packageRelationshipsXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)",
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)",
      "</Relationships>",
  });
  return xml;
}

std::string DocxWriter::documentRelationshipsXML(const DocxHyperlinks& hyperlinks) {
  std::string xml = joinLines({
      kXmlDeclaration,
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)",
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)",
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable" Target="fontTable.xml"/>)",
  });
  for (size_t i = 0; i < hyperlinks.targets().size(); ++i) {
    // The id is worked out from the position just as idFor does it, and the two must agree or
    // links in the document would point to the wrong target. The target is escaped because an
    // address may hold an ampersand, and marked external so that it is not looked for inside the
    // package.
    xml += "\n<Relationship Id=\"rId" + std::to_string(i + 3) + "\" Type=\"" + std::string(kOfficeRelationshipsNamespace) +
           "/hyperlink\" Target=\"" + escapedRunText(hyperlinks.targets()[i]) + "\" TargetMode=\"External\"/>";
  }
  xml += "\n</Relationships>";
  return xml;
}

// The style ids are the names paragraphPropertiesOf writes, so renaming one means changing both.
// Font sizes are in half-points and spacing in twentieths of a point: a size of 24 is 12 points, a
// space after of 280 is 14. Outline levels count from 0, so Heading1 has level 0.
const std::string& DocxWriter::stylesXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)",
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:sz w:val="24"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="0" w:after="280"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="44"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="240" w:after="200"/><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:b/><w:sz w:val="34"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading3"><w:name w:val="heading 3"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="2"/></w:pPr><w:rPr><w:b/><w:sz w:val="28"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading4"><w:name w:val="heading 4"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="3"/></w:pPr><w:rPr><w:b/><w:sz w:val="26"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading5"><w:name w:val="heading 5"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="4"/></w:pPr><w:rPr><w:b/><w:sz w:val="26"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading6"><w:name w:val="heading 6"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="200" w:after="160"/><w:outlineLvl w:val="5"/></w:pPr><w:rPr><w:b/><w:sz w:val="26"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:after="160"/><w:ind w:left="360"/></w:pPr><w:rPr><w:i/><w:color w:val="555555"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:after="80"/><w:ind w:left="360" w:hanging="360"/></w:pPr></w:style>)",
      "</w:styles>",
  });
  return xml;
}

// The first font is the one runProperties gives to code. The alternative name is what a word
// processor may use where the font is not installed.
const std::string& DocxWriter::fontTableXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<w:fonts xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)",
      // A PANOSE proportion of 9 says monospaced, which is what a word processor matches a
      // stand-in by.
      R"(<w:font w:name="SFMono-Regular"><w:altName w:val="Courier New"/><w:panose1 w:val="020B0509030404040204"/>)"
      R"(<w:charset w:val="00"/><w:family w:val="modern"/><w:pitch w:val="fixed"/></w:font>)",
      R"(<w:font w:name="DejaVu Sans"><w:altName w:val="Arial"/><w:panose1 w:val="020B0603030804020204"/>)"
      R"(<w:charset w:val="00"/><w:family w:val="swiss"/><w:pitch w:val="variable"/></w:font>)",
      "</w:fonts>",
  });
  return xml;
}

namespace {

// Declared ahead because paragraphProperties calls it before its body appears.
std::string paragraphPropertiesOf(const DocxParagraphFormat& format);

}  // namespace

std::string DocxWriter::paragraphProperties(const DocxParagraphFormat& format) {
  std::string properties = paragraphPropertiesOf(format);
  // A right-to-left paragraph starts at the right margin; its indents count from there, while
  // borders keep their sides, so a quote's bar moves to the right.
  if (format.rightToLeft) {
    // The format fixes the order inside paragraph properties: the direction element goes after
    // style, borders and shading and before spacing. Each paragraph kind writes a spacing element,
    // which marks the place; a kind without one would lose its direction here.
    const size_t spacing = properties.find("<w:spacing ");
    if (spacing != std::string::npos) properties.insert(spacing, "<w:bidi/>");
    const size_t bar = properties.find("<w:pBdr><w:left ");
    // 16 is the length of the text searched for, so the border's own attributes stay in place.
    // Only a quote has a left border; the scene break's bottom one is not matched.
    if (bar != std::string::npos) properties.replace(bar, 16, "<w:pBdr><w:right ");
  }
  return properties;
}

namespace {

std::string paragraphPropertiesOf(const DocxParagraphFormat& format) {
  using Kind = DocxParagraphFormat::Kind;
  switch (format.kind) {
    case Kind::plain: return R"(<w:pPr><w:spacing w:after="160"/></w:pPr>)";
    case Kind::heading: {
      // Only styles Heading1 to Heading6 exist, so a level outside that range is brought to the
      // nearest one.
      const int level = std::clamp(format.headingLevel, 1, 6);
      static constexpr std::string_view kSpacing[] = {R"(<w:spacing w:before="0" w:after="280"/>)",
                                                      R"(<w:spacing w:before="240" w:after="200"/>)",
                                                      R"(<w:spacing w:before="200" w:after="160"/>)"};
      // Levels 3 to 6 share the last spacing entry: level 5 gives min(5, 3) - 1 = 2, and its
      // outline level is 4.
      return "<w:pPr><w:pStyle w:val=\"Heading" + std::to_string(level) + "\"/><w:keepNext/>" +
             std::string(kSpacing[std::min(level, 3) - 1]) + "<w:outlineLvl w:val=\"" + std::to_string(level - 1) + "\"/></w:pPr>";
    }
    case Kind::quote:
      return R"(<w:pPr><w:pStyle w:val="Quote"/><w:pBdr><w:left w:val="single" w:sz="8" w:space="8" w:color="999999"/></w:pBdr>)"
             R"(<w:spacing w:before="80" w:after="160"/><w:ind w:left="360"/></w:pPr>)";
    case Kind::listItem:
      // Indents are in twentieths of a point. An item at level 0 is indented 420 and one at level
      // 2 by 420 + 720 = 1140; the hanging 300 pulls the first line back, to 840 in the second
      // case. A negative level counts as 0.
      return R"(<w:pPr><w:pStyle w:val="ListParagraph"/><w:spacing w:after="80"/><w:ind w:left=")" +
             std::to_string(420 + 360 * std::max(0, format.listLevel)) + R"(" w:hanging="300"/></w:pPr>)";
    case Kind::listContinuation:
      // Counted one level lower than an item: a continuation at level 1 is indented 420, the same
      // as the text of an item at level 0. It has no hanging part, so all its lines start
      // together.
      return R"(<w:pPr><w:spacing w:after="80"/><w:ind w:left=")" +
             std::to_string(420 + 360 * std::max(0, format.listLevel - 1)) + R"("/></w:pPr>)";
    case Kind::code:
      return R"(<w:pPr><w:shd w:val="clear" w:color="auto" w:fill="F4F4F4"/><w:spacing w:after="40"/></w:pPr>)";
    case Kind::sceneBreak:
      // The line is the bottom border of a paragraph without text. The page leaves 12240 - 2 *
      // 1080 = 10080 between the margins, and the two indents of 3600 reduce that to 2880, a
      // centred line two inches long.
      return R"(<w:pPr><w:pBdr><w:bottom w:val="single" w:sz="6" w:space="1" w:color="999999"/></w:pBdr>)"
             R"(<w:spacing w:before="120" w:after="240"/><w:ind w:left="3600" w:right="3600"/><w:jc w:val="center"/></w:pPr>)";
  }
  return {};
}

}  // namespace

// Properties are added in the order the format fixes for them: fonts, bold, italic, strike,
// colour, size, underline, direction. A new one has to go in at its proper place. A bold run of
// Hebrew in a plain paragraph gets the complex-script font, both bold elements, a complex-script
// size of 24 and the right-to-left mark.
std::string DocxWriter::runProperties(const ExportInlineRun& run, const DocxParagraphFormat& format) {
  using Kind = DocxParagraphFormat::Kind;
  const bool heading = format.kind == Kind::heading;
  const bool quote = format.kind == Kind::quote;
  const bool code = format.kind == Kind::code || run.isCode;
  // Hebrew and Arabic letters are complex-script text: a word processor sets them in the run's
  // complex-script face, size and weight, which are given beside the others.
  // In a right-to-left paragraph the blanks and stops between the letters are set as complex
  // script too, so every run of one takes those properties.
  const bool complex = format.rightToLeft || platform::containsRightToLeftLetter(run.text);
  std::string properties;
  // Code comes first: its font is also named for complex script, so Hebrew inside code keeps the
  // code face.
  if (code) {
    properties += R"(<w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular" w:cs="SFMono-Regular"/>)";
  } else if (complex) {
    properties += "<w:rFonts w:cs=\"" + std::string(kComplexScriptFont) + "\"/>";
  }
  if (heading || run.isBold) properties += complex ? "<w:b/><w:bCs/>" : "<w:b/>";
  // No slant for them: the faces at hand have no slanted Hebrew or Arabic, and a word processor
  // would fall back to a bitmap face.
  if (quote || run.isItalic) properties += "<w:i/>";
  if (run.isStrikethrough) properties += "<w:strike/>";
  // A run takes a single colour, and the link's wins over the quote's.
  if (run.link) {
    properties += R"(<w:color w:val="0645AD"/>)";
  } else if (quote) {
    properties += R"(<w:color w:val="555555"/>)";
  }
  // The heading decides before the code: inline code in a level 1 heading has the code font at
  // size 44. Other code is set at 22, which is 11 points, and remaining text names no size and
  // takes that of its style.
  const std::string size = heading ? headingSize(format.headingLevel) : code ? "22" : "";
  if (!size.empty()) properties += "<w:sz w:val=\"" + size + "\"/>";
  // The Normal style's size, which it gives Latin text only.
  if (complex) properties += "<w:szCs w:val=\"" + (size.empty() ? std::string("24") : size) + "\"/>";
  if (run.link) properties += R"(<w:u w:val="single"/>)";
  // A run of right-to-left letters alone is a right-to-left run; a run that mixes in Latin
  // letters is left to the word processor's own reordering.
  if (complex && platform::containsRightToLeftLetter(run.text) && !platform::containsLeftToRightLetter(run.text)) {
    properties += "<w:rtl/>";
  }
  return properties;
}

// Without the attribute, a word processor may drop blanks at the ends of a text element. True for
// " a" and "a  b", false for "a b" and for empty text. Each piece between tabs is tested by
// itself.
bool DocxWriter::needsPreservedSpace(std::u16string_view text) {
  if (text.empty()) return false;
  return isExportWhitespaceOrNewline(text.front()) || isExportWhitespaceOrNewline(text.back()) ||
         text.find(u"  ") != std::u16string_view::npos;
}

std::string DocxWriter::runXML(const ExportInlineRun& run, const DocxParagraphFormat& format) {
  const std::string properties = runProperties(run, format);
  std::string xml = "<w:r>";
  // Properties must come before the content of the run, and a run with none leaves the element
  // out.
  if (!properties.empty()) xml += "<w:rPr>" + properties + "</w:rPr>";
  xml += runContentXML(run.text);
  xml += "</w:r>";
  return xml;
}

std::string DocxWriter::paragraphXML(const std::vector<ExportInlineRun>& runs, const DocxParagraphFormat& format,
                                     DocxHyperlinks& hyperlinks) {
  DocxParagraphFormat set = format;
  // The direction is settled from all the runs before anything is written, because both the
  // paragraph and each run depend on it. Whatever direction the caller passed is replaced, and
  // code is always set left to right.
  set.rightToLeft = format.kind != DocxParagraphFormat::Kind::code && readsRightToLeft(runs);
  std::string xml = "<w:p>" + paragraphProperties(set);
  for (const auto& run : runs) {
    // A link with an empty target is written as an ordinary run and takes no place in the
    // hyperlink table.
    if (run.link && !run.link->empty()) {
      xml += "<w:hyperlink r:id=\"" + hyperlinks.idFor(*run.link) + "\"";
      if (run.linkTitle) xml += " w:tooltip=\"" + escapedRunText(*run.linkTitle) + "\"";
      xml += ">" + runXML(run, set) + "</w:hyperlink>";
    } else {
      xml += runXML(run, set);
    }
  }
  xml += "</w:p>";
  return xml;
}

// Drops the table of link targets when it returns, so the ids in this XML have no relationships to
// go with them. A package needs the other overload.
std::string DocxWriter::documentXML(std::u16string_view preparedText) {
  DocxHyperlinks hyperlinks;
  return documentXML(preparedText, hyperlinks);
}

std::string DocxWriter::documentXML(std::u16string_view preparedText, DocxHyperlinks& hyperlinks) {
  std::string xml = joinLines({
      kXmlDeclaration,
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)",
      "<w:body>",
  });
  xml += '\n';
  // Only an estimate, to save reallocations; the string still grows when the markup needs more.
  xml.reserve(preparedText.size() * 2 + 512);

  using Kind = ExportBlock::Kind;
  using Format = DocxParagraphFormat;
  for (const ExportBlock& block : readExportBlocks(preparedText)) {
    switch (block.kind) {
      case Kind::fenceOpen:
      // The fence lines themselves leave nothing in the document; only the code between them does.
      case Kind::fenceClose: break;
      case Kind::code: {
        // Code is written as typed: no Markdown is read inside it.
        ExportInlineRun run;
        run.text = std::u16string(block.line);
        // Each line of code becomes its own paragraph, with the whole line as a single run.
        xml += paragraphXML({run}, Format{Format::Kind::code}, hyperlinks);
        break;
      }
      case Kind::blank: xml += "<w:p/>"; break;
      // Written directly, since a scene break has no runs for paragraphXML to go through.
      case Kind::thematicBreak: xml += "<w:p>" + paragraphProperties(Format{Format::Kind::sceneBreak}) + "</w:p>"; break;
      case Kind::heading:
        xml += paragraphXML(parseExportInlineRuns(block.text),
                            Format{Format::Kind::heading, block.headingLevel}, hyperlinks);
        break;
      case Kind::quote: xml += paragraphXML(parseExportInlineRuns(block.text), Format{Format::Kind::quote}, hyperlinks); break;
      case Kind::listItem:
        // The 1 fills the heading level, which lists do not read, so that the list level lands in
        // the third field.
        xml += paragraphXML(parseExportInlineRuns(block.text), Format{Format::Kind::listItem, 1, block.listLevel},
                            hyperlinks);
        break;
      case Kind::listContinuation:
        xml += paragraphXML(parseExportInlineRuns(block.text),
                            Format{Format::Kind::listContinuation, 1, block.listLevel}, hyperlinks);
        break;
      case Kind::paragraph: xml += paragraphXML(parseExportInlineRuns(block.line), Format{}, hyperlinks); break;
    }
  }

  xml += '\n';
  // The section properties must be the last element of the body. Sizes are in twentieths of a
  // point: the page is 8.5 by 11 inches, and the margins of 1080 are 54 points.
  xml += joinLines({
      "<w:sectPr>",
      R"(<w:pgSz w:w="12240" w:h="15840"/>)",
      R"(<w:pgMar w:top="1080" w:right="1080" w:bottom="1080" w:left="1080" w:header="720" w:footer="720" w:gutter="0"/>)",
      "</w:sectPr>",
      "</w:body>",
      "</w:document>",
  });
  return xml;
}

std::vector<StoredZipEntry> DocxWriter::packageEntries(std::u16string_view preparedText) {
  DocxHyperlinks hyperlinks;
  // Writing the document collects the link targets, so it is done before the list below asks for
  // the relationships.
  std::string document = documentXML(preparedText, hyperlinks);
  return {
      {std::string(kContentTypesName), contentTypesXML()},
      {std::string(kPackageRelationshipsName), packageRelationshipsXML()},
      {std::string(kDocumentName), std::move(document)},
      {std::string(kDocumentRelationshipsName), documentRelationshipsXML(hyperlinks)},
      {std::string(kStylesName), stylesXML()},
      {std::string(kFontTableName), fontTableXML()},
  };
}

std::string DocxWriter::package(const std::vector<StoredZipEntry>& entries) { return packageStoredZip(entries); }

std::string makeDOCXPackage(std::u16string_view editorText, std::u16string_view title) {
  // The blocks are read from prepared text, so the editor's text goes through
  // prepareExportMarkdown first, together with the title.
  return DocxWriter::package(DocxWriter::packageEntries(prepareExportMarkdown(editorText, title)));
}

}  // namespace wrenloft
