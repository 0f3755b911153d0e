#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "platform/core/observation_registrar.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QVBoxLayout;

namespace wrenloft {

namespace platform {
class Desktop;
class Dialogs;
}  // namespace platform

class WebBlockingSession;

// The settings for ad and tracker blocking: everything shown is the session's coordinator's, and
// every change goes through the coordinator or the session. Redraws whenever the coordinator's
// observed state changes.
class WebBlockingSettingsSection final : public QWidget {
  Q_OBJECT
 public:
  WebBlockingSettingsSection(WebBlockingSession& session, platform::Dialogs& dialogs, platform::Desktop& desktop,
                             QWidget* parent = nullptr);

  // Redraws from the coordinator (also called on every change it announces).
  void refresh();

  // The view-local state.
  const QString& hostError() const { return hostError_; }

 private:
  void addDomain(bool toSiteExceptions);
  void confirmApply(bool rollback);
  void rebuildList(QVBoxLayout* list, const std::vector<std::string>& entries, bool exceptions);

  WebBlockingSession& session_;
  platform::Dialogs& dialogs_;
  platform::Desktop& desktop_;
  platform::ObservationRegistrar::Subscription subscription_;
  QString hostError_;
  std::vector<std::string> shownExceptions_;
  std::vector<std::string> shownBlocked_;

  QWidget* content_ = nullptr;
  QCheckBox* enabled_ = nullptr;
  QLabel* engine_ = nullptr;
  QLabel* status_ = nullptr;
  QCheckBox* automaticUpdates_ = nullptr;
  QLabel* lastChecked_ = nullptr;
  QLabel* readyToApply_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* rollback_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QVBoxLayout* exceptions_ = nullptr;
  QVBoxLayout* blocked_ = nullptr;
  QLineEdit* host_ = nullptr;
  QLabel* hostErrorLabel_ = nullptr;
};

// The example domain of the entry field's placeholder and of the rejection message.
inline constexpr const char* kBlockingExampleDomain = "example.com";

}  // namespace wrenloft
