/*
 * Checks the sort orders of the review rules by sorting small lists and comparing the ids, titles
 * or records that come out. Most tests build records with the helpers below, sort them with
 * stableSortBy and one comparison, and reduce them to one text each through keys. Each list is
 * arranged so that a lower-ranking criterion would give another result if it were applied first.
 * Where a comparison finds two records equal, the expected result relies on the sort being stable.
 * The last test covers the text comparison itself.
 */
#include "review/rules/text/review_orderings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using platform::Range16;

// Every signal has length 5, so length can't influence a result, and signals share one kind unless
// a test passes another.
ClaritySignal signal(std::u16string id, ClaritySignalSeverity severity, int64_t location,
                     ClaritySignalKind kind = ClaritySignalKind::physicalBlocking) {
  ClaritySignal s;
  s.id = std::move(id);
  s.severity = severity;
  s.targetRange = {location, 5};
  s.kind = kind;
  return s;
}

// Sets only the title, range and importance, the fields that the suggestion tests vary. Length and
// importance default to equal values, so a test that leaves them out compares by location and
// title alone.
WritingReviewSuggestion suggestion(std::u16string title, int64_t location, int64_t length = 1,
                                   ReviewImportance importance = ReviewImportance::important) {
  WritingReviewSuggestion s;
  s.title = std::move(title);
  s.targetRange = {location, length};
  s.importance = importance;
  return s;
}

// Reduces sorted records to one field each, so that a whole order is compared in a single
// expectation. Key is deduced from the function pointer, so a lambda would have to be converted to
// a pointer first.
template <typename T, typename Key>
std::vector<Key> keys(const std::vector<T>& list, Key (*key)(const T&)) {
  std::vector<Key> result;
  for (const T& item : list) result.push_back(key(item));
  return result;
}

std::u16string signalId(const ClaritySignal& s) { return s.id; }
std::u16string suggestionTitle(const WritingReviewSuggestion& s) { return s.title; }

TEST(ReviewOrderings, ClaritySignalReportOrder) {
  std::vector<ClaritySignal> list = {
      signal(u"look", ClaritySignalSeverity::worthALook, 0),
      signal(u"subject", ClaritySignalSeverity::strong, 500, ClaritySignalKind::subjectDrift),
      signal(u"action", ClaritySignalSeverity::strong, 500, ClaritySignalKind::actionChain)};
  // Severity ranks before location: the signal at 0 comes last because it is only worthALook. The
  // two strong signals share location 500, so their kinds decide, actionChain before subjectDrift.
  stableSortBy(list, claritySignalReportOrder);
  EXPECT_EQ(keys(list, signalId), (std::vector<std::u16string>{u"action", u"subject", u"look"}));

  // At one severity and location the kinds sort by raw name.
  std::vector<ClaritySignal> all;
  for (ClaritySignalKind kind : kAllClaritySignalKinds) {
    // begin and end come from two separate toRaw calls, so they form a valid range only while both
    // calls refer to the same stored characters.
    all.push_back(signal(std::u16string(toRaw(kind).begin(), toRaw(kind).end()),
                         ClaritySignalSeverity::strong, 0, kind));
  }
  stableSortBy(all, claritySignalReportOrder);
  EXPECT_EQ(keys(all, signalId),
            (std::vector<std::u16string>{
                u"actionChain", u"attachmentDrift", u"chapterEcho", u"countLogic",
                u"dialogueObjectMismatch", u"directionDrift", u"escalationStack", u"fillerStack",
                u"identityLoad", u"inventoryCompression", u"modifierStack", u"objectOverload",
                u"perspectiveLoop", u"physicalBlocking", u"pressureCompression", u"pronounBlur",
                u"realityAnchorShift", u"repeatedConcept", u"scenePileup", u"subjectDrift",
                u"tenseShift", u"timelineLoad"}));
}

TEST(ReviewOrderings, ClaritySignalEngineOrderGroupsBySeverityKeepingOrder) {
  std::vector<ClaritySignal> list = {signal(u"A", ClaritySignalSeverity::rhythm, 7),
                                     signal(u"B", ClaritySignalSeverity::strong, 7),
                                     signal(u"C", ClaritySignalSeverity::rhythm, 7),
                                     signal(u"D", ClaritySignalSeverity::strong, 7)};
  // All four signals share location and kind, so severity alone separates them. B and D move ahead
  // of A and C, and each pair keeps its input order.
  stableSortBy(list, claritySignalEngineOrder);
  EXPECT_EQ(keys(list, signalId), (std::vector<std::u16string>{u"B", u"D", u"A", u"C"}));
}

TEST(ReviewOrderings, SuggestionOrders) {
  std::vector<WritingReviewSuggestion> pass = {
      suggestion(u"Use question mark", 4),
      suggestion(u"Add comma after quote", 4, 1, ReviewImportance::worthALook),
      suggestion(u"Remove stray quote", 4),
      suggestion(u"add lower", 4),
      suggestion(u"Zed", 1, 1, ReviewImportance::minor)};
  // Location comes first, so Zed at 1 leads despite its minor importance. At location 4 the
  // important ones precede the worthALook one, which is why "Add comma after quote" ends up last.
  // Titles break the remaining tie by code point, R, U, then lower-case a.
  stableSortBy(pass, punctuationPassOrder);
  EXPECT_EQ(keys(pass, suggestionTitle),
            (std::vector<std::u16string>{u"Zed", u"Remove stray quote", u"Use question mark",
                                         u"add lower", u"Add comma after quote"}));

  std::vector<WritingReviewSuggestion> repair = {suggestion(u"a", 12, 3), suggestion(u"b", 40, 2),
                                                 suggestion(u"c", 40, 5)};
  // Runs from the back of the text to the front, and at one location the longer range goes first:
  // 40 with length 5, 40 with length 2, then 12. A replacement made at 40 leaves the range at 12
  // where it was.
  stableSortBy(repair, repairApplicationOrder);
  EXPECT_EQ(keys(repair, suggestionTitle), (std::vector<std::u16string>{u"c", u"b", u"a"}));

  std::vector<WritingReviewSuggestion> byLocation = {suggestion(u"late", 9), suggestion(u"first", 2),
                                                     suggestion(u"second", 2)};
  // Only the location counts here, so the two suggestions at 2 keep their input order.
  sortSuggestionsByLocation(byLocation);
  EXPECT_EQ(keys(byLocation, suggestionTitle),
            (std::vector<std::u16string>{u"first", u"second", u"late"}));
}

TEST(ReviewOrderings, CountsScoresAndPriorities) {
  std::vector<NameCount> names = {{u"Tobin", 3}, {u"Tobyn", 3}, {u"Toby", 5}};
  // Higher counts come first and equal counts go by name, so Tobin precedes Tobyn at 3.
  sortNameCounts(names);
  EXPECT_EQ(names, (std::vector<NameCount>{{u"Toby", 5}, {u"Tobin", 3}, {u"Tobyn", 3}}));
  std::vector<NameCount> harbours = {{u"Harbor", 3}, {u"Harbour", 1}, {u"Dock", 3}};
  // Dock and Harbor tie at 3 and are swapped by name; Harbour follows with its count of 1.
  sortNameCounts(harbours);
  EXPECT_EQ(harbours, (std::vector<NameCount>{{u"Dock", 3}, {u"Harbor", 3}, {u"Harbour", 1}}));

  std::vector<RepeatAlternative> alternatives = {{u"walk", u"", 2}, {u"amble", u"", 2},
                                                 {u"Stroll", u"", 2}, {u"pace", u"", 9}};
  // The score of 9 puts pace first although it was added last. The three words that score 2 then
  // go by code point.
  stableSortBy(alternatives, alternativeScoreOrder);
  EXPECT_EQ(alternatives[0].word, u"pace");
  EXPECT_EQ(alternatives[1].word, u"Stroll");  // upper-case ASCII before lower-case
  EXPECT_EQ(alternatives[2].word, u"amble");

  using ClunkerUntangleEngine::Boundary;
  std::vector<Boundary> boundaries = {{{30, 1}, u";", 4, false}, {{10, 1}, u".", 4, true},
                                      {{50, 1}, u".", 7, false}};
  // The score of 7 outranks the earlier locations. Of the two boundaries that score 4, the one at
  // 10 precedes the one at 30.
  stableSortBy(boundaries, boundaryScoreOrder);
  EXPECT_EQ(boundaries[0].range.location, 50);
  EXPECT_EQ(boundaries[1].range.location, 10);

  std::vector<QuickRescueCandidate> rescues = {{suggestion(u"late", 10), 1},
                                               {suggestion(u"early", 90), 0}};
  // The number beside the suggestion ranks before its location: 0 at location 90 beats 1 at
  // location 10.
  stableSortBy(rescues, quickRescueOrder);
  EXPECT_EQ(rescues[0].suggestion.title, u"early");
}

TEST(ReviewOrderings, TextKeysCompareCanonicallyByCodePoint) {
  // Precomposed and decomposed é are one key.
  EXPECT_EQ(compareReviewTextKeys(u"\u00e9", u"e\u0301"), 0);
  // Case isn't folded: B is U+0042 and a is U+0061, so every ASCII capital sorts before the
  // lower-case letters.
  EXPECT_LT(compareReviewTextKeys(u"B", u"a"), 0);
  // Code-point order, not UTF-16 unit order: U+FFFD sorts before an astral character.
  EXPECT_LT(compareReviewTextKeys(u"\uFFFD", u"\U0001F600"), 0);

  std::vector<WritingReviewSuggestion> empty;
  stableSortBy(empty, punctuationPassOrder);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace wrenloft
