#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// A 128-bit universally unique identifier. Written as the 36-character hyphenated text in
// upper case; parsing accepts either letter case.
class Uuid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  // The nil UUID (all zero bits).
  constexpr Uuid() = default;
  constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

  // A new random (version 4) UUID from the kernel's random source.
  static Uuid random();

  // The UUID written as 8-4-4-4-12 hexadecimal digits, nothing else; none for any other text.
  static std::optional<Uuid> parse(std::string_view text);
  static std::optional<Uuid> parse(std::u16string_view text);

  std::string text() const;           // upper case
  std::string lowercaseText() const;  // for the formats that ask for it
  std::u16string text16() const;      // upper case, as UTF-16

  const Bytes& bytes() const { return bytes_; }
  bool isNil() const { return *this == Uuid(); }

  friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace wrenloft::platform

template <>
struct std::hash<wrenloft::platform::Uuid> {
  std::size_t operator()(const wrenloft::platform::Uuid& uuid) const noexcept;
};
