// Menu mnemonics: one free letter per title, word starts first, never a letter the writer's
// Alt shortcuts hold.

#include "app/menu_mnemonics.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenloft {
namespace {

using A = AppShortcutAction;
using M = ShortcutModifier;

// Titles are marked in order and each takes its letter from those after it. Debug comes last: D
// belongs to Document and e to Edit, so it ends as "De&bug". In "&&&Notes" the first two signs
// show one ampersand and the third marks the N.
TEST(MenuMnemonicsTest, EachTitleTakesAFreeLetterWordStartsFirst) {
  struct Case {
    const char* name;
    std::set<char16_t> unavailable;
    std::vector<std::u16string> titles, expected;
  };
  const std::vector<Case> cases = {
      {"the menu bar",
       {},
       {u"File", u"Edit", u"View", u"Markdown", u"Document", u"Writing", u"Help", u"Debug"},
       {u"&File", u"&Edit", u"&View", u"&Markdown", u"&Document", u"&Writing", u"&Help", u"De&bug"}},
      {"a held letter moves the mnemonic", {u'f'}, {u"File", u"Edit"}, {u"F&ile", u"&Edit"}},
      {"a later word's start before inner letters", {}, {u"Save", u"Save As..."}, {u"&Save", u"Save &As..."}},
      {"an ampersand is shown, never a mnemonic", {}, {u"&Notes", u"R&D"}, {u"&&&Notes", u"&R&&D"}},
      {"no free letter, no mnemonic", {u'a', u'b'}, {u"ab", u"..."}, {u"ab", u"..."}},
      {"digits count, case does not", {}, {u"Heading 1", u"heading 2"}, {u"&Heading 1", u"heading &2"}},
  };
  for (const Case& c : cases) {
    // A new object for each case, because mark() remembers the letters it has given out.
    MenuMnemonics mnemonics(c.unavailable);
    std::vector<std::u16string> marked;
    for (const auto& title : c.titles) marked.push_back(mnemonics.mark(title));
    EXPECT_EQ(marked, c.expected) << c.name;
  }
}

TEST(MenuMnemonicsTest, OnlyAltAndOneLetterHoldsALetter) {
  const KeyboardShortcutMap map = {
      {A::notes, {u"F", {M::option}}},
      {A::find, {u"e", {M::option, M::command}}},
      {A::heading1, {u"space", {M::option}}},
      {A::heading2, {u"", {M::option}}},
      {A::heading3, {u"9", {M::option}}},
  };
  // "F" counts in lower case and 9 counts as a digit. The e does not, as command is held too;
  // "space" is a named key and the empty key types nothing.
  EXPECT_EQ(MenuMnemonics::lettersHeldBy(map), (std::set<char16_t>{u'f', u'9'}));
}

}  // namespace
}  // namespace wrenloft
