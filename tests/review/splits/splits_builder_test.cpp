// The Splits report: targets and refusals per action, drafts and their index, the line-edit
// signals and the quiet guidance.

#include "review/splits/splits_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/repeats/chapter_echo.h"
#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/notes/grammar_notes.h"
#include "review/rules/splits/line_edit_engine.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Action = LineEditAction;

// Fixes the mode and leaves the rest of the context at its defaults. The helper that rebuilds the
// drafts further down starts from this context too, so both sides of that comparison run in the
// same mode.
ReviewContext strictContext() {
  ReviewContext context;
  context.mode = WritingReviewMode::strict;
  return context;
}

std::int64_t unitsOf(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

const std::u16string kTangled =
    u"The hallway was dark and she kept walking toward the door and he followed her with the lamp while the radio "
    u"kept playing the same old song.";

TEST(SplitsReport, RefusesTargetsSplitsMustNotTouch) {
  const std::u16string fenced = u"Intro line here.\n\n```\nShe ran and he ran and they ran.\n```\n";
  const std::u16string twoParagraphs = std::u16string(u"She walked to the door and waited there for a while. ") +
                                       u"\n\nHe stood by the window and watched the rain fall on the road.";
  struct Case {
    const char* behaviour;
    std::u16string text;
    Range16 selection;
    Action action;
    ClunkerReportSource source;
    std::optional<std::u16string> message;
  };
  // A refusal keeps the source it found: the fenced line still reports the current sentence and
  // the whole document still reports the selection. Only a missing target gives none, and there
  // line edit has a message of its own while the other three actions share one. The text of blanks
  // and a newline counts as having no target.
  const std::vector<Case> cases = {
      {"no target, line edit", u"", {0, 0}, Action::lineEdit, ClunkerReportSource::none,
       std::u16string(kSplitsNoTargetLineEditMessage)},
      {"no target, repair", u"", {0, 0}, Action::repair, ClunkerReportSource::none, std::u16string(kSplitsNoTargetMessage)},
      {"no target, clean", u"  \n", {1, 0}, Action::clean, ClunkerReportSource::none, std::u16string(kSplitsNoTargetMessage)},
      {"no target, untangle", u"", {0, 0}, Action::untangle, ClunkerReportSource::none,
       std::u16string(kSplitsNoTargetMessage)},
      {"a fenced code block", fenced, {static_cast<std::int64_t>(fenced.find(u"She")), 0}, Action::clean,
       ClunkerReportSource::currentSentence, std::u16string(kSplitsProtectedMessage)},
      {"a whole two-paragraph document with clean", twoParagraphs, {0, unitsOf(twoParagraphs)}, Action::clean,
       ClunkerReportSource::selection, std::u16string(kSplitsWholeDocumentMessage)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // The checks after this call describe a refused report as a whole: a message, no drafts, no
    // signals and index 0, with the requested action kept.
    const LineEditReport report = buildLineEditReport(strictContext(), c.text, c.selection, c.action, false, 0);
    EXPECT_EQ(report.source, c.source);
    EXPECT_EQ(report.message, c.message);
    EXPECT_TRUE(report.drafts.empty());
    EXPECT_TRUE(report.claritySignals.empty());
    EXPECT_EQ(report.activeIndex, 0);
    EXPECT_EQ(report.action, c.action);
  }
  // The same selection that clean was refused. Only that one message is ruled out here; whether
  // repair finds drafts is left open.
  const LineEditReport repair =
      buildLineEditReport(strictContext(), twoParagraphs, {0, unitsOf(twoParagraphs)}, Action::repair, false, 0);
  EXPECT_NE(repair.message, std::u16string(kSplitsWholeDocumentMessage)) << "repair is never refused as whole-document";
  // With no target to take a scope from, the report still follows the paragraph flag, which is
  // true in this call alone.
  const LineEditReport none = buildLineEditReport(strictContext(), u"", {0, 0}, Action::clean, true, 0);
  EXPECT_EQ(none.scope, LineEditScope::paragraph);
}

TEST(SplitsReport, ActiveIndexIsTheVariantClampedToTheDrafts) {
  const auto build = [](std::int64_t variant) {
    return buildLineEditReport(strictContext(), kTangled, {0, 0}, Action::untangle, false, variant);
  };
  const std::int64_t count = static_cast<std::int64_t>(build(0).drafts.size());
  // Two drafts are the least that let index 1 differ from the clamp at 0. The variant 7 also has
  // to lie beyond the last draft: with three drafts, for example, it becomes 2, while -1 becomes
  // 0.
  ASSERT_GE(count, 2);
  EXPECT_EQ(build(7).activeIndex, count - 1);
  EXPECT_EQ(build(-1).activeIndex, 0);
  EXPECT_EQ(build(1).activeIndex, 1);
  EXPECT_FALSE(build(7).message.has_value());
}

TEST(SplitsReport, LineEditShowsAtMostTwoSignalsStrongFirst) {
  const std::u16string text =
      u"She grabbed the lamp, swung the door open, kicked the crate, dropped the keys, lifted the box and ran out into "
      u"the cold night while the dog barked and the wind howled.";
  const LineEditReport report = buildLineEditReport(strictContext(), text, {0, unitsOf(text)}, Action::lineEdit, false, 0);
  EXPECT_TRUE(report.drafts.empty());
  EXPECT_LE(report.claritySignals.size(), 2u);
  for (std::size_t i = 0; i < report.claritySignals.size(); ++i) {
    // Rhythm signals must not appear even when there is room for them. The comparison below reads
    // the enum's order, in which a smaller value is a stronger severity, so reordering the
    // enumerators would change what this test demands.
    EXPECT_NE(report.claritySignals[i].severity, ClaritySignalSeverity::rhythm);
    if (i > 0) {
      EXPECT_LE(report.claritySignals[i - 1].severity, report.claritySignals[i].severity);
    }
  }
  // The message and the signals exclude each other: a report with signals has no message, and one
  // without them must explain itself.
  EXPECT_EQ(report.message.has_value(), report.claritySignals.empty());
}

TEST(SplitsReport, EchoNoteIsAddedOnceToDraftsThatThinTheWord) {
  // "road" stands three times in the original and once in the edited text, so this draft earns the
  // note. The second draft keeps all three and must stay without one.
  LineEditDraft thinner;
  thinner.originalText = u"The road bent and the road climbed and the road ended.";
  thinner.editedText = u"The road bent, climbed and ended.";
  LineEditDraft same = thinner;
  same.editedText = thinner.originalText;
  ChapterReuseEcho echo;
  echo.word = u"road";
  const auto once = reduceChapterEchoPressure({thinner, same}, {echo});
  // The output goes in again as input, so the function has to recognise its own note. Without
  // that, a second pass would list the same change twice.
  const auto twice = reduceChapterEchoPressure(once, {echo});
  EXPECT_EQ(twice, once);
  EXPECT_EQ(once[0].changes, std::vector<std::u16string>{u"Reduced repeated \u201Croad\u201D pressure."});
  EXPECT_TRUE(once[1].changes.empty());
  EXPECT_EQ(reduceChapterEchoPressure({thinner}, {}), std::vector<LineEditDraft>{thinner});
}

TEST(SplitsReport, QuietGuidanceCountsProofreadRepairs) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string message;
  };
  const std::vector<Case> cases = {
      {"one repair", u"As soon as the got home.",
       u"Splits stayed quiet. Wrenloft found 1 small mechanical repair in Proofread."},
      {"two repairs", u"Are the coming? Will the come back?",
       u"Splits stayed quiet. Wrenloft found 2 small mechanical repairs in Proofread."},
      {"nothing to repair", u"She sat.", u"Splits stayed quiet for this target."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // Each text serves both as the document and as the target, with a range over all of it. The
    // rows settle the wording for one repair, for several, and for none, where the sentence about
    // Proofread is left out.
    EXPECT_EQ(splitsQuietGuidance(strictContext(), c.text, {0, unitsOf(c.text)}, ClunkerReportSource::currentSentence,
                                  Action::lineEdit, c.text),
              c.message);
  }
}

TEST(SplitsReport, ShortQuotedLineBeforeABeatPointsToTheParagraph) {
  const std::u16string text = u"\u201CDon\u2019t go,\u201D she said. He was already running for the door.";
  const std::u16string line = u"\u201CDon\u2019t go,\u201D she said.";
  // The line is 21 units long and the same range is asked about three times. Only what follows it
  // changes: a sentence with movement, nothing, or a calm sentence. The quoted line by itself is
  // therefore not enough for a true answer.
  EXPECT_TRUE(isShortQuotedLineBeforeBeat(text, {0, unitsOf(line)}));
  EXPECT_FALSE(isShortQuotedLineBeforeBeat(line, {0, unitsOf(line)})) << "no sentence follows";
  const std::u16string calm = u"\u201CDon\u2019t go,\u201D she said. He sat down by the door.";
  EXPECT_FALSE(isShortQuotedLineBeforeBeat(calm, {0, unitsOf(line)}));
}

TEST(SplitsReport, ChangeNotesNameTheirClarityKind) {
  const std::vector<std::pair<std::u16string, ClaritySignalKind>> cases = {
      {u"Moved the object earlier", ClaritySignalKind::objectOverload},
      {u"Split the physical beat", ClaritySignalKind::actionChain},
      {u"Put the timing first", ClaritySignalKind::timelineLoad},
      {u"Named the source", ClaritySignalKind::countLogic},
      {u"Surfaced the buried choice", ClaritySignalKind::directionDrift},
      {u"Clarified who the pronoun means", ClaritySignalKind::pronounBlur},
      {u"Tightened the sentence", ClaritySignalKind::scenePileup},
  };
  for (const auto& [note, kind] : cases) EXPECT_EQ(changeNoteSignalKind(note), kind) << std::string(note.begin(), note.end());
}

// The drafts the report would hold if the engine were always given every signal.
std::vector<LineEditDraft> draftsWithEverySignal(std::u16string_view text, Range16 range, ClunkerReportSource source,
                                                 LineEditScope scope, Action action) {
  const ReviewContext context = strictContext();
  // The view points into the caller's text and copies nothing, so the text must outlive the call.
  // The range has to lie inside the text, because substr throws when the start is past the end.
  const std::u16string_view target = text.substr(range.location, range.length);
  // The scope passed on is either paragraph or sentence, so a selection is measured as a sentence.
  // Clarity signals come first and the grammar notes are appended after them, which gives the
  // engine one list in a fixed order.
  auto signals = ClaritySignalEngine::signals(target, range.location, context.mode,
                                              scope == LineEditScope::paragraph ? LineEditScope::paragraph
                                                                                : LineEditScope::sentence);
  for (auto& s : ProofreadEngine::grammarNotes(target, range.location, context.mode)) signals.push_back(s);
  return reduceChapterEchoPressure(LineEditEngine::drafts(target, range, source, scope, action, context.mode, signals),
                                   chapterEchoNotes(context, text, range));
}

TEST(SplitsReport, LargeTargetsGiveTheSameDraftsWithoutMeasuringSignals) {
  std::u16string novel = u"# One\n\n";
  while (novel.size() < 14'000) novel += u"As soon as the got home she sat down by the fire. " + kTangled + u"\n\n";
  const Range16 all{0, unitsOf(novel)};
  // Starts at 7, just after the heading and its blank line, and ends at 13,007, inside a text of
  // at least 14,000 units. As it is not the whole document, clean and untangle can be asked for as
  // well as repair.
  const Range16 large{7, 13'000};
  const LineEditReport repair = buildLineEditReport(strictContext(), novel, all, Action::repair, false, 0);
  // The expected drafts are built from the range, source and scope in the report, not from the
  // selection passed in, because choosing the target may trim the selection.
  EXPECT_EQ(repair.drafts, draftsWithEverySignal(novel, repair.selectedRange, repair.source, repair.scope, Action::repair));
  for (Action action : {Action::repair, Action::clean, Action::untangle}) {
    const LineEditReport report = buildLineEditReport(strictContext(), novel, large, action, false, 0);
    EXPECT_EQ(report.drafts, draftsWithEverySignal(novel, report.selectedRange, report.source, report.scope, action));
  }
  const std::u16string paragraph = u"# One\n\n" + kTangled;
  const LineEditReport untangled =
      buildLineEditReport(strictContext(), paragraph, {7, unitsOf(kTangled)}, Action::untangle, false, 0);
  // Two empty lists would also be equal, so this makes sure that the comparison after it has
  // drafts to compare.
  EXPECT_FALSE(untangled.drafts.empty());
  EXPECT_EQ(untangled.drafts,
            draftsWithEverySignal(paragraph, untangled.selectedRange, untangled.source, untangled.scope, Action::untangle));
}

}  // namespace
}  // namespace wrenloft
