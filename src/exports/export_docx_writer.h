#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exports/export_inline_run.h"
#include "exports/export_zip_container.h"

namespace wrenloft {

// How one paragraph of the document part is set.
struct DocxParagraphFormat {
  enum class Kind { plain, heading, quote, listItem, listContinuation, code, sceneBreak };
  Kind kind = Kind::plain;
  int headingLevel = 1;  // 1 to 6
  int listLevel = 0;     // a list item's nesting; a continuation's level is its item's plus one
  bool rightToLeft = false;  // the paragraph reads from right to left (its text decides)

  bool operator==(const DocxParagraphFormat&) const = default;
};

// The external link targets of one document part, each written once as a relationship of its own.
class DocxHyperlinks {
 public:
  // The relationship id of `target` ("rId3" onwards; the styles and the font table come first).
  std::string idFor(const std::u16string& target);
  const std::vector<std::u16string>& targets() const { return targets_; }

 private:
  std::vector<std::u16string> targets_;
};

// Writes the editor's text as a minimal WordprocessingML package: its parts generated as text
// and packed into a stored ZIP archive. The XML is written by hand, byte for byte, with the
// elements of paragraph and run properties in the order the schema gives them.
struct DocxWriter {
  static constexpr std::string_view kContentTypesName = "[Content_Types].xml";
  static constexpr std::string_view kPackageRelationshipsName = "_rels/.rels";
  static constexpr std::string_view kDocumentName = "word/document.xml";
  static constexpr std::string_view kDocumentRelationshipsName = "word/_rels/document.xml.rels";
  static constexpr std::string_view kStylesName = "word/styles.xml";
  // Declares the code face a fixed-pitch modern one, so a word processor without it still sets
  // code monospaced.
  static constexpr std::string_view kFontTableName = "word/fontTable.xml";
  // The face of Hebrew, Arabic and other complex-script text, which has both scripts and is
  // installed with the application's fonts; the font table names a common stand-in.
  static constexpr std::string_view kComplexScriptFont = "DejaVu Sans";

  static const std::string& contentTypesXML();
  static const std::string& packageRelationshipsXML();
  static std::string documentRelationshipsXML(const DocxHyperlinks& hyperlinks);
  static const std::string& stylesXML();
  static const std::string& fontTableXML();

  // The text of "word/document.xml" for an already prepared text (UTF-8); its links are added to
  // `hyperlinks`.
  static std::string documentXML(std::u16string_view preparedText, DocxHyperlinks& hyperlinks);
  static std::string documentXML(std::u16string_view preparedText);

  static std::string paragraphXML(const std::vector<ExportInlineRun>& runs, const DocxParagraphFormat& format,
                                  DocxHyperlinks& hyperlinks);
  static std::string runXML(const ExportInlineRun& run, const DocxParagraphFormat& format);
  static std::string paragraphProperties(const DocxParagraphFormat& format);
  static std::string runProperties(const ExportInlineRun& run, const DocxParagraphFormat& format);
  static bool needsPreservedSpace(std::u16string_view text);

  // The parts in the order the package writes them.
  static std::vector<StoredZipEntry> packageEntries(std::u16string_view preparedText);

  // The archive bytes of the given entries (see packageStoredZip).
  static std::string package(const std::vector<StoredZipEntry>& entries);
};

// The bytes of the DOCX file for the editor's text; a blank text becomes a level-1 heading
// carrying `title`. Throws ExportError only when the package would exceed the ZIP format's limits.
std::string makeDOCXPackage(std::u16string_view editorText, std::u16string_view title);

}  // namespace wrenloft
