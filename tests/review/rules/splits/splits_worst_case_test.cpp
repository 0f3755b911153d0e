/*
 * Puts the split code under heavy load: a pattern that backtracks without end, and clause runs of
 * thousands of units passed through drafts with each action. Expected are empty results on a
 * timeout, few drafts, and drafts that pass the same guards when these are called again from the
 * test. A short repair at the end runs with the default producers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/splits/clause_strategies.h"
#include "review/rules/splits/line_edit_engine.h"
#include "review/rules/splits/line_edit_guards.h"

namespace wrenloft::LineEditEngine {
namespace {

// Nested repetition over a run of x with no y: the regex engine gives up at its time limit.
const platform::BuiltinRegex kRunaway{uR"re((?s)^((?:x+x+)+)(y)(z+)$)re"};

// Needs units of at least 1, because units - 1 would wrap at zero.
std::u16string clauseRun(std::size_t units) {
  constexpr std::u16string_view unit =
      u"because the rain fell on the roof, while the wind blew hard past the door, because the latch gave way, "
      u"and then she ran back down the hall, so they waited by the stairs, and he held the lamp, which made the "
      u"room warm, ";
  std::u16string text;
  while (text.size() + 1 < units) text += unit;
  // The loop has built at least units - 1 units, so this just shortens, perhaps in mid-word. For
  // 7400 it leaves 7399, and the full stop makes 7400.
  text.resize(units - 1);
  return text + u".";
}

TEST(SplitsWorstCase, ARowThatRunsOutOfTimeYieldsNothing) {
  const std::u16string text(40, u'x');
  // Without a y the pattern cannot match; what counts is that giving up ends in an empty list.
  EXPECT_TRUE(boundarySplit(text, *kRunaway, std::nullopt, false, false, {u"note"}).empty());
  EXPECT_TRUE(subordinateClauseSplit(text, *kRunaway, std::nullopt, {u"note"}).empty());
}

TEST(SplitsWorstCase, LongClauseRunsReturnOnlySoundDrafts) {
  const LineEditProducers producers = makeLineEditProducers();
  ClaritySignal signal;
  signal.kind = ClaritySignalKind::actionChain;
  for (const std::size_t units : {std::size_t{7400}, std::size_t{12000}}) {
    const std::u16string text = clauseRun(units);
    for (const LineEditAction action : kAllLineEditActions) {
      const auto found = drafts(text, {0, static_cast<std::int64_t>(text.size())}, ClunkerReportSource::selection,
                                LineEditScope::selection, action, WritingReviewMode::strict, {signal}, producers);
      EXPECT_LE(found.size(), 4u);
      for (const LineEditDraft& draft : found) {
        EXPECT_FALSE(rejectsByChangeProfile(action, text, draft.editedText)) << units;
        EXPECT_TRUE(passesSanityGuards(text, draft.editedText, action)) << units;
      }
      // Applies to the 12000 run alone; at 7400 drafts are allowed but not required.
      if (units > 9000 && action != LineEditAction::repair) {
        EXPECT_TRUE(found.empty());
      }
    }
  }
}

TEST(SplitsWorstCase, RealPassesRepairATarget) {
  const std::u16string text = u"She went to the the store and bought bread .";
  const auto found = drafts(text, {40, static_cast<std::int64_t>(text.size())}, ClunkerReportSource::currentSentence,
                            LineEditScope::sentence, LineEditAction::repair, WritingReviewMode::strict, {});
  ASSERT_EQ(found.size(), 1u);
  // Just the doubled "the" goes; the space before the full stop stays.
  EXPECT_EQ(found[0].editedText, u"She went to the store and bought bread .");
  EXPECT_FALSE(found[0].changes.empty());
}

}  // namespace
}  // namespace wrenloft::LineEditEngine
