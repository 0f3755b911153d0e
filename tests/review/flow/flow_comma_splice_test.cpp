#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_test_support.h"
#include "platform/unicode/utf.h"
#include "review/flow/flow_comma_splice.h"

namespace wrenloft {
namespace {

using testing::NoteSummary;
using testing::summaries;
using C = SentenceStructureCategory;
using F = SentenceStructureConfidence;
using A = SentenceStructureAction;
using M = WritingReviewMode;

constexpr std::u16string_view kSplice = u"Strong comma-splice candidate: both sides read like complete clauses.";

struct Case {
  std::u16string_view sentence;
  M mode;
  // The commas reported, as (index in the sentence, confidence).
  std::vector<std::pair<std::int64_t, F>> commas;
};

TEST(FlowCommaSplice, ReportsCommasBetweenCompleteClauses) {
  const std::vector<Case> cases = {
      {u"The rain stopped, the street looked clean.", M::naturalistic, {{16, F::high}}},
      {u"The rain stopped, the street looked clean.", M::strict, {{16, F::high}}},
      {u"The rain stopped, the street dried in the sun.", M::naturalistic, {}},
      {u"She put the box down, the lid looked loose.", M::strict, {{20, F::medium}}},
      {u"She put the box down, the lid looked loose.", M::naturalistic, {}},
      {u"She put the box down, the lid looked loose.", M::voicePreservation, {}},
      {u"The rain stopped, and the street looked clean.", M::strict, {}},
      {u"The rain stopped, she looked at the clean street.", M::strict, {}},
      {u"If the light turns red, you stop the car.", M::strict, {}},
      {u"She packed the cooler, the blanket and the plates.", M::strict, {}},
      {u"The rain stopped, then she stopped too.", M::strict, {}},
      {u"The rain stopped, then she left the house.", M::strict, {{16, F::high}}},
      // A time inside the left clause is no boundary.
      {u"The bus came at 10:30, the driver looked tired.", M::naturalistic, {{21, F::high}}},
      // Two reportable commas; the second's left clause reaches back past the first.
      {u"The rain stopped, the street looked clean, the sun came out.", M::naturalistic, {{16, F::high}, {41, F::high}}},
      // A pronoun opener is refused except through a known opening.
      {u"The meeting ran long and late, we should leave early.", M::naturalistic, {{29, F::high}}},
      // A sign quotation the left clause ends inside of.
      {u"The sign read “CLOSED FOR REPAIRS, the guard stood by the door.", M::naturalistic, {{33, F::high}}},
      {u"Slowly and carefully, the door opened.", M::strict, {}},
      {u"", M::strict, {}},
      {u"No commas at all here.", M::strict, {}},
      // A left side ending on a bare "was" waits for the right side as its complement.
      {u"The truth was, the puncher was both bewildered and angry.", M::strict, {}},
      // A subject and a verb of thought between commas are an aside.
      {u"Could it just be, Theresa wondered, that Anne had understood all along?", M::strict, {}},
  };
  const std::u16string lead = u"Lead. ";
  for (const Case& c : cases) {
    const std::u16string text = lead + std::u16string(c.sentence);
    const std::int64_t base = static_cast<std::int64_t>(lead.size());
    std::vector<NoteSummary> expected;
    for (auto [index, confidence] : c.commas) {
      expected.push_back({C::commaSplice, confidence, A::period, base + index, 1, kSplice});
    }
    const auto notes = commaSpliceNotes(c.mode, text, c.sentence, base);
    EXPECT_EQ(summaries(notes), expected) << platform::utf16ToUtf8(c.sentence) << " in " << toRaw(c.mode);
    for (const auto& note : notes) EXPECT_EQ(text[note.targetRange.location], u',');
  }
}

TEST(FlowCommaSplice, SentenceVetoAndListCommas) {
  const std::u16string_view veto =
      u"She opens the request from Recent activity and returns to the dashboard, the dashboard shows the new owner.";
  EXPECT_TRUE(commaSpliceNotes(M::strict, veto, veto, 0).empty());
  // "form" inside "information" is an object word when the tail has ", and".
  const std::u16string_view list = u"The information was late, the desk looked busy, and the clerk sighed.";
  const auto notes = commaSpliceNotes(M::naturalistic, list, list, 0);
  EXPECT_TRUE(std::ranges::none_of(notes, [](const auto& n) { return n.targetRange.location == 24; }));
}

TEST(FlowCommaSplice, LeftClauseStopsAtClauseBoundaries) {
  EXPECT_EQ(leftClauseBeforeComma(u"At 10:30 we met, then", 15), u"At 10:30 we met");
  EXPECT_EQ(leftClauseBeforeComma(u"One; two three, four", 14), u"two three");
  EXPECT_EQ(leftClauseBeforeComma(u"Mr. Lee came, then", 12), u"Mr. Lee came");
  EXPECT_EQ(leftClauseBeforeComma(u"Go! Now, then", 7), u"Now");
}

TEST(FlowSpliceExceptions, EachMemberVetoesItsShape) {
  using namespace SpliceExceptions;
  struct Case {
    const char* member;
    std::u16string_view left;
    std::u16string_view right;
    bool expected;
    bool (*test)(std::u16string_view, std::u16string_view);
  };
  const std::vector<Case> cases = {
      {"single capitalised lead", u"Slowly", u"the door opened", true, isSingleCapitalizedLead},
      {"single capitalised lead needs a right side", u"Slowly", u"  ", false, isSingleCapitalizedLead},
      {"quote opens the right side", u"she said", u"” and left", true, isCommaInsideQuotation},
      {"unclosed quote on the left", u"“Wait", u"she said", true, isCommaInsideQuotation},
      {"closed quote on the left", u"“Wait” she said", u"he left", false, isCommaInsideQuotation},
      {"short aside", u"she waited", u"a little while, then she left", true,
       [](auto, auto r) { return isShortAsideBeforeContinuation(r); }},
      {"long aside", u"she waited", u"a very long while, then she left", false,
       [](auto, auto r) { return isShortAsideBeforeContinuation(r); }},
      {"-ly lead", u"Slowly and carefully", u"the door opened", true, isLyAdverbLead},
      {"-ly lead before a pronoun", u"Slowly and carefully", u"she opened it", false, isLyAdverbLead},
      {"prepositional lead", u"Behind the barn", u"she waited", true, [](auto l, auto) { return isIntroductoryPhraseLead(l); }},
      {"prepositional lead with a subject", u"Behind the barn she waited", u"he left", false,
       [](auto l, auto) { return isIntroductoryPhraseLead(l); }},
      {"subordinator lead without a verb", u"Because of the rain", u"we left", true,
       [](auto l, auto) { return isIntroductoryPhraseLead(l); }},
      {"named subject aside", u"they waited", u"Maria, cold and wet, walked home", true,
       [](auto, auto r) { return isNamedSubjectAside(r); }},
      {"named subject acting", u"they waited", u"Maria walked home", false,
       [](auto, auto r) { return isNamedSubjectAside(r); }},
      {"noun phrase series", u"she packed", u"the cups, the plates, and the forks", true,
       [](auto, auto r) { return isNounPhraseSeries(r); }},
      {"noun phrase kind", u"she wanted", u"a different coat", true, [](auto, auto r) { return isNounPhraseSeries(r); }},
      {"seating change", u"the folding chairs went to the classroom", u"the boxed chairs stayed for the room change",
       true, isSeatingChangePair},
      {"description before and", u"it rained", u"the road was wet, and we left", true,
       [](auto, auto r) { return isDescriptionBeforeAnd(r); }},
      {"held objects", u"she held the tape and the gauze", u"the scissors sat on the tray while he waited", true,
       isHeldObjectsPair},
      {"held objects without a cause", u"she held the tape and the gauze", u"the scissors sat on the tray", false,
       isHeldObjectsPair},
      {"dashboard return", u"she returns to the dashboard", u"the dashboard shows nothing", true, isHeldObjectsPair},
      {"file name beside a cause", u"notes.md failed while saving", u"the editor froze", true, isFileNameCausePair},
      {"file name without a cause", u"notes.md failed", u"the editor froze", false, isFileNameCausePair},
      {"interface terms", u"the Markdown heading and graph nodes moved", u"we kept going", true, isInterfaceTermsPair},
      {"one interface term", u"the Markdown heading moved", u"the notes stayed", false, isInterfaceTermsPair},
      {"sure enough", u"and sure enough", u"the bus came", true, [](auto l, auto) { return isSureEnoughLead(l); }},
      {"of course", u"Of course", u"she left", true, [](auto l, auto) { return isSureEnoughLead(l); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.test(c.left, c.right), c.expected) << c.member;
    if (c.expected) {
      EXPECT_TRUE(isCommaSpliceException(c.left, c.right)) << c.member;
    }
  }
  EXPECT_FALSE(isCommaSpliceException(u"The rain stopped", u"the street looked clean"));
}

}  // namespace
}  // namespace wrenloft
