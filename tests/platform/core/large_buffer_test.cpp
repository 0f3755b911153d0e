#include "platform/core/large_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenloft::platform {
namespace {

constexpr std::uintptr_t kMiB = std::uintptr_t{1} << 20;

// The advice covers whole huge pages that lie inside the buffer, and nothing else: a range one
// page too far would reach into whatever the allocator put next.
TEST(LargeBufferTest, TheAdvisedSpanIsTheWholeHugePagesInsideTheBuffer) {
  struct Case {
    const char* name;
    std::uintptr_t begin;
    std::size_t bytes;
    std::uintptr_t first;
    std::uintptr_t last;
  };
  const Case cases[] = {
      {"below the size that is advised", 64 * kMiB, kLargeBufferBytes - 1, 0, 0},
      {"aligned at both ends", 64 * kMiB, 8 * kMiB, 64 * kMiB, 72 * kMiB},
      {"a page's bytes short of the end", 64 * kMiB, 10 * kMiB - 4096, 64 * kMiB, 72 * kMiB},
      {"starting a unit past a boundary", 64 * kMiB + 2, 10 * kMiB, 66 * kMiB, 74 * kMiB},
      {"starting a page short of a boundary", 66 * kMiB - 4096, 8 * kMiB, 66 * kMiB, 72 * kMiB},
      {"ending exactly on a boundary", 63 * kMiB, 9 * kMiB, 64 * kMiB, 72 * kMiB},
      {"a long manuscript's text", 0x7f1234567010, 209'733'888, 0x7f1234600000, 0x7f1240c00000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HugePageSpan span = hugePagesInside(c.begin, c.bytes);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
    if (span.first != span.last) {
      EXPECT_GE(span.first, c.begin);
      EXPECT_LE(span.last, c.begin + c.bytes);
      EXPECT_EQ(span.first % (2 * kMiB), 0u);
      EXPECT_EQ(span.last % (2 * kMiB), 0u);
    }
  }
}

// Texts copied or filled after the advice keep every unit, the ends past the last whole huge
// page included.
TEST(LargeBufferTest, AdvisedTextsKeepEveryUnit) {
  for (const std::size_t units : {std::size_t{0}, std::size_t{1}, kLargeBufferBytes / 2 - 1,
                                  kLargeBufferBytes / 2 + 1, 3 * kLargeBufferBytes / 2 + 12'345}) {
    SCOPED_TRACE(units);
    std::u16string source(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) source[i] = static_cast<char16_t>(0x20 + (i * 7919) % 0xD000);
    std::u16string copy;
    reserveLargeText(copy, units);
    copy.append(source);
    EXPECT_TRUE(copy == source);

    std::string expected;
    for (const char16_t unit : source) expected.push_back(static_cast<char>(unit & 0x7F));
    std::string bytes;
    reserveLargeText(bytes, units);
    EXPECT_GE(bytes.capacity(), units);
    for (const char16_t unit : source) bytes.push_back(static_cast<char>(unit & 0x7F));
    EXPECT_TRUE(bytes == expected);
  }
}

}  // namespace
}  // namespace wrenloft::platform
