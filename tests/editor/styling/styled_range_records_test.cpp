/*
 * Tests the coordinator's two lists of styled ranges, one for current styling and one for soft
 * styling done while scrolling. Marking adds a range under the present generation and folds it
 * with records it touches; a question is answered from the merged list and drops records of other
 * generations on the way. Edits remove only the current records they overlap, while a new
 * generation empties both lists and the fence cache.
 */
#include "editor/styling/styled_range_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "styling_test_support.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Marks are applied in the order listed; records is the list expected once the question has been
// asked.
struct CoverCase {
  const char* behaviour;
  std::vector<Range16> marked;
  Range16 asked;
  bool current;
  std::vector<Range16> records;
};

TEST(StyledRangeRecords, MarksMergeAndQuestionsSweep) {
  const std::vector<CoverCase> cases = {
      {"an empty range is always current", {}, {10, 0}, true, {}},
      {"touching marks merge", {{0, 100}, {100, 100}}, {50, 100}, true, {{0, 200}}},
      {"a gap at 100 is not covered", {{0, 100}, {101, 99}}, {50, 100}, false, {{0, 100}, {101, 99}}},
      {"a record stopping short is not enough", {{0, 100}}, {50, 100}, false, {{0, 100}}},
      {"a mark joins the record it touches", {{0, 100}, {200, 100}, {300, 100}}, {200, 200}, true, {{0, 100}, {200, 200}}},
      {"a mark bridging two records folds them", {{0, 100}, {240, 60}, {50, 200}}, {0, 300}, true, {{0, 300}}},
      {"an empty mark records nothing", {{5, 0}}, {5, 1}, false, {}},
  };
  for (const CoverCase& c : cases) {
    // One unit of text is enough, because marks and questions are not checked against the text's
    // length.
    testing::StylingFixture f(u"x");
    WrenloftTextEditor::Coordinator& co = *f.coordinator;
    // In the bridging case 50-250 overlaps 0-100 and 240-300, so the three become 0-300.
    for (Range16 r : c.marked) markStyledRangeCurrent(co, r);
    EXPECT_EQ(isStyledRangeCurrent(co, c.asked), c.current) << c.behaviour;
    std::vector<Range16> records;
    for (const StyledRangeRecord& r : co.styledRangeRecords) {
      records.push_back(r.range);
      EXPECT_EQ(r.generation, co.styleGeneration) << c.behaviour;
    }
    EXPECT_EQ(records, c.records) << c.behaviour;
  }
}

TEST(StyledRangeRecords, InvalidationForgetsOnlyRecordsSharingUnitsWithTheEdit) {
  struct Case {
    const char* behaviour;
    Range16 record;
    bool kept;
  };
  // The edit is 100-110 with its end excluded, so records ending at 100 or starting at 110 share
  // no unit with it.
  const Case cases[] = {
      {"a record around the edit goes", {0, 200}, false},
      {"a record starting where the edit ends stays", {110, 90}, true},
      {"a record ending where the edit starts stays", {90, 10}, true},
      {"a record inside the edit goes", {102, 3}, false},
  };
  for (const Case& c : cases) {
    testing::StylingFixture f(u"x");
    markStyledRangeCurrent(*f.coordinator, c.record);
    invalidateStyledRanges(*f.coordinator, Range16{100, 10});
    EXPECT_EQ(isStyledRangeCurrent(*f.coordinator, c.record), c.kept) << c.behaviour;
  }
  testing::StylingFixture f(u"x");
  markStyledRangeCurrent(*f.coordinator, {0, 200});
  invalidateStyledRanges(*f.coordinator, std::nullopt);
  // An empty edit has no units to share, even in the middle of a record.
  invalidateStyledRanges(*f.coordinator, Range16{50, 0});
  EXPECT_TRUE(isStyledRangeCurrent(*f.coordinator, {0, 200})) << "no edit or an empty one forgets nothing";
}

TEST(StyledRangeRecords, ScrollSoftRecordsAreNeverCurrentAndEditsLeaveThem) {
  testing::StylingFixture f(u"x");
  markScrollSoftRangeCurrent(*f.coordinator, {0, 100});
  EXPECT_FALSE(isStyledRangeCurrent(*f.coordinator, {10, 10}));
  EXPECT_TRUE(isScrollSoftRangeCurrent(*f.coordinator, {10, 10}));
  // The edit 5-15 overlaps the soft record and would remove a current one in the same place.
  invalidateStyledRanges(*f.coordinator, Range16{5, 10});
  EXPECT_TRUE(isScrollSoftRangeCurrent(*f.coordinator, {10, 10}));
}

TEST(StyledRangeRecords, ANewGenerationForgetsEverything) {
  testing::StylingFixture f(u"x");
  WrenloftTextEditor::Coordinator& co = *f.coordinator;
  markStyledRangeCurrent(co, {0, 100});
  markScrollSoftRangeCurrent(co, {0, 100});
  // Added by hand with a foreign generation, to show that advancing clears the list without
  // looking at generations.
  co.styledRangeRecords.push_back({{500, 10}, co.styleGeneration + 7});
  // The answer is not needed; the call fills the cache so that finding it empty later proves it
  // was reset.
  co.fenceStateCache.isInsideFence(50'000, std::u16string(60'000, u'a'));
  const int64_t before = co.styleGeneration;
  advanceStyleGeneration(co);
  EXPECT_EQ(co.styleGeneration, before + 1);
  EXPECT_TRUE(co.styledRangeRecords.empty());
  EXPECT_TRUE(co.scrollSoftStyledRangeRecords.empty());
  EXPECT_TRUE(co.fenceStateCache.fenceStateCheckpoints().empty());
  EXPECT_EQ(co.fenceStateCache.fenceStateCacheTextLength(), 0);
  EXPECT_FALSE(isStyledRangeCurrent(co, {0, 1}));
  EXPECT_FALSE(isScrollSoftRangeCurrent(co, {0, 1}));
  markStyledRangeCurrent(co, {0, 10});
  // Marking stamps the present generation, so an old record has to be added directly. It would
  // complete 0-20 if it counted.
  co.styledRangeRecords.push_back({{10, 10}, before});
  EXPECT_FALSE(isStyledRangeCurrent(co, {0, 20})) << "a record of an old generation covers nothing";
  EXPECT_EQ(co.styledRangeRecords.size(), 1u) << "and is dropped by the question";
}

TEST(StyledRangeRecords, NormalizingKeepsGenerationsApart) {
  // Sorted by start, 0-50 and 50-60 of generation 1 fold into 0-60. The record 60-65 touches that
  // too, but 55-75 of generation 2 sits between them, so it stays separate.
  const std::vector<StyledRangeRecord> out =
      normalizedStyledRangeRecords({{{50, 10}, 1}, {{0, 50}, 1}, {{55, 20}, 2}, {{60, 5}, 1}});
  // Only neighbours after sorting fold, and only within one generation.
  EXPECT_EQ(out, (std::vector<StyledRangeRecord>{{{0, 60}, 1}, {{55, 20}, 2}, {{60, 5}, 1}}));
  // Coverage ignores generations: 0-60 and 55-75 together reach 75, and one unit more is not
  // covered. Callers must drop old records first.
  EXPECT_TRUE(recordsCoverRange(out, {0, 75}));
  EXPECT_FALSE(recordsCoverRange(out, {0, 76}));
}

}  // namespace
}  // namespace wrenloft
