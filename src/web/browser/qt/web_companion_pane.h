#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "platform/core/observation_registrar.h"
#include "platform/ui/edit_commands.h"
#include "platform/ui/refresh_coalescer.h"
#include "ui/dark_appearance_pane.h"
#include "web/browser/web_browser_chrome_controller.h"

class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;
class QScrollArea;

namespace wrenloft {

namespace platform {
class Dialogs;
class EventMonitor;
class Icons;
class MainQueue;
}  // namespace platform

class BrowserScrollMonitor;
class WebCompanionChromeInset;
class WebControlsReveal;
class WebBlockingCoordinator;
class WebCompanionSession;
class WebFindBar;
class WebPinSheet;
class WebStartPage;

// The embedded browser beside the document: the controls (title bar with its options menu and
// close button, address bar, loading bar, page actions) or, while a page is scrolled down, a slim
// handle; a note while the filters prepare; the message banner; and the page, or the start page
// while none is open. It keeps the typed address apart from the page's, tells the session while a
// browser control is being edited and, when it goes, suspends the browser. The session's page
// view is only borrowed: it is taken out again before the pane is deleted. While the page has the
// keyboard, the Edit menu's commands act on the page, and Find opens the pane's find bar.
class WebCompanionPane final : public QWidget, public DarkAppearancePane, public platform::EditCommandTarget {
 public:
  struct Services {
    std::shared_ptr<WebCompanionSession> session;
    // The filters whose preparation the pane shows; none shows no note.
    std::shared_ptr<WebBlockingCoordinator> coordinator;
    platform::MainQueue* queue = nullptr;
    platform::Dialogs* dialogs = nullptr;
    const platform::Icons* icons = nullptr;
    // The application's event monitor (its wheels); none: the shared one.
    platform::EventMonitor* events = nullptr;
    // Hides the browser column.
    std::function<void()> close;
  };

  static constexpr const char* kPreparingFilters = "Preparing browser filters\u2026";
  static constexpr const char* kClearingHistory = "Clearing history\u2026";
  static constexpr const char* kClearingData = "Clearing website data\u2026";
  static constexpr const char* kBrowserControls = "Browser Controls";
  // How long the controls take to fold into the handle or unfold from it.
  static constexpr int kControlsTransitionMilliseconds = 160;
  static constexpr const char* kOpenFirst = "Open a website first, or enter its address.";

  WebCompanionPane(Services services, QWidget* parent = nullptr);
  ~WebCompanionPane() override;

  void setDarkAppearance(bool dark) override;
  bool performEditCommand(platform::EditCommand command, QWidget* focus) override;

  WebBrowserChromeController& chrome() { return chrome_; }
  WebStartPage* startPage() const { return startPage_; }
  QLineEdit* addressField() const { return address_; }
  WebPinSheet* pinSheet() const;
  WebFindBar* findBar() const { return findBar_; }
  // Runs while the controls fold or unfold.
  QVariantAnimation* controlsTransition() const { return controlsTransition_; }
  // The host of the page's address, or "Browser Controls".
  QString handleText() const;

  // "Add Pinned Link…" and "Pin This Page": the sheet with the page's title and address.
  void preparePinSheet();
  void openInDefaultBrowser();
  void confirmClearWebsiteData();
  void confirmReturnHome();
  void showLiveChatHelp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* makeTitleBar();
  QWidget* makeAddressBar();
  QWidget* makePageActions();
  QToolButton* iconButton(const char* symbol, const QString& text, const char* name = nullptr);
  void buildOptionsMenu();
  void render();
  void requestRender();
  void sessionChanged(platform::PropertyId property);
  void hostPageView();
  void editingChanged();
  void submitAddress();
  void refreshIcons();
  // Animates the controls to `target` (1 unfolded, 0 folded into the handle).
  void transitionControls(double target);
  void showControlsFraction(double fraction);

  Services services_;
  WebCompanionSession& session_;
  platform::RefreshCoalescer coalescer_;
  WebBrowserChromeController chrome_;
  std::unique_ptr<BrowserScrollMonitor> scrollMonitor_;
  std::unique_ptr<WebCompanionChromeInset> chromeInset_;
  std::vector<platform::ObservationRegistrar::Subscription> subscriptions_;
  bool dark_ = false;
  bool addressFocused_ = false;
  bool searchFocused_ = false;
  bool showsPinSheet_ = false;
  bool findFocused_ = false;
  bool shownCollapsed_ = false;

  QWidget* content_ = nullptr;
  QWidget* expanded_ = nullptr;
  WebControlsReveal* controlsReveal_ = nullptr;
  QPushButton* handle_ = nullptr;
  QGraphicsOpacityEffect* handleFade_ = nullptr;
  QVariantAnimation* controlsTransition_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLabel* titleIcon_ = nullptr;
  QToolButton* options_ = nullptr;
  QToolButton* close_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  QToolButton* reload_ = nullptr;
  QLineEdit* address_ = nullptr;
  QToolButton* external_ = nullptr;
  QProgressBar* loading_ = nullptr;
  QWidget* loadingLine_ = nullptr;
  QWidget* pageActions_ = nullptr;
  QLabel* pageTitle_ = nullptr;
  QToolButton* popOut_ = nullptr;
  QToolButton* pinPage_ = nullptr;
  QToolButton* home_ = nullptr;
  QWidget* filterNote_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* bannerText_ = nullptr;
  QToolButton* dismiss_ = nullptr;
  WebFindBar* findBar_ = nullptr;
  QStackedWidget* page_ = nullptr;
  QScrollArea* startScroll_ = nullptr;
  WebStartPage* startPage_ = nullptr;
  QWidget* pageHost_ = nullptr;
  QPointer<QWidget> hostedView_;
  QWidget* overlay_ = nullptr;
  QLabel* overlayLabel_ = nullptr;
  QPointer<WebPinSheet> pinSheet_;
};

}  // namespace wrenloft
