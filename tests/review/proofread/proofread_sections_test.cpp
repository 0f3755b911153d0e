/*
 * Checks which state a proofreading report leads to, how its cards, notes and signals fall into
 * nested sections, and which cards get shortcut numbers. Short Card rows become suggestions and
 * then a ClunkerReport through a chain of helpers that shift each location by kBase. outlineOf
 * runs the section and the numbering functions on the same report and flags and flattens both
 * results into lines of text, so a table row can state a whole layout as a few strings. Later
 * tests reuse the helpers to check the order of notes, that no card is lost or shown twice, when
 * numbers are withheld, and the hover highlight.
 */
#include "review/proofread/proofread_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wrenloft {
namespace {

// The selection starts here in its document, not at 0, so code that mixes up document offsets and
// offsets into kText picks the wrong sentence and fails the layout rows.
constexpr std::int64_t kBase = 1000;
// Sentences start at 0, 19 and 39.
const std::u16string kText = u"First one is here. Second one is here. Third one.";

constexpr auto kHigh = SentenceStructureConfidence::high;
constexpr auto kMedium = SentenceStructureConfidence::medium;
constexpr auto kLow = SentenceStructureConfidence::low;
constexpr auto kImportant = ReviewImportance::important;
constexpr auto kWorth = ReviewImportance::worthALook;
constexpr auto kMinor = ReviewImportance::minor;
constexpr auto kPunctuation = WritingReviewSuggestionCategory::punctuation;
constexpr auto kWord = WritingReviewSuggestionCategory::wordCleanup;

// One row of a fixture. The defaults describe an ordinary punctuation fix, worth a look and of
// medium confidence, so a row spells out only what its case depends on.
struct Card {
  std::u16string title;
  std::int64_t location = 0;  // in kText
  ReviewImportance importance = kWorth;
  SentenceStructureConfidence confidence = kMedium;
  WritingReviewSuggestionCategory category = kPunctuation;
  bool isReviewOnly = false;
};

// The id is made from the title, so titles must differ within a report: shortcut numbers and the
// once-only count both tell cards apart by id. The range is one unit long, which makes the card a
// replacement and not an insertion.
WritingReviewSuggestion suggestionOf(const Card& c) {
  WritingReviewSuggestion s;
  s.id = u"card-" + c.title;
  s.title = c.title;
  s.category = c.category;
  s.targetRange = {kBase + c.location, 1};
  s.importance = c.importance;
  s.isReviewOnly = c.isReviewOnly;
  s.options = {{.id = u"o", .label = u",", .replacement = u",", .confidence = c.confidence}};
  return s;
}

// The id comes from the kind alone, so two signals of one kind in a report would share it; the
// fixtures use different kinds.
ClaritySignal signalAt(ClaritySignalKind kind, ClaritySignalSeverity severity, std::int64_t location) {
  ClaritySignal s;
  s.id = u"signal-" + std::u16string(toRaw(kind).begin(), toRaw(kind).end());
  s.kind = kind;
  s.severity = severity;
  s.targetRange = {kBase + location, 4};
  return s;
}

// The source picks the layout under test: the paragraph around the cursor by default, or a
// selection when a row says so.
struct Fixture {
  std::vector<Card> punctuation;
  std::vector<Card> words;
  std::vector<ClaritySignal> signals;
  ClunkerReportSource source = ClunkerReportSource::currentParagraph;
};

// The selected range is {1000, 49}, the whole of kText moved by kBase. Guidance, notes and
// rewrites stay at their defaults, and tests that need them set them on the returned report.
ClunkerReport reportOf(const Fixture& f) {
  ClunkerReport report;
  report.selectedText = kText;
  report.selectedRange = {kBase, static_cast<std::int64_t>(kText.size())};
  report.source = f.source;
  for (const Card& c : f.punctuation) report.punctuationSuggestions.push_back(suggestionOf(c));
  for (const Card& c : f.words) report.wordSuggestions.push_back(suggestionOf(c));
  report.claritySignals = f.signals;
  return report;
}

// Copies unit by unit and does not encode, so it suits only the ASCII titles and texts of these
// fixtures.
std::string narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// One line per section, inner sections indented: "> " closed and "v " open disclosures, the
// badge in brackets, then the cards with their shortcut numbers, notes, signals and empty text.
void outline(const std::vector<ProofreadSection>& sections, const std::map<std::u16string, std::int64_t>& numbers,
             const std::string& indent, std::vector<std::string>& lines) {
  // Prints whatever each section holds, without looking at isOpen to hide anything. A closed
  // section therefore shows no cards only because the section builder left them out, which is what
  // the closed rows check.
  for (const ProofreadSection& section : sections) {
    std::string line = indent;
    if (section.disclosure) line += section.disclosure->isOpen ? "v " : "> ";
    line += section.title.empty() ? "(untitled)" : narrow(section.title);
    if (section.disclosure && section.disclosure->badge) line += " [" + narrow(*section.disclosure->badge) + "]";
    line += ":";
    for (const auto& card : section.cards) {
      line += " " + narrow(card.title);
      // A card without an entry in the map prints no number, which is how the review-only card and
      // the tenth fix appear below.
      if (auto n = proofreadShortcutIndex(numbers, card)) line += "#" + std::to_string(*n);
    }
    for (const auto& note : section.notes) line += " note:" + narrow(note.title);
    for (const auto& signal : section.claritySignals) line += " signal:" + std::string(toRaw(signal.kind));
    if (!section.emptyText.empty()) line += " (" + narrow(section.emptyText) + ")";
    lines.push_back(line);
    // Inner sections follow their parent with two more spaces, so the indent in an expected line
    // states the nesting.
    outline(section.sections, numbers, indent + "  ", lines);
  }
}

// Both calls must get the same flags: opening a section adds its cards to the numbering, so
// numbers taken under other flags would not fit the sections printed.
std::vector<std::string> outlineOf(const ClunkerReport& report, const ProofreadSectionFlags& flags) {
  std::vector<std::string> lines;
  outline(proofreadResultSections(report, flags), proofreadShortcutIndexes(report, flags), "", lines);
  return lines;
}

// Each row sets up a conflict that the earlier rule has to win. The stored report has a card in
// the first four rows, yet a missing target or a pending refresh still decides the state.
TEST(ProofreadContent, ChoosesOneStateInOrder) {
  ClunkerReport results = reportOf({.punctuation = {{u"Add comma", 5}}});
  ClunkerReport withGuidance = results;
  withGuidance.guidance = u"Select one paragraph.";
  ClunkerReport emptyRange = results;
  // The card is still there, so this shows that an empty range is tested before the results are.
  emptyRange.selectedRange.length = 0;
  ClunkerReport rewritesOnly = reportOf({});
  // The rewrites sit in both lists, and neither makes the report count as having results.
  rewritesOnly.suggestions = {{u"c", u"Split", u"First. One.", u""}};
  rewritesOnly.untangleSuggestions = rewritesOnly.suggestions;
  ClunkerReport signalOnly = reportOf({.signals = {signalAt(ClaritySignalKind::actionChain,
                                                            ClaritySignalSeverity::strong, 3)}});
  ClunkerReport noteOnly = reportOf({});
  noteOnly.proofreadNotes = {{.id = u"n", .title = u"Note"}};
  ClunkerReport selection = reportOf({.punctuation = {{u"Add comma", 5}}, .source = ClunkerReportSource::selection});

  struct Case {
    const char* name;
    bool hasTarget;
    bool pending;
    bool indicator;
    const ClunkerReport* report;
    // The first value is false only in the two rows without a target. A report with an empty range
    // also gives needsTarget, but with true.
    ProofreadContent expected;
  };
  const std::vector<Case> cases = {
      {"no target: the hint alone", false, false, false, &results, {false, ProofreadBody::needsTarget}},
      {"no target wins over a pending refresh", false, true, true, &results, {false, ProofreadBody::needsTarget}},
      {"pending before its indicator is due", true, true, false, &results, {true, ProofreadBody::nothing}},
      {"pending with its indicator", true, true, true, &results, {true, ProofreadBody::checking}},
      {"guidance over results", true, false, false, &withGuidance, {true, ProofreadBody::guidance}},
      {"a stored report without range", true, false, false, &emptyRange, {true, ProofreadBody::needsTarget}},
      {"rewrites alone are not results", true, false, false, &rewritesOnly, {true, ProofreadBody::nothingFound}},
      {"a signal alone is a result", true, false, false, &signalOnly, {true, ProofreadBody::cursorResults}},
      {"a note alone is a result", true, false, false, &noteOnly, {true, ProofreadBody::cursorResults}},
      {"a selection report", true, false, false, &selection, {true, ProofreadBody::selectionResults}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(proofreadContent(c.hasTarget, c.pending, c.indicator, *c.report), c.expected) << c.name;
  }
}

TEST(ProofreadResultSections, CursorAndSelectionLayouts) {
  using Kind = ClaritySignalKind;
  using Severity = ClaritySignalSeverity;
  // Important and of high confidence, at offset 5 in the first sentence. That makes it the "Start
  // here" card, and cards or signals in the range 0 to 18 then share its sentence.
  const Card rescue{u"Use period", 5, kImportant, kHigh};
  ProofreadSectionFlags closed;
  ProofreadSectionFlags moreOpen;
  moreOpen.showsMoreOptions = true;
  ProofreadSectionFlags allOpen{true, true, true, true};

  std::vector<Card> ten;
  // FixA to FixJ stand at 20 to 29, all in the second sentence.
  for (int i = 0; i < 10; ++i) {
    ten.push_back({u"Fix" + std::u16string(1, static_cast<char16_t>(u'A' + i)), 20 + i});
  }
  // The review-only card goes in fourth and shares location 23 with FixD. It is expected before
  // FixD, as in the input, and the count passes over it: FixC is 3 and FixD is 4.
  ten.insert(ten.begin() + 3, Card{u"Look only", 23, kWorth, kMedium, kPunctuation, true});

  struct Case {
    const char* name;
    Fixture fixture;
    ProofreadSectionFlags flags;
    std::vector<std::string> outline;
  };
  // With the rescue at 5, a comma at 10 is in its sentence and goes under More options, while one
  // at 25 is in the next sentence and goes under Punctuation. Closed, the near card is hidden and
  // takes no number, so the far one is 2; open, the near one is 2 and the far one 3. Signals split
  // the same way: one at 2 goes inside, one at 40 stands alone. For a selection, four exact fixes
  // are shown and a fifth waits behind "1 remain", while minor ones move to Optional split notes.
  const std::vector<Case> cases = {
      {"a rescue alone is numbered 1", {.punctuation = {rescue}}, closed, {"Start here: Use period#1"}},
      {"closed More options hides its card; Punctuation starts at 2",
       {.punctuation = {rescue, {u"Near comma", 10}, {u"Far comma", 25}}},
       closed,
       {"Start here: Use period#1", "> More options [1]:", "Punctuation: Far comma#2"}},
      {"open More options numbers its card before Punctuation",
       {.punctuation = {rescue, {u"Near comma", 10}, {u"Far comma", 25}}},
       moreOpen,
       {"Start here: Use period#1", "v More options [1]:", "  Punctuation: Near comma#2",
        "Punctuation: Far comma#3"}},
      {"a top signal in the rescue's sentence counts inside More options",
       {.punctuation = {rescue}, .signals = {signalAt(Kind::actionChain, Severity::strong, 2)}},
       moreOpen,
       {"Start here: Use period#1", "v More options [1]:", "  Quick rescue move: signal:actionChain"}},
      {"a top signal elsewhere stands after Word cleanup",
       {.punctuation = {rescue},
        .words = {{u"Fix typo", 30, kWorth, kHigh, kWord}},
        .signals = {signalAt(Kind::actionChain, Severity::strong, 40)}},
       closed,
       {"Start here: Use period#1", "Word cleanup: Fix typo#2", "Quick rescue move: signal:actionChain"}},
      {"low confidence goes to More punctuation, medium to Punctuation",
       {.punctuation = {{u"Low fix", 25, kWorth, kLow}, {u"Medium fix", 30}}},
       closed,
       {"Punctuation: Medium fix#1", "More punctuation: Low fix#2"}},
      {"Name consistency is never the rescue",
       {.punctuation = {{u"Use period", 40, kImportant, kHigh}},
        .words = {{u"Name consistency", 3, kImportant, kHigh, kWord}}},
       closed,
       {"Start here: Use period#1", "Name consistency: Name consistency#2"}},
      {"ten cards take 1 to 9 and a review-only card takes none",
       {.punctuation = ten},
       closed,
       {"Punctuation: FixA#1 FixB#2 FixC#3 Look only FixD#4 FixE#5 FixF#6 FixG#7 FixH#8 FixI#9 FixJ"}},
      {"one signal has no runner-up",
       {.signals = {signalAt(Kind::actionChain, Severity::worthALook, 3)}},
       closed,
       {"Quick rescue move: signal:actionChain"}},
      {"two signals: the second ranked is also worth a look",
       {.signals = {signalAt(Kind::pronounBlur, Severity::rhythm, 1), signalAt(Kind::actionChain, Severity::strong, 30)}},
       closed,
       {"Quick rescue move: signal:actionChain", "Also worth a look: signal:pronounBlur"}},
      {"five exact fixes leave 1 remaining behind a closed section",
       {.punctuation = {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"D", 4}, {u"E", 5}},
        .source = ClunkerReportSource::selection},
       closed,
       {"Exact fixes: A#1 B#2 C#3 D#4", "  > More exact fixes [1 remain]:"}},
      {"opening it numbers the fifth",
       {.punctuation = {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"D", 4}, {u"E", 5}},
        .source = ClunkerReportSource::selection},
       allOpen,
       {"Exact fixes: A#1 B#2 C#3 D#4", "  v More exact fixes [1 remain]: E#5"}},
      {"four exact fixes need no more",
       {.punctuation = {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"D", 4}}, .source = ClunkerReportSource::selection},
       closed,
       {"Exact fixes: A#1 B#2 C#3 D#4"}},
      {"minor fixes only",
       {.punctuation = {{u"A", 1, kMinor}, {u"B", 2, kMinor}}, .source = ClunkerReportSource::selection},
       closed,
       {"Exact fixes: (No exact mechanical fixes found in the selection.)", "> Optional split notes [2]:"}},
      {"the selection's signal waits behind Quick rescue move, untitled inside",
       {.punctuation = {{u"A", 1, kMinor}},
        .signals = {signalAt(Kind::actionChain, Severity::strong, 3), signalAt(Kind::pronounBlur, Severity::rhythm, 9)},
        .source = ClunkerReportSource::selection},
       allOpen,
       {"Exact fixes: (No exact mechanical fixes found in the selection.)", "v Optional split notes [1]: A#1",
        "v Quick rescue move:", "  (untitled): signal:actionChain"}},
  };
  for (const Case& c : cases) {
    // Compares the complete list of lines, so an extra section, a changed order or a shifted
    // number fails the row as surely as a missing card.
    EXPECT_EQ(outlineOf(reportOf(c.fixture), c.flags), c.outline) << c.name;
  }
}

TEST(ProofreadResultSections, SelectionNotesByLocationImportanceAndTitle) {
  ClunkerReport report = reportOf({.source = ClunkerReportSource::selection});
  // Three notes share location 1009, so importance has to separate Beta from the other two, and
  // title then puts Alpha before Zeta. Last is only minor but stands at 1002 and comes first, so
  // location outranks importance. The input is in none of these orders, so leaving it unsorted
  // would fail.
  report.proofreadNotes = {
      {.id = u"1", .title = u"Beta", .targetRange = {kBase + 9, 2}, .importance = kWorth},
      {.id = u"2", .title = u"Zeta", .targetRange = {kBase + 9, 2}, .importance = kImportant},
      {.id = u"3", .title = u"Alpha", .targetRange = {kBase + 9, 2}, .importance = kImportant},
      {.id = u"4", .title = u"Last", .targetRange = {kBase + 2, 2}, .importance = kMinor},
  };
  EXPECT_EQ(outlineOf(report, {}),
            (std::vector<std::string>{"Exact fixes: (No exact mechanical fixes found in the selection.)",
                                      "Also check: note:Last note:Alpha note:Zeta note:Beta"}));
}

TEST(ProofreadResultSections, CursorLayoutShowsEverySuggestionOnce) {
  // A spread of cards over the three sentences: importance, confidence and kind vary.
  Fixture fixture;
  // Importance changes with every card and confidence with every third, so nine cards in a row
  // cover all nine pairs.
  const ReviewImportance importances[] = {kImportant, kWorth, kMinor};
  const SentenceStructureConfidence confidences[] = {kHigh, kMedium, kLow};
  // The step of 7 modulo 49, the length of kText, gives the offsets 0, 7, 14, 21, 28, 35 and 42,
  // which reach all three sentences. Several cards land on each offset, so cards tied on location
  // are covered too.
  for (int i = 0; i < 24; ++i) {
    Card card{u"card" + std::u16string(1, static_cast<char16_t>(u'a' + i)), (i * 7) % 49, importances[i % 3],
              confidences[(i / 3) % 3]};
    // The letter stays in the title because the id is built from it; without it these cards would
    // share one id and the count would be wrong.
    if (i % 4 == 0) card.title = u"Name consistency" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    // Cards 0, 5, 10, 15 and 20 become word cards, which leaves 19 for punctuation.
    if (i % 5 == 0) {
      card.category = kWord;
      fixture.words.push_back(card);
    } else {
      fixture.punctuation.push_back(card);
    }
  }
  fixture.signals = {signalAt(ClaritySignalKind::actionChain, ClaritySignalSeverity::strong, 4)};
  const ClunkerReport report = reportOf(fixture);
  std::map<std::u16string, int> seen;
  // Held in a std::function because the lambda calls itself by this name to reach the inner
  // sections.
  std::function<void(const std::vector<ProofreadSection>&)> count = [&](const auto& sections) {
    for (const ProofreadSection& section : sections) {
      for (const auto& card : section.cards) ++seen[card.id];
      count(section.sections);
    }
  };
  // All flags are open, since a closed section leaves out its cards and they would look lost.
  count(proofreadResultSections(report, ProofreadSectionFlags{true, true, true, true}));
  // This finds a lost card, as fewer than 24 ids would be seen. The loop after it finds a card
  // that stands in two sections.
  EXPECT_EQ(seen.size(), report.punctuationSuggestions.size() + report.wordSuggestions.size());
  for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << narrow(id);
}

TEST(ProofreadShortcuts, NoNumbersWithGuidanceOrWithoutRange) {
  ClunkerReport report = reportOf({.punctuation = {{u"A", 5}}});
  // Shows that the report does yield a numbered card before guidance or an empty range takes it
  // away.
  EXPECT_EQ(proofreadShortcutCards(report, {}).size(), 1u);
  // Copied before the range is emptied below, so guidance alone is what removes the numbers here.
  ClunkerReport guided = report;
  guided.guidance = u"Select less.";
  EXPECT_TRUE(proofreadShortcutCards(guided, {}).empty());
  report.selectedRange.length = 0;
  EXPECT_TRUE(proofreadShortcutCards(report, {}).empty());
}

// An insertion covers no text, so its range of length 0 would leave nothing to see; the same range
// is then given a second time as the focus. A card that covers text, here one unit at 1004, gets
// no focus.
TEST(ProofreadShortcuts, HoverHighlightFocusesAnEmptyTarget) {
  WritingReviewSuggestion insertion = suggestionOf({u"Insert", 4});
  insertion.targetRange.length = 0;
  EXPECT_EQ(suggestionHoverHighlight(insertion),
            (WritingReviewHoverHighlight{{kBase + 4, 0}, platform::Range16{kBase + 4, 0}}));
  const WritingReviewSuggestion replacement = suggestionOf({u"Replace", 4});
  EXPECT_EQ(suggestionHoverHighlight(replacement), (WritingReviewHoverHighlight{{kBase + 4, 1}, std::nullopt}));
}

}  // namespace
}  // namespace wrenloft
