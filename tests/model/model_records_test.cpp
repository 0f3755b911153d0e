/*
 * Checks small model rules and records: which titles count as placeholders, which session
 * documents count as samples, and how editor and latency records compare. The naming functions are
 * called directly on literal texts, while the record tests build values that differ in one field
 * to show what equality and identity depend on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/appearance_mode.h"
#include "model/document_naming.h"
#include "model/editor_commands.h"
#include "model/latency_records.h"
#include "model_test_records.h"

namespace wrenloft {
namespace {

using namespace model_test;

TEST(DocumentNaming, PlaceholderTitles) {
  struct Case {
    std::u16string title;
    bool placeholder;
  };
  // Surrounding whitespace is ignored for Untitled, but case counts. New must be followed by
  // exactly one space and nothing but digits, where any Unicode digit will do, such as the
  // Arabic-Indic three.
  const std::vector<Case> cases = {
      {u"Untitled", true},   {u"  Untitled \n", true}, {u"New 12", true},     {u"New \u0663", true},
      {u"untitled", false},  {u"New ", false},         {u"New 12a", false},   {u"Untitled 2", false},
      {u"New  12", false},   {u"new 12", false},       {u"Chapter", false},   {u"", false},
  };
  for (const auto& c : cases) {
    // Narrowing each UTF-16 unit to a char is good enough for a failure message; U+0663 would show
    // as the byte 0x63.
    EXPECT_EQ(isPlaceholderDocumentTitle(c.title), c.placeholder) << std::string(c.title.begin(), c.title.end());
  }
}

TEST(DocumentNaming, SampleSessionDocuments) {
  auto snapshot = [](std::u16string body) {
    WrenloftDocumentSnapshot s;
    s.body = std::move(body);
    return s;
  };
  // The body is compared after its whitespace is collapsed, so this one reads as Local body, and
  // notes holding just whitespace count as empty.
  EXPECT_TRUE(isTestFixtureSessionDocument(u"Any", u"  Local   \n body ", u" \n", {}));
  EXPECT_FALSE(isTestFixtureSessionDocument(u"Any", u"Local body", u"a note", {}));
  EXPECT_FALSE(isTestFixtureSessionDocument(u"Any", u"Local body!", u"", {}));
  // A blank body is not enough by itself. With snapshots, as in the next two checks, it qualifies
  // when they all hold sample text, and one snapshot of real work rules it out.
  EXPECT_FALSE(isTestFixtureSessionDocument(u"Any", u"  ", u"", {}));
  EXPECT_TRUE(isTestFixtureSessionDocument(u"Any", u"  ", u"", {snapshot(u"Body"), snapshot(u"# Scene\nBecause she was late she ran.")}));
  EXPECT_FALSE(isTestFixtureSessionDocument(u"Any", u"", u"", {snapshot(u"Body"), snapshot(u"Real work")}));
  EXPECT_FALSE(isTestFixtureSessionDocument(u"Any", u"Real work", u"", {snapshot(u"Body")}));

  // Runs of whitespace, including the paragraph separator U+2029, become one space, and the ends
  // are trimmed.
  EXPECT_EQ(collapsedWhitespaceText(u"\t a \n\n b\u2029c  "), u"a b c");
  EXPECT_EQ(collapsedWhitespaceText(u" \r\n "), u"");
}

TEST(EditorCommands, RecordsCompareFieldByFieldAndSegmentsHaveStableIdentities) {
  WritingReviewHoverHighlight plain{{4, 2}, std::nullopt};
  WritingReviewHoverHighlight focused{{4, 2}, platform::Range16{5, 1}};
  EXPECT_NE(plain, focused);

  WritingReviewChangeSegment a{12, u"word", WritingReviewChangeRole::inserted};
  WritingReviewChangeSegment b{12, u"word", WritingReviewChangeRole::inserted};
  WritingReviewChangeSegment removed{12, u"word", WritingReviewChangeRole::removed};
  // Separately built but equal segments share an id, so it depends on content and not on the
  // object. The role is part of it, which keeps inserted and removed text at the same position
  // apart.
  EXPECT_EQ(a.id(), b.id());
  EXPECT_NE(a.id(), removed.id());
  EXPECT_TRUE(a.id().starts_with("12-inserted-"));
  EXPECT_TRUE((WritingReviewChangeSegment{-1, u"...", WritingReviewChangeRole::unchanged}.id().starts_with("-1-unchanged-")));

  auto replaceAll = EditorTextCommand::replaceSearchMatches({{1, 2}, {5, 2}}, u"x");
  EXPECT_EQ(replaceAll.kind, EditorTextCommand::Kind::replaceSearchMatches);
  EXPECT_EQ(replaceAll.ranges.size(), 2u);
  EXPECT_EQ(MarkdownCommand::heading(2).headingLevel, 2);
}

TEST(AppearanceAndLatency, RawValuesAndNumericEquality) {
  EXPECT_EQ(appAppearanceModeFromRaw("dark"), AppAppearanceMode::dark);
  EXPECT_EQ(appAppearanceModeFromRaw("Dark"), std::nullopt);
  EXPECT_EQ(toRaw(LatencyKeyClass::return_), "return");
  EXPECT_EQ(latencyKeyClassFromRaw("delete"), LatencyKeyClass::delete_);
  EXPECT_EQ(latencyStylePassScopeFromRaw("visible"), LatencyStylePassScope::visible);

  LatencySample sample;
  sample.id = uuid("77777777-8888-4999-8AAA-BBBBBBBBBBBB");
  LatencySample other = sample;
  EXPECT_EQ(sample, other);
  other.id = uuid("77777777-8888-4999-8AAA-BBBBBBBBBBBC");
  EXPECT_NE(sample, other) << "samples differing only in id";
  LatencySample withNaN = sample;
  // NaN never equals itself, so a field-by-field comparison fails even on the same object. Code
  // that looks for changes by comparing samples would see one here each time.
  withNaN.keyDownMS = std::nan("");
  EXPECT_NE(withNaN, withNaN) << "a NaN field makes a record unequal even to itself";
}

}  // namespace
}  // namespace wrenloft
