#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace wrenloft::platform {

// Dialogs that answer from a script and record every request, for tests. An alert without a
// scripted answer takes its cancel button when it has one (else its first button); a panel
// without a scripted answer is cancelled.
class FakeDialogs final : public Dialogs {
 public:
  // The next alert chooses the button with this title (recorded as a failure when it has none).
  void chooseButton(std::string title);
  // The next save panel yields this path, or is cancelled when none.
  void answerSavePanel(std::optional<std::string> path);
  // The next open panel yields these paths (empty: cancelled).
  void answerOpenPanel(std::vector<std::string> paths);

  // Runs while each alert is up, before it is answered, as the event loop of a real one would
  // run whatever arrives meanwhile.
  std::function<void(const AlertRequest&)> whileAlertShows;

  size_t runAlert(const AlertRequest& request) override;
  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override;
  std::vector<std::string> runOpenPanel(const OpenPanelRequest& request) override;

  const std::vector<AlertRequest>& alerts() const { return alerts_; }
  const std::vector<SavePanelRequest>& savePanels() const { return savePanels_; }
  const std::vector<OpenPanelRequest>& openPanels() const { return openPanels_; }
  // What the open panels' validate tests refused, in order. A refused answer keeps its panel
  // open: the panel takes the next scripted answer (cancelled when there is none).
  const std::vector<std::string>& refusals() const { return refusals_; }
  // Scripted button titles that matched no button of their alert.
  const std::vector<std::string>& unmatchedButtons() const { return unmatchedButtons_; }
  // Scripted answers nothing has asked for yet.
  size_t pendingAnswers() const { return buttonScript_.size() + saveScript_.size() + openScript_.size(); }

 private:
  std::deque<std::string> buttonScript_;
  std::deque<std::optional<std::string>> saveScript_;
  std::deque<std::vector<std::string>> openScript_;
  std::vector<AlertRequest> alerts_;
  std::vector<SavePanelRequest> savePanels_;
  std::vector<OpenPanelRequest> openPanels_;
  std::vector<std::string> unmatchedButtons_;
  std::vector<std::string> refusals_;
};

}  // namespace wrenloft::platform
