// The File menu's exports and print: the store is the session they read and report to.

#include "exports/export_commands.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Holds the store by reference and owns nothing, so it must not outlive the store; both users
// below build it on the stack for a single command.
class StoreExportHost final : public ExportHost {
 public:
  explicit StoreExportHost(WrenloftStore& store) : store_(store) {}
  ExportDocument exportDocument() const override { return store_.exportDocument(); }
  void setStatusMessage(const std::u16string& message) override { store_.statusMessage.set(message); }

 private:
  WrenloftStore& store_;
};

// Shared body of the five exports, which differ only in the format they pass.
void runExport(WrenloftStore& store, ExportFormat format) {
  const StoreEnvironment& environment = store.environment();
  // Without dialogs no destination can be chosen, which is a cancelled panel.
  if (environment.dialogs == nullptr) return;
  StoreExportHost host(store);
  ExportCommands(host, ExportServices{environment.dialogs, environment.fileSystem, environment.printRenderer,
                                      environment.printPageSetup})
      .run(format);
}

}  // namespace

ExportDocument WrenloftStore::exportDocument() {
  // Comes before the reads below, so the body and titles reflect whatever it changes in the store.
  takeEditorText();
  // The values are matched by position: the document's own title goes ahead of the display title.
  return ExportDocument{currentEditorBody(), document.peek().title, displayTitle(), editorFontSize.peek(),
                        editorFontChoice.peek().text()};
}

void WrenloftStore::exportMarkdown() { runExport(*this, ExportFormat::markdown); }
void WrenloftStore::exportPlainText() { runExport(*this, ExportFormat::plainText); }
void WrenloftStore::exportPDF() { runExport(*this, ExportFormat::pdf); }
void WrenloftStore::exportDOCX() { runExport(*this, ExportFormat::docx); }
void WrenloftStore::exportHTML() { runExport(*this, ExportFormat::html); }

// Goes ahead without dialogs, unlike runExport, since printing needs no destination; the services
// are handed on as they are, null pointers included.
void WrenloftStore::print() {
  StoreExportHost host(*this);
  ExportCommands(host, ExportServices{environment_.dialogs, environment_.fileSystem, environment_.printRenderer,
                                      environment_.printPageSetup})
      .print();
}

}  // namespace wrenloft
