/*
 * Classifies the lead byte to get the sequence length and the range allowed for the second byte,
 * then checks the continuation bytes in order. The index must lie inside the text, and `consumed`
 * is written only on failure.
 */
#include "platform/format/utf8_sequence.h"

namespace wrenloft::platform {

std::size_t utf8SequenceLength(std::string_view s, std::size_t i, std::size_t* consumed) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Second-byte limits exclude what the lead alone cannot: E0 80 would start an overlong form,
    // and ED A0 a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    *consumed = 1;
    return 0;
  }
  std::size_t k = 1;
  for (; k < length; ++k) {
    if (i + k >= s.size()) break;
    unsigned char c = byte(i + k);
    unsigned char lo = k == 1 ? low : 0x80;
    unsigned char hi = k == 1 ? high : 0xBF;
    if (c < lo || c > hi) break;
  }
  if (k == length) return length;
  *consumed = k;
  return 0;
}


}  // namespace wrenloft::platform
