/*
 * Drives the line edit engine from single steps up to complete drafts. Stub producers hand in
 * ready-made fixes, drafts() turns them and the built-in rewrites into candidates, and the tests
 * check which candidates survive, in what order and with which notes. Some tests call
 * applyRepairSuggestions, cleanCandidates or isLineEditBlocked directly, to look at a step before
 * later filtering. Most fixes are placed in a text that starts at 100, so a mix-up between
 * absolute and local positions gives a wrong edit.
 */
#include "review/rules/splits/line_edit_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/splits/clause_strategies.h"
#include "review/rules/splits/line_edit_guards.h"
#include "review/rules/splits/line_edit_profile.h"

namespace wrenloft::LineEditEngine {
namespace {

using Notes = std::vector<std::u16string>;

// A fix of `length` units at `location` (local to a text starting at `base`).
WritingReviewSuggestion fix(std::u16string title, std::int64_t base, std::int64_t location, std::u16string original,
                            std::u16string replacement, ReviewImportance importance = ReviewImportance::important) {
  WritingReviewSuggestion suggestion;
  suggestion.title = std::move(title);
  // The length must be read before the next line moves `original` away; after the move its size is
  // no longer reliable.
  suggestion.targetRange = {base + location, static_cast<std::int64_t>(original.size())};
  suggestion.originalText = std::move(original);
  suggestion.importance = importance;
  // Each fix has a single option, so the replacement to apply is not in doubt.
  WritingReviewSuggestionOption option;
  option.replacement = std::move(replacement);
  suggestion.options.push_back(option);
  return suggestion;
}

// The stubs ignore text, offset and mode and return the same list on each call. They capture
// copies, because the parameters are gone by the time the engine calls them.
LineEditProducers producersWith(std::vector<WritingReviewSuggestion> punctuation,
                                std::vector<WritingReviewSuggestion> words = {}) {
  LineEditProducers producers;
  producers.punctuationSuggestions = [punctuation](std::u16string_view, std::int64_t, WritingReviewMode) {
    return punctuation;
  };
  producers.wordCleanupSuggestions = [words](std::u16string_view, std::int64_t, WritingReviewMode) { return words; };
  return producers;
}

// Fixes the source, the scope and the start at 100, so a test names only what it varies. Left at
// their defaults, the producers are empty and a draft can come only from the engine's own
// rewrites.
std::vector<LineEditDraft> draftsOf(std::u16string_view text, LineEditAction action,
                                    const LineEditProducers& producers = {},
                                    WritingReviewMode mode = WritingReviewMode::strict,
                                    std::vector<ClaritySignal> signals = {}) {
  return drafts(text, {100, static_cast<std::int64_t>(text.size())}, ClunkerReportSource::currentSentence,
                LineEditScope::sentence, action, mode, signals, producers);
}

// Working from the end keeps the earlier positions valid when a replacement changes the length. If
// "one" became "1" first, "two" would no longer start at 4.
TEST(LineEditEngine, RepairAppliesFixesFromTheEndOnce) {
  const std::u16string text = u"one two three four five six seven eight nine ten";
  struct Case {
    const char* name;
    std::vector<WritingReviewSuggestion> fixes;
    std::u16string edited;
    Notes notes;
  };
  // In the second row "Stale" expects "uno" where the text reads "one". "Outside" would run from
  // 46 to 50 in a text of 48 units, and "Before" lands at -100 once the base is taken off. In the
  // seven-fix row F1 has the lowest position, so it is the one left out by the cap of six.
  const std::vector<Case> cases{
      {"longer target wins at one location",
       {fix(u"B short", 100, 4, u"two", u"2"), fix(u"A long", 100, 4, u"two three", u"2-3")},
       u"one 2-3 four five six seven eight nine ten", {u"A long"}},
      {"stale, outside and negative fixes are skipped",
       {fix(u"Stale", 100, 0, u"uno", u"1"), fix(u"Outside", 100, 46, u"tenx", u"X"), fix(u"Before", 0, 0, u"a", u"b"),
        fix(u"Kept", 100, 45, u"ten", u"10")},
       u"one two three four five six seven eight nine 10", {u"Kept"}},
      {"seven fixes: only the six nearest the end",
       {fix(u"F1", 100, 0, u"one", u"1"), fix(u"F2", 100, 4, u"two", u"2"), fix(u"F3", 100, 8, u"three", u"3"),
        fix(u"F4", 100, 14, u"four", u"4"), fix(u"F5", 100, 19, u"five", u"5"), fix(u"F6", 100, 24, u"six", u"6"),
        fix(u"F7", 100, 28, u"seven", u"7")},
       u"one 2 3 4 5 6 7 eight nine ten", {u"F2", u"F3", u"F4", u"F5", u"F6", u"F7"}},
      {"notes come out distinct and sorted",
       {fix(u"Zed", 100, 0, u"one", u"One"), fix(u"Zed", 100, 4, u"two", u"Two"), fix(u"Alpha", 100, 45, u"ten", u"Ten")},
       u"One Two three four five six seven eight nine Ten", {u"Alpha", u"Zed"}},
  };
  for (const Case& c : cases) {
    // 100 is the position where the text starts and 6 is the most fixes that may be applied.
    const auto found = applyRepairSuggestions(c.fixes, text, 100, 6);
    // All applied fixes end up in one combined rewrite, not in one rewrite per fix.
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found[0].editedText, c.edited) << c.name;
    EXPECT_EQ(found[0].changes, c.notes) << c.name;
  }
  // When no fix applies the result is empty, rather than an unchanged copy of the text.
  EXPECT_TRUE(applyRepairSuggestions({fix(u"Stale", 100, 0, u"uno", u"1")}, text, 100, 6).empty());
}

TEST(LineEditEngine, RepairKeepsOnlyImportantFixesOtherThanDirectAddress) {
  const std::u16string text = u"Mara we need to leave before the storm reaches the harbor tonight.";
  // A fix with an empty original is an insertion: position 21 is just after "leave", so the comma
  // lands there. The fix that survives comes from the word cleanup producer, which shows that
  // repair reads both lists.
  const LineEditProducers producers = producersWith(
      {fix(u"Add direct-address comma", 100, 4, u"", u","), fix(u"Minor", 100, 64, u".", u"!", ReviewImportance::minor)},
      {fix(u"Use comma", 100, 21, u"", u",")});
  const auto found = draftsOf(text, LineEditAction::repair, producers);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].editedText, u"Mara we need to leave, before the storm reaches the harbor tonight.");
  // The notes must name the applied fix alone; a title left over from a dropped fix would describe
  // a change that isn't in the text.
  EXPECT_EQ(found[0].changes, (Notes{u"Use comma"}));
  EXPECT_TRUE(draftsOf(text, LineEditAction::repair).empty()) << "no producers, no repairs";
}

TEST(LineEditEngine, DraftsCarryTheCallAndTheirPlace) {
  const std::u16string text = u"She walked to the end of the long pier and stared out.";
  // Position 53 is the full stop, so " again" goes in front of it.
  const auto found = draftsOf(text, LineEditAction::repair, producersWith({fix(u"Fix", 100, 53, u"", u" again")}));
  ASSERT_EQ(found.size(), 1u);
  const LineEditDraft& draft = found[0];
  EXPECT_EQ(draft.originalText, text);
  // The range is the one passed in, start 100 and the full length, not the narrower span of the
  // fix.
  EXPECT_EQ(draft.sourceRange, (platform::Range16{100, static_cast<std::int64_t>(text.size())}));
  EXPECT_EQ(draft.source, ClunkerReportSource::currentSentence);
  EXPECT_EQ(draft.scope, LineEditScope::sentence);
  EXPECT_EQ(draft.variantIndex, 0);
  // The id begins with the action, the scope and the variant index, in that order.
  EXPECT_TRUE(draft.id.starts_with(u"repair-sentence-0-"));
  // Compares whole drafts, so the same input must give the same id and the same fields on every
  // run.
  EXPECT_EQ(draftsOf(text, LineEditAction::repair, producersWith({fix(u"Fix", 100, 53, u"", u" again")})), found);
}

TEST(LineEditEngine, TargetSizeLimits) {
  const LineEditProducers repairs = producersWith({fix(u"Fix", 100, 0, u"a", u"b")});
  EXPECT_TRUE(draftsOf(u"  \n\t ", LineEditAction::repair, repairs).empty());
  // One letter followed by 11,999 blanks. The limit applies to the raw length, because trimmed
  // this text would be a single unit.
  std::u16string exact(12000, u' ');
  exact[0] = u'a';
  EXPECT_EQ(draftsOf(exact, LineEditAction::repair, repairs).size(), 1u);
  exact.push_back(u' ');
  EXPECT_TRUE(draftsOf(exact, LineEditAction::repair, repairs).empty());
}

TEST(LineEditEngine, CleanCollapsesDoubledTransitions) {
  const std::u16string text = u"She opened the door and then and then she walked out into the rain.";
  // Without producers the collapse is the sole source of a candidate, so exactly one draft is
  // expected.
  const auto onlyCollapse = draftsOf(text, LineEditAction::clean);
  ASSERT_EQ(onlyCollapse.size(), 1u);
  EXPECT_EQ(onlyCollapse[0].editedText, u"She opened the door and then she walked out into the rain.");
  EXPECT_EQ(onlyCollapse[0].changes, (Notes{u"Collapsed an accidental repeated transition."}));

  // After the repair candidate, a collapsed copy of it follows with both notes.
  const std::u16string withDog = u"The dog barked growled and ran, then and then it sat by the old door all night.";
  // Called directly to see both candidates before drafts() filters them. The first adds the list
  // commas and still holds "then and then"; the second starts from that result and removes the
  // repeat.
  const auto cleaned = cleanCandidates(withDog, 0, WritingReviewMode::strict, {}, {});
  ASSERT_EQ(cleaned.size(), 2u);
  EXPECT_EQ(cleaned[0].editedText, u"The dog barked, growled, and ran, then and then it sat by the old door all night.");
  EXPECT_EQ(cleaned[1].editedText, u"The dog barked, growled, and ran, then it sat by the old door all night.");
  // These notes stay in the order the steps were applied. Sorting them, as applyRepairSuggestions
  // does with its titles, would put "Collapsed" first.
  EXPECT_EQ(cleaned[1].changes,
            (Notes{u"Separate stacked actions so the movement reads cleanly.", u"Collapsed an accidental repeated transition."}));
}

TEST(LineEditEngine, UntangleRunsStrictInEveryMode) {
  // 27 words with while ... and: eligible only in strict mode without signals.
  const std::u16string text =
      u"The radio kept playing while the hallway went dark and she kept walking toward the door and he followed "
      u"her up the stairs with the old lamp.";
  // The call asks for voice preservation, so a draft can appear only if untangle sets that mode
  // aside and works in strict.
  const auto found = draftsOf(text, LineEditAction::untangle, {}, WritingReviewMode::voicePreservation);
  // The number of variants is left open; there must be one to read, and the first must carry the
  // note below.
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].changes, (Notes{u"A cleaner split at the main focus changes."}));
}

TEST(LineEditEngine, LineEditBlockAndNotes) {
  const std::u16string split =
      u"The heater clicked off in the middle of the night, which made the room cold, which made everyone wake up "
      u"early.";
  const auto found = draftsOf(split, LineEditAction::lineEdit);
  ASSERT_FALSE(found.empty());
  // The general note comes last, after any notes on the particular split, so it is read from the
  // back.
  EXPECT_EQ(found[0].changes.back(), u"Line edited the selected text while preserving the same story facts.");
  EXPECT_TRUE(found[0].id.starts_with(u"lineEdit-sentence-0-"));

  // The first sentence gave a draft on its own, so it must be the added one that stops the whole
  // text.
  const std::u16string blocked = split + u" Pick up the paint, return the drill, grab the takeout, rediscover check "
                                         u"writing.";
  EXPECT_TRUE(draftsOf(blocked, LineEditAction::lineEdit).empty());
  EXPECT_TRUE(isLineEditBlocked(blocked));
  // A list of errands alone is let through; its shape is not enough to block line editing.
  EXPECT_FALSE(isLineEditBlocked(u"pick up the paint, return the drill, grab the takeout"));
}

TEST(LineEditEngine, RepeatedCandidatesGiveOneDraftUnlessTheFirstIsRefused) {
  // The clean action offers the repair rewrite, then the collapsed repeated action; both read the
  // same up to case.
  const std::u16string text =
      u"Rex was searching looking for the missing keys under every cushion in the quiet living room.";
  const std::u16string collapsed = u"Rex was searching for the missing keys under every cushion in the quiet living room.";
  // The fix drops "looking", which gives the same sentence as the built-in collapse. The later
  // duplicate is discarded and the draft keeps the note of the first, "Fix".
  const auto same = draftsOf(text, LineEditAction::clean,
                             producersWith({fix(u"Fix", 100, 0, u"Rex was searching looking", u"Rex was searching")}));
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0].editedText, collapsed);
  EXPECT_EQ(same[0].changes, (Notes{u"Fix"}));

  // The repair rewrite re-cases the name and is refused; the collapse with the same key still
  // becomes the draft.
  const auto refused = draftsOf(text, LineEditAction::clean,
                                producersWith({fix(u"Fix", 100, 0, u"Rex was searching looking", u"REX was searching")}));
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].editedText, collapsed);
  EXPECT_EQ(refused[0].changes, (Notes{u"Collapse repeated or stacked action words."}));
}

TEST(LineEditEngine, Guidance) {
  // Repair gets its own answer even at 9,001 units, so its case has to be decided before the size
  // is looked at. The next check shows the same text as too large for line editing.
  EXPECT_EQ(emptyResultGuidance(std::u16string(9001, u'a'), LineEditAction::repair),
            u"No mechanical repairs found for this target.");
  EXPECT_EQ(emptyResultGuidance(std::u16string(9001, u'a'), LineEditAction::lineEdit),
            u"This selection is too large for Splits. Wrenloft can check it for mechanical repairs, or you can "
            u"select a smaller passage.");
  // Three lines are enough for the longer advice, although the text has only 13 units.
  EXPECT_EQ(emptyResultGuidance(u"one\ntwo\nthree", LineEditAction::clean),
            u"No split note found. Try Proofread for small mechanical repairs, or select a smaller passage for a "
            u"focused review.");
  EXPECT_EQ(emptyResultGuidance(u"Short.", LineEditAction::untangle), u"No split note found for this target.");
}

TEST(LineEditEngine, NormalizedCandidateText) {
  // Covers four changes in one string: outer blanks go, "which meant that" loses "that", "in order
  // to" becomes "to", and the mixed run of blanks and a tab shrinks to one blank.
  EXPECT_EQ(normalizedCandidateText(u"  It failed, which meant that we left in order to  \t rest.  "),
            u"It failed, which meant we left to rest.");
}

}  // namespace
}  // namespace wrenloft::LineEditEngine
