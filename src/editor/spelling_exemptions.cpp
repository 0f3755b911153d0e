/*
 * Finds the stretches of Markdown lines that hold addresses, and drops the words that touch them
 * from a word list. withoutExemptWords asks spellingExemptRanges about the span its words cover;
 * that widens the span to whole lines and hands them one at a time to scanLine. scanLine walks a
 * line from left to right, while helpers measure how far an address or link target reaches. The
 * helpers count from the start of the line, and scanLine adds the line's offset, so the results
 * count from the start of the text.
 */
#include "editor/spelling_exemptions.h"

#include <algorithm>

namespace wrenloft {
namespace {

using platform::Range16;

// A carriage return counts because lines are split at the line feed only, so a CRLF line still
// ends in one.
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0'; }

bool isSchemeCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
         c == u'.';
}

// Lowercases the text but not `prefix`, which must come in lower case. `at` may equal the line's
// length but not pass it, or substr throws.
bool startsWithAt(std::u16string_view line, std::size_t at, std::u16string_view prefix) {
  return line.substr(at).size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), line.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char16_t a, char16_t b) { return (a >= u'A' && a <= u'Z' ? a + 32 : a) == b; });
}

// The length of a bare address starting at `at` ("https://…", "mailto:…", "www.…"), 0 if none.
std::size_t bareAddressLength(std::u16string_view line, std::size_t at) {
  // The scan tries one position after another, so this stops a match from starting inside a word:
  // in "mymailto:a" the try at "mailto" fails because a "y" stands before it.
  if (at > 0 && (isSchemeCharacter(line[at - 1]) || line[at - 1] == u'/' || line[at - 1] == u'@')) return 0;
  std::size_t body = 0;
  if (startsWithAt(line, at, u"www.")) {
    body = at + 4;
  } else {
    std::size_t end = at;
    while (end < line.size() && isSchemeCharacter(line[end])) ++end;
    if (end == at || end >= line.size() || line[end] != u':') return 0;
    const std::u16string_view scheme = line.substr(at, end - at);
    const bool slashes = startsWithAt(line, end + 1, u"//");
    // A scheme without "//" is accepted only when it begins with "mailto", so "note: text" stays
    // prose.
    if (!slashes && !startsWithAt(scheme, 0, u"mailto")) return 0;
    body = end + 1 + (slashes ? 2 : 0);
  }
  std::size_t end = body;
  while (end < line.size() && !isSpace(line[end]) && line[end] != u'<' && line[end] != u'>') ++end;
  // Closing punctuation of the sentence is not part of the address.
  while (end > body && std::u16string_view(u".,;:!?)]'\"\u2019\u201D").find(line[end - 1]) != std::u16string_view::npos) {
    if (line[end - 1] == u')' && line.substr(body, end - body).find(u'(') != std::u16string_view::npos) break;
    --end;
  }
  return end > body ? end - at : 0;
}

// The target of an inline link or image whose "(" is at `open`: up to and with the matching ")",
// or to the end of the line when it has none.
std::size_t inlineTargetEnd(std::u16string_view line, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < line.size(); ++i) {
    // An escaped parenthesis must not change the depth, so the character after a backslash is
    // skipped.
    if (line[i] == u'\\' && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == u'(') {
      ++depth;
    } else if (line[i] == u')' && --depth == 0) {
      return i + 1;
    }
  }
  return line.size();
}

void scanLine(std::u16string_view line, int64_t offset, std::vector<Range16>& out) {
  const auto add = [&](std::size_t from, std::size_t to) {
    if (to > from) out.push_back({offset + static_cast<int64_t>(from), static_cast<int64_t>(to - from)});
  };
  // A reference definition: "[id]: target", up to three spaces in.
  std::size_t lead = 0;
  // Moves past a definition's target, so the loop below doesn't add it a second time. In "[a]: b/c
  // d" the target is 5 to 8 and the loop starts at 8.
  std::size_t scanFrom = 0;
  while (lead < line.size() && lead < 3 && line[lead] == u' ') ++lead;
  if (lead < line.size() && line[lead] == u'[') {
    const std::size_t close = line.find(u"]:", lead);
    if (close != std::u16string_view::npos) {
      std::size_t start = close + 2;
      while (start < line.size() && isSpace(line[start])) ++start;
      std::size_t end = start;
      while (end < line.size() && !isSpace(line[end])) ++end;
      add(start, end);
      scanFrom = end;
    }
  }
  for (std::size_t i = scanFrom; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (c == u'\\') {
      ++i;
    } else if (c == u']' && i + 1 < line.size() && line[i + 1] == u'(') {
      const std::size_t end = inlineTargetEnd(line, i + 1);
      // Without its closing parenthesis.
      add(i + 2, end < line.size() || line.back() == u')' ? end - 1 : end);
      // The loop's own ++i then lands just after the target, so an address inside it is not added
      // again.
      i = end - 1;
    } else if (c == u'<') {
      // When this fails, only the "<" is passed over, and the next step can still find a bare
      // address right behind it.
      const std::size_t close = line.find(u'>', i + 1);
      if (close != std::u16string_view::npos && bareAddressLength(line, i + 1) > 0 &&
          line.substr(i + 1, close - i - 1).find(u' ') == std::u16string_view::npos) {
        add(i + 1, close);
        i = close;
      }
    } else if (const std::size_t length = bareAddressLength(line, i); length > 0) {
      add(i, i + length);
      i += length - 1;
    }
  }
}

}  // namespace

std::vector<Range16> spellingExemptRanges(std::u16string_view text, Range16 range) {
  const Range16 clamped = platform::clampRange(range, static_cast<int64_t>(text.size()));
  std::vector<Range16> out;
  std::size_t start = 0;
  if (clamped.location > 0) {
    // Searching from the character before the range finds the start of its line even when the
    // range begins on a line feed. Whole lines are needed because an address may begin before the
    // range.
    const std::size_t feed = text.rfind(u'\n', static_cast<std::size_t>(clamped.location - 1));
    start = feed == std::u16string_view::npos ? 0 : feed + 1;
  }
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    scanLine(text.substr(start, end - start), static_cast<int64_t>(start), out);
    if (end >= static_cast<std::size_t>(clamped.end()) || end == text.size()) break;
    start = end + 1;
  }
  return out;
}

std::vector<Range16> withoutExemptWords(std::u16string_view text, std::vector<Range16> words) {
  if (words.empty()) return words;
  // Relies on `words` being in text order, since the first and last give the span.
  const Range16 span{words.front().location, words.back().end() - words.front().location};
  const std::vector<Range16> exempt = spellingExemptRanges(text, span);
  if (exempt.empty()) return words;
  std::erase_if(words, [&exempt](const Range16& word) {
    // Ends are exclusive: a word at 20 to 24 stays beside an address at 4 to 20, but one sharing a
    // single unit with it goes.
    return std::any_of(exempt.begin(), exempt.end(), [&word](const Range16& part) {
      return word.location < part.end() && part.location < word.end();
    });
  });
  return words;
}

}  // namespace wrenloft
