// Commands the store hands to the editor and the reports that come back: formatting, text size,
// scroll and preview positions, window readiness and the undo depth.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands_test_support.h"
#include "platform/text/undo_manager.h"
#include "store/store_editor_commands.h"
#include "store/store_keys.h"
#include "store/text_undo_manager.h"

namespace wrenloft {
namespace {

using testing::CommandsHarness;
using Kind = MarkdownCommand::Kind;

// Every test drives a store from the shared fixture and reads the result with peek(). Commands,
// text size and scroll positions are checked as soon as the call returns, while search results and
// undo events arrive as queued work and need harness.settle() before they can be read. The harness
// also supplies the clock, the saved defaults and the recorded telemetry, so time moves only when
// a test moves it. Several tests share one store across table rows, which is why rows reset the
// state they start from.
class EditorCommandsTest : public testing::CommandsTest {};

TEST_F(EditorCommandsTest, FormattingCommandsAreHandedOverAndConfirmedAtOnce) {
  struct Case {
    MarkdownCommand command;
    std::u16string status;
  };
  // Heading levels are held between 1 and 6 and the message names the level after that: 9 is
  // announced as 6 and 0 as 1, while 3 passes unchanged.
  const std::vector<Case> cases = {
      {MarkdownCommand::heading(9), u"Heading 6 Markdown applied."},
      {MarkdownCommand::heading(0), u"Heading 1 Markdown applied."},
      {MarkdownCommand::heading(3), u"Heading 3 Markdown applied."},
      {MarkdownCommand::of(Kind::body), u"Body style applied."},
      {MarkdownCommand::of(Kind::inlineCode), u"Inline code Markdown applied."},
      {MarkdownCommand::of(Kind::table), u"Table Markdown inserted."},
      {MarkdownCommand::of(Kind::horizontalRule), u"Horizontal rule inserted."},
  };
  for (const Case& row : cases) {
    // Read afresh for each row, so the check for id + 1 proves one step per request, however many
    // rows ran before.
    const std::int64_t id = store->pendingMarkdownCommandID.peek();
    store->requestMarkdownCommand(row.command);
    EXPECT_EQ(store->pendingMarkdownCommand.peek(), row.command);
    EXPECT_EQ(store->pendingMarkdownCommandID.peek(), id + 1);
    EXPECT_EQ(store->statusMessage.peek(), row.status);
  }
  // The last row also asked for a horizontal rule, so the pending command keeps an equal value
  // here. The ID alone tells the two requests apart.
  const std::int64_t id = store->pendingMarkdownCommandID.peek();
  store->requestMarkdownCommand(MarkdownCommand::of(Kind::horizontalRule));
  EXPECT_EQ(store->pendingMarkdownCommandID.peek(), id + 1) << "the same command again is applied again";
}

TEST_F(EditorCommandsTest, TextSizeStopsAtTwelveAndSeventyTwoAndNamesTheSize) {
  struct Case {
    double from;
    bool increase;
    double size;
    std::u16string status;
  };
  // Steps are one point and stop at either limit. From 17.5 the stored size becomes 18.5 but the
  // message says 18, so the fraction is kept in the value and dropped from the text.
  const std::vector<Case> cases = {
      {72, true, 72, u"Editor text 72 pt."},
      {12, false, 12, u"Editor text 12 pt."},
      {17.5, true, 18.5, u"Editor text 18 pt."},
      {18, false, 17, u"Editor text 17 pt."},
  };
  for (const Case& row : cases) {
    // Sets the starting size directly, so no row depends on where the one before it ended.
    store->editorFontSize.set(row.from);
    if (row.increase) {
      store->increaseEditorTextSize();
    } else {
      store->decreaseEditorTextSize();
    }
    EXPECT_EQ(store->editorFontSize.peek(), row.size);
    // No settle comes before this, so the default must already be written when the call returns,
    // as the exact size and not the rounded one in the message.
    EXPECT_EQ(harness.defaults().object(store_keys::kEditorFontSize), nlohmann::json(row.size));
    EXPECT_EQ(store->statusMessage.peek(), row.status);
  }
}

TEST_F(EditorCommandsTest, ChangingTheTextSizeSelectsTheActiveMatchAgain) {
  // The query "me" will match at 5 and at 14, each two units long.
  store->commitEditorBody(u"find me, find me", false, false);
  store->searchText.set(u"me");
  harness.settle();
  // The index is set after settling, because arriving search results choose an active match
  // themselves and would overwrite it.
  store->activeSearchMatchIndex.set(1);
  // Selection and scroll flag are cleared, since the search has already selected a match.
  // Otherwise the checks below could pass on what it left behind.
  store->editorSelection.set({0, 0});
  store->pendingEditorSelectionShouldScroll.set(false);
  store->increaseEditorTextSize();
  EXPECT_EQ(store->editorSelection.peek(), (platform::Range16{14, 2}));
  EXPECT_EQ(store->pendingEditorSelection.peek(), (platform::Range16{14, 2}));
  EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek());
  EXPECT_FALSE(store->isShowingFind.peek()) << "the find bar is left as it was";
}

TEST_F(EditorCommandsTest, ScrollReportsAreLimitedAndSmallMovesAreDropped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* behaviour;
    double from;
    double reported;
    double stored;
    bool schedulesAutosave;
  };
  // Infinity gives 0 and not 1, so values that are not finite are sorted out before the limit to 0
  // through 1 applies. The last row moves by 0.0005, too little to be stored.
  const std::vector<Case> cases = {
      {"above one stores one", 0.2, 1.4, 1.0, true},
      {"below zero stores zero", 0.5, -0.2, 0.0, true},
      {"NaN stores zero", 0.5, nan, 0.0, true},
      {"infinity stores zero", 0.5, std::numeric_limits<double>::infinity(), 0.0, true},
      {"a move of 0.0005 changes nothing", 0.5, 0.5005, 0.5, false},
  };
  for (const Case& row : cases) {
    store->editorScrollFraction.set(row.from);
    // Drains whatever setting the start value queued, so that the count taken next changes only
    // through the report itself.
    harness.settle();
    const std::size_t pending = harness.queue().pendingCount();
    store->updateEditorScrollFraction(row.reported);
    EXPECT_EQ(store->editorScrollFraction.peek(), row.stored) << row.behaviour;
    // A stored move adds exactly one queued item, and a dropped move adds none.
    EXPECT_EQ(harness.queue().pendingCount(), pending + (row.schedulesAutosave ? 1 : 0)) << row.behaviour;
    // Gives a scheduled autosave time to come due before the next row. If one were still waiting
    // and merely got replaced, the count would not grow by one.
    harness.advance(1.0);
  }
}

TEST_F(EditorCommandsTest, TheViewportFollowsTheScrollOnlyWhileThePreviewIsShown) {
  // The preview is still hidden, so neither a scroll report nor a direct viewport report may move
  // the viewport from 0.
  store->updateEditorScrollFraction(0.3);
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 0);
  store->updateEditorLiveViewportProgress(0.6, u"scroll");
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 0);

  store->isShowingPreview.set(true);
  store->updateEditorScrollFraction(0.7);
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 0.7);
  // The viewport drops small moves like the scroll does: 0.7005 is only 0.0005 away from 0.7.
  store->updateEditorLiveViewportProgress(0.7005, u"scroll");
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 0.7);
  store->updateEditorLiveViewportProgress(std::numeric_limits<double>::quiet_NaN(), u"scroll");
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 0);
  store->updateEditorLiveViewportProgress(3, u"scroll");
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 1);
}

TEST_F(EditorCommandsTest, ThePreviewSourcePositionIsTheLocationOverTheScrollableSpan) {
  store->commitEditorBody(std::u16string(1000, u'x'), false, false);
  store->updatePreviewSourceProgress(350, u"100-400", false);
  EXPECT_EQ(store->previewSourceProgress.peek(), std::nullopt) << "nothing while the preview is hidden";

  store->isShowingPreview.set(true);
  struct Case {
    const char* behaviour;
    std::optional<std::int64_t> location;
    std::optional<std::u16string> visible;
    std::optional<double> progress;
  };
  // Progress is the location divided by the text length less the visible length, held to at most
  // 1. With 1000 units and 300 visible, 350 / 700 gives 0.5; with an unreadable range nothing is
  // subtracted and 350 / 1000 gives 0.35. When all 1000 units are visible the span is zero, and
  // the result is 0 instead of a division by zero.
  const std::vector<Case> cases = {
      {"a visible range of 300", 350, u"100-400", 0.5},
      {"an unreadable end counts as nothing visible", 350, u"100-x", 0.35},
      {"a location beyond the span gives one", 900, u"100-400", 1.0},
      {"a reversed range counts as nothing visible", 500, u"400-100", 0.5},
      {"one part only counts as nothing visible", 200, u"-400", 0.2},
      {"no location gives none", std::nullopt, u"100-400", std::nullopt},
      {"the whole text visible gives zero", 10, u"0-1000", 0.0},
  };
  for (const Case& row : cases) {
    // A value no row expects, and more than 0.001 away from all of them, so a call that stored
    // nothing would show.
    store->previewSourceProgress.set(0.123);
    store->updatePreviewSourceProgress(row.location, row.visible, false);
    ASSERT_EQ(store->previewSourceProgress.peek().has_value(), row.progress.has_value()) << row.behaviour;
    if (row.progress) {
      EXPECT_DOUBLE_EQ(*store->previewSourceProgress.peek(), *row.progress) << row.behaviour;
    }
  }

  // Brings the value back to 0.5 after the last row left it at 0. One more visible unit then gives
  // 350 / 699, about 0.5007, which is too close to replace it.
  store->updatePreviewSourceProgress(350, u"100-400", false);
  store->updatePreviewSourceProgress(350, u"100-401", false);
  EXPECT_EQ(store->previewSourceProgress.peek(), 0.5) << "a change of 0.001 or less is dropped";

  // The text is exactly as long as the threshold, so the limit itself already counts as long. The
  // stored 0.5 must be cleared, not just left standing.
  store->handleEditorTextChange(std::u16string(WrenloftStore::kLargeTextThreshold, u'y'));
  store->updatePreviewSourceProgress(350, u"100-400", true);
  EXPECT_EQ(store->previewSourceProgress.peek(), std::nullopt) << "a long text is not followed while scrolling";
}

TEST_F(EditorCommandsTest, TheWindowBecomesReadyOnce) {
  store->isWindowReadyForDisplay.set(false);
  harness.queue().manualClock().set(42);
  store->markWindowReadyForDisplay();
  EXPECT_TRUE(store->isWindowReadyForDisplay.peek());
  EXPECT_EQ(store->startupTiming().startupTimingReadyAt, 42);
  // The clock moves on to 50 so that a second call that recorded the time again would be seen.
  harness.queue().manualClock().set(50);
  store->markWindowReadyForDisplay();
  EXPECT_EQ(store->startupTiming().startupTimingReadyAt, 42);
}

TEST_F(EditorCommandsTest, TheUndoDepthFollowsOneAttachedManagerHeldWeakly) {
  auto manager = std::make_unique<testing::RecordingUndoManager>();
  manager->level = 2;
  store->attachUndoManager(manager.get());
  // Attaching the same manager twice must leave one observer per event. Six observers here would
  // mean each event is recorded twice.
  store->attachUndoManager(manager.get());
  EXPECT_EQ(manager->observers.size(), 3u);
  EXPECT_EQ(store->undoManagerObserverTokens().size(), 3u);
  EXPECT_EQ(store->latency().undoDepthTracker, 2) << "recorded at once";

  for (const auto event : {StoreUndoManager::Event::didUndo, StoreUndoManager::Event::didRedo,
                           StoreUndoManager::Event::didOpenGroup}) {
    harness.telemetry->undoDepths.clear();
    // A negative level is recorded as 0. It is set before the event, so the task that runs later
    // finds it.
    manager->level = -4;
    manager->notify(event);
    EXPECT_TRUE(harness.telemetry->undoDepths.empty()) << "recorded in a main-thread task";
    harness.settle();
    EXPECT_EQ(harness.telemetry->undoDepths, std::vector<std::int64_t>{0});
  }

  // A manager destroyed while attached is no longer used, and detaching from it is safe.
  manager->notify(StoreUndoManager::Event::didUndo);
  // The event just sent still has its task in the queue. The manager dies first and settling then
  // runs the task, which must notice that the manager is gone.
  manager.reset();
  harness.settle();
  EXPECT_EQ(store->undoManager(), nullptr);
  store->commitEditorBody(u"text", true, false);
  store->attachUndoManager(nullptr);
  EXPECT_TRUE(store->undoManagerObserverTokens().empty());

  // A store that goes takes its observers off a manager that stays.
  testing::RecordingUndoManager lasting;
  // Declared in the test body, so it outlives the store that is reset next.
  store->attachUndoManager(&lasting);
  store.reset();
  EXPECT_TRUE(lasting.observers.empty());
}

TEST_F(EditorCommandsTest, TheTextViewsUndoManagerReportsItsGroupingLevel) {
  platform::UndoManager textUndo(&harness.queue());
  {
    TextUndoManager adapter(textUndo);
    store->attachUndoManager(&adapter);
    store->attachUndoManager(&adapter);
    // Attaching records the depth at once, so those records are removed before the groups are
    // opened.
    harness.telemetry->undoDepths.clear();
    textUndo.beginUndoGrouping();
    textUndo.beginUndoGrouping();
    harness.settle();
    // Both entries are 2, not 1 and then 2: the records are made in tasks that run once both
    // groups are open, and each reads the level at that time.
    EXPECT_EQ(harness.telemetry->undoDepths, (std::vector<std::int64_t>{2, 2}))
        << "one record per opened group, not one per attachment";

    store->commitEditorBody(u"typed", true, true);
    // Both groups are closed before undoing, so the commit made inside them is taken back as one
    // step and the body is empty again.
    textUndo.endUndoGrouping();
    textUndo.endUndoGrouping();
    textUndo.undo();
    EXPECT_EQ(store->currentEditorBody(), u"");
  }
  // The adapter went first; the store stops using it.
  EXPECT_EQ(store->undoManager(), nullptr);
  // Nothing is checked after this; the step passes if opening a group and settling reach no
  // destroyed adapter.
  textUndo.beginUndoGrouping();
  harness.settle();
}

}  // namespace
}  // namespace wrenloft
