// Applying a card's fix end to end: the store builds the guarded edit, a fake editor holding its
// own UTF-16 text applies it as the text view does and reports back through the completion, and
// the store commits, selects and refreshes. Also the change preview and the card numbering.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "review/shared/review_change_preview.h"
#include "review/review_coordinator.h"
#include "store/core/store_test_support.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Range16;

// The editor's side of a guarded edit: its own text (which may run ahead of the store's), the
// command applied the way the text view applies it, and the completion called with the result.
struct FakeEditor {
  std::u16string text;
  std::int64_t handledID = 0;

  void update(WrenloftStore& store) {
    if (store.pendingWritingReviewEditID.peek() == handledID || !store.pendingWritingReviewEdit.peek()) return;
    handledID = store.pendingWritingReviewEditID.peek();
    const WritingReviewApplyResult result = store.pendingWritingReviewEdit.peek()->apply(text);
    if (result.didApply) text = *result.updatedText;
    store.finishWritingReviewEdit(result.message, result.selectedRange, result.updatedText);
  }
};

WritingReviewSuggestion card(Range16 target, std::u16string original, std::u16string replacement) {
  WritingReviewSuggestion suggestion;
  suggestion.id = u"card";
  suggestion.title = u"Card";
  suggestion.targetRange = target;
  suggestion.originalText = std::move(original);
  suggestion.excerpt = u"excerpt";
  suggestion.options.push_back({u"apply", u"Apply", std::move(replacement), u"", SentenceStructureConfidence::high});
  return suggestion;
}

const std::u16string kApplied = u"Writing review suggestion applied.";
const std::u16string kRefused = u"Text changed; choose the suggestion again.";

class ReviewApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReviewCoordinationSetup setup;
    setup.builders.proofread = [this](const ReviewContext&, std::u16string_view, Range16) {
      ++proofreadBuilds;
      return proofreadReport;
    };
    StoreEnvironment environment = harness.environment();
    coordinator = makeStoreReviewCoordination(std::move(setup));
    environment.review = coordinator;
    store = WrenloftStore::create(environment, platform::Uuid::random());
  }

  // The store and the editor both hold `text`; the editor may then be told of edits the store
  // has not seen yet.
  void start(std::u16string text, Range16 selection = {0, 0}) {
    store->commitEditorBody(text, false, false);
    store->editorSelection.set(selection);
    editor.text = std::move(text);
  }

  // What the writer sees after choosing the card's first option.
  void apply(const WritingReviewSuggestion& suggestion) {
    store->applyWritingReviewSuggestion(suggestion, suggestion.options.front());
    editor.update(*store);
  }

  testing::StoreHarness harness;
  std::shared_ptr<StoreReviewCoordination> coordinator;
  std::shared_ptr<WrenloftStore> store;
  FakeEditor editor;
  ClunkerReport proofreadReport;
  int proofreadBuilds = 0;
};

TEST_F(ReviewApplyTest, TheGuardedEditHoldsTheTargetAndUpTo24UnitsOfContextEachSide) {
  const std::u16string text = u"0123456789target and then a long tail of text after it";
  start(text);
  store->applyWritingReviewSuggestion(card({10, 6}, u"target", u"goal"), card({10, 6}, u"target", u"goal").options[0]);
  const auto& command = store->pendingWritingReviewEdit.peek();
  ASSERT_TRUE(command);
  EXPECT_EQ(command->expectedPrefix, u"0123456789");
  EXPECT_EQ(command->expectedSuffix, text.substr(16, 24));
  EXPECT_EQ(store->pendingWritingReviewEditID.peek(), 1);
  EXPECT_EQ(store->statusMessage.peek(), u"Applying writing review suggestion.");

  start(u"Ends with target");
  store->applyWritingReviewSuggestion(card({10, 6}, u"target", u"goal"), card({10, 6}, u"target", u"goal").options[0]);
  EXPECT_EQ(store->pendingWritingReviewEdit.peek()->expectedSuffix, u"") << "nothing after the end is expected";
  editor.update(*store);
  EXPECT_EQ(store->currentEditorBody(), u"Ends with goal");
}

TEST_F(ReviewApplyTest, TheEditorAppliesOnlyWhileTheTextAndItsNearContextStand) {
  // "slow" at 40; the text has 40 units before it and well over 24 after it.
  const std::u16string text = u"The first words of the paragraph go by, slow and steady until the end of this line here.";
  struct Case {
    const char* name;
    std::u16string editorText;  // what the editor holds when it applies (typing not yet published)
    WritingReviewSuggestion suggestion;
    std::u16string status;
    std::u16string editorAfter;
  };
  const std::u16string farChange = u"THE" + text.substr(3);
  const std::u16string nearChange = text.substr(0, 30) + u"X" + text.substr(31);
  const Case cases[] = {
      {"unchanged text", text, card({40, 4}, u"slow", u"quick"), kApplied,
       text.substr(0, 40) + u"quick" + text.substr(44)},
      {"a change farther than 24 units away", farChange, card({40, 4}, u"slow", u"quick"), kApplied,
       farChange.substr(0, 40) + u"quick" + farChange.substr(44)},
      {"a change within 24 units", nearChange, card({40, 4}, u"slow", u"quick"), kRefused, nearChange},
      {"the original no longer stands", text, card({40, 4}, u"fast", u"quick"), kRefused, text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(text);
    editor.text = c.editorText;
    apply(c.suggestion);
    EXPECT_EQ(store->statusMessage.peek(), c.status);
    EXPECT_EQ(editor.text, c.editorAfter);
    EXPECT_FALSE(store->pendingWritingReviewEdit.peek()) << "the completion clears the command";
  }

  // The card expects the precomposed "é"; the text holds it decomposed.
  const std::u16string decomposed = u"Order a cafe\u0301 now.";
  start(decomposed);
  apply(card({8, 5}, u"caf\u00e9", u"tea"));
  EXPECT_EQ(store->statusMessage.peek(), kApplied);
  EXPECT_EQ(store->currentEditorBody(), u"Order a tea now.");
}

TEST_F(ReviewApplyTest, TheStoreRefusesWhatCannotBeAppliedBeforeTheEditorSeesIt) {
  start(u"A short line.");
  struct Case {
    const char* name;
    WritingReviewSuggestion suggestion;
    std::u16string status;
  };
  WritingReviewSuggestion reviewOnly = card({2, 5}, u"short", u"long");
  reviewOnly.isReviewOnly = true;
  const Case cases[] = {
      {"review-only card", reviewOnly, u"This card is review-only."},
      {"target past the text", card({10, 8}, u"ne. more", u"x"), kRefused},
      {"negative target", card({-1, 2}, u"A ", u"x"), kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->applyWritingReviewSuggestion(c.suggestion, c.suggestion.options.front());
    EXPECT_EQ(store->statusMessage.peek(), c.status);
    EXPECT_EQ(store->pendingWritingReviewEditID.peek(), 0);
  }

  // An insertion applied once is refused by the store the second time.
  const WritingReviewSuggestion comma = card({7, 0}, u"", u",");
  apply(comma);
  EXPECT_EQ(store->currentEditorBody(), u"A short, line.");
  store->applyWritingReviewSuggestion(comma, comma.options.front());
  EXPECT_EQ(store->statusMessage.peek(), kRefused);
  EXPECT_EQ(store->pendingWritingReviewEditID.peek(), 1);
}

TEST_F(ReviewApplyTest, TheSelectionAfterwardsFollowsTheWritersSelectionOrLandsAfterTheChange) {
  const std::u16string text = u"0123456789 some words stand in this long sentence, and more of it.";
  struct Case {
    const char* name;
    Range16 selection;
    WritingReviewSuggestion suggestion;
    Range16 after;
  };
  const Case cases[] = {
      {"a 40-unit selection over a 5-to-7 change grows to 42", {10, 40}, card({16, 5}, u"words", u"phrases"), {10, 42}},
      {"no covering selection: the caret after the replacement", {0, 0}, card({16, 5}, u"words", u"phrases"), {23, 0}},
      {"after a removal, at the target", {0, 0}, card({15, 6}, u" words", u""), {15, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(text, c.selection);
    apply(c.suggestion);
    EXPECT_EQ(store->editorSelection.peek(), c.after);
  }
}

TEST_F(ReviewApplyTest, TheCompletionCommitsSelectsAndRebuildsTheShownTools) {
  start(u"Some text, with a comma.");
  store->isShowingClunkerFixer.set(true);
  coordinator->refreshClunkerReport(*store, false);
  const int before = proofreadBuilds;
  store->writingReviewHoverHighlight.set(WritingReviewHoverHighlight{{4, 1}, std::nullopt});

  apply(card({9, 1}, u",", u""));
  EXPECT_EQ(store->document.peek().body, u"Some text with a comma.");
  EXPECT_EQ(store->editorSelection.peek(), (Range16{9, 0}));
  EXPECT_FALSE(store->writingReviewHoverHighlight.peek());
  EXPECT_EQ(proofreadBuilds, before + 1) << "rebuilt at once, whatever the signature said";
  EXPECT_EQ(store->statusMessage.peek(), kApplied);

  // A refusal changes no text and still rebuilds, so the card comes back from the current text.
  apply(card({9, 1}, u",", u""));
  EXPECT_EQ(store->document.peek().body, u"Some text with a comma.");
  EXPECT_EQ(proofreadBuilds, before + 2);
  EXPECT_EQ(store->statusMessage.peek(), kRefused);

  // A rewrite card's replacement completes the same way.
  store->pendingClunkerReplacement.set(ClunkerReplacementCommand{{0, 4}, u"Some", u"Any", false});
  store->finishClunkerReplacement(u"Clunker suggestion applied.", Range16{0, 3}, u"Any text with a comma.");
  EXPECT_FALSE(store->pendingClunkerReplacement.peek());
  EXPECT_EQ(store->document.peek().body, u"Any text with a comma.");
  EXPECT_EQ(store->editorSelection.peek(), (Range16{0, 3}));
  EXPECT_EQ(proofreadBuilds, before + 3);
}

TEST(WritingReviewChangeSegments, ShowTheChangeInItsContext) {
  using Role = WritingReviewChangeRole;
  auto repeat = [](std::u16string_view word, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += word;
    return text;
  };
  // 150 units of words, the change at 165, 150 units of words: the context reaches back to 83 and
  // on to 259, then out to the word breaks at 80 and 261.
  const std::u16string longText =
      repeat(u"aaaa ", 30) + u"before the cut remove this after the cut " + repeat(u"bbbb ", 30);
  const std::int64_t removeAt = 165;
  struct Case {
    const char* name;
    std::u16string text;
    std::int64_t base;
    WritingReviewSuggestion suggestion;
    std::vector<WritingReviewChangeSegment> segments;
  };
  const Case cases[] = {
      {"a change at the start", u"Teh cat sat.", 0, card({0, 3}, u"Teh", u"The"),
       {{0, u"The", Role::changed}, {3, u" cat sat.", Role::unchanged}}},
      {"an insertion, measured from a base", u"Yes I do.", 50, card({53, 0}, u"", u","),
       {{0, u"Yes", Role::unchanged}, {3, u",", Role::inserted}, {3, u" I do.", Role::unchanged}}},
      {"a removal in a long paragraph", longText, 0, card({removeAt, 12}, u"remove this ", u""),
       {{-1, u"..." + repeat(u"aaaa ", 14) + u"before the cut ", Role::unchanged},
        {removeAt, u"remove this ", Role::removed},
        {removeAt + 12, u"after the cut " + repeat(u"bbbb ", 14) + u"...", Role::unchanged}}},
      {"a target outside the text shows the excerpt", u"Short.", 0, card({4, 10}, u"x", u"y"),
       {{0, u"excerpt", Role::unchanged}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(writingReviewChangeSegments(c.text, c.base, c.suggestion, c.suggestion.options.front()), c.segments);
  }
}

TEST(WritingReviewCardShortcutPlanner, NumbersTheFirstNineVisibleApplyCapableCards) {
  using Card = WritingReviewCardShortcutPlanner::Card;
  std::vector<Card> cards;
  for (int i = 1; i <= 11; ++i) {
    cards.push_back({u"proofread:" + std::u16string(1, char16_t(u'a' + i)), true, true});
    if (i == 3) cards.push_back({u"proofread:hidden", false, true});
    if (i == 4) cards.push_back({u"proofread:b", true, true});  // the first card's id again
    if (i == 5) cards.push_back({u"proofread:note", true, false});
  }
  const auto indexes = WritingReviewCardShortcutPlanner::shortcutIndexes(cards);
  EXPECT_EQ(indexes.size(), 9u);
  for (int i = 1; i <= 11; ++i) {
    const std::u16string id = u"proofread:" + std::u16string(1, char16_t(u'a' + i));
    if (i <= 9) {
      EXPECT_EQ(indexes.at(id), i) << i;
    } else {
      EXPECT_FALSE(indexes.contains(id)) << i;
    }
  }
  EXPECT_FALSE(indexes.contains(u"proofread:hidden"));
  EXPECT_FALSE(indexes.contains(u"proofread:note"));
}

}  // namespace
}  // namespace wrenloft
