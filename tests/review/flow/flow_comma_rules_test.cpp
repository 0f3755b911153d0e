#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_test_support.h"
#include "platform/unicode/utf.h"
#include "review/flow/flow_comma_rules.h"

namespace wrenloft {
namespace {

using testing::at;
using testing::NoteSummary;
using testing::summaries;
using C = SentenceStructureCategory;
using F = SentenceStructureConfidence;
using A = SentenceStructureAction;
using M = WritingReviewMode;

constexpr std::u16string_view kSemicolonComma = u"Semicolon followed by comma; remove the semicolon.";
constexpr std::u16string_view kJoin = u"A comma fits better before this coordinating join.";
constexpr std::u16string_view kFragment = u"The words after the semicolon do not read like a complete sentence.";
constexpr std::u16string_view kIntro =
    u"Possible introductory clause; a comma may help separate the setup from the main sentence.";
constexpr std::u16string_view kKept =
    u"Mechanical intro cleanup; the next word looks like it kept sentence-start capitalization.";
constexpr std::u16string_view kWord = u"Possible introductory word; a comma may fit after it.";

struct Case {
  std::u16string_view sentence;
  std::vector<M> modes;
  std::vector<NoteSummary> expected;  // locations relative to the sentence start
};

const std::vector<M> kAllModes{M::strict, M::naturalistic, M::voicePreservation};

// Runs the rule over the sentence placed after a leading sentence, so locations must add the base.
template <typename Rule>
void runTable(const std::vector<Case>& cases, Rule rule) {
  const std::u16string lead = u"Lead. ";
  for (const Case& c : cases) {
    const std::u16string text = lead + std::u16string(c.sentence);
    const platform::Range16 range{static_cast<std::int64_t>(lead.size()), static_cast<std::int64_t>(c.sentence.size())};
    for (M mode : c.modes) {
      std::vector<NoteSummary> expected = c.expected;
      for (auto& note : expected) note.location += range.location;
      EXPECT_EQ(summaries(rule(mode, text, c.sentence, range)), expected)
          << platform::utf16ToUtf8(c.sentence) << " in " << toRaw(mode);
    }
  }
}

TEST(FlowCommaRules, SemicolonCleanup) {
  const std::vector<Case> cases = {
      {u"She stayed; , he left.", kAllModes, {{C::badSemicolon, F::high, A::delete_, 10, 1, kSemicolonComma}}},
      {u"She stayed; but she was tired.", kAllModes, {{C::badSemicolon, F::high, A::comma, 10, 1, kJoin}}},
      {u"It rained; but not much.", kAllModes, {}},
      {u"She left; that is the end.", kAllModes, {}},
      {u"He paused; because the road was icy.", kAllModes, {{C::badSemicolon, F::high, A::delete_, 9, 1, kFragment}}},
      {u"He paused; every time it rained.", kAllModes, {{C::badSemicolon, F::high, A::delete_, 9, 1, kFragment}}},
      // A join before a short clause with a subject: score 3 passes only the strict threshold.
      {u"He sat; and she put it down.", {M::strict}, {{C::badSemicolon, F::high, A::comma, 6, 1, kJoin}}},
      {u"He sat; and she put it down.", {M::naturalistic, M::voicePreservation}, {}},
      // A join before a subordinate opener that holds its own subject and verb.
      {u"He sat; but when the storm passed we went home.", kAllModes,
       {{C::badSemicolon, F::high, A::comma, 6, 1, kJoin}}},
      {u"A list; then more;", kAllModes, {}},
      // The subordinate opener leads into a main clause after its comma: a whole sentence.
      {u"They did; though contemptuous, they were still polite.", kAllModes, {}},
      {u"He paused; because the road was icy, slow.", kAllModes,
       {{C::badSemicolon, F::high, A::delete_, 9, 1, kFragment}}},
  };
  runTable(cases, [](M mode, std::u16string_view text, std::u16string_view s, platform::Range16 r) {
    return semicolonNotes(mode, text, s, r);
  });
}

TEST(FlowCommaRules, IntroductoryClausesAndTransitions) {
  const std::vector<Case> cases = {
      {u"When the storm passed we went home.", kAllModes,
       {{C::missingComma, F::high, A::comma, 21, 0, kIntro}}},
      {u"Every time she called the phone rang.", kAllModes,
       {{C::missingComma, F::medium, A::comma, 21, 0, kIntro}}},
      // The subject is the object of "opened": the comma goes after it.
      {u"When she opened the door the cat ran.", kAllModes,
       {{C::missingComma, F::high, A::comma, 24, 0, kIntro}}},
      {u"When she got home, she slept.", kAllModes, {}},
      {u"When the storm passed we went home, tired.", kAllModes, {}},
      {u"Because of course she knew that when the bell rang she would go.", kAllModes, {}},
      {u"However the plan failed.", kAllModes, {{C::missingComma, F::medium, A::comma, 7, 0, kWord}}},
      // Two blanks after the word: the comma still goes right after it.
      {u"However  the plan failed.", kAllModes, {{C::missingComma, F::medium, A::comma, 7, 0, kWord}}},
      {u"Finally the plan failed.", kAllModes, {}},
      {u"Finally the plan failed after a long cold winter.", {M::strict}, {{C::missingComma, F::low, A::comma, 7, 0, kWord}}},
      {u"Finally the plan failed after a long cold winter.", {M::naturalistic, M::voicePreservation}, {}},
      {u"Finally the plan failed after a long and very cold winter.", {M::naturalistic},
       {{C::missingComma, F::low, A::comma, 7, 0, kWord}}},
      {u"Then The plan failed.", kAllModes, {{C::missingComma, F::high, A::comma, 4, 0, kKept}}},
      {u"Then  The door opened.", kAllModes, {{C::missingComma, F::high, A::comma, 4, 0, kKept}}},
      {u"Then London slept.", kAllModes, {{C::missingComma, F::high, A::comma, 4, 0, kKept}}},
      {u"Now NASA called.", kAllModes, {{C::missingComma, F::high, A::comma, 3, 0, kKept}}},
      {u"Then the plan failed.", kAllModes, {}},
      {u"Then I left.", kAllModes, {}},
      // A capital after a preposition is its object, not the main clause's subject.
      {u"When they came to Mr. Jack's photograph she stopped.", kAllModes, {}},
      {u"When he came home Mr. Jack was waiting.", kAllModes,
       {{C::missingComma, F::high, A::comma, 17, 0, kIntro}}},
  };
  runTable(cases, [](M mode, std::u16string_view text, std::u16string_view s, platform::Range16 r) {
    return introductoryCommaNotes(mode, text, s, r);
  });
}

TEST(FlowCommaRules, TheNoteCarriesTheExcerptOfItsInsertionPoint) {
  const std::u16string text = u"He left. When she came home she cried.";
  const auto notes = introductoryCommaNotes(M::strict, text, u"When she came home she cried.", {9, 29});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].excerpt, u"When she came home | she cried.");
}

TEST(FlowCommaRules, IntroductoryHelpers) {
  EXPECT_TRUE(onlyWhitespaceBetween(8, 0, 4, u"When    she"));
  EXPECT_FALSE(onlyWhitespaceBetween(4, 0, 4, u"When she"));
  EXPECT_FALSE(onlyWhitespaceBetween(9, 0, 4, u"When a she"));
  EXPECT_TRUE(hasCommaAheadInClause(0, u"we went, home"));
  EXPECT_FALSE(hasCommaAheadInClause(0, u"we went. Then, home"));
  EXPECT_FALSE(hasCommaAheadInClause(13, u"we went, home"));
  EXPECT_FALSE(hasCommaAheadInClause(-1, u"we went, home"));
  EXPECT_EQ(introCommaPosition(8, 2, u"When it  we"), 7);
  EXPECT_EQ(introCommaPosition(0, 2, u"we"), 0);
  EXPECT_FALSE(transitionKeptCapital(u"however", {0, 8}, u"However The"));
  EXPECT_FALSE(transitionKeptCapital(u"then", {0, 5}, u"Then "));
}

// The rule skips the three anchored opener patterns for a sentence whose first unit cannot start
// any of their words; none of them may match such a sentence, whatever its first unit.
TEST(IntroductoryCommaNotes, OpenerShortcutNeverSkipsAPossibleMatch) {
  const std::vector<std::u16string> openers = {
      u"after",  u"before",     u"when",    u"while",   u"if",      u"because", u"although",
      u"though", u"once",       u"until",   u"since",   u"every time", u"however", u"meanwhile",
      u"instead", u"still",     u"finally", u"eventually", u"later", u"then",    u"now"};
  int matched = 0;
  for (const char16_t first : testing::shortcutProbeUnits()) {
    for (const std::u16string& opener : openers) {
      const std::u16string sentence = first + opener.substr(1) + u" the long storm had passed she left";
      const bool anyMatch = everyTimeClausePattern->hasMatch(sentence) ||
                            introductoryClausePattern->hasMatch(sentence) ||
                            transitionOpenerPattern->hasMatch(sentence);
      if (anyMatch) {
        ++matched;
        EXPECT_TRUE(mayOpenWithOpenerWord(first)) << static_cast<int>(first) << " before " << platform::utf16ToUtf8(opener);
      }
    }
  }
  EXPECT_GT(matched, 40);
  EXPECT_FALSE(mayOpenWithOpenerWord(u'\u201C'));
  EXPECT_FALSE(mayOpenWithOpenerWord(u'Q'));
}

}  // namespace
}  // namespace wrenloft
