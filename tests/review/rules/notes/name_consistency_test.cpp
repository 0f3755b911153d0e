// Name consistency: a name spelt differently, near a spelling the surrounding paragraphs use more
// often beside action or speech verbs.

#include "review/rules/notes/name_consistency.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

// The blank after each copy lets callers append another sentence directly.
std::u16string repeated(std::u16string_view sentence, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += std::u16string(sentence) + u" ";
  return out;
}

// The defaulted comparison lets whole result lists be checked at once, including their order and
// length.
struct Found {
  std::u16string original;
  std::u16string replacement;
  bool operator==(const Found&) const = default;
};

// The window holds a lead paragraph and the reviewed text, the text after the lead unless
// `textFirst`.
std::vector<Found> scan(std::u16string_view lead, std::u16string_view text,
                        WritingReviewMode mode = WritingReviewMode::strict, bool textFirst = false) {
  // The blank line between the parts keeps them separate paragraphs in either order.
  const std::u16string window = textFirst ? std::u16string(text) + u"\n\n" + std::u16string(lead)
                                          : std::u16string(lead) + u"\n\n" + std::u16string(text);
  const std::int64_t windowOffset = 500;
  // The text's base must agree with its place in the window. Four copies of "Marta walked home. "
  // make a lead of 76 units, so the text starts at 500 + 76 + 2 = 578, the 2 being the line
  // breaks. With the text first, it starts at 500.
  const std::int64_t base = windowOffset + (textFirst ? 0 : static_cast<std::int64_t>(lead.size()) + 2);
  std::vector<Found> found;
  // Title and review-only flag are checked on each card here, so the tests can compare spellings
  // alone.
  for (const auto& card : nameConsistencySuggestions(text, window, windowOffset, base, mode)) {
    EXPECT_EQ(card.title, u"Name consistency");
    EXPECT_TRUE(card.isReviewOnly);
    found.push_back({card.originalText, card.options.front().replacement});
  }
  return found;
}

TEST(NameConsistency, OffersTheUsualSpellingOfADriftedName) {
  struct Case {
    const char* behaviour;
    std::u16string lead;
    std::u16string text;
    std::vector<Found> expected;
  };
  // Four uses are the smallest count in the table that makes a spelling the usual one; the row
  // with three gives nothing.
  const std::u16string four = repeated(u"Marta walked home.", 4);
  // The usual spelling must also outnumber the variant clearly: against three uses of "Mrata",
  // five of "Marta" fail and six pass. These counts come from the lead, since four uses inside the
  // reviewed text earn no card. A possessive ending is set aside for the comparison and put back
  // with the same apostrophe, so "Robarts'" becomes "Roberts'" and a correct "Roberts'" is left
  // alone.
  const std::vector<Case> cases = {
      {"four uses beside verbs, one variant", four, u"Then Mrata sat.", {{u"Mrata", u"Marta"}}},
      {"the possessive is put back", four, u"Then Mrata's cat sat.", {{u"Mrata's", u"Marta's"}}},
      {"the curly possessive too", four, u"Then Mrata\u2019s cat sat.", {{u"Mrata\u2019s", u"Marta\u2019s"}}},
      {"three uses are not enough", repeated(u"Marta walked home.", 3), u"Then Mrata sat.", {}},
      {"five against a variant used three times", four + u"Marta walked. " + repeated(u"Mrata walked.", 3),
       u"Then Mrata sat.", {}},
      {"six against a variant used three times", four + u"Marta walked. Marta walked. " + repeated(u"Mrata walked.", 3),
       u"Then Mrata sat.", {{u"Mrata", u"Marta"}}},
      {"a line about a typo is never checked", four, u"The typo Mrata sat there.", {}},
      {"a line naming a file is never checked", four, u"Mrata sat in notes.md today.", {}},
      {"the reviewed text's own uses are not counted", u"Nothing here.", four + u"Then Mrata sat.", {}},
      {"an apostrophe after a final s is a possessive", repeated(u"Roberts walked home.", 4),
       u"Then Roberts' room stood empty.", {}},
      {"a drifted s-name keeps its possessive apostrophe", repeated(u"Roberts walked home.", 4),
       u"Then Robarts' room stood empty.", {{u"Robarts'", u"Roberts'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(scan(c.lead, c.text), c.expected);
  }
}

// The same lead and text give opposite results when their order is swapped. A variant that comes
// before the name was first used cannot have drifted from it.
TEST(NameConsistency, AVariantBeforeTheNamesFirstUseIsNoDrift) {
  const std::u16string lead = repeated(u"Marta walked home.", 4);
  EXPECT_TRUE(scan(lead, u"Then Mrata sat.", WritingReviewMode::strict, true).empty());
  EXPECT_EQ(scan(lead, u"Then Mrata sat.").size(), 1u);
}

// "Wait" is one letter short of the well-used "Waits", so closeness alone would suggest a change.
// Its place as a command at the start of a quotation prevents that.
TEST(NameConsistency, QuotedCommandsAreNeverFlagged) {
  const std::u16string lead = repeated(u"Waits walked home.", 4);
  EXPECT_TRUE(scan(lead, u"She yelled \u201CWait for me.\u201D").empty());
}

TEST(NameConsistency, CapsDependOnTheMode) {
  const std::u16string lead = repeated(u"Marta walked home.", 4);
  std::u16string text;
  // Seven variants are one more than the largest cap below, so the count of 6 comes from the cap
  // and not from running out of names.
  for (std::u16string_view variant : {u"Mrata", u"Marat", u"Mara", u"Martha", u"Marte", u"Morta", u"Marto"}) {
    text += u"Then " + std::u16string(variant) + u" sat. ";
  }
  EXPECT_EQ(scan(lead, text, WritingReviewMode::strict).size(), 6u);
  EXPECT_EQ(scan(lead, text, WritingReviewMode::naturalistic).size(), 4u);
  EXPECT_EQ(scan(lead, text, WritingReviewMode::voicePreservation).size(), 4u);
}

// The spellings kept per form give, wherever the word stands, the entries the candidate test
// accepts one by one: counts around the dominance limits, excluded keys, spellings longer and
// shorter than the form (the shorter ones not inside an open quotation), forms asked again at
// other places.
TEST(NameConsistency, SpellingsKeptPerFormAreTheCandidatesOfTheTest) {
  // The list mixes near spellings of several names with a case variant, an accented letter and a
  // surrogate pair, so lengths in units and in characters differ.
  static constexpr std::u16string_view kSpellings[] = {
      u"Marta", u"Mrata", u"Marat", u"Martha", u"Mara", u"Marte", u"Mart", u"Martas", u"MARTA", u"Zo\u00EB",
      u"Zoe", u"Grandma", u"Grandpa", u"Tobin", u"Tobbin", u"Tobi", u"Ma\U0001F600rta"};
  // The last quotation is never closed, so a place after that quote lies in an open quotation.
  const std::u16string text = u"Marta said \u201CMrata, come\u201D and \u201CMartha\u201D went. \u201CZoe";
  std::mt19937 random(811);
  for (int round = 0; round < 300; ++round) {
    NameFormCounts counts;
    for (std::u16string_view spelling : kSpellings) {
      // About a third of the spellings are left out, and the others get counts from 0 to 11, so a
      // form may be asked about that has no entry.
      if (random() % 3 != 0) counts[std::u16string(spelling)] = static_cast<std::int64_t>(random() % 12);
    }
    // One object serves all 40 asks of the round. With 17 spellings some forms must come up again,
    // usually at another place, so an answer kept from an earlier ask must not depend on where
    // that was.
    const NameDriftSpellings spellings(counts);
    for (int ask = 0; ask < 40; ++ask) {
      const std::u16string form(kSpellings[random() % std::size(kSpellings)]);
      const std::u16string lower = review_text::lowercased(form);
      // The extra 1 lets the place fall at the very end of the text.
      const auto location = static_cast<std::int64_t>(random() % (text.size() + 1));
      // Looking the form up with find leaves the counts unchanged, where indexing would insert a
      // zero entry.
      const auto own = counts.find(form);
      const std::int64_t formCount = own == counts.end() ? 0 : own->second;
      std::vector<NameCount> expected;
      // Expected entries are gathered in the order of the counts, and the comparison below demands
      // that same order from the kept spellings.
      for (const auto& entry : counts) {
        if (isNameDriftCandidate(entry, form, lower, formCount, location, text)) expected.emplace_back(entry);
      }
      ASSERT_EQ(spellings.candidates(form, lower, location, text), expected) << "round " << round << " ask " << ask;
    }
  }
}

}  // namespace
}  // namespace wrenloft::ProofreadEngine
