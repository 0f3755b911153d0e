/*
 * Defines what counts as one word for Repeats: the pattern cuts tokens, normalizedRepeatsWord
 * turns a token into its key, and the stop words are spelled in that same lower-case form. A token
 * therefore has to be normalized before it is looked up in the stop words.
 */
#include "review/rules/text/repeats_words.h"

#include "platform/unicode/case_map.h"

namespace wrenloft {

// Digits and hyphens end a token, so "well-known" gives two words. An apostrophe cannot start one
// but can end it, as in "dogs'", which is why the key is trimmed.
const platform::BuiltinRegex repeatsWordPattern{u"\\p{L}[\\p{L}\\p{M}'\u2019]*"};

const ReviewWordSet& repeatsStopWords() {
  static const ReviewWordSet words{
      u"a",       u"about",   u"above",   u"across",  u"after",   u"against", u"all",     u"also",
      u"am",      u"an",      u"and",     u"any",     u"are",     u"around",  u"as",      u"at",
      u"back",    u"be",      u"because", u"been",    u"before",  u"being",   u"below",   u"between",
      u"both",    u"but",     u"by",      u"can",     u"could",   u"did",     u"do",      u"does",
      u"doing",   u"down",    u"each",    u"even",    u"enough",  u"for",     u"from",    u"generator",
      u"get",     u"he",      u"her",     u"here",    u"hers",    u"herself", u"him",     u"himself",
      u"his",     u"how",     u"i",       u"if",      u"in",      u"into",    u"it",      u"its",
      u"itself",  u"me",      u"more",    u"my",      u"myself",  u"no",      u"not",     u"now",
      u"kind",    u"of",      u"off",     u"on",      u"once",    u"only",    u"or",      u"other",
      u"our",     u"out",     u"over",    u"own",     u"said",    u"same",    u"she",     u"should",
      u"some",    u"still",   u"such",    u"than",    u"that",    u"the",     u"their",   u"them",
      u"then",    u"there",   u"these",   u"they",    u"this",    u"those",   u"through", u"to",
      u"too",     u"sort",    u"under",   u"up",      u"us",      u"we",      u"what",    u"when",
      u"where",   u"which",   u"while",   u"who",     u"why",     u"will",    u"with",    u"would",
      u"you",     u"your"};
  return words;
}

std::u16string normalizedRepeatsWord(std::u16string_view token) {
  bool ascii = true;
  std::u16string word;
  word.reserve(token.size());
  for (char16_t unit : token) {
    // The curly apostrophe is replaced before the ASCII test, so "Don’t" still takes the short
    // path and becomes "don't".
    const char16_t c = unit == u'\u2019' ? u'\'' : unit;
    ascii = ascii && c < 0x80;
    word.push_back(c);
  }
  // The two ends cannot cross: a token of apostrophes alone leaves an empty word.
  std::size_t start = 0;
  std::size_t end = word.size();
  while (start < end && word[start] == u'\'') ++start;
  while (end > start && word[end - 1] == u'\'') --end;
  word = word.substr(start, end - start);
  // One unit outside ASCII sends the whole word to the case mapper, since adding 32 lower-cases
  // only A to Z.
  if (!ascii) return platform::lowercased(word);
  // Most prose is ASCII: lower-case it without a round trip through the case mapper.
  for (char16_t& c : word) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return word;
}

}  // namespace wrenloft
