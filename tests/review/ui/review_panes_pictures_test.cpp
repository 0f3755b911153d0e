// The Proofread, Flow and Splits panes drawn offscreen with the reports the real review
// coordination builds for a chapter, in the light and the dark look, into the build's
// screenshots folder: no writer's path reaches these panes, so this is where a person sees them.

#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>
#include <sstream>
#include <string>

#include "app/shortcuts.h"
#include "review/review_coordinator.h"
#include "review/ui/flow_pane.h"
#include "review/ui/proofread_pane.h"
#include "review/ui/review_suggestion_row.h"
#include "review/ui/review_tool_pane_makers.h"
#include "review/ui/review_ui_test_support.h"
#include "review/ui/splits_pane.h"
#include "review/ui/writing_review_pane.h"
#include "store/core/store_test_support.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// Converts the fixture from UTF-8 to UTF-16, so offsets found in the result count UTF-16 units. A
// file that can't be opened gives an empty string here, which the test's first assertion catches
// before any offset is taken from it.
std::u16string chapter() {
  std::ifstream file(std::string(WRENLOFT_TEST_DATA_DIR) + "/../rules/clarity/fixtures/ferry_chapter.md");
  std::stringstream text;
  text << file.rdbuf();
  return QString::fromStdString(text.str()).toStdU16String();
}

// A phrase that isn't in the text comes back as -1, because npos is cast to a signed number. The
// phrases searched for must therefore stay word for word in the fixture chapter, curly quotes
// included.
std::int64_t find(const std::u16string& text, std::u16string_view what) {
  return static_cast<std::int64_t>(text.find(what));
}

TEST(ReviewPanesPictures, EachPaneWithRealReportsLightAndDark) {
  testing::reviewTestApplication();
  testing::StoreHarness harness;
  StoreEnvironment environment = harness.environment();
  // Replaces the harness's review part with the real coordination. This has to happen before the
  // store is created from the environment.
  environment.review = makeStoreReviewCoordination();
  std::shared_ptr<WrenloftStore> store = WrenloftStore::create(environment, platform::Uuid::random());
  const std::u16string text = chapter();
  ASSERT_FALSE(text.empty());
  store->commitEditorBody(text, false, false);
  store->isSplitsToolTestingEnabled.set(true);
  // The strictest style, so that the chapter's short passages show cards.
  store->writingReviewMode.set(WritingReviewMode::strict);

  WritingReviewToolPaneMakers makers;
  addProofreadFlowSplitsPaneMakers(makers, {keyCombination, shortcutText});
  WritingReviewPane host(*store, harness.queue, makers);
  host.resize(400, 1100);

  struct Scene {
    const char* name;
    WritingReviewTool tool;
    // Location and length in the chapter; a length of 0 is a bare cursor.
    platform::Range16 selection;
    const char* expectedPane;
  };
  // The three anchors must appear in the chapter in the order clerk, tobyn, coffee, since the
  // selection lengths below are differences between them and would otherwise turn negative. Adding
  // 20 to coffee puts the cursor before the last letter of "coffee", and adding 5 puts it inside
  // "grabbed". The selection scene ends at coffee + 40, and the paragraph scene ends two units
  // before "Tobyn nodded".
  const std::int64_t coffee = find(text, u"He grabbed the coffee");
  const std::int64_t tobyn = find(text, u"Tobyn nodded");
  const std::int64_t clerk = find(text, u"\u201CYes, sir");
  const std::vector<Scene> scenes = {
      {"proofread-cursor", WritingReviewTool::fix, {coffee + 20, 0}, "ClunkerFixerPane"},
      {"proofread-selection", WritingReviewTool::fix, {tobyn, coffee - tobyn + 40}, "ClunkerFixerPane"},
      {"proofread-paragraph", WritingReviewTool::fix, {clerk, tobyn - clerk - 2}, "ClunkerFixerPane"},
      {"flow", WritingReviewTool::punctuation, {coffee + 5, 0}, "SentenceStructurePane"},
      {"splits", WritingReviewTool::lineEdit, {coffee + 5, 0}, "LineEditPane"},
  };
  for (const Scene& scene : scenes) {
    // The selection goes in before the tool is shown, so the tool opens on this scene's passage
    // and not on the previous one's.
    store->editorSelection.set(scene.selection);
    store->showWritingReviewTool(scene.tool, false);
    // Runs what is ready, moves the test clock on by 2 for work that waits on a delay, then runs
    // what that released. The pictures are taken only after this.
    harness.queue.runUntilIdle();
    harness.queue.advance(2);
    harness.queue.runUntilIdle();
    ASSERT_NE(host.toolPane(), nullptr);
    EXPECT_EQ(host.toolPane()->objectName(), scene.expectedPane) << scene.name;
    // Both looks are drawn from the same pane, so the dark picture also shows that a pane made in
    // the light can be recoloured. The flow scene, for example, is saved as review-flow-light and
    // review-flow-dark.
    for (const bool dark : {false, true}) {
      host.setDarkAppearance(dark);
      host.show();
      QApplication::processEvents();
      EXPECT_TRUE(testing::saveScreenshot(host, std::string("review-") + scene.name + (dark ? "-dark" : "-light")))
          << scene.name;
    }
  }
  // The chapter's passages give no fix in any style, so the fix cards are drawn from a report of
  // one sentence with a rescue, a fix beside it and a word card.
  const std::u16string sentence = u"Well John I think we should go, now the ferry leaves at noon.";
  store->commitEditorBody(sentence, false, false);
  store->editorSelection.set({3, 0});
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  // Lets the store's own proofread refresh finish first, in at most ten steps of the clock. A
  // refresh still pending could replace the handmade report set further down, which is why the
  // test stops if one remains.
  for (int turn = 0; turn < 10 && store->isProofreadRefreshPending.peek(); ++turn) {
    harness.queue.advance(2);
    harness.queue.runUntilIdle();
  }
  ASSERT_FALSE(store->isProofreadRefreshPending.peek());
  ClunkerReport report;
  report.selectedText = sentence;
  report.selectedRange = {0, static_cast<std::int64_t>(sentence.size())};
  report.source = ClunkerReportSource::currentSentence;
  // Cuts the original text out of the sentence at the given range, so a card's range and its
  // quoted text can't disagree.
  auto card = [&](std::u16string id, std::u16string title, std::int64_t at, std::int64_t length,
                  std::u16string label, std::u16string replacement, ReviewImportance importance) {
    return WritingReviewSuggestion{
        .id = id, .title = title, .targetRange = {at, length},
        .originalText = sentence.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length)),
        .excerpt = sentence, .explanation = u"A comma sets the name apart.",
        .options = {{.id = u"o", .label = label, .replacement = replacement,
                     .confidence = SentenceStructureConfidence::high}},
        .importance = importance};
  };
  // Offset 9 is the gap right after "Well John", and length 0 makes the fix a pure insertion.
  // Offset 30 is the comma after "go", whose single unit is replaced by a full stop. Changing the
  // sentence means counting these offsets again.
  report.punctuationSuggestions = {card(u"a", u"Add direct-address comma", 9, 0, u",", u",", ReviewImportance::important),
                                   card(u"b", u"Comma splice", 30, 1, u".", u".", ReviewImportance::worthALook)};
  WritingReviewSuggestion word = card(u"c", u"Cut filler", 10, 8, u"Remove \u201CI think\u201D", u"",
                                      ReviewImportance::worthALook);
  word.category = WritingReviewSuggestionCategory::wordCleanup;
  report.wordSuggestions = {word};
  store->clunkerReport.set(report);
  // This pane is built directly on the store, outside the host, after the handmade report is in
  // place.
  ClunkerFixerPane cards(*store, {keyCombination, shortcutText});
  cards.resize(400, 900);
  cards.toggleSection(ProofreadSectionFlag::moreOptions);
  harness.queue.runUntilIdle();
  // Two punctuation cards and one word card, counted after the extra section has been toggled.
  EXPECT_EQ(cards.suggestionRows().size(), 3u);
  for (const bool dark : {false, true}) {
    cards.setDarkAppearance(dark);
    cards.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::saveScreenshot(cards, dark ? "review-proofread-cards-dark" : "review-proofread-cards-light"));
  }

  // The chapter gives each tool something to show.
  EXPECT_FALSE(store->sentenceStructureReport.peek().entries.empty());
  EXPECT_FALSE(store->lineEditReport.peek().selectedText.empty());
}

}  // namespace
}  // namespace wrenloft
