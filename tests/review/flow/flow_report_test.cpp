/*
 * Follows a draft from raw text to sentence-structure notes and on to the report that groups them
 * for one section. Notes carry ranges in the whole document and come in order of location, with
 * ties left in the order the rules ran. The report gathers them into entries by category, with
 * clarity last, and keeps the clarity signals alongside. The remaining tests pin down single
 * rules, the guards that drop notes, and a shortcut that must agree with the patterns it spares.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow_test_support.h"
#include "platform/unicode/utf.h"
#include "review/flow/flow_report.h"

namespace wrenloft {
namespace {

using testing::at;
using C = SentenceStructureCategory;
using F = SentenceStructureConfidence;
using A = SentenceStructureAction;
using M = WritingReviewMode;

// The length counts UTF-16 units and has to describe the same text that is later passed with this
// context.
ReviewContext contextFor(std::u16string_view text, M mode = M::strict) {
  ReviewContext context;
  context.mode = mode;
  context.editorTextLength = static_cast<std::int64_t>(text.size());
  return context;
}

std::vector<SentenceStructureNote> notesOf(std::u16string_view text, M mode = M::strict) {
  return sentenceStructureNotes(contextFor(text, mode), text, {0, static_cast<std::int64_t>(text.size())});
}

std::u16string ferryChapter() {
  // Binary mode keeps the file's line endings as stored, so positions do not vary by platform. A
  // file that cannot be opened leaves the text empty, which the caller asserts against.
  std::ifstream file(WRENLOFT_TEST_DATA_DIR "/../rules/clarity/fixtures/ferry_chapter.md", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return platform::utf8ToUtf16Lossy(bytes.str());
}

// The section: an odd quote (a quieter note at the block start) before a kept capital (a
// stronger one), so notes and entries come in different orders.
TEST(FlowReport, GroupsNotesByCategoryUnderTheStrongerQuieterLine) {
  const std::u16string text = u"# Harbor\n\n“Wait, she said and left.\n\nThen The plan failed.\n\n# Next\n\nLater text.";
  // The heading and its two line breaks take ten units, so position 12 falls in the word "Wait"
  // and picks the Harbor section.
  const SentenceStructureReport report = buildSentenceStructureReport(contextFor(text), text, 12);
  EXPECT_EQ(report.sectionTitle, u"Harbor");
  // The high note counts as stronger and the low one as quieter. The paragraph under the next
  // heading adds nothing.
  EXPECT_EQ(report.sectionSubtitle, u"1 stronger \u00B7 1 quieter");
  EXPECT_TRUE(report.sectionRange.contains(at(text, u"Then")));
  EXPECT_FALSE(report.sectionRange.contains(at(text, u"Later")));
  ASSERT_EQ(report.entries.size(), 2u);
  EXPECT_EQ(report.entries[0].category, C::missingComma);
  EXPECT_EQ(report.entries[0].count, 1);
  // Length 0 marks an insertion point, here directly after "Then"; the bar in the excerpt shows
  // the same spot.
  EXPECT_EQ(report.entries[0].notes[0].targetRange, (platform::Range16{at(text, u"Then", 4), 0}));
  EXPECT_EQ(report.entries[0].notes[0].excerpt, u"Then | The plan failed.");
  EXPECT_EQ(report.entries[1].category, C::dialoguePunctuation);
  EXPECT_EQ(report.entries[1].notes[0].confidence, F::low);
  EXPECT_EQ(report.entries[1].notes[0].targetRange, (platform::Range16{at(text, u"“Wait"), 0}));
  EXPECT_TRUE(report.claritySignals.empty());
}

TEST(FlowReport, EmptyDraftAndEmptyRange) {
  const SentenceStructureReport report = buildSentenceStructureReport(contextFor(u""), u"", 0);
  EXPECT_TRUE(report.entries.empty());
  EXPECT_TRUE(report.claritySignals.empty());
  EXPECT_EQ(report.sectionSubtitle, u"No sentence-structure notes in this section.");
  const std::u16string text = u"Then The plan failed.";
  // The same sentence produces a note in the test above, so it is the empty range that silences
  // it.
  EXPECT_TRUE(sentenceStructureNotes(contextFor(text), text, {5, 0}).empty());
}

TEST(FlowReport, ClarityNotesFollowRuleNotesAndAreCappedPerMode) {
  const std::u16string text = ferryChapter();
  ASSERT_FALSE(text.empty());
  // Only the first element names std::pair; the other two take their type from it. The caps are
  // unsigned to compare cleanly with size().
  for (auto [mode, cap] : {std::pair{M::strict, 10u}, {M::naturalistic, 6u}, {M::voicePreservation, 3u}}) {
    const auto context = contextFor(text, mode);
    const auto signals = flowClaritySignals(context, text, {0, static_cast<std::int64_t>(text.size())});
    EXPECT_LE(signals.size(), cap) << toRaw(mode);
    // Pairs compare severity first, so location only orders signals of equal severity.
    EXPECT_TRUE(std::ranges::is_sorted(signals, {}, [](const ClaritySignal& s) {
      return std::pair{s.severity, s.targetRange.location};
    })) << toRaw(mode);

    const SentenceStructureReport report = buildSentenceStructureReport(context, text, 20);
    // The report is built for position 20 but must hold the signals of the whole text, so this
    // relies on how the fixture is divided into sections.
    EXPECT_EQ(report.claritySignals, signals);
    std::vector<SentenceStructureNote> all;
    for (const auto& entry : report.entries) all.insert(all.end(), entry.notes.begin(), entry.notes.end());
    const auto clarity = std::ranges::find(report.entries, C::clarity, &SentenceStructureEntry::category);
    // Has to stop here on failure, since the iterator is dereferenced below.
    ASSERT_NE(clarity, report.entries.end()) << toRaw(mode);
    EXPECT_EQ(clarity, report.entries.end() - 1);
    // Each signal becomes a clarity note; the notes keep signal order where locations tie.
    std::vector<SentenceStructureNote> expected;
    for (const ClaritySignal& signal : signals) {
      const F confidence = signal.severity == ClaritySignalSeverity::strong       ? F::high
                           : signal.severity == ClaritySignalSeverity::worthALook ? F::medium
                                                                                  : F::low;
      // The note has no separate title field to fill, so title and explanation are joined with a
      // blank.
      expected.push_back({C::clarity, confidence, A::look, signal.targetRange, signal.excerpt,
                          signal.title + u" " + signal.explanation});
    }
    // Signals come by severity but notes by location: a strong signal at 50 precedes a milder one
    // at 10, while their notes appear the other way round.
    std::ranges::stable_sort(expected, {}, [](const auto& note) { return note.targetRange.location; });
    EXPECT_EQ(clarity->notes, expected) << toRaw(mode);
  }
  // Makes sure the fixture reaches the strong level and that this level sorts to the front.
  EXPECT_EQ(flowClaritySignals(contextFor(text, M::strict), text, {0, static_cast<std::int64_t>(text.size())}).front().severity,
            ClaritySignalSeverity::strong);
}

TEST(FlowReport, NotesKeepPassOrderAtOneLocation) {
  const std::u16string text = u"She knew, that it was late, he knew, that it was late.";
  const auto notes = notesOf(text, M::naturalistic);
  std::vector<std::int64_t> commas;
  for (const auto& note : notes) commas.push_back(note.targetRange.location);
  EXPECT_TRUE(std::ranges::is_sorted(commas));
  // Both commas before "that" count. The one after "late" must not appear in this category, or the
  // total would be 3.
  const auto verbObject = std::ranges::count(notes, C::unnecessaryComma, &SentenceStructureNote::category);
  EXPECT_EQ(verbObject, 2);
  EXPECT_EQ(notes.front().explanation, u"This comma may split the verb from its object clause.");
  EXPECT_EQ(notes.front().confidence, F::medium);
  EXPECT_EQ(notes.front().action, A::delete_);
}

TEST(FlowReport, SeeRuleFlagsTheCommaInsideItsObject) {
  const std::u16string text = u"If you see, Maria tell her to wait.";
  const auto notes = notesOf(text);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].category, C::unnecessaryComma);
  EXPECT_EQ(notes[0].explanation, u"This comma interrupts the object of see.");
  EXPECT_EQ(notes[0].confidence, F::high);
  EXPECT_EQ(notes[0].action, A::delete_);
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{at(text, u","), 1}));
}

TEST(FlowReport, TheVerbObjectRuleLeavesTheCommaClosingAnAside) {
  // Keeps only unnecessary-comma notes, so findings from other rules cannot disturb the checks.
  const auto commaNotes = [](std::u16string_view text) {
    std::vector<std::int64_t> found;
    for (const auto& note : notesOf(text)) {
      if (note.category == C::unnecessaryComma) found.push_back(note.targetRange.location);
    }
    return found;
  };
  const std::u16string aside = u"Could it just be, Theresa wondered, that Anne had understood all along?";
  // "Theresa wondered" stands between two commas, so the second closes the aside instead of
  // splitting a verb from its object. Without the earlier comma, the plain sentence below is
  // flagged.
  EXPECT_TRUE(commaNotes(aside).empty());
  const std::u16string plain = u"Theresa wondered, that was all.";
  EXPECT_EQ(commaNotes(plain), std::vector<std::int64_t>{at(plain, u",")});
}

TEST(FlowReport, TwoRulesOnOneCommaKeepBothNotesInPassOrder) {
  // The "see" rule runs before the verb-object rule; nothing is de-duplicated.
  const std::u16string text = u"If you see, how tell her.";
  const auto notes = notesOf(text, M::strict);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].explanation, u"This comma interrupts the object of see.");
  EXPECT_EQ(notes[1].explanation, u"This comma may split the verb from its object clause.");
  EXPECT_EQ(notes[0].targetRange, notes[1].targetRange);
}

TEST(FlowReport, NotesAreMovedToTheDocument) {
  // The second line starts with two blanks: the note names the comma itself.
  const std::u16string text = u"The night was long\n  and she knew, that it was late.";
  const auto notes = notesOf(text);
  ASSERT_EQ(notes.size(), 1u);
  // The first line with its break takes 19 units, the blanks 2 and "and she knew" 12, which puts
  // the comma at 33. Losing the two blanks on the way to document positions would give 31, inside
  // "knew".
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{at(text, u","), 1}));
  EXPECT_EQ(text[notes[0].targetRange.location], u',');
  EXPECT_EQ(notes[0].excerpt, u"and she knew | that it was late.");

  // Two blanks after the transition word: the insertion point is right after it.
  const std::u16string however = u"However  the plan failed.";
  const auto transition = notesOf(however);
  ASSERT_EQ(transition.size(), 1u);
  // "However" is seven units long, so the point is 7 and not 9, where the next word starts.
  EXPECT_EQ(transition[0].targetRange, (platform::Range16{7, 0}));
}

TEST(FlowReport, GuardsDropNotesOnSignTextButKeepInsertionPoints) {
  // Without the sign words both dialogue notes stand.
  const std::u16string speech = u"He said “No Entry.” she said. Then “No Entry” she said.";
  EXPECT_EQ(notesOf(speech).size(), 2u);

  // On quoted sign text the period note (one unit) goes; the missing comma (an insertion point)
  // touches nothing and stays.
  const std::u16string sign = u"The sign read “No Entry.” she said. The sign read “No Entry” she said.";
  const auto notes = notesOf(sign);
  ASSERT_EQ(notes.size(), 1u);
  // rfind picks the closing quote of the second sentence; the missing comma belongs just before
  // it.
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{static_cast<std::int64_t>(sign.rfind(u'”')), 0}));
}

TEST(FlowReport, ProtectedMarkdownSilencesBlockRulesButNotTheEllipsisRule) {
  const std::u16string text =
      u"She knew, that it was late... Then `code` ran... and ran... and ran...\n\nThen The plan failed.";
  const auto notes = notesOf(text);
  // The code span silences the comma rule for its whole paragraph, so the comma after "knew" gives
  // nothing. The four ellipses there yield one note, on the first dot of the first. The next
  // paragraph has no code and is checked as usual.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].category, C::rhythmNote);
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{at(text, u"..."), 1}));
  EXPECT_EQ(notes[1].category, C::missingComma);
  EXPECT_EQ(notes[1].targetRange.location, at(text, u"Then The", 4));
}

// The comma patterns are skipped for a sentence without a comma after a verb ending; neither may
// match such a sentence, whatever unit ends the verb.
TEST(FlowReport, VerbCommaShortcutNeverSkipsAPossibleMatch) {
  const std::vector<std::u16string> verbs = {u"wondered", u"knew",  u"knows",   u"know",     u"thought",
                                             u"thinks",   u"think", u"realized", u"realizes", u"noticed",
                                             u"notices",  u"saw",   u"see",      u"sees"};
  int matched = 0;
  for (const char16_t last : testing::shortcutProbeUnits()) {
    // Swaps the last letter of the verb for the probe unit, as the loop below does for each listed
    // verb, so each unit is tried in 15 sentences.
    std::vector<std::u16string> sentences = {u"If you se" + std::u16string(1, last) + u", Mara tell him."};
    for (const std::u16string& verb : verbs) {
      sentences.push_back(u"She " + verb.substr(0, verb.size() - 1) + last + u", that it was late.");
    }
    for (const std::u16string& sentence : sentences) {
      // The check runs one way: a pattern match requires the shortcut to say yes. A yes without a
      // match is allowed, as it only means the patterns are run in vain.
      if (verbCommaObjectClausePattern->hasMatch(sentence) || seeCommaPattern->hasMatch(sentence)) {
        ++matched;
        EXPECT_TRUE(hasCommaAfterVerbEnding(sentence)) << platform::utf16ToUtf8(sentence);
      }
    }
  }
  // Guards against an empty success: if no sentence matched, the expectation inside the loop would
  // not run at all.
  EXPECT_GT(matched, 20);
  // Here the commas follow "on" and "him", so the shortcut must say no; otherwise answering yes to
  // everything would pass.
  EXPECT_FALSE(hasCommaAfterVerbEnding(u"\u201CGo on,\u201D she told him, calm and quiet."));
}

}  // namespace
}  // namespace wrenloft
