/*
 * Checks how laid-out text is divided into pages: lines stay whole, and a paragraph marked
 * keepWithNext does not end a page without the text it belongs to. The tests build a
 * PrintDocument, lay it out once with Qt, and pass both the layout and the document to paginate
 * with a page height. Heights for the heading tests are computed from the measured lines, so they
 * hold whatever font is installed.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextLayout>

#include "platform/print/qt/qt_print_renderer.h"
#include "qt_application.h"

namespace wrenloft::platform {
namespace {

PrintParagraph paragraph(std::u16string text, bool keepWithNext = false) {
  PrintParagraph p;
  // The style is filled by position, so keepWithNext must remain the sixth value.
  p.style = {0, 8, 0, 0, 2, keepWithNext};
  PrintRun run;
  run.text = std::move(text);
  run.font.pointSize = 12;
  p.runs.push_back(std::move(run));
  return p;
}

// Keeps the Qt document together with its measured lines, as the tests need one to paginate and
// the other to judge the result.
struct Laid {
  std::unique_ptr<PrintTextDocument> text;
  std::vector<std::pair<double, double>> lineTops;  // top and bottom of every line, in order
};

Laid layOut(const PrintDocument& document, double width) {
  // Fonts need the application object, so it has to exist before the document is made.
  wrenloft::testing::qtApplication();
  Laid laid{QtPrintRenderer::makeTextDocument(document, 1), {}};
  laid.text->setTextWidth(width);
  laid.text->documentLayout();
  // Asking for the size makes Qt finish the layout. Otherwise later blocks might not have their
  // lines yet when the loop reads them.
  laid.text->size();
  for (QTextBlock block = laid.text->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      // A line's y counts from its block, so the block's position is added: a line at 14 in a
      // block at 100 has its top at 114.
      laid.lineTops.emplace_back(layout->position().y() + line.y(), layout->position().y() + line.y() + line.height());
    }
  }
  return laid;
}

// Every line is placed once, in order, whole on its page.
void expectWholeLinesOnce(const std::vector<PrintLinePlacement>& placements, const Laid& laid, double pageHeight) {
  // Stops here on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(placements.size(), laid.lineTops.size());
  for (size_t i = 0; i < placements.size(); ++i) {
    const double height = laid.lineTops[i].second - laid.lineTops[i].first;
    EXPECT_GE(placements[i].top, 0) << i;
    // The small allowance absorbs floating point rounding for a line that ends exactly at the
    // edge.
    EXPECT_LE(placements[i].top + height, pageHeight + 0.001) << "line " << i << " crosses its page's edge";
    if (i > 0) {
      EXPECT_GE(placements[i].page, placements[i - 1].page) << i;
      const bool sameBlock = placements[i].block == placements[i - 1].block;
      EXPECT_TRUE(sameBlock ? placements[i].line == placements[i - 1].line + 1
                            : placements[i].block == placements[i - 1].block + 1 && placements[i].line == 0)
          << i;
    }
  }
}

TEST(PrintPagination, BreaksPagesBetweenWholeLines) {
  PrintDocument document;
  for (int i = 0; i < 40; ++i) {
    document.paragraphs.push_back(paragraph(u"A paragraph long enough to wrap over more than one line of the narrow "
                                            u"column it is laid out in, so that page edges fall inside it."));
  }
  const Laid laid = layOut(document, 200);
  // The same layout serves every height, because the page height goes only to paginate and does
  // not affect the wrapping.
  for (double pageHeight : {100.0, 137.5, 333.0}) {
    const auto placements = QtPrintRenderer::paginate(*laid.text, document, pageHeight);
    expectWholeLinesOnce(placements, laid, pageHeight);
    // Pages count from 0, so this asks for at least four.
    EXPECT_GT(placements.back().page, 2) << pageHeight;
  }
}

TEST(PrintPagination, KeepsAHeadingWithTheParagraphAfterIt) {
  PrintDocument document;
  document.paragraphs.push_back(paragraph(u"Opening paragraph."));
  document.paragraphs.push_back(paragraph(u"Heading", true));
  document.paragraphs.push_back(paragraph(u"The paragraph under the heading."));
  const Laid laid = layOut(document, 300);
  // One line for each paragraph, so the index of a line below is also the index of its paragraph.
  ASSERT_EQ(laid.lineTops.size(), 3u);
  // The page ends after the heading's line, before the next paragraph's.
  const double pageHeight = (laid.lineTops[1].second + laid.lineTops[2].second) / 2;
  // The height lies halfway between two line bottoms: with bottoms at 40 and 60 the page would be
  // 50 high, so the heading fits and the next paragraph does not.
  const auto placements = QtPrintRenderer::paginate(*laid.text, document, pageHeight);
  expectWholeLinesOnce(placements, laid, pageHeight);
  EXPECT_EQ(placements[0].page, 0);
  EXPECT_EQ(placements[1].page, 1) << "the heading moves to the next page";
  EXPECT_EQ(placements[2].page, 1);
  // The moved heading starts at the very top, without the gap that stood above it.
  EXPECT_EQ(placements[1].top, 0);

  // Only the document changes and the layout is reused, so paginate has to read this flag from the
  // document.
  document.paragraphs[1].style.keepWithNext = false;
  const auto loose = QtPrintRenderer::paginate(*laid.text, document, pageHeight);
  EXPECT_EQ(loose[1].page, 0) << "a plain paragraph may end a page";
}

TEST(PrintPagination, KeepsAHeadingWithTextPastTheEmptyParagraphsOfBlankLines) {
  PrintDocument document;
  document.paragraphs.push_back(paragraph(u"Opening paragraph."));
  document.paragraphs.push_back(paragraph(u"Heading", true));
  // An empty paragraph still has one line, which is why five lines are expected below.
  document.paragraphs.push_back(paragraph(u""));
  document.paragraphs.push_back(paragraph(u""));
  document.paragraphs.push_back(paragraph(u"The paragraph under the heading."));
  const Laid laid = layOut(document, 300);
  ASSERT_EQ(laid.lineTops.size(), 5u);
  // The page ends inside the text paragraph, below both empty ones.
  const double pageHeight = (laid.lineTops[3].second + laid.lineTops[4].second) / 2;
  const auto placements = QtPrintRenderer::paginate(*laid.text, document, pageHeight);
  expectWholeLinesOnce(placements, laid, pageHeight);
  EXPECT_EQ(placements[0].page, 0);
  EXPECT_EQ(placements[1].page, 1) << "the heading moves to the page of the text after it";
  // The empty paragraphs are on page 1 too: pages never go back, and the lines on both sides of
  // them are there.
  EXPECT_EQ(placements[4].page, 1);

  // A scene break is no empty line: a heading before one keeps with the rule itself.
  document.paragraphs[2].isRule = true;
  // The rule fits on the first page, so the heading already has its companion there and need not
  // move.
  const auto ruled = QtPrintRenderer::paginate(*laid.text, document, pageHeight);
  EXPECT_EQ(ruled[1].page, 0);
}

}  // namespace
}  // namespace wrenloft::platform
