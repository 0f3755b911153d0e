/*
 * Runs an update check in two steps. The two update settings are looked up in the application's
 * info first; if either is missing or blank, the user gets an alert and the check ends there.
 * Otherwise the controller is fetched, being made on first use, and the check is handed to it.
 */
#include "app/wrenloft_updater.h"

#include <string>

namespace wrenloft {
namespace {

class NoUpdaterController final : public UpdaterController {
 public:
  void checkForUpdates() override {}
};

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\n\r\v\f") == std::string::npos;
}

}  // namespace

WrenloftUpdater::WrenloftUpdater(ControllerFactory factory) : factory_(std::move(factory)) {}

// A factory that is set must return a controller, because the result is dereferenced at once. The
// stored one is reused, so the factory is not called again.
UpdaterController& WrenloftUpdater::updaterController() {
  if (!controller_) controller_ = factory_ ? factory_() : std::make_unique<NoUpdaterController>();
  return *controller_;
}

bool WrenloftUpdater::isConfigured(const platform::AppInfo& info) {
  for (std::string_view key : {kUpdateFeedURLKey, kUpdatePublicKeyKey}) {
    auto text = info.string(std::string(key));
    // A missing setting and one of only whitespace count alike.
    if (!text || isBlank(*text)) return false;
  }
  return true;
}

platform::AlertRequest WrenloftUpdater::notConfiguredAlert() {
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::informational;
  alert.message = std::string(kUpdatesNotSetUpTitle);
  alert.informativeText = "Wrenloft includes " + std::string(kUpdateFrameworkName) +
                          " updates, but the update feed or signing key has not been configured yet.";
  alert.buttons = {{"OK", platform::DialogButtonRole::accept}};
  return alert;
}

void WrenloftUpdater::showNotConfiguredAlert(platform::Dialogs* dialogs) {
  if (dialogs != nullptr) dialogs->runAlert(notConfiguredAlert());
}

void WrenloftUpdater::checkForUpdates(platform::Dialogs* dialogs, const platform::AppInfo& info) {
  if (!isConfigured(info)) {
    showNotConfiguredAlert(dialogs);
    return;
  }
  updaterController().checkForUpdates();
}

}  // namespace wrenloft
