/*
 * Checks the shortcut that lets word rules try only promising places instead of every location.
 * LeadWords indexes the words of a text and QuotePositions its quote marks, and the first tests
 * compare their answers with hand-counted offsets or with the plain scan. The last test runs seven
 * rules twice over generated drafts, once with the shortcut and once with every location tried,
 * and demands equal cards. A rule whose lead words are incomplete shows up there as a card missing
 * from the fast run.
 */
#include "review/rules/words/word_rule_matching.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "review/rules/text/quote_guards.h"
#include "review/rules/words/apostrophe_rules.h"
#include "review/rules/words/doubled_words.h"
#include "review/rules/words/missing_to_rules.h"
#include "review/rules/words/misspelling_rule.h"
#include "review/rules/words/regex_word_rules.h"

namespace wrenloft::WordRuleMatching {
namespace {

TEST(LeadWords, FindsRunsBySpellingInAnyCase) {
  const std::u16string text = u"The cat, THE dog; then the\u00E9 end. Way to go, way too far";
  const LeadWords index(text);
  EXPECT_TRUE(index.exact());
  // The index ends a run at the first unit that is not an ASCII letter, so the accented word at 23
  // counts as "the". These are places to try, not confirmed matches.
  EXPECT_EQ(index.starts({u"the"}), (std::vector<std::int64_t>{0, 9, 23}));  // "then" is not "the"
  EXPECT_EQ(index.starts({u"way", u"cat"}), (std::vector<std::int64_t>{4, 33, 44}));
  // The second "way", at 44, is followed by "too", and whole runs are compared, so it is left out.
  EXPECT_EQ(index.startsFollowedBy({u"way"}, {u"to"}), (std::vector<std::int64_t>{33}));
  EXPECT_EQ(index.commasBefore(u"the"), (std::vector<std::int64_t>{7}));
  constexpr std::u16string_view kDog[] = {u"dog"};
  // Two words back from "dog" at 13 reaches "THE" at 9 and "cat" at 4; the "The" at 0 is three
  // back.
  EXPECT_EQ(index.startsBefore(kDog, 2), (std::vector<std::int64_t>{4, 9}));
  EXPECT_TRUE(index.holdsAny({u"nothing", u"end"}));
  EXPECT_FALSE(index.holdsAny({u"nothing"}));
  EXPECT_TRUE(index.starts({u"missing"}).empty());
}

TEST(LeadWords, DoublingStartsNeedTheSameFirstLetterNext) {
  const std::u16string text = u"the The cat don't don't, a b";
  // Case is ignored, so "the The" qualifies at 0. An apostrophe does not split a word: the word
  // after the "don't" at 12 is the other "don't", not its "t".
  EXPECT_EQ(LeadWords(text).doublingStarts(), (std::vector<std::int64_t>{0, 12}));
}

TEST(LeadWords, CharactersThatFoldToASCIILettersTurnOffTheShortcut) {
  // Case folding turns these into "ss", "fi", "k" and "s". A match that ignores case could
  // therefore start or run through them, where an index of ASCII letters would not look.
  for (const std::u16string text : {u"stra\u00DFe", u"\uFB01nd", u"\u212Aey", u"\u017Fo"}) {
    EXPECT_FALSE(LeadWords(text).exact());
  }
  EXPECT_FALSE(LeadWords(u"plain", MatchScan::everyLocation).exact());
  EXPECT_TRUE(LeadWords(u"na\u00EFve caf\u00E9 \u0130").exact());
}

TEST(QuotePositions, AnswerAsTheScansDo) {
  const std::u16string text = u"a \"b\" \u201Cc\u201D \u2018d\u2019 e\" f";
  const QuotePositions quotes(text);
  // Runs from one before the text to one past its last unit, so both ends are compared as well.
  for (std::int64_t location = -1; location <= static_cast<std::int64_t>(text.size()); ++location) {
    EXPECT_EQ(quotes.isInsideDoubleQuotes(location), isInsideDoubleQuotes(location, text)) << location;
  }
  EXPECT_EQ(quotes.lastBefore(u'"', 5), 4);
  EXPECT_EQ(quotes.lastBefore(u'\u2018', 3), -1);
  // The start location is included: the closing single quote is exactly at 12.
  EXPECT_TRUE(quotes.occursFrom(u'\u2019', 12));
  EXPECT_FALSE(quotes.occursFrom(u'\u201C', 7));
}

// Drafts made of the rules' own words, slips, quotes, Markdown and line breaks, in every case.
std::vector<std::u16string> draftCorpus() {
  const std::vector<std::u16string> pieces = {
      u"the", u"The", u"THE", u"dont", u"Dont", u"its", u"Its", u"attached", u"hard", u"to", u"To",
      u"could", u"of", u"your", u"not", u"trying", u"get", u"Trying", u"about", u"answer", u"way",
      u"close", u"loud", u"there", u"going", u"twenty", u"one", u"alot", u"everytime", u"suppose",
      u"supposed", u"show", u"can", u"apart", u"crew", u"everyday", u"she", u"loose", u"breath",
      u"didn't", u"don\u2019t", u"teh", u"dosen\u2019t", u"realtime", u"dogs", u"leash", u"parents",
      u"coffee", u"cups", u"my", u"sister", u"car", u"took", u"Captain", u"coat", u"mayas", u"book",
      u"everyones", u"badge", u"users", u"account", u"patients", u"chart", u"had", u"enough",
      u"that", u"bye", u"very", u"started", u"beginning", u"then", u"tried", u"and", u"searching",
      u"looking", u"for", u"stood", u"up", u"getting", u"expected", u"lid", u"open", u"causing",
      u"collapse", u"forced", u"publicly", u"explain", u"quite", u"went", u"app", u"again",
      u"write", u"address", u"Maya", u"been", u"handling", u"sign", u"said", u"label", u"read",
      u"checked", u"turned", u"Mara", u"word", u"\u00E9t\u00E9", u"x2", u"\U0001F600"};
  // The plain blank is listed three times among twenty gaps, so phrases of several words still
  // come together often enough to match.
  const std::vector<std::u16string> gaps = {u" ", u" ", u" ", u"  ", u", ", u". ", u"\n", u"\t",
                                            u" \"", u"\" ", u" \u201C", u"\u201D ", u" `", u"` ",
                                            u" *", u"* ", u"? ", u"\r\n", u"'", u"\u2019"};
  // The seed is fixed and the C++ standard fixes this generator's output, so each run tests the
  // same drafts. Taking remainders keeps it so, while the library's distributions may differ
  // between implementations.
  std::mt19937 random(4242u);
  std::vector<std::u16string> corpus;
  for (int t = 0; t < 120; ++t) {
    std::u16string text;
    const int words = 20 + static_cast<int>(random() % 200);
    for (int w = 0; w < words; ++w) {
      text += pieces[random() % pieces.size()];
      text += gaps[random() % gaps.size()];
    }
    corpus.push_back(std::move(text));
  }
  return corpus;
}

// Trying only the lead words' places finds exactly what a scan of every location finds.
TEST(WordRuleMatching, LeadWordsFindWhatAFullScanFinds) {
  using SharedRule = std::vector<WritingReviewSuggestion> (*)(const WordTarget&);
  // The pointer type picks the overloads that take a WordTarget, since the same names also accept
  // a plain text and a base.
  const SharedRule rules[] = {ProofreadEngine::apostropheSuggestions,
                              ProofreadEngine::missingToSuggestions,
                              WordCleanupRules::suggestions,
                              WordCleanupRules::misspellingSuggestions,
                              WordCleanupRules::doubledFunctionWordSuggestions,
                              WordCleanupRules::doubledWordSuggestions,
                              WordCleanupRules::collapsedRepeatSuggestions};
  std::size_t cards = 0;
  for (const std::u16string& text : draftCorpus()) {
    for (std::size_t r = 0; r < std::size(rules); ++r) {
      const auto fast = rules[r](WordTarget(text, 9));
      ASSERT_EQ(fast, rules[r](WordTarget(text, 9, MatchScan::everyLocation)))
          << "rule " << r << " on: " << std::string(text.begin(), text.end());
      cards += fast.size();
    }
  }
  // Two empty results are equal too, so without this floor the comparison could pass while
  // matching nothing.
  EXPECT_GT(cards, 500u);  // the corpus exercises the rules
}

}  // namespace
}  // namespace wrenloft::WordRuleMatching
