#pragma once

#include <memory>

#include <QWidget>

#include "platform/core/observation_registrar.h"
#include "platform/ui/refresh_coalescer.h"
#include "web/browser/browser_history.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace wrenloft {

namespace platform {
class Desktop;
class Dialogs;
class MainQueue;
class WallClock;
}  // namespace platform

class BrowserBlockingSession;
class WebBlockingCoordinator;
class WebCompanionSession;

// The Web Browser page of the settings: the search engine, the website-compatibility identity,
// hiding the controls while scrolling, the content-blocking settings, and clearing history or
// cookies and website data. Every choice goes straight to the session, which stores it. While the
// page is shown the browser counts as holding the keyboard.
class WebBrowserSettingsSection final : public QWidget {
 public:
  struct Services {
    std::shared_ptr<WebCompanionSession> session;
    std::shared_ptr<WebBlockingCoordinator> coordinator;
    platform::MainQueue* queue = nullptr;
    platform::Dialogs* dialogs = nullptr;
    platform::Desktop* desktop = nullptr;
    const platform::WallClock* wallClock = nullptr;  // default: the system clock
  };

  WebBrowserSettingsSection(Services services, QWidget* parent = nullptr);
  ~WebBrowserSettingsSection() override;

  WebHistoryPeriod historyPeriod() const;
  // The title of the history confirmation for the chosen period.
  QString historyConfirmationTitle() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void render();
  void confirmClearHistory();
  void confirmClearCookies();
  void setEditing(bool editing);

  Services services_;
  WebCompanionSession& session_;
  std::unique_ptr<BrowserBlockingSession> blockingSession_;
  platform::RefreshCoalescer coalescer_;
  std::vector<platform::ObservationRegistrar::Subscription> subscriptions_;
  QWidget* controls_ = nullptr;
  QComboBox* engine_ = nullptr;
  QComboBox* identity_ = nullptr;
  QCheckBox* hides_ = nullptr;
  QComboBox* period_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* notice_ = nullptr;
  QLabel* historyError_ = nullptr;
};

}  // namespace wrenloft
