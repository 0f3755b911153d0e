#include "exports/export_docx_writer.h"

#include <algorithm>

#include "exports/export_preparation.h"
#include "exports/export_text_encoding.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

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
constexpr std::string_view kCodeRunProperties = R"(<w:rFonts w:ascii="SFMono-Regular" w:hAnsi="SFMono-Regular"/><w:sz w:val="22"/>)";

// Word renders text; the XML must stay well formed whatever the writer typed. Characters XML 1.0
// forbids are dropped, and the markup characters are escaped.
std::string escapedRunText(std::u16string_view text) {
  std::u16string clean = removingXmlForbiddenCharacters(text);
  std::string utf8 = platform::utf16ToUtf8(clean);
  std::string escaped;
  escaped.reserve(utf8.size());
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

std::string headingStyle(int level) { return "Heading" + std::to_string(std::min(level, 3)); }

}  // namespace

const std::string& DocxWriter::contentTypesXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)",
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)",
      R"(<Default Extension="xml" ContentType="application/xml"/>)",
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)",
      R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)",
      "</Types>",
  });
  return xml;
}

const std::string& DocxWriter::packageRelationshipsXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)",
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)",
      "</Relationships>",
  });
  return xml;
}

const std::string& DocxWriter::documentRelationshipsXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)",
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)",
      "</Relationships>",
  });
  return xml;
}

const std::string& DocxWriter::stylesXML() {
  static const std::string xml = joinLines({
      kXmlDeclaration,
      R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)",
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:sz w:val="24"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:before="0" w:after="280"/></w:pPr><w:rPr><w:b/><w:sz w:val="44"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:before="240" w:after="200"/></w:pPr><w:rPr><w:b/><w:sz w:val="34"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Heading3"><w:name w:val="heading 3"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:before="200" w:after="160"/></w:pPr><w:rPr><w:b/><w:sz w:val="28"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="Normal"/><w:pPr><w:ind w:left="360"/><w:spacing w:after="160"/></w:pPr><w:rPr><w:i/><w:color w:val="555555"/></w:rPr></w:style>)",
      R"(<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/><w:pPr><w:ind w:left="360" w:hanging="360"/><w:spacing w:after="80"/></w:pPr></w:style>)",
      "</w:styles>",
  });
  return xml;
}

std::string DocxWriter::paragraphProperties(const std::optional<std::string>& style, bool isCode) {
  if (isCode) return R"(<w:pPr><w:spacing w:after="40"/><w:shd w:val="clear" w:color="auto" w:fill="F4F4F4"/></w:pPr>)";
  if (!style) return R"(<w:pPr><w:spacing w:after="160"/></w:pPr>)";
  std::string properties = "<w:pPr><w:pStyle w:val=\"" + *style + "\"/>";
  if (*style == "Heading1") {
    properties += R"(<w:keepNext/><w:spacing w:before="0" w:after="280"/>)";
  } else if (*style == "Heading2") {
    properties += R"(<w:keepNext/><w:spacing w:before="240" w:after="200"/>)";
  } else if (*style == "Heading3") {
    properties += R"(<w:keepNext/><w:spacing w:before="200" w:after="160"/>)";
  } else if (*style == "Quote") {
    properties += R"(<w:ind w:left="360"/><w:spacing w:before="80" w:after="160"/>)";
    properties += R"(<w:pBdr><w:left w:val="single" w:sz="8" w:space="8" w:color="999999"/></w:pBdr>)";
  } else if (*style == "ListParagraph") {
    properties += R"(<w:ind w:left="420" w:hanging="300"/><w:spacing w:after="80"/>)";
  }
  properties += "</w:pPr>";
  return properties;
}

std::string DocxWriter::styleRunProperties(const std::optional<std::string>& style, bool isCode) {
  if (isCode) return std::string(kCodeRunProperties);
  if (!style) return {};
  if (*style == "Heading1") return "<w:b/><w:sz w:val=\"44\"/>";
  if (*style == "Heading2") return "<w:b/><w:sz w:val=\"34\"/>";
  if (*style == "Heading3") return "<w:b/><w:sz w:val=\"28\"/>";
  if (*style == "Quote") return "<w:i/><w:color w:val=\"555555\"/>";
  return {};
}

bool DocxWriter::needsPreservedSpace(std::u16string_view text) {
  if (text.empty()) return false;
  return isExportWhitespaceOrNewline(text.front()) || isExportWhitespaceOrNewline(text.back()) ||
         text.find(u"  ") != std::u16string_view::npos;
}

std::string DocxWriter::runXML(const ExportInlineRun& run, bool isCodeParagraph,
                               std::string_view impliedRunProperties) {
  std::string properties(impliedRunProperties);
  if (run.isBold) properties += "<w:b/>";
  if (run.isItalic) properties += "<w:i/>";
  if (run.isStrikethrough) properties += "<w:strike/>";
  if (run.link) properties += R"(<w:color w:val="0645AD"/><w:u w:val="single"/>)";
  if (isCodeParagraph || run.isCode) properties += kCodeRunProperties;

  std::string xml = "<w:r>";
  if (!properties.empty()) xml += "<w:rPr>" + properties + "</w:rPr>";
  xml += "<w:t";
  if (needsPreservedSpace(run.text)) xml += " xml:space=\"preserve\"";
  xml += ">";
  xml += escapedRunText(run.text);
  xml += "</w:t></w:r>";
  return xml;
}

std::string DocxWriter::paragraphXML(const std::vector<ExportInlineRun>& runs,
                                     const std::optional<std::string>& style, bool isCode) {
  const std::string implied = styleRunProperties(style, isCode);
  std::string xml = "<w:p>" + paragraphProperties(style, isCode);
  for (const auto& run : runs) xml += runXML(run, isCode, implied);
  xml += "</w:p>";
  return xml;
}

std::string DocxWriter::documentXML(std::u16string_view preparedText) {
  std::string xml = joinLines({
      kXmlDeclaration,
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)",
      "<w:body>",
  });
  xml += '\n';
  xml.reserve(preparedText.size() * 2 + 512);

  using Kind = ExportBlock::Kind;
  for (const ExportBlock& block : readExportBlocks(preparedText)) {
    switch (block.kind) {
      case Kind::fenceOpen:
      case Kind::fenceClose: break;
      case Kind::code: xml += paragraphXML(parseExportInlineRuns(block.line), std::nullopt, true); break;
      case Kind::blank: xml += "<w:p/>"; break;
      case Kind::heading:
        xml += paragraphXML(parseExportInlineRuns(block.text), headingStyle(block.headingLevel), false);
        break;
      case Kind::quote: xml += paragraphXML(parseExportInlineRuns(block.text), std::string("Quote"), false); break;
      case Kind::listItem:
        xml += paragraphXML(parseExportInlineRuns(block.text), std::string("ListParagraph"), false);
        break;
      case Kind::paragraph: xml += paragraphXML(parseExportInlineRuns(block.line), std::nullopt, false); break;
    }
  }

  xml += '\n';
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
  return {
      {std::string(kContentTypesName), contentTypesXML()},
      {std::string(kPackageRelationshipsName), packageRelationshipsXML()},
      {std::string(kDocumentName), documentXML(preparedText)},
      {std::string(kDocumentRelationshipsName), documentRelationshipsXML()},
      {std::string(kStylesName), stylesXML()},
  };
}

std::string DocxWriter::package(const std::vector<StoredZipEntry>& entries) { return packageStoredZip(entries); }

std::string makeDOCXPackage(std::u16string_view editorText, std::u16string_view title) {
  return DocxWriter::package(DocxWriter::packageEntries(prepareExportMarkdown(editorText, title)));
}

}  // namespace wrenloft
