/*
 * Checks how a finished report is split up for display, using hand-made cards and signals so that
 * the outcome doesn't depend on any proofreading rule. One important card is picked as the quick
 * rescue, the other punctuation cards are divided into those in its sentence and the rest, and
 * separate lists hold the minor and non-minor cards. Clarity signals are ranked on their own,
 * giving a top signal and a runner-up. The views are functions of the report, so a test can change
 * its signals and ask again. Specs and signals use offsets within a fixed three-sentence text, and
 * helpers add the base.
 */
#include "review/rules/pass/proofread_report_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "review/rules/text/review_suggestion.h"

namespace wrenloft {
namespace {

using namespace ProofreadReportViews;

// Sentence ranges in the report are absolute, so a view that mixed them up with text offsets would
// be off by 1000.
constexpr std::int64_t kBase = 1000;
// Sentences start at 0, 19 and 39.
const std::u16string kText = u"First one is here. Second one is here. Third one.";

// The defaults describe a card that can become the rescue: important, high confidence,
// punctuation. A row that gives only title and location is therefore a candidate, and the fields
// it adds are the ones under test.
struct Spec {
  std::u16string title;
  std::int64_t location = 0;  // in kText
  std::int64_t length = 1;
  ReviewImportance importance = ReviewImportance::important;
  SentenceStructureConfidence confidence = SentenceStructureConfidence::high;
  WritingReviewSuggestionCategory category = WritingReviewSuggestionCategory::punctuation;
};

// The category comes from the spec alone, so a card meant for the word list has to state kWord
// itself.
WritingReviewSuggestion cardOf(const Spec& s) {
  const ReviewRuleText rule{.title = s.title,
                            .explanation = u"",
                            .importance = s.importance,
                            .confidence = s.confidence,
                            .category = s.category};
  // The title goes into the replacement so that every card has its own id.
  return makeProofreadSuggestion(rule, {kBase + s.location, s.length}, u"", s.title + u"!", u"");
}

// Which list a card lands in depends on the argument it was passed in, not on its category. Cards
// keep the order given, which lets a test put them in the wrong order and check that a view sorts
// them. The selected range covers the whole text, 49 units from the base.
ClunkerReport reportOf(const std::vector<Spec>& punctuation, const std::vector<Spec>& words = {}) {
  ClunkerReport report;
  report.selectedText = kText;
  report.selectedRange = {kBase, static_cast<std::int64_t>(kText.size())};
  for (const Spec& s : punctuation) report.punctuationSuggestions.push_back(cardOf(s));
  for (const Spec& s : words) report.wordSuggestions.push_back(cardOf(s));
  return report;
}

// Titles are enough to compare lists here, because each test gives its cards different titles.
std::vector<std::u16string> titles(const std::vector<WritingReviewSuggestion>& list) {
  std::vector<std::u16string> result;
  for (const auto& s : list) result.push_back(s.title);
  return result;
}

constexpr auto kWord = WritingReviewSuggestionCategory::wordCleanup;
constexpr auto kMedium = SentenceStructureConfidence::medium;
constexpr auto kMinor = ReviewImportance::minor;

// The rows first show who may be the rescue, then who wins. A card of medium confidence, or one
// merely worth a look, gives no rescue at all. Among candidates the kind of fix outranks position:
// the typo at 30 beats the address comma at 2, and the dialogue comma at 30 beats the period at 2.
// Position decides only between equals, where 10 beats 30.
TEST(ProofreadReportViews, QuickRescuePriorities) {
  struct Case {
    const char* name;
    std::vector<Spec> punctuation;
    std::vector<Spec> words;
    std::optional<std::u16string> rescue;
  };
  const std::vector<Case> cases = {
      {"medium confidence only",
       {{u"Use period", 5, 1, ReviewImportance::important, kMedium}},
       {},
       std::nullopt},
      {"not important", {{u"Use period", 5, 1, ReviewImportance::worthALook}}, {}, std::nullopt},
      {"word fix before an earlier address comma",
       {{u"Add direct-address comma", 2}},
       {{u"Fix typo", 30, 3, ReviewImportance::important, SentenceStructureConfidence::high,
         kWord}},
       u"Fix typo"},
      {"name consistency is never the rescue",
       {{u"Use period", 40}},
       {{u"Name consistency", 3, 3, ReviewImportance::important, SentenceStructureConfidence::high,
         kWord}},
       u"Use period"},
      {"dialogue tag before other punctuation",
       {{u"Use period", 2}, {u"Dialogue comma", 30}},
       {},
       u"Dialogue comma"},
      {"equal priority, lower location",
       {{u"Use period", 30}, {u"Add closing quote", 10}},
       {},
       u"Add closing quote"},
  };
  for (const Case& c : cases) {
    const ClunkerReport report = reportOf(c.punctuation, c.words);
    const std::optional<WritingReviewSuggestion> rescue = quickRescueSuggestion(report);
    // The explicit optional is needed because a plain string and nullopt share no common type for
    // the conditional. Comparing optionals also makes a missing rescue an ordinary result that a
    // row can expect.
    EXPECT_EQ(rescue ? std::optional<std::u16string>(rescue->title) : std::nullopt, c.rescue)
        << c.name;
  }
  // Both cards have medium confidence, so neither can be the rescue. With no sentence to gather
  // around, the whole punctuation list counts as remaining and the nearby list is empty.
  const ClunkerReport noRescue =
      reportOf({{u"Use period", 5, 1, ReviewImportance::important, kMedium},
                {u"Add comma", 25, 1, ReviewImportance::important, kMedium}});
  EXPECT_EQ(remainingPunctuationSuggestions(noRescue), noRescue.punctuationSuggestions);
  EXPECT_TRUE(punctuationSuggestionsNearQuickRescue(noRescue).empty());
}

TEST(ProofreadReportViews, FixesNearTheRescueAndTheRest) {
  // The dialogue comma is the sole card that is both important and of high confidence, which fixes
  // the rescue at 25, in the second sentence. The zero-length insertion at 19 tests the boundary:
  // it belongs to the sentence that starts there, not to the one before. The word fix at 27 lies
  // in the rescue's sentence too.
  const ClunkerReport report = reportOf(
      {{u"Use period", 5, 1, ReviewImportance::worthALook},     // first sentence
       {u"Add opening quote", 19, 0, ReviewImportance::minor},  // insertion at the second's start
       {u"Dialogue comma", 25},                                 // the rescue
       {u"Add comma", 30, 1, ReviewImportance::worthALook},     // second sentence
       {u"Use question mark", 45, 1, ReviewImportance::worthALook}},  // third sentence
      {{u"Fix spelling", 27, 3, ReviewImportance::worthALook, kMedium, kWord}});
  ASSERT_EQ(quickRescueSuggestion(report)->title, u"Dialogue comma");
  // The sentence runs from 19 up to, but not including, 38, so the blank before the third sentence
  // is not part of it.
  EXPECT_EQ(quickRescueSentence(report), (platform::Range16{kBase + 19, 19}));
  EXPECT_EQ(titles(punctuationSuggestionsNearQuickRescue(report)),
            (std::vector<std::u16string>{u"Add opening quote", u"Add comma"}));
  EXPECT_EQ(titles(remainingPunctuationSuggestions(report)),
            (std::vector<std::u16string>{u"Use period", u"Use question mark"}));
  // Being near the rescue doesn't take a word fix out of the remaining list; the nearby view
  // gathers punctuation only.
  EXPECT_EQ(titles(remainingWordSuggestions(report)), std::vector<std::u16string>{u"Fix spelling"});
}

// Varies place, length, importance and confidence at once, to show that the three views divide the
// cards without losing or repeating one.
TEST(ProofreadReportViews, TwentyCardsAreEachListedOnce) {
  std::vector<Spec> specs;
  for (int i = 0; i < 20; ++i) {
    // Offsets are multiples of 7 below 49, so they repeat after seven cards and several cards
    // share a place; lengths of 0 to 2 keep the last of them, at 42, inside the text. Cards 4, 8,
    // 12 and 16 are both important and of high confidence, so a rescue exists. The cast keeps the
    // remainder signed, as an unsigned value could not be narrowed inside the braces.
    specs.push_back({u"Card " + std::u16string(1, static_cast<char16_t>(u'A' + i)),
                     (i * 7) % static_cast<int>(kText.size()), i % 3,
                     i % 4 == 0 ? ReviewImportance::important : ReviewImportance::worthALook,
                     i % 5 == 0 ? kMedium : SentenceStructureConfidence::high});
  }
  const ClunkerReport report = reportOf(specs);
  std::map<std::u16string, int> listed;
  const auto rescue = quickRescueSuggestion(report);
  ASSERT_TRUE(rescue);
  ++listed[rescue->id];
  for (const auto& s : punctuationSuggestionsNearQuickRescue(report)) ++listed[s.id];
  for (const auto& s : remainingPunctuationSuggestions(report)) ++listed[s.id];
  // Twenty different ids show that no card was lost, and the counts of one below show that none
  // was listed twice; neither check proves both.
  EXPECT_EQ(listed.size(), 20u);
  EXPECT_TRUE(
      std::all_of(listed.begin(), listed.end(), [](const auto& e) { return e.second == 1; }));
}

// Each view merges the punctuation and word lists before sorting. Three cards share offset 30: the
// two important ones come first, ordered by title, and the one worth a look follows. The typo at 1
// leads although it comes last in the input.
TEST(ProofreadReportViews, MinorAndNonMinorLists) {
  const ClunkerReport report = reportOf(
      {{u"Use period", 30},
       {u"Add direct-address comma", 2, 1, kMinor},
       {u"Add comma", 30, 1, ReviewImportance::worthALook},
       {u"Add closing quote", 30}},
      {{u"Join compound word", 10, 2, kMinor, SentenceStructureConfidence::high, kWord},
       {u"Fix typo", 1, 3, ReviewImportance::important, SentenceStructureConfidence::high, kWord}});
  EXPECT_EQ(titles(sortedNonMinorSuggestions(report)),
            (std::vector<std::u16string>{u"Fix typo", u"Add closing quote", u"Use period",
                                         u"Add comma"}));
  EXPECT_EQ(titles(sortedMinorSuggestions(report)),
            (std::vector<std::u16string>{u"Add direct-address comma", u"Join compound word"}));
}

// The id is the raw name of the kind, so two signals of one kind would share an id. The range is
// five units long and starts at an offset in kText.
ClaritySignal signal(ClaritySignalKind kind, ClaritySignalSeverity severity,
                     std::int64_t location) {
  ClaritySignal s;
  s.id = std::u16string(toRaw(kind).begin(), toRaw(kind).end());
  s.kind = kind;
  s.severity = severity;
  s.targetRange = {kBase + location, 5};
  return s;
}

TEST(ProofreadReportViews, TopClaritySignal) {
  using Kind = ClaritySignalKind;
  using Severity = ClaritySignalSeverity;
  // The rescue stays at 25 throughout, while the signals are replaced step by step to test one
  // ranking rule at a time.
  ClunkerReport report = reportOf({{u"Dialogue comma", 25}});
  EXPECT_FALSE(topClaritySignal(report));
  EXPECT_TRUE(leadingClaritySignals(report).empty());
  EXPECT_FALSE(topClaritySignalTouchesQuickRescue(report));

  // Both signals start at 20 and the weaker is listed first, so only severity can put the tense
  // shift on top.
  report.claritySignals = {signal(Kind::pronounBlur, Severity::rhythm, 20),
                           signal(Kind::tenseShift, Severity::strong, 20)};
  EXPECT_EQ(topClaritySignal(report)->kind, Kind::tenseShift);
  // With equal severity the earliest place wins: offset 1 beats the two signals at 3.
  report.claritySignals = {signal(Kind::pronounBlur, Severity::worthALook, 3),
                           signal(Kind::actionChain, Severity::worthALook, 3),
                           signal(Kind::objectOverload, Severity::worthALook, 1)};
  EXPECT_EQ(topClaritySignal(report)->kind, Kind::objectOverload);
  // Removing that signal leaves two with the same severity and place. The action chain wins by
  // kind name, even though the other is listed first.
  report.claritySignals.pop_back();
  EXPECT_EQ(topClaritySignal(report)->kind, Kind::actionChain);
  EXPECT_EQ(leadingClaritySignals(report).size(), 1u);
  // The top signal covers 3 up to 8, in the first sentence, well away from the rescue at 25.
  EXPECT_FALSE(topClaritySignalTouchesQuickRescue(report));
  // From 21 to 26 the signal overlaps the rescue and lies in its sentence as well.
  report.claritySignals = {signal(Kind::actionChain, Severity::strong, 21)};
  EXPECT_TRUE(topClaritySignalTouchesQuickRescue(report));
}

// The runner-up comes from the same ranking as the top signal: severity, then place, then kind
// name. In the last row the strong signal at 30 comes first despite its late position, and the
// action chain and subject drift, tied at 4, are separated by name. The result is a list, so
// having no runner-up is simply an empty one.
TEST(ProofreadReportViews, RunnerUpIsTheSecondOfTheTopSignalsOrder) {
  using Kind = ClaritySignalKind;
  using Severity = ClaritySignalSeverity;
  struct Case {
    const char* name;
    std::vector<ClaritySignal> signals;
    std::vector<Kind> runnerUp;
  };
  const std::vector<Case> cases = {
      {"no signal", {}, {}},
      {"one signal has no runner-up", {signal(Kind::actionChain, Severity::strong, 3)}, {}},
      {"two signals: the weaker one, whatever the report order",
       {signal(Kind::pronounBlur, Severity::rhythm, 1), signal(Kind::tenseShift, Severity::strong, 20)},
       {Kind::pronounBlur}},
      {"equal severity: the later one",
       {signal(Kind::objectOverload, Severity::worthALook, 9), signal(Kind::actionChain, Severity::worthALook, 2)},
       {Kind::objectOverload}},
      {"equal place: the kind name decides",
       {signal(Kind::subjectDrift, Severity::worthALook, 4), signal(Kind::pronounBlur, Severity::strong, 30),
        signal(Kind::actionChain, Severity::worthALook, 4)},
       {Kind::actionChain}},
  };
  for (const Case& c : cases) {
    ClunkerReport report = reportOf({});
    report.claritySignals = c.signals;
    std::vector<Kind> kinds;
    for (const ClaritySignal& s : runnerUpClaritySignals(report)) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, c.runnerUp) << c.name;
    // front() needs a non-empty list, which is expected only from two signals upward. Comparing
    // kinds is enough because no row repeats a kind.
    if (report.claritySignals.size() >= 2) {
      EXPECT_NE(kinds.front(), topClaritySignal(report)->kind) << c.name;
    }
  }
}

}  // namespace
}  // namespace wrenloft
