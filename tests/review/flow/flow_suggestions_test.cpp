// Flow notes turned into Proofread punctuation cards.

#include "review/flow/flow_suggestions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

using Category = SentenceStructureCategory;
using Action = SentenceStructureAction;
using Confidence = SentenceStructureConfidence;

// Action comes before confidence in the parameters, while the note's own fields run category,
// confidence, action; the braces below restore that order. With confidence later, a call can leave
// it out and get high.
SentenceStructureNote note(Category category, Action action, std::int64_t location, std::int64_t length,
                           Confidence confidence = Confidence::high, std::u16string explanation = u"Why.") {
  // The excerpt is a fixed word that occurs in none of the test bodies, so a card's original text
  // can match an expectation only when it is cut from the body itself.
  return {category, confidence, action, {location, length}, u"excerpt", std::move(explanation)};
}

// Finds the first occurrence only. A part that is absent gives npos cast to a signed number, which
// is -1 where size_t has 64 bits, so a mistyped part shows up as a wrong range and not as an error
// here.
std::int64_t at(std::u16string_view text, std::u16string_view part) { return static_cast<std::int64_t>(text.find(part)); }

// Each row feeds one note and its body to makePunctuationSuggestion and checks the whole card. The
// bodies differ mainly in what follows the mark, since that decides whether the fix must also
// change the case of the next word.
TEST(FlowSuggestions, TurnsNotesWithAMechanicalFixIntoCards) {
  struct Case {
    const char* behaviour;
    std::u16string body;
    SentenceStructureNote note;
    std::u16string title;
    // The range the card replaces, which can be wider than the note's. In the splice body the note
    // covers the comma at 11 with length 1, but the card covers 11 to 15, the text ", she",
    // because the s has to change too.
    platform::Range16 range;
    std::u16string label;
    // Stands in for all the text in the range, so it must repeat whatever is kept. Putting ". She"
    // over ", she" gives "It was rain. She left."
    std::u16string replacement;
  };
  const std::u16string splice = u"It was rain, she left.";
  const std::u16string quoted = u"\u201CGo,\u201D  Then he went.";
  const std::u16string inner = u"It rang, iPhone buzzed.";
  const std::u16string starter = u"When it rained She left.";
  const std::u16string plain = u"When it rained the door shut.";
  const std::u16string semi = u"She ran; and left.";
  const std::u16string question = u"Why she left?";
  const std::vector<Case> cases = {
      {"a comma splice ends the sentence and capitalises the next word", splice,
       note(Category::commaSplice, Action::period, at(splice, u","), 1), u"Split comma splice", {at(splice, u","), 5}, u".",
       u". She"},
      {"closing quotes and blanks are kept, a capital word is unchanged", quoted,
       note(Category::commaSplice, Action::period, at(quoted, u","), 1), u"Split comma splice", {at(quoted, u","), 8}, u".",
       u".\u201D  Then"},
      {"a word with an inner capital is left alone", inner, note(Category::commaSplice, Action::period, at(inner, u","), 1),
       u"Split comma splice", {at(inner, u","), 8}, u".", u". iPhone"},
      {"a missing comma before a capitalised starter lower-cases it", starter,
       note(Category::missingComma, Action::comma, at(starter, u" She"), 0), u"Add comma", {at(starter, u" She"), 4}, u",",
       u", she"},
      {"a missing comma before an ordinary word is inserted alone", plain,
       note(Category::missingComma, Action::comma, at(plain, u" the"), 0), u"Add comma", {at(plain, u" the"), 0}, u",", u","},
      {"a semicolon that wants a comma", semi, note(Category::badSemicolon, Action::comma, at(semi, u";"), 1),
       u"Fix semicolon", {at(semi, u";"), 1}, u",", u","},
      {"a semicolon to delete", semi, note(Category::badSemicolon, Action::delete_, at(semi, u";"), 1), u"Fix semicolon",
       {at(semi, u";"), 1}, u"Remove", u""},
      {"a question mark that wants a period", question,
       note(Category::questionPunctuation, Action::period, at(question, u"?"), 1), u"Use period", {at(question, u"?"), 1},
       u".", u"."},
      {"an unnecessary comma", splice, note(Category::unnecessaryComma, Action::delete_, at(splice, u","), 1),
       u"Remove comma", {at(splice, u","), 1}, u"Remove", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    const auto card = makePunctuationSuggestion(c.note, c.body);
    // Stops the test at the first row without a card, because the lines below dereference it.
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->title, c.title);
    EXPECT_EQ(card->targetRange, c.range);
    // The original text has to be cut from the widened range, not from the note's. For a pure
    // insertion the range has length 0 and the original text is empty.
    EXPECT_EQ(card->originalText, c.body.substr(c.range.location, c.range.length));
    ASSERT_EQ(card->options.size(), 1u);
    EXPECT_EQ(card->options[0].label, c.label);
    EXPECT_EQ(card->options[0].replacement, c.replacement);
    EXPECT_EQ(card->category, WritingReviewSuggestionCategory::punctuation);
    EXPECT_FALSE(card->isReviewOnly);
  }
}

// The numbers in the id come from the widened fix range: the note is 11 with length 1, yet the id
// ends in 11-5. An id built from the note's own range would fail here.
TEST(FlowSuggestions, IdNamesTheCategoryAndTheFixRange) {
  const std::u16string body = u"It was rain, she left.";
  const auto card = makePunctuationSuggestion(note(Category::commaSplice, Action::period, 11, 1), body);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->id, u"punctuation-commaSplice-11-5");
}

// The first six notes lie inside the body and are refused for their category and action. The last
// two carry a fixable category, so only their ranges can refuse them: the body has 15 units, and
// location 8 with length 8 ends at 16.
TEST(FlowSuggestions, NotesWithoutAFixOrOutsideTheBodyGiveNothing) {
  const std::u16string body = u"She said, \u201Cgo.\u201D";
  const std::vector<std::pair<const char*, SentenceStructureNote>> cases = {
      {"dialogue note without a comma", note(Category::dialoguePunctuation, Action::look, 3, 1)},
      {"semicolon candidate", note(Category::semicolonCandidate, Action::semicolon, 8, 1)},
      {"colon candidate", note(Category::colonCandidate, Action::colon, 8, 1)},
      {"long sentence", note(Category::longSentence, Action::look, 0, 5)},
      {"rhythm note", note(Category::rhythmNote, Action::look, 0, 5)},
      {"clarity note", note(Category::clarity, Action::look, 0, 5)},
      {"a range one unit past the end", note(Category::unnecessaryComma, Action::delete_, 8,
                                             static_cast<std::int64_t>(body.size()) - 7)},
      {"a negative location", note(Category::unnecessaryComma, Action::delete_, -1, 1)},
  };
  for (const auto& [behaviour, n] : cases) {
    SCOPED_TRACE(behaviour);
    EXPECT_FALSE(makePunctuationSuggestion(n, body).has_value());
  }
}

TEST(FlowSuggestions, ImportanceFollowsConfidenceAndCategory) {
  const std::u16string body = u"When it rained She left, he sat.";
  // Builds a card and reads its importance without checking that there is one, so a note passed
  // here must yield a card. Location 14 is the blank before "She", where a missing comma has
  // length 0; location 23 is the comma after "left".
  const auto importance = [&](Category category, Confidence confidence, std::u16string explanation = u"Why.") {
    const std::int64_t location = category == Category::missingComma ? 14 : 23;
    return makePunctuationSuggestion(note(category, Action::comma, location, category == Category::missingComma ? 0 : 1,
                                          confidence, std::move(explanation)),
                                     body)
        ->importance;
  };
  EXPECT_EQ(importance(Category::commaSplice, Confidence::high), ReviewImportance::important);
  EXPECT_EQ(importance(Category::missingComma, Confidence::high), ReviewImportance::worthALook);
  // Category and confidence equal those of the line above; the explanation alone lifts the card
  // from worthALook to important. Changing that wording where notes are made would therefore
  // change the importance.
  EXPECT_EQ(importance(Category::missingComma, Confidence::high, u"Mechanical comma."), ReviewImportance::important);
  EXPECT_EQ(importance(Category::unnecessaryComma, Confidence::medium), ReviewImportance::worthALook);
  EXPECT_EQ(importance(Category::unnecessaryComma, Confidence::low), ReviewImportance::minor);
  EXPECT_EQ(importance(Category::dialoguePunctuation, Confidence::low), ReviewImportance::worthALook);
}

}  // namespace
}  // namespace wrenloft
