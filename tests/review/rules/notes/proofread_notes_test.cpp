/*
 * Pins the notes a proofreading pass attaches to a selection: which rule fires, where its range
 * lies, and which notes survive the merge. Single rules are tested directly with small texts, and
 * the full pass is tested for how the mode filters them and how duplicates fold together. Rules
 * receive the selection's offset in the document and add it to the positions they find, so
 * expected ranges are offset plus local index. Results come back in sorted order, which the title
 * lists check along with their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/notes/proofread_notes.h"

namespace wrenloft::ProofreadEngine {
namespace {

using M = WritingReviewMode;

// Keeps the order of the notes, so comparing the result with a list also checks the sorting.
std::vector<std::u16string> titlesOf(const std::vector<ProofreadSelectionNote>& notes) {
  std::vector<std::u16string> titles;
  for (const ProofreadSelectionNote& note : notes) titles.push_back(note.title);
  return titles;
}

// A quoted line with exactly `inside` characters between its quote marks.
std::u16string quoted(std::u16string_view body, size_t inside) {
  // Only pads, never cuts, so the body must not be longer than `inside`. The marks come on top: 70
  // inside makes 72 units in all.
  std::u16string text(body);
  while (text.size() < inside) text += u'x';
  return u"\u201C" + text + u"\u201D";
}

// An empty selection must yield an empty list even in the strictest mode tried here.
TEST(ProofreadNotes, EmptyTextGivesNoNotes) { EXPECT_TRUE(proofreadNotes(u"", 0, M::strict).empty()); }

TEST(ProofreadNotes, DialogueRunOnCountsCommasAndConnectorsWithTheirBlanks) {
  const struct {
    const char* name;
    std::u16string text;
    bool note;
  } cases[] = {
      {"two commas", quoted(u"Well, I went, ", 70), true},
      {"one comma, no connector", quoted(u"Well, I went ", 70), false},
      {"one comma and one connector", quoted(u"Well, I went and ", 70), true},
      {"two connectors", quoted(u"I went and came but ", 70), true},
      {"69 characters inside", quoted(u"Well, I went, and, but, ", 69), false},
      {"connector needs blanks", quoted(u"I went and, came and", 70) + u" and", false},
      {"even though is one connector", quoted(u"I went even though ", 70), false},
      {"line feed breaks the span", quoted(u"Well, I went,\n ", 70), false},
      {"straight quote inside", u"\u201C" + quoted(u"Well, I went, \" ", 70).substr(1), false},
      {"straight quotes around", u"\"" + std::u16string(u"Well, I went, ") + std::u16string(60, u'y') + u"\"",
       true},
  };
  // Each text holds one quotation at most that could qualify, so the expected size is 1 or 0.
  for (const auto& c : cases) {
    const std::vector<ProofreadSelectionNote> notes = dialogueRunOnNotes(c.text, 0);
    EXPECT_EQ(notes.size(), c.note ? 1u : 0u) << c.name;
  }
  const std::u16string line = u"He said " + quoted(u"Well, I went, ", 70) + u" and left.";
  // The quotation starts 8 units into the line and the selection at 100, hence 108. The length of
  // 72 shows that the target includes both quote marks.
  const std::vector<ProofreadSelectionNote> notes = dialogueRunOnNotes(line, 100);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{108, 72}));
  EXPECT_EQ(notes[0].title, u"Dialogue run-on");
  EXPECT_EQ(notes[0].importance, ReviewImportance::worthALook);
  // The line is 90 units long, below the 150 tested here, so the excerpt must be the complete
  // line.
  EXPECT_EQ(notes[0].excerpt, line.size() > 150 ? notes[0].excerpt : line);
  // The id carries the document position and length, so the same text at another offset gets
  // another id.
  EXPECT_TRUE(notes[0].id.starts_with(u"proofread-note-108-72-"));
}

TEST(ProofreadNotes, VoicePreservationKeepsOnlyTheRhythmAndConsistencyNotes) {
  // One text triggers four rules from left to right, so the strict list shows them by position.
  // "Harbor" in capitals after a plain "harbor" provides the consistency note.
  const std::u16string text = u"Be back ten minutes from now. " + quoted(u"Well, I went, ", 70) +
                              u" She sat by the harbor holding a cup though. Harbor lights; pick one.";
  const std::vector<std::u16string> strict = titlesOf(proofreadNotes(text, 0, M::strict));
  EXPECT_EQ(strict, (std::vector<std::u16string>{u"Optional trim", u"Dialogue run-on",
                                                 u"Optional comma breathing", u"Capitalization consistency"}));
  // The same text in the other mode loses the trim and the run-on and keeps the order of the rest,
  // so the mode filters notes without changing what the rules find.
  const std::vector<std::u16string> voice = titlesOf(proofreadNotes(text, 0, M::voicePreservation));
  EXPECT_EQ(voice, (std::vector<std::u16string>{u"Optional comma breathing", u"Capitalization consistency"}));
}

TEST(ProofreadNotes, FixedPhrasesGiveOneNoteEach) {
  const std::vector<ProofreadSelectionNote> notes = proofreadNotes(
      u"She was given the name of the class to him. Back ten  minutes from now, and ten minutes from now.", 7,
      M::naturalistic);
  // "ten minutes from now" occurs twice but is noted once, at its first place. The double blank in
  // that first occurrence does not stop the match.
  ASSERT_EQ(titlesOf(notes), (std::vector<std::u16string>{u"Optional word order", u"Optional trim"}));
  // "given" is at 8 in the text and the selection starts at 7, which gives 15. The phrase runs 34
  // units, up to "him" without the full stop.
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{15, 34}));
  EXPECT_EQ(notes[0].importance, ReviewImportance::minor);
  // Local position 49 plus 7 gives 56. The length is 21, not 20, because the target covers the
  // double blank as written.
  EXPECT_EQ(notes[1].targetRange, (platform::Range16{56, 21}));
  EXPECT_EQ(notes[1].message, u"\u201Cfrom now\u201D may be extra here, but this is a line-edit choice.");
}

TEST(ProofreadNotes, FixedRunOnLineSharesItsNoteWithTheGeneralRule) {
  const std::u16string line =
      u"\"Yes, sir, that would be the last train north tonight, and the fare, is that what you are here for?\"";
  const std::vector<ProofreadSelectionNote> notes = proofreadNotes(line, 0, M::strict);
  // This line is caught both by its own fixed phrase and by the general run-on rule. Both produce
  // the same title on the same range, so the merge must leave one note.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].title, u"Dialogue run-on");
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{0, static_cast<std::int64_t>(line.size())}));
}

TEST(ProofreadNotes, CommaBreathingNotesUseTheirOwnExcerpt) {
  const std::u16string text =
      u"Mara sat on the step holding the rope though. Later Tobin stood there wearing a coat though.";
  const std::vector<ProofreadSelectionNote> notes = commaBreathingNotes(text, 0);
  ASSERT_EQ(notes.size(), 2u);
  // The excerpt begins at the verb and leaves out "Mara" and the full stop: it shows the matched
  // words, not the sentence around them.
  EXPECT_EQ(notes[0].excerpt, u"sat on the step holding the rope though");
  EXPECT_EQ(notes[1].excerpt, u"stood there wearing a coat though");
  EXPECT_EQ(notes[1].importance, ReviewImportance::minor);
}

TEST(ProofreadNotes, DedupeKeepsTheFirstAndSortsByLocationImportanceTitle) {
  const auto note = [](std::u16string_view title, std::int64_t location, ReviewImportance importance) {
    // Length, offset and message are held constant, so the notes differ only in what the sort and
    // the merge look at.
    return makeProofreadNote(title, location, 4, 0, u"", u"first", importance);
  };
  std::vector<ProofreadSelectionNote> notes{
      note(u"b", 10, ReviewImportance::minor),      note(u"a", 10, ReviewImportance::minor),
      note(u"Z", 10, ReviewImportance::minor),      note(u"c", 10, ReviewImportance::worthALook),
      note(u"x", 2, ReviewImportance::minor),       note(u"b", 10, ReviewImportance::important)};
  // The last note repeats title "b" at location 10 with a higher importance. Its message is
  // changed so the test can tell which of the two was kept.
  notes.back().message = u"second";
  const std::vector<ProofreadSelectionNote> sorted = dedupeAndSortNotes(notes);
  // Location comes first, so "x" at 2 leads. At 10 the more important "c" precedes the minor
  // notes, and those follow by character code, which puts "Z" before "a".
  EXPECT_EQ(titlesOf(sorted), (std::vector<std::u16string>{u"x", u"c", u"Z", u"a", u"b"}));
  // The earlier minor "b" wins over the later important one: importance is no part of the
  // duplicate test and does not decide which copy stays.
  EXPECT_EQ(sorted.back().message, u"first");
}

TEST(CapitalizationConsistencyNotes, FlagsTheFirstCapitalisedOccurrenceOfAMixedWord) {
  const std::vector<ProofreadSelectionNote> notes = capitalizationConsistencyNotes(
      u"Harbor lights. Then the harbor. Harbor again. THEN the BELL and Bell, then bell; Still, still.", 40);
  // "Harbor" appears capitalised twice and is still noted once. "Then" and "Still" also occur in
  // both forms but are common words, so they add nothing.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{40, 6}));
  // "BELL" at 55 is passed over because it is all capitals, so the note lands on "Bell" at 64.
  EXPECT_EQ(notes[1].targetRange, (platform::Range16{40 + 64, 4}));
  EXPECT_EQ(notes[0].title, u"Capitalization consistency");
  EXPECT_EQ(notes[0].importance, ReviewImportance::worthALook);
  // Three letters or fewer, all capitals and the common words never count.
  EXPECT_TRUE(capitalizationConsistencyNotes(u"Cat and cat. While and while. ABCD abcd.", 0).empty());
}

TEST(NameConsistencyNotes, NeedSpellingTalkAndCloseSpellings) {
  const std::u16string names = u"Grayhaven, then Greyhaven. ";
  // Two nearly equal names are not enough. Until the text also talks about choosing a spelling,
  // the rule stays silent.
  EXPECT_TRUE(nameConsistencyNotes(names, 0).empty());
  const std::vector<ProofreadSelectionNote> notes = nameConsistencyNotes(names + u"Pick one!", 10);
  ASSERT_EQ(notes.size(), 1u);
  // The target is the first of the two spellings, nine letters from local position 0 moved by the
  // offset of 10.
  EXPECT_EQ(notes[0].targetRange, (platform::Range16{10, 9}));
  EXPECT_EQ(notes[0].message, u"These names are very close. Check whether both spellings are intentional.");

  // Every text here contains the talk about spelling, so the counts depend on the words alone.
  // "Corvin" and "Dorvin" are one edit apart and still give nothing, because the first letter has
  // to agree.
  const struct {
    const char* name;
    std::u16string text;
    size_t notes;
  } cases[] = {
      {"first letters differ", u"Corvin and Dorvin. One of us is wrong.", 0},
      {"lengths differ by three", u"Tamsin and Tamsinnnn. One of us is wrong.", 0},
      {"possessive is a spelling", u"Tobin met Tobin's dog. Learns spelling.", 1},
      {"three spellings, one note", u"Tobin, Tobyn, Toben. Pick one.", 1},
      {"common words skipped", u"Still and Stilt. Pick one.", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nameConsistencyNotes(c.text, 0).size(), c.notes) << c.name;
}

TEST(NameConsistencyNotes, SurviveDedupeBesideACapitalisationNote) {
  const std::vector<ProofreadSelectionNote> notes =
      proofreadNotes(u"Tobin and tobin and Tobyn. Pick one.", 0, M::voicePreservation);
  EXPECT_EQ(titlesOf(notes), (std::vector<std::u16string>{u"Capitalization consistency", u"Name consistency"}));
  // Both notes point at the first "Tobin". They survive side by side because their titles differ,
  // so the merge must not compare ranges alone.
  EXPECT_EQ(notes[0].targetRange, notes[1].targetRange);
}

TEST(LevenshteinDistance, CountsCharactersNotUnits) {
  EXPECT_EQ(levenshteinDistance(u"", u"abc"), 3);
  EXPECT_EQ(levenshteinDistance(u"kitten", u"sitting"), 3);
  EXPECT_EQ(levenshteinDistance(u"e\u0301te", u"\u00E9t\u00E9"), 1);
  // The first character is a surrogate pair, and removing it costs one edit, not two.
  EXPECT_EQ(levenshteinDistance(u"\U0001F600a", u"a"), 1);
}

}  // namespace
}  // namespace wrenloft::ProofreadEngine
