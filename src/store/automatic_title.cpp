#include "store/automatic_title.h"

#include <algorithm>
#include <vector>

#include "platform/unicode/graphemes.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/words.h"

namespace wrenloft {
namespace {

constexpr std::size_t kTitleSourceCharacters = 4096;
constexpr std::size_t kTitleWords = 3;
constexpr std::size_t kTitleCharacters = 60;
// How far past a word its boundary may depend on what follows (word rules look a few
// characters ahead).
constexpr std::size_t kWordContextUnits = 8;

// The first `count` user-perceived characters of `text`.
std::u16string_view prefixCharacters(std::u16string_view text, std::size_t count) {
  std::size_t seen = 0;
  std::size_t end = 0;
  platform::forEachGrapheme(text, [&](platform::Range16 character) {
    if (seen == count) return false;
    ++seen;
    end = static_cast<std::size_t>(character.end());
    return true;
  });
  return text.substr(0, end);
}

// Up to three trimmed, non-empty words of `source`, with the end of the last one.
struct FirstWords {
  std::vector<std::u16string_view> words;
  std::size_t end = 0;
};

FirstWords firstWords(std::u16string_view source) {
  FirstWords found;
  platform::forEachWord(source, [&](platform::Range16 range) {
    const std::u16string_view word = platform::trimmedWhitespaceAndNewlines(
        source.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)));
    if (word.empty()) return true;
    found.words.push_back(word);
    found.end = static_cast<std::size_t>(range.end());
    return found.words.size() < kTitleWords;
  });
  return found;
}

}  // namespace

std::optional<std::u16string> automaticTitleFromBody(std::u16string_view body) {
  // The title reads the first 4,096 characters. Every character is at least one UTF-16 unit,
  // so words found well inside the first 4,096 units lie inside that window too, and counting
  // characters (a walk over the whole window on every keystroke) is needed only when the
  // words run up to the unit cut.
  const std::u16string_view unitWindow = body.substr(0, std::min(body.size(), kTitleSourceCharacters));
  FirstWords found = firstWords(unitWindow);
  const bool wholeBody = unitWindow.size() == body.size();
  if (!wholeBody && (found.words.size() < kTitleWords || found.end + kWordContextUnits > unitWindow.size())) {
    found = firstWords(prefixCharacters(body, kTitleSourceCharacters));
  }
  if (found.words.empty()) return std::nullopt;
  std::u16string joined;
  for (const std::u16string_view word : found.words) {
    if (!joined.empty()) joined += u' ';
    joined += word;
  }
  return std::u16string(platform::trimmedWhitespaceAndNewlines(prefixCharacters(joined, kTitleCharacters)));
}

bool isNewNumberTitle(std::u16string_view title) {
  constexpr std::u16string_view kPrefix = u"New ";
  if (!title.starts_with(kPrefix)) return false;
  std::u16string_view rest = title.substr(kPrefix.size());
  if (!rest.empty() && (rest.front() == u'+' || rest.front() == u'-')) rest.remove_prefix(1);
  if (rest.empty()) return false;
  for (char16_t c : rest) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace wrenloft
