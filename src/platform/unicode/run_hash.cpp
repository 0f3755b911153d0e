/*
 * Hashes a text by its normalized form: the units are folded into one 64-bit state four at a time,
 * then the leftover units are folded in. The seed is drawn on first use and kept for the life of
 * the process.
 */
#include "platform/unicode/run_hash.h"

#include <random>
#include <string>

#include "platform/unicode/normalize.h"

namespace wrenloft::platform {
namespace {

uint64_t processSeed() {
  static const uint64_t seed = [] {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }();
  return seed;
}

// splitmix64's finaliser: spreads every input bit over the whole word.
uint64_t mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  x ^= x >> 31;
  return x;
}

}  // namespace

int64_t runHash(std::u16string_view text) {
  const std::u16string normalized = nfc(text);
  // The length goes into the starting state because the tail is padded with zeros: without it, "a"
  // and "a" followed by U+0000 would hash alike.
  uint64_t h = mix(processSeed() ^ normalized.size());
  size_t i = 0;
  // Four units per step.
  for (; i + 4 <= normalized.size(); i += 4) {
    const uint64_t block = static_cast<uint64_t>(normalized[i]) | static_cast<uint64_t>(normalized[i + 1]) << 16 |
                           static_cast<uint64_t>(normalized[i + 2]) << 32 |
                           static_cast<uint64_t>(normalized[i + 3]) << 48;
    h = mix(h ^ block) + 0x9E3779B97F4A7C15ULL;
  }
  // With five units, the loop stops at i = 4 and the fifth lands in the low 16 bits.
  uint64_t tail = 0;
  for (size_t shift = 0; i < normalized.size(); ++i, shift += 16) tail |= static_cast<uint64_t>(normalized[i]) << shift;
  h = mix(h ^ tail ^ 0xFF51AFD7ED558CCDULL);
  return static_cast<int64_t>(h);
}

}  // namespace wrenloft::platform
