#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "flow_test_support.h"
#include "platform/unicode/utf.h"
#include "review/flow/flow_dialogue_notes.h"

namespace wrenloft {
namespace {

using testing::NoteSummary;
using testing::summaries;
using C = SentenceStructureCategory;
using F = SentenceStructureConfidence;
using A = SentenceStructureAction;

constexpr std::u16string_view kTag = u"Mechanical dialogue cleanup; this looks like a dialogue tag after the quote.";
constexpr std::u16string_view kNarration = u"The question mark is attached to narration, not the quoted speech.";
constexpr std::u16string_view kQuestion = u"This reads like a direct question.";
constexpr std::u16string_view kCross =
    u"Dialogue punctuation may cross paragraphs here; check whether this is intentional multi-paragraph speech.";
constexpr std::u16string_view kRhythm = u"Section-level rhythm note: ellipses are doing noticeable pacing work here.";

struct Case {
  std::u16string_view text;
  std::vector<NoteSummary> expected;  // locations relative to the text start
};

// Runs a rule over the text placed after a leading sentence, so every location adds the base.
template <typename Rule>
void runTable(const std::vector<Case>& cases, Rule rule) {
  const std::u16string lead = u"Lead.\n";
  const std::int64_t base = static_cast<std::int64_t>(lead.size());
  for (const Case& c : cases) {
    const std::u16string text = lead + std::u16string(c.text);
    std::vector<NoteSummary> expected = c.expected;
    for (auto& note : expected) note.location += base;
    EXPECT_EQ(summaries(rule(text, c.text, base)), expected) << platform::utf16ToUtf8(c.text);
  }
}

TEST(FlowDialogueNotes, TagsAfterTheQuote) {
  const std::vector<Case> cases = {
      {u"“Come here.” she said.", {{C::dialoguePunctuation, F::high, A::comma, 10, 1, kTag}}},
      {u"\"Come here.\" They whispered.", {{C::dialoguePunctuation, F::high, A::comma, 10, 1, kTag}}},
      {u"“Come here...” she said.", {}},
      {u"“Come here.” everyone said.", {}},
      {u"“Come here.” Maria said.", {}},
      {u"“Come here” she said.", {{C::dialoguePunctuation, F::high, A::comma, 10, 0, kTag}}},
      {u"“Come here” she asked.", {}},
      {u"“STOP” she shouted.", {}},
      {u"“NO” she shouted.", {{C::dialoguePunctuation, F::high, A::comma, 3, 0, kTag}}},
      // Period notes first, then insertion points.
      {u"“Go” he said. “Stay.” she said.",
       {{C::dialoguePunctuation, F::high, A::comma, 19, 1, kTag}, {C::dialoguePunctuation, F::high, A::comma, 3, 0, kTag}}},
      // Calling someone something after a full stop is narration, calling out is a tag.
      {u"He called her \"Fatso.\" She called him worse.", {}},
      {u"“Come here.” She called.", {{C::dialoguePunctuation, F::high, A::comma, 10, 1, kTag}}},
  };
  runTable(cases, [](std::u16string_view text, std::u16string_view block, std::int64_t base) {
    return dialogueTagAfterQuoteNotes(text, block, base);
  });
}

// The tag patterns are searched only in blocks that hold a closing quote and one of their verbs:
// generated blocks of quotations, tags and near-miss words find the same matches either way.
TEST(FlowDialogueNotes, ScreenedTagSearchFindsEveryMatch) {
  const std::u16string_view pieces[] = {
      u"“", u"”", u"\"", u"Come here", u"Go", u"NO", u".", u",", u"?", u"…", u" ", u"  ", u"\n", u"she", u"They",
      u"Maria", u"everyone", u"o’neil", u"said", u"asked", u"whispered", u"replied", u"called", u"murmured", u"shouted",
      u"answered", u"Said", u"says", u"shouting", u"calledx", u"ask", u"saying"};
  std::mt19937 random(7u);
  std::size_t blocks = 0;
  std::size_t withPeriodTag = 0;
  std::size_t withBareTag = 0;
  for (int round = 0; round < 6000; ++round) {
    std::u16string block;
    // Mostly quotation-then-tag shapes, with random pieces between them.
    const int parts = 1 + static_cast<int>(random() % 3);
    for (int part = 0; part < parts; ++part) {
      block += u"“";
      for (int i = static_cast<int>(random() % 4); i > 0; --i) block += pieces[random() % std::size(pieces)];
      block += pieces[5 + random() % 5];
      block += pieces[1 + random() % 2];
      block += pieces[10 + random() % 3];
      block += pieces[13 + random() % 5];
      block += pieces[10 + random() % 2];
      block += pieces[18 + random() % (std::size(pieces) - 18)];
      block += pieces[random() % std::size(pieces)];
    }
    if (round % 5 == 0) block.erase(block.find_first_of(u"”\"") == std::u16string::npos ? 0 : block.find_first_of(u"”\""), 1);
    const DialogueTagMatches screened = dialogueTagMatches(block);
    const DialogueTagMatches searched = dialogueTagMatches(block, false);
    EXPECT_EQ(screened.periodBeforeTag, searched.periodBeforeTag) << platform::utf16ToUtf8(block);
    EXPECT_EQ(screened.tagWithoutComma, searched.tagWithoutComma) << platform::utf16ToUtf8(block);
    ++blocks;
    withPeriodTag += searched.periodBeforeTag.empty() ? 0 : 1;
    withBareTag += searched.tagWithoutComma.empty() ? 0 : 1;
  }
  // The generated blocks hold matches of each pattern.
  EXPECT_GT(withPeriodTag, blocks / 50);
  EXPECT_GT(withBareTag, blocks / 50);
}

// The ", which" narration search runs only in sentences that spell "which" in some case:
// generated tagged quotations with "which" in several cases and look-alike spellings give the same
// answer either way.
TEST(FlowDialogueNotes, ScreenedWhichNarrationSearchAnswersAsTheSearch) {
  const std::u16string_view quotes[] = {u"“Come here,” ", u"\"Why not,\" ", u"“Go” ", u"“Wait,” "};
  const std::u16string_view tags[] = {u"she said", u"Mara whispered", u"THEY called", u"he asked", u"We replied"};
  const std::u16string_view whiches[] = {u"which", u"Which", u"WHICH", u"wHiCh", u"witch", u"whİch", u"whicẖ",
                                         u"\u1E98hich", u"whichever", u"wh ich"};
  const std::u16string_view ends[] = {u" was odd?", u" nobody heard.", u"?", u" K\u212Aſ."};
  std::mt19937 random(3u);
  int narrated = 0;
  for (int round = 0; round < 3000; ++round) {
    std::u16string sentence(quotes[random() % std::size(quotes)]);
    sentence += tags[random() % std::size(tags)];
    sentence += random() % 4 ? u", " : u" ,  ";
    sentence += whiches[random() % std::size(whiches)];
    sentence += ends[random() % std::size(ends)];
    const bool searched = narratesWhichAfterTag(sentence, false);
    EXPECT_EQ(narratesWhichAfterTag(sentence), searched) << platform::utf16ToUtf8(sentence);
    narrated += searched ? 1 : 0;
  }
  EXPECT_GT(narrated, 300);
  EXPECT_LT(narrated, 2700);
}

TEST(FlowDialogueNotes, QuestionMarks) {
  const std::vector<Case> cases = {
      {u"Why did she leave.", {{C::questionPunctuation, F::high, A::question, 17, 1, kQuestion}}},
      {u"What time is it.", {{C::questionPunctuation, F::high, A::question, 15, 1, kQuestion}}},
      {u"Who opened the box.", {{C::questionPunctuation, F::high, A::question, 18, 1, kQuestion}}},
      {u"Who broke the vase.", {}},
      {u"Why did she leave...", {}},
      {u"Why she left is unclear.", {}},
      {u"What she wanted was rest.", {}},
      {u"Do not tell me why.", {}},
      {u"She asked what time it was.", {}},
      {u"“We should go,” she said, which was odd?",
       {{C::questionPunctuation, F::high, A::period, 39, 1, kNarration}}},
      {u"“We should go,” she said, which was odd.", {}},
      {u"“EXIT ONLY” the sign read. Why did she leave.", {}},
      {u"“Are you coming,” she said.", {}},
      {u"Is the chapter titled “Where Now?” for a reason.", {}},
      // A subject after "what else" opens a clause that is the sentence's subject.
      {u"What else he said was lost in the rattle of gunfire on all sides.", {}},
      {u"What else did he say.", {{C::questionPunctuation, F::high, A::question, 20, 1, kQuestion}}},
  };
  runTable(cases, [](std::u16string_view text, std::u16string_view sentence, std::int64_t base) {
    return dialogueQuestionNotes(text, sentence, base);
  });
}

TEST(FlowDialogueNotes, QuotesAcrossParagraphsAndEllipses) {
  const std::vector<Case> quoteCases = {
      {u"“One,” she said, “two", {{C::dialoguePunctuation, F::low, A::look, 0, 0, kCross}}},
      {u"“One,” she said.", {}},
      {u"\"One\" and “two”", {}},
      {u"No quotes.", {}},
  };
  runTable(quoteCases, [](std::u16string_view text, std::u16string_view block, std::int64_t base) {
    return crossParagraphDialogueNotes(text, block, base);
  });

  const std::vector<Case> ellipsisCases = {
      {u"Wait... no... yes... fine...", {{C::rhythmNote, F::low, A::period, 4, 1, kRhythm}}},
      {u"Wait… no… yes...", {}},
      // Six periods are two ellipses.
      {u"Wait...... no... yes.", {}},
      {u"Wait...... no... yes... done.", {{C::rhythmNote, F::low, A::period, 4, 1, kRhythm}}},
  };
  runTable(ellipsisCases, [](std::u16string_view text, std::u16string_view section, std::int64_t base) {
    return ellipsisRhythmNotes(text, {base, static_cast<std::int64_t>(section.size())});
  });
}

TEST(FlowDialogueNotes, QuestionAndCapitalTests) {
  EXPECT_TRUE(readsLikeDirectQuestion(u"Why did she leave."));
  EXPECT_TRUE(readsLikeDirectQuestion(u"Did she leave."));
  EXPECT_FALSE(readsLikeDirectQuestion(u"What the hell happened."));
  EXPECT_FALSE(readsLikeDirectQuestion(u"Why."));
  EXPECT_FALSE(readsLikeDirectQuestion(u""));
  EXPECT_TRUE(isDeterminerOrDemonstrative(u"those"));
  EXPECT_FALSE(isDeterminerOrDemonstrative(u"some"));
  EXPECT_TRUE(containsAllCapsQuote(u"He read “EXIT ONLY.” aloud"));
  EXPECT_FALSE(containsAllCapsQuote(u"He read “Exit only.” aloud"));
  EXPECT_TRUE(isInsideAllCapsQuote({3, 1}, u"a “STOP” b"));
  EXPECT_FALSE(isInsideAllCapsQuote({0, 1}, u"a “STOP” b"));
  EXPECT_TRUE(isReportedQuestionOrCommand(u"Stay here tonight."));
  EXPECT_FALSE(isReportedQuestionOrCommand(u"Why did she leave."));
}

}  // namespace
}  // namespace wrenloft
