/*
 * Checks the small value types and rules behind the writing review reports: enum raw values and
 * titles, sentence lookup, identities, word contexts and the name count rule. The tests call these
 * directly on hand-made records, with no analysis run before them. Many expected strings are fixed
 * forms, so a renamed enum case or a changed separator fails here.
 */
#include <set>

#include <gtest/gtest.h>

#include "model/line_edit_report.h"
#include "model/name_count_gate.h"
#include "model/proofread_report.h"
#include "model/repeated_language.h"
#include "model/sentence_structure.h"
#include "model/writing_review_types.h"

namespace wrenloft {
namespace {

using platform::Range16;

template <typename Table>
void expectRawValuesRoundTrip(const Table& table, const char* name) {
  // Gathers the raw values seen, so that two cases sharing one value leave the set smaller than
  // the table of names.
  std::set<std::string_view> seen;
  for (auto value : table.allCases()) {
    auto raw = table.toRaw(value);
    EXPECT_FALSE(raw.empty()) << name;
    EXPECT_EQ(table.fromRaw(raw), value) << name << " " << raw;
    seen.insert(raw);
  }
  EXPECT_EQ(seen.size(), table.names.size()) << name << ": raw values must be distinct";
}

TEST(WritingReviewEnums, RawValuesAreTheCaseNamesAndReadBackExactly) {
  expectRawValuesRoundTrip(kWritingReviewToolRaw, "WritingReviewTool");
  expectRawValuesRoundTrip(kWritingReviewModeRaw, "WritingReviewMode");
  expectRawValuesRoundTrip(kClaritySignalKindRaw, "ClaritySignalKind");
  expectRawValuesRoundTrip(kSentenceStructureCategoryRaw, "SentenceStructureCategory");
  expectRawValuesRoundTrip(kSentenceStructureActionRaw, "SentenceStructureAction");
  expectRawValuesRoundTrip(kLineEditActionRaw, "LineEditAction");

  EXPECT_EQ(toRaw(WritingReviewTool::punctuation), "punctuation");
  // The enumerator ends in an underscore because delete is a C++ keyword; the raw value does not
  // carry it.
  EXPECT_EQ(toRaw(SentenceStructureAction::delete_), "delete");
  EXPECT_EQ(writingReviewModeFromRaw("voicePreservation"), WritingReviewMode::voicePreservation);
  // Reading is exact: a different case, an empty string or a leading blank gives no value, not a
  // nearest match.
  for (const char* other : {"voicepreservation", "Strict", "", " strict"}) {
    EXPECT_EQ(writingReviewModeFromRaw(other), std::nullopt) << other;
  }
  EXPECT_EQ(writingToolsFeedbackKindFromRaw("FalseAlarm"), std::nullopt);
}

TEST(WritingReviewEnums, EveryCategoryAndKindHasItsOwnTitle) {
  EXPECT_EQ(title(ClaritySignalKind::physicalBlocking), u"Hard to Picture");
  EXPECT_EQ(title(ClaritySignalKind::dialogueObjectMismatch), u"Dialogue/Object Mismatch");
  EXPECT_EQ(title(ClaritySignalKind::chapterEcho), u"Chapter Echo");
  EXPECT_EQ(title(SentenceStructureCategory::semicolonCandidate), u"Linked Sentence Pairs");
  EXPECT_EQ(title(SentenceStructureCategory::clarity), u"Clarity Notes");
  // Both enums share one set, so a title may not repeat within either of them or between the two.
  std::set<std::u16string_view> titles;
  for (auto kind : kAllClaritySignalKinds) titles.insert(title(kind));
  for (auto category : kAllSentenceStructureCategories) titles.insert(title(category));
  EXPECT_EQ(titles.size(), 22u + 11u);
  EXPECT_FALSE(titles.contains(u""));
}

TEST(ClunkerReport, SentenceRangeAroundFindsTheSentenceInDocumentCoordinates) {
  ClunkerReport report;
  report.selectedText = u"One. Two words? Last";
  // The selected text starts at 100 in the document, so locations and results are shifted by that
  // much. "Two words?" begins at offset 5 and is 10 units long, which gives {105, 10}. Offset 20
  // is the end of the text and belongs to no sentence.
  report.selectedRange = {100, 20};
  struct Case {
    std::int64_t location;
    std::optional<Range16> range;
  };
  const std::vector<Case> cases = {
      {100, Range16{100, 4}},
      {107, Range16{105, 10}},
      {104, Range16{105, 10}},  // the blank after a full stop belongs to the next sentence
      {114, Range16{105, 10}},  // on the mark itself
      {117, Range16{116, 4}},
      {119, Range16{116, 4}},
      {120, std::nullopt},
      {99, std::nullopt},
      {-5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(report.sentenceRangeAround(c.location), c.range) << c.location;

  EXPECT_EQ(ClunkerReport::empty().sentenceRangeAround(0), std::nullopt);
  // The distance from the smallest to the largest 64-bit value does not fit in 64 bits, so a plain
  // subtraction of the start would overflow; the lookup has to answer none.
  report.selectedRange = {std::numeric_limits<std::int64_t>::min(), 20};
  EXPECT_EQ(report.sentenceRangeAround(std::numeric_limits<std::int64_t>::max()), std::nullopt);
}

TEST(ClunkerReport, SentenceEndsAfterClosingQuotesAndSkipsLeadingBlanks) {
  ClunkerReport report;
  report.selectedText = u"He asked, \u201CWhy?\u201D\n \u2028 She left.";
  report.selectedRange = {0, static_cast<std::int64_t>(report.selectedText.size())};
  // The question mark is at offset 14 and the closing quote at 15, so the sentence is 16 units
  // long.
  EXPECT_EQ(report.sentenceRangeAround(3), (Range16{0, 16}));  // through the closing quote
  // After the line feed a blank, a line separator and another blank are skipped.
  EXPECT_EQ(report.sentenceRangeAround(22), (Range16{20, 9}));
  // Asked about the line feed at 16, the lookup starts right after the question mark, so the quote
  // at 15 lies in this range and in the one above.
  EXPECT_EQ(report.sentenceRangeAround(16), (Range16{15, 2})) << "a line feed ends a sentence";
}

TEST(ReviewRecords, EmptyReportsAndOptionalFieldsCompareAsSpecified) {
  EXPECT_EQ(RepeatedLanguageReport::empty().sectionTitle, u"Repeats");
  EXPECT_EQ(RepeatedLanguageReport::empty().sectionSubtitle, u"Open a draft section to check repeated words.");
  EXPECT_EQ(SentenceStructureReport::empty().sectionTitle, u"Flow");
  EXPECT_EQ(SentenceStructureReport::empty().sectionSubtitle, u"Open a draft section to check punctuation.");
  EXPECT_EQ(LineEditReport::empty().scope, LineEditScope::sentence);
  EXPECT_EQ(LineEditReport::empty().action, LineEditAction::repair);
  EXPECT_EQ(ClunkerReport::empty().source, ClunkerReportSource::none);

  ClaritySignal withoutNear;
  ClaritySignal emptyNear;
  // An empty string is a value of its own, different from no value at all.
  emptyNear.seenNear = u"";
  EXPECT_NE(withoutNear, emptyNear);

  WritingReviewSuggestion a;
  a.id = u"a";
  WritingReviewSuggestion b;
  b.id = u"b";
  ClunkerReport first;
  // The same two suggestions in another order make the reports unequal, so order is part of a
  // report's value.
  first.wordSuggestions = {a, b};
  ClunkerReport second;
  second.wordSuggestions = {b, a};
  EXPECT_NE(first, second);
}

TEST(RepeatsRecords, IdentitiesFollowTheirFixedForms) {
  // The identity is the location, a hyphen and the length; the text takes no part.
  EXPECT_EQ((RepeatedLanguageOccurrence{{0, 3}, u"x"}.id()), u"0-3");
  EXPECT_EQ((RepeatedLanguageOccurrence{{120, 5}, u"x"}.id()), u"120-5");
  EXPECT_EQ((RepeatAlternative{u"glance", u"quick", 4}.id()), u"glance-4");
  // The middle field may differ without changing the identity; the word and the number decide it.
  EXPECT_EQ((RepeatAlternative{u"glance", u"other note", 4}.id()), (RepeatAlternative{u"glance", u"quick", 4}.id()));
  EXPECT_NE((RepeatAlternative{u"glance", u"", 4}.id()), (RepeatAlternative{u"glance", u"", 5}.id()));
  // The first hyphen is the separator and the second the minus sign.
  EXPECT_EQ((RepeatAlternative{u"x", u"", -2}.id()), u"x--2");

  SentenceStructureNote note;
  note.category = SentenceStructureCategory::commaSplice;
  note.targetRange = {40, 1};
  note.action = SentenceStructureAction::semicolon;
  EXPECT_EQ(note.id(), u"commaSplice-40-1-semicolon");
  note.action = SentenceStructureAction::delete_;
  EXPECT_EQ(note.id(), u"commaSplice-40-1-delete");
  EXPECT_EQ((SentenceStructureEntry{SentenceStructureCategory::rhythmNote, 0, {}}.id()), "rhythmNote");
}

TEST(RepeatsRecords, ContextTestsOnAnOccurrence) {
  auto context = [](std::vector<std::u16string> before, std::vector<std::u16string> after,
                    std::u16string sentence = u"") {
    return RepeatOccurrenceContext{u"look", std::move(before), std::move(after), std::move(sentence)};
  };
  EXPECT_TRUE(repeatContextOpensComparison(context({}, {u"tired", u"than"})));
  // "than" counts as the second word after the occurrence too; "so" alone does not.
  EXPECT_TRUE(repeatContextOpensComparison(context({}, {u"so", u"than"})));
  EXPECT_FALSE(repeatContextOpensComparison(context({}, {u"so"})));
  EXPECT_FALSE(repeatContextOpensComparison(context({}, {})));
  EXPECT_FALSE(repeatContextOpensComparison(context({}, {u"Better"}))) << "word comparisons are exact";

  EXPECT_TRUE(repeatContextIsComparison(context({}, {u"much", u"than"})));
  // The sentence itself is searched as well, without regard to case, even if the words after the
  // occurrence say nothing.
  EXPECT_TRUE(repeatContextIsComparison(context({}, {u"now"}, u"She felt BETTER THAN before.")));
  EXPECT_TRUE(repeatContextIsComparison(context({}, {}, u"It was worse than ever.")));
  // The phrase opens this sentence with no blank before it and is not found; in the next check a
  // no-break space does not count as the blank inside it.
  EXPECT_FALSE(repeatContextIsComparison(context({}, {u"now"}, u"better than nothing.")));
  EXPECT_FALSE(repeatContextIsComparison(context({}, {u"now"}, u"It was better\u00A0than nothing.")));

  RepeatAlternativeResource resource;
  resource.triggerAfter = {u"at"};
  // The trigger may be any listed word on its side, here the second one, but the words on the
  // other side are not looked at.
  EXPECT_TRUE(resource.matchesTriggerAfter(context({}, {u"over", u"at"})));
  EXPECT_FALSE(resource.matchesTriggerAfter(context({u"at"}, {})));
  EXPECT_FALSE(resource.matchesTriggerBefore(context({u"at", u"she"}, {}))) << "empty triggerBefore never matches";
  resource.triggerBefore = {u"she"};
  EXPECT_TRUE(resource.matchesTriggerBefore(context({u"at", u"she"}, {})));
}

TEST(NameCountGate, DecidesByCountsAndMode) {
  struct Case {
    std::int64_t canonical;
    std::int64_t variant;
    bool strict;
    bool dominates;
  };
  // Under strict, 3 against 2 passes but 2 against 0 fails, and a variant count of 3 needs 6, not
  // 5. Otherwise 1 against 1 passes, while a variant count of 2 takes 12, not 11. The largest
  // count must pass without overflowing.
  const std::vector<Case> cases = {
      {2, 1, true, false},  {3, 1, true, true},   {3, 2, true, true},   {5, 3, true, false},
      {6, 3, true, true},   {7, 3, true, true},   {3, 0, true, true},   {2, 0, true, false},
      {2, 1, false, true},  {1, 1, false, true},  {11, 2, false, false}, {12, 2, false, true},
      {5, 2, false, false}, {0, 0, false, true},  {6, 4, true, false},
      {std::numeric_limits<std::int64_t>::max(), 5, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameCountDominates(c.canonical, c.variant, c.strict), c.dominates)
        << c.canonical << " vs " << c.variant << (c.strict ? " strict" : "");
  }
}

}  // namespace
}  // namespace wrenloft
