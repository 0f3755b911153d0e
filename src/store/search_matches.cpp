#include "store/search_matches.h"

#include <algorithm>
#include <set>

#include "platform/print/print_inline_markdown.h"
#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/fold.h"
#include "platform/unicode/utf.h"
#include "platform/unicode/words.h"

namespace wrenloft {
namespace {

using platform::Range16;

// A Markdown link or image; its target runs from the first "](" to the end.
const platform::BuiltinRegex kMarkdownLink{u"!?\\[[^\\]]*\\]\\([^)]+\\)"};

std::vector<Range16> linkTargetRanges(std::u16string_view text) {
  std::vector<Range16> targets;
  // Most texts have no link at all; the scan for "](" is far cheaper than the pattern.
  if (text.find(u"](") == std::u16string_view::npos) return targets;
  kMarkdownLink->forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const Range16 whole = match.range();
    const std::u16string_view matched = text.substr(whole.location, whole.length);
    const std::size_t target = matched.find(u"](");
    if (target != std::u16string_view::npos) {
      targets.push_back({whole.location + static_cast<std::int64_t>(target),
                         whole.length - static_cast<std::int64_t>(target)});
    }
    return true;
  });
  return targets;
}

bool overlaps(Range16 a, Range16 b) { return a.location < b.end() && b.location < a.end(); }

// The folded word with everything but a–z and 0–9 removed.
std::u16string normalizedWord(std::u16string_view word) {
  std::u16string result;
  result.reserve(word.size());
  bool plainAscii = true;
  for (const char16_t unit : word) {
    if (unit >= 0x80) {
      plainAscii = false;
      break;
    }
  }
  if (plainAscii) {
    for (const char16_t unit : word) {
      if (unit >= u'A' && unit <= u'Z') {
        result.push_back(static_cast<char16_t>(unit - u'A' + u'a'));
      } else if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')) {
        result.push_back(unit);
      }
    }
    return result;
  }
  for (const char16_t unit : platform::foldCaseAndDiacritics(word)) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')) result.push_back(unit);
  }
  return result;
}

std::vector<std::u16string> tokenTexts(const std::vector<SearchWordToken>& tokens) {
  std::vector<std::u16string> texts;
  texts.reserve(tokens.size());
  for (const SearchWordToken& token : tokens) texts.push_back(token.text);
  return texts;
}

// The visible text of `query` read as Markdown; none when the parser fails.
std::optional<std::u16string> markdownPlainText(std::u16string_view query) {
  const auto spans = platform::parseInlineMarkdown(query);
  if (!spans) return std::nullopt;
  std::u16string plain;
  for (const platform::InlineMarkdownSpan& span : *spans) plain += span.text;
  return plain;
}

// Whether `text` holds punctuation or symbols: any scalar that is no letter, mark or number of
// any script and no white space or line break.
bool hasPunctuationOrSymbols(std::u16string_view text) {
  for (std::size_t index = 0; index < text.size();) {
    std::size_t length = 1;
    const char32_t c = platform::codePointAt(text, index, &length);
    if (!platform::isAlphanumeric(c) && !platform::isWhitespaceOrNewline(c)) return true;
    index += std::max<std::size_t>(length, 1);
  }
  return false;
}

bool sameWords(const std::vector<SearchWordToken>& tokens, const std::vector<std::u16string>& words) {
  if (tokens.size() != words.size()) return false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].text != words[i]) return false;
  }
  return true;
}

std::vector<Range16> matchPunctuatedSearchQuery(std::u16string_view query, std::u16string_view text,
                                                const std::vector<SearchWordToken>& textTokens,
                                                const std::vector<std::u16string>& queryWords) {
  std::set<std::int64_t> starts;
  std::set<std::int64_t> ends;
  for (const SearchWordToken& token : textTokens) {
    starts.insert(token.range.location);
    ends.insert(token.range.end());
  }
  std::vector<Range16> matches;
  for (const Range16 occurrence : platform::foldedRanges(text, query)) {
    const std::vector<SearchWordToken> own =
        searchWordTokens(text.substr(occurrence.location, occurrence.length));
    if (own.empty() || !sameWords(own, queryWords)) continue;
    if (!starts.contains(occurrence.location + own.front().range.location)) continue;
    if (!ends.contains(occurrence.location + own.back().range.end())) continue;
    matches.push_back(occurrence);
  }
  return matches;
}

}  // namespace

std::vector<SearchWordToken> searchWordTokens(std::u16string_view text) {
  const std::vector<Range16> excluded = linkTargetRanges(text);
  std::vector<SearchWordToken> tokens;
  std::size_t nextExcluded = 0;
  platform::forEachWord(text, [&](Range16 word) {
    // Words and link targets both come in text order: skip the targets that end before the word.
    while (nextExcluded < excluded.size() && excluded[nextExcluded].end() <= word.location) ++nextExcluded;
    bool inTarget = false;
    for (std::size_t i = nextExcluded; i < excluded.size() && excluded[i].location < word.end(); ++i) {
      if (overlaps(word, excluded[i])) {
        inTarget = true;
        break;
      }
    }
    if (inTarget) return true;
    std::u16string normalized = normalizedWord(text.substr(word.location, word.length));
    if (!normalized.empty()) tokens.push_back({std::move(normalized), word});
    return true;
  });
  return tokens;
}

std::vector<Range16> computeSearchMatches(std::u16string_view query, std::u16string_view text) {
  const std::vector<SearchWordToken> queryTokens = searchWordTokens(query);
  if (queryTokens.empty()) return platform::foldedRanges(text, query);

  const std::vector<SearchWordToken> textTokens = searchWordTokens(text);
  if (textTokens.size() < queryTokens.size()) return {};
  const std::vector<std::u16string> queryWords = tokenTexts(queryTokens);

  // Markdown around the words (emphasis, a link) does not make the query punctuated.
  std::u16string effectiveQuery(query);
  if (const auto plain = markdownPlainText(query)) {
    if (tokenTexts(searchWordTokens(*plain)) == queryWords) effectiveQuery = *plain;
  }
  if (hasPunctuationOrSymbols(effectiveQuery)) {
    return matchPunctuatedSearchQuery(effectiveQuery, text, textTokens, queryWords);
  }

  std::vector<Range16> matches;
  const std::size_t count = queryWords.size();
  for (std::size_t start = 0; start + count <= textTokens.size(); ++start) {
    bool equal = true;
    for (std::size_t i = 0; i < count && equal; ++i) equal = textTokens[start + i].text == queryWords[i];
    if (!equal) continue;
    const Range16 first = textTokens[start].range;
    const Range16 last = textTokens[start + count - 1].range;
    matches.push_back({first.location, last.end() - first.location});
  }
  return matches;
}

std::vector<Range16> nonOverlappingMatches(const std::vector<Range16>& matches) {
  std::vector<Range16> kept;
  kept.reserve(matches.size());
  for (const Range16 match : matches) {
    if (!kept.empty() && match.location < kept.back().end()) continue;
    kept.push_back(match);
  }
  return kept;
}

}  // namespace wrenloft
