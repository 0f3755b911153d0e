/*
 * Feeds short passages to single proofreading rules for a mistyped "the", for dialogue commas and
 * for missing quotation marks, and checks the cards that come back. Most checks are table rows of
 * name, rule, text and expected cards; runCases calls the rule with a nonzero base and compares
 * the result in offsets from the start of the text. A row with an empty list pins a near miss
 * where the rule has to stay quiet. A few direct calls check what the rows don't hold, such as
 * titles, ids, labels and original text. Offsets count UTF-16 code units, so a curly quote or a
 * one-character ellipsis takes one place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/dialogue/dialogue_tag_commas.h"
#include "review/rules/pass/draft_speed_typos.h"
#include "review/rules/pass/rule_case.h"
#include "review/rules/quotes/quote_repair_rules.h"
#include "review/rules/quotes/quoting_rules.h"

namespace wrenloft {
namespace {

using testing::ExpectedCard;
using testing::RuleCase;

// Being nonzero, the base exposes a rule that returns plain text offsets: a "the" at offset 10 has
// to be reported at 110.
constexpr std::int64_t kBase = 100;

// Where the nth occurrence of the needle starts in the text.
std::int64_t at(std::u16string_view text, std::u16string_view needle, int nth = 0) {
  // nth counts from zero, so the default gives the first match and 1 gives the second. Matching is
  // case-sensitive, which the tables rely on when they look for "No" or " She".
  std::size_t position = text.find(needle);
  // The npos test has to stay in the loop condition: npos + 1 wraps to 0, so a further search
  // would start again at the front and return an earlier match as if it were a later one.
  while (nth-- > 0 && position != std::u16string_view::npos)
    position = text.find(needle, position + 1);
  // A missing needle records a failure without stopping the test, and the cast then returns -1 as
  // the offset.
  EXPECT_NE(position, std::u16string_view::npos) << "needle missing from its own case";
  return static_cast<std::int64_t>(position);
}

// Signed, so that a table can write length(sign) - 4 and put the result into a card's range
// without an unsigned conversion.
std::int64_t length(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

// The rule and cardsOf get the same base, which is why rows can state offsets within their own
// text. EXPECT_EQ lets the later rows run after a failure, and the row's name is the only clue to
// which one failed, so names should stay distinct within a table.
void runCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    EXPECT_EQ(testing::cardsOf(c.rule(c.text, kBase), kBase), c.expected) << c.name;
  }
}

// Taking the rule as a template argument makes each instantiation an ordinary function of text and
// base, which can go into a table row with no captured state.
template <auto Rule>
std::vector<WritingReviewSuggestion> rule(std::u16string_view text, std::int64_t base) {
  return Rule(text, base);
}

TEST(DraftSpeedTypos, TheTypedForAPronounInQuestions) {
  using ProofreadEngine::theTypoQuestionSuggestions;
  using ProofreadEngine::theTypoShortQuestionSuggestions;
  // The cast spells out the exact signature, so the address is unambiguous even where the name has
  // several overloads.
  const auto question =
      rule<static_cast<std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t)>(
          &theTypoQuestionSuggestions)>;
  const auto shortQuestion =
      rule<static_cast<std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t)>(
          &theTypoShortQuestionSuggestions)>;
  // The second "the" starts at 23, yet the row expects a single card at 9: this rule reports a
  // repeated question once. Two different short questions in one text do give two cards, ordered
  // by location.
  const std::u16string whatWas = u"What was the? What was the?";
  runCases({
      {"did the go", question, u"Where did the go?", {{10, 3, u"they"}}},
      {"a capital The is left alone", question, u"Where did The go?", {}},
      {"modal, second alternative", question, u"Will the come back?", {{5, 3, u"they"}}},
      {"are the moving", question, u"Are the coming?", {{4, 3, u"they"}}},
      {"where are the", question, u"Where are the coming?", {{10, 3, u"they"}}},
      {"mid-sentence question", question, u"I asked where did the go?", {}},
      {"after a quote and a stop",
       question,
       u"\u201CWhy were the here? Did the leave.",
       {{10, 3, u"they"}, {24, 3, u"they"}}},
      {"short question, first only", shortQuestion, whatWas, {{9, 3, u"that"}}},
      {"why did the", shortQuestion, u"Why did the?", {{8, 3, u"they"}}},
      {"both short pairs, by location",
       shortQuestion,
       u"Why did the? What was the?",
       {{8, 3, u"they"}, {22, 3, u"that"}}},
  });
  // Called directly because the rows compare only range and replacement.
  const auto cards = theTypoQuestionSuggestions(u"Where did the go?", kBase);
  // Has to be an ASSERT, since the lines below index the first card and would read past the end of
  // an empty vector.
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].title, u"Fix \u201Cthe\u201D typo");
  EXPECT_EQ(cards[0].category, WritingReviewSuggestionCategory::wordCleanup);
  EXPECT_EQ(cards[0].importance, ReviewImportance::important);
  EXPECT_EQ(cards[0].originalText, u"the");
  // The id carries the absolute start and the length: base 100 plus offset 10 gives 110, followed
  // by 3. Only the prefix is compared, so the rest of the id may change freely.
  EXPECT_TRUE(cards[0].id.starts_with(u"proofread-110-3-"));
}

using Rule = std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t);

// In these rows a full stop before a closing quote becomes a comma when a speech tag follows: in
// the "Fine." rows the stop is at 5 and is replaced by one comma. The quiet rows show what blocks
// that: a quoted sign in capitals, an ellipsis, or words after the verb that make it more than a
// tag. For names, "answered softly" still takes the comma, but "answered the phone" and "said no"
// do not.
TEST(DialogueTagCommas, PeriodsAroundTags) {
  const Rule pronoun = ProofreadEngine::commaBeforePronounTagSuggestions;
  const Rule lowercase = ProofreadEngine::commaBeforeLowercasePronounTagSuggestions;
  const Rule name = ProofreadEngine::commaBeforeNameTagSuggestions;
  const Rule afterTag = ProofreadEngine::commaAfterTagBeforeQuoteSuggestions;
  const Rule conjunction = ProofreadEngine::commaAfterTagBeforeConjunctionSuggestions;
  // The opening quote is on the line above, so the capitals before the stop don't count as a
  // quoted sign and the card is expected. If the two quotes were paired across the break, this
  // would look like the sign row and give nothing.
  const std::u16string openingOnEarlierLine = u"\u201CEXIT\nSTOP.\u201D he said.";
  // Shared by three rows, so that the fence and the code span are the only difference between the
  // hit and the two quiet cases. The card covers the whole run, from 0 for 15 units, because the
  // comma is supplied by rewriting the tag instead of by a one-unit edit.
  const std::u16string run = u"\u201D she said \u201Cbut";
  runCases({
      {"pronoun tag", pronoun, u"\u201CFine.\u201D she said.", {{5, 1, u","}}},
      {"lower-case pronoun tag", lowercase, u"\u201CFine.\u201D she said.", {{5, 1, u","}}},
      {"capital pronoun tag", pronoun, u"\u201CFine.\u201D She said.", {{5, 1, u","}}},
      {"sign text in capitals", pronoun, u"\u201CEXIT.\u201D he said.", {}},
      {"two capitals are not a sign", lowercase, u"\u201COK.\u201D he said.", {{3, 1, u","}}},
      {"ellipsis", pronoun, u"\u201CWait...\u201D she said.", {}},
      {"quotes never pair across lines",
       pronoun,
       openingOnEarlierLine,
       {{at(openingOnEarlierLine, u"."), 1, u","}}},
      {"name tag", name, u"\u201CFine.\u201D Grandma said softly.", {{5, 1, u","}}},
      {"name tag after sign text",
       name,
       u"The sign read \u201CClosed for repairs.\u201D Grandma said nothing.",
       {}},
      {"tag leads into a new quotation",
       name,
       u"\u201CFine.\u201D Grandma said, \u201Cbut not today.\u201D",
       {}},
      {"tag leads into unquoted speech", name, u"\u201CFine.\u201D Grandma said no.", {}},
      {"verb with an object", name, u"\u201CHello.\u201D Grandma answered the phone.", {}},
      {"verb with an adverb", name, u"\u201CHello.\u201D Grandma answered softly.", {{6, 1, u","}}},
      {"tag before a lower-case quotation",
       afterTag,
       u"\u201D she said. \u201Cand then",
       {{10, 1, u","}}},
      {"tag before a capitalised quotation", afterTag, u"\u201D she said. \u201CAnd then", {}},
      {"tag run into a conjunction",
       conjunction,
       run,
       {{0, length(run), u"\u201D she said, \u201Cbut"}}},
      {"the same inside a fence", conjunction, u"```\n" + run + u"\n```", {}},
      {"the same inside a code span", conjunction, u"`" + run + u"`", {}},
  });
}

// Covers rules that rewrite unquoted speech and one that inserts a lone opening quote. The
// rewrites also fix case and punctuation, so the expected replacement has to be compared as a
// whole. Short answers such as "no", reported speech, and text inside a quotation that is still
// open stay as they are.
TEST(QuotingRules, SpokenLinesAnnouncementsAndInterruptions) {
  const Rule spoken = ProofreadEngine::quoteSpokenLineSuggestions;
  const Rule announcement = ProofreadEngine::clarifyAnnouncementSuggestions;
  const Rule interrupted = ProofreadEngine::interruptedLineOpeningQuoteSuggestions;
  // The card replaces the whole sentence, full stop included, since the stop has to move inside
  // the new closing quote.
  const std::u16string clerk = u"The clerk said wait here.";
  // Here the card starts at 4, after "The ", and runs to the end, so its length is 23 - 4 = 19.
  // The same words in capitals give no card.
  const std::u16string sign = u"The sign said stop now.";
  // The range runs from "saying" up to the full stop but leaves the stop out, which is why the
  // replacement ends in a comma and a closing quote. The rewrite also turns "was" into "is" and
  // splits the sentence before "please".
  const std::u16string lowerAnnouncement =
      u"He was saying there was no emergency please move calmly to the gym.";
  // With the verb first, the range starts at 0 and the replacement keeps its capital; the final
  // stop is again left outside, hence length minus one.
  const std::u16string upperAnnouncement =
      u"Saying there was no emergency please move calmly to the gym.";
  // The fix is an insertion, so its range has length zero at the "No" that starts the interrupted
  // speech. Without the words "he cut in" the rule gives nothing.
  const std::u16string cutIn =
      u"She started to speak, but he cut in. No more waiting, she said.\u201D";
  // The inserted mark copies the style of the closing one: a straight closing quote asks for a
  // straight opening quote.
  const std::u16string cutInStraight =
      u"She started to speak, but he cut in. No more waiting, she said.\"";
  runCases({
      {"spoken line after said",
       spoken,
       clerk,
       {{0, length(clerk), u"The clerk said, \u201CWait here.\u201D"}}},
      {"bare answer", spoken, u"The clerk said no.", {}},
      {"reported speech", spoken, u"The clerk said that's fine.", {}},
      {"inside an open quotation", spoken, u"\u201CHello. " + clerk, {}},
      {"sign text in capitals", spoken, u"The sign said STOP NOW.", {}},
      {"sign text in lower case",
       spoken,
       sign,
       {{4, length(sign) - 4, u"sign said, \u201CStop now.\u201D"}}},
      {"announcement, lower case",
       announcement,
       lowerAnnouncement,
       {{at(lowerAnnouncement, u"saying"),
         at(lowerAnnouncement, u".") - at(lowerAnnouncement, u"saying"),
         u"saying, \u201CThere is no emergency. Please move calmly to the gym,\u201D"}}},
      {"announcement, capitalised",
       announcement,
       upperAnnouncement,
       {{0, length(upperAnnouncement) - 1,
         u"Saying, \u201CThere is no emergency. Please move calmly to the gym,\u201D"}}},
      {"interrupted line", interrupted, cutIn, {{at(cutIn, u"No"), 0, u"\u201C"}}},
      {"interrupted line, straight quotes",
       interrupted,
       cutInStraight,
       {{at(cutInStraight, u"No"), 0, u"\""}}},
      {"no interruption cue",
       interrupted,
       u"She started to speak, and he listened. No more waiting, she said.\u201D",
       {}},
  });
}

// Rules that add one missing mark use a zero-length range, while rules that also move punctuation
// replace a longer stretch. The expected offsets therefore show which kind of edit a rule makes,
// and swapping one for the other fails the row even if the corrected text would read the same.
TEST(QuoteRepairRules, MissingQuotesAndTagCommas) {
  using namespace QuotingRules;
  const Rule tagged = taggedLineOpeningQuoteSuggestions;
  const Rule written = writtenPhraseOpeningQuoteSuggestions;
  const Rule comma = dialogueTagCommaSuggestions;
  const Rule trappedTag = trappedTagClosingQuoteSuggestions;
  const Rule trappedBeat = trappedBeatClosingQuoteSuggestions;
  const Rule resumed = resumedFragmentClosingQuoteSuggestions;
  const Rule artifact = artifactTextClosingQuoteSuggestions;
  const Rule ellipsis = ellipsisClosingQuoteSuggestions;
  const Rule labelText = labelTextClosingQuoteSuggestions;
  const Rule labelName = labelNameClosingQuoteSuggestions;
  const Rule title = titleOrLabelClosingQuoteSuggestions;
  const Rule tagComma = tagCommaDialogueClosingQuoteSuggestions;

  // The card starts at the first closing quote, offset 9, and runs to the end of the text, so it
  // takes in the tag, the resumed speech and the narration after it. The only change inside that
  // stretch is the new closing quote after "locked."
  const std::u16string resumedText =
      u"\u201CNot yet,\u201D she said, \u201Cthe door is still locked. She pressed the handle.";
  // As with the spoken sign, the range leaves out the leading "The " and starts at 4. Capitals
  // matter here: the same sentence with "Keep out" is expected to give no card.
  const std::u16string artifactText = u"The sign read \u201CKEEP OUT. She stepped back.";
  // Searching for " She" with its blank puts the insertion at 11, directly behind the ellipsis, so
  // the blank stays outside the new closing quote.
  const std::u16string ellipsisText = u"\u201CI thought\u2026 She looked away.";
  const std::u16string screenText = u"The screen said \u201CTry again. She looked up.";
  // The closing quote goes in before the comma, since the comma belongs to the sentence and not to
  // the label. Two further rows set the length limit: a label of six words is still closed, one of
  // seven is left alone.
  const std::u16string folderText =
      u"The folder was labeled \u201CTaxes 2024, but she never opened it.";
  const std::u16string moveText = u"Move \u201COld drafts before the final section.";
  // Unlike the folder label, the mark goes in after the comma, hence the + 1: the result reads
  // "Call me at five," but she forgot.
  const std::u16string noteText = u"The note says \u201CCall me at five, but she forgot.";
  // The file name in the first sentence is what lets this rule act. A matching row without it has
  // the same unclosed speech and expects nothing.
  const std::u16string fileText =
      u"The file notes.txt was open. He said, \u201CEverything is backed up. Nobody was listening.";
  const std::u16string writtenText = u"She wrote Back soon\u201D on the card.";
  // Several rows show how whitespace and end marks are treated. "Wait" plus its tag covers 15
  // units; with a line break and two blanks before "she" it covers 17, yet both get the same
  // one-line replacement. A trapped tag that ends in an exclamation mark gets a full stop instead,
  // and when its closing quote is missing the range stops before the line break.
  runCases({
      {"tagged line", tagged, u"We should go,\u201D she said.", {{0, 0, u"\u201C"}}},
      {"tagged line, straight", tagged, u"x\nWe should go,\" she said.", {{2, 0, u"\""}}},
      {"tagged line inside an open quotation",
       tagged,
       u"\u201CHi\nWe should go,\u201D she said.",
       {}},
      {"written phrase", written, writtenText, {{at(writtenText, u"Back"), 0, u"\u201C"}}},
      {"written phrase of nine words",
       written,
       u"She wrote one two three four five six seven eight nine\u201D on the card.",
       {}},
      {"written phrase that is a clause",
       written,
       u"She wrote it looks like rain\u201D on the card.",
       {}},
      {"dialogue comma",
       comma,
       u"\u201CWait\u201D she said.",
       {{0, 15, u"\u201CWait,\u201D she said"}}},
      {"dialogue comma across a line break",
       comma,
       u"\u201CWait\u201D\n  she said.",
       {{0, 17, u"\u201CWait,\u201D she said"}}},
      {"dialogue comma after an ellipsis", comma, u"\u201CWait\u2026\u201D she said.", {}},
      {"dialogue comma in sign text", comma, u"The sign read \u201CWait here\u201D she said.", {}},
      {"trapped tag",
       trappedTag,
       u"\u201CWait, she said.\u201D",
       {{0, 17, u"\u201CWait,\u201D she said."}}},
      {"trapped tag ending in !",
       trappedTag,
       u"\u201CRun, she yelled!\u201D",
       {{0, 18, u"\u201CRun,\u201D she yelled."}}},
      {"trapped tag at the line end, straight",
       trappedTag,
       u"\"Run, she yelled!\nNext",
       {{0, 17, u"\"Run,\" she yelled."}}},
      {"trapped beat",
       trappedBeat,
       u"\u201CI\u2019m done here. She turned away.\u201D",
       {{0, 33, u"\u201CI\u2019m done here.\u201D She turned away."}}},
      {"trapped beat inside an open quotation",
       trappedBeat,
       u"Oh\u201D \u201CI\u2019m done here. She turned away.\u201D",
       {}},
      {"resumed fragment",
       resumed,
       resumedText,
       {{at(resumedText, u"\u201D"), length(resumedText) - at(resumedText, u"\u201D"),
         u"\u201D she said, \u201Cthe door is still locked.\u201D She pressed the handle."}}},
      {"artifact text",
       artifact,
       artifactText,
       {{4, length(artifactText) - 4, u"sign read \u201CKEEP OUT.\u201D She stepped back."}}},
      {"artifact text in lower case",
       artifact,
       u"The sign read \u201CKeep out. She stepped back.",
       {}},
      {"ellipsis fragment", ellipsis, ellipsisText, {{at(ellipsisText, u" She"), 0, u"\u201D"}}},
      {"label text", labelText, screenText, {{at(screenText, u" She"), 0, u"\u201D"}}},
      {"label name", labelName, folderText, {{at(folderText, u","), 0, u"\u201D"}}},
      {"label name of six words",
       labelName,
       u"The folder was labeled \u201Cone two three four five six, but she never opened it.",
       {{at(u"The folder was labeled \u201Cone two three four five six, but", u","), 0,
         u"\u201D"}}},
      {"label name of seven words",
       labelName,
       u"The folder was labeled \u201Cone two three four five six seven, but she left.",
       {}},
      {"title before a preposition", title, moveText, {{at(moveText, u" before"), 0, u"\u201D"}}},
      {"title before , but", title, noteText, {{at(noteText, u",") + 1, 0, u"\u201D"}}},
      {"title inside a customer's quotation",
       title,
       u"The customer wrote \u201CPlease move \u201COld drafts before the rest.",
       {}},
      {"dialogue after a tag comma, near a file name",
       tagComma,
       fileText,
       {{at(fileText, u" Nobody"), 0, u"\u201D"}}},
      {"dialogue after a tag comma, no file name",
       tagComma,
       u"It was open. He said, \u201CEverything is backed up. Nobody was listening.",
       {}},
  });
}

// The fence suppresses a line that gives a card in the table above. The second half reads the card
// unconverted, which checks that its location includes the base.
TEST(QuoteRepairRules, ProtectedMarkdownAndBase) {
  const std::u16string fenced = u"```\nWe should go,\u201D she said.\n```";
  EXPECT_TRUE(QuotingRules::taggedLineOpeningQuoteSuggestions(fenced, kBase).empty());
  const auto cards =
      QuotingRules::dialogueTagCommaSuggestions(u"\u201CWait\u201D she said.", kBase);
  ASSERT_EQ(cards.size(), 1u);
  // The quotation opens the text at offset 0, so the absolute location is the base itself.
  EXPECT_EQ(cards[0].targetRange.location, kBase);
  EXPECT_EQ(cards[0].title, u"Dialogue comma");
  EXPECT_EQ(cards[0].options[0].label, u"Apply");
  // The original text stops before the final full stop, matching the 15-unit range in the table.
  EXPECT_EQ(cards[0].originalText, u"\u201CWait\u201D she said");
}

}  // namespace
}  // namespace wrenloft
