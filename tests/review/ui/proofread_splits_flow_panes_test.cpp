// The Proofread, Splits and Flow panes over a store: what they show for fixture reports, what
// their hovers, buttons and pickers do to the store, and, over the real review coordination,
// the cards' keys and the guard against stale cards.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/shortcuts.h"
#include "review/review_coordinator.h"
#include "review/ui/flow_pane.h"
#include "review/ui/proofread_pane.h"
#include "review/ui/review_look.h"
#include "review/ui/review_path_card.h"
#include "review/ui/review_signal_rows.h"
#include "review/ui/review_suggestion_row.h"
#include "review/ui/review_tool_pane_makers.h"
#include "review/ui/splits_pane.h"
#include "review/ui/writing_review_pane.h"
#include "store/core/store_test_support.h"
#include "store/store_keys.h"
#include "store/wrenloft_store.h"
#include "review/ui/review_ui_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

ReviewCardKeys appKeys() { return {keyCombination, shortcutText}; }

// Sentences start at 0, 19 and 39.
const std::u16string kText = u"First one is here. Second one is here. Third one.";

// The target is one unit of the shared text, so the location must stay below its 49 units. The id
// comes from the title alone: two calls with the same title and different locations give the same
// card id, which the redraw tests use to pass off a moved or reworded card as the same one.
WritingReviewSuggestion cardAt(std::u16string title, std::int64_t location, std::u16string label = u",") {
  return {.id = u"id-" + title,
          .title = title,
          .targetRange = {location, 1},
          .originalText = kText.substr(static_cast<std::size_t>(location), 1),
          .excerpt = u"excerpt",
          .options = {{.id = u"o", .label = label, .replacement = u",",
                       .confidence = SentenceStructureConfidence::medium}}};
}

ClaritySignal signalAt(std::u16string id, std::int64_t location) {
  return {.id = id, .kind = ClaritySignalKind::actionChain, .severity = ClaritySignalSeverity::worthALook,
          .targetRange = {location, 4}, .excerpt = u"passage", .title = u"Title " + id, .explanation = u"Why."};
}

// The search goes through all descendants and takes hidden labels too. A text found here exists in
// the widget tree, which does not prove that the writer can see it.
std::vector<QString> labelTexts(const QWidget* widget) {
  std::vector<QString> texts;
  for (const QLabel* label : widget->findChildren<QLabel*>()) texts.push_back(label->text());
  return texts;
}

bool showsText(const QWidget* widget, const QString& text) {
  for (const QString& shown : labelTexts(widget)) {
    if (shown.contains(text)) return true;
  }
  return false;
}

// A coordination that records what the panes ask of it, and the hover highlight at the moment a
// card's option arrives.
class ApplyRecorder final : public StoreReviewCoordination {
 public:
  void applyWritingReviewSuggestion(WrenloftStore& store, const WritingReviewSuggestion& suggestion,
                                    const WritingReviewSuggestionOption& option) override {
    // The highlight is read during the call, not after the click. That is the only moment at which
    // a test can tell whether the card cleared it before handing over its option.
    applied.push_back({suggestion.id, option.id, store.writingReviewHoverHighlight.peek()});
  }
  // Counts the request and leaves the report as it is, so a test's fixture stays on screen after a
  // button asked for a refresh.
  void refreshLineEditReport(WrenloftStore&) override { ++splitsRefreshes; }

  struct Applied {
    std::u16string suggestion;
    std::u16string option;
    std::optional<WritingReviewHoverHighlight> hoverAtApply;
  };
  std::vector<Applied> applied;
  int splitsRefreshes = 0;
};

class ReviewPanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is made, so this comes before
    // everything else.
    testing::reviewTestApplication();
    StoreEnvironment environment = harness.environment();
    environment.review = recorder;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->commitEditorBody(kText, false, false);
    store->editorSelection.set({3, 0});
    // Work queued by the commit and the caret move is finished here. Otherwise it would run at a
    // test's first settle, after the test has put its own report in the store.
    harness.queue.runUntilIdle();
  }

  // The Proofread report of the sentence at the cursor, numbered as the pane numbers it.
  ClunkerReport cursorReport(std::vector<WritingReviewSuggestion> punctuation) {
    ClunkerReport report;
    report.selectedText = kText;
    // The range covers the same 49 units as the selected text above. The two must change together,
    // since the cards' targets are positions in that text.
    report.selectedRange = {0, static_cast<std::int64_t>(kText.size())};
    report.source = ClunkerReportSource::currentParagraph;
    report.punctuationSuggestions = std::move(punctuation);
    return report;
  }

  // Changes in the store reach the panes through this queue, so a test calls this between a change
  // and the checks on what is shown.
  void settle() { harness.queue.runUntilIdle(); }

  // The store is declared last and so destroyed first, while the harness whose environment it was
  // made from still exists.
  testing::StoreHarness harness;
  std::shared_ptr<ApplyRecorder> recorder = std::make_shared<ApplyRecorder>();
  std::shared_ptr<WrenloftStore> store;
};

TEST_F(ReviewPanesTest, TheHostShowsEachPaneWhenTheStoreMakesItsToolActive) {
  WritingReviewToolPaneMakers makers;
  addProofreadFlowSplitsPaneMakers(makers, appKeys());
  WritingReviewPane host(*store, harness.queue, makers);
  struct Case {
    WritingReviewTool tool;
    bool splitsTesting;
    const char* pane;
  };
  // The Proofread tool comes twice, so the host is also tested on going back to a pane it has
  // shown before. Splits is the one row with the testing switch on.
  const std::vector<Case> cases = {
      {WritingReviewTool::fix, false, "ClunkerFixerPane"},
      {WritingReviewTool::punctuation, false, "SentenceStructurePane"},
      {WritingReviewTool::lineEdit, true, "LineEditPane"},
      {WritingReviewTool::fix, false, "ClunkerFixerPane"},
  };
  for (const Case& c : cases) {
    // The switch has to be set before the tool is requested, because the request is what consults
    // it.
    store->isSplitsToolTestingEnabled.set(c.splitsTesting);
    store->showWritingReviewTool(c.tool, false);
    settle();
    ASSERT_NE(host.toolPane(), nullptr);
    EXPECT_EQ(host.toolPane()->objectName(), c.pane);
  }
  // Without the testing switch Splits is never shown, and no request from the writer shows these.
  store->isSplitsToolTestingEnabled.set(false);
  store->showWritingReviewTool(WritingReviewTool::lineEdit, false);
  settle();
  EXPECT_EQ(host.shownTool(), WritingReviewTool::repeats);
  // The second argument marks a request as coming from the writer. All three tools were reached
  // above with false, apart from Splits without its switch; with true each one ends at the repeats
  // tool.
  for (WritingReviewTool tool : {WritingReviewTool::fix, WritingReviewTool::punctuation, WritingReviewTool::lineEdit}) {
    store->showWritingReviewTool(tool, true);
    settle();
    EXPECT_EQ(host.shownTool(), WritingReviewTool::repeats);
  }
}

TEST_F(ReviewPanesTest, ProofreadHoverKeepsTheNewestCardsHighlight) {
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  store->clunkerReport.set(cursorReport({cardAt(u"A", 25), cardAt(u"B", 30)}));
  ClunkerFixerPane pane(*store, appKeys());
  settle();
  const auto rows = pane.suggestionRows();
  ASSERT_EQ(rows.size(), 2u);
  const WritingReviewHoverHighlight a{{25, 1}, std::nullopt};
  const WritingReviewHoverHighlight b{{30, 1}, std::nullopt};
  rows[0]->pointerEntered();
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), a);
  // The pointer reaches the second card before the first one is told that it left. The late leave
  // must not clear a highlight that is no longer its own, so each card may remove only the
  // highlight it set.
  rows[1]->pointerEntered();
  rows[0]->pointerLeft();
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), b);
  rows[1]->pointerLeft();
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), std::nullopt);

  // An option clears the card's highlight before it reaches the store.
  rows[1]->pointerEntered();
  // The pointer is still over the card when its option is clicked, so the highlight is set at that
  // moment. The recorder must nevertheless see none.
  rows[1]->optionButtons().front()->click();
  ASSERT_EQ(recorder->applied.size(), 1u);
  EXPECT_EQ(recorder->applied[0].suggestion, u"id-B");
  EXPECT_EQ(recorder->applied[0].hoverAtApply, std::nullopt);
}

TEST_F(ReviewPanesTest, ProofreadSectionsNumberTheCardsOnScreen) {
  // Rescue at 5 and Near at 10 both lie in the sentence with the cursor, which ends before 19.
  // Rescue's higher importance and confidence put it on screen at once, while Near waits behind
  // "More options". Far, at 25, is in the next sentence and is shown.
  WritingReviewSuggestion rescue = cardAt(u"Rescue", 5);
  rescue.importance = ReviewImportance::important;
  rescue.options.front().confidence = SentenceStructureConfidence::high;
  store->clunkerReport.set(cursorReport({rescue, cardAt(u"Near", 10), cardAt(u"Far", 25)}));
  ClunkerFixerPane pane(*store, appKeys());
  settle();
  // Pairs each row's title with its badge in screen order. A row without a badge gives an empty
  // text and not a crash, so a missing number shows up as a plain difference.
  auto numbers = [&] {
    std::vector<std::pair<std::u16string, QString>> shown;
    for (auto* row : pane.suggestionRows()) {
      shown.push_back({row->suggestion().title, row->shortcutBadge() ? row->shortcutBadge()->text() : QString()});
    }
    return shown;
  };
  using Shown = std::vector<std::pair<std::u16string, QString>>;
  // Numbers follow the cards that can be seen, not the report. Far is third in the report but
  // holds 2 while Near is hidden, and it moves to 3 when the section opens.
  EXPECT_EQ(numbers(), (Shown{{u"Rescue", "Meta+Ctrl+1"}, {u"Far", "Meta+Ctrl+2"}}));
  ASSERT_NE(pane.sectionHeader(ProofreadSectionFlag::moreOptions), nullptr);
  pane.sectionHeader(ProofreadSectionFlag::moreOptions)->click();
  settle();
  EXPECT_TRUE(pane.sectionFlags().showsMoreOptions);
  EXPECT_EQ(numbers(), (Shown{{u"Rescue", "Meta+Ctrl+1"}, {u"Near", "Meta+Ctrl+2"}, {u"Far", "Meta+Ctrl+3"}}));
  // The open section survives a new report.
  store->clunkerReport.set(cursorReport({rescue, cardAt(u"Near", 11), cardAt(u"Far", 25)}));
  settle();
  EXPECT_TRUE(pane.sectionFlags().showsMoreOptions);
  EXPECT_EQ(numbers().size(), 3u);
}

TEST_F(ReviewPanesTest, ProofreadRedrawKeepsUnchangedCardsShowsChangedOnesAndRenumbersKeys) {
  WritingReviewSuggestion rescue = cardAt(u"Rescue", 5);
  rescue.importance = ReviewImportance::important;
  rescue.options.front().confidence = SentenceStructureConfidence::high;
  store->clunkerReport.set(cursorReport({rescue, cardAt(u"Near", 10), cardAt(u"Far", 25)}));
  QWidget window;
  // The window owns the pane through Qt's parent link, so there is no delete. The window is a
  // local made after the fixture's store, and the pane is gone before the store is.
  auto* pane = new ClunkerFixerPane(*store, appKeys(), &window);
  window.resize(360, 900);
  window.show();
  // Key shortcuts fire only in the active window, so without this the key presses at the end would
  // reach no card.
  QApplication::setActiveWindow(&window);
  settle();
  auto rowsByID = [&] {
    std::map<std::u16string, WritingReviewSuggestionRow*> rows;
    for (auto* row : pane->suggestionRows()) rows[row->suggestion().id] = row;
    return rows;
  };
  // Every key is held once, by the card whose badge shows it.
  auto expectKeysMatchBadges = [&](std::size_t numbered) {
    // Searches the whole window and not just the current rows. A shortcut left behind by a
    // replaced card would raise this count and could make its key ambiguous.
    const auto shortcuts = window.findChildren<QShortcut*>();
    ASSERT_EQ(static_cast<std::size_t>(shortcuts.size()), numbered);
    std::set<int> keys;
    for (auto* row : pane->suggestionRows()) {
      if (!row->shortcutIndex()) continue;
      ASSERT_NE(row->shortcut(), nullptr);
      EXPECT_EQ(row->shortcut()->key()[0], *appKeys().keysFor(*row->shortcutIndex()));
      EXPECT_EQ(row->shortcutBadge()->text(), appKeys().badgeText(*row->shortcutIndex()));
      keys.insert(row->shortcut()->key()[0].toCombined());
    }
    EXPECT_EQ(keys.size(), numbered);
  };
  auto before = rowsByID();
  ASSERT_EQ(before.size(), 2u);
  expectKeysMatchBadges(2);

  // Same ids: the unchanged card stays, the one whose text changed shows its new text.
  WritingReviewSuggestion far = cardAt(u"Far", 25);
  far.title = u"Far, reworded";
  far.explanation = u"A new reason.";
  store->clunkerReport.set(cursorReport({rescue, cardAt(u"Near", 10), far}));
  settle();
  auto after = rowsByID();
  // The same pointer means that the widget was kept and not rebuilt with equal content. For the
  // changed card only the new text is checked, so it may be updated in place or replaced.
  EXPECT_EQ(after[u"id-Rescue"], before[u"id-Rescue"]);
  EXPECT_TRUE(after[u"id-Rescue"]->isVisible());
  ASSERT_NE(after[u"id-Far"], nullptr);
  EXPECT_TRUE(showsText(after[u"id-Far"], "Far, reworded"));
  EXPECT_TRUE(showsText(after[u"id-Far"], "A new reason."));
  EXPECT_FALSE(showsText(pane->cards(), "A comma"));
  expectKeysMatchBadges(2);

  // Opening "More options" puts Near at 2 and moves Far to 3; the keys follow the badges.
  pane->sectionHeader(ProofreadSectionFlag::moreOptions)->click();
  settle();
  ASSERT_EQ(rowsByID().size(), 3u);
  EXPECT_EQ(rowsByID()[u"id-Rescue"], before[u"id-Rescue"]);
  expectKeysMatchBadges(3);
  // Key 3 is pressed before key 1, and the recorder keeps the order. Far held 2 until the section
  // opened, so reaching it with 3 shows that the key itself moved and not only the badge.
  QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier | Qt::MetaModifier);
  QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier | Qt::MetaModifier);
  ASSERT_EQ(recorder->applied.size(), 2u);
  EXPECT_EQ(recorder->applied[0].suggestion, u"id-Far");
  EXPECT_EQ(recorder->applied[1].suggestion, u"id-Rescue");
}

TEST_F(ReviewPanesTest, ARedrawKeepsTheWritersPlaceInTheCards) {
  std::vector<WritingReviewSuggestion> cards;
  // Makes 13 cards, at 20, 22 and so on up to 44, with titles from "Card K" to "Card W". The ids
  // stay distinct, and every target lies past the sentence that holds the cursor.
  for (std::int64_t at = 20; at < 45; at += 2) cards.push_back(cardAt(u"Card " + std::u16string(1, u'A' + at / 2), at));
  store->clunkerReport.set(cursorReport(cards));
  QWidget window;
  auto* pane = new ClunkerFixerPane(*store, appKeys(), &window);
  window.resize(360, 300);
  pane->resize(360, 300);
  window.show();
  settle();
  QScrollBar* bar = pane->findChild<QScrollArea*>()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 200) << "the cards must reach well below the pane";
  // The middle is chosen so that a jump to either end would be noticed.
  bar->setValue(bar->maximum() / 2);
  const int place = bar->value();

  // Each of these redraws the cards; none may move the writer's place.
  struct Redraw {
    const char* what;
    std::function<void()> cause;
  };
  const std::vector<Redraw> redraws = {
      {"a caret move", [&] { store->editorSelection.set({5, 0}); }},
      {"a refreshed report", [&] {
         cards.back().explanation = u"A new reason.";
         store->clunkerReport.set(cursorReport(cards));
       }},
      {"a section opened", [&] { pane->toggleSection(ProofreadSectionFlag::moreOptions); }},
  };
  for (const Redraw& redraw : redraws) {
    // Without a higher render count an unmoved scroll bar would prove nothing, because the pane
    // might not have redrawn at all. The caret move goes from 3 to 5, within one sentence, and
    // still has to redraw.
    const int renders = pane->renders();
    redraw.cause();
    settle();
    ASSERT_GT(pane->renders(), renders) << redraw.what;
    EXPECT_EQ(bar->value(), place) << redraw.what;
  }
}

TEST_F(ReviewPanesTest, ProofreadPathCardAndPickerActThroughTheStore) {
  store->writingReviewMode.set(WritingReviewMode::strict);
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  store->writingReviewPathPrompt.set(WritingReviewPathPrompt{.title = u"Try Splits", .message = u"Long one.",
                                                             .actionTitle = u"Open Splits",
                                                             .action = WritingReviewPathAction::openLineEdit,
                                                             .count = 1,
                                                             .tone = WritingReviewPathTone::lineEdit});
  ClunkerFixerPane pane(*store, appKeys());
  settle();
  auto* card = pane.cards()->findChild<WritingReviewPathCard*>();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->countBadge(), nullptr);
  // The prompt's action asks for Splits, but this test does not turn on the testing switch. The
  // click is expected to end at the repeats tool and to close Proofread, in keeping with what the
  // host test shows for Splits without its switch.
  card->actionButton()->click();
  EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
  EXPECT_FALSE(store->isShowingClunkerFixer.peek());
}

TEST_F(ReviewPanesTest, ModeChosenInFlowIsSavedAndShownByProofread) {
  store->writingReviewMode.set(WritingReviewMode::strict);
  store->showWritingReviewTool(WritingReviewTool::punctuation, false);
  {
    // The Flow pane lives only in this block. It is destroyed before the Proofread pane is made,
    // so the chosen mode can reach the second pane only by way of the store.
    SentenceStructurePane flow(*store);
    settle();
    auto* picker = flow.cards()->findChild<WritingReviewModePicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->chipText(), "Most catches");
    picker->choose(WritingReviewMode::voicePreservation);
  }
  // Looks at the last value written under this key, since setting the mode earlier in the test may
  // have written one as well.
  EXPECT_EQ(harness.defaults.writesOf(store_keys::kWritingReviewMode).back(), "voicePreservation");
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  ClunkerFixerPane proofread(*store, appKeys());
  settle();
  EXPECT_EQ(proofread.cards()->findChild<WritingReviewModePicker*>()->chipText(), "Quietest, protects voice");
}

TEST_F(ReviewPanesTest, SplitsShowsTwoSignalsAndNoDraft) {
  store->isSplitsToolTestingEnabled.set(true);
  store->showWritingReviewTool(WritingReviewTool::lineEdit, false);
  LineEditReport report;
  report.selectedText = u"Second one is here.";
  report.selectedRange = {19, 19};
  report.source = ClunkerReportSource::currentSentence;
  // The draft and the message are filled in so that their absence on screen means something. The
  // five signals start at 19 to 23, and only two of them may get a row.
  report.drafts = {{.id = u"d", .originalText = report.selectedText, .editedText = u"DRAFT TEXT"}};
  report.message = u"A message that is not shown.";
  for (int i = 0; i < 5; ++i) report.claritySignals.push_back(signalAt(u"s" + std::u16string(1, u'0' + i), 19 + i));
  store->lineEditReport.set(report);
  LineEditPane pane(*store);
  settle();
  EXPECT_EQ(pane.cards()->findChildren<ClaritySignalRow*>().size(), 2);
  EXPECT_FALSE(showsText(pane.cards(), "DRAFT TEXT"));
  EXPECT_FALSE(showsText(pane.cards(), "A message that is not shown."));
  EXPECT_TRUE(showsText(pane.cards(), "Reviewing the current sentence."));

  // "Use Paragraph" widens the target: one refresh, for the one change.
  store->lineEditUsesParagraphTarget.set(false);
  recorder->splitsRefreshes = 0;
  ASSERT_NE(pane.targetButton(), nullptr);
  EXPECT_EQ(pane.targetButton()->text(), "Use Paragraph");
  // The system's bordered button with a small label, not a review action button.
  const auto* bordered = qobject_cast<QPushButton*>(pane.targetButton());
  ASSERT_NE(bordered, nullptr);
  EXPECT_FALSE(bordered->isFlat());
  EXPECT_EQ(bordered->font().pixelSize(), 10);
  EXPECT_EQ(bordered->font().weight(), QFont::DemiBold);
  pane.targetButton()->click();
  EXPECT_TRUE(store->lineEditUsesParagraphTarget.peek());
  EXPECT_EQ(recorder->splitsRefreshes, 1);

  // The passage lights its range; a passage without length lights nothing.
  pane.passageCard()->pointerEntered();
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), (WritingReviewHoverHighlight{{19, 19}, std::nullopt}));
  report.selectedRange.length = 0;
  store->lineEditReport.set(report);
  settle();
  // Nothing told the old card that the pointer left. A card that goes away in a redraw must clear
  // its highlight by itself, or the editor would stay lit for a passage that has gone.
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), std::nullopt);  // the old passage card left
  // A highlight from elsewhere is put in first. Entering a passage without length has to clear it;
  // with nothing set beforehand, doing nothing would pass too.
  store->writingReviewHoverHighlight.set(WritingReviewHoverHighlight{{1, 1}, std::nullopt});
  pane.passageCard()->pointerEntered();
  EXPECT_EQ(store->writingReviewHoverHighlight.peek(), std::nullopt);
}

TEST_F(ReviewPanesTest, SplitsEmptyCards) {
  struct Case {
    const char* name;
    std::u16string text;
    std::optional<std::u16string> message;
    QString title;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"no target, no message", u"", std::nullopt, "Choose a line",
       "Put the cursor in a sentence, or select text to review for splits."},
      {"no target, a message", u"", u"Select less text.", "Choose a line", "Select less text."},
      {"a target without signals", u"One.", u"Nothing to split.", "No split note", "Nothing to split."},
      {"the default note", u"One.", std::nullopt, "No split note",
       "Splits did not find a sentence or clause where the reader has too much to track."},
  };
  for (const Case& c : cases) {
    LineEditReport report;
    report.selectedText = c.text;
    report.selectedRange = {0, static_cast<std::int64_t>(c.text.size())};
    report.source = c.text.empty() ? ClunkerReportSource::none : ClunkerReportSource::selection;
    report.message = c.message;
    store->lineEditReport.set(report);
    // A new pane is made for each row and checked without running the queue, so the constructor
    // itself has to draw the report that is already in the store.
    LineEditPane pane(*store);
    EXPECT_TRUE(showsText(pane.cards(), c.title)) << c.name;
    EXPECT_TRUE(showsText(pane.cards(), c.shown)) << c.name;
    // None of these reports offers the button, not even those that have a target: their source is
    // a selection, and the earlier test got the button for the current sentence.
    EXPECT_EQ(pane.targetButton(), nullptr) << c.name;
  }
}

TEST_F(ReviewPanesTest, FlowRedrawKeepsUnchangedRowsAndShowsAChangedNote) {
  auto note = [](std::int64_t location, SentenceStructureConfidence confidence, std::u16string excerpt) {
    return SentenceStructureNote{.category = SentenceStructureCategory::commaSplice, .confidence = confidence,
                                 .action = SentenceStructureAction::period, .targetRange = {location, 1},
                                 .excerpt = std::move(excerpt), .explanation = u"Two sentences."};
  };
  auto report = [&](std::u16string strongerExcerpt) {
    SentenceStructureReport made;
    made.sectionTitle = u"Chapter";
    // One entry becomes two rows, because its notes are split by confidence: high goes to the
    // stronger group and medium to the one worth a look. A row's id is the group's name and the
    // category joined by a hyphen. Only the stronger excerpt is a parameter, so a second report
    // differs in exactly one row.
    made.entries = {{SentenceStructureCategory::commaSplice, 2,
                     {note(3, SentenceStructureConfidence::high, std::move(strongerExcerpt)),
                      note(40, SentenceStructureConfidence::medium, u"quieter one")}}};
    return made;
  };
  store->showWritingReviewTool(WritingReviewTool::punctuation, false);
  store->sentenceStructureReport.set(report(u"old words"));
  SentenceStructurePane pane(*store);
  settle();
  SentenceStructureEntryRow* worth = pane.row(u"worthALook-commaSplice");
  ASSERT_NE(worth, nullptr);
  ASSERT_TRUE(showsText(pane.row(u"stronger-commaSplice"), "old words"));

  store->sentenceStructureReport.set(report(u"new words"));
  settle();
  ASSERT_NE(pane.row(u"stronger-commaSplice"), nullptr);
  EXPECT_TRUE(showsText(pane.row(u"stronger-commaSplice"), "new words"));
  EXPECT_FALSE(showsText(pane.cards(), "old words"));
  // The untouched row must be the same widget as before, found by pointer, although the other row
  // of the same entry has changed.
  EXPECT_EQ(pane.row(u"worthALook-commaSplice"), worth);
  EXPECT_EQ(pane.rows().size(), 2u);
}

TEST_F(ReviewPanesTest, FlowRowsStepAndMoveTheEditorSelection) {
  SentenceStructureReport report;
  report.sectionTitle = u"Chapter";
  auto note = [](std::int64_t location, SentenceStructureConfidence confidence) {
    return SentenceStructureNote{.category = SentenceStructureCategory::commaSplice, .confidence = confidence,
                                 .action = SentenceStructureAction::period, .targetRange = {location, 1},
                                 .excerpt = u"excerpt", .explanation = u"Two sentences."};
  };
  report.entries = {{SentenceStructureCategory::commaSplice, 3,
                     {note(3, SentenceStructureConfidence::high), note(22, SentenceStructureConfidence::high),
                      note(40, SentenceStructureConfidence::medium)}}};
  store->sentenceStructureReport.set(report);
  store->showWritingReviewTool(WritingReviewTool::punctuation, false);
  // Set again after the tool is shown, so the fixture is what the store holds when the pane is
  // built, whatever showing the tool did to the report.
  store->sentenceStructureReport.set(report);
  SentenceStructurePane pane(*store);
  settle();
  auto* stronger = pane.row(u"stronger-commaSplice");
  ASSERT_NE(stronger, nullptr);
  ASSERT_NE(pane.row(u"worthALook-commaSplice"), nullptr);
  EXPECT_EQ(stronger->position(), "1/2");
  // Stepping wraps around. From "1/2" the previous button goes to the second note, at 22, and the
  // next button from there returns to the first, at 3. The note at 40 is in the other group and is
  // not part of this round.
  stronger->previousButton()->click();
  settle();
  EXPECT_EQ(store->editorSelection.peek(), (Range16{22, 1}));
  EXPECT_EQ(store->selectedSentenceStructureEntryID.peek(), u"commaSplice");
  // The row is looked up again because the redraw in between may have replaced the widget, and the
  // old pointer could then be dangling.
  stronger = pane.row(u"stronger-commaSplice");
  EXPECT_EQ(stronger->position(), "2/2");
  EXPECT_TRUE(stronger->inputs().isSelected);
  // The store holds only the category's id, which both rows share. The pane therefore needs more
  // than that id to mark just the row that was stepped through.
  EXPECT_FALSE(pane.row(u"worthALook-commaSplice")->inputs().isSelected);
  stronger->nextButton()->click();
  settle();
  EXPECT_EQ(store->editorSelection.peek(), (Range16{3, 1}));

  // Every group header is its title at 12 semibold followed by the note count at 11 semibold
  // monospaced, whether or not the group opens and closes.
  for (const auto& [group, title, count] :
       {std::tuple{SentenceStructureDisplayGroup::stronger, "Stronger", "2"},
        std::tuple{SentenceStructureDisplayGroup::worthALook, "Worth a look", "1"}}) {
    QWidget* header = pane.groupHeader(group);
    // A group that cannot be opened and closed has no header of its own to ask for. Its header is
    // then found as the parent of the label that shows the title.
    if (!header) {
      for (QLabel* label : pane.cards()->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String(title)) header = label->parentWidget();
      }
    }
    ASSERT_NE(header, nullptr) << title;
    std::map<QString, QFont> fonts;
    for (QLabel* label : header->findChildren<QLabel*>()) fonts[label->text()] = label->font();
    ASSERT_TRUE(fonts.contains(QLatin1String(title))) << title;
    ASSERT_TRUE(fonts.contains(QLatin1String(count))) << title;
    // The map is keyed by the label's text, so a size of two means that no text other than the
    // title and the count is in the header.
    EXPECT_EQ(fonts.size(), 2u) << title;
    const QFont titleFont = fonts[QLatin1String(title)];
    const QFont countFont = fonts[QLatin1String(count)];
    EXPECT_DOUBLE_EQ(titleFont.pointSizeF(), reviewFont(12, kSemibold).pointSizeF()) << title;
    EXPECT_EQ(titleFont.weight(), reviewFont(12, kSemibold).weight()) << title;
    EXPECT_DOUBLE_EQ(countFont.pointSizeF(), reviewMonospacedFont(11, kSemibold).pointSizeF()) << title;
    EXPECT_EQ(countFont.family(), reviewMonospacedFont(11, kSemibold).family()) << title;
  }

  // Closing Worth a look hides its row; the state stays with the pane.
  pane.groupHeader(SentenceStructureDisplayGroup::worthALook)->click();
  settle();
  EXPECT_EQ(pane.row(u"worthALook-commaSplice"), nullptr);
  EXPECT_FALSE(pane.viewState().isWorthALookExpanded);
}

// ---- Over the real review coordination ----

class ReviewPanesCoordinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::reviewTestApplication();
    StoreEnvironment environment = harness.environment();
    // The real coordination takes the recorder's place here, so a click goes all the way to a
    // pending edit or a refusal. No body is committed, since each test brings its own text.
    environment.review = makeStoreReviewCoordination();
    store = WrenloftStore::create(environment, platform::Uuid::random());
  }

  testing::StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
};

TEST_F(ReviewPanesCoordinationTest, CardKeysApplyOneCardAndStayUnambiguous) {
  store->commitEditorBody(kText, false, false);
  store->editorSelection.set({0, static_cast<std::int64_t>(kText.size())});
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  harness.queue.runUntilIdle();
  ClunkerReport report;
  report.selectedText = kText;
  report.selectedRange = {0, static_cast<std::int64_t>(kText.size())};
  report.source = ClunkerReportSource::selection;
  // The seven targets are at 2, 8, 14, 20, 26, 32 and 38. The first five cards are worth a look
  // and the last two are minor, so with the two sections closed three cards stay hidden and hold
  // no key.
  for (int i = 0; i < 7; ++i) {
    const std::int64_t location = 2 + i * 6;
    WritingReviewSuggestion card = cardAt(u"Card " + std::u16string(1, u'1' + i), location);
    card.importance = i < 5 ? ReviewImportance::worthALook : ReviewImportance::minor;
    report.punctuationSuggestions.push_back(card);
  }
  // The fixture goes in after the queue has run, so the report made for the real text cannot
  // replace it before the pane is built.
  store->clunkerReport.set(report);

  QWidget window;
  auto* pane = new ClunkerFixerPane(*store, appKeys(), &window);
  window.resize(360, 900);
  window.show();
  QApplication::setActiveWindow(&window);
  harness.queue.runUntilIdle();

  int ambiguous = 0;
  const auto watch = [&] {
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
      QObject::connect(shortcut, &QShortcut::activatedAmbiguously, [&] { ++ambiguous; });
    }
  };
  const ProofreadSectionFlag flags[] = {ProofreadSectionFlag::remainingSuggestions,
                                        ProofreadSectionFlag::optionalLineEdits};
  for (int render = 0; render < 20; ++render) {
    // The sections are toggled in turn, ten times each over the 20 rounds, so both end as they
    // began. In each round the window is searched for shortcuts that share a key, which old cards
    // would cause if they outlived a redraw.
    pane->toggleSection(flags[render % 2]);
    harness.queue.runUntilIdle();
    std::set<int> keys;
    const auto shortcuts = window.findChildren<QShortcut*>();
    for (QShortcut* shortcut : shortcuts) keys.insert(shortcut->key()[0].toCombined());
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(shortcuts.size())) << render;
  }
  // Connected only after the last redraw, so that it covers the shortcuts that exist when the key
  // is pressed.
  watch();
  // Both sections are closed again after an even number of toggles of each: four cards, 1 to 4.
  ASSERT_EQ(window.findChildren<QShortcut*>().size(), 4);
  QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier | Qt::MetaModifier);
  ASSERT_TRUE(store->pendingWritingReviewEdit.peek());
  // Key 3 belongs to the third card, whose target is 2 + 2 * 6 = 14. The edit id of 1 shows that
  // the key press asked for a single edit.
  EXPECT_EQ(store->pendingWritingReviewEdit.peek()->targetRange, (Range16{14, 1}));
  EXPECT_EQ(store->pendingWritingReviewEditID.peek(), 1);
  EXPECT_EQ(ambiguous, 0);
}

TEST_F(ReviewPanesCoordinationTest, AStaleCardLeavesTheTextAlone) {
  const std::u16string text = u"Well John I think we should go now. The ferry leaves at noon.";
  store->commitEditorBody(text, false, false);
  store->editorSelection.set({0, static_cast<std::int64_t>(text.size())});
  store->showWritingReviewTool(WritingReviewTool::fix, false);
  harness.queue.runUntilIdle();
  ClunkerReport report = store->clunkerReport.peek();
  report.selectedText = text;
  report.selectedRange = {0, static_cast<std::int64_t>(text.size())};
  report.source = ClunkerReportSource::selection;
  WritingReviewSuggestion card = cardAt(u"Comma", 0);
  // The helper took its original text from the shared sample, so range and original text are both
  // replaced to match this body. The range ends at 55 of 61 units, and the shortened body has only
  // 10, so it lies wholly outside the new text.
  card.targetRange = {50, 5};
  card.originalText = text.substr(50, 5);
  report.punctuationSuggestions = {card};
  store->clunkerReport.set(report);
  ClunkerFixerPane pane(*store, appKeys());
  harness.queue.runUntilIdle();
  ASSERT_EQ(pane.suggestionRows().size(), 1u);
  auto* row = pane.suggestionRows().front();

  const std::u16string shortened = u"Well John.";
  // The queue is not run between this edit and the click. The row on screen still belongs to the
  // old text, which is the situation in which the coordination has to compare the card with the
  // body before it edits.
  store->commitEditorBody(shortened, false, false);
  row->optionButtons().front()->click();
  EXPECT_EQ(store->currentEditorBody(), shortened);
  // No edit may be left pending, not even one cut down to fit the shorter text. The writer gets
  // the status message instead and can choose again.
  EXPECT_FALSE(store->pendingWritingReviewEdit.peek());
  EXPECT_EQ(store->statusMessage.peek(), u"Text changed; choose the suggestion again.");
}

}  // namespace
}  // namespace wrenloft
