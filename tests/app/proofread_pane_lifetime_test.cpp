// The Proofread pane never outlives its store: its cards clear their highlights in the store as
// they go, so the session is closed while a hovered, numbered card shows.

#include <memory>

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "app/app_window.h"
#include "app/shortcuts.h"
#include "app/wrenloft_app.h"
#include "persistence/workspace/workspace_fixture.h"
#include "platform/ui/testing/fake_clipboard.h"
#include "review/ui/proofread_pane.h"
#include "review/ui/review_suggestion_row.h"
#include "review/ui/review_tool_pane_makers.h"
#include "review/ui/writing_review_pane.h"
#include "review/ui/writing_review_pane_factory.h"
#include "store/wrenloft_store.h"
#include "ui/root_view.h"

namespace wrenloft {
namespace {

// Opens a real AppWindow on a workspace, puts one punctuation card into the Proofread pane, hovers
// it and then closes the session. Hovering sets a highlight in the store, so the card has
// something to clear there when it is destroyed. A QPointer to the pane and a weak reference to
// the store then tell which of them is still alive, first after one round of events and again
// after deferred deletions have run.
class ProofreadPaneLifetimeTest : public testing::WorkspaceFixture {
 protected:
  void SetUp() override {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so they are
    // static.
    static int argc = 1;
    static char name[] = "wl_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
  platform::FakeClipboard clipboard;
};

TEST_F(ProofreadPaneLifetimeTest, AHoveredCardGoesBeforeTheStoreWhenTheSessionCloses) {
  auto app = std::make_unique<WrenloftApp>([this] { return std::make_unique<WrenloftWorkspace>(environment(), true); });
  RootView::Services services{&queue, nullptr, true};
  WritingReviewPaneServices review;
  review.queue = &queue;
  review.repeats.clipboard = &clipboard;
  // Has to precede the next line, which moves review into the factory.
  addProofreadFlowSplitsPaneMakers(review.tools, {keyCombination, shortcutText});
  services.panes.writingReview = makeWritingReviewPaneFactory(std::move(review));
  auto window = std::make_unique<AppWindow>(*app, std::move(services), nullptr);
  window->quitRequested = [&app] { return app->appDelegate().applicationShouldTerminate(); };
  window->showContent();
  window->show();
  settle();

  WrenloftStore& store = window->rootView()->store();
  const std::u16string text = u"Well John we should go now.";
  store.commitEditorBody(text, false, false);
  store.editorSelection.set({0, static_cast<std::int64_t>(text.size())});
  store.showWritingReviewTool(WritingReviewTool::fix, false);
  settle();
  ClunkerReport report;
  report.selectedText = text;
  report.selectedRange = {0, static_cast<std::int64_t>(text.size())};
  report.source = ClunkerReportSource::selection;
  // Position 9 with length 0 is an insertion: "Well John" is nine characters long, so the comma
  // lands right after the name.
  report.punctuationSuggestions = {{.id = u"comma", .title = u"Add direct-address comma", .targetRange = {9, 0},
                                    .excerpt = text, .options = {{.id = u"o", .label = u",", .replacement = u","}}}};
  store.clunkerReport.set(report);
  store.isProofreadRefreshPending.set(false);
  settle();
  QApplication::processEvents();
  auto* host = dynamic_cast<WritingReviewPane*>(window->rootView()->surface()->rightPane());
  ASSERT_NE(host, nullptr);
  QPointer<ClunkerFixerPane> pane = dynamic_cast<ClunkerFixerPane*>(host->toolPane());
  ASSERT_FALSE(pane.isNull());
  ASSERT_EQ(pane->suggestionRows().size(), 1u);
  pane->suggestionRows().front()->pointerEntered();
  // Without a highlight the card would have nothing to clear, and the test would prove nothing.
  ASSERT_TRUE(store.writingReviewHoverHighlight.peek());
  // A weak reference, so the test itself does not keep the store alive. After closeSession() the
  // plain reference may dangle and is not used again.
  const WeakStoreReference shown = store.weakReference();

  app->workspace().closeSession(store.sessionID());
  window->resize(window->width() + 40, window->height() + 30);
  QApplication::processEvents();
  EXPECT_TRUE(pane.isNull() || !shown.expired()) << "while the pane is there, so is its store";
  settle();
  // processEvents() alone leaves out objects given to deleteLater() when no event loop is running,
  // so their deletion is asked for by name.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  settle();
  EXPECT_TRUE(pane.isNull());
  EXPECT_TRUE(shown.expired());

  app->willTerminate();
  // The window goes before the application it was built on; its quitRequested also holds a
  // reference to app.
  window.reset();
  app.reset();
}

}  // namespace
}  // namespace wrenloft
