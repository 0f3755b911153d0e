/*
 * Checks a cache that tells whether a location in a text lies inside a fenced code block, by
 * comparing its answers with slower readings of the same text. One reference flips a flag at each
 * fence line from the start; the other resumes from a copy of the cache's checkpoints and predicts
 * which ones a query adds. Edits go through the attached TextStorage and queries then pass its
 * current string, so stale checkpoints must be dropped by what the cache learns from the storage.
 * The random texts and edits use fixed seeds, so a failing edit number can be run again.
 */
#include "editor/fence_state_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/edit_style_ranges.h"
#include "platform/unicode/lines.h"

namespace wrenloft {
namespace {

using platform::Range16;
using platform::TextStorage;

// The answer by reading every line from the start.
bool rescanIsInsideFence(std::u16string_view text, int64_t location) {
  // A location at or before 0 has no line in front of it that could have opened a block.
  if (location <= 0 || text.empty()) return false;
  const int64_t t = std::min<int64_t>(location, static_cast<int64_t>(text.size()));
  bool inside = false;
  platform::forEachLine(text, [&](const platform::LineBounds& line) {
    // A line counts as soon as its start lies before t, so 1 is already inside when a fence starts
    // at 0, while a location exactly at a fence line's start does not count that line.
    if (line.start >= t) return false;
    if (editor::isFenceLine(text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start)))) {
      inside = !inside;
    }
    return true;
  });
  return inside;
}

// Both fence kinds flip the same state, so they are mixed without pairing. The final resize may
// cut the last line anywhere, even within a fence.
std::u16string seededMarkdown(std::mt19937& random, size_t units) {
  static const std::u16string lines[] = {u"Plain prose line with words.\n", u"```swift\n", u"  ~~~\n",
                                         u"let x = 1\n", u"# Heading\n", u"\n", u"More text, and more.\n"};
  std::u16string text;
  std::uniform_int_distribution<size_t> pick(0, std::size(lines) - 1);
  while (text.size() < units) text += lines[pick(random)];
  text.resize(units);
  return text;
}

TEST(FenceStateCacheTest, AnswersAtTheEdges) {
  // The fences start at 0 and 9: 6 falls in the code between them, and 10 is one unit into the
  // closing line.
  TextStorage storage(u"```\ncode\n```\nafter");
  WrenloftFenceStateCache cache;
  cache.attach(&storage);
  EXPECT_FALSE(cache.isInsideFence(0, storage.string()));
  EXPECT_FALSE(cache.isInsideFence(5, u""));
  EXPECT_TRUE(cache.isInsideFence(1, storage.string()));   // on the opening line
  EXPECT_TRUE(cache.isInsideFence(6, storage.string()));
  EXPECT_FALSE(cache.isInsideFence(10, storage.string()));  // the closing line counts its toggle
  // An indented "~~~" closes a block that backticks opened.
  EXPECT_FALSE(cache.isInsideFence(12, u"```\nx\n   ~~~\ny"));
}

TEST(FenceStateCacheTest, MatchesAFullRescanAfterEveryRandomEdit) {
  std::mt19937 random(20240611);
  TextStorage storage(seededMarkdown(random, 120'000));
  WrenloftFenceStateCache cache;
  cache.attach(&storage);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 1000; ++i) {
    const int64_t n = storage.length();
    const int64_t at = static_cast<int64_t>(unit(random) * static_cast<double>(n));
    // At most 7 units go in one edit, so 1000 edits take no more than 7000 of the 120,000 and the
    // text never runs empty.
    const int64_t removed = std::min<int64_t>(n - at, static_cast<int64_t>(unit(random) * 8));
    static const std::u16string inserts[] = {u"a", u"```\n", u"\n", u"~~~", u"", u"word "};
    storage.replaceCharacters({at, removed}, inserts[i % std::size(inserts)]);
    // The added 1 lets the probe reach the text's length itself, the last valid location.
    const int64_t probe = static_cast<int64_t>(unit(random) * static_cast<double>(storage.length() + 1));
    // Each query also leaves checkpoints behind, which the next edit has to drop or keep
    // correctly.
    ASSERT_EQ(cache.isInsideFence(probe, storage.string()), rescanIsInsideFence(storage.string(), probe))
        << "edit " << i << " at " << at << ", probe " << probe;
  }
}

// The cache's scan as it read every line from its last checkpoint before `location`, adding a
// checkpoint at the end of the first line reaching each boundary: the answer and the checkpoints.
std::pair<bool, std::vector<WrenloftFenceStateCache::FenceStateCheckpoint>> lineByLineScan(
    std::vector<WrenloftFenceStateCache::FenceStateCheckpoint> checkpoints, std::u16string_view text, int64_t location) {
  constexpr int64_t kSpacing = WrenloftFenceStateCache::kCheckpointSpacing;
  const auto n = static_cast<int64_t>(text.size());
  if (location <= 0 || n == 0) return {false, checkpoints};
  const int64_t t = std::min(location, n);
  // The seed at 0 gives std::prev below a checkpoint at or before t when the list came in empty.
  if (checkpoints.empty()) checkpoints.push_back({0, false});
  auto after = std::upper_bound(checkpoints.begin(), checkpoints.end(), t,
                                [](int64_t value, const auto& c) { return value < c.location; });
  const auto from = *std::prev(after);
  bool state = from.isInsideFence;
  if (from.location >= t) return {state, checkpoints};
  // The first multiple of the spacing beyond the checkpoint: from two and a half spacings the next
  // boundary is the third.
  int64_t boundary = (from.location / kSpacing + 1) * kSpacing;
  int64_t lineStart = platform::lineBounds(text, {from.location, 0}).start;
  while (lineStart < t) {
    const platform::LineBounds line = platform::lineBounds(text, {lineStart, 0});
    if (editor::isFenceLine(text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.contentsEnd - line.start)))) {
      state = !state;
    }
    const int64_t e = std::min(n, line.end);
    for (; boundary <= e; boundary += kSpacing) {
      // A long line may cross several boundaries but gets one checkpoint, since after the first
      // push the last location equals e. Where later checkpoints are already stored, nothing is
      // added out of order.
      if (checkpoints.back().location < e) checkpoints.push_back({e, state});
    }
    // A line that does not advance would keep the loop running forever.
    if (line.end <= lineStart) break;
    lineStart = line.end;
  }
  return {state, checkpoints};
}

// Lines of every break kind, fences indented by blanks and tabs, runs too short to open one,
// and units that are no line break here (vertical tab, form feed).
TEST(FenceStateCacheTest, VisitingOnlyFenceLinesAnswersAndKeepsCheckpointsAsReadingEveryLine) {
  std::mt19937 random(56);
  static const std::u16string pieces[] = {u"Prose with words", u"```", u"  ~~~ js", u"\t```", u"``", u"~~",
                                          u" ` ``` late", u"\v```", u"\f~~~", u"x```", u"", u"   \t ~~~~"};
  static const std::u16string breaks[] = {u"\n", u"\r", u"\r\n", u"\u2028", u"\u2029", u"\u0085"};
  const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  std::u16string text;
  while (text.size() < 70'000) {
    text += pieces[pick(std::size(pieces))];
    // About a third of the lines grow by up to 399 letters, so checkpoints fall at uneven
    // distances from their boundaries.
    text += pick(3) == 0 ? std::u16string(pick(400), u'a') : u"";
    text += breaks[pick(std::size(breaks))];
  }
  TextStorage storage(text);
  WrenloftFenceStateCache cache;
  cache.attach(&storage);
  for (int edit = 0; edit < 400; ++edit) {
    const int64_t n = storage.length();
    const auto at = static_cast<int64_t>(pick(static_cast<size_t>(n) + 1));
    const std::u16string inserted = pick(2) == 0 ? pieces[pick(std::size(pieces))] : breaks[pick(std::size(breaks))];
    // Removing up to 3 units can join two lines, shorten a fence run or part a \r\n pair, and each
    // of these may change which lines are fences.
    storage.replaceCharacters({at, std::min<int64_t>(n - at, static_cast<int64_t>(pick(4)))}, inserted);
    const std::u16string& now = storage.string();
    // Anywhere, at a line's start and just after it, and at the end.
    const auto anywhere = static_cast<int64_t>(pick(now.size() + 1));
    const int64_t lineStart = platform::lineBounds(now, {anywhere, 0}).start;
    for (const int64_t probe : {anywhere, lineStart, lineStart + 1, static_cast<int64_t>(now.size())}) {
      // The prediction has to be taken before the query, because the query itself adds
      // checkpoints. The next probe then starts from the list this one left.
      const auto expected = lineByLineScan(cache.fenceStateCheckpoints(), now, probe);
      ASSERT_EQ(cache.isInsideFence(probe, now), expected.first) << "edit " << edit << ", probe " << probe;
      ASSERT_EQ(cache.fenceStateCheckpoints(), expected.second) << "edit " << edit << ", probe " << probe;
    }
  }
}

TEST(FenceStateCacheTest, AnEditKeepsTheCheckpointsBeforeItsLine) {
  std::mt19937 random(7);
  TextStorage storage(seededMarkdown(random, 120'000));
  WrenloftFenceStateCache cache;
  cache.attach(&storage);
  // A query at the end makes the cache scan the whole text, so there are checkpoints on both sides
  // of the edit.
  cache.isInsideFence(storage.length(), storage.string());
  const auto before = cache.fenceStateCheckpoints();
  ASSERT_GE(before.size(), 6u);

  storage.replaceCharacters({50'000, 0}, u"x");
  // The line is that of the unit before the insertion. If that unit is a line break, the line it
  // ends is dropped too.
  const int64_t lineStart = platform::lineBounds(storage.string(), {49'999, 0}).start;
  for (const auto& checkpoint : cache.fenceStateCheckpoints()) EXPECT_LT(checkpoint.location, lineStart);
  std::vector<WrenloftFenceStateCache::FenceStateCheckpoint> kept;
  for (const auto& checkpoint : before) {
    if (checkpoint.location < lineStart) kept.push_back(checkpoint);
  }
  // Equality also fails when the cache drops more than it must, which correct answers alone would
  // not reveal.
  EXPECT_EQ(cache.fenceStateCheckpoints(), kept);
  EXPECT_EQ(cache.isInsideFence(60'000, storage.string()), rescanIsInsideFence(storage.string(), 60'000));
}

TEST(FenceStateCacheTest, ReplacementsAndReattachingDropCheckpoints) {
  TextStorage storage(std::u16string(50'000, u'a'));
  TextStorage other(u"```\n");
  WrenloftFenceStateCache cache;
  cache.attach(&storage);
  cache.isInsideFence(45'000, storage.string());
  ASSERT_GT(cache.fenceStateCheckpoints().size(), 1u);
  cache.attach(&storage);
  EXPECT_GT(cache.fenceStateCheckpoints().size(), 1u);
  // A length the cache did not see change (a change it was not told of) starts over from 0.
  EXPECT_FALSE(cache.isInsideFence(10, u"short"));
  // Only the checkpoint at 0 is left, as five units reach no boundary.
  EXPECT_EQ(cache.fenceStateCheckpoints().size(), 1u);
  // Fills the list again, so that attaching the other storage has something to drop.
  cache.isInsideFence(45'000, storage.string());
  cache.attach(&other);
  EXPECT_TRUE(cache.fenceStateCheckpoints().empty());
  EXPECT_EQ(cache.fenceStateCacheTextLength(), 0);
}

}  // namespace
}  // namespace wrenloft
