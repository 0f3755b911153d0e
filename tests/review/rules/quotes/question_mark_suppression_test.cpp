/*
 * Tests the checks that decide when a suggested question mark should be held back. Separate tests
 * cover finding the sentence around a hit, recognising a period inside a file name or number, and
 * recognising a label read out by an object. A table then covers the named reasons for a question
 * and its sentence, and the last test checks the combined decision on whole texts.
 */
#include "review/rules/quotes/question_mark_suppression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using platform::Range16;
using rule_tables::at;
using rule_tables::utf8;

// The span starts right after the previous terminator, so a blank there belongs to it, as in "
// Where is it?". After a line break there is no such blank. The search backwards begins before the
// location: with the hit on the period of "Wait." the span is "Wait." and does not start behind
// that period.
TEST(SentenceSpanAround, RunsFromThePreviousTerminatorThroughTheNextOne) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string hit;
    std::u16string sentence;
  };
  const std::vector<Case> cases = {
      {"a hit that ends with '?' ends the span there", u"He left. Where is it? Then.", u"is it?",
       u" Where is it?"},
      {"the last sentence without a terminator runs to the text end", u"Go. and then we", u"then",
       u" and then we"},
      {"a hit right after a line break starts at the hit", u"One.\nTwo three.", u"Two",
       u"Two three."},
      {"a carriage return ends the span before", u"One\r\nTwo three", u"three", u"Two three"},
      {"the unit at the location is not examined", u"Wait. Now.", u".", u"Wait."},
  };
  for (const Case& c : cases) {
    const Range16 span = sentenceSpanAround(at(c.text, c.hit, 1), c.hit.size(), c.text);
    EXPECT_EQ(c.text.substr(span.location, span.length), c.sentence) << c.behaviour;
  }
  // A hit at the start of a text and past its end stays inside the text.
  EXPECT_EQ(sentenceSpanAround(0, 0, u"Hi there."), (Range16{0, 9}));
  // Location 40 lies beyond a text of 9 units and is pulled back to its end. The search backwards
  // then finds the period at 2, which gives start 3 and length 6.
  EXPECT_EQ(sentenceSpanAround(40, 5, u"Hi. there"), (Range16{3, 6}));
}

// The hit has to end with the period, and what comes after that period decides. A negative
// location or an empty hit is answered with false instead of being moved into range.
TEST(FileNameLikeWord, HoldsOnlyForThePeriodInsideAFileNameOrNumber) {
  const std::u16string text = u"Open notes.txt and read 3.14 now. End.";
  // The period is at 10, so a length of 11 makes it the last unit of the hit, with "txt"
  // following.
  EXPECT_TRUE(isFileNameLikeWord(0, at(text, u".txt") + 1, text));
  EXPECT_TRUE(isFileNameLikeWord(at(text, u"3."), 2, text));
  EXPECT_FALSE(isFileNameLikeWord(at(text, u"now."), 4, text)) << "a blank follows the period";
  EXPECT_FALSE(isFileNameLikeWord(at(text, u"End."), 4, text)) << "the period ends the text";
  EXPECT_FALSE(isFileNameLikeWord(at(text, u"notes"), 5, text)) << "the hit ends in a letter";
  EXPECT_FALSE(isFileNameLikeWord(-1, 3, text));
  EXPECT_FALSE(isFileNameLikeWord(3, 0, text));
  EXPECT_FALSE(isFileNameLikeWord(0, 1, u".x")) << "no unit before the period";
  EXPECT_FALSE(isFileNameLikeWord(0, 2, u"a._")) << "nothing fits the extension";
}

// Two paths lead to a readout: an object such as a sign or page in the sentence, or a readout verb
// directly before the quote, as in "It flashed". On both the label must be in capitals and long
// enough: "OUT" is refused, "KEEP OUT" is accepted.
TEST(DisplayReadoutContext, NeedsAnAllCapsQuotedLabelThatAnObjectReadsOut) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"a sign over the door read it", u"The sign over the door read \u201CEXIT ONLY\u201D.", true},
      {"whispered words are no readout", u"She whispered \u201CEXIT ONLY\u201D.", false},
      {"the label is not all capitals", u"The sign read \u201CExit only\u201D.", false},
      {"a readout verb right before the quote", u"It flashed \"NO SIGNAL\" twice.", true},
      {"page and a number then said", u"Page 4 of the form said \u201CVOID COPY\u201D.", true},
      {"a readout verb right before the quote, the object a sentence back",
       u"A sign. It read \u201CKEEP OUT\u201D.", true},
      {"three letters are too few", u"The sign read \u201COUT\u201D.", false},
  };
  for (const Case& c : cases) {
    // Places the location on the second character of the label. In the "NO SIGNAL" row the quote
    // is at 11, so the location is 13, the letter O.
    const int64_t inside = static_cast<int64_t>(c.text.find_first_of(u"\u201C\"")) + 2;
    EXPECT_EQ(isDisplayReadoutContext(inside, c.text), c.expected) << c.behaviour;
  }
  // A line without an opening quote at or before the location is never a readout.
  const std::u16string noQuote = u"The sign read EXIT ONLY.\n\u201CGO\u201D";
  // The only quotation starts on the next line, after the location, and must not be picked up by
  // looking ahead.
  EXPECT_FALSE(isDisplayReadoutContext(at(noQuote, u"EXIT"), noQuote));
  EXPECT_FALSE(isDisplayReadoutContext(-3, noQuote));
}

// The result is the name of the first test that holds, so the order of the tests is part of the
// behaviour: a sentence with both a which clause and "the sign read" must report the which clause.
// Rows with "x" as the question leave the decision to the sentence. The "Look out" rows do the
// reverse, keeping the command and changing only whether the sentence contains quoted speech. An
// empty reason means nothing suppresses the question mark.
TEST(QuestionMarkSuppressionReason, FirstHoldingTestGivesTheReason) {
  struct Case {
    const char* behaviour;
    std::u16string question;
    std::u16string sentence;
    std::optional<std::u16string> reason;
  };
  const std::vector<Case> cases = {
      {"tag, comma and which clause", u"x",
       u"\u201CI'm leaving,\u201D she said, which surprised everyone?",
       u"quotedSpeechTagWhichClause"},
      {"which clause wins over a sign that reads", u"x",
       u"\u201CFine,\u201D he said, which the sign read?", u"quotedSpeechTagWhichClause"},
      {"a question cut by a comma before a tag", u"x",
       u"\u201CWhere are you going,\u201D she said.", u"quotedQuestionFragmentNarration"},
      {"asked, then a comma-ended quoted question and 'and'", u"x",
       u"She asked, \u201CWhere did it go,\u201D and looked away.",
       u"quotedQuestionFragmentNarration"},
      {"a reported question", u"x", u"She asked what time it was.",
       u"narratorQuestionMarkOverreach"},
      {"a question word, comma and thought", u"x", u"Why now, she thought.",
       u"narratorQuestionMarkOverreach"},
      {"narration that opens with a participle", u"x", u"Trying the door again.",
       u"narratorQuestionMarkOverreach"},
      {"the rest of a sentence after a quoted title", u"x",
       u"\u201D is the question everyone asks.", u"quotedTitleQuestionRemainder"},
      {"a quoted question named as a title", u"x", u"The essay called \u201CWho Are We?\u201D won.",
       u"titleLikeQuotedQuestion"},
      {"a subjectless remainder", u"x", u"is better than nothing.",
       u"subjectlessQuotedTitleRemainder"},
      {"a capitalised subjectless remainder is not", u"x", u"Is better than nothing.",
       std::nullopt},
      {"a closing quote and an asked tag", u"x", u"\u201D she asked quietly.",
       u"quotedQuestionDialogueTagRemainder"},
      {"a which question", u"\u201CWhich one?\u201D", u"Which one?", u"whichClause"},
      {"a command", u"Don't move", u"Don't move.", u"imperativeNotDirectQuestion"},
      {"a definition", u"what is is", u"What is is.", u"definitionNotDirectQuestion"},
      {"a quoted all-caps label", u"x", u"The sign read \u201CSTOP\u201D and he stopped.",
       u"artifactQuote"},
      {"a sign that reads something", u"x", u"The label printed on it marked the box.",
       u"artifactQuote"},
      {"a command in a sentence with quoted speech", u"Look out", u"\u201CLook out\u201D she said.",
       u"quotedImperative"},
      {"the same command without quoted speech", u"Look out", u"Look out now.", std::nullopt},
      {"an ordinary question", u"Where did you go.", u"Where did you go.", std::nullopt},
      {"a letter that folds to an ASCII one", u"x", u"The \u017Fign read it.", u"artifactQuote"},
      {"capitals fold like the patterns do", u"x", u"SHE ASKED WHAT TIME IT WAS.",
       u"narratorQuestionMarkOverreach"},
  };
  for (const Case& c : cases) {
    const std::optional<std::u16string_view> reason =
        questionMarkSuppressionReason(c.question, c.sentence);
    EXPECT_EQ(reason.has_value(), c.reason.has_value()) << c.behaviour;
    // The presence check above reports a mismatch without stopping the loop, so the values are
    // read only when both exist; dereferencing an empty optional is undefined.
    if (reason && c.reason) {
      EXPECT_EQ(*reason, *c.reason) << c.behaviour << ": " << utf8(*reason);
    }
  }
}

TEST(SuppressedQuestionMarkHit, CombinesFileNamesReadoutsAndReasons) {
  const std::u16string fileName = u"Where is it? config.json";
  // The range covers 20 units and ends with the period before "json", so the file name test
  // applies even though the text opens with a real question.
  EXPECT_TRUE(isSuppressedQuestionMarkHit({0, at(fileName, u".json") + 1}, u"Where", fileName));

  const std::u16string readout = u"The screen said \u201CWHERE NOW?\u201D";
  EXPECT_TRUE(isSuppressedQuestionMarkHit({at(readout, u"WHERE"), 10}, u"WHERE NOW?", readout));

  // The hit covers only the reported clause from "what" on. "She asked" has to come from the
  // sentence found around the hit, so this case fails if the question is judged alone.
  const std::u16string reported = u"He left. She asked what time it was. Then";
  EXPECT_TRUE(
      isSuppressedQuestionMarkHit({at(reported, u"what"), 16}, u"what time it was.", reported));

  // The counterpart to the case above, with the same surroundings but a direct question: no file
  // name, readout or reason applies, so the hit must stay.
  const std::u16string question = u"He left. Where did you go. Then";
  EXPECT_FALSE(
      isSuppressedQuestionMarkHit({at(question, u"Where"), 17}, u"Where did you go.", question));
}

}  // namespace
}  // namespace wrenloft
