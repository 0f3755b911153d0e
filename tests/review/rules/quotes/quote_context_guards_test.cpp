/*
 * Checks three yes-or-no guards that judge a place in a text: whether it lies in code-like
 * quoting, whether a sign or title is being quoted, and whether a question mark belongs to the
 * narration. Each table row names its place by a piece of text, which at turns into an offset; the
 * guard gets that offset with the whole text, and its answer must equal the row's flag. Offsets at
 * the edges and unusual hit lengths are asked directly after the tables.
 */
#include "review/rules/quotes/quote_context_guards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using rule_tables::at;

// The location must occur in the text, because at returns -1 for a piece it cannot find. When the
// piece occurs twice, the first one is used.
struct GuardCase {
  const char* behaviour;
  std::u16string text;
  std::u16string location;  // the guard is asked at the first occurrence of this text
  bool expected;
};

TEST(CodeLikeContext, CodeInAQuoteNeedsACodeLeadInOrAMarker) {
  const std::vector<GuardCase> cases = {
      {"a command with a flag", u"Run \u201Cnpm install --save\u201D first.", u"\u201D", true},
      {"inside the span as well as at its closing quote",
       u"Run \u201Cnpm install --save\u201D first.", u"install", true},
      {"a command alone is not enough", u"He said \u201Cgit status\u201D softly.", u"\u201D",
       false},
      {"the compiler driver after a lead-in about a log",
       u"Paste this log line: \u201Cclang main\u201D", u"\u201D", true},
      {"a file name carries its extension", u"Open \u201Cnotes.txt\u201D.", u"\u201D", true},
      {"a path", u"Look in \"docs/drafts\" today.", u"drafts", true},
      {"plain speech", u"She said \u201Cgo home now\u201D.", u"\u201D", false},
      {"a quote opened on an earlier line", u"\u201Cgit status --short\nand\u201D more", u"\u201D",
       false},
      {"a quote not closed on its line", u"He typed \u201Cnotes.txt and\nmore\u201D", u"notes",
       false},
      {"a curly closing quote after a straight opener needs a straight closer",
       u"Run \"npm i --save\u201D first", u"\u201D", false},
  };
  // The behaviour string is printed on a failure, so each row needs wording that tells it apart
  // from its neighbours.
  for (const GuardCase& c : cases) {
    EXPECT_EQ(isCodeLikeContext(at(c.text, c.location), c.text), c.expected) << c.behaviour;
  }
  // Offsets outside the text answer false instead of reading out of range. The text has 11 units,
  // so 11 is one past its last quote. The third check has a closing quote where the opener should
  // be, so no span starts there.
  EXPECT_FALSE(isCodeLikeContext(-1, u"\u201Cnotes.txt\u201D"));
  EXPECT_FALSE(isCodeLikeContext(11, u"\u201Cnotes.txt\u201D"));
  EXPECT_FALSE(isCodeLikeContext(0, u"\u201Dnotes.txt\u201D"));
}

TEST(SignOrTitleQuote, LooksBackOverTheSentenceSoFar) {
  // The closing quote sits at offset 315, after 15 units of lead-in and 300 of filler. Reading
  // back 180 units reaches offset 135, which is still filler, so the word sign is out of reach.
  const std::u16string longSentence =
      u"The sign said \u201C" + std::u16string(300, u'x') + u"\u201D";
  // Here the closing quote is at offset 115, so 180 units reach back to the start and the cue is
  // found.
  const std::u16string shortSentence =
      u"The sign said \u201C" + std::u16string(100, u'x') + u"\u201D";
  const std::vector<GuardCase> cases = {
      {"a sign said it", u"The sign on the door said \u201CCLOSED\u201D.", u"\u201D", true},
      {"the sign is named a sentence before", u"There was a sign. It said \u201CCLOSED\u201D.",
       u"\u201D", false},
      {"a book called something", u"She read the book called \u201CDune\u201D.", u"\u201D", true},
      {"words written on something", u"Words written on the wall: \u201Crun\u201D.", u"\u201D",
       true},
      {"carved into", u"Carved into the desk was \u201CJ+M\u201D.", u"\u201D", true},
      {"read aloud from", u"He read aloud from \u201CThe Road\u201D.", u"\u201D", true},
      {"plain speech", u"He said \u201Cstop\u201D.", u"\u201D", false},
      {"the cue must come before the location", u"\u201CCLOSED\u201D the sign said.", u"\u201D",
       false},
      {"only 180 units are read back", longSentence, u"\u201D", false},
      {"a cue within 180 units", shortSentence, u"\u201D", true},
  };
  for (const GuardCase& c : cases) {
    EXPECT_EQ(isInSignOrTitleQuote(at(c.text, c.location), c.text), c.expected) << c.behaviour;
  }
  // Nothing precedes offset 0, so the cue that follows it does not count.
  EXPECT_FALSE(isInSignOrTitleQuote(0, u"The sign said"));
}

TEST(QuestionMarkBelongsToNarration, WhenTheSentenceAsksAndTheQuoteDoesNot) {
  const std::vector<GuardCase> cases = {
      {"the narration asks", u"Did she say \u201Cno\u201D?", u"\u201D?", true},
      {"after an earlier sentence", u"Go. Did she say \u201Cno\u201D?", u"\u201D?", true},
      {"the quote asks too", u"Did she ask \u201Cwhat now\u201D?", u"\u201D?", false},
      {"the narration does not ask", u"She asked \u201Cwhy\u201D?", u"\u201D?", false},
      {"the sentence starts with the quote", u"\u201CWhy\u201D?", u"\u201D?", false},
      {"a hit that ends with a period", u"Did she say \u201Cno\u201D.", u"\u201D.", false},
  };
  for (const GuardCase& c : cases) {
    // The 2 is the length of the hit, a closing quote and the mark after it, as in every location
    // of the table.
    EXPECT_EQ(questionMarkBelongsToNarration(at(c.text, c.location), 2, c.text), c.expected)
        << c.behaviour;
  }
  // The text has 17 units with the question mark at 16, so a hit of length 2 from there would end
  // at 18.
  const std::u16string text = u"Did she say \u201Cno\u201D?";
  EXPECT_FALSE(questionMarkBelongsToNarration(at(text, u"?"), 1, text)) << "a one-unit hit";
  EXPECT_FALSE(questionMarkBelongsToNarration(at(text, u"?"), 2, text)) << "runs past the text";
}

}  // namespace
}  // namespace wrenloft
