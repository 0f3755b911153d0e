/*
 * Checks the memory footprint computed from one statm line, first on fixed strings and then on the
 * running process, where only growth between two readings can be tested.
 */
#include "platform/core/process_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenloft::platform {
namespace {

TEST(ProcessStats, FootprintIsResidentLessSharedPagesTimesThePageSize) {
  struct Case {
    const char* name;
    const char* statm;
    std::int64_t pageSize;
    std::optional<std::int64_t> expected;
  };
  // The footprint is the second field less the third: (1200 - 200) * 4096. A negative difference
  // such as 2 - 5 reads as zero, while missing fields, non-numeric text or a zero page size give
  // no value.
  const Case cases[] = {
      {"anonymous resident pages", "5000 1200 200 30 0 900 0\n", 4096, 1000 * 4096},
      {"shared above resident reads as zero", "10 2 5 1 0 1 0\n", 4096, 0},
      {"fields missing", "5000 1200", 4096, std::nullopt},
      {"not numbers", "a b c", 4096, std::nullopt},
      {"empty", "", 4096, std::nullopt},
      {"no page size", "5000 1200 200", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(footprintFromStatm(c.statm, c.pageSize), c.expected) << c.name;
  }
}

TEST(ProcessStats, TheRunningProcessHasAFootprintThatFollowsItsMemory) {
  const SystemProcessStats stats;
  const std::optional<std::int64_t> before = stats.physicalFootprintBytes();
  ASSERT_TRUE(before.has_value());
  EXPECT_GT(*before, 0);
  // Touching 64 MiB of fresh pages must show in a later reading of the same open file.
  std::vector<char> block(64 << 20);
  for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = 1;
  const std::optional<std::int64_t> after = stats.physicalFootprintBytes();
  ASSERT_TRUE(after.has_value());
  // Half of the 64 MiB is enough, which leaves room for other memory given back between the
  // readings.
  EXPECT_GE(*after - *before, 32 << 20);
  EXPECT_EQ(block[4096], 1);
}

}  // namespace
}  // namespace wrenloft::platform
