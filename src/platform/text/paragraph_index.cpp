#include "platform/text/paragraph_index.h"

#include <algorithm>

namespace wrenloft::platform {

namespace {
constexpr size_t kMaxPerBlock = 128;

// The paragraph whose span along one measure (offsets or heights) holds `key`: `position` reads the
// cursor's place along it and `extent` a block's or a paragraph's size. Past the end, the last
// paragraph.
template <class Blocks, class Key, class Position, class Extent>
ParagraphIndex::Cursor seekAlong(const Blocks& blocks, Key key, Position position, Extent extent) {
  ParagraphIndex::Cursor c;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const auto& block = blocks[b];
    bool lastBlock = b + 1 == blocks.size();
    if (key < position(c) + extent(block) || lastBlock) {
      for (size_t i = 0; i < block.items.size(); ++i) {
        const ParagraphEntry& e = block.items[i];
        bool last = lastBlock && i + 1 == block.items.size();
        if (key < position(c) + extent(e) || last) {
          c.block = b;
          c.item = i;
          c.valid = true;
          return c;
        }
        c.start += e.length;
        c.y += e.height;
        ++c.index;
      }
    }
    c.index += block.items.size();
    c.start += block.length;
    c.y += block.height;
  }
  return ParagraphIndex::Cursor{};
}
}  // namespace

ParagraphIndex::ParagraphIndex() {
  // The empty text still has one (empty) paragraph for the caret.
  blocks_.push_back(Block{0, 0, {ParagraphEntry{}}});
  count_ = 1;
}

void ParagraphIndex::recomputeBlock(Block& b) {
  b.length = 0;
  b.height = 0;
  for (const ParagraphEntry& e : b.items) {
    b.length += e.length;
    b.height += e.height;
  }
}

void ParagraphIndex::recomputeTotals() {
  count_ = 0;
  totalLength_ = 0;
  totalHeight_ = 0;
  for (const Block& b : blocks_) {
    count_ += b.items.size();
    totalLength_ += b.length;
    totalHeight_ += b.height;
  }
}

void ParagraphIndex::recomputeHeights() {
  for (Block& b : blocks_) recomputeBlock(b);
  recomputeTotals();
}

ParagraphIndex::Cursor ParagraphIndex::atIndex(size_t index) const {
  Cursor c;
  if (index >= count_) return c;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    const Block& block = blocks_[b];
    if (index < c.index + block.items.size()) {
      for (size_t i = 0; i < block.items.size(); ++i) {
        if (c.index == index) {
          c.block = b;
          c.item = i;
          c.valid = true;
          return c;
        }
        c.start += block.items[i].length;
        c.y += block.items[i].height;
        ++c.index;
      }
    }
    c.index += block.items.size();
    c.start += block.length;
    c.y += block.height;
  }
  return Cursor{};
}

ParagraphIndex::Cursor ParagraphIndex::atOffset(int64_t offset) const {
  offset = std::clamp<int64_t>(offset, 0, totalLength_);
  return seekAlong(
      blocks_, offset, [](const Cursor& c) { return c.start; },
      [](const auto& span) { return span.length; });
}

ParagraphIndex::Cursor ParagraphIndex::atY(double y) const {
  return seekAlong(
      blocks_, y, [](const Cursor& c) { return c.y; },
      [](const auto& span) { return span.height; });
}

ParagraphIndex::Cursor ParagraphIndex::next(const Cursor& c) const {
  if (!c.valid) return c;
  const ParagraphEntry& e = blocks_[c.block].items[c.item];
  Cursor n = c;
  n.start += e.length;
  n.y += e.height;
  ++n.index;
  ++n.item;
  while (n.block < blocks_.size() && n.item >= blocks_[n.block].items.size()) {
    ++n.block;
    n.item = 0;
  }
  if (n.block >= blocks_.size()) n.valid = false;
  return n;
}

void ParagraphIndex::setHeight(const Cursor& c, double height) {
  ParagraphEntry& e = blocks_[c.block].items[c.item];
  double delta = height - e.height;
  if (delta == 0) return;
  e.height = height;
  blocks_[c.block].height += delta;
  totalHeight_ += delta;
}

void ParagraphIndex::replace(size_t index, size_t removeCount, std::vector<ParagraphEntry> entries) {
  Cursor c = atIndex(std::min(index, count_ - 1));
  if (!c.valid) return;
  if (index >= count_) {
    // Appending after the last paragraph.
    c.item = blocks_[c.block].items.size();
  }
  size_t b = c.block;
  size_t i = c.item;
  // Remove, possibly across blocks.
  size_t remaining = removeCount;
  size_t rb = b;
  size_t ri = i;
  while (remaining > 0 && rb < blocks_.size()) {
    auto& items = blocks_[rb].items;
    size_t take = std::min(remaining, items.size() - std::min(ri, items.size()));
    items.erase(items.begin() + static_cast<ptrdiff_t>(ri), items.begin() + static_cast<ptrdiff_t>(ri + take));
    remaining -= take;
    recomputeBlock(blocks_[rb]);
    ++rb;
    ri = 0;
  }
  auto& items = blocks_[b].items;
  items.insert(items.begin() + static_cast<ptrdiff_t>(i), std::make_move_iterator(entries.begin()),
               std::make_move_iterator(entries.end()));
  // Drop empty blocks and split oversized ones near the edit.
  for (size_t k = std::min(rb, blocks_.size()); k-- > b;) {
    if (blocks_[k].items.empty() && blocks_.size() > 1) blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(k));
  }
  if (b < blocks_.size() && blocks_[b].items.size() > kMaxPerBlock) {
    std::vector<ParagraphEntry> all = std::move(blocks_[b].items);
    std::vector<Block> pieces;
    for (size_t k = 0; k < all.size(); k += kMaxPerBlock / 2) {
      Block piece;
      for (size_t j = k; j < std::min(all.size(), k + kMaxPerBlock / 2); ++j) piece.items.push_back(std::move(all[j]));
      recomputeBlock(piece);
      pieces.push_back(std::move(piece));
    }
    blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(b));
    blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(b), std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
  } else if (b < blocks_.size()) {
    recomputeBlock(blocks_[b]);
  }
  if (blocks_.empty()) blocks_.push_back(Block{0, 0, {ParagraphEntry{}}});
  recomputeTotals();
}

}  // namespace wrenloft::platform
