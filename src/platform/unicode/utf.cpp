#include "platform/unicode/utf.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <climits>

namespace wrenloft::platform {
namespace {

// ICU takes int32_t lengths; larger inputs are converted in pieces cut at character boundaries.
constexpr size_t kMaxChunk = size_t{1} << 30;
// UTF-16 pieces are smaller so that three output bytes per unit still fit an int32_t.
constexpr size_t kMaxUtf16Chunk = size_t{1} << 28;

size_t utf8ChunkLength(std::string_view rest) {
  if (rest.size() <= kMaxChunk) return rest.size();
  size_t cut = kMaxChunk;
  // Back up over continuation bytes so a well-formed sequence is never split (at most 3).
  for (int i = 0; i < 3 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80; ++i) --cut;
  return cut;
}

size_t utf16ChunkLength(std::u16string_view rest) {
  if (rest.size() <= kMaxUtf16Chunk) return rest.size();
  size_t cut = kMaxUtf16Chunk;
  if (U16_IS_LEAD(rest[cut - 1])) --cut;  // keep a surrogate pair together
  return cut;
}

// Appends the conversion of `utf8` to `out`; false on invalid input when `lossy` is false.
bool appendUtf8(std::u16string& out, std::string_view utf8, bool lossy) {
  const size_t base = out.size();
  // A UTF-8 input never yields more UTF-16 units than it has bytes.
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
  std::string out;
  out.reserve(utf16.size());
  while (!utf16.empty()) {
    // Prose is mostly ASCII, which needs neither the converter nor its spare room.
    size_t ascii = 0;
    while (ascii < utf16.size() && utf16[ascii] < 0x80) ++ascii;
    if (ascii > 0) {
      out.append(ascii, '\0');
      std::transform(utf16.begin(), utf16.begin() + static_cast<std::ptrdiff_t>(ascii), out.end() - static_cast<std::ptrdiff_t>(ascii),
                     [](char16_t unit) { return static_cast<char>(unit); });
      utf16.remove_prefix(ascii);
      continue;
    }
    size_t run = 0;
    while (run < utf16.size() && utf16[run] >= 0x80) ++run;
    const size_t chunk = utf16ChunkLength(utf16.substr(0, run));
    const size_t base = out.size();
    // One UTF-16 unit never needs more than three UTF-8 bytes (a pair needs four for two).
    out.resize(base + chunk * 3);
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + base, static_cast<int32_t>(chunk * 3), &written, utf16.data(),
                       static_cast<int32_t>(chunk), 0xFFFD, nullptr, &status);
    // With a substitute character and a large enough buffer ICU cannot fail; stay safe anyway.
    out.resize(U_SUCCESS(status) ? base + static_cast<size_t>(written) : base);
    utf16.remove_prefix(chunk);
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
