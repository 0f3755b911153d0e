/*
 * Drives the preview pane with a queue, a clock and a parser that advance when a test says so. A
 * test hands markdown over with show(), which makes the pane decide at once between whole text,
 * notice and pause, and finishParsing() then runs the waiting parse and lets its result arrive.
 * Parse times and scroll log lines come back through callbacks into two lists. On top of this the
 * tests check the size limits, the excerpt, colours, timing, paragraph spacing and that images
 * load nothing.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTcpServer>

#include <string>
#include <vector>

#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/ui/theme_colors.h"
#include "preview_test_app.h"
#include "ui/bar_views.h"
#include "ui/label_text_test_support.h"
#include "ui/markdown_preview_pane.h"

namespace wrenloft {
namespace {

// Returns exactly the asked number of UTF-16 units, so a text can sit on a size limit or one unit
// above it.
std::u16string paragraphsOfLength(std::size_t units) {
  std::u16string text;
  const std::u16string_view paragraph = u"A line of prose that keeps the preview busy.\n\n";
  while (text.size() < units) text += paragraph;
  // The loop ends up to one paragraph too long. The cut may fall in the middle of a sentence,
  // which does not matter to the limits.
  text.resize(units);
  return text;
}

class PreviewPaneTest : public ::testing::Test {
 protected:
  PreviewPaneTest() {
    // The application object has to exist before the pane, which is a widget.
    testing::previewTestApp();
    queue.manualClock().set(100);
    pane = std::make_unique<MarkdownPreviewPane>(MarkdownPreviewPane::Services{
        queue, queue.manualClock(), &parser, nullptr, [](const QWidget*) { return false; }});
    pane->resize(600, 500);
    // Both callbacks are in place before a test sets any input, so the lists also hold what the
    // very first input causes.
    pane->setOnMarkdownParsed([this](double ms) { reported.push_back(ms); });
    pane->setRecordScrollMutationEvent([this](const std::string& line) { lines.push_back(line); });
  }

  void show(std::u16string markdown) {
    // Starts from the pane's current inputs and replaces the text alone, so all other settings
    // survive from one call to the next.
    MarkdownPreviewInputs inputs = pane->inputs();
    inputs.markdown = std::move(markdown);
    pane->setInputs(inputs);
  }
  void finishParsing() {
    // The parse goes first and the queue second. In the other order, whatever the parse posts to
    // the queue would still be waiting when the test looks.
    parser.runAll();
    queue.runUntilIdle();
  }

  // The queue and the parser are declared before the pane, which was given both, so they are
  // destroyed after it.
  platform::ManualQueue queue;
  platform::ManualExecutor parser;
  std::unique_ptr<MarkdownPreviewPane> pane;
  std::vector<double> reported;
  std::vector<std::string> lines;
};

// Both limits are inclusive: 500,000 units show no notice and 500,001 do, while 1,000,000 units
// are still rendered whole and 1,000,001 pause the preview.
TEST_F(PreviewPaneTest, SizeGatesChooseBetweenNoticeWholeTextAndPause) {
  show(paragraphsOfLength(500'000));
  EXPECT_FALSE(pane->isPaused());
  EXPECT_TRUE(pane->noticeText().empty());

  show(paragraphsOfLength(500'001));
  EXPECT_EQ(pane->noticeText(), kPreviewLargeNotice);

  show(paragraphsOfLength(1'000'000));
  finishParsing();
  EXPECT_FALSE(pane->isPaused());
  // The expected text goes through the same normalisation as the pane's own, so this checks that
  // nothing was cut off.
  EXPECT_EQ(pane->renderedMarkdown(), normalizedPreviewMarkdown(paragraphsOfLength(1'000'000)));
  // Only what is near the viewport holds a layout, not every paragraph of the text.
  EXPECT_LT(pane->markdownView().laidOutBlockCount(), 200u);

  // Drops the times of the earlier parses. The pause reports a time of 0 immediately, without the
  // parser being run.
  reported.clear();
  show(paragraphsOfLength(1'000'001));
  EXPECT_TRUE(pane->isPaused());
  EXPECT_EQ(reported, std::vector<double>{0});
}

TEST_F(PreviewPaneTest, TheLargeTextNoticeWrapsInANarrowPane) {
  show(paragraphsOfLength(500'001));
  // The same pane goes from wide to narrow, so the notice has to wrap again after a resize and not
  // just on first display.
  for (const int width : {600, 300}) {
    pane->resize(width, 500);
    pane->show();
    // Lets the pending layout work finish before the label is looked up and measured.
    QCoreApplication::processEvents();
    QLabel* notice = testing::labelShowing(*pane, QString::fromStdU16String(std::u16string(kPreviewLargeNotice)));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(pane->width(), width) << "the notice's one line does not widen the pane";
    EXPECT_TRUE(testing::showsWholeText(*notice)) << width;
  }
}

TEST_F(PreviewPaneTest, SymbolsAndSecondaryTextsOfThePausedStateAndTheNoticeFollowTheScheme) {
  const auto colour = [](platform::Color color, bool dark) { return platform::toQColor(color, dark); };
  // One pane goes through both schemes, so the dark pass proves that existing symbols and labels
  // are recoloured. Each pass visits the paused state and then the notice, which need texts of
  // different lengths.
  for (const bool dark : {false, true}) {
    pane->setDark(dark);
    show(paragraphsOfLength(1'000'001));
    ASSERT_TRUE(pane->isPaused());
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(pane->pausedSymbol()), colour(secondaryLabelColor(), dark)));
    // Measured in device-independent units, so the expected 28 by 28 holds on screens of any pixel
    // ratio.
    EXPECT_EQ(pane->pausedSymbol().pixmap().deviceIndependentSize().toSize(), QSize(28, 28));
    EXPECT_EQ(testing::textInk(pane->pausedTitle()), colour(platform::ThemeColors::editorInk(), dark));
    EXPECT_EQ(testing::textInk(pane->pausedExplanation()), colour(secondaryLabelColor(), dark));
    EXPECT_FALSE(pane->renderButton().icon().isNull()) << "the button's play symbol";

    show(paragraphsOfLength(500'001));
    ASSERT_FALSE(pane->noticeText().empty());
    EXPECT_TRUE(testing::sameInk(testing::symbolInk(pane->noticeSymbol()), colour(secondaryLabelColor(), dark)));
    EXPECT_EQ(testing::textInk(pane->noticeLabel()), colour(secondaryLabelColor(), dark));
  }
}

TEST_F(PreviewPaneTest, OpeningExcerptShowsExactlyItsCharactersAndShrinkingClearsTheChoice) {
  // Each emoji takes two UTF-16 units but is one character. The pause counts units and the excerpt
  // counts characters, so the excerpt must be 2 * kPreviewExcerptLength units long and must not
  // split a pair.
  std::u16string emoji;
  while (emoji.size() <= kPreviewPauseLength) emoji += u"\U0001F600";
  show(emoji);
  ASSERT_TRUE(pane->isPaused());
  pane->renderButton().click();
  finishParsing();
  EXPECT_FALSE(pane->isPaused());
  EXPECT_EQ(pane->noticeText(), kPreviewExcerptNotice);
  const std::u16string expected = emoji.substr(0, 2 * kPreviewExcerptLength) +
                                  u"\n\n---\n\nPreview excerpt shown for performance. Export still uses the full document.";
  EXPECT_EQ(pane->renderedMarkdown(), expected);
  const auto& blocks = pane->markdownView().document()->blocks;
  // The excerpt itself, the rule made from "---" and the closing sentence are one block each.
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].spans.front().text.size(), 2 * kPreviewExcerptLength);
  EXPECT_EQ(blocks[1].kind, platform::MarkdownBlockKind::thematicBreak);

  // A text exactly at the limit is not paused, and showing it forgets the choice made with the
  // button. The long text therefore pauses again when it returns.
  show(emoji.substr(0, kPreviewPauseLength));
  EXPECT_FALSE(pane->rendersLargePreviewExcerpt());
  EXPECT_EQ(pane->noticeText(), kPreviewLargeNotice);
  show(emoji);
  EXPECT_TRUE(pane->isPaused());
}

// The second text arrives 5 ms after the first, and the parser runs 10 ms later. The one report
// must be 10, counted from the second text, and not 15. The first parse must neither report nor
// replace the document.
TEST_F(PreviewPaneTest, TwoQuickChangesReportOnlyTheSecondParse) {
  show(u"first");
  queue.manualClock().advance(0.005);
  show(u"second");
  queue.manualClock().advance(0.010);
  finishParsing();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0], 10, 1e-6);
  ASSERT_EQ(pane->markdownView().document()->blocks.size(), 1u);
  EXPECT_EQ(pane->markdownView().document()->blocks[0].spans[0].text, u"second");
}

TEST_F(PreviewPaneTest, ReportsTheLiveProgressItReceives) {
  MarkdownPreviewInputs inputs = pane->inputs();
  inputs.viewportProgress = 1.7;
  pane->setInputs(inputs);
  // The progress is limited to 1 before it is logged, so 1.7 appears as 1.00000.
  EXPECT_EQ(lines.back(), "preview received live progress value=1.00000");
}

TEST_F(PreviewPaneTest, ParagraphGapIsOneEditorLinePlusTwelve) {
  MarkdownPreviewInputs inputs = pane->inputs();
  inputs.markdown = u"One paragraph.\n\nAnother paragraph.\n\n## Heading\n";
  inputs.lineSpacing = 6;
  pane->setInputs(inputs);
  finishParsing();
  auto& view = pane->markdownView();
  // The expected gap comes from the view's own base font and the spacing of 6 set above, so the
  // test does not depend on which font the machine provides.
  const double gap = previewThemeValues(MarkdownPreviewLayout::editorMatched, inputs.fontSize, 6,
                                        platform::fontMetrics(view.theme().baseFont))
                         .paragraphGap;
  // Block frames exist once the parse has been delivered. The gap is measured from the bottom of
  // one frame to the top of the next and is the same in front of a heading.
  const platform::Rect first = view.blockFrame(0), second = view.blockFrame(1), heading = view.blockFrame(2);
  EXPECT_NEAR(second.y() - first.maxY(), gap, 1e-9);
  EXPECT_NEAR(heading.y() - second.maxY(), gap, 1e-9);
}

// A local server on a free port acts as witness: any attempt to load the picture, from markdown or
// from raw HTML, would show up as a connection.
TEST_F(PreviewPaneTest, AnImageFetchesNothing) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const std::string url = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/x.png";
  show(u"![x](" + std::u16string(url.begin(), url.end()) + u")\n\n<img src=\"" + std::u16string(url.begin(), url.end()) +
       u"\">");
  finishParsing();
  pane->show();
  // Several rounds of events and a forced paint give a fetch started by layout or by drawing the
  // chance to happen before the server is asked.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  pane->grab();
  EXPECT_FALSE(server.waitForNewConnection(50));
  const auto& blocks = pane->markdownView().document()->blocks;
  ASSERT_EQ(blocks.size(), 2u);
  // The markdown image is reduced to its alternative text, and the HTML tag is kept as literal
  // source.
  EXPECT_EQ(blocks[0].spans[0].text, u"x");
  EXPECT_EQ(blocks[1].literal.substr(0, 4), u"<img");
}

}  // namespace
}  // namespace wrenloft
