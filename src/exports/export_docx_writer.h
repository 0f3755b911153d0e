#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exports/export_inline_run.h"
#include "exports/export_zip_container.h"

namespace wrenloft {

// Writes the editor's text as a minimal WordprocessingML package: five parts generated as text
// and packed into a stored ZIP archive. The XML is written by hand, byte for byte.
struct DocxWriter {
  static constexpr std::string_view kContentTypesName = "[Content_Types].xml";
  static constexpr std::string_view kPackageRelationshipsName = "_rels/.rels";
  static constexpr std::string_view kDocumentName = "word/document.xml";
  static constexpr std::string_view kDocumentRelationshipsName = "word/_rels/document.xml.rels";
  static constexpr std::string_view kStylesName = "word/styles.xml";

  static const std::string& contentTypesXML();
  static const std::string& packageRelationshipsXML();
  static const std::string& documentRelationshipsXML();
  static const std::string& stylesXML();

  // The text of "word/document.xml" for an already prepared text (UTF-8).
  static std::string documentXML(std::u16string_view preparedText);

  static std::string paragraphXML(const std::vector<ExportInlineRun>& runs,
                                  const std::optional<std::string>& style, bool isCode);
  static std::string runXML(const ExportInlineRun& run, bool isCodeParagraph,
                            std::string_view impliedRunProperties);
  static std::string paragraphProperties(const std::optional<std::string>& style, bool isCode);
  static std::string styleRunProperties(const std::optional<std::string>& style, bool isCode);
  static bool needsPreservedSpace(std::u16string_view text);

  // The five parts in the order the package writes them.
  static std::vector<StoredZipEntry> packageEntries(std::u16string_view preparedText);

  // The archive bytes of the given entries (see packageStoredZip).
  static std::string package(const std::vector<StoredZipEntry>& entries);
};

// The bytes of the DOCX file for the editor's text; a blank text becomes a level-1 heading
// carrying `title`. Throws ExportError only when the package would exceed the ZIP format's limits.
std::string makeDOCXPackage(std::u16string_view editorText, std::u16string_view title);

}  // namespace wrenloft
