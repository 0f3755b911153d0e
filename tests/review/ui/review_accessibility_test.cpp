// What a screen reader finds in the writing-review column: the tool tabs as page tabs, the
// Repeats rows as list items named by their header and marked selected, every control named, and
// a Proofread pane's cards as list items, each read as its text.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "app/shortcuts.h"
#include "platform/dictionary/testing/fake_dictionary.h"
#include "platform/ui/testing/accessibility_audit.h"
#include "platform/ui/testing/fake_clipboard.h"
#include "review/ui/proofread_pane.h"
#include "review/ui/repeated_language_entry_row.h"
#include "review/ui/repeated_language_pane.h"
#include "review/ui/review_controls.h"
#include "review/ui/review_ui_test_support.h"
#include "store/core/store_test_support.h"
#include "store/wrenloft_store.h"

namespace wrenloft::testing {
namespace {

using platform::auditAccessibility;

// Holds "lantern" at 4, 23 and 59 and "ferry" once at 41, which matches the counts of 3 and 1
// given to the report's entries.
const std::u16string kBody = u"The lantern swung. The lantern fell. The ferry came by the lantern.";

// Finds the word by exact, case-sensitive search and gives each hit its UTF-16 offset and length
// in kBody, such as 4 and 7 for the first "lantern". The excerpt is made up from the word, not cut
// from the body. Searching resumes one unit after a hit, so the loop moves on and ends at npos.
std::vector<RepeatedLanguageOccurrence> occurrencesOf(std::u16string_view word) {
  std::vector<RepeatedLanguageOccurrence> found;
  for (std::size_t at = kBody.find(word); at != std::u16string::npos; at = kBody.find(word, at + 1)) {
    found.push_back({{std::int64_t(at), std::int64_t(word.size())}, u"The " + std::u16string(word) + u"."});
  }
  return found;
}

// Joins the audit's problems into one string, so that comparing it with "" prints every problem
// when the check fails.
std::string problems(const platform::AccessibilityAudit& audit) {
  std::string all;
  for (const std::string& p : audit.problems) all += p + "\n";
  return all;
}

// Qt keeps ownership of the returned interface, so callers use the pointer without deleting it.
QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

TEST(ReviewAccessibilityTest, RepeatsRowsAreSelectableListItemsNamedByTheirHeader) {
  // Qt needs its application object before the first widget is built, so this call comes first.
  reviewTestApplication();
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store = harness.make();
  store->commitEditorBody(kBody, false, false);
  RepeatedLanguageReport report;
  report.sectionTitle = u"Chapter Seven";
  // The second entry has an empty detail text on purpose: its accessible name must then be "ferry,
  // 1", with no blank part between the commas.
  report.wordEntries = {{u"word:lantern", u"lantern", u"3 uses in this section", 3, occurrencesOf(u"lantern")},
                        {u"word:ferry", u"ferry", u"", 1, occurrencesOf(u"ferry")}};
  store->repeatedLanguageReport.set(report);
  platform::FakeClipboard clipboard;
  RepeatsPaneServices services;
  services.repeats.dictionary = std::make_shared<platform::FakeDictionary>();
  services.clipboard = &clipboard;
  RepeatedLanguagePane pane(*store, harness.queue, services);
  pane.resize(380, 900);
  pane.show();
  // The selection is set after the pane is built and shown, so the row has to pick it up as a
  // change in the store.
  store->selectedRepeatedLanguageEntryID.set(std::u16string(u"word:lantern"));
  // Work posted to the harness queue runs here. Before this the pane may not yet reflect the
  // report or the selection.
  harness.queue.runUntilIdle();
  // Objects passed to deleteLater are destroyed by this call. Outside an event loop Qt skips such
  // deletions unless the event type is asked for by name, and widgets awaiting deletion could
  // still turn up in the audit below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Stops the test on a wrong count, since both rows are indexed next.
  ASSERT_EQ(pane.wordRows().size(), 2u);
  RepeatedLanguageEntryRow* lantern = pane.wordRows()[0];
  RepeatedLanguageEntryRow* ferry = pane.wordRows()[1];
  EXPECT_EQ(accessible(lantern)->role(), QAccessible::ListItem);
  EXPECT_EQ(accessible(lantern)->text(QAccessible::Name), "lantern, 3 uses in this section, 3");
  EXPECT_EQ(accessible(ferry)->text(QAccessible::Name), "ferry, 1");
  EXPECT_TRUE(accessible(lantern)->state().selected);
  EXPECT_FALSE(accessible(ferry)->state().selected);
  // The select control inside the row repeats the row's whole name, so a reader landing on the
  // control hears the same thing as on the row.
  EXPECT_EQ(accessible(lantern->parts().select)->text(QAccessible::Name), "lantern, 3 uses in this section, 3");

  const platform::AccessibilityAudit audit = auditAccessibility(&pane);
  EXPECT_EQ(problems(audit), "");
  for (const char* name : {"Previous occurrence", "Next occurrence", "ferry, 1"}) {
    EXPECT_FALSE(audit.named(name).empty()) << name;
  }

  store->selectedRepeatedLanguageEntryID.set(std::u16string(u"word:ferry"));
  harness.queue.runUntilIdle();
  // The rows are fetched from the pane again instead of through the earlier pointers, so the check
  // does not depend on the pane keeping the same row objects.
  EXPECT_FALSE(accessible(pane.wordRows()[0])->state().selected);
  EXPECT_TRUE(accessible(pane.wordRows()[1])->state().selected);
}

// Both controls are driven through their accessibility interfaces: state is read from there and
// presses are sent there, which shows that a screen reader can operate them without a mouse click.
TEST(ReviewAccessibilityTest, ToolTabsAndSegmentsAreTabsAndChoicesWithTheirState) {
  reviewTestApplication();
  WritingReviewTool chosen = WritingReviewTool::repeats;
  WritingReviewToolTabBar bar({WritingReviewTool::repeats, WritingReviewTool::fix},
                              [&](WritingReviewTool t) { chosen = t; });
  bar.setSelection(WritingReviewTool::repeats);
  bar.setActionableCounts({{WritingReviewTool::fix, 4}});
  EXPECT_EQ(accessible(&bar)->role(), QAccessible::PageTabList);
  QAccessibleInterface* repeats = accessible(bar.tabs()[0]);
  QAccessibleInterface* proofread = accessible(bar.tabs()[1]);
  EXPECT_EQ(repeats->role(), QAccessible::PageTab);
  EXPECT_EQ(repeats->text(QAccessible::Name), "Repeats");
  EXPECT_TRUE(repeats->state().selected);
  EXPECT_FALSE(proofread->state().selected);
  // The visible badge has to reach a screen reader too, so its number is given as the tab's
  // description while the name stays the plain title.
  EXPECT_EQ(proofread->text(QAccessible::Description), "4") << "the badge's count";
  proofread->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(chosen, WritingReviewTool::fix);

  // The control keeps no choice of its own here: it asks the first callback which index is
  // selected and reports presses to the second. This variable is captured by reference and so must
  // outlive the control.
  int selected = 1;
  WritingReviewSegmentedControl segments(
      {"Sentence", "Paragraph"}, false, [&](int i) { return i == selected; }, [&](int i) { selected = i; });
  EXPECT_EQ(accessible(segments.segments()[0])->role(), QAccessible::RadioButton);
  EXPECT_FALSE(accessible(segments.segments()[0])->state().checked);
  EXPECT_TRUE(accessible(segments.segments()[1])->state().checked);
  accessible(segments.segments()[0])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Makes the control ask the predicate again after the press has changed the selected index to 0,
  // before the checked state is read.
  segments.refresh();
  EXPECT_TRUE(accessible(segments.segments()[0])->state().checked);
}

// The suggestion replaces the single space at offset 5, between "First" and "one", with a comma.
// That is why the card's preview reads "First,one is here." with no space after the comma.
TEST(ReviewAccessibilityTest, ProofreadCardsAreListItemsReadAsTheirText) {
  reviewTestApplication();
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store = harness.make();
  const std::u16string text = u"First one is here. Second one is here.";
  store->commitEditorBody(text, false, false);
  ClunkerReport report;
  report.selectedText = text;
  report.selectedRange = {0, static_cast<std::int64_t>(text.size())};
  report.source = ClunkerReportSource::currentParagraph;
  report.punctuationSuggestions = {
      {.id = u"id-comma",
       .title = u"Add a comma",
       .targetRange = {5, 1},
       .originalText = u" ",
       .excerpt = u"First one",
       .options = {{.id = u"o", .label = u",", .replacement = u",", .confidence = SentenceStructureConfidence::high}},
       .importance = ReviewImportance::important}};
  store->clunkerReport.set(report);
  ClunkerFixerPane pane(*store, {keyCombination, shortcutText});
  pane.resize(380, 800);
  pane.show();
  harness.queue.runUntilIdle();

  // Every card is a list item, read as its texts.
  std::vector<std::string> items;
  // Walks the tree depth first and notes a list item before going into its children, so the names
  // come out in tree order and a nested list item would be found as well. It is a std::function
  // because the lambda has to call itself by name.
  std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      if (child->role() == QAccessible::ListItem) items.push_back(child->text(QAccessible::Name).toStdString());
      collect(child);
    }
  };
  collect(accessible(&pane));
  // The whole list is compared, so an extra list item anywhere in the pane fails the test just as
  // a missing one does. The first item is the card for the reviewed text, the second the
  // suggestion with its title, its rating and its preview runs joined into one name.
  const std::vector<std::string> expected = {"Current Paragraph, First one is here. Second one is here.",
                                             "Add a comma, Safe Fix, First,one is here. Second one is here."};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(problems(auditAccessibility(&pane)), "");
}

}  // namespace
}  // namespace wrenloft::testing
