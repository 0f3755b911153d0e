#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/observable.h"
#include "platform/core/observation_registrar.h"
#include "platform/core/work_item.h"
#include "platform/format/uuid.h"
#include "platform/window/window_handle.h"
#include "platform/web/web_view.h"
#include "web/browser/browser_history.h"
#include "web/browser/web_companion_pin.h"
#include "web/browser/website_address.h"

namespace wrenloft {

namespace platform {
class Defaults;
class MainQueue;
class WallClock;
class WebProfile;
}  // namespace platform

class WebBrowserBlocking;
class WebCompanionPopup;
class WebCompanionVideoPlayer;

// Which user agent the browser's pages send.
enum class WebBrowserIdentity { standard, safari };
std::string_view toRaw(WebBrowserIdentity identity);
std::optional<WebBrowserIdentity> webBrowserIdentityFromRaw(std::string_view raw);

// The application's one embedded browser: the current page view with its address, title and
// loading state, the pins, the search engine and identity settings, the sign-in popups, the history
// and the link to content blocking. Main thread only; delayed work holds it weakly.
class WebCompanionSession : public std::enable_shared_from_this<WebCompanionSession>,
                            public platform::WebViewDelegate {
 public:
  struct Environment {
    platform::Defaults* defaults = nullptr;
    platform::MainQueue* mainQueue = nullptr;
    platform::WebEngine* engine = nullptr;
    const platform::WallClock* wallClock = nullptr;  // visit times; default: the system clock
    // Opens an address in the default browser; false when the system refused.
    std::function<bool(const std::string& address)> openExternal;
    // The website data store, made on first use.
    std::function<std::unique_ptr<platform::WebProfile>()> makeProfile;
    // The history store, made on first use; default: History.json in the browser folder.
    std::function<std::shared_ptr<WebBrowserHistory>()> makeHistory;
    // The date one calendar month back; default: the user's calendar.
    WebBrowserHistory::MonthBefore monthBefore;
    // The application's identifier the video site sees as the referrer; default: the fallback.
    std::string refererIdentifier;
  };

  static constexpr const char* kStartTitle = "Wrenloft Browser";
  static constexpr const char* kSafariUserAgent =
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 "
      "Safari/605.1.15 WrenloftBrowser";
  static constexpr const char* kWebsiteDataStoreIdentifier = "D0287A7C-2389-4D71-BA86-20929B58EC75";
  static constexpr const char* kHidesControlsKey = "web.automaticallyHidesControls.v1";
  static constexpr const char* kIdentityKey = "web.browserIdentity.v1";
  static constexpr const char* kSearchEngineKey = "web.searchEngine.v1";
  static constexpr const char* kPinsKey = "web.pinnedLinks.v1";
  static constexpr std::size_t kMaximumPopups = 3;

  static std::shared_ptr<WebCompanionSession> create(Environment environment, std::shared_ptr<WebBrowserBlocking> blocking,
                                                     std::shared_ptr<WebBrowserHistory> history = nullptr);
  ~WebCompanionSession() override;
  WebCompanionSession(const WebCompanionSession&) = delete;
  WebCompanionSession& operator=(const WebCompanionSession&) = delete;

  platform::ObservationRegistrar& registrar() { return registrar_; }
  WebBrowserBlocking& blocking() { return *blocking_; }

  // Observed fields.
  platform::WebView* webView() const { return webView_.get(); }
  const std::string& title() const { return title_.get(); }
  const std::string& address() const { return address_.get(); }
  bool isLoading() const { return isLoading_.get(); }
  double progress() const { return progress_.get(); }
  bool canGoBack() const { return canGoBack_.get(); }
  bool canGoForward() const { return canGoForward_.get(); }
  const std::vector<WebCompanionPin>& pins() const { return pins_.get(); }
  bool isClearingData() const { return isClearingData_.get(); }
  bool isClearingHistory() const { return isClearingHistory_.get(); }
  const std::optional<std::string>& dataClearingNotice() const { return dataClearingNotice_.get(); }
  WebSearchEngine searchEngine() const { return searchEngine_.get(); }
  WebBrowserIdentity browserIdentity() const { return browserIdentity_.get(); }
  bool automaticallyHidesControls() const { return automaticallyHidesControls_.get(); }
  const std::optional<std::string>& message() const { return message_.get(); }
  bool isEditingWebControls() const { return isEditingWebControls_.get(); }
  bool isEditingBrowserSettings() const { return isEditingBrowserSettings_.get(); }
  bool hasKeyboardFocus() const { return hasKeyboardFocus_.get(); }
  bool isVideoPoppedOut() const { return isVideoPoppedOut_.get(); }

  // Settings: every assignment writes its key (and the identity sets the user agent again).
  void setSearchEngine(WebSearchEngine engine);
  void setBrowserIdentity(WebBrowserIdentity identity);
  void setAutomaticallyHidesControls(bool hides);
  void setMessage(std::optional<std::string> message) { message_.set(std::move(message)); }
  void setEditingWebControls(bool editing) { isEditingWebControls_.set(editing); }
  void setEditingBrowserSettings(bool editing) { isEditingBrowserSettings_.set(editing); }

  // The application's side: whether the browser could be shown in its window (after a video
  // returns), and the window that shows the browser (a floating player's parent).
  void setRequestShowInApp(std::function<bool()> handler) { requestShowInApp_ = std::move(handler); }
  void setHostWindow(platform::WeakWindowHandle window);
  const platform::WeakWindowHandle& hostWindow() const { return hostWindow_; }

  // Unobserved state.
  const platform::Uuid& navigationID() const { return navigationID_; }
  const platform::Uuid& browserNavigationID() const { return browserNavigationID_; }
  const platform::Uuid& videoLifecycleID() const { return videoLifecycleID_; }
  bool isNavigating() const { return navigationTask_ != nullptr; }
  bool isApplyingBlocking() const { return blockingApplyRunning_; }
  const std::vector<std::unique_ptr<WebCompanionPopup>>& popups() const { return popups_; }
  // The website data store, made on first use (which starts the engine: see engineStartFailure).
  platform::WebProfile& dataStore();
  bool hasDataStore() const { return dataStore_ != nullptr; }
  // The history store, made on first use.
  WebBrowserHistory& history();
  bool hasHistory() const { return historyStorage_ != nullptr; }
  bool isShowingVideoPage() const;

  // Pins.
  void addPin(std::string_view title, std::string_view address);
  void removePin(const platform::Uuid& id);
  void savePins();

  // Keyboard focus: a popup window is key, a browser field or the settings are being edited, or
  // the focus lies in one of the page views.
  bool browserOwnsKeyboardFocus() const;
  void updateKeyboardFocus();

  // Page loading.
  void submitAddressOrSearch(std::string_view text);
  void navigate(std::string_view address);
  void cancelNavigation();
  void goBack();
  void goForward();
  void reloadOrStop();
  void cancelVideoReturn();
  void bringPopupsToFront();
  // Opens `address` (none: the current page's) in the default browser; the page stays.
  void openPageInDefaultBrowser(std::optional<std::string> address);

  // The floating video player: the page's video pops out at the second it reached; when the
  // player is closed by hand, the page's own player goes on from the second handed back.
  void popOutVideo();
  void resumeReturnedVideo(const std::string& clip, std::optional<double> seconds);
  WebCompanionVideoPlayer* videoPlayer() const { return videoPlayer_.get(); }
  bool isReturningVideo() const { return videoReturnID_.has_value(); }
  static constexpr double kReturnPollInterval = 0.2;
  static constexpr double kReturnTimeout = 8.0;
  // The script each return poll runs: asks the page's player to seek and play (`requested`), or
  // how playback stands. `target` must be finite, at least 0 and below 2^63, or none.
  static std::string returnPlaybackScript(const std::string& clip, std::optional<double> target, bool request);

  // Reset, closing and filter reload.
  void suspend();
  void resetBrowser();
  void closePopups();
  void clearHistory(WebHistoryPeriod period, double now);
  void clearWebsiteData();
  void applyBlockingAndReload(bool rollback);

  // A popup's window is closing: forget it.
  void popupDidClose(WebCompanionPopup& popup);

  // Page view callbacks.
  void didStartProvisionalNavigation(platform::WebView& view) override;
  void didCommitNavigation(platform::WebView& view) override;
  void didFinishNavigation(platform::WebView& view) override;
  void didFailNavigation(platform::WebView& view, const platform::WebError& error) override;
  platform::WebPolicy decidePolicyForNavigationAction(platform::WebView& view,
                                                      const platform::WebNavigationAction& action) override;
  void downloadRequested(platform::WebView& view) override;
  void webContentProcessDidTerminate(platform::WebView& view) override;
  void runOpenPanel(platform::WebView& view) override;
  bool requestMediaCapturePermission(platform::WebView& view, platform::WebMediaCaptureType type) override;
  platform::WebView* createWebView(platform::WebView& opener, const platform::WebViewConfiguration& configuration,
                                   const platform::WebNavigationAction& action) override;
  void webViewDidClose(platform::WebView& view) override;

  // User-visible texts.
  static constexpr const char* kNotSearchOrAddress =
      "Enter a search or an http or https website address. Local files and app links are not opened here.";
  static constexpr const char* kNotWebAddress =
      "Enter an http or https website address. Local files and app links are not opened here.";
  static constexpr const char* kLinkRefused =
      "This link cannot open in Wrenloft Browser. Use Open in Default Browser for websites that need another "
      "sign-in method.";
  static constexpr const char* kDownloadsRefused =
      "Downloads are not available in Wrenloft Browser. Open this page in your default browser to download files.";
  static constexpr const char* kPageCouldNotLoad = "This page could not load: ";
  static constexpr const char* kPageCouldNotLoadEnd = " You can try opening it in your default browser.";
  static constexpr const char* kPageStoppedResponding =
      "This webpage stopped responding. Reload it or open it in your default browser.";
  static constexpr const char* kUploadsRefused =
      "File uploads are not available in Wrenloft Browser. Use your default browser to upload files.";
  static constexpr const char* kCaptureRefused =
      "Camera and microphone access are not available in Wrenloft Browser. Use your default browser for voice or "
      "video.";
  static constexpr const char* kPopupBlocked =
      "A popup was blocked. Open this page in your default browser if sign-in needs another window.";
  static constexpr const char* kPinRefused = "Pinned links must be http or https website addresses.";
  static constexpr const char* kHistoryClearFailed = "History couldn\u2019t be cleared. Please try again.";
  static constexpr const char* kDataCleared =
      "Cookies and website data cleared. You\u2019ve been signed out; saved history was kept.";
  static constexpr const char* kDataClearedMessage =
      "Website data cleared. You have been signed out of websites in Wrenloft Browser.";
  static constexpr const char* kDataClearFailed = "Website data couldn\u2019t be cleared. Please try again.";
  static constexpr const char* kOpenVideoFirst = "Open a YouTube video first to use the floating player.";
  static constexpr const char* kVideoNotRestored =
      "Video returned, but its playback position couldn\u2019t be restored. Use the video\u2019s controls to continue.";
  static constexpr const char* kOpenWebsiteFirst = "Open a website first, or enter its address.";
  static constexpr const char* kDefaultBrowserRefused = "The default browser could not open this website.";

 private:
  friend class WebCompanionPopup;
  WebCompanionSession(Environment environment, std::shared_ptr<WebBrowserBlocking> blocking,
                      std::shared_ptr<WebBrowserHistory> history);
  void readSettings();
  void applyUserAgent();
  std::optional<std::string> userAgent() const;
  void retireVideoTokens();
  void performNavigation(const platform::Url& url);
  platform::WebView& makeWebView();
  void observeMainView(platform::WebView& view, platform::WebViewProperty property);
  void recordVisit(platform::WebView& view);
  WebCompanionPopup* popupFor(const platform::WebView& view) const;
  bool isClearing() const { return isClearingData_.peek() || isClearingHistory_.peek(); }
  // Why the engine cannot start, asked before anything that would start it; none once it runs.
  std::optional<std::string> engineStartFailure();
  // Destroys a page view or popup on a later turn, never inside one of its own callbacks.
  void retireLater(std::shared_ptr<void> object);
  // Video pop-out and return.
  struct ReturnPlayback {
    std::string clip;
    std::optional<double> target;
    std::optional<double> requestedAt;
    int confirmations = 0;
  };
  bool isShowingClip(const std::string& clip) const;
  void openPlayer(const std::string& clip, double startSeconds);
  void closeVideoPlayer();
  void openVideoInDefaultBrowser(const std::string& clip);
  void pollReturn(const platform::Uuid& id, ReturnPlayback state);
  void readReturn(const platform::Uuid& id, ReturnPlayback state, const std::optional<nlohmann::json>& answer);

  Environment env_;
  platform::ObservationRegistrar registrar_;
  std::shared_ptr<WebBrowserBlocking> blocking_;
  bool blockingApplyRunning_ = false;
  std::shared_ptr<bool> navigationTask_;  // the cancel flag of the page-load task in flight
  platform::Uuid navigationID_ = platform::Uuid::random();
  platform::Uuid browserNavigationID_ = platform::Uuid::random();
  std::unique_ptr<platform::WebView> webView_;
  platform::Observable<platform::WebView*> webViewId_{registrar_, "webView", nullptr};
  platform::Observable<std::string> title_{registrar_, "title", kStartTitle};
  platform::Observable<std::string> address_{registrar_, "address"};
  platform::Observable<bool> isLoading_{registrar_, "isLoading", false};
  platform::Observable<double> progress_{registrar_, "progress", 0.0};
  platform::Observable<bool> canGoBack_{registrar_, "canGoBack", false};
  platform::Observable<bool> canGoForward_{registrar_, "canGoForward", false};
  platform::Observable<std::vector<WebCompanionPin>> pins_{registrar_, "pins"};
  platform::Observable<bool> isClearingData_{registrar_, "isClearingData", false};
  platform::Observable<bool> isClearingHistory_{registrar_, "isClearingHistory", false};
  platform::Observable<std::optional<std::string>> dataClearingNotice_{registrar_, "dataClearingNotice"};
  std::shared_ptr<WebBrowserHistory> historyStorage_;
  bool historyPageFinished_ = false;
  std::optional<std::string> lastHistoryAddress_;
  platform::Observable<WebSearchEngine> searchEngine_{registrar_, "searchEngine", WebSearchEngine::duckDuckGo};
  platform::Observable<WebBrowserIdentity> browserIdentity_{registrar_, "browserIdentity", WebBrowserIdentity::standard};
  platform::Observable<bool> automaticallyHidesControls_{registrar_, "automaticallyHidesControls", true};
  platform::Observable<bool> isVideoPoppedOut_{registrar_, "isVideoPoppedOut", false};
  platform::Uuid videoLifecycleID_ = platform::Uuid::random();
  std::optional<platform::Uuid> videoRequestID_;
  std::optional<platform::Uuid> videoReturnID_;
  platform::WorkItemHandle pendingReturnPlayback_;
  platform::WorkItemHandle returnPlaybackTimeout_;
  platform::Observable<std::optional<std::string>> message_{registrar_, "message"};
  platform::Observable<bool> isEditingWebControls_{registrar_, "isEditingWebControls", false};
  platform::Observable<bool> isEditingBrowserSettings_{registrar_, "isEditingBrowserSettings", false};
  platform::Observable<bool> hasKeyboardFocus_{registrar_, "hasKeyboardFocus", false};
  std::vector<std::unique_ptr<WebCompanionPopup>> popups_;
  std::unique_ptr<platform::WebProfile> dataStore_;
  std::shared_ptr<WebCompanionVideoPlayer> videoPlayer_;
  platform::Uuid videoPlayerToken_ = platform::Uuid::random();
  std::function<bool()> requestShowInApp_;
  platform::WeakWindowHandle hostWindow_;
  std::vector<std::shared_ptr<void>> retired_;  // closed views and popups, freed on a later turn
};

}  // namespace wrenloft
