/*
 * Keeps the paragraphs of a text in blocks of at most 128 entries and finds which one holds an
 * offset, a y position or a paragraph number. A lookup by offset or y searches the running block
 * ends, rebuilt on demand from the block sums, then walks one block's entries, adding their sizes
 * into the cursor. Changes flow the other way: entries first, then block sums, then totals. A
 * replacement can move entries to other blocks, so cursors taken before it must not be used
 * afterwards.
 */
#include "platform/text/paragraph_index.h"

#include <algorithm>

namespace wrenloft::platform {

namespace {
constexpr size_t kMaxPerBlock = 128;

}  // namespace

// A block is closed at 64 entries, half the limit, which leaves room for later insertions before a
// split. Block sums stay zero until finish() adds them up.
void ParagraphIndex::Builder::add(int64_t length, double height) {
  if (blocks_.empty() || blocks_.back().items.size() == kMaxPerBlock / 2) {
    blocks_.emplace_back();
    blocks_.back().items.reserve(kMaxPerBlock / 2);
  }
  ParagraphEntry& e = blocks_.back().items.emplace_back();
  e.length = length;
  e.height = height;
  ++count_;
}

ParagraphIndex ParagraphIndex::Builder::finish() && {
  ParagraphIndex index;
  if (count_ == 0) return index;
  // A replacement keeps up to a full block unsplit and splits a longer run into half blocks.
  if (count_ <= kMaxPerBlock && blocks_.size() > 1) {
    // With 100 paragraphs the blocks of 64 and 36 become one of 100, while 130 paragraphs stay as
    // 64, 64 and 2. Entries are moved because their unique_ptr rules out copying.
    for (size_t b = 1; b < blocks_.size(); ++b)
      blocks_[0].items.insert(blocks_[0].items.end(), std::make_move_iterator(blocks_[b].items.begin()),
                              std::make_move_iterator(blocks_[b].items.end()));
    blocks_.resize(1);
  }
  for (Block& b : blocks_) index.recomputeBlock(b);
  index.blocks_ = std::move(blocks_);
  index.recomputeTotals();
  return index;
}

ParagraphIndex::ParagraphIndex() {
  // The empty text still has one (empty) paragraph for the caret.
  blocks_.emplace_back().items.emplace_back();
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

// Reads the block sums, not the entries, so a block whose entries changed must go through
// recomputeBlock first. Both sets of running ends become stale here.
void ParagraphIndex::recomputeTotals() {
  lengthsFresh_ = false;
  heightsFresh_ = false;
  count_ = 0;
  totalLength_ = 0;
  totalHeight_ = 0;
  for (const Block& b : blocks_) {
    count_ += b.items.size();
    totalLength_ += b.length;
    totalHeight_ += b.height;
  }
}

// Needed after heights were written straight into entries, which bypasses the sums that setHeight
// keeps in step.
void ParagraphIndex::recomputeHeights() {
  for (Block& b : blocks_) recomputeBlock(b);
  recomputeTotals();
}

// Passes over whole blocks by their sums and walks entries only in the block that holds the
// number. A number past the end gives an invalid cursor, whereas atOffset and atY settle on the
// last paragraph.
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

// Offsets and first numbers share one flag and heights have their own, so a height change does not
// cost a rebuild of the offsets.
const ParagraphIndex::BlockEnds& ParagraphIndex::blockEnds() const {
  if (!lengthsFresh_) {
    ends_.offsets.resize(blocks_.size());
    ends_.firstIndexes.resize(blocks_.size());
    int64_t offset = 0;
    size_t index = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) {
      ends_.firstIndexes[b] = index;
      index += blocks_[b].items.size();
      ends_.offsets[b] = offset += blocks_[b].length;
    }
    lengthsFresh_ = true;
  }
  if (!heightsFresh_) {
    ends_.heights.resize(blocks_.size());
    double y = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) ends_.heights[b] = y += blocks_[b].height;
    heightsFresh_ = true;
  }
  return ends_;
}

// The paragraph whose span along one measure (offsets or heights) holds `key`: the first block
// that ends past it, then the first of its paragraphs that does; `position` reads the cursor's
// place along the measure and `extent` a paragraph's size. Past the end, the last paragraph.
template <class Key, class Ends, class Position, class Extent>
ParagraphIndex::Cursor ParagraphIndex::seek(Key key, const Ends& ends, Position position, Extent extent) const {
  const BlockEnds& all = blockEnds();
  // Takes the first end strictly greater than the key: with blocks ending at 10 and 15, key 10
  // belongs to the second block. Key 15 finds no end and falls to the last block.
  const auto found = std::upper_bound(ends.begin(), ends.end(), key);
  const size_t b = found == ends.end() ? blocks_.size() - 1 : static_cast<size_t>(found - ends.begin());
  const Block& block = blocks_[b];
  Cursor c;
  c.block = b;
  c.index = all.firstIndexes[b];
  c.start = all.offsets[b] - block.length;
  c.y = all.heights[b] - block.height;
  const bool lastBlock = b + 1 == blocks_.size();
  for (size_t i = 0; i < block.items.size(); ++i) {
    const ParagraphEntry& e = block.items[i];
    // The final paragraph is accepted whatever its size; otherwise the offset at the very end of
    // the text, or an empty last paragraph, would match nothing.
    if (key < position(c) + extent(e) || (lastBlock && i + 1 == block.items.size())) {
      c.item = i;
      c.valid = true;
      return c;
    }
    c.start += e.length;
    c.y += e.height;
    ++c.index;
  }
  return Cursor{};
}

ParagraphIndex::Cursor ParagraphIndex::atOffset(int64_t offset) const {
  offset = std::clamp<int64_t>(offset, 0, totalLength_);
  return seek(
      offset, blockEnds().offsets, [](const Cursor& c) { return c.start; },
      [](const ParagraphEntry& e) { return e.length; });
}

ParagraphIndex::Cursor ParagraphIndex::atY(double y) const {
  return seek(
      y, blockEnds().heights, [](const Cursor& c) { return c.y; }, [](const ParagraphEntry& e) { return e.height; });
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
  // Only the difference is carried into the sums. Cursors already taken for paragraphs further
  // down keep their old y.
  double delta = height - e.height;
  if (delta == 0) return;
  e.height = height;
  blocks_[c.block].height += delta;
  totalHeight_ += delta;
  heightsFresh_ = false;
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
    // Each block gives what it has and the rest comes from the start of the next: removing 5 from
    // item 126 of a 128-entry block takes 2 here and 3 there.
    size_t take = std::min(remaining, items.size() - std::min(ri, items.size()));
    items.erase(items.begin() + static_cast<ptrdiff_t>(ri), items.begin() + static_cast<ptrdiff_t>(ri + take));
    remaining -= take;
    recomputeBlock(blocks_[rb]);
    ++rb;
    ri = 0;
  }
  auto& items = blocks_[b].items;
  // Inserting before empty blocks are dropped lets a block that lost all its entries live on with
  // the new ones.
  items.insert(items.begin() + static_cast<ptrdiff_t>(i), std::make_move_iterator(entries.begin()),
               std::make_move_iterator(entries.end()));
  // Drop empty blocks and split oversized ones near the edit.
  for (size_t k = std::min(rb, blocks_.size()); k-- > b;) {
    // Going backwards, an erase does not shift the blocks still to be checked.
    if (blocks_[k].items.empty() && blocks_.size() > 1) blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(k));
  }
  if (b < blocks_.size() && blocks_[b].items.size() > kMaxPerBlock) {
    // A block grown to 130 entries becomes pieces of 64, 64 and 2.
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
    // The sums made during removal predate the insertion, so they are taken again before the
    // totals.
    recomputeBlock(blocks_[b]);
  }
  if (blocks_.empty()) blocks_.emplace_back().items.emplace_back();
  recomputeTotals();
}

}  // namespace wrenloft::platform
