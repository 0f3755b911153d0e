/*
 * Runs one launch through the store, the editor host and the scroll service, from saved session
 * files to a revealed window. Once the view is shown and the root view has appeared, the saved
 * caret is selected, and the scroll to it completes in later queue turns. Work is spread over the
 * harness queue and Qt's event loop, so both have to be driven in turn. The fraction saved with
 * the session must come out unchanged.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "editor/editor_host.h"
#include "editor/latency_text_view.h"
#include "editor/scroll/editor_scroll.h"
#include "editor/scroll/launch_geometry.h"
#include "editor/scroll/scroll_test_support.h"
#include "editor/store_editor_value.h"
#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/text/undo_manager.h"
#include "store/core/store_test_support.h"

namespace wrenloft {
namespace {

using Range = platform::Range16;

// A store restored from its session files at a saved caret far down a long text, and the
// writer's editor over it in a shown window.
TEST(LaunchEndToEndTest, ARestoredSessionIsRevealedOnceWithTheCaretLineAt45Percent) {
  testing::stylingTestApplication();
  platform::TemporaryFolder folder;
  testing::StoreHarness harness;
  testing::writeSavedSession(harness, folder, testing::linesOfProse(300'000), Range{250'010, 0}, 0.25);
  const std::shared_ptr<WrenloftStore> store = harness.make();
  ASSERT_FALSE(store->isWindowReadyForDisplay.peek());

  int reveals = 0;
  int windowReadyChanges = 0;
  platform::ObservationRegistrar::Subscription readiness =
      store->registrar().observeChanges([&](platform::ObservationPhase phase, platform::PropertyId id) {
        if (phase == platform::ObservationPhase::didChange && id == store->isWindowReadyForDisplay.id()) {
          ++windowReadyChanges;
        }
      });
  std::vector<double> published;
  platform::UndoManager undo{&harness.queue};
  EditorHost::Services services{&harness.queue, &undo, std::make_shared<NoEditorStyling>(),
                                std::make_shared<EditorScroll>()};
  const std::shared_ptr<EditorHost> host = EditorHost::make(
      store->registrar(),
      [&] {
        WrenloftTextEditor value = makeStoreEditorValue(*store);
        // The init-capture copies the original hook before the member is overwritten; the wrapper
        // counts the call and still lets the store show its window.
        value.markWindowReadyForDisplay = [&reveals, mark = value.markWindowReadyForDisplay] {
          ++reveals;
          mark();
        };
        // Replaced, not wrapped, so a published fraction is recorded here and does not pass
        // through the handler the store supplied.
        value.onScrollFractionChange = [&published](double f) { published.push_back(f); };
        return value;
      },
      services);
  host->scrollView()->resize(600, 400);
  host->scrollView()->show();
  store->hasRootViewAppeared.set(true);  // the shell, at the root view's first show
  QApplication::processEvents();
  EXPECT_TRUE(store->isWindowReadyForDisplay.peek());  // revealed with the selection set
  EXPECT_EQ(host->textView()->selectedRange(), (Range{250'010, 0}));

  // At most 100 steps of 0.01 s, one second of queue time, so a launch that never completes fails
  // the assertion below instead of looping forever.
  for (int turn = 0; turn < 100 && !host->coordinator()->launchRestoreCompleted; ++turn) {
    harness.queue.advance(0.01);
    QApplication::processEvents();
  }
  WrenloftTextEditor::Coordinator& c = *host->coordinator();
  ASSERT_TRUE(c.launchRestoreCompleted);
  EXPECT_EQ(host->textView()->selectedRange(), (Range{250'010, 0}));
  const platform::ClipView& clip = *host->textView()->clipView();
  const std::optional<platform::Rect> caret = launchCaretRect(250'010, *host->textView());
  ASSERT_TRUE(caret);
  EXPECT_NEAR((caret->midY() - clip.bounds().minY()) / clip.bounds().height(), 0.45, 0.01);
  EXPECT_TRUE(published.empty());
  EXPECT_EQ(store->editorScrollFraction.peek(), 0.25);

  // The lock passes and the geometry is sane: the launch lets go of the view.
  harness.queue.advance(0.8);
  QApplication::processEvents();
  EXPECT_FALSE(c.launchOwnsScroll(c.now()));
  EXPECT_GE(reveals, 1);
  // The hook may be called more than once, as the looser check on reveals allows, but the store's
  // property may change only the first time.
  EXPECT_EQ(windowReadyChanges, 1);
  readiness.cancel();
  host->dismantle();
}

}  // namespace
}  // namespace wrenloft
