// The floating video player and the session's pop-out and return, over fakes: scripts answer
// when the test says, time is the manual queue's.
#include <gtest/gtest.h>

#include "web/browser/session_fixture.h"
#include "web/browser/web_companion_video_player.h"

namespace wrenloft {
namespace {

using nlohmann::json;

// Two different clips, so a test can tell the video that was popped out from one the page moved to
// later.
constexpr const char* kClip = "dQw4w9WgXcQ";
constexpr const char* kOtherClip = "9bZkp7q19f0";

std::string watch(const std::string& clip) { return "https://www.youtube.com/watch?v=" + clip; }

// Starts each test on a finished page showing `kClip`, so `popOutVideo` has a video to work with.
// A pop-out has two steps: the session asks the page for its playback time, and the answer creates
// the player. Closing mirrors this, with the player's page asked first. The return then polls the
// original page as the manual queue advances.
class VideoPopOut : public ::testing::Test, protected testing::SessionFixture {
 protected:
  VideoPopOut() {
    // Counts how often the session asks for the app to be shown; `showsInApp` is the answer it
    // gets, and a false one stops the return.
    session->setRequestShowInApp([this] {
      ++showRequests;
      return showsInApp;
    });
    page = &open(watch(kClip));
    page->finishLoading(watch(kClip), "A video");
  }

  // Pops out and answers the time query with `seconds`; the new player's page view.
  platform::FakeWebView& popOut(json seconds) {
    session->popOutVideo();
    // No player exists before this answer, so the last view is the player's only after it.
    page->answerScript(std::move(seconds));
    return *engine.views.back();
  }

  // Closes the player by hand with the page's answer `seconds`.
  void closeByHand(json seconds) {
    // The time is asked of the player's view, not of `page`; these helpers assume no view was made
    // after it.
    platform::FakeWebView& playerView = *engine.views.back();
    engine.players.back()->pressClose();
    playerView.answerScript(std::move(seconds));
  }

  // One poll of the return: the clock moves to it and the page answers `reading`.
  void answerPoll(json reading) {
    queue.advance(WebCompanionSession::kReturnPollInterval);
    // Without this check a missing poll would show up as a confusing failure in `answerScript`.
    ASSERT_FALSE(page->evaluations.empty()) << "no poll ran";
    page->answerScript(std::move(reading));
  }

  // A reading that counts as confirmation when `time` is near the target: playing, not seeking and
  // not ended. Tests change single fields to see which of them matter.
  static json position(double time) {
    return {{"state", "position"}, {"time", time},     {"playerTime", time}, {"ready", 4},
            {"paused", false},     {"seeking", false}, {"ended", false}};
  }

  platform::FakeWebView* page = nullptr;
  int showRequests = 0;
  bool showsInApp = true;
};

TEST_F(VideoPopOut, ThePageVideoOpensInThePlayerAtTheWholeSecondItReached) {
  const int pausesBefore = page->pauses;
  platform::FakeWebView& player = popOut(83.9);
  EXPECT_EQ(page->evaluations.size(), 0u);
  ASSERT_EQ(player.loads.size(), 1u);
  // The fraction is cut off, not rounded: 83.9 starts the player at 83.
  EXPECT_NE(player.loads[0].url.find("start=83"), std::string::npos) << player.loads[0].url;
  EXPECT_NE(player.loads[0].url.find(std::string("/embed/") + kClip), std::string::npos);
  EXPECT_TRUE(session->isVideoPoppedOut());
  // The page is paused once when the player takes over, or both would play together.
  EXPECT_EQ(page->pauses, pausesBefore + 1);
  EXPECT_TRUE(engine.players.back()->isKey);
  EXPECT_EQ(blocking->registered.back(), &player);
  // The player must be able to start without a click in its page.
  EXPECT_FALSE(player.configuration().mediaPlaybackRequiresUserGesture);

  // The same video again only brings the player forward.
  session->popOutVideo();
  // No script is waiting, so the session recognised the clip without asking the page for its time
  // again.
  EXPECT_TRUE(page->evaluations.empty());
  EXPECT_EQ(engine.players.size(), 1u);

  // A page without a video starts the player at 0; another clip replaces it without a return.
  page->finishLoading(watch(kOtherClip));
  // A null answer means the page reported no time, and the player starts from the beginning.
  platform::FakeWebView& second = popOut(json());
  EXPECT_NE(second.loads[0].url.find("start=0"), std::string::npos) << second.loads[0].url;
  EXPECT_TRUE(engine.players[0]->closed);
  // Replacing a player is not a return, so the app is not asked to show itself.
  EXPECT_EQ(showRequests, 0);
  EXPECT_TRUE(session->isVideoPoppedOut());
  EXPECT_EQ(engine.players.size(), 2u);
}

TEST_F(VideoPopOut, NavigatingWhileThePageIsAskedOpensNothing) {
  session->popOutVideo();
  // The page changes between the question and the answer, so 12.0 no longer belongs to the video
  // that was asked about and must not open a player.
  page->finishLoading(watch(kOtherClip));
  page->answerScript(12.0);
  EXPECT_TRUE(engine.players.empty());
  EXPECT_FALSE(session->isVideoPoppedOut());

  page->finishLoading("https://example.com/");
  session->popOutVideo();
  EXPECT_EQ(session->message(), std::optional<std::string>(WebCompanionSession::kOpenVideoFirst));
}

// Follows a whole return. The player's page answers 120, the player closes, the app is shown once,
// and polling starts. The first reading says the seek was requested, 120.5 is the first
// confirmation and 121.0 the second, which ends the return without a message.
TEST_F(VideoPopOut, ClosingByHandTwiceReturnsOnceAndTwoConfirmingReadingsEndTheReturn) {
  popOut(10.0);
  platform::FakeWebView& playerView = *engine.views.back();
  engine.players.back()->pressClose();
  engine.players.back()->pressClose();
  ASSERT_EQ(playerView.evaluations.size(), 1u) << "the second request is refused";
  EXPECT_EQ(playerView.evaluations[0].first, WebCompanionVideoPlayer::playbackTimeScript(kClip));
  playerView.answerScript(120.0);
  EXPECT_TRUE(engine.players.back()->closed);
  EXPECT_EQ(showRequests, 1);
  EXPECT_FALSE(session->isVideoPoppedOut());
  EXPECT_TRUE(session->isReturningVideo());
  answerPoll(json{{"state", "requested"}});
  answerPoll(position(120.5));
  EXPECT_TRUE(session->isReturningVideo());
  answerPoll(position(121.0));
  EXPECT_FALSE(session->isReturningVideo());
  EXPECT_FALSE(session->message().has_value());
}

// The target is 100, and two readings in a row must confirm it after the page has reported
// "requested". A reading of 98 is 2 seconds behind and still counts; 97.9 is 2.1 behind and does
// not.
TEST_F(VideoPopOut, ReadingsConfirmOnlyNearTheTargetAndInARow) {
  const struct {
    const char* name;
    std::vector<json> readings;
    bool returned;
  } cases[] = {
      {"two good readings", {json{{"state", "requested"}}, position(99), position(100)}, true},
      {"a reading lagging 2 s", {json{{"state", "requested"}}, position(98), position(98)}, true},
      {"a reading lagging more", {json{{"state", "requested"}}, position(97.9), position(97.9)}, false},
      {"good, bad, good", {json{{"state", "requested"}}, position(100), json{{"state", "waiting"}}, position(100)}, false},
      {"a script error resets", {json{{"state", "requested"}}, position(100), json(), position(100)}, false},
      {"paused but ended", {json{{"state", "requested"}}, [] {
                              json ended = position(100);
                              ended["paused"] = true;
                              ended["ended"] = true;
                              return ended;
                            }(),
                            [] {
                              json ended = position(100);
                              ended["paused"] = true;
                              ended["ended"] = true;
                              return ended;
                            }()},
       true},
      {"positions before the request count nothing", {position(100), position(100)}, false},
  };
  for (const auto& row : cases) {
    session->resumeReturnedVideo(kClip, 100.0);
    for (const json& reading : row.readings) answerPoll(reading);
    EXPECT_EQ(!session->isReturningVideo(), row.returned) << row.name;
    // Ends a return that is still running, and the next line drops its unanswered poll, so the
    // following row answers its own poll and not an old one.
    session->cancelVideoReturn();
    page->evaluations.clear();
  }
}

// Covers two ways a return can fail. A page that stays at "waiting" runs into the time limit and
// the user is told; a page that shows a different video ends the return at once and silently,
// since the user has moved on.
TEST_F(VideoPopOut, AnAdvertisementToTheEndGivesTheMessageAndAnotherVideoEndsSilently) {
  session->resumeReturnedVideo(kClip, 30.0);
  for (int poll = 0; poll < 30; ++poll) answerPoll(json{{"state", "waiting"}});
  // Thirty unanswered seeks are still within the limit; the further advance of 2.5 goes past it.
  EXPECT_TRUE(session->isReturningVideo());
  EXPECT_FALSE(session->message().has_value());
  queue.advance(2.5);
  EXPECT_FALSE(session->isReturningVideo());
  EXPECT_EQ(session->message(), std::optional<std::string>(WebCompanionSession::kVideoNotRestored));

  session->setMessage(std::nullopt);
  page->evaluations.clear();  // the poll the time-out overtook
  session->resumeReturnedVideo(kClip, 30.0);
  answerPoll(json{{"state", "differentVideo"}});
  EXPECT_FALSE(session->isReturningVideo());
  // Goes far beyond the time limit to show that the ended return left no timer that could still
  // set a message.
  queue.advance(10);
  EXPECT_FALSE(session->message().has_value());
}

TEST_F(VideoPopOut, AReturnTheAppCannotShowOrWhosePageMovedOnResumesNothing) {
  showsInApp = false;
  popOut(5.0);
  // The player does close and the app is asked, which is the first of the two show requests
  // counted below, but its refusal leaves nothing to resume.
  closeByHand(json());
  EXPECT_FALSE(session->isReturningVideo());

  // The page moved on during the hand-off: nothing is resumed.
  showsInApp = true;
  popOut(5.0);
  engine.players.back()->pressClose();
  page->finishLoading(watch(kOtherClip));
  // The page left `kClip` while the player was being asked, so the answer closes the player but
  // neither shows the app nor starts a poll.
  engine.views.back()->answerScript(7.0);
  EXPECT_EQ(showRequests, 1) << "the hand-off's context is no longer current";
  EXPECT_TRUE(engine.players.back()->closed);

  // The page moved to another video before the hand-off: the browser is shown, nothing is sought.
  popOut(5.0);
  page->finishLoading(watch(kClip));
  closeByHand(7.0);
  EXPECT_EQ(showRequests, 2);
  EXPECT_FALSE(session->isReturningVideo());
  queue.advance(10);
  EXPECT_FALSE(session->message().has_value());
}

// The main frame must stay on an https embed address of the player's own clip, on either of the
// two YouTube hosts, with a query allowed. Another clip, the watch page, plain http or another
// host is refused. Subframes are judged by kind of address instead: https, about:blank and
// about:srcdoc pass, while data: and other about: addresses do not.
TEST_F(VideoPopOut, ThePlayerStaysOnItsEmbedPage) {
  popOut(1.0);
  WebCompanionVideoPlayer& player = *session->videoPlayer();
  const std::string embed = std::string("https://www.youtube-nocookie.com/embed/") + kClip;
  const struct {
    std::string url;
    bool mainFrame;
    bool allowed;
  } cases[] = {
      {embed + "?start=3&autoplay=1", true, true},
      {std::string("https://www.youtube.com/embed/") + kClip, true, true},
      {std::string("https://www.youtube-nocookie.com/embed/") + kOtherClip, true, false},
      {watch(kClip), true, false},
      {std::string("http://www.youtube-nocookie.com/embed/") + kClip, true, false},
      {std::string("https://example.com/embed/") + kClip, true, false},
      {"https://ads.example/frame", false, true},
      {"about:blank", false, true},
      {"about:srcdoc", false, true},
      {"data:text/html,x", false, false},
      {"about:config", false, false},
  };
  for (const auto& row : cases) {
    const platform::WebNavigationAction action{.url = row.url, .targetIsMainFrame = row.mainFrame};
    EXPECT_EQ(player.decidePolicyForNavigationAction(player.webView(), action) == platform::WebPolicy::allow,
              row.allowed)
        << row.url;
  }
  // The embed address passes the table above, so this refusal comes from the filter change alone.
  blocking->applying = true;
  const platform::WebNavigationAction embedAction{.url = embed};
  EXPECT_EQ(player.decidePolicyForNavigationAction(player.webView(), embedAction), platform::WebPolicy::cancel);
}

TEST_F(VideoPopOut, FailuresShowInThePlayerUntilReloadAndClearingClosesItWithoutAReturn) {
  platform::FakeWebView& playerView = popOut(1.0);
  platform::FakeVideoPlayerWindow& window = *engine.players.back();
  // An interrupted load, 102, is not shown as a failure; the offline error after it is.
  playerView.delegate()->didFailNavigation(playerView, {platform::kWebKitErrorDomain, 102, "interrupted"});
  EXPECT_FALSE(window.statusText.has_value());
  playerView.delegate()->didFailNavigation(playerView, {platform::kURLErrorDomain, -1009, "offline"});
  EXPECT_EQ(window.statusText, std::optional<std::string>(WebCompanionVideoPlayer::kCouldNotLoad));
  window.handlers.reload();
  EXPECT_FALSE(window.statusText.has_value());
  EXPECT_EQ(playerView.loads.size(), 2u);
  // The whole request is compared, so a reload goes back to the same clip and start second as the
  // first load.
  EXPECT_EQ(playerView.loads[1], playerView.loads[0]);

  // Applying filters reloads the player too.
  session->applyBlockingAndReload(false);
  blocking->applies.back()(true);
  // The player repeats its load instead of calling the view's reload, so it is `loads` that grows,
  // from 2 to 3.
  EXPECT_EQ(playerView.loads.size(), 3u);

  // Clearing closes the player at once, without asking its page for a time, so no return begins
  // and the app is not asked to show itself.
  session->clearWebsiteData();
  EXPECT_TRUE(window.closed);
  EXPECT_FALSE(session->isVideoPoppedOut());
  EXPECT_EQ(showRequests, 0);
  settle();
}

}  // namespace
}  // namespace wrenloft
