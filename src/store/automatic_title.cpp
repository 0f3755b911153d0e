#include "store/automatic_title.h"

#include "platform/unicode/graphemes.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/words.h"

namespace wrenloft {
namespace {

constexpr std::size_t kTitleSourceCharacters = 4096;
constexpr std::size_t kTitleWords = 3;
constexpr std::size_t kTitleCharacters = 60;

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

}  // namespace

std::optional<std::u16string> automaticTitleFromBody(std::u16string_view body) {
  const std::u16string_view source = prefixCharacters(body, kTitleSourceCharacters);
  std::u16string joined;
  std::size_t words = 0;
  platform::forEachWord(source, [&](platform::Range16 range) {
    const std::u16string_view word = platform::trimmedWhitespaceAndNewlines(
        source.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)));
    if (word.empty()) return true;
    if (words > 0) joined += u' ';
    joined += word;
    return ++words < kTitleWords;
  });
  if (words == 0) return std::nullopt;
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
