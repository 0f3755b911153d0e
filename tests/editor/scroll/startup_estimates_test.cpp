#include "editor/scroll/startup_estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/styling/styling_test_support.h"

namespace wrenloft::testing {
namespace {

TEST(StartupEstimates, EstimatedLineHeightCountsLinesAndWrapsFromTheFigures) {
  // Line height 20; with an average advance of 1 a width of 87 holds 80 characters a line
  // (87 × 0.92), 109 holds 100 and 5 would hold 4, raised to 12.
  const EstimateFigures figures{1, 20};
  const std::u16string threeLines = u"aaaaaaaaaa\nbbbbbbbbbb\ncccccccccc";
  const std::u16string withFinalFeed = threeLines + u"\n";
  struct Case {
    const char* name;
    std::u16string text;
    int64_t location;
    int64_t length;
    double width;
    double expected;
  };
  const std::vector<Case> cases = {
      {"an empty text", u"", 0, 10, 87, 0},
      {"an empty range", threeLines, 3, 0, 87, 0},
      {"three lines", threeLines, 0, 32, 87, 3 * 20 + 3 * 12},
      {"three lines and the empty last one", withFinalFeed, 0, 33, 87, 4 * 20 + 4 * 12},
      {"the empty last line only when the range reaches the end", withFinalFeed, 0, 22, 87, 2 * 20 + 2 * 12},
      {"250 characters at 100 a line", std::u16string(250, u'x'), 0, 250, 109, 3 * 20 + 12},
      {"at least 12 characters a line", std::u16string(25, u'x'), 0, 25, 5, 3 * 20 + 12},
      {"a width that is not finite counts as 1 point", std::u16string(25, u'x'), 0, 25,
       std::numeric_limits<double>::quiet_NaN(), 3 * 20 + 12},
      {"a range past the end is cut to the text", threeLines, 22, 1'000, 87, 20 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(estimatedLineHeight(c.text, c.location, c.length, c.width, figures), c.expected);
  }
}

TEST(StartupEstimates, SelectedLineRectMeasuresTheCaretsLine) {
  // Fixed metrics: 16-point lines, the container at the origin.
  struct Case {
    const char* name;
    std::u16string text;
    int64_t caret;
    bool withFont;
    std::optional<double> expected;
  };
  const std::u16string threeLines = u"one\ntwo\nthree";
  const std::vector<Case> cases = {
      {"an empty text", u"", 0, false, std::nullopt},
      // Third line's top 32; no font: a line of at least 22; 400 × 0.55 = 220; margin 24.
      {"a caret at the very end measures the last line", threeLines, 13, false, 32 + 220 + 22 + 24},
      {"a caret past the end is clamped", threeLines, 99, false, 32 + 220 + 22 + 24},
      {"the first line", threeLines, 0, false, 0 + 220 + 22 + 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stylingTestApplication();
    HeadlessSurface surface(c.text);
    surface.select({c.caret, 0});
    std::vector<std::u16string> layouts;
    const std::optional<double> height =
        selectedLineRect(surface, 400, [&](std::u16string detail) { layouts.push_back(std::move(detail)); });
    EXPECT_EQ(height, c.expected);
    if (c.expected) {
      EXPECT_EQ(layouts.size(), 2u) << "the caret's paragraph and its character";
    }
  }

  // A view with a font of its own: the font's line height counts when it is the tallest.
  stylingTestApplication();
  HeadlessSurface surface(threeLines);
  surface.font = platform::FontDescriptor{"DejaVu Sans", 40};
  const std::optional<double> tall = selectedLineRect(surface, 400);
  ASSERT_TRUE(tall.has_value());
  EXPECT_GT(*tall, 0 + 220 + 40 + 24);
}

}  // namespace
}  // namespace wrenloft::testing
