/*
 * Counts words and characters of a text that changes a little at a time, recounting only the
 * changed stretch. The text is remembered as chunks holding a length, a 128-bit hash and counts,
 * not the text itself. count() matches old chunks from the front, then from the back, counts what
 * lies between, and sums all chunks. A mutex guards the chunks and the last recount size, so calls
 * from several threads take turns.
 */
#include "store/incremental_statistics.h"

#include <algorithm>
#include <iterator>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace wrenloft {

// A length of at least 1 keeps `start + chunkLength_ - 1` in appendChunks() from wrapping below
// `start`.
IncrementalWritingStatistics::IncrementalWritingStatistics(std::size_t chunkLength)
    : chunkLength_(std::max<std::size_t>(chunkLength, 1)) {}

namespace {

XXH128_hash_t hashOf(std::u16string_view units) { return XXH3_128bits(units.data(), units.size() * sizeof(char16_t)); }

}  // namespace

IncrementalWritingStatistics::Chunk IncrementalWritingStatistics::countedChunk(std::u16string_view units) {
  const WritingStatistics statistics = countWritingStatistics(units);
  const XXH128_hash_t hash = hashOf(units);
  return Chunk{units.size(), hash.low64, hash.high64, statistics.wordCount, statistics.characterCount};
}

bool IncrementalWritingStatistics::matches(const Chunk& chunk, std::u16string_view units) {
  if (units.size() != chunk.length) return false;
  const XXH128_hash_t hash = hashOf(units);
  return hash.low64 == chunk.hashLow && hash.high64 == chunk.hashHigh;
}

// A chunk ends after the first line feed that brings it to chunkLength_ units or more; without one
// it takes the rest. With a length of 4, "ab\ncdef\ngh" splits into 8 and 2 units, since the line
// feed at index 2 comes too early.
void IncrementalWritingStatistics::appendChunks(std::u16string_view stretch, std::vector<Chunk>& into) const {
  std::size_t start = 0;
  while (start < stretch.size()) {
    std::size_t end = stretch.size();
    if (stretch.size() - start > chunkLength_) {
      const std::size_t lineFeed = stretch.find(u'\n', start + chunkLength_ - 1);
      if (lineFeed != std::u16string_view::npos) end = lineFeed + 1;
    }
    into.push_back(countedChunk(stretch.substr(start, end - start)));
    start = end;
  }
}

WritingStatistics IncrementalWritingStatistics::count(std::u16string_view text) {
  const std::lock_guard lock(mutex_);
  const std::size_t size = text.size();

  // Leading chunks that are still there, each still closed by its line feed.
  std::size_t front = 0;
  std::size_t kept = 0;
  while (kept < chunks_.size()) {
    const Chunk& chunk = chunks_[kept];
    // Chunks are never empty and the length is tested first, so the index stays inside the text.
    if (chunk.length > size - front || text[front + chunk.length - 1] != u'\n') break;
    if (!matches(chunk, text.substr(front, chunk.length))) break;
    front += chunk.length;
    ++kept;
  }

  // Trailing chunks that are still there, each still opened by a line feed before it (or the
  // text's start). The last chunk may end without one: it ends the text here too.
  std::size_t back = 0;
  std::size_t firstKeptAtBack = chunks_.size();
  while (firstKeptAtBack > kept) {
    const Chunk& chunk = chunks_[firstKeptAtBack - 1];
    // Subtracting `front` as well keeps a chunk from claiming units the leading chunks already
    // cover, as repeated text could otherwise allow.
    if (chunk.length > size - front - back) break;
    const std::size_t start = size - back - chunk.length;
    if (start > 0 && text[start - 1] != u'\n') break;
    if (!matches(chunk, text.substr(start, chunk.length))) break;
    back += chunk.length;
    --firstKeptAtBack;
  }

  std::vector<Chunk> chunks;
  chunks.reserve(chunks_.size() + 4);
  chunks.insert(chunks.end(), chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(kept));
  // For unchanged text this is empty: a last chunk without a line feed stops the first loop but is
  // matched by the second.
  const std::u16string_view changed = text.substr(front, size - front - back);
  appendChunks(changed, chunks);
  // A short piece left before the kept trailing chunks joins the next one, so that edits in
  // many places do not wear the chunks down to single lines.
  auto trailing = chunks_.begin() + static_cast<std::ptrdiff_t>(firstKeptAtBack);
  std::size_t recounted = changed.size();
  // A non-empty stretch has just added at least one chunk, so back() is the new piece and not a
  // kept one.
  if (!changed.empty() && chunks.back().length < chunkLength_ / 2 && trailing != chunks_.end()) {
    const std::size_t joinedStart = size - back - chunks.back().length;
    const Chunk joined = *trailing++;
    // Only the hash needs the joined text again; the counts are added, as the two pieces meet
    // right after a line feed. The joined units therefore stay out of `recounted`.
    const XXH128_hash_t hash = hashOf(text.substr(joinedStart, chunks.back().length + joined.length));
    Chunk& last = chunks.back();
    last.length += joined.length;
    last.hashLow = hash.low64;
    last.hashHigh = hash.high64;
    last.words += joined.words;
    last.characters += joined.characters;
  }
  chunks.insert(chunks.end(), trailing, chunks_.end());
  chunks_ = std::move(chunks);
  lastRecountedUnits_ = recounted;

  WritingStatistics statistics;
  for (const Chunk& chunk : chunks_) {
    statistics.wordCount += chunk.words;
    statistics.characterCount += chunk.characters;
  }
  // Taken from the total, since rounding per chunk could add up to a different time.
  statistics.readingTimeMinutes = readingTimeMinutes(statistics.wordCount);
  return statistics;
}

std::size_t IncrementalWritingStatistics::lastRecountedUnits() const {
  const std::lock_guard lock(mutex_);
  return lastRecountedUnits_;
}

}  // namespace wrenloft
