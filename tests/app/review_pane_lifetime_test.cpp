// The review column never outlives the store it shows: the session is retired, replaced or
// closed while Repeats shows a selected row, and the pane goes before its store.

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "app/app_window.h"
#include "app/wrenloft_app.h"
#include "persistence/workspace/workspace_fixture.h"
#include "platform/dictionary/dictionary.h"
#include "platform/ui/testing/fake_clipboard.h"
#include "review/ui/repeated_language_pane.h"
#include "review/ui/writing_review_pane.h"
#include "review/ui/writing_review_pane_factory.h"
#include "store/wrenloft_store.h"
#include "ui/root_view.h"

namespace wrenloft {
namespace {

// Shows a selected row in the Repeats pane of a real window, retires the session by the path the
// parameter names, and checks that the pane is destroyed no later than its store. QPointers watch
// the panes and a weak reference watches the store, since plain pointers could not tell. The
// window is resized straight after the retirement, so a pane left behind would be laid out while
// its store is going. One QApplication serves the whole process and is never deleted.
QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_app_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance =
      qobject_cast<QApplication*>(QCoreApplication::instance()) ?: new QApplication(argc, argv);
  return *instance;
}

// One way for a session to leave the window. retire gets the store on show because closing needs
// its session ID; the new-session path ignores it.
struct RetiringPath {
  const char* name;
  std::function<void(WrenloftApp&, WrenloftStore& shown)> retire;
};

class ReviewPaneLifetimeTest : public testing::WorkspaceFixture, public ::testing::WithParamInterface<RetiringPath> {
 protected:
  void SetUp() override { application(); }
  platform::FakeClipboard clipboard;
};

TEST_P(ReviewPaneLifetimeTest, TheRepeatsPaneGoesBeforeTheStoreItShows) {
  auto app = std::make_unique<WrenloftApp>([this] { return std::make_unique<WrenloftWorkspace>(environment(), true); });
  RootView::Services services{&queue, nullptr, true};
  WritingReviewPaneServices review;
  review.queue = &queue;
  review.repeats.repeats.dictionary = platform::makeSystemDictionary();
  review.repeats.clipboard = &clipboard;
  services.panes.writingReview = makeWritingReviewPaneFactory(std::move(review));
  auto window = std::make_unique<AppWindow>(*app, std::move(services), nullptr);
  window->quitRequested = [&app] { return app->appDelegate().applicationShouldTerminate(); };
  window->showContent();
  window->show();
  settle();
  QApplication::processEvents();
  ASSERT_NE(window->rootView(), nullptr);

  WrenloftStore& store = window->rootView()->store();
  store.showWritingReviewTool(WritingReviewTool::repeats, true);
  // An entry used three times with one occurrence listed, whose length 7 is that of "lantern". Its
  // first field is the ID that the selection and rowFor() below have to match.
  RepeatedLanguageEntry lantern{u"word:lantern", u"lantern", u"", 3, {{{15, 7}, u"The lantern swung."}}};
  lantern.alternatives = {{u"lamp", u"", 1}};
  RepeatedLanguageReport report;
  report.sectionTitle = u"Harbour";
  report.wordEntries = {lantern};
  store.repeatedLanguageReport.set(report);
  store.selectedRepeatedLanguageEntryID.set(std::u16string(u"word:lantern"));
  settle();
  QApplication::processEvents();
  QPointer<WritingReviewPane> pane = dynamic_cast<WritingReviewPane*>(window->rootView()->surface()->rightPane());
  ASSERT_FALSE(pane.isNull());
  QPointer<RepeatedLanguagePane> repeats = dynamic_cast<RepeatedLanguagePane*>(pane->toolPane());
  ASSERT_FALSE(repeats.isNull());
  // Makes sure the row was really built before the session goes.
  ASSERT_NE(repeats->rowFor(u"word:lantern"), nullptr);
  // Taken while the store is certain to be alive. Once retire() has run, store may refer to a
  // destroyed object, so later checks go through this.
  const WeakStoreReference shown = store.weakReference();

  GetParam().retire(*app, store);
  // The window is laid out and shown again before the next turn, as a writer's window would be.
  window->resize(window->width() + 40, window->height() + 30);
  QApplication::processEvents();
  // Either both are there or the pane is gone; a living pane with an expired store is the failure
  // looked for.
  EXPECT_TRUE(pane.isNull() || !shown.expired()) << "while the pane is there, so is its store";
  settle();
  // Deferred deletions are sent explicitly, as processEvents() skips them outside a running event
  // loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  settle();
  EXPECT_TRUE(pane.isNull());
  EXPECT_TRUE(repeats.isNull());
  EXPECT_TRUE(shown.expired()) << "the store went with its last view";

  app->willTerminate();
  // The window was built on *app, so it has to be destroyed first.
  window.reset();
  app.reset();
}

// Runs the test once for each path. The path's name becomes part of the test's name, so it must be
// unique and hold letters and digits alone.
INSTANTIATE_TEST_SUITE_P(
    EveryPath, ReviewPaneLifetimeTest,
    ::testing::Values(RetiringPath{"New", [](WrenloftApp& app, WrenloftStore&) { app.workspace().newSession(); }},
                      RetiringPath{"Close",
                                   [](WrenloftApp& app, WrenloftStore& shown) {
                                     app.workspace().closeSession(shown.sessionID());
                                   }}),
    [](const ::testing::TestParamInfo<RetiringPath>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wrenloft
