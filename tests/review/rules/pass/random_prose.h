/*
 * Builds noisy, dialogue-like text by drawing tokens at random from a fixed vocabulary and from a
 * list the caller may add. One engine, seeded at construction, drives the draws, so a text depends
 * on the seed and on the calls made before it. Reordering calls therefore changes the texts that
 * follow.
 */
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenloft::testing {

// Random mixes of words, quotes, punctuation, line breaks (LF and CRLF) and characters outside
// the basic plane, from a fixed seed: dialogue-shaped noise for tests that must hold for any text.
class RandomProse {
 public:
  explicit RandomProse(std::uint32_t seed) : engine_(seed) {}

  // A text of about `pieces` tokens drawn from the built-in vocabulary and `extraWords`.
  std::u16string text(int pieces, std::span<const std::u16string_view> extraWords = {}) {
    // Besides plain words this holds ß, the long s, the Kelvin sign and the dotted capital I,
    // whose case mappings reach beyond their own character or into ASCII.
    static constexpr std::u16string_view kTokens[] = {
        u"\u201C",     u"\u201D",  u"\"",      u"\u2019",   u"'",      u".",        u",",
        u"?",          u"!",       u"\u2026",  u"...",      u"\n",     u"\r\n",     u"\n\n",
        u" ",          u"  ",      u"\t",      u"`",        u"```\n",  u"%%",       u"\U0001F600",
        u"\u00DF",     u"\u017F",  u"\u212A",  u"\u0130",   u"\u00E9", u"-",        u":",
        u";",          u"(",       u")",       u"she",      u"She",    u"he",       u"He",
        u"they",       u"we",      u"I",       u"the",      u"The",    u"said",     u"asked",
        u"whispered",  u"replied", u"nodded",  u"turned",   u"looked", u"shrugged", u"stood",
        u"Petra",      u"Oskar",   u"Grandma", u"what",     u"Where",  u"why",      u"did",
        u"are",        u"will",    u"come",    u"go",       u"wait",   u"Wait",     u"sign",
        u"read",       u"screen",  u"EXIT",    u"STOP NOW", u"label",  u"folder",   u"notes.txt",
        u"which",      u"okay",    u"Okay",    u"yes",      u"no",     u"because",  u"and",
        u"but",        u"Hey",     u"then",    u"please",   u"home",   u"back",     u"got",
        u"as soon as", u"door",    u"classes", u"star",     u"struck", u"gym",      u"tubby",
        u"sir",        u"dont",    u"didn't",  u"asked,",   u"said,",  u"Truth",    u"dare",
        u"breaking",   u"voice",   u"with",    u"his"};
    std::u16string out;
    std::uniform_int_distribution<std::size_t> builtIn(0, std::size(kTokens) - 1);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int i = 0; i < pieces; ++i) {
      // With extra words, one token in four on average comes from them. Testing for empty first
      // also keeps size() - 1 below from wrapping around on an empty list.
      if (!extraWords.empty() && coin(engine_) == 0) {
        std::uniform_int_distribution<std::size_t> extra(0, extraWords.size() - 1);
        out += extraWords[extra(engine_)];
      } else {
        out += kTokens[builtIn(engine_)];
      }
      // Three times in four a blank follows, so some tokens run together, as in "shesaid", and the
      // text may end in a blank.
      if (coin(engine_) != 0) out += u' ';
    }
    return out;
  }

  // Hands out the engine itself; numbers a caller draws from it shift the texts that come after.
  std::mt19937& engine() { return engine_; }

 private:
  std::mt19937 engine_;
};

}  // namespace wrenloft::testing
