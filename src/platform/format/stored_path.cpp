/*
 * Turns a file-system path into text that JSON can hold, and back again without losing a byte.
 * Valid UTF-8 passes through unchanged, while other paths get a leading mark and percent escapes.
 * The reader looks at that mark alone to decide whether escapes are to be undone, so the two
 * directions must change together.
 */
#include "platform/format/stored_path.h"

#include "platform/format/utf8_sequence.h"
#include "platform/unicode/utf.h"

namespace wrenloft::platform {

namespace {

constexpr char kEscapedMark = '\0';
constexpr char kEscape = '%';

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void appendEscapedByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back(kEscape);
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

}  // namespace

std::string storedPathText(std::string_view path) {
  // A path that itself starts with the mark is escaped too, or the reader would take its first
  // byte for the mark and drop it.
  if (isValidUtf8(path) && (path.empty() || path.front() != kEscapedMark)) return std::string(path);
  std::string out(1, kEscapedMark);
  out.reserve(path.size() + 16);
  std::size_t i = 0;
  while (i < path.size()) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte < 0x80) {
      // A literal "%41" in a marked path is written "%2541", so reading gives back "%41" and not
      // "A".
      if (byte == kEscape) {
        appendEscapedByte(out, byte);
      } else {
        out.push_back(static_cast<char>(byte));
      }
      ++i;
      continue;
    }
    std::size_t consumed = 0;
    const std::size_t length = utf8SequenceLength(path, i, &consumed);
    if (length > 0) {
      out.append(path.substr(i, length));
      i += length;
    } else {
      appendEscapedByte(out, byte);
      ++i;
    }
  }
  return out;
}

std::string pathFromStoredText(std::string_view text) {
  if (text.empty() || text.front() != kEscapedMark) return std::string(text);
  std::string path;
  path.reserve(text.size());
  for (std::size_t i = 1; i < text.size(); ++i) {
    // A "%" without two hex digits after it, as in "%G1", is kept as plain text, so reading cannot
    // fail.
    if (text[i] == kEscape && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      path.push_back(text[i]);
    }
  }
  return path;
}

}  // namespace wrenloft::platform
