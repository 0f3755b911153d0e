/*
 * Creates, reads, writes and hashes 128-bit identifiers held as 16 bytes in the order of their
 * text. One parsing template and one formatting template serve both narrow and UTF-16 strings, so
 * the two forms cannot drift apart. Bad text gives none, while a failure of the random source
 * throws.
 */
#include "platform/format/uuid.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/core/error.h"

namespace wrenloft::platform {

namespace {

void fillRandom(std::uint8_t* data, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    // The kernel may deliver fewer bytes than asked for, or be interrupted by a signal. The loop
    // continues after the bytes already filled and gives up only on another error.
    ssize_t n = ::getrandom(data + filled, size - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw posixError(errno, "Could not read random bytes");
    }
    filled += static_cast<std::size_t>(n);
  }
}

int hexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

template <typename CharT>
std::optional<Uuid> parseText(std::basic_string_view<CharT> text) {
  if (text.size() != 36) return std::nullopt;
  Uuid::Bytes bytes{};
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Widening rather than narrowing keeps a UTF-16 unit above 0xFF from being cut down to
    // something that looks like a hex digit.
    auto c = static_cast<char32_t>(text[i]);
    if (isHyphenPosition(i)) {
      if (c != U'-') return std::nullopt;
      continue;
    }
    int value = hexValue(c);
    if (value < 0) return std::nullopt;
    // `nibble` counts hex digits without the hyphens, so 36 characters give 32 digits and the
    // index stays within 16 bytes. An even digit fills the high half: "A3" gives 0xA0, then 0xA3.
    // The array must start zeroed for the OR to work.
    bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (value << (nibble % 2 == 0 ? 4 : 0)));
    ++nibble;
  }
  return Uuid(bytes);
}

template <typename String>
String format(const Uuid::Bytes& bytes, const char* digits) {
  String out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // These are byte indexes, not text positions. Byte 4 follows 8 digits and byte 6 follows 12
    // digits and a hyphen, which matches positions 8 and 13 in `isHyphenPosition`.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(static_cast<typename String::value_type>(digits[bytes[i] >> 4]));
    out.push_back(static_cast<typename String::value_type>(digits[bytes[i] & 0xF]));
  }
  return out;
}

constexpr const char* kUpperDigits = "0123456789ABCDEF";
constexpr const char* kLowerDigits = "0123456789abcdef";

}  // namespace

Uuid Uuid::random() {
  Bytes bytes;
  fillRandom(bytes.data(), bytes.size());
  // Replaces the high half and keeps the random low half: 0xB7 becomes 0x47. The next line fixes
  // two bits in the same way, leaving 122 random bits.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) { return parseText(text); }
std::optional<Uuid> Uuid::parse(std::u16string_view text) { return parseText(text); }

std::string Uuid::text() const { return format<std::string>(bytes_, kUpperDigits); }
std::string Uuid::lowercaseText() const { return format<std::string>(bytes_, kLowerDigits); }
std::u16string Uuid::text16() const { return format<std::u16string>(bytes_, kUpperDigits); }

}  // namespace wrenloft::platform

std::size_t std::hash<wrenloft::platform::Uuid>::operator()(
    const wrenloft::platform::Uuid& uuid) const noexcept {
  // The bytes are random already; fold them (FNV-1a) rather than trusting any one half.
  std::size_t h = 1469598103934665603ull;
  for (auto b : uuid.bytes()) {
    // The whole value is folded in, so equal identifiers hash alike. The multiplication is
    // unsigned and simply wraps.
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}
