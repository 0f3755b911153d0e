#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wrenloft {

// Raw values of an enumeration whose cases are listed in declaration order and whose raw values
// are the case names. Keeps each toRaw/fromRaw pair a one-liner over one table.
template <typename Enum, std::size_t N>
struct RawValueTable {
  std::array<std::string_view, N> names;

  constexpr std::string_view toRaw(Enum value) const { return names[static_cast<std::size_t>(value)]; }

  // Exact, case-sensitive match; any other text is no value.
  constexpr std::optional<Enum> fromRaw(std::string_view raw) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (names[i] == raw) return static_cast<Enum>(i);
    }
    return std::nullopt;
  }

  constexpr std::array<Enum, N> allCases() const {
    std::array<Enum, N> cases{};
    for (std::size_t i = 0; i < N; ++i) cases[i] = static_cast<Enum>(i);
    return cases;
  }
};

}  // namespace wrenloft
