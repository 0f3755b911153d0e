/*
 * Checks the strategies that split a long sentence at a connector, join short ones, or tie a
 * spoken warning to an action already underway. Each strategy takes a text, in some cases with a
 * compiled pattern, phrases or a lead-in, and returns candidates that hold the whole edited text.
 * The tests reduce candidates to those texts with editedTexts, and an empty list means that the
 * strategy declined. Neighbouring rows often differ by a word or two, to pin the word counts at
 * which a split is allowed.
 */
#include "review/rules/splits/clause_strategies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::LineEditEngine {
namespace {

// The three groups are the head with its opener, the connector and the tail. The anchor means that
// a text starting with Mostly does not match, and the greedy head makes the last comma and
// connector the boundary.
const platform::BuiltinRegex kSubordinate{uR"re((?is)^((?:until|before|while|once)\s+.+)(,\s+and\s+)(.+)$)re"};
const platform::BuiltinRegex kBoundary{uR"re((?is)^(.+)(,\s+and\s+)(.+)$)re"};
// The boundary starts at the blank, so a comma before it stays in the head and has to be dropped
// by the strategy. The lazy head stops at the first such connector.
const platform::BuiltinRegex kBlankLedBoundary{uR"re((?is)^(.+?)(\s+and\s+)(.+)$)re"};
// The first two groups are sentences without an inner period; the third takes all the rest, so at
// least three parts are needed.
const platform::BuiltinRegex kJoin{uR"re((?is)^([^.]+\.)\s+([^.]+\.)\s+(.+)$)re"};

// Leaves the notes out of the comparison, so the wording of kNote has no effect on the expected
// lists.
std::vector<std::u16string> editedTexts(const std::vector<Candidate>& candidates) {
  std::vector<std::u16string> out;
  for (const Candidate& candidate : candidates) out.push_back(candidate.editedText);
  return out;
}

const Notes kNote{u"note"};

TEST(ClauseStrategies, SubordinateClauseSplitNeedsSevenHeadWords) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> edited;
  };
  // The opener is not counted and is dropped from the result: after While, the lamp flickered near
  // the old door gives seven words, and without old there are six. A question mark that ends the
  // head is replaced by the period, not followed by it.
  const std::vector<Case> cases{
      {"six words after While", u"While the lamp flickered near the door, and she left the room quietly.", {}},
      {"seven words after While",
       u"While the lamp flickered near the old door, and she left the room quietly.",
       {u"the lamp flickered near the old door. She left the room quietly."}},
      {"a leading mostly goes too",
       u"Mostly until the lamp flickered near the old door, and she left the room quietly.", {}},
      {"head already ending in a question mark gets one full stop",
       u"Once the lamp flickered near the old door and why?, and she left the room quietly.",
       {u"the lamp flickered near the old door and why. She left the room quietly."}},
      {"tail needs four words", u"While the lamp flickered near the old door, and she left.", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editedTexts(subordinateClauseSplit(c.text, *kSubordinate, std::nullopt, kNote)), c.edited) << c.name;
  }
  // A lead-in counts toward the tail's words.
  EXPECT_EQ(editedTexts(subordinateClauseSplit(u"While the lamp flickered near the old door, and everyone left.",
                                               *kSubordinate, u"Jonah saw", kNote)),
            (std::vector<std::u16string>{u"the lamp flickered near the old door. Jonah saw everyone left."}));
}

TEST(ClauseStrategies, ConnectorPhraseSplitFindsPhrasesAndConnectorInAnyCase) {
  // The connector occurs twice, in capitals and in lower case. The split is made at the first, and
  // the later one stays in the tail. The opening But is dropped as well, which leaves a lower-case
  // start.
  const std::u16string text =
      u"But the Blue Folder stays with the vendor packet, BUT the invoice stack goes to Legal by noon, but later.";
  const std::vector<std::u16string_view> phrases{u"blue folder", u"vendor packet", u"invoice stack", u"legal"};
  EXPECT_EQ(editedTexts(connectorPhraseSplit(text, phrases, u", but ", kNote)),
            (std::vector<std::u16string>{
                u"the Blue Folder stays with the vendor packet. The invoice stack goes to Legal by noon, but later."}));
  // Each listed phrase must occur in the text: blue folder does, but red folder does not, so there
  // is no split. The next check has the phrases but not the connector.
  EXPECT_TRUE(connectorPhraseSplit(text, {u"blue folder", u"red folder"}, u", but ", kNote).empty());
  EXPECT_TRUE(connectorPhraseSplit(text, phrases, u", so ", kNote).empty());
  // The connector's other words stay in the tail.
  EXPECT_EQ(editedTexts(connectorPhraseSplit(u"The draft lists three screens for the order, but if none of them loads "
                                             u"we stop.",
                                             {u"draft"}, u", but if ", kNote)),
            (std::vector<std::u16string>{u"The draft lists three screens for the order. If none of them loads we stop."}));
  // Three words before the connector are too few.
  EXPECT_TRUE(connectorPhraseSplit(u"The draft lists, but the screens never load at all.", {u"draft"}, u", but ", kNote)
                  .empty());
}

TEST(ClauseStrategies, BoundarySplitLeadInsSubjectsAndCommas) {
  struct Case {
    const char* name;
    // A reference to one of the patterns at the top, which outlive the table.
    const platform::BuiltinRegex& pattern;
    std::u16string text;
    std::optional<std::u16string_view> leadIn;
    bool borrowsSubject;
    std::vector<std::u16string> edited;
  };
  // The first head, from She to stairs, has eight words, and adding narrow makes nine. A borrowed
  // subject is a name from the head put before still: Mara is taken, while When and she are passed
  // over. Without a name, or with a comma after still, the tail keeps its own words and gets a
  // capital.
  const std::vector<Case> cases{
      {"eight head words are too few", kBoundary, u"She carried the lamp up the old stairs, and the door swung open.",
       std::nullopt, false, {}},
      {"nine head words", kBoundary, u"She carried the lamp up the old narrow stairs, and the door swung open wide.",
       std::nullopt, false, {u"She carried the lamp up the old narrow stairs. The door swung open wide."}},
      {"a lead-in makes a three-word tail enough", kBoundary,
       u"She carried the lamp up the old narrow stairs, and the door opened.", u"That made", false,
       {u"She carried the lamp up the old narrow stairs. That made the door opened."}},
      {"borrowed subject skips the opener When", kBoundary,
       u"When Mara carried the lamp up the old narrow stairs, and still the door stayed shut tight.", std::nullopt,
       true, {u"When Mara carried the lamp up the old narrow stairs. Mara still the door stayed shut tight."}},
      {"no name to borrow", kBoundary,
       u"When she carried the lamp up the old narrow stairs, and still the door stayed shut tight.", std::nullopt,
       true, {u"When she carried the lamp up the old narrow stairs. Still the door stayed shut tight."}},
      {"still followed by a comma borrows nothing", kBoundary,
       u"When Mara carried the lamp up the old narrow stairs, and still, the door stayed shut tight.", std::nullopt,
       true, {u"When Mara carried the lamp up the old narrow stairs. Still, the door stayed shut tight."}},
      {"a comma before a blank-led boundary is dropped", kBlankLedBoundary,
       u"She carried the lamp up the old narrow stairs, and the door swung open wide.", std::nullopt, false,
       {u"She carried the lamp up the old narrow stairs. The door swung open wide."}},
  };
  for (const Case& c : cases) {
    // The fourth argument is false for the whole table, so these rows say nothing about the other
    // setting.
    EXPECT_EQ(editedTexts(boundarySplit(c.text, *c.pattern, c.leadIn, false, c.borrowsSubject, kNote)), c.edited)
        << c.name;
  }
}

TEST(ClauseStrategies, ThreePartJoinLowersTheSecondSentence) {
  // The first period gives way to the joining word and the second sentence loses its capital. The
  // third sentence is carried over as it stands.
  EXPECT_EQ(editedTexts(threePartJoin(u"Mara said it was fine. The copier jammed again. Everyone left.", *kJoin,
                                      u"while", kNote)),
            (std::vector<std::u16string>{u"Mara said it was fine while the copier jammed again. Everyone left."}));
}

TEST(ClauseStrategies, WarningBeatsMergeOneAtATime) {
  const std::u16string beat = u"\u201CDon't touch that,\u201D Mara said. Jonah was already reaching for the switch.";
  // Two beats in one text, the first in curly quotes and the second in straight ones, with a
  // sentence between them.
  const std::u16string text = beat + u" The lights dimmed. \"Stop,\" Nina said. Owen was already halfway out.";
  // The single merge changes the first beat and leaves the second as it was.
  EXPECT_EQ(editedTexts(warningBeatMerge(text)),
            (std::vector<std::u16string>{u"\u201CDon't touch that,\u201D Mara said, while Jonah was already reaching "
                                         u"for the switch. The lights dimmed. \"Stop,\" Nina said. Owen was already "
                                         u"halfway out."}));
  // One candidate per beat, each made from the original text, so the second candidate still has
  // the first beat unmerged.
  const std::vector<Candidate> each = warningBeatMergesInText(text);
  // Asserted before the second candidate is read, since an index past the end of a vector is
  // undefined.
  ASSERT_EQ(each.size(), 2u);
  EXPECT_EQ(each[1].editedText,
            beat + u" The lights dimmed. \"Stop,\" Nina said, while Owen was already halfway out.");
  EXPECT_EQ(each[1].changes, (Notes{u"Merged the warning with the already-underway action."}));
}

TEST(ClauseStrategies, AlreadyUnderwayNeedsTheVerbRightAfterTheTag) {
  // The warning is recognized without its apostrophe, and in the next check with a curly one.
  EXPECT_EQ(editedTexts(alreadyUnderwayCandidates(u"\"Dont move,\" Mara said, dragging the chair to the door.")),
            (std::vector<std::u16string>{u"\"Dont move,\" Mara said, already dragging the chair to the door."}));
  EXPECT_EQ(editedTexts(alreadyUnderwayCandidates(u"\u201CDon\u2019t move,\u201D Mara said, shoving the desk.")),
            (std::vector<std::u16string>{u"\u201CDon\u2019t move,\u201D Mara said, already shoving the desk."}));
  // The word already is not added twice, and a text that has a tag before the opening quote is
  // left alone.
  EXPECT_TRUE(alreadyUnderwayCandidates(u"\"Don't move,\" Mara said, already dragging the chair.").empty());
  EXPECT_TRUE(alreadyUnderwayCandidates(u"She said, \"Don't move,\" Mara said, dragging the chair.").empty());
}

}  // namespace
}  // namespace wrenloft::LineEditEngine
