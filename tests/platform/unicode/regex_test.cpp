/*
 * Checks a regular expression class whose matches are UTF-16 ranges, together with the patterns
 * built into the program. Tests compile through a helper that reports a bad pattern as a test
 * failure, and capture the log where a run is expected to give up. Later tests press on what the
 * runs of one pattern share: matchers kept between runs, runs nested in callbacks, and several
 * threads. The last ones follow built-in patterns, which join a registry when constructed and
 * leave it when destroyed.
 */
#include "platform/unicode/regex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "platform/core/log.h"

namespace wrenloft::platform {
namespace {

// Its construction enrols it, so the registry test below can count on at least one pattern.
// Matches a letter followed by letters, marks and straight or curly apostrophes.
const BuiltinRegex kTestWordPattern{u"\\p{L}[\\p{L}\\p{M}'’]*"};

// Captures what the library logs for the length of one test.
class LogCapture {
 public:
  LogCapture() {
    // setSink returns the sink it replaces, which the destructor puts back. The new sink holds
    // this, so the object must stay where it is while it captures.
    previous_ = log::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  // The destructor body runs before the members are destroyed, so the sink is replaced while lines
  // still exists.
  ~LogCapture() { log::setSink(previous_); }
  std::vector<std::string> lines;

 private:
  log::Sink previous_;
};

Regex compile(std::u16string_view pattern, RegexOptions options = {}) {
  std::string error;
  auto regex = Regex::tryCompile(pattern, options, "test", error);
  EXPECT_TRUE(regex.has_value()) << error;
  // The empty negative lookahead can never match, so after a failed compile the caller goes on
  // with a usable regex that finds nothing. The argument of value_or is built first, so this
  // pattern is compiled on each call.
  return regex.value_or(*Regex::tryCompile(u"(?!)"));
}

std::vector<Range16> wholeRanges(const std::vector<RegexMatch>& matches) {
  std::vector<Range16> out;
  for (const RegexMatch& m : matches) out.push_back(m.range());
  return out;
}

TEST(Regex, MatchesAreUtf16RangesInTextOrder) {
  struct Case {
    const char* name;
    std::u16string pattern;
    std::u16string text;
    Range16 range;
    std::vector<Range16> expected;
  };
  // For anchors a range counts as a text of its own: in "aaaa" with {1, 2} the ^ holds at 1 and
  // the $ at 3. A negative range is not shifted into the text: {-5, 3} ends at -2 and matches
  // nothing.
  const Case cases[] = {
      {"offsets count UTF-16 units past an astral character", u"b+", u"\U0001F600bb b", kEntireText,
       {{2, 2}, {5, 1}}},
      {"empty matches advance instead of repeating", u"x*", u"ab", kEntireText,
       {{0, 0}, {1, 0}, {2, 0}}},
      {"only matches inside the range", u"a", u"aaaa", {1, 2}, {{1, 1}, {2, 1}}},
      {"anchors hold at the range bounds", u"^a|a$", u"aaaa", {1, 2}, {{1, 1}, {2, 1}}},
      {"a range past the end is clamped", u"a", u"ba", {1, 100}, {{1, 1}}},
      {"a negative range is empty", u"a", u"a", {-5, 3}, {}},
      {"inline multiline flag works per line", u"(?m)^- ", u"- a\r\n- b\u2028- c", kEntireText,
       {{0, 2}, {5, 2}, {9, 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wholeRanges(compile(c.pattern).matches(c.text, c.range)), c.expected) << c.name;
  }
}

TEST(Regex, GroupsThatTookNoPartHaveNoRange) {
  const Regex regex = compile(u"(a)|(b)(c)?");
  // The second branch matches b at 1, so group 1 and the optional group 3 take no part.
  const auto first = regex.firstMatch(u"xb");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->range(), (Range16{1, 1}));
  EXPECT_EQ(first->group(0), (Range16{1, 1}));
  EXPECT_EQ(first->group(1), std::nullopt);
  EXPECT_EQ(first->group(2), (Range16{1, 1}));
  EXPECT_EQ(first->group(3), std::nullopt);
  EXPECT_EQ(first->group(4), std::nullopt);  // no such group
  EXPECT_EQ(regex.groupCount(), 3u);

  // An empty group that did take part has an empty range, not none.
  const auto empty = compile(u"a(x*)b").firstMatch(u"ab");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->group(1), (Range16{1, 0}));
}

TEST(Regex, FirstWholeAndAnyMatch) {
  const Regex digits = compile(u"\\d+");
  EXPECT_EQ(digits.firstMatch(u"ab 12 345")->range(), (Range16{3, 2}));
  // Unit 5 is the blank after 12, so the scan finds 345 at 6.
  EXPECT_EQ(digits.firstMatch(u"ab 12 345", {5, 4})->range(), (Range16{6, 3}));
  EXPECT_FALSE(digits.firstMatch(u"none"));
  EXPECT_TRUE(digits.hasMatch(u"a1"));
  EXPECT_FALSE(digits.hasMatch(u"a1", {0, 1}));
  EXPECT_TRUE(digits.wholeMatch(u"123"));
  EXPECT_FALSE(digits.wholeMatch(u"123 "));
  EXPECT_EQ(digits.wholeMatch(u"a123b", {1, 3})->range(), (Range16{1, 3}));

  std::vector<Range16> visited;
  digits.forEachMatch(u"1 2 3", kEntireText, [&](const RegexMatch& m) {
    visited.push_back(m.range());
    return visited.size() < 2;
  });
  EXPECT_EQ(visited, (std::vector<Range16>{{0, 1}, {2, 1}}));
}

TEST(Regex, MatchesStartingAtTryOnlyTheGivenLocations) {
  const Regex word = compile(u"(?i)\\bthe\\s+\\w+");
  const std::u16string text = u"The cat, bathe the dog, then the end";
  // One more than the length, so the position after the last unit is tried too.
  std::vector<int64_t> everywhere(text.size() + 1);
  for (size_t i = 0; i < everywhere.size(); ++i) everywhere[i] = static_cast<int64_t>(i);
  // Every location: the same matches as a scan, a word boundary judged against the whole text
  // ("bathe" gives none), and locations inside a match passed over.
  EXPECT_EQ(word.matchesStartingAt(text, everywhere), word.matches(text));
  // Only 15 and 29 begin a match: 16 lies inside the first one and 99 is past the end.
  EXPECT_EQ(word.matchesStartingAt(text, {2, 12, 14, 15, 16, 29, 99}).size(), 2u);
  EXPECT_EQ(word.matchesStartingAt(text, {15, 18})[0].range(), (Range16{15, 7}));
  EXPECT_TRUE(word.matchesStartingAt(text, {}).empty());
}

TEST(Regex, OptionsAndInvalidPatterns) {
  EXPECT_TRUE(compile(u"straße", {.caseInsensitive = true}).hasMatch(u"STRASSE"));
  EXPECT_FALSE(compile(u"straße").hasMatch(u"STRASSE"));
  // Without the literal option this would not compile, since its parenthesis is never closed.
  EXPECT_EQ(compile(u"a.b(", {.literal = true}).firstMatch(u"xa.b(")->range(), (Range16{1, 4}));

  std::string error;
  EXPECT_FALSE(Regex::tryCompile(u"(unclosed", {}, "test", error));
  EXPECT_NE(error.find("U_REGEX"), std::string::npos) << error;
  EXPECT_FALSE(Regex::tryCompile(u"[z-a]"));
  EXPECT_FALSE(Regex::tryCompile(u"a{2,1}"));
}

TEST(Regex, EscapedPatternMatchesTheLiteralExactly) {
  const std::u16string literals[] = {
      u"a.b*c+?", u"(x|y)[z]{2}", u"^$\\", u"#name -x", u"tab\there\nnew", u"\\Q\\E", u"Dr. Müller's",
      u"#",
  };
  for (const std::u16string& literal : literals) {
    const std::u16string escaped = Regex::escapedPattern(literal);
    // The literal stands twice; the copy right after the < must be the one found.
    const std::u16string text = u"<" + literal + u">" + literal;
    const auto found = compile(escaped).firstMatch(text);
    ASSERT_TRUE(found) << std::string(escaped.begin(), escaped.end());
    EXPECT_EQ(found->range(), (Range16{1, static_cast<int64_t>(literal.size())}));
    // Under (?x) an escaped blank or "#" still means itself.
    EXPECT_EQ(compile(u"(?x)" + escaped).firstMatch(text)->range(), found->range());
  }
  EXPECT_EQ(Regex::escapedPattern(u"é-1"), u"é\\-1");
  EXPECT_EQ(Regex::escapedPattern(u""), u"");
}

TEST(Regex, ReplacingMatchesUsesTemplatesAndKeepsTextOutsideTheRange) {
  const Regex spaces = compile(u"\\s+");
  EXPECT_EQ(spaces.replacingMatches(u"a  b\t\nc", u" "), u"a b c");
  EXPECT_EQ(spaces.replacingMatches(u"a  b  c", u"", {0, 3}), u"ab  c");
  EXPECT_EQ(compile(u"(\\w+)@(\\w+)").replacingMatches(u"x ann@host y", u"$2 at $1"), u"x host at ann y");
  // escapedTemplate takes away the special meaning of $ and the backslash, so each a becomes the
  // three characters of the template as they stand.
  EXPECT_EQ(compile(u"a").replacingMatches(u"banana", Regex::escapedTemplate(u"$1\\")), u"b$1\\n$1\\n$1\\");
  EXPECT_EQ(compile(u"q").replacingMatches(u"none", u"z"), u"none");

  LogCapture log;
  // The pattern has only one group, so group 7 is an error: the text comes back unchanged and one
  // line is logged.
  EXPECT_EQ(compile(u"(a)").replacingMatches(u"banana", u"$7"), u"banana");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Regex, PathologicalTextCountsAsNoFurtherMatchAndIsLoggedOncePerPattern) {
  LogCapture log;
  // A run of n letters can be cut into groups in 2 to the power of n - 1 ways, and the ! makes $
  // fail for each, so trying them all would not end in practice.
  const Regex catastrophic = compile(u"(a+)+$");
  std::u16string text(5000, u'a');
  text += u"!";
  EXPECT_FALSE(catastrophic.firstMatch(text));
  EXPECT_TRUE(catastrophic.matches(text).empty());
  EXPECT_EQ(catastrophic.replacingMatches(text, u"x"), text);

  // A deep backtracking stack on a long text ends the same way.
  const Regex deep = compile(u"(a|b)*c");
  EXPECT_TRUE(deep.matches(std::u16string(2'000'000, u'a')).empty());

  // Four runs gave up but only two patterns, so there are two lines. ASSERT guards the indexing
  // below.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("Wrenloft regex match failed: "), std::string::npos);
  EXPECT_NE(log.lines[0].find("test"), std::string::npos);
  EXPECT_EQ(log.lines[0].find("aaaa"), std::string::npos);  // never document text
}

TEST(Regex, MatchesBeforeATimeOutAreKept) {
  LogCapture log;
  const Regex regex = compile(u"x|(a+)+$");
  std::u16string text = u"x x ";
  text += std::u16string(5000, u'a') + u"!";
  EXPECT_EQ(wholeRanges(regex.matches(text)), (std::vector<Range16>{{0, 1}, {2, 1}}));
  // Replacing keeps what was found in time: both x are replaced, and from unit 4 on the text is
  // copied as it was.
  EXPECT_EQ(regex.replacingMatches(text, u"y"), u"y y " + text.substr(4));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Regex, OrdinaryPatternsFinishOverALongDocument) {
  // ICU's step count runs over every find of a run; a long document must still yield every match.
  LogCapture log;
  std::u16string text;
  while (text.size() < 1'000'000) text += u"The fox was singing and dancing all along the road. ";
  // The sentence is 52 units long and holds two words in "ing". The loop above stops after 19,231
  // copies, at 1,000,012 units, so 38,462 matches are due.
  const size_t sentences = text.size() / 52;
  EXPECT_EQ(compile(u"\\b\\w+ing\\b").matches(text).size(), 2 * sentences);
  EXPECT_TRUE(log.lines.empty());
}

// A pattern keeps finished matchers for its next runs: each run, whatever ran before it (other
// texts, regions, a time-out) or runs inside it (the same pattern in a callback), finds what a
// newly compiled pattern finds.
TEST(Regex, EveryRunSearchesAsAFreshPattern) {
  LogCapture log;
  const std::vector<std::u16string> patterns = {u"(?<![A-Za-z])([A-Z]\\w+)\\s+(said|asked)\\b", u"^\\w+|\\w+$",
                                                u"(?m)^\\s*(\\d+)?x", u"\\b\\w+ing\\b", u"x|(a+)+$"};
  std::vector<std::u16string> texts = {u"Mara said no. Tobin asked, then Petra said.", u"sing x\n 12x ring",
                                       u"xaa x", u"", u"\u00C9mile said \U0001F600 King asked"};
  // On this text the last pattern gives up, so the runs that come after it follow a time-out.
  texts.push_back(u"x " + std::u16string(5000, u'a') + u"!");
  const std::vector<Range16> ranges = {kEntireText, {2, 9}, {5, 0}, {1, 1000}};
  for (const std::u16string& pattern : patterns) {
    const Regex shared = compile(pattern);
    // Compiles anew at each call, so its results owe nothing to earlier runs.
    const auto fresh = [&] { return compile(pattern); };
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::u16string& text : texts) {
        for (const Range16 range : ranges) {
          ASSERT_EQ(shared.matches(text, range), fresh().matches(text, range)) << pass;
          ASSERT_EQ(shared.firstMatch(text, range), fresh().firstMatch(text, range));
          ASSERT_EQ(shared.hasMatch(text, range), fresh().hasMatch(text, range));
          ASSERT_EQ(shared.wholeMatch(text, range), fresh().wholeMatch(text, range));
          ASSERT_EQ(shared.replacingMatches(text, u"<$0>", range), fresh().replacingMatches(text, u"<$0>", range));
          // Capped at 64 locations, so the long text is not tried at each of its 5,003 units.
          std::vector<int64_t> everywhere(std::min<size_t>(text.size() + 1, 64));
          for (size_t i = 0; i < everywhere.size(); ++i) everywhere[i] = static_cast<int64_t>(i);
          ASSERT_EQ(shared.matchesStartingAt(text, everywhere), fresh().matchesStartingAt(text, everywhere));
        }
        // The same pattern, run again on another text while a run is still going.
        std::vector<RegexMatch> outer;
        shared.forEachMatch(text, kEntireText, [&](const RegexMatch& match) {
          outer.push_back(match);
          // Searches with shared while its outer run is still open; the comparison after the walk
          // shows whether that moved the outer run.
          EXPECT_EQ(shared.matches(texts.front()), fresh().matches(texts.front()));
          return true;
        });
        EXPECT_EQ(outer, fresh().matches(text));
      }
    }
  }
}

TEST(Regex, OnePatternServesManyThreads) {
  const Regex word = *kTestWordPattern;
  std::u16string text;
  for (int i = 0; i < 2000; ++i) text += u"word’s ";
  std::vector<size_t> counts(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < counts.size(); ++t) {
    // Each thread writes only its own element, and t is captured by value because the loop goes on
    // changing it.
    threads.emplace_back([&, t] { counts[t] = word.matches(text).size(); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counts, std::vector<size_t>(4, 2000));
}

TEST(BuiltinRegex, RegistryCompilesEveryEnrolledPatternAndNamesFailures) {
  EXPECT_GE(builtinRegexCount(), 1u);
  EXPECT_TRUE(compileAllBuiltinRegexes().empty());
  {
    // Construction itself survives a bad pattern. The pattern stays enrolled until the end of this
    // block, and the check after the block expects it gone.
    const BuiltinRegex broken{u"(oops"};
    const auto failures = compileAllBuiltinRegexes();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].source.find("regex_test.cpp:"), std::string::npos) << failures[0].source;
    EXPECT_FALSE(failures[0].error.empty());
  }
  EXPECT_TRUE(compileAllBuiltinRegexes().empty());
  // The curly apostrophe belongs to a word and the hyphen does not: It’s, über and cool.
  EXPECT_EQ(kTestWordPattern->matches(u"It’s über-cool").size(), 3u);
}

TEST(BuiltinRegexDeathTest, FailingBuiltInPatternAbortsNamingItsSource) {
  // The statement runs in a child process, so neither the abort nor the broken pattern touches
  // this process and its registry. The source line is matched as digits, so edits further up do
  // not break the test.
  EXPECT_DEATH(
      {
        const BuiltinRegex broken{u"[unclosed"};
        broken->hasMatch(u"x");
      },
      "built-in pattern failed to compile: .*regex_test.cpp:[0-9]+");
}

}  // namespace
}  // namespace wrenloft::platform
