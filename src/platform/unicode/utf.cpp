#include "platform/unicode/utf.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/core/large_buffer.h"

namespace wrenloft::platform {
namespace {

// ICU takes int32_t lengths; larger inputs are converted in pieces cut at character boundaries.
constexpr size_t kMaxChunk = size_t{1} << 30;

size_t utf8ChunkLength(std::string_view rest) {
  if (rest.size() <= kMaxChunk) return rest.size();
  size_t cut = kMaxChunk;
  // Back up over continuation bytes so a well-formed sequence is never split (at most 3).
  for (int i = 0; i < 3 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80; ++i) --cut;
  return cut;
}

// Appends the conversion of `utf8` to `out`; false on invalid input when `lossy` is false.
bool appendUtf8(std::u16string& out, std::string_view utf8, bool lossy) {
  const size_t base = out.size();
  // A UTF-8 input never yields more UTF-16 units than it has bytes.
  reserveLargeText(out, base + utf8.size());
  out.resize(base + utf8.size());
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (lossy) {
    u_strFromUTF8WithSub(out.data() + base, static_cast<int32_t>(utf8.size()), &written, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  } else {
    u_strFromUTF8(out.data() + base, static_cast<int32_t>(utf8.size()), &written, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
  }
  if (U_FAILURE(status)) {
    out.resize(base);
    return false;
  }
  out.resize(base + static_cast<size_t>(written));
  return true;
}

// Prose is mostly ASCII: the encoder takes eight units at a time while they all are.
constexpr size_t kAsciiBlock = 8;

bool isAsciiBlock(const char16_t* units) {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::memcpy(&first, units, sizeof first);
  std::memcpy(&second, units + 4, sizeof second);
  return ((first | second) & 0xFF80'FF80'FF80'FF80ull) == 0;
}

bool convertUtf8(std::u16string& out, std::string_view utf8, bool lossy) {
  while (!utf8.empty()) {
    const size_t chunk = utf8ChunkLength(utf8);
    if (!appendUtf8(out, utf8.substr(0, chunk), lossy)) return false;
    utf8.remove_prefix(chunk);
  }
  return true;
}

}  // namespace

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  if (!convertUtf8(out, utf8, false)) return std::nullopt;
  return out;
}

std::u16string utf8ToUtf16Lossy(std::string_view utf8) {
  std::u16string out;
  convertUtf8(out, utf8, true);
  return out;
}

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where `piece` may be cut with nothing after the cut able to belong to a sequence before it:
// its end after an ASCII byte, otherwise before its last byte that is not a continuation byte
// (at most three back; four continuation bytes in a row are invalid wherever they are cut).
size_t safeCut(std::string_view piece) {
  if (piece.empty() || static_cast<unsigned char>(piece.back()) < 0x80) return piece.size();
  size_t cut = piece.size() - 1;
  for (int i = 0; i < 3 && cut > 0 && isContinuationByte(piece[cut]); ++i) --cut;
  return cut;
}

}  // namespace

Utf8PieceDecoder::Utf8PieceDecoder(std::size_t expectedBytes) { reserveLargeText(text_, expectedBytes); }

bool Utf8PieceDecoder::convert(std::string_view utf8) {
  if (!failed_ && !convertUtf8(text_, utf8, false)) failed_ = true;
  return !failed_;
}

bool Utf8PieceDecoder::append(std::string_view piece) {
  if (failed_) return false;
  if (!pending_.empty()) {
    // The waiting bytes take the piece's leading continuation bytes; they are a whole unit once a
    // byte that begins a character follows, or once they are too long to be one character.
    size_t k = 0;
    while (k < piece.size() && isContinuationByte(piece[k]) && pending_.size() + k < 8) ++k;
    pending_.append(piece.substr(0, k));
    piece.remove_prefix(k);
    if (piece.empty() && pending_.size() < 8) return true;
    const std::string unit = std::move(pending_);
    pending_.clear();
    if (!convert(unit)) return false;
  }
  const size_t cut = safeCut(piece);
  if (!convert(piece.substr(0, cut))) return false;
  pending_.assign(piece.substr(cut));
  return true;
}

std::optional<std::u16string> Utf8PieceDecoder::finish() && {
  if (!pending_.empty()) convert(pending_);
  if (failed_) return std::nullopt;
  return std::move(text_);
}

bool isValidUtf8(std::string_view utf8) {
  while (!utf8.empty()) {
    const size_t chunk = utf8ChunkLength(utf8);
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Preflighting validates without writing anything.
    u_strFromUTF8(nullptr, 0, &needed, utf8.data(), static_cast<int32_t>(chunk), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    utf8.remove_prefix(chunk);
  }
  return true;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  // The exact length first, so a long text is written into one buffer of its final size rather
  // than grown (and copied) as it goes: a lone surrogate becomes U+FFFD, three bytes.
  const size_t n = utf16.size();
  size_t length = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAsciiBlock <= n && isAsciiBlock(utf16.data() + i)) {
      length += kAsciiBlock;
      i += kAsciiBlock - 1;
      continue;
    }
    const char16_t unit = utf16[i];
    if (unit < 0x80) {
      length += 1;
    } else if (unit < 0x800) {
      length += 2;
    } else if (U16_IS_LEAD(unit) && i + 1 < n && U16_IS_TRAIL(utf16[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 3;
    }
  }
  std::string out;
  reserveLargeText(out, length);
  out.resize(length);
  char* p = out.data();
  const auto byte = [](unsigned value) { return static_cast<char>(static_cast<unsigned char>(value)); };
  for (size_t i = 0; i < n; ++i) {
    if (i + kAsciiBlock <= n && isAsciiBlock(utf16.data() + i)) {
      for (size_t k = 0; k < kAsciiBlock; ++k) p[k] = static_cast<char>(utf16[i + k]);
      p += kAsciiBlock;
      i += kAsciiBlock - 1;
      continue;
    }
    const char16_t unit = utf16[i];
    if (unit < 0x80) {
      *p++ = static_cast<char>(unit);
      continue;
    }
    char32_t c = unit;
    if (unit < 0x800) {
      *p++ = byte(0xC0 | (c >> 6));
      *p++ = byte(0x80 | (c & 0x3F));
      continue;
    }
    if (U16_IS_SURROGATE(unit)) {
      if (U16_IS_LEAD(unit) && i + 1 < n && U16_IS_TRAIL(utf16[i + 1])) {
        c = U16_GET_SUPPLEMENTARY(unit, utf16[i + 1]);
        ++i;
        *p++ = byte(0xF0 | (c >> 18));
        *p++ = byte(0x80 | ((c >> 12) & 0x3F));
        *p++ = byte(0x80 | ((c >> 6) & 0x3F));
        *p++ = byte(0x80 | (c & 0x3F));
        continue;
      }
      c = 0xFFFD;
    }
    *p++ = byte(0xE0 | (c >> 12));
    *p++ = byte(0x80 | ((c >> 6) & 0x3F));
    *p++ = byte(0x80 | (c & 0x3F));
  }
  return out;
}

std::u16string asciiToUtf16(std::string_view ascii) {
  std::u16string out(ascii.size(), u'\0');
  std::transform(ascii.begin(), ascii.end(), out.begin(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD';
  });
  return out;
}

char32_t codePointAt(std::u16string_view text, size_t index, size_t* length) {
  const char16_t unit = text[index];
  if (U16_IS_LEAD(unit) && index + 1 < text.size() && U16_IS_TRAIL(text[index + 1])) {
    if (length) *length = 2;
    return U16_GET_SUPPLEMENTARY(unit, text[index + 1]);
  }
  if (length) *length = 1;
  return unit;
}

char32_t codePointBefore(std::u16string_view text, size_t index, size_t* length) {
  const char16_t unit = text[index - 1];
  if (U16_IS_TRAIL(unit) && index >= 2 && U16_IS_LEAD(text[index - 2])) {
    if (length) *length = 2;
    return U16_GET_SUPPLEMENTARY(text[index - 2], unit);
  }
  if (length) *length = 1;
  return unit;
}

}  // namespace wrenloft::platform
