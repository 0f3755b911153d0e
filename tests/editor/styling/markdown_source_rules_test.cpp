/*
 * Runs the Markdown source rules over small texts and checks the attributes they leave in the text
 * storage. Fonts, colours and paragraph styles are turned into short names and joined into runs,
 * so each expectation is a list of strings. The line recognisers and the fence scan are also
 * called directly with edge cases. Two more tests compare the fast inline span and fence searches
 * with slower reference searches over many generated texts and ranges.
 */
#include "editor/styling/markdown_source_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/styling/style_pass.h"
#include "platform/fonts/font_catalog.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/lines.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
namespace attr = platform::attr;

// Names the values the rules write, so a case reads as "fg 0-2 syntax".
std::string nameOf(const platform::AttributeValue& v, const MarkdownSourceStyle& s) {
  // Compares with the style the rules were given, so names hold for whatever fonts and colours the
  // fixture has. Values that match nothing get an "other" name, which makes an unexpected
  // attribute fail the case instead of vanishing.
  if (const auto* c = std::get_if<platform::Color>(&v)) {
    if (*c == markdownSyntaxColor()) return "syntax";
    if (*c == markdownDelimiterColor()) return "delimiter";
    if (*c == s.textColor) return "text";
    return "other colour";
  }
  if (const auto* f = std::get_if<platform::FontDescriptor>(&v)) {
    // Headings and bold text share the bold face of the base font.
    if (*f == s.headingFont || *f == s.boldFont) return "bold";
    if (*f == s.italicFont) return "italic";
    if (*f == s.codeFont) return "code";
    if (*f == s.baseFont) return "base";
    return "other font";
  }
  if (const auto* p = std::get_if<platform::ParagraphStyle>(&v)) {
    if (*p == s.quoteParagraphStyle) return "quote";
    if (*p == s.codeParagraphStyle) return "code";
    return "other paragraph";
  }
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return "other";
}

// Every run of the four keys the rules write, adjacent equal runs merged.
std::vector<std::string> runsOf(const platform::TextStorage& storage, const MarkdownSourceStyle& style) {
  std::vector<std::string> out;
  // Fixes the order of the output: font, fg, para, strike. Expected lists must follow it, and
  // within one key the runs go from left to right.
  const std::pair<const char*, const platform::AttributeKey*> keys[] = {{"font", &attr::kFont},
                                                                       {"fg", &attr::kForegroundColor},
                                                                       {"para", &attr::kParagraphStyle},
                                                                       {"strike", &attr::kStrikethroughStyle}};
  for (const auto& [label, key] : keys) {
    std::optional<std::pair<Range16, std::string>> open;
    // Writes out the open run, if there is one, and closes it. The end is exclusive: units 3 to 7
    // read "3-8".
    auto flush = [&] {
      if (open) {
        out.push_back(std::string(label) + " " + std::to_string(open->first.location) + "-" +
                      std::to_string(open->first.end()) + " " + open->second);
      }
      open.reset();
    };
    for (int64_t i = 0; i < storage.length(); ++i) {
      const platform::AttributeValue* v = storage.attributeAt(*key, i);
      if (!v) {
        flush();
        continue;
      }
      // Runs are joined by name and not by value, so neighbouring heading and bold fonts would
      // read as one "bold" run.
      const std::string name = nameOf(*v, style);
      if (open && open->second == name && open->first.end() == i) {
        ++open->first.length;
      } else {
        flush();
        open = std::make_pair(Range16{i, 1}, name);
      }
    }
    // A run that reaches the last unit meets no gap or change to close it, so it is written here,
    // before the next key starts.
    flush();
  }
  return out;
}

// Lines of plain prose making exactly `units` units, ending with a line feed.
std::u16string filler(size_t units) {
  std::u16string text;
  while (text.size() + 10 < units) text += u"plain one\n";
  // The loop stops with 1 to 10 units to go, and the last of them is the line feed. For 38,996 it
  // stops at 38,990, so five x and the line feed follow. `units` must be at least 1, or the
  // subtraction wraps around.
  text += std::u16string(units - text.size() - 1, u'x') + u"\n";
  return text;
}

// One text and the runs expected from it in the notation of runsOf. An empty list means that none
// of the four attributes is set anywhere in the text.
struct RuleCase {
  const char* behaviour;
  std::u16string text;
  int64_t caret = 0;
  std::vector<std::string> runs;
  std::optional<Range16> range;  // the whole text when absent
};

TEST(MarkdownSourceRules, EachConstructLeavesItsAttributeRuns) {
  // The fence line takes 4 units, so "inside" starts at 4 + 38,996 = 39,000 here and at 41,000 in
  // the next text. The two lie on either side of the distance the fence scan looks back. Their
  // cases style just those six units, so the fence is found by the scan and not among the styled
  // lines.
  const std::u16string openedFence39k = u"```\n" + filler(38'996) + u"inside";
  const std::u16string openedFence41k = u"```\n" + filler(40'996) + u"inside";
  // Offsets are UTF-16 units. The emoji takes two, which puts the bar after it at 2-3. Line feeds
  // stay outside the runs: the fenced text has lines at 0-3, 4-9 and 10-13, with gaps at 3 and 9.
  // Constructs can overlap on one unit, as with the struck x at 6-7, which keeps the code font.
  const std::vector<RuleCase> cases = {
      {"heading: marker in base font and syntax colour, text in heading font, the blank untouched", u"## Title", 0,
       {"font 0-2 base", "font 3-8 bold", "fg 0-2 syntax", "fg 3-8 text"}},
      {"three leading spaces still make a heading", u"   # T", 0,
       {"font 0-4 base", "font 5-6 bold", "fg 0-4 syntax", "fg 5-6 text"}},
      {"no blank after the hashes: no heading", u"#Title", 0, {}},
      {"four leading spaces: no heading", u"    # Title", 0, {}},
      {"seven hashes: no heading", u"####### Title", 0, {}},
      {"a marker with nothing after it: no heading", u"# ", 0, {}},
      {"bold: markers in syntax colour, inner text bold, no italic from its asterisks", u"**a**", 0,
       {"font 2-3 bold", "fg 0-2 syntax", "fg 2-3 text", "fg 3-5 syntax"}},
      {"italic", u"*a*", 0, {"font 1-2 italic", "fg 0-1 syntax", "fg 1-2 text", "fg 2-3 syntax"}},
      {"a pair split by a line break matches nothing", u"**a\nb**", 0, {}},
      {"strikethrough inside a fence keeps its line under the code font and colour", u"```\n~~x~~\n```", 0,
       {"font 0-3 code", "font 4-9 code", "font 10-13 code", "fg 0-3 delimiter", "fg 4-9 syntax",
        "fg 10-13 delimiter", "para 0-3 code", "para 4-9 code", "para 10-13 code", "strike 6-7 1"}},
      {"inline code of one character", u"`x`", 0, {"font 1-2 code", "fg 0-1 delimiter", "fg 1-2 syntax", "fg 2-3 delimiter"}},
      {"two backticks with nothing between match nothing", u"``", 0, {}},
      {"image: bang, bracket, '](' and parenthesis quiet, target in syntax colour, alt untouched", u"![alt](url)", 0,
       {"fg 0-2 delimiter", "fg 5-7 delimiter", "fg 7-10 syntax", "fg 10-11 delimiter"}},
      {"task marker with text after it", u"- [ ] task", 0, {"fg 0-6 syntax"}},
      {"a box alone is no task marker, its dash still a list marker", u"- [ ]", 0, {"fg 0-2 syntax"}},
      {"numbered list markers", u"12. item", 0, {"fg 0-4 syntax"}},
      {"a parenthesis is no list marker", u"1) item", 0, {}},
      {"a dot without a blank is no list marker", u"1.item", 0, {}},
      {"one bar makes a table row", u"either | or", 0,
       {"font 0-11 code", "fg 0-7 text", "fg 7-8 syntax", "fg 8-11 text"}},
      {"a bar after a character outside the basic plane lands on its unit", u"\U0001F600|", 0,
       {"font 0-3 code", "fg 0-2 text", "fg 2-3 syntax"}},
      {"quote: the whole line in syntax colour, indented wrapped lines", u"  > quote", 0, {"fg 0-9 syntax", "para 0-9 quote"}},
      {"footnote reference", u"[^1]", 0, {"fg 0-4 syntax"}},
      {"three hyphens as the first line are a thematic break", u"---", 0, {"fg 0-3 syntax"}},
      {"three hyphens under text are not", u"text\n---", 0, {}},
      {"spaced asterisks are no thematic break; the list marker's colour gives way to an italic span",
       u"* * *", 0, {"font 1-2 italic", "fg 0-1 syntax", "fg 1-2 text", "fg 2-3 syntax"}},
      {"a lone tab line with the caret on it is code", u"\tcode\nprose", 0,
       {"font 0-5 code", "fg 0-5 syntax", "para 0-5 code"}},
      {"a caret at the start of the next line counts", u"\tcode\nprose", 6,
       {"font 0-5 code", "fg 0-5 syntax", "para 0-5 code"}},
      {"a lone tab line without the caret is not", u"\tcode\n\nprose", 9, {}},
      {"two tab lines are code wherever the caret is", u"\ta\n\tb\nc", 6,
       {"font 0-2 code", "font 3-5 code", "fg 0-2 syntax", "fg 3-5 syntax", "para 0-2 code", "para 3-5 code"}},
      {"four spaces never make code", u"    a\n    b", 0, {}},
      {"a fence opened 39,000 units earlier is seen", openedFence39k, 0,
       {"font 39000-39006 code", "fg 39000-39006 syntax", "para 39000-39006 code"}, Range16{39'000, 6}},
      {"a fence opened 41,000 units earlier is not", openedFence41k, 0, {}, Range16{41'000, 6}},
  };
  for (const RuleCase& c : cases) {
    // A new storage for each case, because runs are read from the storage itself and those of an
    // earlier case would be counted too.
    testing::StylingFixture f(c.text);
    const MarkdownSourceStyle style = markdownSourceStyle(*f.coordinator);
    // The caret is passed apart from the range because a lone tab line is code only with the caret
    // at it. In "\tcode\nprose" location 6 is already the start of "prose", yet it still counts
    // for the line before.
    applyMarkdownSourceStyles(f.surface.textStorage(), c.range.value_or(Range16{0, f.surface.length()}), style, c.caret);
    EXPECT_EQ(runsOf(f.surface.textStorage(), style), c.runs) << c.behaviour;
  }
}

TEST(MarkdownSourceRules, FontsFollowTheEditorSettings) {
  testing::StylingFixture f(u"x", 16);
  const MarkdownSourceStyle style = markdownSourceStyle(*f.coordinator);
  EXPECT_EQ(style.headingFont.pixelSize, 16);
  EXPECT_TRUE(platform::isBoldWeight(style.headingFont.weight));
  EXPECT_EQ(style.boldFont, style.headingFont) << "the base font's own bold face";
  EXPECT_TRUE(style.italicFont.italic);
  // One pixel below the base size here, while a base of 12 keeps 12 further down, so the code font
  // is not simply one smaller at each size.
  EXPECT_EQ(style.codeFont.pixelSize, 15);
  EXPECT_TRUE(style.codeFont.fixedPitch);
  EXPECT_EQ(style.quoteParagraphStyle.headIndent, 18);
  testing::StylingFixture small(u"x", 12);
  EXPECT_EQ(markdownSourceStyle(*small.coordinator).codeFont.pixelSize, 12);
}

TEST(MarkdownSourceRules, LineRecognisers) {
  // Heading markers end after the last hash, without the blank: three spaces and two hashes give
  // 5. A leading tab rules a heading out.
  EXPECT_EQ(markdownHeadingMarkerEnd(u"###### Title"), 6);
  EXPECT_EQ(markdownHeadingMarkerEnd(u"   ## T"), 5);
  EXPECT_EQ(markdownHeadingMarkerEnd(u"\t# T"), std::nullopt);
  // The second argument is where the line starts in the text, and the result is in the same terms:
  // 100 plus two hashes and a blank is 103. An empty line returns its own start.
  EXPECT_EQ(markdownHeadingTextLocation(u"## Title", 100), 103);
  EXPECT_EQ(markdownHeadingTextLocation(u"", 7), 7);
  // Quote and list markers include the blank behind them, unlike heading markers. Here one space
  // is skipped, then ">> " makes three units; the list marker "+ " below makes two.
  EXPECT_EQ(markdownQuoteMarker(u" >> nested"), (Range16{1, 3}));
  EXPECT_EQ(markdownQuoteMarker(u"plain"), std::nullopt);
  EXPECT_EQ(markdownListMarker(u"\t+ item"), (Range16{1, 2}));
  EXPECT_EQ(markdownListMarker(u"\u0663. item"), (Range16{0, 3})) << "any decimal digit";
  EXPECT_EQ(markdownListMarker(u"-"), std::nullopt);
  // Returns the marker without its indentation or the language name after it.
  EXPECT_EQ(markdownFenceMarker(u"   ~~~python"), u"~~~");
  EXPECT_EQ(markdownFenceMarker(u"``"), std::nullopt);
}

TEST(MarkdownSourceRules, FenceScanLooksBackAtMostItsDistance) {
  // The opening fence is never closed, since the filler has no markers, so the state depends only
  // on whether the scan reaches units 0-3.
  const std::u16string text = u"```\n" + filler(40'000) + u"x";
  EXPECT_FALSE(scanFenceState(0, text));
  // Location 4 is the start of the line after the fence, the first place that counts as inside.
  EXPECT_TRUE(scanFenceState(4, text));
  EXPECT_TRUE(scanFenceState(kFenceScanDistance, text));
  // The stretch now begins at unit 4, just behind the fence, so the scan cannot see it and answers
  // false.
  EXPECT_FALSE(scanFenceState(kFenceScanDistance + 4, text));
  EXPECT_FALSE(scanFenceState(10, u""));
}

}  // namespace
}  // namespace wrenloft

namespace wrenloft {
namespace {

// The direct scan, walking every unit or trying only the markers found beforehand, must find
// exactly what a search with each span's pattern finds, over every sub-range of texts built to
// catch escapes, doubled markers, line feeds and range edges.
TEST(MarkdownSourceRulesTest, InlineSpanScanFindsWhatThePatternSearchFinds) {
  // Pairs each span kind with the pattern that defines it. A kind without a row here is not
  // compared at all.
  const std::vector<std::pair<InlineSpan, const platform::BuiltinRegex*>> spans = {
      {InlineSpan::bold, &kBoldPattern},
      {InlineSpan::italic, &kItalicPattern},
      {InlineSpan::strikethrough, &kStrikethroughPattern},
      {InlineSpan::inlineCode, &kInlineCodePattern},
  };
  std::vector<std::u16string> texts = {
      u"a **b** c *d* e __f__ _g_ ~~h~~ `i`",          u"\\**x** \\*y* *\\*z* \\~~w~~ \\`v`",
      u"***a*** **b* *c** ____d__ _e__ ~~~f~~~ ``g``", u"*a\nb* **c\nd** `e\nf` ~~g\r~~ _h\u2028_",
      u"**** ** * *a**b* *a*b* _a_b_ ``` ~~ ~~~~",     u"x*\U0001F600* **\U0001F600** ~~\xE9~~ `\U0001F600`",
  };
  // One longer text over the markers' alphabet, always the same.
  uint32_t seed = 5;
  std::u16string mixed;
  // Markers and backslashes are listed twice, so each is drawn twice as often as a letter, blank
  // or line feed. That makes pairs and escapes frequent.
  const std::u16string alphabet = u"**__~~``\\\\ab \n";
  for (int i = 0; i < 160; ++i) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
    // platform. The shift drops the low bits, which repeat after short periods in a generator of
    // this kind.
    seed = seed * 1664525u + 1013904223u;
    mixed += alphabet[(seed >> 8) % alphabet.size()];
  }
  texts.push_back(mixed);
  // Taken by reference, because the failure messages work out a text's index from its address
  // inside the vector. A copy would give a meaningless number.
  for (const std::u16string& text : texts) {
    const int64_t n = static_cast<int64_t>(text.size());
    // The hand-written texts are short enough for each pair of ends. The mixed one has 160 units,
    // and steps of 7 cut its 13,041 ranges to 276.
    const int64_t step = n > 60 ? 7 : 1;
    for (int64_t start = 0; start <= n; start += step) {
      // Begins at `start` itself, so empty ranges are tried as well.
      for (int64_t stop = start; stop <= n; stop += step) {
        for (const auto& [span, pattern] : spans) {
          std::vector<Range16> searched, scanned;
          (*pattern)->forEachMatch(text, {start, stop - start}, [&](const platform::RegexMatch& m) {
            searched.push_back(m.range());
            return true;
          });
          // Both searches get the whole text and a range, not a cut-out piece, so their matches
          // are in the same coordinates and can be compared directly.
          forEachInlineSpanMatch(span, text, {start, stop - start}, [&](Range16 m) { scanned.push_back(m); });
          ASSERT_EQ(scanned, searched) << "span " << static_cast<int>(span) << " range " << start << "-" << stop
                                       << " of text " << (&text - texts.data());
          // Trying only the markers one walk found over the range finds the same.
          std::vector<Range16> fromMarkers;
          // The markers come from the same range as the scan, so this also shows that none needed
          // for a match is lost at its edges.
          forEachInlineSpanMatch(span, text, {start, stop - start}, inlineSpanMarkers(text, {start, stop - start}),
                                 [&](Range16 m) { fromMarkers.push_back(m); });
          ASSERT_EQ(fromMarkers, searched) << "from markers: span " << static_cast<int>(span) << " range " << start
                                           << "-" << stop << " of text " << (&text - texts.data());
        }
      }
    }
  }
}

}  // namespace
}  // namespace wrenloft

namespace wrenloft {
namespace {

// The fence state as a walk over every line of the stretch before `location` finds it.
bool fenceStateLineByLine(int64_t location, std::u16string_view text) {
  if (location <= 0 || text.empty()) return false;
  // Only the end is cut to the text. The start is still counted back from `location`, so a
  // location far past the end leaves an empty stretch, which the check below answers with false.
  const int64_t end = std::min(location, static_cast<int64_t>(text.size()));
  const int64_t start = std::max<int64_t>(0, location - kFenceScanDistance);
  if (start >= end) return false;
  bool inside = false;
  platform::forEachLine(
      text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), [&](const platform::LineBounds& l) {
        // The line bounds count from the start of the stretch, so `start` is added to get back to
        // places in the text.
        const std::u16string_view content =
            text.substr(static_cast<size_t>(start + l.start), static_cast<size_t>(l.contentsEnd - l.start));
        // A line with either kind of marker flips the state: a fence opened with backticks is also
        // ended by tildes.
        if (!content.empty() && markdownFenceMarker(content)) inside = !inside;
        return true;
      });
  return inside;
}

// The search for fence runs must toggle exactly where the line walk does: every kind of line
// break, blanks (a no-break space among them), runs of two or four markers, markers after text,
// and stretches cut mid-line by the scan distance.
TEST(MarkdownSourceRulesTest, FenceStateSearchAgreesWithALineWalk) {
  // Pieces also join up: "``" followed by "`" forms a run of three that neither piece holds, and
  // "\r" followed by "\n" forms one line break.
  const std::vector<std::u16string> pieces = {u"```", u"~~~",  u"``",     u"````",   u"~~",    u"`",
                                              u" ",   u"\t",   u"\u00A0", u"a",      u"x```",  u"\n",
                                              u"\r",  u"\r\n", u"\u2028", u"\u2029", u"\u0085"};
  // A fixed seed repeats the same texts on each run, so a reported round and location can be
  // reproduced.
  uint32_t seed = 11;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 40; ++round) {
    std::u16string text;
    for (int i = 0; i < 80; ++i) text += pieces[next(static_cast<uint32_t>(pieces.size()))];
    const int64_t n = static_cast<int64_t>(text.size());
    // Goes one past the end of the text, so the limits on `location` are compared as well.
    for (int64_t location = 0; location <= n + 1; ++location) {
      ASSERT_EQ(scanFenceState(location, text), fenceStateLineByLine(location, text))
          << "round " << round << " location " << location;
    }
  }
  // A long text, where the stretch starts inside a line.
  std::u16string longText;
  while (static_cast<int64_t>(longText.size()) < 3 * kFenceScanDistance) {
    longText += pieces[next(static_cast<uint32_t>(pieces.size()))];
  }
  // Starts 50 units short of the scan distance, where the stretch still begins at 0. The next
  // location begins it at 947, and further steps of 997 move the cut to varying places within
  // lines.
  for (int64_t location = kFenceScanDistance - 50; location < 3 * kFenceScanDistance; location += 997) {
    ASSERT_EQ(scanFenceState(location, longText), fenceStateLineByLine(location, longText)) << location;
  }
}

}  // namespace
}  // namespace wrenloft
