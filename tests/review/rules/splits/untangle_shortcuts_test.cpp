// The untangle engine's hand-written steps and skipped searches, each checked against the pattern
// search it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/unicode/regex.h"
#include "review/rules/splits/clunker_untangle_engine.h"
#include "review/rules/splits/splits_text.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ClunkerUntangleEngine {
namespace {

// The slow reference that tidiedSplit is compared with. Collapsing comes first because the two
// later patterns look for a plain space: a tab before a full stop is seen only once it has become
// a blank. For "a . . d" the full stop step removes two blanks and gives "a.. d".
std::u16string tidiedByPatterns(std::u16string_view text) {
  static const auto whiteSpace = platform::Regex::tryCompile(u"\\s+");
  static const auto blankFullStop = platform::Regex::tryCompile(u" \\.");
  static const auto blankComma = platform::Regex::tryCompile(u" ,");
  std::u16string out = whiteSpace->replacingMatches(text, u" ");
  out = blankFullStop->replacingMatches(out, u".");
  out = blankComma->replacingMatches(out, u",");
  // Trimming comes last, since collapsing leaves one blank at either end: "end with blank ,  "
  // turns into "end with blank, " and then loses its last blank.
  return std::u16string(review_text::trimmedBlanks(out));
}

// States the piece rule over the joined text: a blank piece passes, and otherwise it needs at
// least four tokens and must not open with a listed word. "andrew ran off fast" passes, as whole
// tokens are compared and "andrew" is not "and". Capitals such as "Because" match because
// wordTokens lower-cases.
bool isAcceptableByPattern(const std::u16string& piece) {
  if (review_text::trimmedBlanks(piece).empty()) return true;
  const std::vector<std::u16string> tokens = wordTokens(piece);
  const std::vector<std::u16string> openers{u"because", u"while", u"and", u"but", u"that", u"which", u"who"};
  // The size check must stay on the left. A piece such as a lone apostrophe is not blank yet has
  // no tokens, and front() on an empty vector is undefined.
  return tokens.size() >= 4 && std::find(openers.begin(), openers.end(), tokens.front()) == openers.end();
}

// Every text of up to `length` units over the alphabet.
std::vector<std::u16string> allTexts(std::u16string_view alphabet, std::size_t length) {
  // Starts from the empty text, and each round appends every unit to the texts of the previous
  // length, which lie between begin and end. Two units and length 2 give 1 + 2 + 4 = 7 texts.
  std::vector<std::u16string> out{u""};
  for (std::size_t begin = 0, size = 1; size <= length; ++size) {
    // Taken before the inner loop grows the vector, so that texts added in this round are not
    // extended in the same round. Indexes are used because push_back may move the elements.
    const std::size_t end = out.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (const char16_t unit : alphabet) out.push_back(out[i] + unit);
    }
    begin = end;
  }
  return out;
}

TEST(UntangleShortcuts, TidyingAnswersAsTheWhiteSpacePatterns) {
  std::vector<std::u16string> texts{
      u"", u"   ", u"One  two\tthree \n four .", u" . leading mark", u"a , b ,, c . . d", u"end with blank ,  ",
      u"\u00A0no-break\u00A0.\u2028line\u2029para\u0085next\u000Bvertical\u3000ideographic",
      u"zero\u200Bwidth is not white space ,", u"pair \U0001F600 .", u"\t.\t,\t"};
  // Six units up to length 5 make 9331 texts, which cover blanks of three kinds in mixed runs
  // before, between and after the two marks.
  const std::vector<std::u16string> generated = allTexts(u" \t\u00A0.,a", 5);
  texts.insert(texts.end(), generated.begin(), generated.end());
  for (const std::u16string& text : texts) EXPECT_EQ(tidiedSplit(text), tidiedByPatterns(text));
}

TEST(UntangleShortcuts, TokensAndCollapsedBlanksAnswerAsTheirPatterns) {
  // A token may hold or end with an apostrophe but not start with one, so "'quoted'" gives
  // "quoted'".
  static const auto token = platform::Regex::tryCompile(u"[A-Za-z0-9][A-Za-z0-9'\u2019]*");
  static const auto whiteSpace = platform::Regex::tryCompile(u"\\s+");
  std::vector<std::u16string> texts{u"Don't take it\u2019s 2nd copy", u"'quoted' \u2019tis 3'4 x-y_z",
                                    u"\u00DCber caf\u00E9 \U0001F600ok  \u00A0\u2028 end\u0085",
                                    u"\t lead and trail \u3000"};
  const std::vector<std::u16string> generated = allTexts(u"aZ9'\u2019 \t\u00A0\u00E9", 4);
  texts.insert(texts.end(), generated.begin(), generated.end());
  for (const std::u16string& text : texts) {
    std::vector<std::u16string> expected;
    for (const platform::RegexMatch& match : token->matches(text)) {
      std::u16string word = text.substr(static_cast<std::size_t>(match.range().location),
                                        static_cast<std::size_t>(match.range().length));
      // Lower-cases ASCII capitals alone, by their fixed distance of 32: 'D' is 68 and 'd' is 100.
      // The curly apostrophe falls outside the range and stays as it is.
      for (char16_t& unit : word) unit = (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32) : unit;
      expected.push_back(word);
    }
    EXPECT_EQ(wordTokens(text), expected);
    // Here the reference trims before it collapses, so blanks at the ends vanish instead of
    // leaving one blank each.
    EXPECT_EQ(splits_text::collapsedBlanks(text),
              whiteSpace->replacingMatches(review_text::trimmedBlanks(text), u" "));
  }
}

TEST(UntangleShortcuts, PieceTestAnswersAsTheTokenPattern) {
  const std::vector<std::u16string> pieces{
      u"", u"  \t ", u"\u00A0\u2028", u"the rain fell hard", u"Because the rain fell hard", u"WHILE we wait here now",
      u"Which one did you want", u"who", u"it\u2019s the 2nd one here", u"'tis the night of it", u"x-ray scan the bag now",
      u"don't stop me now", u"a b c", u"1 2 3 4", u"\u00FCber alles ist gut", u"and", u"andrew ran off fast",
      u"Now she could finally sit", u"  but then it rang"};
  for (const std::u16string& piece : pieces) {
    // The piece is handed over as two halves, cut at every position including both ends. The
    // answer must not depend on the cut: "Bec" and "ause the rain fell hard" still open with
    // "because".
    for (std::size_t cut = 0; cut <= piece.size(); ++cut) {
      const std::u16string_view whole(piece);
      EXPECT_EQ(isAcceptablePiece(whole.substr(0, cut), whole.substr(cut)), isAcceptableByPattern(piece))
          << cut;
    }
  }
  // With the second half empty, 19531 short texts test the count of four tokens. Six units cannot
  // hold four tokens separated by single blanks, so accepted texts here are the blank ones.
  for (const std::u16string& piece : allTexts(u"aB1' ", 6)) {
    EXPECT_EQ(isAcceptablePiece(piece, {}), isAcceptableByPattern(piece));
  }
}

TEST(UntangleShortcuts, SearchingNearTheRulesWordsFindsEveryBoundary) {
  // The openings run from nothing to ten words, so the text before a join can be empty, too short
  // for a piece or long enough.
  const std::vector<std::u16string> openings{u"", u"and he",
                                             u"The lamp flickered over the long table in the hall",
                                             u"Mara counted the coins twice on the cold counter"};
  const std::vector<std::u16string> joins{
      u" and now she", u" AND NOW the", u" but every time the", u" and he", u" and nobody", u" and then the",
      u" while she", u" but they", u" And Then everyone", u" an\u0064 now she", u" but evEry tiMe it",
      // Letters that fold to ASCII ones, or hide among others, next to the rules' words.
      u" and \u212Aelvin", u" \u0130 and now", u" stra\u00DFe and then the", u" \uFB01ne and nobody",
      u" \u201Cand\u201D now she", u" and\u00A0now she", u" \u00E0nd now she",
      // White-space runs, back-to-back boundaries and words inside other words.
      u"  \t and \u2028 now she", u" and he and she and they", u" and and he", u" band he", u" andhe said",
      u",and he", u" but\tthey and\u00A0nobody while\u3000she", u" like cursed treasure and he",
      u" Like the face of god and then the", u" likely and he"};
  const std::vector<std::u16string> endings{u" kept reading the letter by the window.",
                                            u" stood there by the door, and then the wind rose.", u" and"};
  std::size_t withBoundaries = 0;
  for (const std::u16string& opening : openings) {
    for (const std::u16string& join : joins) {
      for (const std::u16string& ending : endings) {
        const std::u16string text = opening + join + ending;
        // Passing false gives the full search, which is the reference. The call with true and the
        // call without the argument must both give equal lists, in the same order.
        const std::vector<Boundary> expected = boundaries(text, false);
        EXPECT_EQ(boundaries(text, true), expected);
        EXPECT_EQ(boundaries(text), expected);
        withBoundaries += expected.empty() ? 0 : 1;
      }
    }
  }
  // Two empty lists are equal too, so the comparisons would prove nothing if no text had a
  // boundary.
  EXPECT_GT(withBoundaries, 0u);
}

}  // namespace
}  // namespace wrenloft::ClunkerUntangleEngine
