/*
 * Runs the whole punctuation pass on short texts and checks what is left once its many rules have
 * worked side by side. Candidates are gathered rule by rule, then finished: cards outside the text
 * or repeating an earlier edit are dropped and the rest sorted. The worked examples look at one
 * card title at a time, so other rules may add cards without disturbing them. Further tests cover
 * the finishing step with hand-made cards, the agreement between the pass and its quote and
 * dialogue subset, and random texts in which ranges must stay within bounds and a second run must
 * match the first.
 */
#include "review/rules/pass/punctuation_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/unicode/utf.h"
#include "review/rules/pass/example_passages.h"
#include "review/rules/pass/punctuation_pass_rules.h"
#include "review/rules/pass/quote_dialogue_rule_set.h"
#include "review/rules/pass/random_prose.h"
#include "review/rules/text/review_suggestion.h"

namespace wrenloft {
namespace {

constexpr std::int64_t kBase = 500;
constexpr WritingReviewMode kStrict = WritingReviewMode::strict;

// A flattened suggestion holding the values the tests compare. The defaults are the common case,
// important and high confidence, so a row names these only when it expects something else. The
// compiler-made comparison covers all fields, which means a field added here becomes part of each
// expectation.
struct Card {
  std::u16string title;
  std::int64_t location = 0;  // in the reviewed text
  std::int64_t length = 0;
  std::u16string replacement;
  ReviewImportance importance = ReviewImportance::important;
  SentenceStructureConfidence confidence = SentenceStructureConfidence::high;

  bool operator==(const Card&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Card.
// Without it a failed comparison would not show readable titles and replacements, as these are
// UTF-16.
void PrintTo(const Card& card, std::ostream* out) {
  *out << platform::utf16ToUtf8(card.title) << " @" << card.location << "+" << card.length << " \""
       << platform::utf16ToUtf8(card.replacement) << "\" " << toRaw(card.importance) << "/"
       << toRaw(card.confidence);
}

// The pass's cards with the given title, located in the reviewed text.
std::vector<Card> passCards(std::u16string_view text, WritingReviewMode mode,
                            std::u16string_view title) {
  // Cards keep the order the pass gave them, so expected lists are checked for order too.
  std::vector<Card> cards;
  for (const WritingReviewSuggestion& s :
       ProofreadEngine::punctuationSuggestions(text, kBase, mode)) {
    if (s.title != title) continue;
    // Replacement and confidence come from the first option. at(0) throws if a card has no
    // options, which fails the test instead of reading past the end.
    cards.push_back({s.title, s.targetRange.location - kBase, s.targetRange.length,
                     s.options.at(0).replacement, s.importance, s.options.at(0).confidence});
  }
  return cards;
}

// Each row names the title it looks at, and an empty list says only that no card of that title
// appears. The split rows run one sentence in three modes: strict and naturalistic offer it as a
// minor card, voice preservation does not.
TEST(PunctuationPass, WorkedExamples) {
  const std::u16string typo = u"Fix typo";
  const std::u16string theTypo = u"Fix \u201Cthe\u201D typo";
  const std::u16string lowercase = u"Lowercase dialogue tag";
  const std::u16string split = u"Split long sentence";
  const std::u16string address = u"Add direct-address comma";
  const std::u16string contraction = u"Fix contraction";
  const std::u16string beforeTag = u"Use comma before dialogue tag";
  const auto minor = ReviewImportance::minor;
  const auto worthALook = ReviewImportance::worthALook;
  struct Case {
    const char* name;
    std::u16string text;
    WritingReviewMode mode;
    std::u16string title;
    std::vector<Card> expected;
  };
  const std::vector<Case> cases = {
      {"the typo twice, first only",
       u"As soon as the got home. As soon as the got back.",
       kStrict,
       typo,
       {{typo, 11, 3, u"they"}}},
      {"two capitalised tags, both lowered",
       u"\u201CGo.\u201D She said it. \u201CNo.\u201D She said it.",
       kStrict,
       lowercase,
       {{lowercase, 6, 3, u"she"}, {lowercase, 25, 3, u"she"}}},
      {"a capital The is left alone", u"Where did The go?", kStrict, theTypo, {}},
      {"modal question", u"Will the come back?", kStrict, theTypo, {{theTypo, 5, 3, u"they"}}},
      {"are the", u"Are the coming?", kStrict, theTypo, {{theTypo, 4, 3, u"they"}}},
      {"where are the", u"Where are the coming?", kStrict, theTypo, {{theTypo, 10, 3, u"they"}}},
      {"short question twice",
       u"What was the? What was the?",
       kStrict,
       theTypo,
       {{theTypo, 9, 3, u"that"}}},
      {"question inside a sentence", u"I asked where did the go?", kStrict, theTypo, {}},
      {"optional split, strict",
       u"He stayed because he was already late.",
       kStrict,
       split,
       {{split, 9, 28, u". He was already late", minor, SentenceStructureConfidence::low}}},
      {"optional split, naturalistic",
       u"He stayed because he was already late.",
       WritingReviewMode::naturalistic,
       split,
       {{split, 9, 28, u". He was already late", minor, SentenceStructureConfidence::low}}},
      {"no split in voice preservation",
       u"He stayed because he was already late.",
       WritingReviewMode::voicePreservation,
       split,
       {}},
      {"direct address, one blank",
       u"gym tubby.",
       kStrict,
       address,
       {{address, 0, 9, u"gym, tubby", minor}}},
      {"direct address, two blanks",
       u"gym  tubby.",
       kStrict,
       address,
       {{address, 0, 10, u"gym, tubby", minor}}},
      {"direct address, a tab",
       u"Gym\ttubby!",
       kStrict,
       address,
       {{address, 0, 9, u"Gym, tubby", minor}}},
      {"an action beat after a full stop is no tag",
       u"\u201CYou know, and all that.\u201D He smiled. \u201COnce we get there it will be fine.\u201D",
       kStrict,
       lowercase,
       {}},
      {"nor is a naming after a full stop", u"He called her \"Fatso.\" She called him worse.", kStrict, lowercase, {}},
      {"a beat after a full stop takes no comma either",
       u"\u201CYou know, and all that.\u201D He smiled. \u201COnce we get there it will be fine.\u201D",
       kStrict,
       beforeTag,
       {}},
      {"a tag never reaches back across a paragraph break",
       u"Her answer was \u201CNothing at all.\u201D\n\nShayne said happily, \u201CThat was easy.\u201D",
       kStrict,
       beforeTag,
       {}},
      {"a tag on the next line of the paragraph still takes its comma",
       u"\u201CNothing at all.\u201D\nShayne said it happily.",
       kStrict,
       beforeTag,
       {{beforeTag, 15, 1, u","}}},
      {"got to before a verb", u"I got to go.", kStrict, contraction,
       {{contraction, 0, 5, u"I\u2019ve got", worthALook, SentenceStructureConfidence::medium}}},
      {"got to a named place is arriving", u"It was late when I got to Fairview that night.", kStrict, contraction, {}},
      {"got to a place after a determiner is arriving", u"Then I got to the door.", kStrict, contraction, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passCards(c.text, c.mode, c.title), c.expected) << c.name;
  }
}

// Empty input has no character at the base, so any card would point outside the text.
TEST(PunctuationPass, EmptyTextGivesNothingInEveryMode) {
  for (const WritingReviewMode mode : kAllWritingReviewModes) {
    EXPECT_TRUE(ProofreadEngine::punctuationSuggestions(u"", kBase, mode).empty());
  }
}

TEST(PunctuationPass, TheEarlierRuleKeepsAnEqualCard) {
  // Three stray-quote rules offer to remove the final quote; the unmatched-quote rule runs first.
  const std::u16string text = u"\u201CHello,\u201D she said.\u201D";
  const auto cards = ProofreadEngine::punctuationSuggestions(text, kBase, kStrict);
  std::vector<std::u16string> explanations;
  for (const auto& card : cards) {
    // Rules that remove the same quote give cards with the same edit, so the explanation is what
    // shows which rule's card was kept. The single-entry list also proves that the later
    // duplicates were dropped.
    if (card.title == u"Remove stray quote") explanations.push_back(card.explanation);
  }
  EXPECT_EQ(explanations, std::vector<std::u16string>{
                              u"This closing quote does not have a matching opening quote."});
}

TEST(PunctuationPass, ProtectedMarkdownDropsHitsButNotInsertions) {
  // Serves as the control: the same words without a code span do give the lowercase card, so its
  // absence below is due to the span.
  const std::u16string plain =
      u"She started to speak, but he cut in. x. No more waiting, she said.\u201D \u201CGo.\u201D "
      u"She said.";
  // The span opens before "x" and closes at the very end, so both the capital "She" and the place
  // for the missing opening quote lie inside it.
  const std::u16string spanned =
      u"She started to speak, but he cut in. `x. No more waiting, she said.\u201D \u201CGo.\u201D "
      u"She said.`";
  // Unlike a literal number, a searched offset stays right when the sample wording changes. A
  // missing needle becomes -1, which no card inside the text can match.
  const auto at = [](std::u16string_view text, std::u16string_view needle) {
    return static_cast<std::int64_t>(text.find(needle));
  };
  EXPECT_EQ(passCards(plain, kStrict, u"Lowercase dialogue tag").size(), 1u);
  EXPECT_TRUE(passCards(spanned, kStrict, u"Lowercase dialogue tag").empty());
  // The insertion has length zero and survives although its place is inside the span, while the
  // three-unit replacement of "She" is dropped.
  EXPECT_EQ(passCards(spanned, kStrict, u"Add opening quote"),
            (std::vector<Card>{{u"Add opening quote", at(spanned, u"No more"), 0, u"\u201C"}}));
}

TEST(PunctuationPass, ReadOutLabelsKeepUnmatchedQuoteRemovalsAndWordFixes) {
  // The curly closing quote answers a straight opening quote: no curly quote opened it.
  const std::u16string stray = u"The sign read \"EXIT ONLY\u201D and we left.";
  const auto strayCards = passCards(stray, kStrict, u"Remove stray quote");
  ASSERT_EQ(strayCards.size(), 1u);
  EXPECT_EQ(strayCards[0].location, static_cast<std::int64_t>(stray.find(u'\u201D')));

  // Here the quotes match and only the words inside need fixing: capitals on a sign don't shield a
  // split compound from the word rule.
  const std::u16string compound = u"The sign read \u201CSTAR STRUCK\u201D in red.";
  EXPECT_EQ(passCards(compound, kStrict, u"Join compound word").size(), 1u);
}

// The location is absolute, unlike the one in Card, so callers add kBase themselves. That lets the
// test below build a range that starts before the text.
WritingReviewSuggestion card(
    std::u16string title, std::int64_t location, std::int64_t length, std::u16string replacement,
    ReviewImportance importance,
    WritingReviewSuggestionCategory category = WritingReviewSuggestionCategory::punctuation) {
  const ReviewRuleText rule{
      .title = title, .explanation = u"", .importance = importance, .category = category};
  return makeProofreadSuggestion(rule, {location, length}, u"", replacement, u"");
}

TEST(PunctuationPass, FinishingFiltersRangesAndSorts) {
  const std::u16string text = u"One two three four five six.";
  const auto important = ReviewImportance::important;
  // The text has 28 units, so valid ranges lie between 500 and 528: the first card starts at 499
  // and the second ends at 529, and both must go. Three cards share the range at offset 4 with
  // length 3. The stray-quote removal survives beside the small comma because its replacement
  // differs, so an edit counts as repeated only when range and replacement both agree. Order in
  // this list matters, since the earlier of two equal edits is kept.
  const std::vector<WritingReviewSuggestion> candidates = {
      card(u"Before the text", kBase - 1, 1, u"x", important),
      card(u"Past the end", kBase + 27, 2, u"x", important),
      card(u"Use question mark", kBase + 10, 1, u"?", ReviewImportance::minor),
      card(u"Remove stray quote", kBase + 4, 3, u"", important),
      card(u"Add small comma", kBase + 4, 3, u",", important),
      card(u"Fix spacing", kBase + 4, 3, u",", ReviewImportance::worthALook),
      card(u"Optional dialogue comma", kBase + 4, 1, u",", ReviewImportance::minor),
      card(u"Apostrophe", kBase + 0, 3, u"One\u2019s", important,
           WritingReviewSuggestionCategory::wordCleanup),
      card(u"Add apostrophe", kBase + 0, 3, u"One\u2019s", important),
  };
  std::vector<std::u16string> titles;
  for (const auto& s : ProofreadEngine::finishPunctuationCandidates(candidates, text, kBase)) {
    titles.push_back(s.title);
  }
  // "Fix spacing" repeats the key of "Add small comma", and the punctuation "Add apostrophe" that
  // of the word card before it: both go. The rest sort by location, importance, then title.
  EXPECT_EQ(titles,
            (std::vector<std::u16string>{u"Apostrophe", u"Add small comma", u"Remove stray quote",
                                         u"Optional dialogue comma", u"Use question mark"}));
}

// The quote and dialogue set is the pass's order without the pass's own rules: the same rules in
// the same order, whose cards turn up among the pass's candidates in the order the set gives them.
TEST(PunctuationPass, QuoteAndDialogueSetRunsInThePassOrder) {
  const auto passRules = ProofreadEngine::punctuationPassRules();
  const auto setRules = ProofreadEngine::quoteAndDialogueRules();
  std::set<std::string_view> names;
  // Walks the set in step with the pass: it moves on only for steps flagged as quote or dialogue
  // rules, so skipped steps don't shift the comparison.
  std::size_t next = 0;
  for (const ProofreadEngine::PunctuationPassRule& step : passRules) {
    // insert reports false for a name already present, which catches one rule listed twice
    // anywhere in the pass.
    EXPECT_TRUE(names.insert(step.rule.name).second) << "named twice: " << step.rule.name;
    if (!step.quoteOrDialogue) continue;
    // Stops before the set is indexed past its end, which would happen if the pass flagged more
    // rules than the set holds.
    ASSERT_LT(next, setRules.size()) << step.rule.name;
    EXPECT_EQ(setRules[next].name, step.rule.name);
    // Equal names could still hide different code, so the functions are compared as well.
    EXPECT_EQ(setRules[next].run, step.rule.run) << step.rule.name;
    ++next;
  }
  // Reaching the end shows that the set has no extra rules of its own. The fixed count and the
  // first and last names below have to be updated when a rule is added, removed or moved to either
  // end.
  EXPECT_EQ(next, setRules.size());
  EXPECT_EQ(setRules.size(), 42u);
  EXPECT_EQ(setRules.front().name, "closingQuoteAtEnd");
  EXPECT_EQ(setRules.back().name, "optionalDialogueComma");

  std::size_t setCards = 0;
  for (const std::u16string_view text : testing::kExamplePassages) {
    // Uses the unfinished candidates, because finishing drops and sorts cards and would hide the
    // order in which the rules ran.
    const std::vector<WritingReviewSuggestion> pass =
        ProofreadEngine::punctuationCandidates(text, kBase, kStrict);
    const ProofreadRuleScan scan(text, kBase);
    auto from = pass.begin();
    for (const WritingReviewSuggestion& card : ProofreadEngine::collectQuoteAndDialogueSuggestions(scan)) {
      // Searching on from the last match tests for an ordered subsequence: the pass may have other
      // cards in between, but not the set's cards in another order. Two equal cards need two
      // separate matches.
      from = std::find(from, pass.end(), card);
      // Must stop here on a miss, as moving an end iterator forward is undefined.
      ASSERT_NE(from, pass.end()) << platform::utf16ToUtf8(card.title) << " in " << platform::utf16ToUtf8(text);
      ++from;
      ++setCards;
    }
  }
  // Guards against an empty success: if the set found nothing, the loop above would pass without
  // comparing a card.
  EXPECT_GT(setCards, 20u);
}

// The checks are ASSERTs so that one bad text ends the test with that text printed, instead of
// flooding the output over 10000 rounds.
TEST(PunctuationPass, RandomTextsGiveCardsInsideTheTextTwiceAlike) {
  testing::RandomProse prose(7);
  for (int i = 0; i < 10000; ++i) {
    // The size argument cycles through 12 to 61 and the mode through three entries. As 50 and 3
    // have no common factor, each size meets each of those modes within 150 rounds. A fourth mode
    // would not be reached by i % 3.
    const std::u16string text = prose.text(12 + i % 50);
    const WritingReviewMode mode = kAllWritingReviewModes[i % 3];
    const auto first = ProofreadEngine::punctuationSuggestions(text, kBase, mode);
    // A zero-length range is allowed, even at the very end of the text, since an insertion there
    // is valid.
    for (const WritingReviewSuggestion& s : first) {
      ASSERT_GE(s.targetRange.location, kBase) << platform::utf16ToUtf8(text);
      ASSERT_GE(s.targetRange.length, 0);
      ASSERT_LE(s.targetRange.end(), kBase + static_cast<std::int64_t>(text.size()))
          << platform::utf16ToUtf8(text);
    }
    // Calling again with the same input must give an equal list, which would expose state kept
    // between calls or an order that isn't fixed.
    ASSERT_EQ(ProofreadEngine::punctuationSuggestions(text, kBase, mode), first)
        << platform::utf16ToUtf8(text);
  }
}

}  // namespace
}  // namespace wrenloft
