/*
 * Keeps attribute runs in blocks, so that a lookup halves over block starts and then walks one
 * block's runs. Every edit goes through the `replace` that takes its runs over: it splits the runs
 * at the range's edges, erases what lies between, inserts the new runs, joins equal neighbours and
 * last repairs the block sizes. `transform` builds on that by reading cut runs out and putting
 * changed ones back. Block lengths, `length_` and the cached block starts must agree whenever a
 * lookup runs, so the helpers that move runs about rely on `replace` having dropped the cache
 * first.
 */
#include "platform/text/run_list.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace wrenloft::platform {

namespace {
// A block may hold exactly this many; one more gets it cut into pieces of about half the limit,
// which leaves each piece room to grow before the next cut.
constexpr size_t kMaxRunsPerBlock = 128;
}

RunList::RunList(int64_t length, AttributesPtr attributes) {
  if (length > 0) {
    blocks_.push_back(Block{length, {AttributeRun{length, std::move(attributes)}}});
    length_ = length;
  }
}

size_t RunList::runCount() const {
  size_t n = 0;
  for (const Block& b : blocks_) n += b.runs.size();
  return n;
}

// A const lookup may rebuild this mutable cache. For block lengths 5, 0, 3 the starts are 0, 5, 5.
const std::vector<int64_t>& RunList::blockStarts() const {
  if (!blockStartsValid_) {
    blockStarts_.resize(blocks_.size());
    int64_t start = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) {
      blockStarts_[b] = start;
      start += blocks_[b].length;
    }
    blockStartsValid_ = true;
  }
  return blockStarts_;
}

RunList::Position RunList::find(int64_t index) const {
  if (blocks_.empty()) return {0, 0, 0};
  if (index >= 0 && index < length_) {
    // The last block starting at or before `index`: never an empty one, as the block after an
    // empty block starts where it does.
    const std::vector<int64_t>& starts = blockStarts();
    // With starts 0, 5, 5, index 5 gives `after` = 3 and so block 2, past the empty block 1; index
    // 4 gives block 0. The first start is 0, so `after` is at least 1 here and the subtraction
    // cannot wrap.
    const auto after = std::upper_bound(starts.begin(), starts.end(), index);
    const auto b = static_cast<size_t>(after - starts.begin()) - 1;
    const Block& block = blocks_[b];
    int64_t runStart = starts[b];
    for (size_t r = 0; r < block.runs.size(); ++r) {
      if (index < runStart + block.runs[r].length) return {b, r, runStart};
      runStart += block.runs[r].length;
    }
  }
  if (index < 0) {
    // Before the start: the first run of the first block holding any.
    for (size_t b = 0; b < blocks_.size(); ++b) {
      if (!blocks_[b].runs.empty()) return {b, 0, 0};
    }
  }
  // At (or past) the end: just after the last run.
  return {blocks_.size() - 1, blocks_.back().runs.size(), length_};
}

// Makes `offset` a run boundary. A run of 10 starting at 0 and split at 4 becomes runs of 4 and 6
// with the same attributes. The text's ends and existing boundaries need no split. Block and total
// lengths stay as they were, so the cached starts remain valid between the two splits in
// `replace`.
void RunList::splitAt(int64_t offset) {
  if (offset <= 0 || offset >= length_) return;
  Position p = find(offset);
  if (p.runStart == offset) return;
  Block& block = blocks_[p.block];
  AttributeRun& run = block.runs[p.run];
  int64_t head = offset - p.runStart;
  AttributeRun tail{run.length - head, run.attributes};
  // Shorten the run before inserting: the insertion may move the vector's storage and leave `run`
  // dangling.
  run.length = head;
  block.runs.insert(block.runs.begin() + static_cast<ptrdiff_t>(p.run) + 1, std::move(tail));
}

// Joins one run to the one before it, across a block boundary if need be. A position past its
// block's last run means the first run of the next non-empty block; with none there, nothing is
// left to join. This can empty a block, which stays in place until `rebalance` so that block
// indices held by `replace` keep their meaning.
void RunList::mergeWithPrevious(size_t b, size_t r) {
  if (b >= blocks_.size()) return;
  while (r >= blocks_[b].runs.size()) {
    if (b + 1 >= blocks_.size()) return;
    ++b;
    r = 0;
  }
  size_t pb = b;
  size_t pr = r;
  if (r > 0) {
    pr = r - 1;
  } else {
    // The previous non-empty block's last run.
    size_t k = b;
    while (k > 0 && blocks_[k - 1].runs.empty()) --k;
    if (k == 0) return;
    pb = k - 1;
    pr = blocks_[pb].runs.size() - 1;
  }
  AttributeRun& prev = blocks_[pb].runs[pr];
  AttributeRun& cur = blocks_[b].runs[r];
  if (!sameAttributes(prev.attributes, cur.attributes)) return;
  prev.length += cur.length;
  // When both runs share a block, this and the next line cancel out; across blocks they move the
  // length over.
  blocks_[pb].length += cur.length;
  blocks_[b].length -= cur.length;
  blocks_[b].runs.erase(blocks_[b].runs.begin() + static_cast<ptrdiff_t>(r));
}

void RunList::rebalance(size_t firstBlock, size_t lastBlock) {
  lastBlock = std::min(lastBlock, blocks_.empty() ? 0 : blocks_.size() - 1);
  // Going from the last block down, an erase or a cut shifts only blocks already visited. The
  // second test ends the loop at once when the list is empty.
  for (size_t b = lastBlock + 1; b-- > firstBlock && b < blocks_.size();) {
    Block& block = blocks_[b];
    if (block.runs.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(b));
      continue;
    }
    if (block.runs.size() > kMaxRunsPerBlock) {
      std::vector<Block> pieces;
      size_t n = block.runs.size();
      // Both divisions round up: 129 runs give `count` = 3 and `per` = 43, so three blocks of 43
      // instead of two full ones and a scrap.
      size_t count = (n + kMaxRunsPerBlock / 2 - 1) / (kMaxRunsPerBlock / 2);
      size_t per = (n + count - 1) / count;
      for (size_t i = 0; i < n; i += per) {
        Block piece;
        piece.runs.reserve(per);
        for (size_t j = i; j < std::min(n, i + per); ++j) {
          piece.length += block.runs[j].length;
          piece.runs.push_back(std::move(block.runs[j]));
        }
        pieces.push_back(std::move(piece));
      }
      blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(b));
      blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(b), std::make_move_iterator(pieces.begin()),
                     std::make_move_iterator(pieces.end()));
    }
  }
}

RunList::Placed RunList::insertRuns(size_t b, size_t r, std::vector<AttributeRun>&& runs) {
  // Merge equal neighbours among the new runs in place. Long run lists alternate between a few
  // shared sets: pairs found different are remembered, since comparing by content walks every
  // value. No set is made meanwhile, so a remembered address never names another set.
  std::array<std::pair<const Attributes*, const Attributes*>, 8> unequal{};
  size_t nextUnequal = 0;
  auto knownUnequal = [&](const Attributes* x, const Attributes* y) {
    return std::any_of(unequal.begin(), unequal.end(), [&](const auto& pair) {
      return (pair.first == x && pair.second == y) || (pair.first == y && pair.second == x);
    });
  };
  size_t kept = 0;
  int64_t added = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    AttributeRun& run = runs[i];
    // Dropping empty runs before comparing lets the runs around them meet: lengths 3, 0, 2 with
    // sets A, B, A end as one run of 5 with A.
    if (run.length <= 0) continue;
    added += run.length;
    if (kept > 0) {
      const Attributes* x = runs[kept - 1].attributes.get();
      const Attributes* y = run.attributes.get();
      bool same = x == y;
      if (!same && !knownUnequal(x, y)) {
        same = *x == *y;
        // The eight slots are used in a ring, so a ninth pair overwrites the oldest; a forgotten
        // pair just costs another comparison by content.
        if (!same) unequal[nextUnequal++ % unequal.size()] = {x, y};
      }
      if (same) {
        runs[kept - 1].length += run.length;
        continue;
      }
    }
    if (kept != i) runs[kept] = std::move(run);
    ++kept;
  }
  runs.resize(kept);

  Block& block = blocks_[b];
  block.length += added;
  length_ += added;
  const size_t n = block.runs.size() + kept;
  if (n <= kMaxRunsPerBlock) {
    block.runs.insert(block.runs.begin() + static_cast<ptrdiff_t>(r), std::make_move_iterator(runs.begin()),
                      std::make_move_iterator(runs.end()));
    // `r + kept` may be one past the block's last run, which `mergeWithPrevious` reads as the
    // start of the next block.
    return {b, r, b, r + kept};
  }

  // The block's runs before `r`, the new runs, then the block's runs from `r` on, cut as
  // `rebalance` cuts an oversized block.
  std::vector<AttributeRun> old = std::move(block.runs);
  auto source = [&](size_t i) -> AttributeRun& {
    return i < r ? old[i] : i < r + kept ? runs[i - r] : old[i - kept];
  };
  const size_t count = (n + kMaxRunsPerBlock / 2 - 1) / (kMaxRunsPerBlock / 2);
  const size_t per = (n + count - 1) / count;
  std::vector<Block> pieces;
  pieces.reserve((n + per - 1) / per);
  for (size_t i = 0; i < n; i += per) {
    Block piece;
    const size_t end = std::min(n, i + per);
    piece.runs.reserve(end - i);
    for (size_t j = i; j < end; ++j) {
      AttributeRun& run = source(j);
      piece.length += run.length;
      piece.runs.push_back(std::move(run));
    }
    pieces.push_back(std::move(piece));
  }
  const size_t lastPiece = pieces.size() - 1;
  const size_t lastSize = pieces.back().runs.size();
  blocks_[b] = std::move(pieces.front());
  blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(b) + 1, std::make_move_iterator(pieces.begin() + 1),
                 std::make_move_iterator(pieces.end()));
  // Every piece but the last holds `per` runs, so division finds a run's new place: with `n` =
  // 130, `per` is 44 and run 100 lands in the third piece at index 12.
  auto place = [&](size_t i) -> std::pair<size_t, size_t> {
    if (i >= n) return {b + lastPiece, lastSize};
    return {b + i / per, i % per};
  };
  const auto [firstBlock, firstRun] = place(r);
  const auto [afterBlock, afterRun] = place(r + kept);
  return {firstBlock, firstRun, afterBlock, afterRun};
}

void RunList::replace(Range16 range, std::vector<AttributeRun>&& runs) {
  range = clampRange(range, length_);
  splitAt(range.location);
  splitAt(range.end());

  // The insertion needs a block to go into. If nothing is inserted, `rebalance` removes this one
  // again.
  if (blocks_.empty()) {
    blocks_.push_back(Block{});
    blocksChanged();
  }
  // Look up after both splits, since they shift run indices. `at` stays good through the removal
  // because emptied blocks are left standing.
  Position at = find(range.location);
  // Everything below changes blocks or their lengths, and looks nothing up.
  blocksChanged();
  size_t b = at.block;
  size_t r = at.run;

  // Remove the runs covering the range; boundaries were split, so they sum exactly.
  int64_t toRemove = range.length;
  size_t lastTouched = b;
  while (toRemove > 0 && b < blocks_.size()) {
    Block& block = blocks_[b];
    if (r >= block.runs.size()) {
      ++b;
      r = 0;
      continue;
    }
    // Erase as many whole runs of this block as the range covers.
    size_t e = r;
    // Sum first and erase once, so the block's remaining runs shift a single time.
    int64_t removed = 0;
    while (e < block.runs.size() && removed + block.runs[e].length <= toRemove) removed += block.runs[e++].length;
    assert(e > r);
    block.runs.erase(block.runs.begin() + static_cast<ptrdiff_t>(r), block.runs.begin() + static_cast<ptrdiff_t>(e));
    block.length -= removed;
    toRemove -= removed;
    lastTouched = b;
  }
  length_ -= range.length;

  // Insert the new runs where the removed ones began.
  const size_t blocksBefore = blocks_.size();
  const Placed placed = insertRuns(at.block, at.run, std::move(runs));
  // Cutting the block pushes later blocks back by this many, so the span to rebalance must stretch
  // with it.
  const size_t grown = blocks_.size() - blocksBefore;

  // Join equal neighbours at both ends of the new runs (the end first, so indices stay valid).
  mergeWithPrevious(placed.afterBlock, placed.afterRun);
  mergeWithPrevious(placed.firstBlock, placed.firstRun);
  // The span goes one block further because joining may have taken the sole run of the block that
  // follows.
  rebalance(at.block > 0 ? at.block - 1 : 0, std::max(lastTouched, at.block) + grown + 1);
}

// `change` sees copies and finishes before the list is touched, so an exception from it leaves the
// list as it was. Going through `replace` also joins runs that became equal.
void RunList::transform(Range16 range, const std::function<AttributesPtr(const AttributesPtr&)>& change) {
  range = clampRange(range, length_);
  if (range.empty()) return;
  std::vector<AttributeRun> runs = runsIn(range);
  for (AttributeRun& run : runs) run.attributes = change(run.attributes);
  replace(range, runs);
}

// Outside the text this yields the empty set and an empty range at the nearer end: index 12 in a
// length of 10 reports {10, 0}. Otherwise the reference points into a block, so don't hold it
// across an edit.
const AttributesPtr& RunList::at(int64_t index, Range16* runRange) const {
  if (blocks_.empty() || index < 0 || index >= length_) {
    if (runRange) *runRange = {std::clamp<int64_t>(index, 0, length_), 0};
    return emptyAttributes();
  }
  Position p = find(index);
  const AttributeRun& run = blocks_[p.block].runs[p.run];
  if (runRange) *runRange = {p.runStart, run.length};
  return run.attributes;
}

// `start` carries the absolute position from run to run, as runs store just lengths. For runs of 4
// and 6 and the range {2, 5}, `visit` gets {2, 2} and {4, 3}. It must not edit the list, whose
// blocks are being walked.
void RunList::enumerate(Range16 range, const std::function<bool(Range16, const AttributesPtr&)>& visit) const {
  range = clampRange(range, length_);
  if (range.empty() || blocks_.empty()) return;
  Position p = find(range.location);
  int64_t start = p.runStart;
  for (size_t b = p.block; b < blocks_.size(); ++b) {
    const Block& block = blocks_[b];
    for (size_t r = (b == p.block ? p.run : 0); r < block.runs.size(); ++r) {
      const AttributeRun& run = block.runs[r];
      Range16 cut = overlap({start, run.length}, range);
      if (!cut.empty() && !visit(cut, run.attributes)) return;
      start += run.length;
      if (start >= range.end()) return;
    }
  }
}

std::vector<AttributeRun> RunList::runsIn(Range16 range) const {
  std::vector<AttributeRun> out;
  enumerate(range, [&](Range16 r, const AttributesPtr& a) {
    out.push_back({r.length, a});
    return true;
  });
  return out;
}

}  // namespace wrenloft::platform
