#include "platform/text/run_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace wrenloft::platform {
namespace {

// The run list's meaning as one flat vector: a replacement drops the covered units, merges the
// new runs among themselves, and joins equal neighbours at its two edges.
struct FlatRuns {
  std::vector<AttributeRun> runs;

  int64_t length() const {
    int64_t n = 0;
    for (const AttributeRun& r : runs) n += r.length;
    return n;
  }
  // The index of the run starting at `offset`, cutting a run there when needed.
  size_t cutAt(int64_t offset) {
    int64_t start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      if (offset == start) return i;
      if (offset < start + runs[i].length) {
        AttributeRun tail{start + runs[i].length - offset, runs[i].attributes};
        runs[i].length = offset - start;
        runs.insert(runs.begin() + static_cast<ptrdiff_t>(i) + 1, tail);
        return i + 1;
      }
      start += runs[i].length;
    }
    return runs.size();
  }
  void joinWithPrevious(size_t i) {
    if (i == 0 || i >= runs.size() || !sameAttributes(runs[i - 1].attributes, runs[i].attributes)) return;
    runs[i - 1].length += runs[i].length;
    runs.erase(runs.begin() + static_cast<ptrdiff_t>(i));
  }
  void replace(Range16 range, const std::vector<AttributeRun>& fresh) {
    range = clampRange(range, length());
    const size_t first = cutAt(range.location);
    const size_t end = cutAt(range.end());
    runs.erase(runs.begin() + static_cast<ptrdiff_t>(first), runs.begin() + static_cast<ptrdiff_t>(end));
    std::vector<AttributeRun> merged;
    for (const AttributeRun& r : fresh) {
      if (r.length <= 0) continue;
      if (!merged.empty() && sameAttributes(merged.back().attributes, r.attributes)) {
        merged.back().length += r.length;
      } else {
        merged.push_back(r);
      }
    }
    runs.insert(runs.begin() + static_cast<ptrdiff_t>(first), merged.begin(), merged.end());
    joinWithPrevious(first + merged.size());
    joinWithPrevious(first);
  }
};

// Six sets: "B" and its twin "b" are equal by content but distinct objects, so merging must
// compare contents, not only pointers.
std::vector<AttributesPtr> sets() {
  std::vector<AttributesPtr> all;
  for (const char* name : {"A", "B", "C", "D", "E"})
    all.push_back(makeAttributes(Attributes{{"tag", std::string(name)}}));
  all.push_back(makeAttributes(Attributes{{"tag", std::string("B")}}));
  return all;
}

struct Random {
  uint32_t seed;
  uint32_t operator()(uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0u : (seed >> 8) % n;
  }
};

void expectSameRuns(const RunList& list, const FlatRuns& flat, Random& rnd, const std::string& where) {
  ASSERT_EQ(list.length(), flat.length()) << where;
  ASSERT_EQ(list.runsIn({0, list.length()}), flat.runs) << where;
  ASSERT_EQ(list.runCount(), flat.runs.size()) << where;
  // Lookups land in the right run whichever block holds it.
  for (int k = 0; k < 20 && flat.length() > 0; ++k) {
    const int64_t index = rnd(static_cast<uint32_t>(flat.length()));
    int64_t start = 0;
    size_t i = 0;
    while (index >= start + flat.runs[i].length) start += flat.runs[i++].length;
    Range16 found;
    const AttributesPtr& a = list.at(index, &found);
    ASSERT_TRUE(sameAttributes(a, flat.runs[i].attributes)) << where << " at " << index;
    ASSERT_EQ(found, (Range16{start, flat.runs[i].length})) << where << " at " << index;
  }
  // The first and last unit of every run, where a lookup crosses from one run or block to the next.
  int64_t start = 0;
  for (const AttributeRun& run : flat.runs) {
    for (const int64_t index : {start, start + run.length - 1}) {
      Range16 found;
      const AttributesPtr& a = list.at(index, &found);
      ASSERT_TRUE(sameAttributes(a, run.attributes)) << where << " at " << index;
      ASSERT_EQ(found, (Range16{start, run.length})) << where << " at " << index;
    }
    start += run.length;
  }
}

TEST(RunListTest, LongAndShortReplacementsLeaveWhatTheFlatListLeaves) {
  const std::vector<AttributesPtr> pool = sets();
  // Lengths of the new run lists: none, a few, around the block limit, many (an opened text).
  const std::vector<uint32_t> sizes = {0, 1, 3, 40, 63, 64, 65, 127, 128, 129, 200, 700, 3000};
  for (uint32_t round = 0; round < 40; ++round) {
    Random rnd{round * 7919u + 1};
    RunList list;
    FlatRuns flat;
    for (int step = 0; step < 30; ++step) {
      const int64_t n = flat.length();
      const int64_t at = rnd(static_cast<uint32_t>(n + 1));
      // Mostly local replacements, now and then the whole text (a document opened anew).
      const int64_t length = rnd(5) == 0 ? n - at : rnd(static_cast<uint32_t>(std::min<int64_t>(n - at, 300) + 1));
      const Range16 range = rnd(8) == 0 ? Range16{0, n} : Range16{at, length};
      std::vector<AttributeRun> fresh(sizes[rnd(static_cast<uint32_t>(sizes.size()))]);
      for (AttributeRun& r : fresh) {
        // Zero lengths are skipped; repeats of one set merge.
        r.length = rnd(10) == 0 ? 0 : 1 + rnd(9);
        r.attributes = pool[rnd(static_cast<uint32_t>(pool.size()))];
      }
      flat.replace(range, fresh);
      if (rnd(2) == 0) {
        list.replace(range, fresh);
      } else {
        list.replace(range, std::move(fresh));
      }
      expectSameRuns(list, flat, rnd, "round " + std::to_string(round) + " step " + std::to_string(step));
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
