#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/fs/file_system.h"
#include "platform/print/print_renderer.h"

namespace wrenloft {

// What an export reads of a window session, taken when the writer has chosen the destination.
struct ExportDocument {
  std::u16string text;              // the editor's current text (live, else staged, else the body)
  std::u16string title;             // the document's title
  std::u16string displayTitle;      // the file name without extension, else the title
  double editorFontSize = 18;       // points
  std::u16string editorFontChoice;  // the setting's text ("newYork", "custom:Name"...)

  bool operator==(const ExportDocument&) const = default;
};

// The session an export runs for: the store implements it.
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  virtual ExportDocument exportDocument() const = 0;
  virtual void setStatusMessage(const std::u16string& message) = 0;
};

struct ExportServices {
  platform::Dialogs* dialogs = nullptr;
  platform::FileSystem* fileSystem = &platform::localFileSystem();
  platform::PrintRenderer* printRenderer = nullptr;
  // The paper (the printer's default when absent) and the 54-point margins of print and PDF.
  platform::PrintPageSetup pageSetup;
};

enum class ExportFormat { markdown, plainText, pdf, docx, html };

// Alert titles of failed exports and the fixed detail of a failed PDF.
inline constexpr std::string_view kExportMarkdownFailedTitle = "Could Not Export Markdown";
inline constexpr std::string_view kExportPlainTextFailedTitle = "Could Not Export Plain Text";
inline constexpr std::string_view kExportPDFFailedTitle = "Could Not Export PDF";
inline constexpr std::string_view kExportDOCXFailedTitle = "Could Not Export DOCX";
inline constexpr std::string_view kExportHTMLFailedTitle = "Could Not Export HTML";
inline constexpr std::string_view kExportPDFFailedDetail = "The PDF export was cancelled or could not be completed.";

// The five exports and printing. Each asks for a destination in a save panel proposing the
// sanitized display title, confirms before replacing an existing file at the path it finally
// writes, writes atomically (a failed write leaves an earlier file intact), and reports
// "Exported <name>." or the format's alert. Cancelling is silent.
class ExportCommands {
 public:
  ExportCommands(ExportHost& host, ExportServices services);

  void exportMarkdown() { run(ExportFormat::markdown); }
  void exportPlainText() { run(ExportFormat::plainText); }
  void exportPDF() { run(ExportFormat::pdf); }
  void exportDOCX() { run(ExportFormat::docx); }
  void exportHTML() { run(ExportFormat::html); }
  void run(ExportFormat format);

  // Prints through the print panel; nothing is reported.
  void print();

  // Writes the editor's text as UTF-8 to `path` with its last extension replaced by `extension`,
  // atomically; returns the path written. Throws the file system's error.
  std::string writeEditorText(const std::string& path, std::string_view extension);

  // The styled document print and PDF lay out.
  static platform::PrintDocument printDocument(const ExportDocument& document);

 private:
  ExportHost& host_;
  ExportServices services_;
};

// "<sanitized display title>.<extension>", the name a save panel proposes.
std::string exportProposedFileName(std::u16string_view displayTitle, std::string_view extension);

// The path an export writes for the path the panel chose. Markdown and plain text replace the
// last extension (or add one); the other formats keep a name that already ends in one of their
// extensions and otherwise add theirs, so another kind of file is never written over by a
// different format silently.
std::string exportDestinationPath(ExportFormat format, const std::string& chosenPath);

}  // namespace wrenloft
