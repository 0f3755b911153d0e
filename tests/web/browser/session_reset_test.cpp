/*
 * Covers the operations that interrupt browsing: suspending, clearing history or website data, and
 * reloading after a filter change. Each test starts one, looks at the state while it is
 * unfinished, then finishes it by hand through a stored callback, `answerPrepare` or `settle`.
 * What counts is what happens to open pages, popups and waiting loads in between, and that a
 * second run cannot start over the first.
 */
#include <gtest/gtest.h>

#include "platform/format/timestamp.h"
#include "web/browser/session_fixture.h"

namespace wrenloft {
namespace {

using testing::SessionFixture;

class SessionResetTest : public ::testing::Test, public SessionFixture {};

TEST_F(SessionResetTest, SuspendCancelsWaitingLoadsPausesAndHidesPopups) {
  auto& main = open("https://example.com");
  openPopup(main, "about:blank");
  session->navigate("https://later.example");
  session->suspend();
  // The coordinator's yes arrives after the suspend; the load count of 1 is the first page alone.
  blocking->answerPrepare(true);
  EXPECT_EQ(main.loads.size(), 1u);  // the waiting request was cancelled
  EXPECT_EQ(main.pauses, 1);
  EXPECT_EQ(engine.views.back()->pauses, 1);
  // Suspending hides the popup window without closing it, so its page is kept.
  EXPECT_FALSE(engine.windows.back()->visible);
  EXPECT_FALSE(engine.windows.back()->closed);
  EXPECT_EQ(blocking->activationCancels, 1);
}

TEST_F(SessionResetTest, ClearingHistoryReturnsToTheStartPage) {
  auto& main = open("https://example.com");
  main.finishLoading("https://example.com/", "Example");
  openPopup(main, "about:blank");
  // The clock passed in stands 60 seconds after the visit, well within the past day, so that visit
  // is removed.
  session->clearHistory(WebHistoryPeriod::day, -platform::kReferenceDateUnixSeconds + 60);  // the visit's time is the epoch
  EXPECT_EQ(session->webView(), nullptr);
  EXPECT_TRUE(session->popups().empty());
  EXPECT_TRUE(engine.windows.back()->closed);
  EXPECT_EQ(session->title(), "Wrenloft Browser");
  EXPECT_EQ(session->address(), "");
  EXPECT_TRUE(session->isClearingHistory());
  session->navigate("https://refused.example");  // loads wait for the clearing run
  EXPECT_TRUE(blocking->prepares.empty());
  session->clearWebsiteData();  // one clearing run at a time
  EXPECT_FALSE(session->isClearingData());
  // The history write is still waiting until this point; running it lets the clearing finish and
  // the notice appear.
  settle();
  EXPECT_FALSE(session->isClearingHistory());
  EXPECT_EQ(session->dataClearingNotice(), "History cleared: past day. Cookies were kept.");
  EXPECT_TRUE(session->history().visits().empty());
  EXPECT_EQ(blocking->registered.size(), 0u);
}

TEST_F(SessionResetTest, ClearingWebsiteDataReportsOnlyWhatHappened) {
  open("https://example.com").finishLoading("https://example.com/");
  // The second round starts without a page, since the first one closed it, and must still report
  // its own result.
  for (bool succeeded : {true, false}) {
    session->clearWebsiteData();
    ASSERT_TRUE(profile->pendingClear);
    EXPECT_TRUE(session->isClearingData());
    EXPECT_EQ(session->webView(), nullptr);
    session->setMessage(std::nullopt);
    // The callback is taken out before it is called, so the assertion on `pendingClear` in the
    // next round can succeed only through a new request.
    std::exchange(profile->pendingClear, nullptr)(succeeded);
    EXPECT_FALSE(session->isClearingData());
    if (succeeded) {
      EXPECT_EQ(session->dataClearingNotice(), WebCompanionSession::kDataCleared);
      EXPECT_EQ(session->message(), WebCompanionSession::kDataClearedMessage);
    } else {
      EXPECT_EQ(session->dataClearingNotice(), "Website data couldn\u2019t be cleared. Please try again.");
      EXPECT_FALSE(session->message());  // no signed-out message after a failed removal
    }
  }
  EXPECT_EQ(session->history().visits().size(), 1u);  // history kept
}

TEST_F(SessionResetTest, ApplyAndReloadReloadsEveryPageUnlessThePageMovedOn) {
  auto& main = open("https://example.com");
  openPopup(main, "about:blank");
  openPopup(main, "https://login.example");
  session->applyBlockingAndReload(false);
  session->applyBlockingAndReload(false);  // single flight
  ASSERT_EQ(blocking->applies.size(), 1u);
  // Taking the list out empties it, so index 0 is the next apply's callback further down.
  std::exchange(blocking->applies, {})[0](true);
  EXPECT_EQ(main.reloads, 1);
  EXPECT_EQ(engine.views[1]->reloads, 1);
  EXPECT_EQ(engine.views[2]->reloads, 1);
  EXPECT_FALSE(blocking->documentReloadPending);
  EXPECT_EQ(blocking->needsReloadUpdates, 1);

  session->applyBlockingAndReload(true);
  EXPECT_TRUE(blocking->lastRollback);
  // The new navigation cancels the reload but not the need for it: the filters did change, so the
  // coordinator is told once that a reload is pending.
  session->navigate("https://new.example");  // the user moves on while the filters apply
  std::exchange(blocking->applies, {})[0](true);
  EXPECT_EQ(main.reloads, 1);
  EXPECT_EQ(blocking->reloadPendingMarks, 1);

  session->applyBlockingAndReload(false);
  // A failed apply changed no filters, so it neither reloads nor marks a reload as pending, yet it
  // must end the applying state.
  std::exchange(blocking->applies, {})[0](false);
  EXPECT_EQ(main.reloads, 1);
  EXPECT_EQ(blocking->reloadPendingMarks, 1);
  EXPECT_FALSE(session->isApplyingBlocking());
}

}  // namespace
}  // namespace wrenloft
