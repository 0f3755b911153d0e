// The outline reference: loading by extension, showing it in place of the notes and back, and
// bringing it back with a restored session.

#include <gtest/gtest.h>

#include "platform/core/testing/log_capture.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/store_keys.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

using platform::TemporaryFolder;
using platform::writeWholeFile;
using testing::StoreHarness;

// Checks how a store loads a file as an outline reference, swaps it with the notes pane, and
// brings it back from saved settings. The fixture writes sample files into a temporary folder and
// builds stores over one shared harness, whose doubles record settings, dialogs and autosaves. A
// test calls a store command, then peeks at the store's observable values and at those records.
// Because the harness outlives the stores made inside a loop, counts add up across them unless a
// test clears them or takes a difference.
class OutlineReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeWholeFile(folder.child("Plan.MD"), "# Plan\n\n- Act one");
    writeWholeFile(folder.child("notes.txt"), "Plain notes");
    writeWholeFile(folder.child("Outline.pdf"), "%PDF-1.4 pretend");
    writeWholeFile(folder.child("Broken.pdf"), "not a pdf");
    writeWholeFile(folder.child("Plan.rtf"), "{\\rtf1}");
    // The byte E9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence, and here nothing
    // follows it, so decoding must fail.
    writeWholeFile(folder.child("Latin1.md"), "caf\xe9");
    // Neither PDF holds real PDF content, so the probe double is told which one to accept.
    // Broken.pdf is left unmarked and gives the unreadable-PDF failure.
    harness.pdfProbe->markReadable(folder.child("Outline.pdf"));
  }
  // Only the store's own restore, as the application runs it.
  std::shared_ptr<WrenloftStore> make() {
    StoreEnvironment environment = harness.environment();
    environment.operations = nullptr;
    return WrenloftStore::create(environment, platform::Uuid::random());
  }
  std::size_t notesSettingWrites() const { return harness.defaults.writesOf(store_keys::kIsShowingNotes).size(); }

  TemporaryFolder folder;
  StoreHarness harness;
  platform::LogCapture logs;
};

TEST_F(OutlineReferenceTest, TheExtensionDecidesTheKindAndEveryFailureHasItsSentence) {
  struct Case {
    const char* file;
    std::optional<OutlineReferenceKind> kind;  // none: loading fails
    std::u16string title;
    std::optional<std::u16string> markdown;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"Plan.MD", OutlineReferenceKind::markdown, u"Plan", u"# Plan\n\n- Act one", ""},
      {"notes.txt", OutlineReferenceKind::markdown, u"notes", u"Plain notes", ""},
      {"Outline.pdf", OutlineReferenceKind::pdf, u"Outline", std::nullopt, ""},
      {"Broken.pdf", std::nullopt, u"", std::nullopt, "The selected PDF could not be read."},
      {"Plan.rtf", std::nullopt, u"", std::nullopt, "Choose a Markdown, text, or PDF file."},
      {"Missing.md", std::nullopt, u"", std::nullopt, "The selected outline reference file could not be found."},
      {"Latin1.md", std::nullopt, u"", std::nullopt, "The file is not UTF-8 text."},
  };
  auto store = make();
  for (const auto& c : cases) {
    const std::string path = folder.child(c.file);
    try {
      const OutlineReference reference = store->loadOutlineReference(path);
      ASSERT_TRUE(c.kind) << c.file << " should not load";
      // Compares path, kind, title and text in one go. The title is the file name without its
      // extension, so Plan.MD gives "Plan", and a PDF carries no text.
      EXPECT_EQ(reference, (OutlineReference{path, *c.kind, c.title, c.markdown})) << c.file;
    } catch (const std::exception& error) {
      EXPECT_FALSE(c.kind) << c.file << ": " << error.what();
      EXPECT_EQ(std::string(error.what()), c.failure) << c.file;
    }
  }
}

TEST_F(OutlineReferenceTest, OpeningPutsTheNotesAsideAndClosingBringsThemBack) {
  auto store = make();
  store->isShowingNotes.set(true);
  harness.log.clear();

  // Nothing creates a folder named sub, so the path has to be reduced to Plan.MD before the file
  // is looked up.
  store->openOutlineReference(folder.child("sub/../Plan.MD"));
  ASSERT_TRUE(store->outlineReference.peek());
  EXPECT_EQ(store->outlineReference.peek()->url, folder.child("Plan.MD")) << "the path is standardized";
  EXPECT_FALSE(store->isShowingNotes.peek());
  EXPECT_EQ(store->restorableLeftSidePane.peek(), RestorableLeftSidePane::notes);
  EXPECT_EQ(store->statusMessage.peek(), u"Outline Reference shown on the left: Plan.");
  EXPECT_EQ(harness.log.count("writeLocalAutosave"), 1);

  store->closeOutlineReference();
  EXPECT_FALSE(store->outlineReference.peek());
  EXPECT_TRUE(store->isShowingNotes.peek());
  EXPECT_EQ(store->restorableLeftSidePane.peek(), std::nullopt);
  EXPECT_EQ(store->statusMessage.peek(), u"Notes restored.");
  // The count runs on from the opening, so 2 means one write for opening and one for closing.
  EXPECT_EQ(harness.log.count("writeLocalAutosave"), 2);

  store->closeOutlineReference();
  EXPECT_EQ(harness.log.count("writeLocalAutosave"), 2) << "closing nothing writes nothing";

  // With the notes already hidden there is no pane to bring back, so closing reports a plain close
  // and leaves them hidden.
  store->isShowingNotes.set(false);
  store->openOutlineReference(folder.child("Outline.pdf"));
  store->closeOutlineReference();
  EXPECT_EQ(store->statusMessage.peek(), u"Outline Reference closed.");
  EXPECT_FALSE(store->isShowingNotes.peek());

  // A failure removes the reference shown before and says why.
  store->openOutlineReference(folder.child("Outline.pdf"));
  // Plan.rtf exists on disk, so it is the extension that is refused. The PDF opened just before
  // must not stay on show.
  store->openOutlineReference(folder.child("Plan.rtf"));
  EXPECT_FALSE(store->outlineReference.peek());
  ASSERT_EQ(harness.dialogs.alerts().size(), 1u);
  EXPECT_EQ(harness.dialogs.alerts()[0].message, "Could Not Open Outline Reference");
  EXPECT_EQ(harness.dialogs.alerts()[0].informativeText, "Choose a Markdown, text, or PDF file.");
}

TEST_F(OutlineReferenceTest, ThePanelOffersTheFourKindsWithItsMessage) {
  auto store = make();
  // Queues a single answer: the first panel takes it and the second finds none left, which the
  // double treats as a cancel.
  harness.dialogs.answerOpenPanel({folder.child("notes.txt")});
  store->chooseOutlineReference();
  ASSERT_EQ(harness.dialogs.openPanels().size(), 1u);
  const platform::OpenPanelRequest& panel = harness.dialogs.openPanels()[0];
  EXPECT_EQ(panel.message, "Choose a Markdown, text, or PDF outline reference.");
  EXPECT_FALSE(panel.allowsMultipleSelection);
  EXPECT_FALSE(panel.canChooseDirectories);
  std::vector<std::string> extensions;
  for (const auto& type : panel.allowedTypes) extensions.insert(extensions.end(), type.extensions.begin(), type.extensions.end());
  for (const char* extension : {"md", "markdown", "txt", "pdf"}) {
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), extension), extensions.end()) << extension;
  }
  EXPECT_EQ(store->outlineReference.peek()->title, u"notes");

  store->chooseOutlineReference();  // cancelled
  EXPECT_EQ(store->outlineReference.peek()->title, u"notes");
}

TEST_F(OutlineReferenceTest, ARestoreHidesTheNotesOnlyOnceTheReferenceHasLoaded) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::optional<std::string> kind;
    std::optional<OutlineReferenceKind> restored;
    bool logged;
  };
  // The file's own extension outranks the saved kind: Outline.pdf saved as "markdown" comes back
  // as a PDF. The saved kind must still be a known one, so "rtf" restores nothing even though
  // Plan.MD is there. Of the failures, the missing file alone is logged.
  const std::vector<Case> cases = {
      {"a saved Markdown kind for a PDF loads it as a PDF", "Outline.pdf", "markdown", OutlineReferenceKind::pdf, false},
      {"a Markdown reference", "Plan.MD", "markdown", OutlineReferenceKind::markdown, false},
      {"a deleted reference restores silently", "Deleted.md", "markdown", std::nullopt, true},
      {"an unknown kind text", "Plan.MD", "rtf", std::nullopt, false},
      {"no path", std::nullopt, "pdf", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // A capture per case keeps a message logged by one case from satisfying the check in a later
    // one.
    platform::LogCapture caseLogs;
    auto store = make();
    store->isShowingNotes.set(true);
    // An earlier reference is put in place so that a failed restore has to clear it, not merely
    // set nothing.
    store->outlineReference.set(OutlineReference{"/earlier.md", OutlineReferenceKind::markdown, u"earlier", u""});
    // Taken after the notes were switched on above, because that step may write the setting too.
    const std::size_t writesBefore = notesSettingWrites();

    store->restoreOutlineReference(c.file ? std::optional(folder.child(*c.file)) : std::nullopt, c.kind);
    const auto& reference = store->outlineReference.peek();
    EXPECT_EQ(reference ? std::optional(reference->kind) : std::nullopt, c.restored) << c.name;
    EXPECT_EQ(store->isShowingNotes.peek(), !c.restored) << c.name;
    EXPECT_EQ(store->restorableLeftSidePane.peek(),
              c.restored ? std::optional(RestorableLeftSidePane::notes) : std::nullopt)
        << c.name;
    // A restore that succeeds writes the hidden state once; one that fails leaves the setting
    // untouched.
    EXPECT_EQ(notesSettingWrites(), writesBefore + (c.restored ? 1 : 0)) << c.name;
    EXPECT_EQ(caseLogs.contains("Wrenloft outline reference restore failed: "), c.logged) << c.name;
    EXPECT_TRUE(harness.dialogs.alerts().empty()) << c.name;
    // Neither the log nor the dialogs are reset between cases, so zero here covers the earlier
    // passes too.
    EXPECT_EQ(harness.log.count("writeLocalAutosave"), 0) << c.name;
  }
}

}  // namespace
}  // namespace wrenloft
