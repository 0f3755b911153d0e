#include "platform/text/recycled_text_copies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wrenloft::platform {
namespace {

std::u16string textOf(char16_t letter, std::size_t length) { return std::u16string(length, letter); }

// Copies taken while earlier ones are held or let go: every copy holds what was copied, every
// held copy keeps its characters, and a buffer is written again only once nobody holds it.
TEST(RecycledTextCopiesTest, ABufferIsWrittenAgainOnlyOnceNobodyHoldsIt) {
  RecycledTextCopies copies;
  std::optional<SharedText> store = copies.copyOf(textOf(u'a', 5000));
  const char16_t* first = store->data();

  // The store still holds the first copy when the second is taken (it swaps only after).
  SharedText second = copies.copyOf(textOf(u'b', 5001));
  EXPECT_NE(second.data(), first);
  EXPECT_EQ(store->str(), textOf(u'a', 5000));
  store = second;

  // The first copy's holder let go: its buffer takes the third copy.
  SharedText third = copies.copyOf(textOf(u'c', 5002));
  EXPECT_EQ(third.data(), first);
  EXPECT_EQ(third.str(), textOf(u'c', 5002));
  EXPECT_EQ(store->str(), textOf(u'b', 5001));

  // Every buffer held: a fresh one, and nothing held changes.
  SharedText fourth = copies.copyOf(textOf(u'd', 10));
  EXPECT_NE(fourth.data(), first);
  EXPECT_NE(fourth.data(), second.data());
  EXPECT_EQ(third.str(), textOf(u'c', 5002));
  EXPECT_EQ(second.str(), textOf(u'b', 5001));
  EXPECT_EQ(fourth.str(), textOf(u'd', 10));

  // A text longer than a free buffer's room still arrives whole, and an empty one too.
  store.reset();
  second = SharedText();
  EXPECT_EQ(copies.copyOf(textOf(u'e', 40000)).str(), textOf(u'e', 40000));
  EXPECT_EQ(copies.copyOf(u"").str(), u"");

  copies.clear();
  EXPECT_EQ(fourth.str(), textOf(u'd', 10)) << "holders keep their copies after a clear";
}

// A reader on another thread holds each copy for a while and checks it, as a background count
// does: no copy may change while it is read.
TEST(RecycledTextCopiesTest, ACopyReadOnAnotherThreadNeverChanges) {
  RecycledTextCopies copies;
  std::vector<std::thread> readers;
  std::vector<int> faults(40, 0);
  for (int round = 0; round < 40; ++round) {
    const char16_t letter = static_cast<char16_t>(u'a' + round % 26);
    SharedText copy = copies.copyOf(textOf(letter, 20000 + std::size_t(round)));
    readers.emplace_back([copy, letter, round, &faults] {
      for (int pass = 0; pass < 20; ++pass) {
        for (char16_t unit : copy.str()) faults[std::size_t(round)] += unit != letter;
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (int round = 0; round < 40; ++round) EXPECT_EQ(faults[std::size_t(round)], 0) << "round " << round;
}

}  // namespace
}  // namespace wrenloft::platform
