#include <gtest/gtest.h>

#include "editor_command_test_support.h"
#include "platform/text/qt/accessibility_recorder.h"

namespace wrenloft::testing {
namespace {

using platform::AccessibilityRecorder;
using platform::caretMoved;
using platform::inserted;
using platform::Range16;
using platform::removed;
using platform::TextEventRecord;
using platform::updated;

// What the writer's editor tells a screen reader when its text changes by typing, undo, find's
// Replace All, a review card applied and a restored copy: each change once, where it happened,
// with the text it took away and put in (a whole new text only where it differs).
TEST(EditorAccessibilityTest, EveryWayTheTextChangesIsReported) {
  std::vector<GuardedReport> reports;
  EditorFixture e(u"cat and cat and cat", recordingGuardedReports(reports));
  e.view().setSelectedRange({19, 0});
  AccessibilityRecorder recorder;
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<TextEventRecord> events;
  };
  const std::vector<Step> steps = {
      {"typing", [&] { e.type(u'!'); }, {inserted(19, "!"), caretMoved(20)}},
      {"undo", [&] { e.view().undo(); }, {removed(19, "!"), caretMoved(19)}},
      {"Replace All",
       [&] {
         postEditorText(*e.store, EditorTextCommand::replaceSearchMatches({{0, 3}, {8, 3}, {16, 3}}, u"dog"));
         e.harness.queue.runUntilIdle();
       },
       {updated(16, "cat", "dog"), updated(8, "cat", "dog"), updated(0, "cat", "dog")}},
      {"a review card applied",
       [&] {
         WritingReviewEditCommand edit;
         edit.targetRange = {4, 3};
         edit.expectedText = u"and";
         edit.replacement = u"or";
         postReviewEdit(*e.store, edit);
         e.harness.queue.runUntilIdle();
       },
       {updated(4, "and", "or"), caretMoved(6)}},
      {"a restored copy",
       [&] {
         e.harness.advance(1.0);  // the text reaches the store
         WrenloftDocument document = e.store->document.peek();
         document.body = std::u16string(u"dog or cat and dog");
         e.store->replaceEditorDocument(std::move(document));
         e.harness.advance(1.0);
       },
       {updated(7, "dog", "cat"), caretMoved(0)}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(recorder.take(&e.view()), step.events) << step.name;
  }
  EXPECT_EQ(e.view().string(), u"dog or cat and dog");
}

}  // namespace
}  // namespace wrenloft::testing
