#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/file_system.h"

// The file kinds the open, save and export panels name, and the test that tells an older
// document package (a folder) from a project file (both carry the extension "wrenloft").
namespace wrenloft {

// A declared document type: its identifier, the extensions it claims (the first is the one a
// save panel appends), its MIME type and what it conforms to.
struct DeclaredDocumentType {
  std::string identifier;
  std::string description;
  std::vector<std::string> extensions;
  std::string mimeType;
  std::string conformsTo;

  // "Description (*.ext1 *.ext2)" for a file dialog's name filter.
  std::string dialogFilter() const;
  bool operator==(const DeclaredDocumentType&) const = default;
};

// The eight type values, each built once per process on first use and then kept.
const DeclaredDocumentType& wrenloftProject();
const DeclaredDocumentType& fernwickProject();
const DeclaredDocumentType& wrenloftDocumentPackage();
const DeclaredDocumentType& markdownText();
const DeclaredDocumentType& markdownLongText();  // the same type as markdownText()
const DeclaredDocumentType& plainTextFile();
const DeclaredDocumentType& pdfFile();
const DeclaredDocumentType& docxFile();
// The platform's generic plain-text type (what the open panel offers for text files).
const DeclaredDocumentType& systemPlainText();

inline constexpr std::string_view kWrenloftProjectTypeIdentifier = "com.brambleoakworks.wrenloft.project";
inline constexpr std::string_view kWrenloftDocumentTypeIdentifier = "com.brambleoakworks.wrenloft.document";
inline constexpr std::string_view kFernwickProjectTypeIdentifier = "com.brambleoakworks.fernwick.project";

// The types each panel allows, in order.
std::vector<DeclaredDocumentType> openDocumentPanelTypes();
std::vector<DeclaredDocumentType> outlineReferencePanelTypes();
inline constexpr std::u16string_view kOutlineReferencePanelMessage = u"Choose a Markdown, text, or PDF outline reference.";

// True when the path's extension is "wrenloft" (any letter case) and a folder is there (following
// symlinks). One file-system query; changes nothing.
bool isWrenloftPackage(const std::string& path, const platform::FileSystem& fileSystem = platform::localFileSystem());

}  // namespace wrenloft
