/*
 * Pins the symbols, tints, badges and wording that review cards, notes, targets and path prompts
 * show. Each test builds small values by hand, passes them to the look and text functions and
 * compares the results exactly, so any change of wording or spacing there needs a matching change
 * here. The tests share no state and can run in any order. Larger groups of cases sit in tables,
 * and single expectations cover the rest.
 */
#include "review/shared/review_card_looks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using Kind = ClaritySignalKind;
using Severity = ClaritySignalSeverity;

TEST(ReviewCardLooks, SuggestionSymbolTintAndBadge) {
  constexpr auto kPunctuation = WritingReviewSuggestionCategory::punctuation;
  constexpr auto kWord = WritingReviewSuggestionCategory::wordCleanup;
  struct Case {
    WritingReviewSuggestionCategory category;
    std::u16string title;
    ReviewImportance importance;
    ReviewCardLook look;
    std::u16string_view badge;
  };
  // The title "Name consistency" has to match exactly, capital included, to bring the person
  // symbol. It turns a word card from lavender to plum but leaves a punctuation card teal. A lower
  // importance decides the badge before the title does: the worthALook name card reads Suggestion,
  // while the important punctuation one reads Name.
  const std::vector<Case> cases = {
      {kPunctuation, u"Add comma", ReviewImportance::important, {u"text.bubble", ReviewTint::teal, 1}, u"Safe Fix"},
      {kPunctuation, u"Name consistency", ReviewImportance::important, {u"person.crop.circle", ReviewTint::teal, 1},
       u"Name"},
      {kWord, u"Cut filler", ReviewImportance::worthALook, {u"textformat", ReviewTint::lavender, 1}, u"Suggestion"},
      {kWord, u"Name consistency", ReviewImportance::worthALook, {u"person.crop.circle", ReviewTint::plum, 1},
       u"Suggestion"},
      {kWord, u"name consistency", ReviewImportance::important, {u"textformat", ReviewTint::lavender, 1}, u"Safe Fix"},
      {kPunctuation, u"Join", ReviewImportance::minor, {u"text.bubble", ReviewTint::teal, 1}, u"Optional"},
  };
  for (const Case& c : cases) {
    const WritingReviewSuggestion s{.title = c.title, .category = c.category, .importance = c.importance};
    // Copies each UTF-16 unit into one char, which keeps the titles readable because they are all
    // plain ASCII.
    EXPECT_EQ(suggestionCardLook(s), c.look) << std::string(c.title.begin(), c.title.end());
    EXPECT_EQ(importanceBadge(s), c.badge);
  }
}

TEST(ReviewCardLooks, SignalLookBadgeSeenLineAndHelp) {
  struct Case {
    Kind kind;
    Severity severity;
    std::u16string excerpt;
    std::optional<std::u16string> seenNear;
    ReviewCardLook look;
    std::u16string_view badge;
    std::u16string help;
  };
  // The help text is the badge and the kind's label, then title, explanation and, if there is one,
  // a seen line, each on its own line. Excerpt and seenNear are trimmed first, so an excerpt of a
  // space and a newline counts as empty and adds no line. An excerpt is put in curly quotes; a
  // seenNear text is not.
  const std::vector<Case> cases = {
      {Kind::physicalBlocking, Severity::strong, u"  she reached past him\n", std::nullopt,
       {u"wand.and.stars", ReviewTint::sage, 0.95}, u"Rescue",
       u"Rescue: Hard to Picture\nT\nE\nSeen here: \u201Cshe reached past him\u201D"},
      {Kind::chapterEcho, Severity::strong, u"", u" window ", {u"wand.and.stars", ReviewTint::sage, 0.95},
       u"Word Echo", u"Word Echo: Chapter Echo\nT\nE\nSeen near: window"},
      {Kind::tenseShift, Severity::rhythm, u" \n", u"", {u"waveform.path", ReviewTint::plum, 0.68}, u"Rhythm",
       u"Rhythm: Tense Shift\nT\nE"},
      {Kind::identityLoad, Severity::worthALook, u"", std::nullopt, {u"scope", ReviewTint::teal, 0.68},
       u"Reader Load", u"Reader Load: Identity Load\nT\nE"},
      {Kind::pronounBlur, Severity::worthALook, u"he and he", std::nullopt, {u"scope", ReviewTint::teal, 0.68},
       u"Clarity", u"Clarity: Pronoun Load\nT\nE\nSeen here: \u201Che and he\u201D"},
      {Kind::fillerStack, Severity::strong, u"x", std::nullopt, {u"wand.and.stars", ReviewTint::sage, 0.95},
       u"Rescue", u"Rescue: Softener Stack\nT\nE\nSeen here: \u201Cx\u201D"},
  };
  for (const Case& c : cases) {
    const ClaritySignal signal{.kind = c.kind, .severity = c.severity, .excerpt = c.excerpt, .title = u"T",
                               .explanation = u"E", .seenNear = c.seenNear};
    EXPECT_EQ(claritySignalLook(c.severity), c.look);
    // The badge needs the whole signal, since the kind can override the severity: a strong
    // chapterEcho reads Word Echo, not Rescue, and identityLoad reads Reader Load where
    // pronounBlur of the same severity reads Clarity. The look above depends on severity alone.
    EXPECT_EQ(claritySignalBadge(signal), c.badge);
    EXPECT_EQ(claritySignalHelpText(signal), c.help);
  }
}

TEST(ReviewCardLooks, NoteSeenLineAndHelp) {
  const ProofreadSelectionNote note{.title = u"Long run", .excerpt = u" it ran and ran ", .message = u"Split it."};
  // Both texts trim the excerpt, but only the seen line puts it in quotes. For an empty note the
  // seen line still appears, with nothing between the quotes, unlike a signal's help text, which
  // drops it.
  EXPECT_EQ(proofreadNoteSeenLine(note), u"Seen here: \u201Cit ran and ran\u201D");
  EXPECT_EQ(proofreadNoteHelpText(note), u"Note: Long run\nSplit it.\nSeen here: it ran and ran");
  EXPECT_EQ(proofreadNoteSeenLine({}), u"Seen here: \u201C\u201D");
}

TEST(ReviewCardLooks, TargetsTonesAndModes) {
  EXPECT_EQ(proofreadScopeLook(std::nullopt), (ReviewTargetLook{u"scope", u"Current"}));
  EXPECT_EQ(proofreadScopeLook(ClunkerReportSource::selection), (ReviewTargetLook{u"doc.text", u"Selected"}));
  EXPECT_EQ(proofreadScopeLook(ClunkerReportSource::currentParagraph),
            (ReviewTargetLook{u"text.alignleft", u"Current Paragraph"}));
  // With a selection there is no button title at all, which is nullopt rather than an empty
  // string. A current sentence offers the step up to its paragraph.
  EXPECT_EQ(splitsTargetLook(ClunkerReportSource::selection).buttonTitle, std::nullopt);
  EXPECT_EQ(splitsTargetLook(ClunkerReportSource::currentSentence).buttonTitle, u"Use Paragraph");
  EXPECT_EQ(splitsTargetLook(ClunkerReportSource::currentParagraph).passage,
            (ReviewTargetLook{u"text.alignleft", u"Paragraph"}));
  EXPECT_EQ(splitsTargetLook(ClunkerReportSource::none).targetLine,
            u"Select text or place the cursor in a sentence.");

  EXPECT_EQ(pathToneLook(WritingReviewPathTone::scope), (ReviewCardLook{u"scope", ReviewTint::amber, 0.5}));
  struct PathCase {
    std::int64_t count;
    std::optional<std::u16string> actionTitle;
    std::optional<WritingReviewPathAction> action;
    std::optional<std::u16string> badge;
    bool button;
  };
  // The four rows run through each combination of title and action: the button shows only when
  // both are set, and the count plays no part, as the first row with 0 shows. The badge depends on
  // the count alone and is absent for zero and below, so -2 gives none and 12 gives its digits.
  const std::vector<PathCase> paths = {
      {0, u"Open", WritingReviewPathAction::openProofread, std::nullopt, true},
      {-2, std::nullopt, WritingReviewPathAction::useParagraph, std::nullopt, false},
      {1, u"Open", std::nullopt, u"1", false},
      {12, std::nullopt, std::nullopt, u"12", false},
  };
  for (const PathCase& c : paths) {
    const WritingReviewPathPrompt prompt{.actionTitle = c.actionTitle, .action = c.action, .count = c.count};
    EXPECT_EQ(pathCountBadge(prompt), c.badge);
    EXPECT_EQ(showsPathButton(prompt), c.button);
  }

  EXPECT_EQ(writingReviewModeTexts(WritingReviewMode::voicePreservation).segmentTitle, u"Voice");
  EXPECT_EQ(writingReviewModeTexts(WritingReviewMode::voicePreservation).shortLabel, u"Quietest, protects voice");
  EXPECT_EQ(writingReviewModeTexts(WritingReviewMode::strict).shortLabel, u"Most catches");
}

}  // namespace
}  // namespace wrenloft
