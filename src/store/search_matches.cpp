#include "store/search_matches.h"

#include <algorithm>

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

constexpr bool isTokenUnit(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'); }

// Puts the folded word, with everything but a–z and 0–9 removed, into `out` (reusing its
// storage: a long text has hundreds of thousands of words).
void normalizeWord(std::u16string_view word, std::u16string& out) {
  out.clear();
  for (const char16_t unit : word) {
    if (unit >= 0x80) {
      out.clear();
      for (const char16_t folded : platform::foldCaseAndDiacritics(word)) {
        if (isTokenUnit(folded)) out.push_back(folded);
      }
      return;
    }
    const char16_t lower = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    if (isTokenUnit(lower)) out.push_back(lower);
  }
}

// Calls `visit(range, token)` with every token of `text`, in order; `token` is valid only during
// the call. Nothing is kept per word, so a long text costs its word segmentation and little more.
template <class Visit>
void forEachSearchToken(std::u16string_view text, Visit&& visit) {
  const std::vector<Range16> excluded = linkTargetRanges(text);
  std::size_t nextExcluded = 0;
  std::u16string normalized;
  platform::forEachWord(text, [&](Range16 word) {
    // Words and link targets both come in text order: skip the targets that end before the word.
    while (nextExcluded < excluded.size() && excluded[nextExcluded].end() <= word.location) ++nextExcluded;
    for (std::size_t i = nextExcluded; i < excluded.size() && excluded[i].location < word.end(); ++i) {
      if (overlaps(word, excluded[i])) return true;
    }
    normalizeWord(text.substr(static_cast<std::size_t>(word.location), static_cast<std::size_t>(word.length)),
                  normalized);
    if (!normalized.empty()) visit(word, std::u16string_view(normalized));
    return true;
  });
}

std::vector<std::u16string> tokenTexts(std::u16string_view text) {
  std::vector<std::u16string> texts;
  forEachSearchToken(text, [&](Range16, std::u16string_view token) { texts.emplace_back(token); });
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

// The plain word query: every run of tokens equal to the query words. Starts advance one token
// at a time, so matches may overlap. The last tokens wait in a ring of the query's length.
std::vector<Range16> matchWordQuery(std::u16string_view text, const std::vector<std::u16string>& queryWords) {
  const std::size_t count = queryWords.size();
  std::vector<std::u16string> recent(count);
  std::vector<Range16> recentRanges(count);
  std::size_t seen = 0;
  std::vector<Range16> matches;
  forEachSearchToken(text, [&](Range16 range, std::u16string_view token) {
    const std::size_t slot = seen % count;
    ++seen;
    // Most tokens are not the query's last word: they only need keeping when the query has more.
    if (count == 1) {
      if (token == queryWords[0]) matches.push_back(range);
      return;
    }
    recent[slot].assign(token);
    recentRanges[slot] = range;
    if (seen < count || token != queryWords[count - 1]) return;
    const std::size_t first = seen - count;
    for (std::size_t i = 0; i + 1 < count; ++i) {
      if (recent[(first + i) % count] != queryWords[i]) return;
    }
    const Range16 start = recentRanges[first % count];
    matches.push_back({start.location, range.end() - start.location});
  });
  return matches;
}

// The punctuated query: its literal occurrences whose own words are the query words and which
// begin and end where words of the text do.
std::vector<Range16> matchPunctuatedSearchQuery(std::u16string_view query, std::u16string_view text,
                                                const std::vector<std::u16string>& queryWords) {
  const std::vector<Range16> occurrences = platform::foldedRanges(text, query);
  if (occurrences.empty()) return {};
  // Tokens come in text order, so both lists are sorted.
  std::vector<std::int64_t> starts;
  std::vector<std::int64_t> ends;
  forEachSearchToken(text, [&](Range16 range, std::u16string_view) {
    starts.push_back(range.location);
    ends.push_back(range.end());
  });
  std::vector<Range16> matches;
  for (const Range16 occurrence : occurrences) {
    const std::vector<SearchWordToken> own =
        searchWordTokens(text.substr(static_cast<std::size_t>(occurrence.location),
                                     static_cast<std::size_t>(occurrence.length)));
    if (own.size() != queryWords.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < own.size() && same; ++i) same = own[i].text == queryWords[i];
    if (!same || own.empty()) continue;
    if (!std::binary_search(starts.begin(), starts.end(), occurrence.location + own.front().range.location)) continue;
    if (!std::binary_search(ends.begin(), ends.end(), occurrence.location + own.back().range.end())) continue;
    matches.push_back(occurrence);
  }
  return matches;
}

}  // namespace

std::vector<SearchWordToken> searchWordTokens(std::u16string_view text) {
  std::vector<SearchWordToken> tokens;
  forEachSearchToken(text, [&](Range16 range, std::u16string_view token) {
    tokens.push_back({std::u16string(token), range});
  });
  return tokens;
}

std::vector<Range16> computeSearchMatches(std::u16string_view query, std::u16string_view text) {
  const std::vector<std::u16string> queryWords = tokenTexts(query);
  if (queryWords.empty()) return platform::foldedRanges(text, query);

  // Markdown around the words (emphasis, a link) does not make the query punctuated.
  std::u16string effectiveQuery(query);
  if (const auto plain = markdownPlainText(query)) {
    if (tokenTexts(*plain) == queryWords) effectiveQuery = *plain;
  }
  if (hasPunctuationOrSymbols(effectiveQuery)) return matchPunctuatedSearchQuery(effectiveQuery, text, queryWords);
  return matchWordQuery(text, queryWords);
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
