/*
 * Checks what the caret probe reports for locations in a generated text: the character range it
 * measured, the rectangle of that line in document coordinates, and where the line sits relative
 * to the viewport. The looped tests build a new fixture for each case, so scrolling or layout done
 * for one case cannot affect the next.
 */
#include <gtest/gtest.h>

#include "editor/scroll/caret_probe.h"
#include "editor/scroll/resize_test_support.h"

namespace wrenloft {
namespace {

using Range = platform::Range16;

struct ProbeFixture : testing::ResizeFixture {
  explicit ProbeFixture(size_t length = 20'000) : ResizeFixture(length) {}
  EditorVisualCaretProbe probe(int64_t location) { return makeVisualCaretProbe(location, 0, surface, &c()); }
};

TEST(CaretProbeTest, TheCaretLineIsMeasuredFromItsOwnCharacterOrTheOneBeforeIt) {
  struct Case {
    const char* name;
    int64_t location;  // -1: the end of the text
    Range measured;
  };
  const Case cases[] = {
      {"the start", 0, {0, 1}},
      {"inside a line", 300 * 23 + 5, {300 * 23 + 5, 1}},
      {"the end of the text", -1, {19'999, 1}},
      {"past the end", 50'000, {19'999, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeFixture f;
    const EditorVisualCaretProbe probe = f.probe(c.location < 0 ? f.surface.length() : c.location);
    ASSERT_TRUE(probe.glyphRange);
    EXPECT_EQ(*probe.glyphRange, c.measured);
    EXPECT_TRUE(probe.rect);
  }
}

TEST(CaretProbeTest, TheRatioIsTheLinesDistanceBelowTheVisibleTopOverTheVisibleHeight) {
  struct Case {
    const char* name;
    double offset;
    double ratio;
  };
  for (const Case& c : {Case{"90 below a 300-point top", 90, 0.3}, Case{"above the view", -60, -0.2}}) {
    SCOPED_TRACE(c.name);
    ProbeFixture f;
    f.surface.clip.setBoundsSize({400, 300});
    f.scrollLineTo(300, c.offset);
    const EditorVisualCaretProbe probe = f.probe(300 * 23 + 3);
    ASSERT_TRUE(probe.ratio);
    EXPECT_DOUBLE_EQ(*probe.ratio, c.ratio);
    EXPECT_EQ(probe.rect->minY(), 4'800);  // document coordinates
  }
}

TEST(CaretProbeTest, ItLaysOutTheCaretsParagraphOnlyAndMeasuresNothingInAnEmptyText) {
  ProbeFixture f;
  // The layout count is cumulative, so only its growth across the probe matters. No growth passes
  // too, as the paragraph may already have been laid out.
  const uint64_t before = f.surface.layoutManager().paragraphLayoutCount();
  (void)f.probe(400 * 23 + 2);
  EXPECT_LE(f.surface.layoutManager().paragraphLayoutCount() - before, 1u);

  ProbeFixture empty(0);
  const EditorVisualCaretProbe probe = empty.probe(0);
  EXPECT_FALSE(probe.ratio);
  EXPECT_FALSE(probe.rect);
  EXPECT_FALSE(probe.glyphRange);
  EXPECT_EQ(empty.surface.layoutManager().paragraphLayoutCount(), 0u);
}

}  // namespace
}  // namespace wrenloft
