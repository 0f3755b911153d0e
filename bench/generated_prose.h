#pragma once
// Long texts for the benchmarks, built by repeating a short passage.
#include <cstddef>
#include <string>
#include <string_view>

namespace wrenloft::bench {

// A plain sentence with one accented letter, for bodies whose words do not matter.
inline constexpr std::u16string_view kPlainSentence = u"The caf\u00E9 door swung open and she stepped into the rain. ";

// `prefix`, then `passage` again and again, cut at exactly `units` UTF-16 units; a cut through a
// surrogate pair ends the text with '.' instead of half a pair.
inline std::u16string repeatedPassage(std::u16string_view passage, std::size_t units, std::u16string_view prefix = {}) {
  std::u16string text(prefix);
  text.reserve(units + passage.size());
  while (text.size() < units) text += passage;
  text.resize(units);
  if (!text.empty() && (text.back() & 0xFC00) == 0xD800) text.back() = u'.';
  return text;
}

}  // namespace wrenloft::bench
