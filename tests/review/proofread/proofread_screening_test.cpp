// Proofread's false-alarm screening: cards that would "repair" text the writer meant.

#include "review/proofread/proofread_screening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using platform::Range16;

// Builds a card whose range points at the first match of part in body at or after from, so the
// range and originalText agree only as long as the caller screens the card against the same body.
// The replacement fills two fields of the single option.
WritingReviewSuggestion cardAt(std::u16string title, std::u16string_view body, std::u16string_view part,
                               std::u16string replacement, std::size_t from = 0) {
  WritingReviewSuggestion card;
  card.title = std::move(title);
  card.targetRange = {static_cast<std::int64_t>(body.find(part, from)), static_cast<std::int64_t>(part.size())};
  card.originalText = std::u16string(part);
  card.options.push_back({u"apply", u"Apply", replacement, replacement, {}});
  return card;
}

TEST(ProofreadScreening, SuppressesCardsOnTextMeantAsWritten) {
  struct Case {
    const char* behaviour;
    std::u16string body;
    WritingReviewSuggestion card;
    bool suppressed;
  };
  // Two closing quotes stand together here. The card covers both and keeps one.
  const std::u16string sign = u"The sign read \u201CKEEP OUT\u201D\u201D in red letters.";
  // The quoted title ends at offset 37 and the stray quote stands at 94, so 57 units lie between
  // them.
  const std::u16string titled = std::u16string(u"She read a chapter titled \u201CRain Days\u201D twice. ") +
                                std::u16string(40, u'x') + u" He said \u201Cfine.";
  // The mirror image of titled: the stray quote is at 0 and the quoted title only begins at 234,
  // after 200 units of filler, so the search has to look forward as well as back, and that far.
  const std::u16string titledLater = u"\u201Cfine. " + std::u16string(200, u'x') +
                                     u" She read a chapter titled \u201CRain Days\u201D twice.";
  // The words before the doubled pair talk about writing it, which is what makes the repetition
  // deliberate.
  const std::u16string doubled = u"It is mechanically correct to write every the the same way.";
  const std::u16string nearby = u"Marta ran home. Marta sat down. Then Mrata left.";
  const std::u16string once = u"Marta ran home. Then Mrata left.";
  const std::u16string plural = u"Marta ran home. Marta sat down. Then Martas left.";
  const std::u16string verb = u"She go home.";
  // The rows pair up to isolate one cause each. The same text and range gives true under "Remove
  // stray quote" and false under "Split dialogue beat", so the title decides. Two uses of Marta
  // keep the Mrata card and one use drops it. Martas is dropped although Marta stands twice,
  // because only the s differs.
  const std::vector<Case> cases = {
      {"a stray quote beside a quoted sign", sign, cardAt(u"Remove stray quote", sign, u"\u201D\u201D", u"\u201D"), true},
      {"a stray quote near a quoted title", titled, cardAt(u"Remove stray quote", titled, u"\u201Cfine", u"fine"), true},
      {"a stray quote at the start, a quoted title within its full-width window", titledLater,
       cardAt(u"Remove stray quote", titledLater, u"\u201Cfine", u"fine"), true},
      {"a dialogue beat near a quoted title keeps its card", titled,
       cardAt(u"Split dialogue beat", titled, u"\u201Cfine", u"fine"), false},
      {"a doubled word the sentence explains", doubled, cardAt(u"Remove doubled \u201Cthe\u201D", doubled, u"the the", u"the"),
       true},
      {"a name card whose spelling stands twice nearby", nearby, cardAt(u"Name consistency", nearby, u"Mrata", u"Marta"),
       false},
      {"a name card whose spelling stands once nearby", once, cardAt(u"Name consistency", once, u"Mrata", u"Marta"), true},
      {"a name card that only adds an s", plural, cardAt(u"Name consistency", plural, u"Martas", u"Marta"), true},
      {"a title outside every group", verb, cardAt(u"Fix verb form", verb, u"go", u"goes"), false},
  };
  const ReviewContext context;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    EXPECT_EQ(isSuppressedProofreadSuggestion(context, c.card, c.body), c.suppressed);
  }
}

// The unchanged card is kept by the two-uses row above, so each true result here comes from the
// one thing that was altered.
TEST(ProofreadScreening, NameCardOutsideTheBodyOrWithoutOptionsIsSuppressed) {
  const std::u16string body = u"Marta ran home. Marta sat down. Then Mrata left.";
  auto card = cardAt(u"Name consistency", body, u"Mrata", u"Marta");
  const ReviewContext context;
  auto outside = card;
  // The start now equals the body's size, so the five units of the range all lie past the end.
  outside.targetRange.location = static_cast<std::int64_t>(body.size());
  EXPECT_TRUE(isSuppressedProofreadSuggestion(context, outside, body));
  // The copy named outside was taken earlier and still has its option; only this card loses it.
  card.options.clear();
  EXPECT_TRUE(isSuppressedProofreadSuggestion(context, card, body));
}

}  // namespace
}  // namespace wrenloft
