#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/work_item.h"
#include "platform/format/uuid.h"
#include "platform/web/web_request.h"
#include "platform/web/web_view.h"

namespace wrenloft {

namespace platform {
class MainQueue;
}

// One video of the video site in a small window of its own beside the document: the clip's embed
// page, pinned to that page. Closing it by hand first asks the page how far the video played
// (waiting at most a second) and hands that time back; the session closes it directly. It never
// reaches into the session: it reports through the callbacks it is made with. Main thread only.
class WebCompanionVideoPlayer final : public platform::WebViewDelegate {
 public:
  struct Callbacks {
    // A main navigation started or the page's address changed.
    std::function<void()> onPageNavigation;
    // False while navigation and reloads must wait (filters being applied).
    std::function<bool()> canNavigate;
    std::function<platform::Uuid()> captureReturnContext;
    std::function<bool(const platform::Uuid&)> isReturnContextCurrent;
    std::function<void()> openInBrowser;
    // The time the video reached, after a hand-off whose context is still current.
    std::function<void(std::optional<double> seconds)> onReturnToWeb;
    // Told once, as the window closes.
    std::function<void()> onClose;
  };

  static constexpr const char* kCouldNotLoad = "Video couldn\u2019t load. Try Reload or Open in Default Browser.";
  static constexpr const char* kStoppedResponding =
      "Video stopped responding. Try Reload or Open in Default Browser.";
  static constexpr double kReturnTimeout = 1.0;

  // `configuration` is ready for the player's page (profile, filters); the player adds its own
  // settings. `parent` may be empty: the window is shown unattached.
  WebCompanionVideoPlayer(platform::WebViewConfiguration configuration, Callbacks callbacks, std::string clip,
                          const platform::WeakWindowHandle& parent, platform::WebEngine& engine,
                          platform::MainQueue& queue);
  ~WebCompanionVideoPlayer() override;
  WebCompanionVideoPlayer(const WebCompanionVideoPlayer&) = delete;
  WebCompanionVideoPlayer& operator=(const WebCompanionVideoPlayer&) = delete;

  const std::string& clip() const { return clip_; }
  platform::WebView& webView() { return *webView_; }
  platform::WebVideoPlayerWindow& window() { return *window_; }
  bool isReturning() const { return returnID_.has_value(); }
  bool isClosed() const { return closed_; }

  void attachToParentWindow(const platform::WeakWindowHandle& parent);
  // Loads `request`, keeping it for Reload, and brings the window to the front.
  void load(const platform::WebRequest& request);
  void reloadVideo();
  void openExternally();
  // Return, Close and the title bar's close button: the return hand-off.
  void requestReturn();
  // The session's close: no hand-off, no time.
  void close();

  // The script that reads how far the clip played: a number, or null while an advertisement
  // shows, another video plays or the video has no metadata yet.
  static std::string playbackTimeScript(const std::string& clip);

  // Page view callbacks.
  void didStartProvisionalNavigation(platform::WebView& view) override;
  void didFailNavigation(platform::WebView& view, const platform::WebError& error) override;
  void webContentProcessDidTerminate(platform::WebView& view) override;
  platform::WebPolicy decidePolicyForNavigationAction(platform::WebView& view,
                                                      const platform::WebNavigationAction& action) override;

 private:
  void finishReturn(const platform::Uuid& id, std::optional<double> seconds);
  void windowWillClose();

  std::string clip_;
  Callbacks callbacks_;
  platform::MainQueue& queue_;
  std::unique_ptr<platform::WebView> webView_;
  std::unique_ptr<platform::WebVideoPlayerWindow> window_;
  platform::WeakWindowHandle parent_;
  std::optional<platform::Uuid> returnContext_;
  std::optional<platform::Uuid> returnID_;
  platform::WorkItemHandle returnTimeout_;
  std::optional<platform::WebRequest> lastRequest_;
  bool closed_ = false;
  // Delayed work and script answers hold this weakly.
  std::shared_ptr<WebCompanionVideoPlayer*> self_;
};

}  // namespace wrenloft
