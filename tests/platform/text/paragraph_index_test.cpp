#include "platform/text/paragraph_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace wrenloft::platform {
namespace {

struct Flat {
  int64_t length;
  double height;
};

// The paragraph a walk over every paragraph finds for an offset or a y position: the first whose
// span holds it, else the last.
template <class Inside>
size_t walkTo(const std::vector<Flat>& flat, Inside inside) {
  int64_t start = 0;
  double y = 0;
  for (size_t i = 0; i < flat.size(); ++i) {
    if (inside(start, y, flat[i])) return i;
    start += flat[i].length;
    y += flat[i].height;
  }
  return flat.size() - 1;
}

void expectCursorAt(const ParagraphIndex& index, const ParagraphIndex::Cursor& c, const std::vector<Flat>& flat,
                    size_t expected, const char* what) {
  ASSERT_TRUE(c.valid) << what;
  int64_t start = 0;
  double y = 0;
  for (size_t i = 0; i < expected; ++i) {
    start += flat[i].length;
    y += flat[i].height;
  }
  EXPECT_EQ(c.index, expected) << what;
  EXPECT_EQ(c.start, start) << what;
  EXPECT_DOUBLE_EQ(c.y, y) << what;
  EXPECT_EQ(index.entry(c).length, flat[expected].length) << what;
}

// Seeking by offset and by y over blocks finds what a walk over every paragraph finds, through
// rounds of replacements (blocks split and emptied) and height changes, including paragraphs of
// no length or height and positions past either end.
TEST(ParagraphIndexTest, SeeksFindWhatAWalkOverEveryParagraphFinds) {
  std::mt19937 random(11);
  ParagraphIndex index;
  std::vector<Flat> flat{{0, 0}};
  const auto makeEntry = [&](int64_t length) {
    ParagraphEntry e;
    e.length = length;
    e.height = static_cast<double>(random() % 4) * 7.5;  // zero heights included
    return e;
  };
  for (int round = 0; round < 60; ++round) {
    // Replace a run of paragraphs with a batch of new ones (up to a few hundred, so blocks split).
    const size_t at = random() % flat.size();
    const size_t remove = std::min<size_t>(random() % 40, flat.size() - at);
    const size_t add = (round % 7 == 0) ? 300 : random() % 50;
    std::vector<ParagraphEntry> entries;
    std::vector<Flat> added;
    for (size_t k = 0; k < add; ++k) {
      entries.push_back(makeEntry(1 + static_cast<int64_t>(random() % 30)));
      added.push_back({entries.back().length, entries.back().height});
    }
    if (flat.size() - remove + add == 0) continue;
    index.replace(at, remove, std::move(entries));
    flat.erase(flat.begin() + static_cast<ptrdiff_t>(at), flat.begin() + static_cast<ptrdiff_t>(at + remove));
    flat.insert(flat.begin() + static_cast<ptrdiff_t>(at), added.begin(), added.end());
    // Some heights change in place.
    for (int k = 0; k < 5; ++k) {
      const size_t which = random() % flat.size();
      const double height = static_cast<double>(random() % 5) * 11.25;
      index.setHeight(index.atIndex(which), height);
      flat[which].height = height;
    }
    ASSERT_EQ(index.count(), flat.size());
    int64_t length = 0;
    double height = 0;
    for (const Flat& f : flat) {
      length += f.length;
      height += f.height;
    }
    for (int64_t offset = -2; offset <= length + 2; offset += 1 + static_cast<int64_t>(random() % 40)) {
      const int64_t clamped = std::clamp<int64_t>(offset, 0, length);
      const size_t expected = walkTo(flat, [&](int64_t start, double, const Flat& f) { return clamped < start + f.length; });
      expectCursorAt(index, index.atOffset(offset), flat, expected, "by offset");
    }
    for (double y = -3; y <= height + 3; y += 0.5 + static_cast<double>(random() % 60)) {
      const size_t expected = walkTo(flat, [&](int64_t, double top, const Flat& f) { return y < top + f.height; });
      expectCursorAt(index, index.atY(y), flat, expected, "by y");
    }
    // Walking on from a seek meets every paragraph in order.
    size_t seen = 0;
    for (ParagraphIndex::Cursor c = index.atOffset(0); c.valid; c = index.next(c)) ++seen;
    EXPECT_EQ(seen, flat.size());
  }
}

}  // namespace
}  // namespace wrenloft::platform
