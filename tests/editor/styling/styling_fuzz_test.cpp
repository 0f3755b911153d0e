/*
 * Feeds the styling code random and extreme Markdown and checks properties that must hold for
 * whatever text comes up. Full and local style passes must leave attribute runs that cover exactly
 * the text, and a local pass must leave the units outside its window as they were. The gated link
 * scan is held against a plain scan with the same pattern. Two long bracket lines then check that
 * the other rules still style the lines around them.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/styling/markdown_source_rules.h"
#include "editor/styling/style_pass.h"
#include "platform/unicode/lines.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Scope = LatencyStylePassScope;

// Random Markdown from fragments that meet the rules' edges: half-open spans, stray brackets,
// fences, tabs, pipes, line breaks of every kind and characters outside the basic plane.
std::u16string randomMarkdown(std::mt19937& rng, size_t pieces) {
  // The newline stands here twice, so a draw gives it twice as often as another fragment and the
  // text breaks into more lines.
  static const std::u16string fragments[] = {
      u"# ", u"## Title", u"#", u"**", u"*", u"__", u"_", u"~~", u"`", u"```", u"~~~", u"[", u"]", u"](", u")",
      u"![a](b)", u"[^1]", u"- [ ] ", u"- ", u"1. ", u"> ", u"|", u"\t", u"    ", u"---", u"\n", u"\n", u"\r\n",
      u"\r", u"\u2028", u"word ", u"prose text ", u"\U0001F600", u"\\", u" "};
  std::uniform_int_distribution<size_t> pick(0, std::size(fragments) - 1);
  std::u16string text;
  for (size_t i = 0; i < pieces; ++i) text += fragments[pick(rng)];
  return text;
}

// Adding up the run lengths shows a gap or an overhang as a total that differs from the text
// length. The second check asks the run list for its own length, since the first looks only from 0
// to the end of the text.
void expectRunsInsideText(const platform::TextStorage& storage, const char* what) {
  int64_t total = 0;
  for (const platform::AttributeRun& run : storage.runs().runsIn({0, storage.length()})) total += run.length;
  EXPECT_EQ(total, storage.length()) << what;
  EXPECT_EQ(storage.runs().length(), storage.length()) << what;
}

TEST(StylingFuzz, PassesStayInsideTheTextAndTheirWindow) {
  // A fixed seed, so a round that fails comes up again on the next run.
  std::mt19937 rng(20261216);
  for (int round = 0; round < 60; ++round) {
    testing::StylingFixture f(randomMarkdown(rng, 40 + round * 20));
    const int64_t n = f.surface.length();
    std::uniform_int_distribution<int64_t> at(0, n);
    stylePass(*f.coordinator, f.surface, {at(rng), 0}, Range16{0, n}, Scope::full, true);
    expectRunsInsideText(f.surface.textStorage(), "full pass");
    for (int local = 0; local < 4; ++local) {
      const int64_t start = at(rng);
      // The length may pass the end of the text by up to five units: with n 100 and start 98 it is
      // drawn from 0 to 7.
      const Range16 requested{start, std::uniform_int_distribution<int64_t>(0, n - start + 5)(rng)};
      std::vector<platform::AttributesPtr> before;
      for (int64_t i = 0; i < n; ++i) before.push_back(f.surface.textStorage().attributesPtrAt(i));
      const bool reset = local % 2 == 0;
      const StylePassResult r =
          stylePass(*f.coordinator, f.surface, {at(rng), 0}, requested, Scope::local, reset, 40);
      expectRunsInsideText(f.surface.textStorage(), "local pass");
      // The line rules reach the whole lines the styled range starts or ends in, nothing further.
      const Range16 window = r.styledRange.empty() ? Range16{} : platform::lineRange(f.surface.string(), r.styledRange);
      // Where nothing was styled the window is empty, and then no unit may have changed.
      for (int64_t i = 0; i < n; ++i) {
        if (window.contains(i)) continue;
        ASSERT_TRUE(platform::sameAttributes(before[static_cast<size_t>(i)], f.surface.textStorage().attributesPtrAt(i)))
            << "round " << round << " unit " << i << " outside " << window.location << "+" << window.length;
      }
    }
  }
}

TEST(StylingFuzz, GatedLinkScanFindsWhatTheWholeScanFinds) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const std::u16string text = randomMarkdown(rng, 30 + round);
    const int64_t n = static_cast<int64_t>(text.size());
    std::uniform_int_distribution<int64_t> at(0, n);
    // Two draws in any order give the start and length: 9 and 4 become start 4, length 5. Equal
    // draws give an empty range.
    const int64_t a = at(rng), b = at(rng);
    const Range16 range{std::min(a, b), std::max(a, b) - std::min(a, b)};
    std::vector<Range16> gated, whole;
    forEachLinkMatch(text, range, [&](Range16 m) { gated.push_back(m); });
    for (const platform::RegexMatch& m : kLinkPattern->matches(text, range)) whole.push_back(m.range());
    ASSERT_EQ(gated, whole) << "round " << round;
  }
}

TEST(StylingFuzz, PathologicalBracketLinesEndAndOtherRulesStillApply) {
  struct Case {
    const char* behaviour;
    std::u16string line;
  };
  const Case cases[] = {
      {"brackets without \"](\" are never searched", std::u16string(30'000, u'[')},
      {"brackets before an unclosed \"](\" stop at the time limit", std::u16string(30'000, u'[') + u"](x"},
  };
  for (const Case& c : cases) {
    testing::StylingFixture f(u"# Heading\n" + c.line + u"\n**bold** and [a](b)\n");
    const int64_t n = f.surface.length();
    const StylePassResult r = stylePass(*f.coordinator, f.surface, {0, 0}, Range16{0, n}, Scope::full, true);
    EXPECT_EQ(r.styledRange, (Range16{0, n})) << c.behaviour;
    const MarkdownSourceStyle style = markdownSourceStyle(*f.coordinator);
    const platform::TextStorage& s = f.surface.textStorage();
    // The heading and its break take 10 units, so tail is where the last line starts. From there
    // unit 3 is the o of bold and unit 17 the b in the link's parentheses.
    const int64_t tail = 10 + static_cast<int64_t>(c.line.size()) + 1;
    EXPECT_EQ(*s.attributeAt(platform::attr::kFont, 3), platform::AttributeValue(style.headingFont)) << c.behaviour;
    EXPECT_EQ(*s.attributeAt(platform::attr::kFont, tail + 3), platform::AttributeValue(style.boldFont)) << c.behaviour;
    EXPECT_EQ(*s.attributeAt(platform::attr::kForegroundColor, tail + 17),
              platform::AttributeValue(markdownSyntaxColor()))
        << c.behaviour << ": the link on the next line";
    EXPECT_EQ(s.attributesAt(10), f.coordinator->baseTypingAttributes()) << c.behaviour << ": the brackets stay plain";
  }
}

}  // namespace
}  // namespace wrenloft
