/*
 * Exercises the export commands through fakes and checks what reaches the disk, the dialogs and
 * the status line. A test sets the host's document, queues panel and alert answers, then runs a
 * command; the answers must come first because the command asks for them while it runs. The files
 * are real ones in a temporary folder, which the commands reach through a file system that can be
 * told to fail. With no answer queued, a save panel counts as cancelled and a replace question as
 * declined.
 */
#include "exports/export_commands.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "export_test_support.h"
#include "exports/export_docx_writer.h"
#include "platform/core/error.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft {
namespace {

using platform::FakeDialogs;
using platform::FailingFileSystem;
using platform::FileOperation;
using platform::readWholeFile;
using platform::TemporaryFolder;
using platform::writeWholeFile;

// The status starts as a known text so that a test can tell an untouched status from a new one.
class RecordingHost final : public ExportHost {
 public:
  ExportDocument document;
  std::u16string status = u"Ready.";

  ExportDocument exportDocument() const override { return document; }
  void setStatusMessage(const std::u16string& message) override { status = message; }
};

class RecordingRenderer final : public platform::PrintRenderer {
 public:
  std::vector<platform::PrintDocument> rendered;
  std::vector<platform::PrintDocument> printed;
  bool fails = false;

  std::string renderPdf(const platform::PrintDocument& document, const platform::PrintPageSetup&) override {
    // Thrown before the document is recorded, so rendered holds successful renderings only. The
    // flag has no effect on print.
    if (fails) throw platform::Error(platform::ErrorDomain::print, 1, "printer gone");
    rendered.push_back(document);
    return "%PDF-1.4 fake";
  }
  bool print(const platform::PrintDocument& document, const platform::PrintPageSetup&) override {
    printed.push_back(document);
    return true;
  }
};

class ExportCommandsTest : public ::testing::Test {
 protected:
  ExportCommandsTest() : commands_(host_, ExportServices{&dialogs_, &files_, &renderer_, {}}) {
    // Set after commands_ is built, and changed again inside tests, so the commands have to read
    // the document when they run.
    host_.document = {u"# Draft\n\nBody *text*.", u"Draft Title", u"Chapter/One", 14, u"charter"};
  }

  std::string path(const std::string& name) const { return folder_.child(name); }

  // Declaration order matters: commands_ is given host_ and the addresses of the three fakes, so
  // it stands last, to be built after them and destroyed before them.
  TemporaryFolder folder_;
  FakeDialogs dialogs_;
  FailingFileSystem files_;
  RecordingRenderer renderer_;
  RecordingHost host_;
  ExportCommands commands_;
};

// No panel answer is queued, so both commands stop at the panel and only the proposals are under
// test: the slash in Chapter/One becomes a space, and a title of two blanks falls back to
// Untitled.
TEST_F(ExportCommandsTest, ProposesTheSanitizedDisplayTitle) {
  commands_.exportMarkdown();
  host_.document.displayTitle = u"  ";
  commands_.exportDOCX();
  ASSERT_EQ(dialogs_.savePanels().size(), 2u);
  EXPECT_EQ(dialogs_.savePanels()[0].proposedName, "Chapter One.md");
  EXPECT_EQ(dialogs_.savePanels()[0].allowedTypes.at(0).extensions, std::vector<std::string>{"md"});
  EXPECT_EQ(dialogs_.savePanels()[1].proposedName, "Untitled.docx");
  EXPECT_TRUE(dialogs_.alerts().empty()) << "cancelling a panel is silent";
  EXPECT_EQ(host_.status, u"Ready.");
}

TEST_F(ExportCommandsTest, TextExportsWriteTheEditorTextUnderTheirExtension) {
  struct Case {
    ExportFormat format;
    const char* chosen;
    const char* written;
  };
  const std::vector<Case> cases = {
      {ExportFormat::markdown, "a.md", "a.md"},
      {ExportFormat::markdown, "b.markdown", "b.md"},
      {ExportFormat::markdown, "c.txt", "c.md"},
      {ExportFormat::markdown, "d", "d.md"},
      {ExportFormat::plainText, "e.md", "e.txt"},
      {ExportFormat::plainText, "f.notes.TXT", "f.notes.txt"},
  };
  // Marks, a fence, a no-break space and a character outside the 16-bit range: stripping, trimming
  // or bad surrogate handling would change the bytes read back.
  host_.document.text = u"# Keep *every* mark\n```\ncode\n```\n\u00A0\U0001F600";
  // Each case writes a name not yet in the folder, so no replace question comes up. Only the last
  // extension is swapped: f.notes.TXT becomes f.notes.txt.
  for (const auto& c : cases) {
    dialogs_.answerSavePanel(path(c.chosen));
    commands_.run(c.format);
    EXPECT_EQ(readWholeFile(path(c.written)), testing::u8(host_.document.text)) << c.chosen;
    EXPECT_EQ(host_.status, u"Exported " + testing::u16(c.written) + u".") << c.chosen;
  }
  EXPECT_TRUE(dialogs_.alerts().empty());

  host_.document.text.clear();
  dialogs_.answerSavePanel(path("empty.md"));
  commands_.exportMarkdown();
  EXPECT_EQ(readWholeFile(path("empty.md")), "") << "an empty document exports an empty file";
}

TEST_F(ExportCommandsTest, OtherFormatsKeepTheChosenNameOrAddTheirExtension) {
  // Unlike the text formats, these append their extension to a foreign one (notes.md gives
  // notes.md.docx) and leave a matching one as typed, even in capitals. Only paths are computed,
  // so /f need not exist.
  const std::vector<std::tuple<ExportFormat, std::string, std::string>> cases = {
      {ExportFormat::pdf, "x.pdf", "x.pdf"},      {ExportFormat::pdf, "x", "x.pdf"},
      {ExportFormat::docx, "x.DOCX", "x.DOCX"},   {ExportFormat::docx, "notes.md", "notes.md.docx"},
      {ExportFormat::html, "page.htm", "page.htm"}, {ExportFormat::html, "page", "page.html"},
  };
  for (const auto& [format, chosen, written] : cases) {
    EXPECT_EQ(exportDestinationPath(format, "/f/" + chosen), "/f/" + written) << chosen;
  }
}

TEST_F(ExportCommandsTest, ConfirmsBeforeReplacingTheFileActuallyWritten) {
  writeWholeFile(path("notes.md"), "my notes");
  // The writer picks "notes.txt" for a Markdown export; the export would write notes.md.
  dialogs_.answerSavePanel(path("notes.txt"));
  commands_.exportMarkdown();
  ASSERT_EQ(dialogs_.alerts().size(), 1u);
  EXPECT_NE(dialogs_.alerts()[0].message.find("notes.md"), std::string::npos);
  EXPECT_EQ(readWholeFile(path("notes.md")), "my notes") << "declining keeps the other file";
  EXPECT_EQ(host_.status, u"Ready.");

  dialogs_.answerSavePanel(path("notes.txt"));
  dialogs_.chooseButton("Replace");
  commands_.exportMarkdown();
  EXPECT_EQ(readWholeFile(path("notes.md")), testing::u8(host_.document.text));
  EXPECT_EQ(host_.status, u"Exported notes.md.");
}

TEST_F(ExportCommandsTest, FailedWritesKeepThePreviousFileAndShowTheFormatsAlert) {
  struct Case {
    ExportFormat format;
    const char* name;
    const char* title;
  };
  const std::vector<Case> cases = {
      {ExportFormat::markdown, "out.md", "Could Not Export Markdown"},
      {ExportFormat::plainText, "out.txt", "Could Not Export Plain Text"},
      {ExportFormat::docx, "out.docx", "Could Not Export DOCX"},
      {ExportFormat::html, "out.html", "Could Not Export HTML"},
      {ExportFormat::pdf, "out.pdf", "Could Not Export PDF"},
  };
  // Stays in force for all five cases, until clearAll. writeWholeFile does not go through files_,
  // so the old file can still be put in place.
  files_.fail(FileOperation::writeAtomically, ENOSPC);
  for (const auto& c : cases) {
    writeWholeFile(path(c.name), "previous");
    dialogs_.answerSavePanel(path(c.name));
    dialogs_.chooseButton("Replace");
    commands_.run(c.format);
    EXPECT_EQ(readWholeFile(path(c.name)), "previous") << c.name;
    ASSERT_FALSE(dialogs_.alerts().empty());
    // The last alert is the failure, even when a replace question came before it.
    const auto& alert = dialogs_.alerts().back();
    EXPECT_EQ(alert.message, c.title);
    EXPECT_EQ(alert.buttons.size(), 1u);
    if (c.format == ExportFormat::pdf) {
      EXPECT_EQ(alert.informativeText, "The PDF export was cancelled or could not be completed.");
    } else {
      EXPECT_NE(alert.informativeText.find("No space left on device"), std::string::npos) << alert.informativeText;
    }
  }
  EXPECT_EQ(host_.status, u"Ready.") << "a failure leaves the status as it was";

  // With the file system working again, only the renderer fails. No earlier case used fresh.pdf,
  // so finding it would mean something was written without a finished PDF.
  files_.clearAll();
  renderer_.fails = true;
  dialogs_.answerSavePanel(path("fresh.pdf"));
  commands_.exportPDF();
  EXPECT_FALSE(std::filesystem::exists(path("fresh.pdf")));
  EXPECT_EQ(dialogs_.alerts().back().message, "Could Not Export PDF");
}

TEST_F(ExportCommandsTest, PdfDocxAndHtmlWriteTheirContent) {
  dialogs_.answerSavePanel(path("d.pdf"));
  commands_.exportPDF();
  EXPECT_EQ(readWholeFile(path("d.pdf")), "%PDF-1.4 fake");
  ASSERT_EQ(renderer_.rendered.size(), 1u);
  // Paragraph 0 is the heading, 1 the blank line and 2 the body, whose first run is the plain text
  // before the emphasis.
  const auto& body = renderer_.rendered[0].paragraphs.at(2).runs.at(0);
  EXPECT_EQ(body.font.pointSize, 14);
  EXPECT_EQ(body.font.families.front(), "Charter");
  EXPECT_EQ(host_.status, u"Exported d.pdf.");

  dialogs_.answerSavePanel(path("d.docx"));
  commands_.exportDOCX();
  EXPECT_EQ(readWholeFile(path("d.docx")), makeDOCXPackage(host_.document.text, host_.document.title));

  dialogs_.answerSavePanel(path("d.html"));
  commands_.exportHTML();
  EXPECT_NE(readWholeFile(path("d.html")).find("<title>Draft Title</title>"), std::string::npos)
      << "the page is titled by the document title, not the file name";

  commands_.print();
  EXPECT_EQ(renderer_.printed.size(), 1u);
  EXPECT_TRUE(dialogs_.alerts().empty());
}

}  // namespace
}  // namespace wrenloft
