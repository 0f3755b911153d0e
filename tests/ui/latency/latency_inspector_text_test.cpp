/*
 * Compares the text that the latency inspector shows with exact expected strings, without making a
 * widget. A LatencySample goes through keyPressCells() for its 24 cells and through rowTone() for
 * its colour, while TileInputs goes through summaryTiles() for rows of tiles. Missing readings
 * turn into dashes, whereas zero totals keep their number format. The recent tables take their
 * order and length from newestFirst() and format scroll and resize samples with functions of their
 * own.
 */
#include "ui/latency/latency_inspector_text.h"

#include <gtest/gtest.h>

namespace wrenloft::latency_inspector {
namespace {

// Keeps just the values of one row of tiles, so that a row compares as a list of strings. The
// index is not checked; the caller must know that the row exists.
std::vector<std::u16string> rowOf(const std::vector<std::vector<Tile>>& tiles, std::size_t row) {
  std::vector<std::u16string> values;
  for (const Tile& tile : tiles[row]) values.push_back(tile.value);
  return values;
}

TEST(LatencyInspectorText, KeyPressRowsShowDashesFlagsAndWarnings) {
  LatencySample empty;
  empty.sequence = 7;
  empty.keyLabel = u"<img src=x>";
  const auto cells = keyPressCells(empty);
  EXPECT_EQ(cells[0], u"7");
  EXPECT_EQ(cells[1], u"<img src=x>");
  EXPECT_EQ(cells[2], u"unknown");
  for (std::size_t column : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}) {
    EXPECT_EQ(cells[column], u"-") << "column " << column;
  }
  EXPECT_EQ(cells[23], u"");
  EXPECT_EQ(rowTone(empty), RowTone::primary);

  LatencySample flagged = empty;
  flagged.spellcheckSuspended = true;
  flagged.selectionScrollRequested = true;
  // A flag set to false is left out of the list, just like one without a value.
  flagged.substitutionsDisabled = false;
  flagged.autosaveDelayMS = 812.26;
  flagged.stylePassScope = LatencyStylePassScope::full;
  EXPECT_EQ(keyPressCells(flagged)[20], u"spell,scroll");
  EXPECT_EQ(keyPressCells(flagged)[21], u"812.3");
  EXPECT_EQ(keyPressCells(flagged)[10], u"full");

  struct Case {
    double total;
    const char16_t* cell;
    const char16_t* warn;
    RowTone tone;
  };
  // The warning goes by the measured value, the cell by the rounded one, and both limits are
  // inclusive. So 49.96 reads 50.0 without a warning, and 99.96 reads 100.0 but gets just the
  // 50ms+ one.
  const Case cases[] = {{50.0, u"50.0", u"50ms+", RowTone::orange},
                        {100.0, u"100.0", u"100ms+", RowTone::red},
                        {49.96, u"50.0", u"", RowTone::primary},
                        {99.96, u"100.0", u"50ms+", RowTone::orange}};
  for (const Case& c : cases) {
    LatencySample sample = empty;
    sample.totalObservedMS = c.total;
    EXPECT_EQ(keyPressCells(sample)[22], c.cell) << c.total;
    EXPECT_EQ(keyPressCells(sample)[23], c.warn) << c.total;
    EXPECT_EQ(rowTone(sample), c.tone) << c.total;
  }
}

TEST(LatencyInspectorText, RowsAreTheDesignedWidth) {
  int cells = 0;
  for (const Column& column : kKeyPressTable) cells += column.width;
  // The column widths must add up to 1488, since 23 * 8 + 16 makes the other 200; widening one
  // column means narrowing another or changing the total.
  EXPECT_EQ(cells + 23 * 8 + 16, 1688);
}

TEST(LatencyInspectorText, TilesOfAnEmptyCapture) {
  const auto tiles = summaryTiles({});
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_EQ(tiles[1].size(), 5u);
  EXPECT_EQ(rowOf(tiles, 0), (std::vector<std::u16string>{u"0", u"0.0", u"0.0 ms", u"0.0 ms", u"0.0 ms", u"0 / 0"}));
  EXPECT_EQ(rowOf(tiles, 2),
            (std::vector<std::u16string>{u"0", u"0", u"0.0 ms", u"0.0 ms", u"0.0 MB", u"0.0 MB"}));
  EXPECT_EQ(rowOf(tiles, 3), (std::vector<std::u16string>{u"0.0", u"0", u"0.0", u"0.0", u"0.0", u"0 / 0.0ms"}));
  EXPECT_EQ(rowOf(tiles, 4), (std::vector<std::u16string>{u"0.0", u"0.0%", u"-", u"-", u"Settled", u"- -"}));
  EXPECT_EQ(rowOf(tiles, 5), (std::vector<std::u16string>{u"-", u"-", u"-", u"-", u"-", u"-"}));
}

TEST(LatencyInspectorText, TilesFormatTheSummaryTheSettingsAndTheNewestResize) {
  TileInputs inputs;
  inputs.summary.slowOver50 = 7;
  inputs.summary.slowOver100 = 2;
  inputs.summary.totalStallSamples = 3;
  inputs.summary.maxMainThreadStallMS = 45.27;
  inputs.summary.averageMS = 12.04;
  inputs.fontChoice = EditorFontChoice();
  // The size is cut to a whole number, not rounded: 17.9 reads 17.
  inputs.fontSize = 17.9;
  inputs.isShowingPreview = true;
  inputs.scroll.scrollFraction = 0.5;
  inputs.scroll.isActivelyScrolling = true;
  inputs.scroll.lastVisibleStyleScope = LatencyStylePassScope::visible;
  inputs.scroll.lastVisibleStyleMS = 2.34;
  inputs.scroll.anchorText = u"<b>Chapter</b>";
  inputs.newestResize = LatencyResizeSample{{}, {}, 3.5, 640, 712.5, u"0-10", std::nullopt, u"Anchor"};

  const auto tiles = summaryTiles(inputs);
  EXPECT_EQ(tiles[0][5].value, u"7 / 2");
  EXPECT_EQ(tiles[0][2].value, u"12.0 ms");
  EXPECT_EQ(tiles[3][5].value, u"3 / 45.3ms");
  EXPECT_EQ(tiles[1][2].value, u"System Font 17");
  EXPECT_EQ(tiles[1][3].value, u"On");
  EXPECT_EQ(tiles[1][4].value, u"Off");
  EXPECT_EQ(tiles[4][1].value, u"50.0%");
  EXPECT_EQ(tiles[4][4].value, u"Active");
  EXPECT_EQ(tiles[4][5].value, u"visible 2.3ms");
  // The first tile of this row comes from the scroll input and the others from the resize, whose
  // missing second range keeps its place as a dash.
  EXPECT_EQ(rowOf(tiles, 5),
            (std::vector<std::u16string>{u"<b>Chapter</b>", u"3.5", u"640.0 -> 712.5", u"0-10", u"-", u"Anchor"}));

  inputs.fontChoice = EditorFontChoice::custom(u"Georgia");
  inputs.fontSize = 18;
  EXPECT_EQ(summaryTiles(inputs)[1][2].value, u"Georgia 18");
}

TEST(LatencyInspectorText, RecentTablesShowNewestFirst) {
  std::vector<int> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Twelve values with a limit of eight give 12 down to 5; with fewer values than the limit, as
  // below, the list is just reversed.
  EXPECT_EQ(newestFirst(values, 8), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5}));
  EXPECT_EQ(newestFirst(std::vector<int>{1, 2, 3}, 6), (std::vector<int>{3, 2, 1}));

  LatencyScrollSample scroll;
  scroll.scrollFraction = 0.5;
  scroll.scrollFPS = 12;
  EXPECT_EQ(recentScrollCells(scroll),
            (std::array<std::u16string, 6>{u"12.0", u"50.0%", u"-", u"settled", u"- -", u"-"}));
  LatencyResizeSample resize{{}, {}, 3.26, 640, 712.5, std::nullopt, u"0-4", std::nullopt};
  EXPECT_EQ(recentResizeCells(resize), (std::array<std::u16string, 5>{u"3.3", u"640.0 -> 712.5", u"-", u"0-4", u"-"}));
}

}  // namespace
}  // namespace wrenloft::latency_inspector
