/*
 * Folds text to a small lowercase byte alphabet and searches it for literals, a cheap test of
 * whether the words a pattern needs occur at all. Text and literals go through the same
 * appendFolded, which is what lets a plain byte comparison ignore case. PrefilterText holds the
 * folded text and a pair index built on demand; LiteralPrefilter asks it about groups of literals,
 * while LiteralScanner keeps folded literals ready for occurrences().
 */
#include "review/rules/patterns/proofread_pattern_prefilter.h"

#include <algorithm>

namespace wrenloft {
namespace {

// Bytes that stand for the typographic characters the patterns name; every other unit outside
// ASCII becomes kOther, so it still separates the literals around it.
constexpr char kLeftQuote = '\x01';
constexpr char kRightQuote = '\x02';
constexpr char kApostrophe = '\x03';
constexpr char kEllipsis = '\x04';
constexpr char kOther = '\x7f';

// Non-ASCII characters whose full case folding holds ASCII letters: a case-insensitive pattern
// may match them where it names those letters, so they are spelled out here.
std::string_view asciiFoldingOf(char16_t unit) {
  // Where a folding also holds a non-ASCII mark, only the ASCII letter is given, as for ŉ. With
  // the ligatures spelled out, the literal "find" is found in a text that types its first two
  // letters as one character.
  switch (unit) {
    case u'\u00DF':
      return "ss";  // ß
    case u'\u1E9E':
      return "ss";  // ẞ
    case u'\u017F':
      return "s";  // ſ
    case u'\u212A':
      return "k";  // Kelvin sign
    case u'\u0130':
      return "i";  // İ
    case u'\u0131':
      return "i";  // ı
    case u'\u0149':
      return "n";  // ŉ
    case u'\u01F0':
      return "j";  // ǰ
    case u'\u1E96':
      return "h";  // ẖ
    case u'\u1E97':
      return "t";  // ẗ
    case u'\u1E98':
      return "w";  // ẘ
    case u'\u1E99':
      return "y";  // ẙ
    case u'\u1E9A':
      return "a";  // ẚ
    case u'\uFB00':
      return "ff";
    case u'\uFB01':
      return "fi";
    case u'\uFB02':
      return "fl";
    case u'\uFB03':
      return "ffi";
    case u'\uFB04':
      return "ffl";
    case u'\uFB05':
      return "st";
    case u'\uFB06':
      return "st";
    default:
      return {};
  }
}

void appendFolded(std::u16string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      const char c = static_cast<char>(unit);
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
      continue;
    }
    switch (unit) {
      case u'\u201C':
        out.push_back(kLeftQuote);
        continue;
      case u'\u201D':
        out.push_back(kRightQuote);
        continue;
      case u'\u2019':
        out.push_back(kApostrophe);
        continue;
      case u'\u2026':
        out.push_back(kEllipsis);
        continue;
      default:
        break;
    }
    const std::string_view spelled = asciiFoldingOf(unit);
    if (spelled.empty()) {
      out.push_back(kOther);
    } else {
      out.append(spelled);
    }
  }
}

}  // namespace

PrefilterText::PrefilterText(std::u16string_view text) : text_(text) {
  appendFolded(text, folded_);
}

bool PrefilterText::contains(const std::string& foldedLiteral) const {
  if (foldedLiteral.size() < 2 || !searchesPairIndex()) {
    return folded_.find(foldedLiteral) != std::string::npos;
  }
  if (foldedLiteral.size() > folded_.size()) return false;
  indexPairs();
  const unsigned pair = pairKey(foldedLiteral[0], foldedLiteral[1]);
  const std::string_view rest = std::string_view(foldedLiteral).substr(2);
  for (std::uint32_t i = pairStarts_[pair]; i < pairStarts_[pair + 1]; ++i) {
    // The first two bytes pick the places and only the rest is compared: for "said", each place of
    // "sa" is checked for "id". A pair starts at least two bytes before the end, so the offset
    // stays in range, and a tail cut short by the end compares unequal.
    if (std::string_view(folded_).substr(pairPositions_[i] + 2, rest.size()) == rest) return true;
  }
  return false;
}

std::vector<std::pair<std::int64_t, std::int64_t>> PrefilterText::occurrences(
    std::initializer_list<std::u16string_view> literals) const {
  // Offsets count folded bytes, not units of the original text: "ß" is one unit but two bytes, so
  // what follows it moves by one. The sort below orders hits by start, then end, across all
  // literals.
  std::vector<std::pair<std::int64_t, std::int64_t>> found;
  for (const std::u16string_view literal : literals) {
    const std::string folded = fold(literal);
    const auto length = static_cast<std::int64_t>(folded.size());
    forEachOccurrence(folded, [&](std::int64_t at) { found.emplace_back(at, at + length); });
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::pair<std::int64_t, std::int64_t>> PrefilterText::occurrences(
    const LiteralScanner& literals) const {
  std::vector<std::pair<std::int64_t, std::int64_t>> found;
  for (const std::string& literal : literals.literals()) {
    const auto length = static_cast<std::int64_t>(literal.size());
    forEachOccurrence(literal, [&](std::int64_t at) { found.emplace_back(at, at + length); });
  }
  std::sort(found.begin(), found.end());
  return found;
}

void PrefilterText::indexPairs() const {
  if (!pairStarts_.empty()) return;
  // Folded bytes are all below 0x80, so two of them fit in 14 bits. The extra entry in pairStarts_
  // gives the last pair an end.
  constexpr std::size_t kPairs = 1u << 14;
  const std::size_t pairs = folded_.size() < 2 ? 0 : folded_.size() - 1;
  const auto pairAt = [&](std::size_t i) { return pairKey(folded_[i], folded_[i + 1]); };
  pairStarts_.assign(kPairs + 1, 0);
  // A counting sort: count each pair, sum the counts to starts, then place the positions. In
  // "abab" the pair "ab" gets 0 and 2, and "ba" gets 1; walking i upwards keeps each pair's
  // positions ascending.
  for (std::size_t i = 0; i < pairs; ++i) ++pairStarts_[pairAt(i) + 1];
  for (std::size_t p = 0; p < kPairs; ++p) pairStarts_[p + 1] += pairStarts_[p];
  pairPositions_.resize(pairs);
  // Each pair's start serves as its cursor while the positions are placed; afterwards every start
  // has moved on to the next pair's, so they shift back by one.
  for (std::size_t i = 0; i < pairs; ++i) pairPositions_[pairStarts_[pairAt(i)]++] = static_cast<std::uint32_t>(i);
  for (std::size_t p = kPairs; p > 0; --p) pairStarts_[p] = pairStarts_[p - 1];
  pairStarts_[0] = 0;
}

LiteralScanner::LiteralScanner(std::initializer_list<std::u16string_view> literals) {
  for (const std::u16string_view literal : literals) {
    std::string folded = PrefilterText::fold(literal);
    // Empty literals are left out, since an empty string would count as found at every place.
    if (!folded.empty()) literals_.push_back(std::move(folded));
  }
}

std::string PrefilterText::fold(std::u16string_view literal) {
  std::string folded;
  appendFolded(literal, folded);
  return folded;
}

LiteralPrefilter::LiteralPrefilter(
    std::initializer_list<std::initializer_list<std::u16string_view>> groups) {
  for (const auto& group : groups) {
    std::vector<std::string>& folded = groups_.emplace_back();
    for (const std::u16string_view literal : group) folded.push_back(PrefilterText::fold(literal));
  }
}

bool LiteralPrefilter::admits(const PrefilterText& text) const {
  // Each group needs at least one hit: {"said", "asked"} with {"?"} admits a text that holds a
  // question mark and either word. Without groups every text is admitted; an empty group admits
  // none.
  return std::all_of(groups_.begin(), groups_.end(), [&](const std::vector<std::string>& group) {
    return std::any_of(group.begin(), group.end(),
                       [&](const std::string& literal) { return text.contains(literal); });
  });
}

}  // namespace wrenloft
