/*
 * Checks which stretches of a Markdown text count as protected: fences, code spans, indented
 * lines, comment lines, links and emphasis. The main function must agree with the direct scan even
 * when it answers from a remembered result. Its ranges may overlap and need not be sorted by
 * location, so ProtectedRangeIndex merges them before answering overlap questions. The link and
 * emphasis helpers work on one line and shift their results by its location.
 */
#include "review/rules/text/markdown_protected_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using platform::Range16;

struct ProtectedCase {
  const char* behaviour;
  std::u16string text;
  std::vector<Range16> expected;
};

// Expected ranges are compared in order. In the last row emphasis is listed by kind, so {18, 5}
// for "__f__" precedes {14, 3} for "_e_", and {3, 3} lies inside {2, 5}.
TEST(MarkdownProtectedRanges, FindsEachConstructInOrder) {
  const std::u16string unclosed = u"```swift\nlet x = `a` [l](u) *e*\n%% c\n    code";
  // Ranges leave out the line break after them: in the tilde row the closing backticks occupy
  // units 9 to 11, so the range ends at 12, where the break stands. An inner construct does not
  // replace an outer one outside a fence, which is why the indented link gives two ranges.
  const std::vector<ProtectedCase> cases = {
      {"empty text", u"", {}},
      {"plain prose", u"Nothing to protect here.", {}},
      {"unclosed fence runs to the end and hides everything inside",
       unclosed,
       {{0, static_cast<int64_t>(unclosed.size())}}},
      {"tilde fence closed by backticks, closing line in, its break out",
       u"~~~\ncode\n```\nafter",
       {{0, 12}}},
      {"backtick fence indented three spaces closed by tildes", u"   ```\nx\n~~~", {{0, 12}}},
      {"one line with code between fences opens a fence", u"```code```\nplain", {{0, 16}}},
      {"unpaired backtick protects to its line end only", u"a `b c\nd `e` f", {{2, 4}, {9, 3}}},
      {"double backticks pair among themselves", u"``word``", {{0, 2}, {6, 2}}},
      {"indented line with a link gives both ranges", u"    see [a](b)", {{0, 14}, {8, 6}}},
      {"tab-indented line", u"\tcode", {{0, 5}}},
      {"comment line inside an open fence adds nothing", u"```\n%% note", {{0, 11}}},
      {"comment line keeps its leading blanks", u"  %% note", {{0, 9}}},
      {"CR LF lines, with an empty line between the two breaks",
       u"%% a\r\n%% b",
       {{0, 4}, {6, 4}}},
      {"brackets, a blank, then parentheses are no link", u"[a] (b)", {}},
      {"image keeps its exclamation mark", u"see ![alt](x.png)", {{4, 13}}},
      {"bullet asterisk is no emphasis", u"* item one", {}},
      {"arithmetic and snake case open no emphasis", u"2*3*4 and snake_case_name", {}},
      {"emphasis, pattern by pattern",
       u"a **b** c *d* _e_ __f__",
       {{2, 5}, {3, 3}, {10, 3}, {18, 5}, {14, 3}}},
  };
  for (const ProtectedCase& c : cases) {
    EXPECT_EQ(markdownProtectedRanges(c.text), c.expected) << c.behaviour;
  }
}

// Long texts are answered from the last one a thread scanned; every answer must still be the
// scan's, including for texts of one length that differ in a single unit.
TEST(MarkdownProtectedRanges, RememberedAnswersAreTheScansAnswers) {
  std::u16string prose;
  while (prose.size() < 3000) prose += u"She said *hush* and `wait` by the [door](x.md) today.\n";
  std::u16string fenced = prose;
  // Three units replace three, so the length stays the same as that of prose.
  fenced.replace(600, 3, u"```");
  std::u16string unfenced = fenced;
  // This text differs from the one before at unit 601 alone, so a remembered answer picked by
  // length would be wrong for it.
  unfenced[601] = u'x';
  std::u16string tilde = prose;
  tilde.replace(1200, 4, u"~~~\n");
  // The order matters: equal neighbours let a remembered answer be reused, while changed,
  // shortened and shifted texts in between must not receive it.
  const std::vector<std::u16string> texts = {
      prose, fenced, unfenced, fenced, fenced, std::u16string(u"a `b` c"), fenced, prose.substr(0, 1024),
      prose.substr(0, 1023), prose.substr(1), tilde, prose, std::u16string(), tilde, unfenced};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Names the failing position, since the texts themselves are too long to tell apart in the
    // output.
    SCOPED_TRACE(i);
    EXPECT_EQ(markdownProtectedRanges(texts[i]), scanMarkdownProtectedRanges(texts[i]));
  }
}

TEST(MarkdownProtectedRanges, LineHelpersShiftByTheLineLocation) {
  // The second link starts at unit 11 of the line, hence 111 with the line at 100.
  EXPECT_EQ(markdownLinkRanges(u"[a](b) and [c](d)", 100),
            (std::vector<Range16>{{100, 6}, {111, 6}}));
  EXPECT_EQ(markdownEmphasisRanges(u"_x_", 7), (std::vector<Range16>{{7, 3}}));
}

TEST(ProtectedRangeIndex, AnswersPositiveOverlapOnlyAndFindsStretchEnds) {
  // {10, 5} and {12, 8} overlap and act as one stretch from 10 up to 20. The empty range at 40
  // protects nothing.
  const ProtectedRangeIndex index({{10, 5}, {12, 8}, {30, 2}, {40, 0}});
  struct MeetCase {
    Range16 hit;
    bool meets;
  };
  // Ends are exclusive: {5, 5} stops at 10 and misses the stretch, while {5, 6} also covers unit
  // 10 and meets it.
  for (const MeetCase& c : std::vector<MeetCase>{{{5, 5}, false},   // ends where one begins
                                                 {{5, 6}, true},
                                                 {{20, 10}, false},  // between merged stretches
                                                 {{19, 1}, true},
                                                 {{12, 0}, false},   // an insertion point
                                                 {{40, 1}, false},   // empty protected range
                                                 {{0, 100}, true}}) {
    EXPECT_EQ(index.meets(c.hit), c.meets) << c.hit.location << "," << c.hit.length;
    // The plain check over the unmerged list must agree with the index on every row.
    EXPECT_EQ(meetsAnyRange(c.hit, {{10, 5}, {12, 8}, {30, 2}, {40, 0}}), c.meets);
  }
  // Unit 11 lies in the first range, which ends at 15, but the answer is the merged end, 20. Unit
  // 20 is already outside.
  EXPECT_EQ(index.protectedEndAt(11), std::optional<int64_t>(20));
  EXPECT_EQ(index.protectedEndAt(20), std::nullopt);
  EXPECT_EQ(index.protectedEndAt(31), std::optional<int64_t>(32));
}

}  // namespace
}  // namespace wrenloft
