// The session's side of the floating video player: popping the page's video out at the second it
// reached, handing it back when the player closes by hand, and opening videos and pages in the
// default browser.
#include <charconv>
#include <cmath>

#include "platform/core/main_queue.h"
#include "platform/web/web_profile.h"
#include "web/browser/browser_blocking.h"
#include "web/browser/video_clip.h"
#include "web/browser/web_companion_session.h"
#include "web/browser/web_companion_video_player.h"

namespace wrenloft {
namespace {

// Reads the first video element in the page; a page without one answers 0.
constexpr const char* kPopOutTimeQuery = "document.querySelector('video')?.currentTime ?? 0";
// 2^63: a target at or past it is no target.
constexpr double kLargestTarget = 9223372036854775808.0;

// Drops a missing, non-finite, negative or too large position. Zero is kept and means a seek to
// the start, while no value means playing without a seek.
std::optional<double> usableTarget(std::optional<double> seconds) {
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds >= kLargestTarget) return std::nullopt;
  return seconds;
}

// The shortest decimal text that reads back as the same double.
std::string numberLiteral(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // A failed conversion gives the script's null, which it treats as no target.
  return error == std::errc() ? std::string(buffer, end) : "null";
}

// A missing or non-boolean entry matches neither true nor false, so an incomplete answer cannot
// pass as a confirmation.
bool isFlag(const nlohmann::json& record, const char* key, bool value) {
  const auto found = record.find(key);
  return found != record.end() && found->is_boolean() && found->get<bool>() == value;
}

// An absent entry and one of another type both give no value, where a plain get would throw on a
// wrong type.
std::optional<double> numberIn(const nlohmann::json& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

}  // namespace

// Builds the script for one poll. With request set it seeks, starts playback and answers
// 'requested'; without it, it only reports the position. 'waiting' covers a player that is not
// ready, an ad or missing metadata, and leads to another poll, while 'differentVideo' ends the
// return. The clip goes between quotes without escaping, so it must have the form fromUrl accepts:
// letters, digits, '-' and '_'.
std::string WebCompanionSession::returnPlaybackScript(const std::string& clip, std::optional<double> target,
                                                       bool request) {
  // Joins the quoted hosts with commas to form the body of a script array, as in 'a','b'.
  std::string hosts;
  for (std::string_view host : kVideoWatchHosts) {
    if (!hosts.empty()) hosts += ",";
    hosts += "'" + std::string(host) + "'";
  }
  return "(() => {\n"
         "    const u = new URL(location.href);\n"
         "    const id = u.searchParams.get('v') || u.pathname.split('/').filter(Boolean).pop();\n"
         "    if (u.protocol !== 'https:' || ![" + hosts + "].includes(u.hostname) || id !== '" + clip +
         "') return {state:'differentVideo'};\n"
         "    const p = document.getElementById('movie_player');\n"
         "    if (!p || typeof p.seekTo !== 'function' || typeof p.playVideo !== 'function' || typeof p.getCurrentTime "
         "!== 'function') return {state:'waiting'};\n"
         "    const data = p.getVideoData?.();\n"
         "    if (data?.video_id && data.video_id !== '" + clip + "') return {state:'differentVideo'};\n"
         "    if (p.classList.contains('ad-showing') || p.classList.contains('ad-interrupting')) return {state:'waiting'};\n"
         "    const v = p.querySelector('video');\n"
         "    if (!v || v.readyState < 1) return {state:'waiting'};\n"
         "    const target = " + (target ? numberLiteral(*target) : std::string("null")) + ";\n"
         "    try {\n"
         "        if (" + (request ? "true" : "false") + ") {\n"
         "            if (target !== null) p.seekTo(target, true);\n"
         "            // An ended video should stay at its end instead of restarting.\n"
         "            if (!(target !== null && Number.isFinite(v.duration) && target >= v.duration)) p.playVideo();\n"
         "            return {state:'requested'};\n"
         "        }\n"
         "        return {state:'position', time:v.currentTime, playerTime:p.getCurrentTime(), ready:v.readyState,\n"
         "            paused:v.paused, seeking:v.seeking, ended:v.ended || (target !== null && "
         "Number.isFinite(v.duration) && target >= v.duration)};\n"
         "    } catch { return {state:'waiting'}; }\n"
         "})()";
}

// Goes by the published address. The asynchronous steps of pop-out and return repeat this check,
// because the page can move on while they wait.
bool WebCompanionSession::isShowingClip(const std::string& clip) const {
  const std::optional<WebCompanionVideoClip> shown = WebCompanionVideoClip::fromAddress(address_.peek());
  return shown && shown->id == clip;
}

// Gives up a return still in progress, then asks the page for its position; the player opens only
// when the answer arrives and still fits.
void WebCompanionSession::popOutVideo() {
  cancelVideoReturn();
  const std::optional<WebCompanionVideoClip> clip = WebCompanionVideoClip::fromAddress(address_.peek());
  if (isClearing() || blocking_->isApplying() || !webView_ || !clip) {
    setMessage(kOpenVideoFirst);
    return;
  }
  // The same clip is already in the player, so its window comes forward and the page is paused
  // instead of opening a second player.
  if (videoPlayer_ && videoPlayer_->clip() == clip->id) {
    webView_->pauseAllMedia();
    videoPlayer_->window().makeKeyAndOrderFront();
    return;
  }
  // The request token outdates an answer when a newer pop-out starts, and the lifecycle token does
  // so when the video tokens are retired. The view pointer is only compared in the callback.
  const platform::Uuid request = platform::Uuid::random();
  videoRequestID_ = request;
  const platform::Uuid lifecycle = videoLifecycleID_;
  platform::WebView* view = webView_.get();
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  view->evaluate(kPopOutTimeQuery, [weak, view, request, lifecycle, id = clip->id](std::optional<nlohmann::json> answer) {
    auto session = weak.lock();
    // A newer pop-out, a navigation or another page makes this answer stale.
    if (!session || session->webView_.get() != view || session->videoRequestID_ != request ||
        session->videoLifecycleID_ != lifecycle || !session->isShowingClip(id)) {
      return;
    }
    session->videoRequestID_.reset();
    // A failed evaluation or an answer that is not a number starts the video from the beginning.
    const double start = answer && answer->is_number() ? answer->get<double>() : 0;
    session->openPlayer(id, start);
  });
}

// Needs a main view, which popOutVideo's callback has just checked. The callbacks hold the session
// weakly, because the session owns the player and a strong reference would form a cycle.
void WebCompanionSession::openPlayer(const std::string& clip, double startSeconds) {
  // Must come before videoPlayerToken_ is replaced: onClose of the old player compares its own
  // token and would otherwise skip the cleanup.
  closeVideoPlayer();
  // The player uses the page's profile, so both work with the same website data.
  platform::WebProfile* profile = webView_->configuration().profile;
  platform::WebViewConfiguration configuration;
  blocking_->configureWebViewConfiguration(configuration, profile ? *profile : dataStore());
  const platform::Uuid token = platform::Uuid::random();
  videoPlayerToken_ = token;
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  WebCompanionVideoPlayer::Callbacks callbacks{
      .onPageNavigation =
          [weak] {
            // A navigation inside the player also counts as browser navigation, because
            // applyBlockingAndReload reloads the player along with the pages.
            if (auto session = weak.lock()) session->browserNavigationID_ = platform::Uuid::random();
          },
      .canNavigate =
          [weak] {
            auto session = weak.lock();
            return session && !session->blocking_->isApplying();
          },
      .captureReturnContext =
          [weak] {
            auto session = weak.lock();
            // With the session gone, a fresh token stands for a context that matches nothing.
            return session ? session->videoLifecycleID_ : platform::Uuid::random();
          },
      .isReturnContextCurrent =
          [weak](const platform::Uuid& context) {
            auto session = weak.lock();
            return session && session->videoLifecycleID_ == context;
          },
      .openInBrowser =
          [weak, clip] {
            if (auto session = weak.lock()) session->openVideoInDefaultBrowser(clip);
          },
      .onReturnToWeb =
          [weak, clip](std::optional<double> seconds) {
            if (auto session = weak.lock()) session->resumeReturnedVideo(clip, seconds);
          },
      .onClose =
          [weak, token] {
            auto session = weak.lock();
            // A late close from an earlier player must not take down the current one, hence the
            // token check.
            if (!session || !session->videoPlayer_ || session->videoPlayerToken_ != token) return;
            session->blocking_->unregisterWebView(session->videoPlayer_->webView());
            // The player is still running its close: it goes on a later turn.
            session->retireLater(std::move(session->videoPlayer_));
            session->videoPlayer_.reset();
            session->isVideoPoppedOut_.set(false);
          },
  };
  videoPlayer_ = std::make_shared<WebCompanionVideoPlayer>(std::move(configuration), std::move(callbacks), clip,
                                                           hostWindow_, *env_.engine, *env_.mainQueue);
  blocking_->registerWebView(videoPlayer_->webView());
  isVideoPoppedOut_.set(true);
  // Keeps the page and the player from sounding at the same time.
  webView_->pauseAllMedia();
  const std::string referer =
      env_.refererIdentifier.empty() ? std::string(kFallbackRefererIdentifier) : env_.refererIdentifier;
  videoPlayer_->load(WebCompanionVideoClip{clip}.embedRequest(startSeconds, referer));
}

// The pointer is not cleared here: onClose unregisters the view, retires the player and updates
// the published flag.
void WebCompanionSession::closeVideoPlayer() {
  if (videoPlayer_) videoPlayer_->close();
}

// Pauses the player first, so the video does not play in two places. The address is the ordinary
// watch page and carries no start time.
void WebCompanionSession::openVideoInDefaultBrowser(const std::string& clip) {
  if (videoPlayer_) videoPlayer_->webView().pauseAllMedia();
  const std::optional<platform::Url> url = normalizedWebsiteAddress(WebCompanionVideoClip{clip}.watchAddress());
  if (!url) {
    setMessage(kOpenWebsiteFirst);
  } else if (!env_.openExternal || !env_.openExternal(url->text())) {
    setMessage(kDefaultBrowserRefused);
  }
}

// Goes ahead only if the host agrees to show the app and the page still shows the clip. Two timers
// then run: one polls the page player, the other limits the whole attempt.
void WebCompanionSession::resumeReturnedVideo(const std::string& clip, std::optional<double> seconds) {
  if (!requestShowInApp_ || !requestShowInApp_()) return;
  if (!webView_ || !isShowingClip(clip)) return;
  cancelVideoReturn();
  const platform::Uuid id = platform::Uuid::random();
  // Both timers and the polls carry this id, so leftovers from an earlier return recognise that
  // they are out of date.
  videoReturnID_ = id;
  platform::WebView* view = webView_.get();
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  returnPlaybackTimeout_ = env_.mainQueue->postAfter(kReturnTimeout, [weak, id, view, clip] {
    auto session = weak.lock();
    if (!session || session->videoReturnID_ != id) return;
    session->cancelVideoReturn();
    // The message appears only if the same view still shows the clip; after a move to another page
    // it would make no sense.
    if (session->webView_.get() == view && session->isShowingClip(clip)) session->setMessage(kVideoNotRestored);
  });
  ReturnPlayback state{clip, usableTarget(seconds), std::nullopt, 0};
  pendingReturnPlayback_ = env_.mainQueue->postAfter(kReturnPollInterval, [weak, id, state] {
    if (auto session = weak.lock()) session->pollReturn(id, state);
  });
}

// The state travels by value from poll to poll. Until requestedAt is set, each poll asks for
// playback again; afterwards the polls only read the position.
void WebCompanionSession::pollReturn(const platform::Uuid& id, ReturnPlayback state) {
  if (videoReturnID_ != id || !webView_ || !isShowingClip(state.clip)) return;
  pendingReturnPlayback_.reset();
  platform::WebView* view = webView_.get();
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  view->evaluate(returnPlaybackScript(state.clip, state.target, !state.requestedAt),
                 [weak, id, view, state](std::optional<nlohmann::json> answer) {
                   auto session = weak.lock();
                   if (!session || session->webView_.get() != view) return;
                   session->readReturn(id, state, answer);
                 });
}

// Weighs one answer and either ends the return or schedules the next poll. A failed evaluation or
// malformed answer leaves the reading empty and is treated like 'waiting', so the loop relies on
// the timeout from resumeReturnedVideo for its end.
void WebCompanionSession::readReturn(const platform::Uuid& id, ReturnPlayback state,
                                     const std::optional<nlohmann::json>& answer) {
  if (videoReturnID_ != id || !webView_ || !isShowingClip(state.clip)) return;
  const bool isRecord = answer && answer->is_object();
  const std::string reading =
      isRecord && answer->contains("state") && (*answer)["state"].is_string() ? (*answer)["state"].get<std::string>() : "";
  if (reading == "differentVideo") {
    cancelVideoReturn();
    return;
  }
  const double now = env_.mainQueue->clock().now();
  if (reading == "requested") state.requestedAt = now;
  bool confirms = false;
  if (reading == "position" && state.requestedAt) {
    const std::optional<double> time = numberIn(*answer, "time");
    const std::optional<double> playerTime = numberIn(*answer, "playerTime");
    const std::optional<double> ready = numberIn(*answer, "ready");
    // Ready must be a whole number above 1, meaning the element has data for the current position.
    // Playback must not be seeking, and must be running or at its end.
    confirms = time && playerTime && ready && std::floor(*ready) == *ready && *ready > 1 &&
               isFlag(*answer, "seeking", false) && (isFlag(*answer, "paused", false) || isFlag(*answer, "ended", true));
    if (confirms && state.target) {
      // Allows two seconds either side plus the time played since the request. With a target of
      // 100 and 3 seconds elapsed, positions from 98 to 105 pass.
      const double low = *state.target - 2;
      const double high = *state.target + (now - *state.requestedAt) + 2;
      // The video element and the page's player must both lie in the range; one of them out of
      // step is enough to withhold the confirmation.
      for (double value : {*time, *playerTime}) {
        if (!std::isfinite(value) || value < low || value > high) confirms = false;
      }
    }
  }
  // Two confirmations in a row are needed, and a miss starts the count again: yes, no, yes, yes
  // succeeds on the fourth reading.
  state.confirmations = confirms ? state.confirmations + 1 : 0;
  if (state.confirmations > 1) {
    cancelVideoReturn();
    return;
  }
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  pendingReturnPlayback_ = env_.mainQueue->postAfter(kReturnPollInterval, [weak, id, state] {
    if (auto session = weak.lock()) session->pollReturn(id, state);
  });
}

}  // namespace wrenloft
