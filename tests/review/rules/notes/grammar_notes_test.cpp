// Grammar notes: a tense that shifts inside a sentence, and pronouns that may point to more than
// one person.

#include "review/rules/notes/grammar_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::ProofreadEngine {
namespace {

using Kind = ClaritySignalKind;

// Keeps the order of the signals, so a table row also checks that a tense shift comes before
// pronoun blur.
std::vector<Kind> kinds(const std::vector<ClaritySignal>& signals) {
  std::vector<Kind> out;
  for (const auto& s : signals) out.push_back(s.kind);
  return out;
}

TEST(GrammarNotes, FindsTenseShiftsAndPronounBlur) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::vector<Kind> expected;
  };
  // Pronoun blur needs two different actors and a pronoun. Dropping either one silences it, as
  // does naming Grandma twice. In "Oh Grandma, Auntie said" the oath shape removes Grandma, which
  // leaves one actor for "she".
  const std::vector<Case> cases = {
      {"a present verb then a past one", u"She walks to the door and sat down.", {Kind::tenseShift}},
      {"two actors and a pronoun", u"Grandma told Auntie that he was late.", {Kind::pronounBlur}},
      {"a fixed shape with the known names", u"Marta told Tobias that he was late.", {Kind::pronounBlur}},
      {"three-letter capitalised words are no actors", u"Ann told Bob that he was late.", {}},
      {"two names but no pronoun", u"Grandma told Auntie the news.", {}},
      {"one name repeated", u"Grandma told Grandma that she was late.", {}},
      {"a quoted oath drops every actor", u"\u201COh God,\u201D Grandma told Auntie, and she left.", {}},
      {"an oath shape around the word drops it", u"Oh Grandma, Auntie said she would come.", {}},
      {"both notes, tense shift first", u"Grandma walks to Auntie and sat with her.", {Kind::tenseShift, Kind::pronounBlur}},
      {"an empty text", u"", {}},
  };
  // The rows must hold in both modes, so these notes do not depend on the choice between them. The
  // trace names the row when a comparison fails.
  for (WritingReviewMode mode : {WritingReviewMode::strict, WritingReviewMode::voicePreservation}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.behaviour);
      EXPECT_EQ(kinds(grammarNotes(c.text, 40, mode)), c.expected);
    }
  }
}

TEST(GrammarNotes, SignalCoversTheSentenceAndNamesItsOffset) {
  const std::u16string text = u"She walks to the door and sat down.";
  const auto signals = grammarNotes(text, 120, WritingReviewMode::naturalistic);
  ASSERT_EQ(signals.size(), 1u);
  // The range is a start and a length in the whole document: the sentence starts at the offset 120
  // passed in and covers its 35 units, period included.
  EXPECT_EQ(signals[0].targetRange, (platform::Range16{120, static_cast<std::int64_t>(text.size())}));
  // The id repeats the kind and the start. Its remaining part is not pinned, so the check stops at
  // the prefix.
  EXPECT_TRUE(signals[0].id.starts_with(u"grammar-tenseShift-120-"));
  EXPECT_EQ(signals[0].severity, ClaritySignalSeverity::worthALook);
  EXPECT_EQ(signals[0].title, u"Verb tense may shift inside this sentence.");
  EXPECT_FALSE(signals[0].seenNear.has_value());
}

// The first two words are part of the oath itself. Grandma is not, yet an oath elsewhere in the
// text makes the answer true for her as well, which is how a single "Oh God" in the table above
// drops both actors.
TEST(GrammarNotes, InterjectionWordsAreOathsAroundTheWordOrAnywhereInTheText) {
  EXPECT_TRUE(isInterjectionWord(u"God", u"Oh God, not again."));
  EXPECT_TRUE(isInterjectionWord(u"Jesus", u"Jesus Christ, she said."));
  EXPECT_TRUE(isInterjectionWord(u"Grandma", u"\u201CFor Christ's sake,\u201D Grandma said."));
  EXPECT_FALSE(isInterjectionWord(u"Grandma", u"Grandma said it twice."));
}

}  // namespace
}  // namespace wrenloft::ProofreadEngine
