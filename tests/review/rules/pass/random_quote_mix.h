/*
 * Strings together random pieces of dialogue, punctuation, markup and line ends into one short
 * text. The caller owns the engine and passes it in, so the same seed and the same order of calls
 * repeat the same texts with the same standard library. The table of pieces is built on the first
 * call and shared by later ones.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Random mixes of the pieces the quote and dialogue rules react to: quotes of every kind, names,
// speech and action verbs, question words, sign words, punctuation, ellipses, blanks, LF and
// CRLF line ends, Markdown code and emphasis, digits and surrogate pairs.
namespace wrenloft::random_mix {

inline std::u16string quoteMix(std::mt19937& random) {
  // A piece listed more than once is drawn more often: the single blank appears three times and
  // "called" twice.
  static const std::vector<std::u16string_view> pieces = {
      u"\u201C",    u"\u201D",     u"\"",     u"\u2019",  u"'",        u".",         u",",
      u"!",         u"?",          u"\u2026", u"...",     u"..",       u";",         u":",
      u"\u2014",    u"-",          u" ",      u" ",       u" ",        u"  ",        u"\t",
      u"\n",        u"\r\n",       u"\n\n",   u"`",       u"```\n",    u"*",         u"_",
      u"%%",        u"(",          u")",      u"/",       u"404",      u"3.14",      u"notes.txt",
      u"--save",    u"\U0001F600", u"\u00E9", u"e\u0301", u"She",      u"she",       u"he",
      u"They",      u"we",         u"I",      u"Petra",   u"Oskar",    u"Lucas",     u"Petras",
      u"Mr.",       u"Dr.",        u"said",   u"asked",   u"asks",     u"whispered", u"replied",
      u"shouted",   u"called",     u"read",   u"nodded",  u"shrugged", u"looked",    u"turned",
      u"checked",   u"stood",      u"which",  u"what",    u"why",      u"where",     u"who",
      u"how",       u"whose",      u"did",    u"do",      u"can",      u"is",        u"are",
      u"was",       u"didn't",     u"dont",   u"you",     u"it",       u"the",       u"a",
      u"sign",      u"screen",     u"label",  u"status",  u"error",    u"file",      u"called",
      u"titled",    u"but",        u"and",    u"then",    u"please",   u"wait",      u"Wait",
      u"come",      u"Come",       u"here",   u"now",     u"stop",     u"go",        u"Okay",
      u"yes",       u"no",         u"No",     u"truth",   u"dare",     u"voice",     u"breaking",
      u"with",      u"her",        u"phone",  u"coffee",  u"has",      u"on",        u"OPEN",
      u"EXIT ONLY", u"ERROR",      u"STOP",   u"git",     u"npm",      u"know",      u"wondered",
      u"door",      u"open",       u"safe",   u"Hey",     u"again",    u"It",        u"mud",
      u"away",      u"later",      u"maybe"};
  // Both ends of the range can be drawn, hence the minus one.
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  // Zero is possible, so callers also get the empty text.
  std::uniform_int_distribution<int> count(0, 48);
  std::u16string text;
  // The count is drawn once, before the first piece. No separator goes between pieces: "She" and
  // "said" give "Shesaid" unless a blank piece falls between them, so words also end up glued to
  // quotes and marks.
  for (int i = count(random); i > 0; --i) text += pieces[pick(random)];
  return text;
}

}  // namespace wrenloft::random_mix
