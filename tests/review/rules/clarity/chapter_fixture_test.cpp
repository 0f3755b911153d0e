#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/unicode/utf.h"
#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/notes/name_drift_text.h"
#include "review/rules/notes/proofread_notes.h"
#include "review/rules/text/review_orderings.h"

// One short chapter with known name spellings and known clarity problems, read from a fixture
// file, run through the name counts, the proofread notes and the clarity signals as the review
// reports run them, each list in its report order.
namespace wrenloft {
namespace {

using K = ClaritySignalKind;
using S = ClaritySignalSeverity;

// The chapter begins this far into the document, after earlier chapters.
constexpr std::int64_t kBase = 1000;

std::u16string chapter() {
  std::ifstream file(std::string(WRENLOFT_TEST_DATA_DIR) + "/fixtures/ferry_chapter.md", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::optional<std::u16string> text = platform::utf8ToUtf16(bytes.str());
  EXPECT_TRUE(text.has_value() && !text->empty()) << "fixture missing or not UTF-8";
  return text.value_or(u"");
}

// The document range of the `occurrence`-th (0-based) appearance of `phrase` in the chapter.
platform::Range16 at(std::u16string_view text, std::u16string_view phrase, int occurrence = 0) {
  size_t found = text.find(phrase);
  for (int i = 0; i < occurrence && found != std::u16string_view::npos; ++i) found = text.find(phrase, found + 1);
  EXPECT_NE(found, std::u16string_view::npos) << "missing phrase";
  return {kBase + static_cast<std::int64_t>(found), static_cast<std::int64_t>(phrase.size())};
}

// The start, in the document, of the paragraph that begins with `opening`.
std::int64_t paragraphAt(std::u16string_view text, std::u16string_view opening) {
  return at(text, opening).location;
}

TEST(ChapterFixture, NameFormsCountInTheirDominantOrder) {
  const std::u16string text = chapter();
  const NameFormCounts counts = NameDriftText(text).nameFormCounts({}, true, false);
  std::vector<NameCount> sorted(counts.begin(), counts.end());
  sortNameCounts(sorted);
  // "Tobin Vale" recurs as a two-word name and is not counted; "Tobin’s" counts as "Tobin";
  // "Yes", "She" and "The" are never names; the heading's words are capitalised forms too.
  const std::vector<NameCount> expected{
      {u"Tobin", 3},     {u"Chapter", 1}, {u"Grayhaven", 1}, {u"Greyhaven", 1}, {u"Harbor", 1},
      {u"Ilse", 1},      {u"Marlow", 1},  {u"Pick", 1},      {u"Seven", 1},     {u"Tobyn", 1}};
  EXPECT_EQ(sorted, expected);
}

TEST(ChapterFixture, ProofreadNotesComeDedupedInLocationOrder) {
  const std::u16string text = chapter();
  const std::vector<ProofreadSelectionNote> notes =
      ProofreadEngine::proofreadNotes(text, kBase, WritingReviewMode::strict);

  const std::u16string_view quote =
      u"\u201CYes, sir, that would be the last ferry north tonight, and the fare is four coins, is that what "
      u"you are here for?\u201D";
  const struct {
    std::u16string_view title;
    platform::Range16 range;
    ReviewImportance importance;
  } expected[] = {
      {u"Capitalization consistency", at(text, u"Harbor"), ReviewImportance::worthALook},
      // The fixed run-on line and the general rule meet on one span; one note survives.
      {u"Dialogue run-on", at(text, quote), ReviewImportance::worthALook},
      {u"Optional comma breathing", at(text, u"sat on the bench holding the rope though"), ReviewImportance::minor},
      {u"Optional trim", at(text, u"ten minutes from now"), ReviewImportance::minor},
      {u"Name consistency", at(text, u"Grayhaven"), ReviewImportance::worthALook},
  };
  ASSERT_EQ(notes.size(), std::size(expected));
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].title, expected[i].title) << i;
    EXPECT_EQ(notes[i].targetRange, expected[i].range) << i;
    EXPECT_EQ(notes[i].importance, expected[i].importance) << i;
  }
  EXPECT_EQ(notes[2].excerpt, u"sat on the bench holding the rope though");
  // The excerpt is the whole target's: each line feed a space of its own.
  EXPECT_TRUE(notes[0].excerpt.starts_with(u"# Chapter Seven  Tobin Vale reached the Harbor"));
  EXPECT_TRUE(notes[0].excerpt.ends_with(u"..."));

  // Voice preservation keeps the rhythm and consistency notes only.
  std::vector<std::u16string> voiceTitles;
  for (const ProofreadSelectionNote& note :
       ProofreadEngine::proofreadNotes(text, kBase, WritingReviewMode::voicePreservation)) {
    voiceTitles.push_back(note.title);
  }
  EXPECT_EQ(voiceTitles, (std::vector<std::u16string>{u"Capitalization consistency", u"Optional comma breathing",
                                                      u"Name consistency"}));
}

// As the Flow notes walk a section: every line is a passage of its own, the lists are joined and
// sorted in the report order (severity, location, kind).
TEST(ChapterFixture, ClaritySignalsPerParagraphInReportOrder) {
  const std::u16string text = chapter();
  std::vector<ClaritySignal> found;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    for (ClaritySignal& signal :
         ClaritySignalEngine::signals(std::u16string_view(text).substr(start, end - start),
                                      kBase + static_cast<std::int64_t>(start), WritingReviewMode::strict,
                                      LineEditScope::selection)) {
      found.push_back(std::move(signal));
    }
    start = end + 1;
  }
  stableSortBy(found, claritySignalReportOrder);

  const std::int64_t harbor = paragraphAt(text, u"Tobin Vale reached");
  const std::int64_t ferry = paragraphAt(text, u"He grabbed the coffee");
  const std::int64_t students = paragraphAt(text, u"The students lined up");
  const struct {
    K kind;
    S severity;
    std::int64_t location;
  } expected[] = {
      // The crowded ferry beat: 39 words, six actions, three body words, three actors.
      {K::actionChain, S::strong, ferry},
      {K::physicalBlocking, S::strong, ferry},
      {K::subjectDrift, S::strong, ferry},
      // The harbour paragraph: six determiner-led props and three repeated names.
      {K::objectOverload, S::worthALook, harbor},
      {K::repeatedConcept, S::worthALook, harbor},
      {K::directionDrift, S::worthALook, ferry},
      {K::objectOverload, S::worthALook, ferry},
      {K::pressureCompression, S::worthALook, ferry},
      {K::pronounBlur, S::worthALook, ferry},
      // Shifting head counts: the scene signal suppresses the paragraph's object load.
      {K::countLogic, S::worthALook, students},
      {K::pressureCompression, S::worthALook, students},
  };
  ASSERT_EQ(found.size(), std::size(expected));
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].kind, expected[i].kind) << i;
    EXPECT_EQ(found[i].severity, expected[i].severity) << i;
    EXPECT_EQ(found[i].targetRange.location, expected[i].location) << i;
    EXPECT_EQ(found[i].seenNear.has_value(), found[i].kind == K::countLogic) << i;
  }
  EXPECT_EQ(found[9].seenNear, u"The students lined up: nineteen at the gate, then twenty-one on...");
  const size_t studentsStart = static_cast<size_t>(students - kBase);
  const size_t studentsLength = text.find(u'\n', studentsStart) - studentsStart;
  EXPECT_EQ(found[9].id, platform::asciiToUtf16("countLogic-" + std::to_string(students) + "-" +
                                                std::to_string(studentsLength)));
}

}  // namespace
}  // namespace wrenloft
