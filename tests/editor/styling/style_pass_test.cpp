/*
 * Calls stylePass directly, with no scheduler or handler in front, and checks the range it picks
 * and what it writes. A pass clips the request to the text, may narrow it to a window around the
 * caret or widen it to paragraphs, and then edits the storage in one batch that also repaints
 * search highlights. The selection given by the caller is clamped and written back only if it
 * differs. Settings placed in value take effect through adopt(), so tests call it after changing
 * them.
 */
#include "editor/styling/style_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/theme_colors.h"
#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;
using Scope = LatencyStylePassScope;
namespace attr = platform::attr;

// Short prose paragraphs of 23 units each, cut to `units`.
std::u16string prose(size_t units) {
  std::u16string text;
  while (text.size() < units) text += u"A line of plain prose.\n";
  // The last paragraph may be cut short; 100 units hold four whole ones and 8 units of a fifth.
  text.resize(units);
  return text;
}

// One request and the range the pass should report for it. The selection passed in is empty and
// sits at caret; styled is a location and a length, not an end.
struct RangeCase {
  const char* behaviour;
  size_t textLength;
  Range16 requested;
  int64_t caret;
  Scope scope;
  bool baseReset;
  Range16 styled;
};

TEST(StylePass, ChoosesTheRangeItStyles) {
  // Windows are 3,000 units, centred and then shifted to stay inside the text: caret 9,900 gives
  // 8,400-11,400, which moves back to 7,000-10,000. With base reset, 3,500-6,500 grows to 23-unit
  // paragraph edges, 152 x 23 = 3,496 and 283 x 23 = 6,509, hence a length of 3,013.
  const std::vector<RangeCase> cases = {
      {"caret near the end: the window ends at the text's end", 10'000, {0, 10'000}, 9'900, Scope::local, false,
       {7'000, 3'000}},
      {"caret at the start", 10'000, {0, 10'000}, 0, Scope::local, false, {0, 3'000}},
      {"caret in the middle: centred", 10'000, {0, 10'000}, 5'000, Scope::local, false, {3'500, 3'000}},
      {"a text of exactly 5,000 units is never windowed", 5'000, {0, 5'000}, 0, Scope::local, false, {0, 5'000}},
      {"a request of 3,000 units or less is not windowed", 10'000, {100, 3'000}, 9'000, Scope::local, false,
       {100, 3'000}},
      {"full passes are never windowed", 50'000, {0, 50'000}, 0, Scope::full, true, {0, 50'000}},
      {"visible passes are never windowed", 50'000, {0, 50'000}, 0, Scope::visible, true, {0, 50'000}},
      {"full passes are not widened to paragraphs", 100, {5, 2}, 0, Scope::full, true, {5, 2}},
      {"a local pass without base reset is not widened", 100, {5, 2}, 0, Scope::local, false, {5, 2}},
      {"a local pass with base reset styles the whole paragraph", 100, {5, 2}, 0, Scope::local, true, {0, 23}},
      {"a window is widened to paragraphs with base reset", 10'000, {0, 10'000}, 5'000, Scope::local, true,
       {3'496, 3'013}},
      {"a request past the end styles nothing", 100, {200, 5}, 0, Scope::local, true, {0, 0}},
      {"a request running past the end is clipped", 100, {90, 50}, 0, Scope::full, true, {90, 10}},
  };
  for (const RangeCase& c : cases) {
    testing::StylingFixture f(prose(c.textLength));
    const StylePassResult r =
        stylePass(*f.coordinator, f.surface, {c.caret, 0}, c.requested, c.scope, c.baseReset, 3'000);
    EXPECT_EQ(r.styledRange, c.styled) << c.behaviour;
    // The text gives start and end, so {7000, 3000} reads "7000-10000"; an empty result reads
    // "0-0".
    const std::string expected =
        c.styled.empty() ? "0-0" : std::to_string(c.styled.location) + "-" + std::to_string(c.styled.end());
    EXPECT_EQ(r.rangeText, std::u16string(expected.begin(), expected.end())) << c.behaviour;
  }
}

TEST(StylePass, WritesInOneBatchAndStylesMarkdown) {
  testing::StylingFixture f(u"# Title\n\n**bold** text\n");
  std::vector<std::u16string> timings;
  // Stores label and range but not the duration, which differs from run to run.
  f.value.recordStartupTimingDuration = [&](std::u16string label, double, std::optional<std::u16string> range) {
    timings.push_back(label + u" " + range.value_or(u""));
  };
  f.adopt();
  const StylePassResult r = stylePass(*f.coordinator, f.surface, {0, 0}, Range16{0, 23}, Scope::full, true);
  // The storage processed its edits once, so the base reset and the markdown styling shared a
  // single batch.
  EXPECT_EQ(f.surface.willProcessCount, 1);
  EXPECT_EQ(r.rangeText, u"0-23");
  EXPECT_EQ(timings, std::vector<std::u16string>{u"stylePass.baseReset 0-23"});
  // Unit 3 is the "i" of "Title", inside the heading's text.
  const auto* heading = f.surface.textStorage().attributeAt(attr::kFont, 3);
  ASSERT_NE(heading, nullptr);
  EXPECT_TRUE(std::get<platform::FontDescriptor>(*heading).isBold());
  EXPECT_EQ(f.surface.selectionWrites, 0) << "an unchanged selection is not written again";
}

TEST(StylePass, PlainModeLeavesExactlyTheBaseAttributesAndTheSelection) {
  testing::StylingFixture f(u"# Title **b** `c`\nnext");
  // Leaves heading, bold and code styling behind, so the plain pass below has something to strip.
  stylePass(*f.coordinator, f.surface, {0, 0}, Range16{0, 22}, Scope::full, true);
  f.value.isPlainEditorMode = true;
  // Gives the painter a match it could paint, so that the zero count below means something.
  f.value.searchRanges = {{0, 3}};
  f.adopt();
  // Differs from the {5, 0} passed to stylePass, which shows that plain mode leaves the surface's
  // own selection alone.
  f.surface.select({2, 0});
  int highlightCalls = 0;
  // Both callbacks raise the same counter, so a clear without a repaint would show up too.
  SearchHighlightPainter highlights{[&](platform::TextStorage&, Range16) { ++highlightCalls; },
                                    [&](platform::TextStorage&, const std::vector<Range16>&, std::optional<Range16>,
                                        Range16, const platform::Color&) { ++highlightCalls; }};
  const StylePassResult r =
      stylePass(*f.coordinator, f.surface, {5, 0}, Range16{0, 100}, Scope::local, false, 3'000, highlights);
  // The request 0-100 is clipped to the 22 units of the text.
  EXPECT_EQ(r, (StylePassResult{0, 0, u"0-22", {0, 22}}));
  const platform::Attributes base = f.coordinator->baseTypingAttributes();
  // Compares whole attribute sets, so leftovers from the first pass would fail as well as missing
  // base attributes.
  for (int64_t i = 0; i < 22; ++i) EXPECT_EQ(f.surface.textStorage().attributesAt(i), base) << "at " << i;
  EXPECT_EQ(f.surface.selectedRange(), (Range16{2, 0}));
  EXPECT_EQ(f.surface.selectionWrites, 0);
  EXPECT_EQ(highlightCalls, 0);
}

TEST(StylePass, SearchHighlightsAreClearedThenRepaintedInsideTheBatch) {
  testing::StylingFixture f(u"find me here");
  f.value.searchRanges = {{0, 4}};
  f.value.activeSearchRange = Range16{5, 2};
  f.adopt();
  // Both callbacks write to one list, which fixes their order; the editing level tells whether a
  // batch was open at that moment.
  std::vector<std::string> order;
  SearchHighlightPainter highlights{
      [&](platform::TextStorage& s, Range16 r) {
        order.push_back("clear " + std::to_string(r.location) + " level " + std::to_string(s.editingLevel()));
      },
      [&](platform::TextStorage& s, const std::vector<Range16>& ranges, std::optional<Range16> active, Range16 r,
          const platform::Color& colour) {
        EXPECT_EQ(ranges, f.value.searchRanges);
        EXPECT_EQ(active, f.value.activeSearchRange);
        EXPECT_EQ(colour, platform::editorTextColor());
        order.push_back("apply " + std::to_string(r.length) + " level " + std::to_string(s.editingLevel()));
      }};
  // No base reset here: the highlights are repainted by a pass that only adds on top as well.
  stylePass(*f.coordinator, f.surface, {0, 0}, Range16{0, 12}, Scope::visible, false, 3'000, highlights);
  // Level 1 means inside the batch and not nested deeper; 12 is the length of the whole text.
  EXPECT_EQ(order, (std::vector<std::string>{"clear 0 level 1", "apply 12 level 1"}));
}

TEST(StylePass, TemporaryAttributesGoOnlyWithADestructivePassWithoutAmbientFocus) {
  struct Case {
    const char* behaviour;
    bool baseReset;
    bool ambientFocus;
    bool removed;
  };
  const Case cases[] = {
      {"destructive, ambient focus off: removed", true, false, true},
      {"destructive, ambient focus on: the dimming stays", true, true, false},
      {"non-destructive: kept", false, false, false},
  };
  for (const Case& c : cases) {
    testing::StylingFixture f(u"some prose\nmore");
    f.value.isAmbientFocusEnabled = c.ambientFocus;
    f.adopt();
    platform::LayoutManager& layout = f.surface.layoutManager();
    // Three different attributes cover all 15 units, so an empty set afterwards shows that each
    // kind was removed, not just the colour.
    layout.addTemporaryAttribute(attr::kForegroundColor, platform::Color::white(0.5), {0, 15});
    layout.addTemporaryAttribute(attr::kFont, platform::FontDescriptor{}, {0, 15});
    layout.addTemporaryAttribute(attr::kStrokeWidth, -3.0, {0, 15});
    // Styles 0-4 only: unit 2 lies inside that range and unit 12 outside it.
    stylePass(*f.coordinator, f.surface, {0, 0}, Range16{0, 4}, Scope::full, c.baseReset);
    const platform::Attributes& inside = layout.temporaryAttributesAt(2);
    EXPECT_EQ(inside.empty(), c.removed) << c.behaviour;
    EXPECT_FALSE(layout.temporaryAttributesAt(12).empty()) << c.behaviour << ": outside the range";
  }
}

TEST(StylePass, SelectionIsClampedToTheText) {
  testing::StylingFixture f(prose(8'020));
  stylePass(*f.coordinator, f.surface, {8'000, 50}, Range16{7'990, 30}, Scope::local, true);
  // The text ends at 8,020, so of the 50 selected units 20 remain.
  EXPECT_EQ(f.surface.selectedRange(), (Range16{8'000, 20}));
  stylePass(*f.coordinator, f.surface, {9'000, 5}, Range16{0, 30}, Scope::local, true);
  // A selection starting past the end becomes an empty one at the end.
  EXPECT_EQ(f.surface.selectedRange(), (Range16{8'020, 0}));
}

TEST(StylePass, AnEmptyTextTouchesNothing) {
  testing::StylingFixture f(u"");
  f.surface.select({0, 0});
  // Neither a missing range nor a selection beyond the empty text leads to an edit or a selection
  // write.
  EXPECT_EQ(stylePass(*f.coordinator, f.surface, {3, 2}, std::nullopt, Scope::full, true), StylePassResult{});
  EXPECT_EQ(stylePass(*f.coordinator, f.surface, {0, 0}, Range16{0, 5}, Scope::local, true).rangeText, u"0-0");
  EXPECT_EQ(f.surface.willProcessCount, 0);
  EXPECT_EQ(f.surface.selectionWrites, 0);
}

TEST(StylePass, NoRequestedRangeStylesTheVisibleParagraphs) {
  testing::StylingFixture f(prose(50'000));
  f.surface.clip.setDocumentSize({400, 100'000});
  f.surface.clip.setBoundsSize({400, 300});
  f.surface.clip.setBoundsOrigin({0, 3'000});
  // Lays out 2,000-4,000, a band around the viewport at 3,000-3,300, so the pass can map what is
  // visible to text.
  f.surface.layoutManager().ensureLayout(platform::Rect{0, 2'000, 400, 2'000});
  const StylePassResult r = stylePass(*f.coordinator, f.surface, {0, 0}, std::nullopt, Scope::visible, true);
  // The bounds stay loose because the exact range depends on the layout; it only has to leave out
  // both ends of the text.
  EXPECT_GT(r.styledRange.location, 0);
  EXPECT_LT(r.styledRange.end(), 50'000);
  EXPECT_EQ(r.styledRange.location % 23, 0) << "whole paragraphs";
}

}  // namespace
}  // namespace wrenloft
