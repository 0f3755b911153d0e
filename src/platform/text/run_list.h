#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/text/attributes.h"
#include "platform/text/range_ops.h"

namespace wrenloft::platform {

struct AttributeRun {
  int64_t length = 0;
  AttributesPtr attributes = emptyAttributes();
  bool operator==(const AttributeRun& other) const {
    return length == other.length && sameAttributes(attributes, other.attributes);
  }
};

// Attribute runs over a UTF-16 text, kept in blocks of at most a few hundred runs so that an
// edit costs time in the runs it touches (plus one pass over the block lengths), never in the
// characters. Adjacent runs with equal attributes are merged where an edit meets them.
class RunList {
 public:
  RunList() = default;
  RunList(int64_t length, AttributesPtr attributes);

  int64_t length() const { return length_; }
  size_t runCount() const;

  // Replaces the units in `range` by the given runs (their lengths sum to the new length).
  void replace(Range16 range, const std::vector<AttributeRun>& runs) { replace(range, std::vector<AttributeRun>(runs)); }
  // The same, taking the runs over: a long run list (a newly opened text) goes straight into
  // blocks without a copy of each run.
  void replace(Range16 range, std::vector<AttributeRun>&& runs);
  void replace(Range16 range, int64_t newLength, const AttributesPtr& attributes) {
    replace(range, newLength > 0 ? std::vector<AttributeRun>{{newLength, attributes}} : std::vector<AttributeRun>{});
  }
  void setAttributes(Range16 range, const AttributesPtr& attributes) { replace(range, range.length, attributes); }

  // Gives every run inside `range` (cut at its edges) the attributes `change` returns for it.
  void transform(Range16 range, const std::function<AttributesPtr(const AttributesPtr&)>& change);

  // The run holding `index` (0 <= index < length) and, when asked, its range.
  const AttributesPtr& at(int64_t index, Range16* runRange = nullptr) const;

  // Calls `visit` for each run overlapping `range`, cut to it, in order. Stops when it returns false.
  void enumerate(Range16 range, const std::function<bool(Range16, const AttributesPtr&)>& visit) const;

  std::vector<AttributeRun> runsIn(Range16 range) const;

 private:
  struct Block {
    int64_t length = 0;
    std::vector<AttributeRun> runs;
  };
  struct Position {
    size_t block = 0;
    size_t run = 0;
    int64_t runStart = 0;
  };

  Position find(int64_t index) const;
  void splitAt(int64_t offset);
  void mergeWithPrevious(size_t block, size_t run);
  void rebalance(size_t firstBlock, size_t lastBlock);
  struct Placed {
    size_t firstBlock = 0, firstRun = 0;  // the first inserted run
    size_t afterBlock = 0, afterRun = 0;  // the run after the inserted ones
  };
  // Puts `runs`, merged among themselves, before run `run` of block `block`. A block that would
  // outgrow its limit is cut into the pieces `rebalance` would cut it into, built in one pass.
  Placed insertRuns(size_t block, size_t run, std::vector<AttributeRun>&& runs);

  // Where each block starts, rebuilt on the first lookup after a change of the blocks or their
  // lengths (a split inside a block changes neither), so lookups search blocks by halving.
  void blocksChanged() { blockStartsValid_ = false; }
  const std::vector<int64_t>& blockStarts() const;

  std::vector<Block> blocks_;
  int64_t length_ = 0;
  mutable std::vector<int64_t> blockStarts_;
  mutable bool blockStartsValid_ = false;
};

}  // namespace wrenloft::platform
