/*
 * Keeps the browser's lasting state and takes it down in order. Construction reads the settings
 * and pins from the defaults, and later changes to them update the observed field and write its
 * key. The website profile is made when first asked for, and so is the history unless one was
 * passed in. A cancel flag, UUID tokens and work handles track what is in flight, and closed views
 * wait in retired_ until a later turn of the main queue.
 */
#include "web/browser/web_companion_session.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/fs/app_paths.h"
#include "platform/settings/defaults.h"
#include "platform/web/web_profile.h"
#include "web/browser/browser_blocking.h"
#include "web/browser/video_clip.h"
#include "web/browser/web_companion_popup.h"
#include "web/browser/web_companion_video_player.h"

namespace wrenloft {

std::string_view toRaw(WebBrowserIdentity identity) {
  return identity == WebBrowserIdentity::safari ? "safari" : "standard";
}

std::optional<WebBrowserIdentity> webBrowserIdentityFromRaw(std::string_view raw) {
  if (raw == "standard") return WebBrowserIdentity::standard;
  if (raw == "safari") return WebBrowserIdentity::safari;
  return std::nullopt;
}

std::shared_ptr<WebCompanionSession> WebCompanionSession::create(Environment environment,
                                                                 std::shared_ptr<WebBrowserBlocking> blocking,
                                                                 std::shared_ptr<WebBrowserHistory> history) {
  // The constructor is private, which rules out std::make_shared. Creating sessions only here
  // keeps each one owned by a shared_ptr, which weak_from_this in retireLater needs.
  return std::shared_ptr<WebCompanionSession>(
      new WebCompanionSession(std::move(environment), std::move(blocking), std::move(history)));
}

WebCompanionSession::WebCompanionSession(Environment environment, std::shared_ptr<WebBrowserBlocking> blocking,
                                         std::shared_ptr<WebBrowserHistory> history)
    : env_(std::move(environment)), blocking_(std::move(blocking)), historyStorage_(std::move(history)) {
  readSettings();
}

WebCompanionSession::~WebCompanionSession() {
  // This sets the flag without waiting for the task; the flag is shared, so a task holding it can
  // still read it after the session is gone.
  if (navigationTask_) *navigationTask_ = true;
  cancelVideoReturn();
  // Unregistering needs the player's view, so it comes before the player is released.
  if (videoPlayer_) blocking_->unregisterWebView(videoPlayer_->webView());
  videoPlayer_.reset();
  // Views hold their delegate as a bare pointer to this session, so it is cleared before anything
  // is destroyed. The popups' weak pointers have already expired here, so a popup that closes
  // during teardown cannot call back.
  for (auto& popup : popups_) popup->webView().setDelegate(nullptr);
  if (webView_) {
    webView_->setPropertyObserver({});
    webView_->setDelegate(nullptr);
  }
  // Page views go before the website data store they use.
  popups_.clear();
  webView_.reset();
  retired_.clear();
}

// Values read here are stored without their write side effects: construction writes no key.
void WebCompanionSession::readSettings() {
  platform::Defaults& defaults = *env_.defaults;
  // A missing or wrongly typed value counts as true; the identity and search engine below likewise
  // fall back to standard and DuckDuckGo when the stored text is unknown.
  const std::optional<nlohmann::json> hides = defaults.object(kHidesControlsKey);
  automaticallyHidesControls_.set(hides && hides->is_boolean() ? hides->get<bool>() : true);
  browserIdentity_.set(defaults.string(kIdentityKey) == std::optional<std::string>("safari")
                           ? WebBrowserIdentity::safari
                           : WebBrowserIdentity::standard);
  const std::optional<std::string> engine = defaults.string(kSearchEngineKey);
  searchEngine_.set(engine ? webSearchEngineFromRaw(*engine).value_or(WebSearchEngine::duckDuckGo)
                           : WebSearchEngine::duckDuckGo);

  const std::optional<std::vector<std::uint8_t>> stored = defaults.data(kPinsKey);
  if (!stored) return;
  const std::optional<std::vector<WebCompanionPin>> decoded = decodePins(*stored);
  // Unreadable data leaves the list empty and the stored bytes untouched until the next savePins.
  if (!decoded) return;
  std::vector<WebCompanionPin> kept;
  std::vector<std::string> seen;
  for (const WebCompanionPin& pin : *decoded) {
    const std::optional<platform::Url> url = normalizedWebsiteAddress(pin.address);
    // Drops pins whose address is no longer accepted, and of several with the same normalized
    // address keeps the first. Only the comparison uses the normalized text; a kept pin retains
    // its stored address.
    if (!url || std::find(seen.begin(), seen.end(), url->text()) != seen.end()) continue;
    seen.push_back(url->text());
    kept.push_back(pin);
  }
  pins_.set(std::move(kept));
}

void WebCompanionSession::setSearchEngine(WebSearchEngine engine) {
  // The callback writes what the field holds, not the argument, so the stored key and the field
  // agree.
  searchEngine_.setForcing(engine, [this] { env_.defaults->setString(kSearchEngineKey, std::string(toRaw(searchEngine_.peek()))); });
}

void WebCompanionSession::setBrowserIdentity(WebBrowserIdentity identity) {
  browserIdentity_.setForcing(identity, [this] {
    env_.defaults->setString(kIdentityKey, std::string(toRaw(browserIdentity_.peek())));
    applyUserAgent();
  });
}

void WebCompanionSession::setAutomaticallyHidesControls(bool hides) {
  automaticallyHidesControls_.setForcing(hides, [this] { env_.defaults->setBool(kHidesControlsKey, automaticallyHidesControls_.peek()); });
}

std::optional<std::string> WebCompanionSession::userAgent() const {
  if (browserIdentity_.peek() == WebBrowserIdentity::safari) return std::string(kSafariUserAgent);
  return std::nullopt;
}

// Every page view of the browser shares the one profile, so its user agent is every view's.
void WebCompanionSession::applyUserAgent() {
  // Without a profile there is nothing to set yet; dataStore() calls this again right after making
  // one, so an identity chosen earlier still takes effect.
  if (dataStore_) dataStore_->setCustomUserAgent(userAgent());
}

platform::WebProfile& WebCompanionSession::dataStore() {
  if (!dataStore_) {
    // makeProfile has no default, unlike makeHistory, and must be set: calling an empty
    // std::function throws.
    dataStore_ = env_.makeProfile();
    applyUserAgent();
  }
  return *dataStore_;
}

std::optional<std::string> WebCompanionSession::engineStartFailure() {
  // An existing profile means the engine was already started, so it is not asked again.
  if (dataStore_ || env_.engine == nullptr) return std::nullopt;
  return env_.engine->startFailure();
}

WebBrowserHistory& WebCompanionSession::history() {
  // A history passed to create() wins, then the environment's factory, then the file in the
  // browser folder. The choice is made once and kept.
  if (!historyStorage_) {
    if (env_.makeHistory) {
      historyStorage_ = env_.makeHistory();
    } else {
      historyStorage_ = WebBrowserHistory::create(
          {.fileURL = platform::AppPaths().browserDirectory() + "/" + WebBrowserHistory::kFileName,
           .capacity = 10'000,
           .mainQueue = env_.mainQueue});
    }
  }
  return *historyStorage_;
}

bool WebCompanionSession::isShowingVideoPage() const {
  return WebCompanionVideoClip::fromAddress(address_.get()).has_value();
}

void WebCompanionSession::addPin(std::string_view title, std::string_view address) {
  const std::optional<platform::Url> url = normalizedWebsiteAddress(address);
  if (!url) {
    setMessage(kPinRefused);
    return;
  }
  const std::vector<WebCompanionPin>& pins = pins_.peek();
  // An address already pinned is ignored without a message, and its pin keeps the old title.
  if (std::any_of(pins.begin(), pins.end(), [&](const WebCompanionPin& pin) { return pin.address == url->text(); })) {
    return;
  }
  std::string name(trimmedWebText(title));
  // A title that trims to nothing is replaced by the host, or by Website when the address has
  // none.
  if (name.empty()) name = url->host() && !url->host()->empty() ? std::string(*url->host()) : "Website";
  pins_.mutate([&](std::vector<WebCompanionPin>& list) {
    list.push_back({platform::Uuid::random(), std::move(name), url->text()});
  });
  savePins();
}

void WebCompanionSession::removePin(const platform::Uuid& id) {
  pins_.mutate([&](std::vector<WebCompanionPin>& list) {
    std::erase_if(list, [&](const WebCompanionPin& pin) { return pin.id == id; });
  });
  savePins();
}

void WebCompanionSession::savePins() {
  try {
    env_.defaults->setData(kPinsKey, encodePins(pins_.peek()));
  } catch (const std::exception&) {
    // A pin list that cannot be encoded leaves the stored one in place.
  }
}

bool WebCompanionSession::browserOwnsKeyboardFocus() const {
  // The floating player counts only while its window is key; focus inside its page view is not
  // asked for.
  if (videoPlayer_ && videoPlayer_->window().isKeyWindow()) return true;
  for (const auto& popup : popups_) {
    if (popup->window().isKeyWindow()) return true;
  }
  if (isEditingBrowserSettings_.peek() || isEditingWebControls_.peek()) return true;
  if (webView_ && webView_->containsKeyboardFocus()) return true;
  return std::any_of(popups_.begin(), popups_.end(),
                     [](const auto& popup) { return popup->webView().containsKeyboardFocus(); });
}

void WebCompanionSession::updateKeyboardFocus() {
  const bool owns = browserOwnsKeyboardFocus();
  // Only a change is written, so calling this repeatedly with the same answer leaves the observed
  // field alone.
  if (owns != hasKeyboardFocus_.peek()) hasKeyboardFocus_.set(owns);
}

void WebCompanionSession::cancelVideoReturn() {
  // Clearing the ID makes isReturningVideo() false before the poll and its timeout are cancelled.
  // Either handle may be empty, so this can be called when no return is running.
  videoReturnID_.reset();
  if (pendingReturnPlayback_) pendingReturnPlayback_->cancel();
  if (returnPlaybackTimeout_) returnPlaybackTimeout_->cancel();
  pendingReturnPlayback_.reset();
  returnPlaybackTimeout_.reset();
}

void WebCompanionSession::retireVideoTokens() {
  // A lifecycle ID remembered from before this call no longer equals the current one, and no
  // pop-out request stays open.
  videoLifecycleID_ = platform::Uuid::random();
  videoRequestID_.reset();
  cancelVideoReturn();
}

void WebCompanionSession::setHostWindow(platform::WeakWindowHandle window) {
  hostWindow_ = std::move(window);
  // An open player moves to the new parent at once; the handle is stored either way for later use.
  if (videoPlayer_) videoPlayer_->attachToParentWindow(hostWindow_);
}

void WebCompanionSession::bringPopupsToFront() {
  for (auto& popup : popups_) popup->window().orderFront();
}

void WebCompanionSession::retireLater(std::shared_ptr<void> object) {
  // The list keeps the object alive until the posted task runs, so a view can be retired from
  // inside its own callback. As shared_ptr<void> it still runs the right destructor. One task
  // empties the whole list: with two objects retired in the same turn, the first task frees both
  // and the second finds nothing.
  retired_.push_back(std::move(object));
  // Held weakly so that a waiting task does not prolong the session, whose destructor clears the
  // list itself.
  std::weak_ptr<WebCompanionSession> weak = weak_from_this();
  env_.mainQueue->post([weak] {
    if (auto session = weak.lock()) session->retired_.clear();
  });
}

}  // namespace wrenloft
