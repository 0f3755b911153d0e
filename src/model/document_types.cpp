/*
 * Holds the table of document types as functions that each return a reference to one constant, and
 * builds the panels' lists by copying from them. Two of the functions are aliases that return
 * another function's object. The package test at the end settles by file kind what the shared
 * extension leaves open.
 */
#include "model/document_types.h"

#include "platform/fs/file_path.h"

namespace wrenloft {

std::string DeclaredDocumentType::dialogFilter() const {
  std::string filter = description + " (";
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (i > 0) filter += " ";
    filter += "*." + extensions[i];
  }
  return filter + ")";
}

const DeclaredDocumentType& wrenloftProject() {
  // A local static is initialized exactly once even when several threads make the first call
  // together, and callers share the one object by reference.
  static const DeclaredDocumentType type{std::string(kWrenloftProjectTypeIdentifier), "Wrenloft Project",
                                         {"wrenloft"}, "application/x-wrenloft-project", "public.json"};
  return type;
}

const DeclaredDocumentType& fernwickProject() {
  // Older projects share the project MIME type; only the identifier and extension differ.
  static const DeclaredDocumentType type{std::string(kFernwickProjectTypeIdentifier), "Older Wrenloft Project",
                                         {"fernwick"}, "application/x-wrenloft-project", "public.json"};
  return type;
}

// Claims the same extension as wrenloftProject(), so a lookup by extension alone cannot choose
// between the two; the identifier, MIME type and conformance differ.
const DeclaredDocumentType& wrenloftDocumentPackage() {
  static const DeclaredDocumentType type{std::string(kWrenloftDocumentTypeIdentifier), "Wrenloft Document",
                                         {"wrenloft"}, "inode/directory", "public.directory"};
  return type;
}

const DeclaredDocumentType& markdownText() {
  static const DeclaredDocumentType type{"net.daringfireball.markdown", "Markdown", {"md", "markdown"},
                                         "text/markdown", "public.plain-text"};
  return type;
}

const DeclaredDocumentType& markdownLongText() { return markdownText(); }

const DeclaredDocumentType& plainTextFile() {
  static const DeclaredDocumentType type{"public.plain-text", "Plain Text", {"txt", "text"}, "text/plain",
                                         "public.text"};
  return type;
}

const DeclaredDocumentType& systemPlainText() { return plainTextFile(); }

const DeclaredDocumentType& pdfFile() {
  static const DeclaredDocumentType type{"com.adobe.pdf", "PDF", {"pdf"}, "application/pdf", "public.data"};
  return type;
}

const DeclaredDocumentType& docxFile() {
  static const DeclaredDocumentType type{
      "org.openxmlformats.wordprocessingml.document", "Word Document", {"docx"},
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "public.data"};
  return type;
}

// Markdown is listed twice, because markdownLongText() returns the same object as markdownText();
// code that needs distinct types cannot count on this list for that.
std::vector<DeclaredDocumentType> openDocumentPanelTypes() {
  return {wrenloftProject(), fernwickProject(), wrenloftDocumentPackage(),
          markdownText(),    markdownLongText(), systemPlainText()};
}

std::vector<DeclaredDocumentType> outlineReferencePanelTypes() {
  return {markdownText(), markdownLongText(), plainTextFile(), pdfFile()};
}

bool isWrenloftPackage(const std::string& path, const platform::FileSystem& fileSystem) {
  // The name is tested first, so a path with another extension costs no file-system query. A
  // regular file named "draft.wrenloft" passes here but gives false below, since only a folder is
  // a package.
  if (!platform::hasPathExtension(path, "wrenloft")) return false;
  return fileSystem.probe(path, platform::FollowLinks::yes) == platform::FileKind::directory;
}

}  // namespace wrenloft
