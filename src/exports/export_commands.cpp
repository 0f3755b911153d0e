/*
 * Exports the editor's document to a file in one of five formats, or prints it. A run asks for a
 * path, settles the path really written, confirms a replacement, then takes the document from the
 * host and writes it through the file system service. A failure during that last step ends in an
 * alert, a success in a status message on the host. What differs by format in titles, extensions
 * and type name comes from one table, and PDF and print share the same styled document.
 */
#include "exports/export_commands.h"

#include <exception>

#include "exports/export_docx_writer.h"
#include "exports/export_html_exporter.h"
#include "exports/export_preparation.h"
#include "exports/export_print_layout.h"
#include "exports/export_text_encoding.h"
#include "model/document_types.h"
#include "platform/core/error.h"
#include "platform/fs/file_path.h"
#include "platform/fs/sanitized_file_name.h"
#include "platform/unicode/utf.h"

namespace wrenloft {

namespace {

struct FormatTraits {
  std::string_view panelTitle;
  std::string_view failureTitle;
  // The first extension is the one written; the others are accepted as already right.
  std::vector<std::string> extensions;
  std::string typeName;
};

FormatTraits traits(ExportFormat format) {
  switch (format) {
    case ExportFormat::markdown:
      return {"Export Markdown", kExportMarkdownFailedTitle, {"md"}, markdownText().description};
    case ExportFormat::plainText:
      return {"Export Plain Text", kExportPlainTextFailedTitle, {"txt"}, plainTextFile().description};
    case ExportFormat::pdf: return {"Export PDF", kExportPDFFailedTitle, {"pdf"}, pdfFile().description};
    case ExportFormat::docx: return {"Export DOCX", kExportDOCXFailedTitle, {"docx"}, docxFile().description};
    case ExportFormat::html: return {"Export HTML", kExportHTMLFailedTitle, {"html", "htm"}, "HTML"};
  }
  // Reached only by a value outside the enumeration. The extension list is then empty, and callers
  // take its front without a check, so a new format needs its own case above.
  return {};
}

bool replacesExtension(ExportFormat format) {
  return format == ExportFormat::markdown || format == ExportFormat::plainText;
}

std::string replacingLastExtension(const std::string& path, std::string_view extension) {
  return platform::appendingPathExtension(platform::deletingPathExtension(path), extension);
}

}  // namespace

std::string exportProposedFileName(std::u16string_view displayTitle, std::string_view extension) {
  return platform::utf16ToUtf8(platform::sanitizedFileName(displayTitle)) + "." + std::string(extension);
}

// For a chosen "notes.txt", Markdown gives "notes.md" while PDF gives "notes.txt.pdf". For HTML,
// "page.htm" is kept because the second extension also counts as right.
std::string exportDestinationPath(ExportFormat format, const std::string& chosenPath) {
  const FormatTraits formatTraits = traits(format);
  if (replacesExtension(format)) return replacingLastExtension(chosenPath, formatTraits.extensions.front());
  for (const auto& extension : formatTraits.extensions) {
    if (platform::hasPathExtension(chosenPath, extension)) return chosenPath;
  }
  return platform::appendingPathExtension(chosenPath, formatTraits.extensions.front());
}

ExportCommands::ExportCommands(ExportHost& host, ExportServices services)
    : host_(host), services_(std::move(services)) {}

std::string ExportCommands::writeEditorText(const std::string& path, std::string_view extension) {
  const std::string destination = replacingLastExtension(path, extension);
  // The text is asked of the host here, at the moment of writing, not handed in by the caller.
  services_.fileSystem->writeAtomically(destination, platform::utf16ToUtf8(host_.exportDocument().text));
  return destination;
}

platform::PrintDocument ExportCommands::printDocument(const ExportDocument& document) {
  platform::PrintDocument print = renderMarkdownForPrint(prepareExportMarkdown(document.text, document.title),
                                                         exportPrintBaseSize(document.editorFontSize),
                                                         exportPrintFontFamilies(document.editorFontChoice));
  // Characters that XML 1.0 forbids are dropped from the title the print document carries.
  print.title = removingXmlForbiddenCharacters(document.title);
  return print;
}

void ExportCommands::run(ExportFormat format) {
  const FormatTraits formatTraits = traits(format);
  platform::Dialogs& dialogs = *services_.dialogs;

  platform::SavePanelRequest request;
  request.title = std::string(formatTraits.panelTitle);
  // Only the display title is used from this reading; the document to export is read again once
  // the dialogs are done.
  request.proposedName = exportProposedFileName(host_.exportDocument().displayTitle, formatTraits.extensions.front());
  request.allowedTypes = {platform::FileTypeFilter{formatTraits.typeName, formatTraits.extensions}};
  request.canCreateDirectories = true;
  const std::optional<std::string> chosen = dialogs.runSavePanel(request);
  // A cancelled panel and an empty path both end the export without a message.
  if (!chosen || chosen->empty()) return;

  // The panel leaves overwriting to us: ask on the path actually written, after any change of
  // extension, so a different file is never replaced without the writer's word.
  const std::string destination = exportDestinationPath(format, *chosen);
  if (services_.fileSystem->exists(destination) && !services_.fileSystem->isDirectory(destination) &&
      !dialogs.confirmReplacingFile(destination)) {
    return;
  }

  try {
    const ExportDocument document = host_.exportDocument();
    switch (format) {
      case ExportFormat::markdown:
      case ExportFormat::plainText:
        // The destination already ends in this extension, so replacing it again inside
        // writeEditorText gives the same path.
        writeEditorText(destination, formatTraits.extensions.front());
        break;
      case ExportFormat::pdf: {
        // Thrown inside the try block so that a missing renderer ends in the alert, like any other
        // failure.
        if (services_.printRenderer == nullptr) throw platform::Error(platform::ErrorDomain::print, 1, "Printing is not available.");
        // The whole PDF is made in memory before the file system is touched, so a failed rendering
        // leaves an existing file as it was.
        const std::string pdf = services_.printRenderer->renderPdf(printDocument(document), services_.pageSetup);
        services_.fileSystem->writeAtomically(destination, pdf);
        break;
      }
      case ExportFormat::docx:
        services_.fileSystem->writeAtomically(destination, makeDOCXPackage(document.text, document.title));
        break;
      case ExportFormat::html:
        services_.fileSystem->writeAtomically(
            destination, platform::utf16ToUtf8(makeHTMLDocument(document.text, document.title)));
        break;
    }
  } catch (const std::exception& error) {
    std::string detail;
    // A PDF failure shows one fixed sentence whatever was thrown; the other formats show the
    // error's own words, taken from the platform's description where there is one.
    if (format == ExportFormat::pdf) {
      detail = std::string(kExportPDFFailedDetail);
    } else if (const auto* described = dynamic_cast<const platform::Error*>(&error)) {
      detail = described->description();
    } else {
      detail = error.what();
    }
    dialogs.showAlert(std::string(formatTraits.failureTitle), detail);
    // Leaves before the status message, which would otherwise report a failed export as done.
    return;
  }
  // The name comes from the destination, not from the chosen path, so the message shows an
  // extension that was added or replaced.
  host_.setStatusMessage(u"Exported " + platform::utf8ToUtf16Lossy(platform::lastPathComponent(destination)) + u".");
}

void ExportCommands::print() {
  // Without a renderer, printing quietly does nothing, whereas a PDF export raises an alert.
  if (services_.printRenderer == nullptr) return;
  services_.printRenderer->print(printDocument(host_.exportDocument()), services_.pageSetup);
}

}  // namespace wrenloft
