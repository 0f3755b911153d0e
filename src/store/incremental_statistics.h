#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "store/writing_statistics.h"

namespace wrenloft {

// Counts a text that changes a little between counts without reading all of it again.
//
// The text is cut into chunks that each end just after a line feed (the last one at the text's
// end). No character and no word runs over a line feed, so the words and characters of the
// whole text are the sums over its chunks. Each chunk keeps its length, a 128-bit hash of its
// units and its figures. A later count keeps the leading and trailing chunks whose units are
// unchanged (their hashes match where they now fall) and counts only the stretch between them,
// which is where the text changed. Every result equals countWritingStatistics on the whole text.
//
// Safe to call from any thread; counts are serialised.
class IncrementalWritingStatistics {
 public:
  static constexpr std::size_t kDefaultChunkLength = 4096;

  // A chunk runs to the first line feed at or after `chunkLength` units.
  explicit IncrementalWritingStatistics(std::size_t chunkLength = kDefaultChunkLength);

  WritingStatistics count(std::u16string_view text);

  // Units counted afresh by the last count (the rest came from kept chunks).
  std::size_t lastRecountedUnits() const;

 private:
  struct Chunk {
    std::size_t length = 0;
    std::uint64_t hashLow = 0;
    std::uint64_t hashHigh = 0;
    std::int64_t words = 0;
    std::int64_t characters = 0;
  };

  static Chunk countedChunk(std::u16string_view units);
  static bool matches(const Chunk& chunk, std::u16string_view units);
  void appendChunks(std::u16string_view stretch, std::vector<Chunk>& into) const;

  const std::size_t chunkLength_;
  mutable std::mutex mutex_;
  std::vector<Chunk> chunks_;
  std::size_t lastRecountedUnits_ = 0;
};

}  // namespace wrenloft
