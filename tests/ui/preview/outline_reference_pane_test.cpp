/*
 * Feeds the outline pane with PDF and text references and checks what it shows for each. The kind
 * of the reference and whether its text is blank select the content: a PDF view, a markdown
 * preview or an empty notice. show() may be called repeatedly on one pane, and the tests rely on
 * this to see a document kept, a state replaced or a symbol changed. The title is checked both in
 * the pane and through the function that derives it.
 */
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

#include <fstream>

#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/media/qt/pdf_view.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/line_limited_label.h"
#include "preview_test_app.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/label_text_test_support.h"
#include "ui/outline_reference_pane.h"

namespace wrenloft {
namespace {

// Builds a pane on a manual queue and parser and counts how often its close callback runs.
class OutlinePaneTest : public ::testing::Test {
 protected:
  OutlinePaneTest() {
    testing::previewTestApp();
    pane = std::make_unique<OutlineReferencePane>(MarkdownPreviewPane::Services{
        queue, queue.manualClock(), &parser, nullptr, [](const QWidget*) { return false; }});
    pane->setClose([this] { ++closes; });
    pane->resize(400, 600);
  }

  // Size, spacing and font are the same in every call, so the reference is the one thing that
  // changes between two calls.
  void show(const OutlineReference& reference) { pane->setInputs(reference, 18, 5, EditorFontChoice()); }
  // Gives a path inside the temporary directory without creating a file. Text references carry
  // their text along, so the tests write no file for them.
  std::string path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

  // Declared before the pane and so removed after it, when the pane no longer has a file from it
  // open.
  QTemporaryDir dir;
  platform::ManualQueue queue;
  platform::ManualExecutor parser;
  std::unique_ptr<OutlineReferencePane> pane;
  int closes = 0;
};

TEST_F(OutlinePaneTest, APdfOpensOnceAndRedrawingKeepsItsDocument) {
  const std::string pdf = path("outline.pdf");
  {
    // Painter and writer live in an inner scope, so both are finished and the file is complete
    // before the pane opens it. The painter is declared last and therefore ends first, as it must
    // while its device still exists.
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int page = 0; page < 3; ++page) {
      // The writer begins with a page already open, so a new one is asked for just between pages.
      // Doing it on the first round too would give four pages.
      if (page > 0) writer.newPage();
      painter.drawText(100, 100, QStringLiteral("Page %1").arg(page + 1));
    }
  }
  OutlineReference reference{pdf, OutlineReferenceKind::pdf, u"outline", std::nullopt};
  show(reference);
  ASSERT_EQ(pane->content(), OutlineReferencePane::Content::pdf);
  // The pointer is kept to compare identity: an equal address after showing the reference again
  // means that the document was not loaded a second time.
  QPdfDocument* opened = pane->pdfView()->openDocument();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->pageCount(), 3);
  EXPECT_EQ(pane->titleText(), QStringLiteral("outline.pdf"));

  show(reference);
  EXPECT_EQ(pane->pdfView()->openDocument(), opened);
  // The same file under another spelling of its path is the same document.
  reference.url = path(".") + "/./outline.pdf";
  show(reference);
  EXPECT_EQ(pane->pdfView()->openDocument(), opened);
}

TEST_F(OutlinePaneTest, AFileThatIsNoPdfLeavesAnEmptyViewWithAWorkingClose) {
  const std::string fake = path("fake.pdf");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the pane reads it.
  std::ofstream(fake) << "not a pdf";
  show({fake, OutlineReferenceKind::pdf, u"fake", std::nullopt});
  // The kind of the reference decides the content, not the success of loading. The PDF view stays
  // in place without a document, and the close button keeps working.
  ASSERT_EQ(pane->content(), OutlineReferencePane::Content::pdf);
  EXPECT_EQ(pane->pdfView()->openDocument(), nullptr);
  EXPECT_EQ(pane->closeButton().toolTip(), QStringLiteral("Close Outline Reference"));
  pane->closeButton().click();
  EXPECT_EQ(closes, 1);
}

TEST_F(OutlinePaneTest, BlankTextShowsTheNoticeAndTextShowsTheLegacyPreview) {
  // Spaces and line breaks alone count as no text. The notice takes its name from the file,
  // "notes.md", and not from the title "notes".
  show({path("notes.md"), OutlineReferenceKind::markdown, u"notes", u"\n  \n\n"});
  ASSERT_EQ(pane->content(), OutlineReferencePane::Content::empty);
  EXPECT_EQ(pane->emptyNoticeText(), QStringLiteral("No text in notes.md"));

  show({path("notes.md"), OutlineReferenceKind::markdown, u"notes", u"# Plan\n\nAct one."});
  ASSERT_EQ(pane->content(), OutlineReferencePane::Content::markdown);
  // The reference uses the legacy layout and starts at the top, with a progress of 0.
  EXPECT_EQ(pane->preview()->inputs().layout, MarkdownPreviewLayout::legacy);
  EXPECT_EQ(pane->preview()->inputs().viewportProgress, 0);
}

TEST_F(OutlinePaneTest, ALongNameEndsInAnEllipsisAndLeavesTheCloseButtonInThePane) {
  const std::string name = "a-reference-whose-file-name-runs-on-far-longer-than-any-pane-is-wide.md";
  show({path(name.c_str()), OutlineReferenceKind::markdown, u"long", u"# Plan"});
  pane->resize(280, 600);
  pane->show();
  // The title is shortened to the space it gets, so the layout has to run before the label is
  // read.
  QCoreApplication::processEvents();
  EXPECT_EQ(pane->width(), 280);
  // titleText() keeps the full name while the label holds the shortened one, so neither can stand
  // in for the other.
  EXPECT_EQ(pane->titleText(), QString::fromStdString(name)) << "read whole";
  EXPECT_TRUE(pane->titleLabel().text().endsWith(QChar(0x2026))) << pane->titleLabel().text().toStdString();
  // The button's rectangle is converted to the pane's coordinates, since its own position is
  // relative to its direct parent.
  const QRect close(pane->closeButton().mapTo(pane.get(), QPoint(0, 0)), pane->closeButton().size());
  EXPECT_TRUE(pane->rect().contains(close)) << close.x() << "+" << close.width();
  EXPECT_TRUE(testing::showsWholeText(pane->titleLabel()));
}

TEST_F(OutlinePaneTest, SymbolsAndTheNoticeDrawInTheSchemesColours) {
  for (const bool dark : {false, true}) {
    pane->setDark(dark);
    const QColor secondary = platform::toQColor(secondaryLabelColor(), dark);
    show({path("plan.pdf"), OutlineReferenceKind::pdf, u"plan", std::nullopt});
    // Kept from the PDF state for the comparison below. Both images belong to the same scheme, so
    // a difference comes from the shape and not from the colour.
    const QImage pdfSymbol = pane->headerSymbol().pixmap().toImage();
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(pane->headerSymbol()), secondary));
    show({path("notes.md"), OutlineReferenceKind::markdown, u"notes", u" \n"});
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(pane->headerSymbol()), secondary));
    EXPECT_NE(pane->headerSymbol().pixmap().toImage(), pdfSymbol) << "a text document's symbol is not the PDF's";
    EXPECT_EQ(testing::textInk(pane->titleLabel()), platform::toQColor(primaryLabelColor(), dark));
    // Stops the test before the pointer is followed in the checks below.
    ASSERT_NE(pane->emptySymbol(), nullptr);
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(*pane->emptySymbol()), secondary));
    EXPECT_EQ(pane->emptySymbol()->pixmap().deviceIndependentSize().toSize(), QSize(28, 28));
    EXPECT_EQ(testing::textInk(*pane->emptyNotice()), secondary);
    EXPECT_FALSE(pane->closeButton().icon().isNull());
  }
}

// The rows take away one source at a time: with a path its file name wins over the title, without
// one the title is used with its outer blanks removed, and a title of blanks alone falls through
// to the fixed name.
TEST(OutlineReferenceTitleTest, FallsBackFromFileNameToTitleToAFixedName) {
  EXPECT_EQ(outlineReferenceDisplayTitle({"/tmp/plan.md", OutlineReferenceKind::markdown, u"plan", std::nullopt}), u"plan.md");
  EXPECT_EQ(outlineReferenceDisplayTitle({"", OutlineReferenceKind::markdown, u" Plan ", std::nullopt}), u"Plan");
  EXPECT_EQ(outlineReferenceDisplayTitle({"", OutlineReferenceKind::markdown, u"  ", std::nullopt}), u"Outline Reference");
}

}  // namespace
}  // namespace wrenloft
