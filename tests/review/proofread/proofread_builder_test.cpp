// The Proofread report: targets and refusals, the gates of each pass, and the screening, merging
// and ordering of its cards.

#include "review/proofread/proofread_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/shared/review_targets.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Category = WritingReviewSuggestionCategory;

// Returns a new context on each call, with everything but the mode left at its default, so a test
// that changes its context cannot affect another.
ReviewContext strictContext() {
  ReviewContext context;
  context.mode = WritingReviewMode::strict;
  return context;
}

// Matches the first occurrence only, so a part that appears earlier in the text needs more of its
// surroundings to be found in the right place. An absent part still gives a range, with npos cast
// as its location.
Range16 rangeOf(std::u16string_view text, std::u16string_view part) {
  return {static_cast<std::int64_t>(text.find(part)), static_cast<std::int64_t>(part.size())};
}

// The may flags work one way. False demands empty lists, while true demands nothing, so a row does
// not fail when an allowed list happens to be empty. The flag hasText works both ways for the
// selected text.
struct Outcome {
  const char* behaviour;
  std::u16string body;
  Range16 selection;
  std::optional<std::u16string> guidance;
  ClunkerReportSource source;
  Range16 range;
  bool hasText;
  bool hasNotesOrSignals;  // whether notes and clarity signals may appear (false: both empty)
  bool mayRewrite;         // false: rewrites empty
  bool mayUntangle;        // false: untangle splits empty
};

// Each row fixes the guidance, source and range exactly, then uses the flags to say which optional
// lists must be empty. A refusal still reports the range that was asked for: the selection of
// 12,001 units keeps its source and range but gets no text.
TEST(ProofreadReport, ChoosesTheTargetAndRefusesWhatItCannotReview) {
  const std::u16string sentence = u"She walked slowly to the old door, and she opened it before the rain came down.";
  const std::u16string three = u"She ran home. He sat down, and the rain fell. They waited for dawn.";
  const std::u16string twoBlocks = u"She ran home quickly.\n\nHe sat down slowly.";
  const std::u16string coded = u"She typed `rm -rf, then left` into the box and waited.";
  // One unit above the limit of 12,000, so the row fails if the limit is raised even by one.
  const std::u16string longText(12'001, u'a');
  const std::vector<Outcome> cases = {
      {"no target in an empty body", u"", {0, 0}, std::u16string(kProofreadNoTargetGuidance), ClunkerReportSource::none,
       {0, 0}, false, false, false, false},
      {"a selection over 12,000 units", longText, {0, 12'001}, std::u16string(kProofreadTooLongGuidance),
       ClunkerReportSource::selection, {0, 12'001}, false, false, false, false},
      {"a selection past the end becomes a cursor at the end", sentence, {500, 3}, std::nullopt,
       ClunkerReportSource::currentSentence, {0, static_cast<std::int64_t>(sentence.size())}, true, true, true, true},
      {"a broad selection shows exact fixes only", twoBlocks, {0, static_cast<std::int64_t>(twoBlocks.size())},
       std::u16string(kProofreadBroadGuidance), ClunkerReportSource::selection,
       {0, static_cast<std::int64_t>(twoBlocks.size())}, true, false, false, true},
      {"a protected target gets no optional cards", coded, {0, static_cast<std::int64_t>(coded.size())}, std::nullopt,
       ClunkerReportSource::selection, {0, static_cast<std::int64_t>(coded.size())}, true, false, false, false},
      {"a line of three sentences is the paragraph target", three, {3, 0}, std::nullopt,
       ClunkerReportSource::currentParagraph, {0, static_cast<std::int64_t>(three.size())}, true, true, false, false},
      {"a one-sentence selection gets no rewrites", sentence, {0, static_cast<std::int64_t>(sentence.size())},
       std::nullopt, ClunkerReportSource::selection, {0, static_cast<std::int64_t>(sentence.size())}, true, true, false,
       true},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // The last argument is the minimum word count for name consistency. Zero opens that gate, so
    // these short bodies are not held back by it.
    const ClunkerReport report = buildClunkerReport(strictContext(), c.body, c.selection.location, c.selection.length, 0);
    EXPECT_EQ(report.guidance, c.guidance);
    EXPECT_EQ(report.source, c.source);
    EXPECT_EQ(report.selectedRange, c.range);
    // Checked in both directions, so an accepted target must have text and a refused one must have
    // none.
    EXPECT_EQ(report.selectedText.empty(), !c.hasText);
    if (!c.hasNotesOrSignals) {
      EXPECT_TRUE(report.proofreadNotes.empty());
      EXPECT_TRUE(report.claritySignals.empty());
    }
    if (!c.mayRewrite) {
      EXPECT_TRUE(report.suggestions.empty());
    }
    if (!c.mayUntangle) {
      EXPECT_TRUE(report.untangleSuggestions.empty());
    }
    // Without selected text even the exact fixes are gone, unlike the broad and protected rows,
    // where these two lists are left unchecked.
    if (!c.hasText) {
      EXPECT_TRUE(report.punctuationSuggestions.empty());
      EXPECT_TRUE(report.wordSuggestions.empty());
    }
    // A paragraph target may show at most one clarity signal, a cap that the other sources are not
    // held to here.
    if (c.source == ClunkerReportSource::currentParagraph) {
      EXPECT_LE(report.claritySignals.size(), 1u);
    }
    // Notes belong to selections alone, so the sentence and paragraph rows must have none even
    // though their flag allows notes or signals.
    if (c.source != ClunkerReportSource::selection) {
      EXPECT_TRUE(report.proofreadNotes.empty());
    }
  }
}

// The blank line between the two sentences makes the selection broad, which shuts off optional
// cards. The slips "the got" and "the come" must still produce a fix.
TEST(ProofreadReport, FixesStillReachBroadAndProtectedTargets) {
  const std::u16string body = u"As soon as the got home.\n\nWill the come back?";
  const ClunkerReport report =
      buildClunkerReport(strictContext(), body, 0, static_cast<std::int64_t>(body.size()), 0);
  EXPECT_EQ(report.guidance, std::u16string(kProofreadBroadGuidance));
  // One card in either list is enough, so the test does not depend on which pass claims the slip.
  EXPECT_FALSE(report.punctuationSuggestions.empty() && report.wordSuggestions.empty());
}

// A name spelt one way beside action verbs across the surrounding paragraphs, and once another
// way in the sentence under review.
std::u16string nameDriftBody(int fillerParagraphs) {
  std::u16string body;
  // Five rounds with two uses each give ten of "Marta" against the single "Mrata" below, so the
  // common spelling is clear.
  for (int i = 0; i < 5; ++i) body += u"Marta walked to the gate. Marta said nothing.\n\n";
  body += u"Then Mrata walked home.\n\n";
  for (int i = 0; i < fillerParagraphs; ++i) body += u"The wind kept moving over the quiet fields all evening.\n\n";
  return body;
}

// The same body is run with two minimums. It has 44 words, eight in each of the five paragraphs
// and four in the last, and the second expectation holds only while kMinimumNameConsistencyWords
// is above what this body offers.
TEST(ProofreadReport, NameConsistencyNeedsTheMinimumWordCount) {
  const std::u16string body = nameDriftBody(0);
  // The cursor sits at the start of "Mrata", which makes its sentence the one under review; the
  // other spellings lie outside the target.
  const std::int64_t cursor = rangeOf(body, u"Mrata").location;
  const auto nameCards = [&](std::int64_t minimum) {
    std::vector<std::u16string> replacements;
    // The loop binds to a member of the returned report, which keeps the whole temporary alive
    // until the loop ends. Going through a function that returns a reference would not give that
    // guarantee in older language modes.
    for (const auto& card : buildClunkerReport(strictContext(), body, cursor, 0, minimum).wordSuggestions) {
      // Filters by title because other word fixes share this list and would otherwise mix with the
      // name cards.
      if (card.title == kNameConsistencyTitle) replacements.push_back(card.options.front().replacement);
    }
    return replacements;
  };
  EXPECT_EQ(nameCards(0), std::vector<std::u16string>{u"Marta"});
  EXPECT_TRUE(nameCards(kMinimumNameConsistencyWords).empty());
}

// The same target is placed after short and long filler, and the cards must agree. The long body
// exceeds kWholeTextProtectionLimit, so the pair spans both sides of that limit.
TEST(ProofreadReport, LongBodiesGiveTheCardsOfShortOnes) {
  // Holds several slips at once, among them a comma splice, "the go" and a blank before a comma,
  // so that punctuation and word fixes both have something to find.
  const std::u16string target =
      u"It was raining, she left the house without a coat. \u201CWhere did the go?\u201D he asked , and waited.";
  const auto cards = [&](std::size_t fillerUnits) {
    std::u16string body;
    while (body.size() < fillerUnits) body += u"The wind moved over the quiet fields all evening long.\n\n";
    // Taken before the target is appended, so it marks where the target begins. The filler loop
    // adds whole paragraphs and can overshoot the requested size, so that size cannot be used
    // instead.
    const auto location = static_cast<std::int64_t>(body.size());
    body += target + u"\n\nThe end came slowly.";
    const ClunkerReport report =
        buildClunkerReport(strictContext(), body, location, static_cast<std::int64_t>(target.size()), 0);
    std::vector<std::pair<std::u16string, std::int64_t>> found;
    // Walks pointers to the two lists, which avoids copying them and fixes their order:
    // punctuation first, then words.
    for (const auto* list : {&report.punctuationSuggestions, &report.wordSuggestions}) {
      // Positions are stored relative to the target. The absolute ones differ by the length of the
      // filler and would never compare equal.
      for (const auto& s : *list) found.emplace_back(s.title + u"|" + s.options.front().replacement, s.targetRange.location - location);
    }
    return found;
  };
  const auto shortBody = cards(2'000);
  // Without this check two empty lists would also be equal, and the comparison below would prove
  // nothing.
  EXPECT_FALSE(shortBody.empty());
  EXPECT_EQ(cards(kWholeTextProtectionLimit + 1'000), shortBody);
}

// The guards' window answers for the target as the protected-Markdown test does, in long bodies
// with code, fences (closed, open, far and near), comments and indented lines around targets of
// every size, and in a short body.
TEST(ProofreadReport, TheGuardsWindowTellsWhetherTheTargetIsProtected) {
  static constexpr std::u16string_view kParagraphs[] = {
      u"The wind moved over the quiet fields all evening long.", u"She said `ls -la` twice and left.",
      u"```\ncode here\n```",                                  u"%% a note to self",
      u"    indented like code",                                u"A *soft* word and a [link](x) here.",
      u"```\nan open fence with no end",                         u"~~~\nother fence\n~~~"};
  // A fixed seed makes each run build the same bodies and targets, so a reported mismatch can be
  // reached again.
  std::uint32_t seed = 7;
  // Stores and returns the new state, with unsigned arithmetic wrapping modulo 2 to the 32nd. From
  // 7 the first value is 1025555898, which modulo the eight paragraphs is 2, so the first body
  // opens with the closed fence.
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 6; ++round) {
    std::u16string body;
    // Rounds 0 to 4 build bodies at least 5,000 units above the whole-text limit, and round 5
    // builds the short one.
    const std::size_t limit = round == 5 ? 3'000 : static_cast<std::size_t>(kWholeTextProtectionLimit) + 5'000;
    while (body.size() < limit) {
      // Open fences are rare, so most of the body stays readable line by line.
      std::size_t pick = next() % std::size(kParagraphs);
      if (pick == 6 && next() % 40 != 0) pick = 0;
      body += std::u16string(kParagraphs[pick]) + u"\n\n";
    }
    const auto n = static_cast<std::int64_t>(body.size());
    // Created anew in each round, so nothing remembered for one body can answer for the next. It
    // is declared before the context that points to it and therefore outlives it.
    ProtectedMarkdownCache cache;
    ReviewContext context = strictContext();
    context.editorTextLength = n;
    context.protectedMarkdownCache = &cache;
    // Six rounds of 60 give 360 targets, each compared with the answer for the full body.
    for (int ask = 0; ask < 60; ++ask) {
      const auto location = static_cast<std::int64_t>(next() % static_cast<std::uint32_t>(n));
      // The draw gives 0 to 8,999, and the minimum cuts it so that the target never runs past the
      // end. Length 0 is possible, which covers a plain cursor.
      const std::int64_t length = std::min<std::int64_t>(n - location, static_cast<std::int64_t>(next() % 9'000));
      const Range16 target{location, length};
      const ProofreadGuardRanges guards(body, target);
      // Both tests get the same context and target; only the first works through the guard ranges.
      // The assertion ends the test at the first difference, and its message gives the round and
      // range needed to find it.
      ASSERT_EQ(targetTouchesProtectedMarkdown(context, body, target, guards),
                rangeTouchesProtectedMarkdown(context, target, body))
          << "round " << round << " at " << location << "+" << length;
    }
  }
}

// Builds a card whose original text is cut from the body, so it counts as current until a test
// alters it. A location beyond the end makes substr throw, which also exposes a range built from
// text the body lacks.
WritingReviewSuggestion card(std::u16string title, Category category, Range16 range, std::u16string_view body,
                             std::vector<std::pair<std::u16string, std::u16string>> options,
                             ReviewImportance importance = ReviewImportance::important) {
  WritingReviewSuggestion s;
  // Must come before the move on the next line, which leaves the title without a dependable value.
  s.id = title;
  s.title = std::move(title);
  s.category = category;
  s.targetRange = range;
  s.originalText = std::u16string(body.substr(range.location, range.length));
  for (auto& [label, replacement] : options) s.options.push_back({label, label, replacement, replacement, {}});
  s.importance = importance;
  return s;
}

using Options = std::vector<std::pair<std::u16string, std::u16string>>;

// Reduces options to label and replacement and keeps their order, since the merging cases check
// which card's options come first.
Options optionsOf(const WritingReviewSuggestion& s) {
  Options out;
  for (const auto& o : s.options) out.emplace_back(o.label, o.replacement);
  return out;
}

// Cards on the same range are merged into one, and the kind of card decides which survives:
// punctuation, then name consistency, then word cleanup. The survivor's options come first and
// those of the other card follow.
TEST(ProofreadConsolidation, ScreensMergesAndOrdersCards) {
  const std::u16string body = u"Marta ran home. Marta sat down. Then Mrata left , quietly.";
  const Range16 drift = rangeOf(body, u"Mrata");
  const Range16 comma = rangeOf(body, u" ,");
  // Less important than the word card on the same range, yet it is expected to win whichever comes
  // first, so importance does not decide the merge.
  const auto name = card(std::u16string(kNameConsistencyTitle), Category::wordCleanup, drift, body, {{u"Marta", u"Marta"}},
                         ReviewImportance::worthALook);
  // Shares the replacement "Marta" with the name card but under another label. Both options are
  // expected after a merge, so a repeat means that label and replacement both match.
  const auto word = card(u"Fix spelling", Category::wordCleanup, drift, body, {{u"Apply", u"Marta"}, {u"Apply", u"Martha"}});
  const auto punct = card(u"Fix name", Category::punctuation, drift, body, {{u"Apply", u"Marta"}});
  const auto commaA = card(u"Remove space", Category::punctuation, comma, body, {{u"Apply", u","}});
  // Its first option repeats the one in the card above and must vanish in the merge, while "Other"
  // is new and must be added.
  const auto commaB = card(u"Tighten comma", Category::punctuation, comma, body, {{u"Apply", u","}, {u"Other", u", "}});
  // The text at the range is " ,", so "xx" simulates a card made before the body changed.
  auto stale = commaA;
  stale.originalText = u"xx";
  // Starts exactly at the end of the body with length 1, the nearest range that no longer fits.
  auto outside = commaA;
  outside.targetRange = {static_cast<std::int64_t>(body.size()), 1};
  // The replacement equals the text it would replace. With that option gone the card has none
  // left, so the card goes as well.
  const auto unchanged = card(u"Keep", Category::punctuation, comma, body, {{u"Apply", u" ,"}});
  const auto doubled = card(u"Twice", Category::punctuation, comma, body, {{u"Apply", u","}, {u"Apply", u","}});

  struct Case {
    const char* behaviour;
    std::vector<WritingReviewSuggestion> input;
    std::vector<std::pair<std::u16string, Options>> expected;  // title and options, in order
  };
  const std::vector<Case> cases = {
      {"a name card after a word card takes its place and keeps its options", {word, name},
       {{std::u16string(kNameConsistencyTitle), {{u"Marta", u"Marta"}, {u"Apply", u"Marta"}, {u"Apply", u"Martha"}}}}},
      {"a name card before a word card stays and gains its options", {name, word},
       {{std::u16string(kNameConsistencyTitle), {{u"Marta", u"Marta"}, {u"Apply", u"Marta"}, {u"Apply", u"Martha"}}}}},
      {"a punctuation card replaces a name card", {name, punct},
       {{u"Fix name", {{u"Apply", u"Marta"}, {u"Marta", u"Marta"}}}}},
      {"a punctuation card replaces a word card", {word, punct},
       {{u"Fix name", {{u"Apply", u"Marta"}, {u"Apply", u"Martha"}}}}},
      {"of two punctuation cards the first stays and gains options", {commaA, commaB},
       {{u"Remove space", {{u"Apply", u","}, {u"Other", u", "}}}}},
      {"stale text and ranges past the end are dropped", {stale, outside}, {}},
      {"an option equal to the text goes, and a card without options", {unchanged}, {}},
      {"a repeated option goes", {doubled}, {{u"Twice", {{u"Apply", u","}}}}},
      {"punctuation before name consistency before word cleanup", {word, commaA},
       {{u"Remove space", {{u"Apply", u","}}}, {u"Fix spelling", {{u"Apply", u"Marta"}, {u"Apply", u"Martha"}}}}},
  };
  // Titles and options are compared as one ordered list. In the last row the comma card at 47
  // comes before the word card at 37, so output order follows the kind of card and not its
  // position.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    std::vector<std::pair<std::u16string, Options>> got;
    for (const auto& s : consolidateProofreadSuggestions(strictContext(), c.input, body)) got.emplace_back(s.title, optionsOf(s));
    EXPECT_EQ(got, c.expected);
  }
}

// The first card lies in the code span that runs from 4 to 9 and must go; the second has a similar
// comma in plain prose and must stay.
TEST(ProofreadConsolidation, DropsCardsOnProtectedOrCodeLikeText) {
  const std::u16string body = u"Run `a ,b` now , then the file notes.md ,ok.";
  const auto inCode = card(u"Comma", Category::punctuation, rangeOf(body, u" ,b"), body, {{u"Apply", u","}});
  // The search includes "then" because " ," alone would first match inside the code span.
  const auto plain = card(u"Comma", Category::punctuation, rangeOf(body, u" , then"), body, {{u"Apply", u", then"}});
  const auto result = consolidateProofreadSuggestions(strictContext(), {inCode, plain}, body);
  // Guards the access to the first element below, which would be out of bounds if both cards were
  // dropped.
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].targetRange, plain.targetRange);
}

// Rewrites are compared with runs of blanks collapsed and the ends trimmed. The first therefore
// equals the original despite its double blank, and the fourth equals the third, of which the
// earlier one stays.
TEST(ProofreadRewrites, FilterDropsUnchangedExcludedAndRepeatedRewrites) {
  const std::vector<ClunkerSuggestion> rewrites = {
      {u"1", u"same", u"She left  the room.", u""},
      {u"2", u"excluded", u"She left. The room.", u""},
      {u"3", u"kept", u"She left the room quietly.", u""},
      {u"4", u"repeat", u" She left the  room quietly. ", u""},
  };
  const auto kept = filterRewriteSuggestions(rewrites, u"She left the room.", {u"She left. The room."});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].id, u"3");
}

TEST(ProofreadSignals, DisplayFilterKeepsOnlySignalsWorthShowing) {
  // The defaults describe an object signal with nothing seen near it, a stock explanation and a
  // range of five units. Each call below then changes only what its case needs.
  const auto signal = [](ClaritySignalKind kind, std::u16string excerpt, std::optional<std::u16string> seenNear = std::nullopt,
                         std::u16string explanation = u"Worth checking if one object interaction should land separately.",
                         std::int64_t length = 5) {
    ClaritySignal s;
    s.kind = kind;
    s.excerpt = std::move(excerpt);
    s.seenNear = std::move(seenNear);
    s.explanation = std::move(explanation);
    s.targetRange = {0, length};
    return s;
  };
  using K = ClaritySignalKind;
  // With the stock explanation and nothing seen near, the excerpt itself has to show overlapping
  // actions. These two do so with "while", and the plain pair of objects in the third does not.
  EXPECT_TRUE(passesClaritySignalDisplayFilter(signal(K::objectOverload, u"She held it while also reaching")));
  EXPECT_TRUE(passesClaritySignalDisplayFilter(signal(K::objectOverload, u"Trying to hold it while running")));
  EXPECT_FALSE(passesClaritySignalDisplayFilter(signal(K::objectOverload, u"She held the cup and the plate")));
  // A nearby mention or a different explanation lets an object signal through, even though the
  // excerpt "cup" shows no overlapping action.
  EXPECT_TRUE(passesClaritySignalDisplayFilter(signal(K::objectOverload, u"cup", u"the cup")));
  EXPECT_TRUE(passesClaritySignalDisplayFilter(signal(K::objectOverload, u"cup", std::nullopt, u"Other.")));
  EXPECT_FALSE(passesClaritySignalDisplayFilter(signal(K::pressureCompression, u"text")));
  EXPECT_FALSE(passesClaritySignalDisplayFilter(signal(K::directionDrift, u"text")));
  // Here the range is empty, and so is the explanation, while the excerpt has text; the signal is
  // still dropped.
  EXPECT_FALSE(passesClaritySignalDisplayFilter(signal(K::actionChain, u"text", std::nullopt, u"", 0)));
  // Blanks and line feeds count as empty, so this signal has nothing to show. The next one passes
  // because text seen near makes up for a blank excerpt.
  EXPECT_FALSE(passesClaritySignalDisplayFilter(signal(K::actionChain, u" \n", u"  ")));
  EXPECT_TRUE(passesClaritySignalDisplayFilter(signal(K::actionChain, u" ", u"near")));
}

}  // namespace
}  // namespace wrenloft
