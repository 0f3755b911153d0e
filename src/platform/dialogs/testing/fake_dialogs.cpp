/*
 * Answers dialogs from three first-in, first-out queues, one each for alerts, save panels and open
 * panels, so the order of scripting matters only within a kind. Each request is recorded before
 * its answer is looked up, and an answer is used up once taken.
 */
#include "platform/dialogs/testing/fake_dialogs.h"

namespace wrenloft::platform {

void FakeDialogs::chooseButton(std::string title) { buttonScript_.push_back(std::move(title)); }

void FakeDialogs::answerSavePanel(std::optional<std::string> path) { saveScript_.push_back(std::move(path)); }

void FakeDialogs::answerOpenPanel(std::vector<std::string> paths) { openScript_.push_back(std::move(paths)); }

size_t FakeDialogs::runAlert(const AlertRequest& request) {
  alerts_.push_back(request);
  // Runs before the script is read, so the hook can still queue the answer to this very alert.
  if (whileAlertShows) whileAlertShows(request);
  const auto& buttons = request.buttons;
  if (!buttonScript_.empty()) {
    std::string title = std::move(buttonScript_.front());
    buttonScript_.pop_front();
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i].title == title) return i;
    }
    if (buttons.empty() && title == kOkTitle) return 0;
    // The title is used up and reported, and the alert then falls back to its default answer.
    unmatchedButtons_.push_back(std::move(title));
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].role == DialogButtonRole::cancel) return i;
  }
  return 0;
}

std::optional<std::string> FakeDialogs::runSavePanel(const SavePanelRequest& request) {
  savePanels_.push_back(request);
  if (saveScript_.empty()) return std::nullopt;
  auto answer = std::move(saveScript_.front());
  saveScript_.pop_front();
  return answer;
}

std::vector<std::string> FakeDialogs::runOpenPanel(const OpenPanelRequest& request) {
  openPanels_.push_back(request);
  while (!openScript_.empty()) {
    auto answer = std::move(openScript_.front());
    // An answer emptied by this filter skips validation and is returned as a cancelled panel.
    openScript_.pop_front();
    // A real panel never lets the writer pick an item its delegate disables.
    if (request.isEnabled) std::erase_if(answer, [&](const std::string& path) { return !request.isEnabled(path); });
    if (request.validate && !answer.empty()) {
      if (auto refusal = request.validate(answer.front())) {
        refusals_.push_back(std::move(*refusal));
        continue;
      }
    }
    return answer;
  }
  return {};
}

}  // namespace wrenloft::platform
