#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft {

// A text reduced to one byte per unit for fast literal tests: ASCII letters lower-cased, the
// typographic quotes, apostrophe and ellipsis kept as bytes of their own, and the few characters
// whose case folding yields ASCII letters ("ß", "ﬁ", the Kelvin sign, …) spelled out, so that a
// literal a case-insensitive pattern needs is found wherever the pattern could match.
class PrefilterText {
 public:
  explicit PrefilterText(std::u16string_view text);

  std::u16string_view text() const { return text_; }
  // The folded text; unit i of the text is byte i here when `isOneToOne()`.
  std::string_view folded() const { return folded_; }
  // False when a character was spelled out in several letters, so that positions differ.
  bool isOneToOne() const { return folded_.size() == text_.size(); }
  // True when the folded literal occurs in the folded text.
  bool contains(const std::string& foldedLiteral) const;
  // Where the folded literals occur in the folded text, as [start, end) pairs sorted by start.
  std::vector<std::pair<std::int64_t, std::int64_t>> occurrences(
      std::initializer_list<std::u16string_view> literals) const;
  std::vector<std::pair<std::int64_t, std::int64_t>> occurrences(
      const class LiteralScanner& literals) const;
  // Calls `found(start)` for each occurrence of the folded literal.
  template <typename Found>
  void forEachOccurrence(std::string_view foldedLiteral, Found found) const;
  // The folded form of a literal, as `contains` expects it.
  static std::string fold(std::u16string_view literal);

 private:
  // Texts up to this many folded bytes are searched directly: the pair index (a table of 16,385
  // offsets) costs more to build than the few hundred short scans a pass makes.
  static constexpr std::size_t kDirectSearchLength = 1024;
  bool searchesPairIndex() const { return folded_.size() > kDirectSearchLength; }
  // Every folded byte is below 0x80, so a pair of them fits in 14 bits.
  static unsigned pairKey(char first, char second) {
    return static_cast<unsigned>(static_cast<unsigned char>(first) & 0x7f) << 7 |
           (static_cast<unsigned char>(second) & 0x7f);
  }
  // Where each pair of folded bytes starts, grouped by the pair: built on the first search.
  void indexPairs() const;

  std::u16string_view text_;
  std::string folded_;
  mutable std::vector<std::uint32_t> pairStarts_;     // 16,385 offsets into pairPositions_
  mutable std::vector<std::uint32_t> pairPositions_;  // positions, grouped by pair, ascending
};

template <typename Found>
void PrefilterText::forEachOccurrence(std::string_view foldedLiteral, Found found) const {
  if (foldedLiteral.empty() || foldedLiteral.size() > folded_.size()) return;
  if (foldedLiteral.size() == 1 || !searchesPairIndex()) {
    for (std::size_t at = folded_.find(foldedLiteral); at != std::string::npos;
         at = folded_.find(foldedLiteral, at + 1)) {
      found(static_cast<std::int64_t>(at));
    }
    return;
  }
  indexPairs();
  const unsigned pair = pairKey(foldedLiteral[0], foldedLiteral[1]);
  const std::string_view rest = foldedLiteral.substr(2);
  for (std::uint32_t i = pairStarts_[pair]; i < pairStarts_[pair + 1]; ++i) {
    const std::size_t at = pairPositions_[i];
    if (std::string_view(folded_).substr(at + 2, rest.size()) == rest) {
      found(static_cast<std::int64_t>(at));
    }
  }
}

// A fixed set of literals found together in one walk over a folded text, for the lists that are
// looked up in every text; build it once.
class LiteralScanner {
 public:
  explicit LiteralScanner(std::initializer_list<std::u16string_view> literals);

  const std::vector<std::string>& literals() const { return literals_; }

 private:
  std::vector<std::string> literals_;
};

// A condition a text must meet before a pattern can match anywhere in it: every group needs at
// least one of its literals. Literals are compared after folding, so they are written in lower
// case and may use “ ” ’ … directly. An empty prefilter admits every text.
class LiteralPrefilter {
 public:
  LiteralPrefilter() = default;
  LiteralPrefilter(std::initializer_list<std::initializer_list<std::u16string_view>> groups);

  bool admits(const PrefilterText& text) const;
  bool empty() const { return groups_.empty(); }

 private:
  std::vector<std::vector<std::string>> groups_;
};

}  // namespace wrenloft
