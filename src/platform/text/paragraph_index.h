#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/text/layout_backend.h"

namespace wrenloft::platform {

// A layout made ahead of need, with what it was made for besides the paragraph's text and
// attribute runs (which the layout keeps itself).
struct PreparedParagraphLayout {
  std::shared_ptr<ParagraphLayout> layout;
  double lineWidth = 0;
  double padding = 0;
  bool isFirstParagraph = false;
  AttributesPtr emptyParagraphAttributes;
};

// One paragraph as the layout manager tracks it.
struct ParagraphEntry {
  int64_t length = 0;     // terminator included
  double height = 0;      // real once measured, an estimate before
  bool measured = false;  // the height came from a layout of the current text and width
  // The height is what the paragraph had before its text or attributes changed, kept until it
  // is laid out again: a new layout of another height moves everything below it.
  bool heightKept = false;
  std::shared_ptr<ParagraphLayout> layout;  // may be dropped again to save memory
  // Laid out ahead of need and not taken yet: the height above stays the entry's until something
  // asks for the paragraph and takes this one instead of laying it out. Made for this entry's
  // text (an edit of the text makes a new entry); checked for the rest when taken.
  std::unique_ptr<PreparedParagraphLayout> prepared;
  uint64_t lastUse = 0;
};

// The paragraphs of a text in order, in blocks that keep their total length and height, so that
// finding the paragraph at an offset or a y position costs a binary search over the blocks' ends
// plus one block, and changing one a pass over the block sums, not a walk over every paragraph.
class ParagraphIndex {
  struct Block {
    int64_t length = 0;
    double height = 0;
    std::vector<ParagraphEntry> items;
  };

 public:
  struct Cursor {
    size_t block = 0;
    size_t item = 0;
    size_t index = 0;    // paragraph number
    int64_t start = 0;   // offset of the paragraph's first unit
    double y = 0;        // top of the paragraph
    bool valid = false;
  };

  ParagraphIndex();

  // Files paragraphs in order straight into blocks, as a replacement of the whole index would
  // leave them, without a list of entries in between: the way to index a whole text at once.
  class Builder {
   public:
    void add(int64_t length, double height);
    size_t count() const { return count_; }
    // The index of every paragraph added; the index of the empty text when there were none.
    ParagraphIndex finish() &&;

   private:
    std::vector<Block> blocks_;
    size_t count_ = 0;
  };

  size_t count() const { return count_; }
  int64_t totalLength() const { return totalLength_; }
  double totalHeight() const { return totalHeight_; }

  // The paragraph holding `offset`; the last paragraph for the end of the text.
  Cursor atOffset(int64_t offset) const;
  // The paragraph whose vertical span holds `y` (the first or last when outside).
  Cursor atY(double y) const;
  Cursor atIndex(size_t index) const;
  Cursor first() const { return atIndex(0); }
  // The next paragraph; invalid after the last.
  Cursor next(const Cursor& c) const;

  ParagraphEntry& entry(const Cursor& c) { return blocks_[c.block].items[c.item]; }
  const ParagraphEntry& entry(const Cursor& c) const { return blocks_[c.block].items[c.item]; }
  void setHeight(const Cursor& c, double height);

  // Replaces `removeCount` paragraphs from `index` on with `entries`.
  void replace(size_t index, size_t removeCount, std::vector<ParagraphEntry> entries);

  template <class F>
  void forEachEntry(F&& f) {
    for (auto& b : blocks_)
      for (auto& e : b.items) f(e);
  }
  template <class F>
  void forEachEntry(F&& f) const {
    for (const auto& b : blocks_)
      for (const auto& e : b.items) f(e);
  }
  void recomputeHeights();

 private:
  void recomputeBlock(Block& b);
  void recomputeTotals();
  // Where each block ends along offsets and heights, and the number of its first paragraph,
  // rebuilt when asked for after a change.
  struct BlockEnds {
    std::vector<int64_t> offsets;
    std::vector<double> heights;
    std::vector<size_t> firstIndexes;
  };
  const BlockEnds& blockEnds() const;
  template <class Key, class Ends, class Position, class Extent>
  Cursor seek(Key key, const Ends& ends, Position position, Extent extent) const;

  std::vector<Block> blocks_;
  mutable BlockEnds ends_;
  mutable bool lengthsFresh_ = false;
  mutable bool heightsFresh_ = false;
  size_t count_ = 0;
  int64_t totalLength_ = 0;
  double totalHeight_ = 0;
};

}  // namespace wrenloft::platform
