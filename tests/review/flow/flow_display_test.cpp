/*
 * Turns small hand-made reports into display rows and checks what a reader would see: which group
 * a note lands in, where stepping through a row's notes leads, and which title, marker and glyph a
 * row gets. The tests give the notes of a report distinct locations, so an expected location tells
 * which note came back. A row's id combines its group and category, and the pane state files note
 * indexes under that id. The stepping test depends on the order of its calls, because later checks
 * build on the index and selection left by earlier ones.
 */
#include "review/flow/flow_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

using Category = SentenceStructureCategory;
using Confidence = SentenceStructureConfidence;
using Group = SentenceStructureDisplayGroup;

SentenceStructureNote noteOf(Category category, Confidence confidence, std::int64_t location,
                             SentenceStructureAction action = SentenceStructureAction::look) {
  return {.category = category, .confidence = confidence, .action = action, .targetRange = {location, 1}};
}

// Each inner list must hold at least one note, since front() on an empty vector is undefined. Its
// notes should share a category, because the entry takes the first one's.
SentenceStructureReport reportOf(std::vector<std::vector<SentenceStructureNote>> groups) {
  SentenceStructureReport report;
  for (auto& notes : groups) {
    report.entries.push_back({notes.front().category, static_cast<std::int64_t>(notes.size()), notes});
  }
  return report;
}

std::vector<std::u16string> idsOf(const std::vector<SentenceStructureDisplayEntry>& entries) {
  std::vector<std::u16string> ids;
  // Joins id and note count so that one comparison covers both. The count is a single character
  // added to u'0', which reads as a digit only up to nine notes.
  for (const auto& entry : entries) ids.push_back(entry.id() + u":" + std::u16string(1, u'0' + entry.notes.size()));
  return ids;
}

TEST(FlowDisplay, GroupsByConfidenceWithRhythmCategoriesApart) {
  // One category with mixed confidence has to split: the high splices at 1 and 9 form one row and
  // the medium one at 5 another. The long sentence is high too, yet belongs to the rhythm group.
  const SentenceStructureReport report = reportOf({
      {noteOf(Category::commaSplice, Confidence::high, 1), noteOf(Category::commaSplice, Confidence::medium, 5),
       noteOf(Category::commaSplice, Confidence::high, 9)},
      {noteOf(Category::longSentence, Confidence::high, 20)},
      {noteOf(Category::missingComma, Confidence::low, 30)},
      {noteOf(Category::rhythmNote, Confidence::medium, 40)},
  });
  struct Case {
    Group group;
    std::vector<std::u16string> ids;
    // Counts notes, not rows: the stronger group has one row and a count of 2.
    std::int64_t count;
  };
  const std::vector<Case> cases = {
      {Group::stronger, {u"stronger-commaSplice:2"}, 2},
      {Group::worthALook, {u"worthALook-commaSplice:1"}, 1},
      {Group::rhythm, {u"rhythm-longSentence:1", u"rhythm-missingComma:1", u"rhythm-rhythmNote:1"}, 3},
  };
  for (const Case& c : cases) {
    const auto entries = displayEntries(report, c.group);
    EXPECT_EQ(idsOf(entries), c.ids) << static_cast<int>(c.group);
    EXPECT_EQ(displayNoteCount(entries), c.count);
  }
  EXPECT_TRUE(displayEntries(SentenceStructureReport::empty(), Group::stronger).empty());
}

TEST(FlowDisplay, StepsWrapSelectAndSurviveAShrunkReport) {
  // The stronger row holds locations 1, 5 and 9 at indexes 0, 1 and 2; the medium note at 12
  // becomes a row of its own.
  const SentenceStructureReport report = reportOf({
      {noteOf(Category::commaSplice, Confidence::high, 1), noteOf(Category::commaSplice, Confidence::high, 5),
       noteOf(Category::commaSplice, Confidence::high, 9), noteOf(Category::commaSplice, Confidence::medium, 12)},
  });
  // Copies the row out, so it does not depend on the returned list staying alive.
  const auto stronger = displayEntries(report, Group::stronger).front();
  const auto worth = displayEntries(report, Group::worthALook).front();
  SentenceStructurePaneState state;
  EXPECT_EQ(state.displayNoteIndex(stronger), 0);

  // Previous on the first note shows the last; Next on the last shows the first.
  EXPECT_EQ(state.stepDisplayNote(stronger, -1)->targetRange.location, 9);
  // Index 0 minus one wraps to 2, the last of three notes, and the new index is stored.
  EXPECT_EQ(state.displayNoteIndex(stronger), 2);
  // Stepping also selects the row, without a separate select call.
  EXPECT_TRUE(state.isSelected(stronger));
  EXPECT_FALSE(state.isSelected(worth));
  EXPECT_EQ(state.stepDisplayNote(stronger, +1)->targetRange.location, 1);

  // A single note stays at 0 and is handed back each time.
  EXPECT_EQ(state.stepDisplayNote(worth, +1)->targetRange.location, 12);
  EXPECT_EQ(state.displayNoteIndex(worth), 0);
  EXPECT_TRUE(state.isSelected(worth));
  EXPECT_FALSE(state.isSelected(stronger));

  // Selecting keeps the index.
  state.stepDisplayNote(stronger, +1);
  // The row went from index 2 to 0 and then to 1, which is location 5. Stepping the other row in
  // between left this index alone, as indexes are kept per row.
  EXPECT_EQ(state.selectDisplayEntry(stronger)->targetRange.location, 5);
  EXPECT_EQ(state.displayNoteIndex(stronger), 1);

  // A rebuild that leaves fewer notes shows the last one; the stored index stays.
  state.displayNoteIndexes[stronger.id()] = 7;
  auto shrunk = stronger;
  // The copy keeps its group and category and so its id, which makes it read the stored 7. With
  // two notes left, that is held down to index 1.
  shrunk.notes.resize(2);
  EXPECT_EQ(state.displayNoteIndex(shrunk), 1);
  EXPECT_EQ(state.displayNoteIndexes.at(stronger.id()), 7);

  // A row without notes changes nothing.
  SentenceStructureDisplayEntry none{.group = Group::rhythm, .category = Category::clarity};
  // Comparing with a full copy catches a stray index entry as well as a changed selection.
  const SentenceStructurePaneState before = state;
  EXPECT_FALSE(state.stepDisplayNote(none, 1));
  EXPECT_EQ(state, before);
  EXPECT_EQ(state.displayNoteIndex(none), 0);
}

TEST(FlowDisplay, RowTitles) {
  struct Case {
    Category category;
    std::optional<std::u16string> explanation;  // none: no note
    std::u16string title;
  };
  // Clarity rows are titled with the explanation up to its first period, and a period is put back.
  // A question mark does not end the title, and an empty explanation leaves just the period.
  // Without a note, or in another category, the category's own title is used.
  const std::vector<Case> cases = {
      {Category::clarity, u"Too many names here. Try one.", u"Too many names here."},
      {Category::clarity, u"Who is speaking? Unclear.", u"Who is speaking? Unclear."},
      {Category::clarity, u"Hard to follow", u"Hard to follow."},
      {Category::clarity, u"", u"."},
      {Category::clarity, std::nullopt, u"Clarity Notes"},
      {Category::commaSplice, u"Two sentences. Joined.", u"Comma Splices"},
      {Category::semicolonCandidate, std::nullopt, u"Linked Sentence Pairs"},
  };
  for (const Case& c : cases) {
    const SentenceStructureDisplayEntry entry{.category = c.category};
    std::optional<SentenceStructureNote> note;
    if (c.explanation) note = SentenceStructureNote{.category = c.category, .explanation = *c.explanation};
    EXPECT_EQ(sentenceStructureRowTitle(entry, note), c.title);
  }
}

TEST(FlowDisplay, MarkerAndGlyphByConfidenceAndAction) {
  using Action = SentenceStructureAction;
  // The question and look actions share one glyph, so a glyph alone does not identify the action.
  const std::pair<Action, std::u16string_view> glyphs[] = {
      {Action::semicolon, u";"}, {Action::period, u"."}, {Action::question, u"?"}, {Action::comma, u","},
      {Action::colon, u":"},     {Action::delete_, u"\u232B"}, {Action::look, u"?"},
  };
  for (const auto& [action, glyph] : glyphs) {
    EXPECT_EQ(sentenceStructureActionGlyph(noteOf(Category::commaSplice, Confidence::high, 0, action)), glyph);
  }
  EXPECT_EQ(sentenceStructureActionGlyph(std::nullopt), u"");

  // High and medium differ in ink as well as opacity, while low swaps the fill for a ring. Looks
  // are compared whole, so a field left out here must hold its default in the result too.
  const std::pair<std::optional<Confidence>, ConfidenceMarkerLook> markers[] = {
      {Confidence::high, {.fill = ReviewInk::primary, .fillOpacity = 0.74}},
      {Confidence::medium, {.fill = ReviewInk::secondary, .fillOpacity = 0.72}},
      {Confidence::low, {.ring = ReviewInk::secondary, .ringOpacity = 0.55, .ringWidth = 1.2}},
      {std::nullopt, {.fill = ReviewInk::secondary, .fillOpacity = 0.55}},
  };
  for (const auto& [confidence, look] : markers) {
    std::optional<SentenceStructureNote> note;
    if (confidence) note = noteOf(Category::commaSplice, *confidence, 0);
    EXPECT_EQ(confidenceMarkerLook(note), look);
  }
}

}  // namespace
}  // namespace wrenloft
