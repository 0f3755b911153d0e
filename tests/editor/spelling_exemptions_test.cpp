// Words of addresses in Markdown are never marked as misspelled.

#include "editor/spelling_exemptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using platform::Range16;

std::vector<std::u16string> exemptTexts(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (const Range16& range : spellingExemptRanges(text, {0, static_cast<int64_t>(text.size())})) {
    out.emplace_back(text.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)));
  }
  return out;
}

TEST(SpellingExemptions, AddressesAndLinkTargetsButNeverProse) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> exempt;
  };
  // A title counts as part of the target and balanced parentheses stay inside it, but trailing
  // spaces and a sentence's full stop do not belong to an address. An address used as a link
  // target is listed once, not again as a bare address.
  const std::vector<Case> cases = {
      {"inline link target", u"See [the notes](https://exmple.org/drafts/chaptr) now.",
       {u"https://exmple.org/drafts/chaptr"}},
      {"relative target with a title", u"![cover](img/covr.png \"Covr\")", {u"img/covr.png \"Covr\""}},
      {"a target with parentheses", u"[w](https://en.wiki.org/Wren_(bird)) and more", {u"https://en.wiki.org/Wren_(bird)"}},
      {"reference definition", u"   [1]: https://exmple.org/refrence  ", {u"https://exmple.org/refrence"}},
      {"autolink", u"Mail <https://exmple.org/x> today", {u"https://exmple.org/x"}},
      {"bare address without the sentence's full stop", u"Go to https://exmple.org/pth. Then write.",
       {u"https://exmple.org/pth"}},
      {"www and mailto", u"www.wrnloft.net or mailto:wrtr@exmple.org", {u"www.wrnloft.net", u"mailto:wrtr@exmple.org"}},
      {"a colon in prose is no scheme", u"Note: teh cat. Time 10:30.", {}},
      {"brackets without a target", u"[sic] and (teh) stay prose", {}},
      {"an escaped bracket opens nothing", u"\\](teh) stays", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(exemptTexts(c.text), c.exempt) << c.name;
}

TEST(SpellingExemptions, OnlyWordsInsideAnAddressAreDropped) {
  const std::u16string text = u"teh [link](https://exmple.org/teh)\nsecond lnie https://wrng.example";
  // The word has to occur at or after the given offset; otherwise find gives npos and the location
  // becomes -1.
  const auto word = [&text](std::u16string_view w, std::size_t from = 0) {
    return Range16{static_cast<int64_t>(text.find(w, from)), static_cast<int64_t>(w.size())};
  };
  // The second "teh" is looked for from 10, past the one at 0, and is found at 30.
  const std::vector<Range16> words = {word(u"teh"), word(u"exmple"), word(u"teh", 10), word(u"lnie"), word(u"wrng")};
  // The two equal words get different answers, so position decides: 0 is prose, while 30 lies in
  // the address that runs from 11 up to 33.
  EXPECT_EQ(withoutExemptWords(text, words), (std::vector<Range16>{word(u"teh"), word(u"lnie")}));
  // Asked about the second line alone, the scan starts at that line's beginning.
  const Range16 secondLine{static_cast<int64_t>(text.find(u"second")), 6};
  // The range covers only "second", units 35 to 40, yet the address at 47 is returned, so the scan
  // goes on past the range along its line.
  EXPECT_EQ(spellingExemptRanges(text, secondLine), (std::vector<Range16>{word(u"https://wrng.example")}));
}

}  // namespace
}  // namespace wrenloft
