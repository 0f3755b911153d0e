/*
 * Checks how a long sentence is cut at joining words such as "and she" or "but they". Candidate
 * boundaries carry a range, a replacement, a score and a flag for the light variant; splitText
 * applies the best one its variant may use and can then search the changed text again. A boundary
 * is dropped when it would leave a sentence that is too short or opens badly, or when it lies near
 * a simile. The small helpers behind these decisions are tested directly at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "review/rules/splits/clunker_untangle_engine.h"

namespace wrenloft::ClunkerUntangleEngine {
namespace {

using Texts = std::vector<std::u16string>;

// An expected nullopt means that no cut was made, which differs from returning the text unchanged.
// The same "and he" sentence appears under two variants, so its differing results come from the
// variant alone.
TEST(UntangleSplit, VariantsApplyTheBestBoundariesInTurn) {
  struct Case {
    const char* name;
    Variant variant;
    std::u16string text;
    std::optional<std::u16string> split;
  };
  // In the equal-scores case the light variant stops after one cut, although "He stayed near the
  // car" would be long enough. In the last case "She ran fast" has three words, one below the
  // minimum of four.
  const std::vector<Case> cases{
      {"and now is light-safe", Variant::light,
       u"The kettle clicked off and now she could finally sit down with the letter.",
       u"The kettle clicked off. Now she could finally sit down with the letter."},
      {"and he has no light split", Variant::light,
       u"Mara dragged the heavy trunk up the stairs and he waited by the door for her.", std::nullopt},
      {"and he gives a clear split", Variant::clear,
       u"Mara dragged the heavy trunk up the stairs and he waited by the door for her.",
       u"Mara dragged the heavy trunk up the stairs. He waited by the door for her."},
      // "but every time" upper-cases the next word's first letter whatever it is.
      {"highest score first, then searched again", Variant::clear,
       u"The radio hissed in the corner of the room and she kept reading the note but every time the wind "
       u"rattled the glass she lost her place.",
       u"The radio hissed in the corner of the room. She kept reading the note. Every time The wind rattled the "
       u"glass she lost her place."},
      {"equal scores split the earlier boundary first", Variant::light,
       u"The porch light flickered twice but she kept walking toward the gate but he stayed near the car.",
       u"The porch light flickered twice. She kept walking toward the gate but he stayed near the car."},
      {"a boundary right after like is never used", Variant::breathier,
       u"The shadows moved across the wall like and then the moon slid behind the clouds again.", std::nullopt},
      {"a boundary near a protected simile is never used", Variant::breathier,
       u"He stared at the old map like the face of god and he wept quietly in the dark.", std::nullopt},
      {"a three-word piece drops the boundary", Variant::breathier,
       u"She ran fast and he followed her down the long hallway to the stairs.", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(splitText(c.variant, c.text), c.split) << c.name;
}

TEST(UntangleSplit, BoundariesComeInRuleOrderThenTextOrder) {
  const std::u16string text =
      u"The hallway was dark and she kept walking toward the door and he followed her with the lamp but they "
      u"never found the key.";
  const std::vector<Boundary> found = boundaries(text);
  // An assertion that ends the test, because the lines below index the first three elements.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].replacement, u". She ");
  EXPECT_EQ(found[1].replacement, u". He ");
  EXPECT_EQ(found[2].replacement, u". They ");
  EXPECT_EQ(found[2].score, 80);
  EXPECT_TRUE(found[2].allowsLight);
  EXPECT_FALSE(found[0].allowsLight);
  // The range takes in the blanks on both sides, nine units here. The replacement ". She " brings
  // its own blank, so the cut leaves no double one.
  EXPECT_EQ(text.substr(static_cast<size_t>(found[0].range.location), static_cast<size_t>(found[0].range.length)),
            u" and she ");
}

TEST(UntangleSplit, EverySentenceOfTheSplitTextCounts) {
  struct Case {
    const char* name;
    std::u16string text;
    size_t boundaries;
  };
  // The four-word minimum holds for each sentence after the cut, not just the two new ones. "She
  // kept walking home" has four words and passes, while "She kept walking" has three and removes
  // the boundary. "Hi there" does the same from an untouched earlier sentence.
  const std::vector<Case> cases{
      {"both sentences long enough", u"First sentence has four words. The hallway was dark and she kept walking home.", 1},
      {"the new sentence is too short", u"First sentence has four words. The hallway was dark and she kept walking.", 0},
      {"an earlier sentence is too short", u"Hi there. The hallway was dark and she kept walking home.", 0},
      {"a later sentence opens with and", u"The hallway was dark and she kept walking home. And then it rained all night.", 0},
      {"a sentence mark inside the captured words", u"The hallway was dark and she kept walking home!", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(boundaries(c.text).size(), c.boundaries) << c.name;
}

// Tidying alone would give "Nothing here splits at all.", yet the answer is nullopt and not that
// text.
TEST(UntangleSplit, SplitEqualToTheTextAfterTidyingIsNone) {
  // Only the tidy step could change this text, and it has no boundary to apply.
  EXPECT_EQ(splitText(Variant::breathier, u"Nothing   here splits at all ."), std::nullopt);
}

TEST(UntangleSplit, TokenisersKeepDigitsAndApostrophes) {
  // A run of marks ends one piece, so the three full stops produce no empty pieces between them.
  EXPECT_EQ(sentencePieces(u"Wait... what?"), (Texts{u"Wait", u"what"}));
  EXPECT_EQ(sentencePieces(u"  no marks at all  "), (Texts{u"no marks at all"}));
  // Tokens come back in lower case, a curly apostrophe stays inside its word, and a digit may
  // start one.
  EXPECT_EQ(wordTokens(u"Don't take it\u2019s 2nd copy"), (Texts{u"don't", u"take", u"it\u2019s", u"2nd", u"copy"}));
}

TEST(UntangleSplit, SimileTouchesAreFoundAroundTheRange) {
  const std::u16string text = u"She moved like a ghost and he followed.";
  // Unit 25 is the "d" of "and", eleven units past the end of "like", so this range is clear of
  // the simile.
  EXPECT_FALSE(touchesSimile({25, 8}, text));
  EXPECT_TRUE(touchesSimile({9, 6}, text));  // the range starts " like "
  EXPECT_TRUE(touchesSimile({14, 3}, text));  // right after " like"
}

}  // namespace
}  // namespace wrenloft::ClunkerUntangleEngine
