/*
 * Holds the fixed word lists the review rules consult, each behind a function that builds its set
 * on first use and then hands out the same one. The sets own copies of their words and are looked
 * up by exact spelling, so entries must be written in lower case with a straight apostrophe, the
 * form callers convert to before asking.
 */
#include "review/rules/text/review_word_lists.h"

namespace wrenloft {

// An initializer list is contiguous, so it can be viewed as a span and share the other
// constructor.
ReviewWordSet::ReviewWordSet(std::initializer_list<std::u16string_view> words)
    : ReviewWordSet(std::span<const std::u16string_view>(words.begin(), words.size())) {}

// Each word is copied into an owned string, so the source array need not outlive the set. A word
// listed twice is stored once, which makes size() the number of distinct words.
ReviewWordSet::ReviewWordSet(std::span<const std::u16string_view> words) {
  words_.reserve(words.size());
  for (std::u16string_view word : words) words_.emplace(word);
}

// The static is initialised once, even when threads race to the first call, and the reference
// stays valid until static destruction. The header also hands out this object as
// commonCapitalizedWords, so an edit here reaches callers of both names.
const ReviewWordSet& reviewCommonWords() {
  static const ReviewWordSet words{
      u"after",   u"again",   u"almost", u"already", u"also",    u"before",  u"because",
      u"but",     u"brain",   u"clarity", u"cool",   u"could",   u"declaration",
      u"every",   u"finally", u"first",  u"from",    u"have",    u"he",      u"her",
      u"hers",    u"hey",     u"him",    u"his",     u"hm",      u"hmm",     u"i'll",
      u"into",    u"it",      u"it's",   u"just",    u"later",   u"maybe",   u"more",
      u"most",    u"never",   u"now",    u"once",    u"only",    u"really",  u"ok",
      u"okay",    u"she",     u"still",  u"sure",    u"surgeon", u"surgery", u"that",
      u"the",     u"then",    u"there",  u"these",   u"they",    u"thing",   u"this",
      u"through", u"time",    u"very",   u"was",     u"we",      u"while",   u"with",
      u"would",   u"yeah",    u"you"};
  return words;
}

// Overlaps the common words in entries such as "after", "she" and "then"; dropping one of those
// here leaves it in the other list. The same object also serves as sentenceOpenerWords.
const ReviewWordSet& reviewFunctionWords() {
  static const ReviewWordSet words{
      u"a",    u"an",   u"and",  u"as",    u"after", u"before", u"because", u"but",  u"for",
      u"he",   u"her",  u"his",  u"i",     u"if",    u"in",     u"it",      u"its",  u"now",
      u"once", u"she",  u"so",   u"still", u"that",  u"the",    u"then",    u"there", u"these",
      u"they", u"this", u"though", u"until", u"we",  u"when",   u"while",   u"you"};
  return words;
}

// Several entries, such as "said" and "asked", are action verbs too, but "hissed", "mumbled",
// "murmured" and "shouted" are only here.
const ReviewWordSet& reviewSpeechVerbs() {
  static const ReviewWordSet words{u"asked",    u"answered", u"called",   u"hissed",  u"mumbled",
                                   u"murmured", u"muttered", u"replied",  u"said",    u"shouted",
                                   u"sighed",   u"whispered", u"yelled"};
  return words;
}

// The whole phrase is one entry, so asking for "taco" alone, or for the phrase with two blanks,
// finds nothing.
const ReviewWordSet& reviewFixedPhrases() {
  static const ReviewWordSet words{u"brain chemistry", u"brain damage", u"brain fog",
                                   u"brain scan", u"taco bell"};
  return words;
}

// No stemming takes place: "walked" matches while "walk" and "walking" do not.
const ReviewWordSet& reviewActionVerbs() {
  static const ReviewWordSet words{
      u"answered", u"appeared", u"asked",    u"blinked",  u"breathed", u"brushed",  u"called",
      u"clenched", u"climbed",  u"crossed",  u"cried",    u"dropped",  u"felt",     u"flinched",
      u"followed", u"frowned",  u"gasped",   u"glanced",  u"grabbed",  u"grinned",  u"hated",
      u"heard",    u"held",     u"helped",   u"hesitated", u"kept",    u"knelt",    u"laughed",
      u"leaned",   u"left",     u"listed",   u"looked",   u"moved",    u"muttered", u"nodded",
      u"opened",   u"paced",    u"paused",   u"pressed",  u"pulled",   u"pushed",   u"ran",
      u"reached",  u"realized", u"replied",  u"rose",     u"said",     u"sat",      u"saw",
      u"shook",    u"shrugged", u"sighed",   u"smiled",   u"spoke",    u"stared",   u"started",
      u"stood",    u"stopped",  u"told",     u"thought",  u"tried",    u"turned",   u"waited",
      u"walked",   u"wanted",   u"watched",  u"whispered", u"winced",  u"wrote",    u"yelled",
      u"zipped"};
  return words;
}

}  // namespace wrenloft
