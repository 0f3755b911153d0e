// The store's exports read the session as the writer sees it and report through its status line.

#include <gtest/gtest.h>

#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/unicode/utf.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

// Keeps what it was asked to print.
class RecordingPrinter final : public platform::PrintRenderer {
 public:
  std::string renderPdf(const platform::PrintDocument& document, const platform::PrintPageSetup&) override {
    rendered.push_back(document);
    // Placeholder text is enough here, since the test checks that a document was rendered and not
    // what the PDF contains.
    return "%PDF-1.4 fake";
  }
  bool print(const platform::PrintDocument& document, const platform::PrintPageSetup&) override {
    printed.push_back(document);
    return true;
  }
  std::vector<platform::PrintDocument> rendered;
  std::vector<platform::PrintDocument> printed;
};

TEST(StoreExportsTest, ExportsWriteTheLiveTextUnderTheDisplayTitleAndReportIt) {
  testing::StoreHarness harness;
  platform::TemporaryFolder folder;
  RecordingPrinter printer;
  StoreEnvironment environment = harness.environment();
  // The environment keeps a plain pointer. The printer is declared before the store and is
  // therefore destroyed after it.
  environment.printRenderer = &printer;
  auto store = WrenloftStore::create(environment, platform::Uuid::random());
  store->commitEditorBody(u"Committed", false, false);
  // Only the live text is changed, so it now differs from the committed body and the exports show
  // which of the two they read.
  store->liveEditorBody = u"Live words";
  store->editorFontSize.set(30);

  const ExportDocument read = store->exportDocument();
  EXPECT_EQ(read.text, u"Live words") << "the text the writer sees, not the committed body";
  EXPECT_EQ(read.displayTitle, store->displayTitle());
  EXPECT_EQ(read.editorFontSize, 30);

  // The answer ends in .txt on purpose: the export replaces the extension, and the file is found
  // as Out.md below.
  harness.dialogs.answerSavePanel(folder.child("Out.txt"));
  store->exportMarkdown();
  ASSERT_EQ(harness.dialogs.savePanels().size(), 1u);
  EXPECT_EQ(harness.dialogs.savePanels().front().proposedName, platform::utf16ToUtf8(store->displayTitle()) + ".md");
  EXPECT_EQ(platform::readWholeFile(folder.child("Out.md")), "Live words");
  EXPECT_EQ(store->statusMessage.peek(), u"Exported Out.md.");

  harness.dialogs.answerSavePanel(folder.child("Out.pdf"));
  store->exportPDF();
  EXPECT_EQ(printer.rendered.size(), 1u);
  EXPECT_EQ(store->statusMessage.peek(), u"Exported Out.pdf.");

  store->print();
  ASSERT_EQ(printer.printed.size(), 1u);
  // Built from the document read before the exports, so this also shows that they left the text,
  // title and font size as they were.
  EXPECT_EQ(printer.printed.front(), ExportCommands::printDocument(read));

  // A cancelled panel writes nothing and says nothing.
  store->statusMessage.set(u"Quiet.");
  // No answer was given for this panel, which makes it count as cancelled.
  store->exportHTML();
  EXPECT_EQ(store->statusMessage.peek(), u"Quiet.");
  EXPECT_TRUE(harness.dialogs.alerts().empty());
}

// The harness leaves the print renderer unset. The panel is still answered, so the export gets
// past it and fails only for want of a renderer, with an alert and no file left behind.
TEST(StoreExportsTest, PdfWithoutAPrinterFailsWithTheExportAlert) {
  testing::StoreHarness harness;
  platform::TemporaryFolder folder;
  auto store = WrenloftStore::create(harness.environment(), platform::Uuid::random());
  harness.dialogs.answerSavePanel(folder.child("Out.pdf"));
  store->exportPDF();
  ASSERT_EQ(harness.dialogs.alerts().size(), 1u);
  EXPECT_EQ(harness.dialogs.alerts().front().message, "Could Not Export PDF");
  EXPECT_FALSE(platform::localFileSystem().exists(folder.child("Out.pdf")));
  store->print();  // nothing to print with: nothing happens
}

}  // namespace
}  // namespace wrenloft
