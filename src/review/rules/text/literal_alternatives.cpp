/*
 * Sorts literals by their first unit when built, so that a search tests at each ASCII unit only
 * the literals that can start there. Literals with another first unit, and the empty one, are
 * searched separately beforehand.
 */
#include "review/rules/text/literal_alternatives.h"

#include <algorithm>

namespace wrenloft {

LiteralAlternatives::LiteralAlternatives(std::initializer_list<std::u16string_view> literals) {
  for (const std::u16string_view literal : literals) {
    if (literal.empty()) {
      // The empty literal occurs in every text.
      others_.emplace_back();
    } else if (literal.front() < 128) {
      byFirstUnit_[literal.front()].emplace_back(literal);
    } else {
      others_.emplace_back(literal);
    }
  }
}

bool LiteralAlternatives::occursIn(std::u16string_view text) const {
  if (std::any_of(others_.begin(), others_.end(),
                  [&](const std::u16string& literal) { return text.find(literal) != std::u16string_view::npos; })) {
    return true;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Literals that start with such a unit were already searched above, and the table has only 128
    // slots.
    if (unit >= 128) continue;
    for (const std::u16string& literal : byFirstUnit_[unit]) {
      // Near the end substr returns a shorter piece, which cannot equal the literal.
      if (text.substr(i, literal.size()) == literal) return true;
    }
  }
  return false;
}

}  // namespace wrenloft
