#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/app_info.h"
#include "platform/dialogs/dialogs.h"

namespace wrenloft {

inline constexpr std::string_view kUpdateFeedURLKey = "UpdateFeedURL";
inline constexpr std::string_view kUpdatePublicKeyKey = "UpdatePublicKey";
// The name the alert gives the update framework.
inline constexpr std::string_view kUpdateFrameworkName = "in-app";
inline constexpr std::string_view kUpdatesNotSetUpTitle = "Updates Are Not Set Up Yet";

// The update framework's controller: started once, then answers "Check for Updates...".
class UpdaterController {
 public:
  virtual ~UpdaterController() = default;
  virtual void checkForUpdates() = 0;
};

// Holds the one updater controller, made only when an update check is first wanted and the build
// carries both update settings.
class WrenloftUpdater {
 public:
  using ControllerFactory = std::function<std::unique_ptr<UpdaterController>()>;

  // Without a factory the controller does nothing: no update framework ships on this platform.
  explicit WrenloftUpdater(ControllerFactory factory = {});

  // Made (and started) on the first call; later calls return the same one.
  UpdaterController& updaterController();
  bool hasController() const { return controller_ != nullptr; }

  // Both settings present as text that is not blank after trimming spaces and line breaks.
  static bool isConfigured(const platform::AppInfo& info = platform::AppInfo::main());
  static void showNotConfiguredAlert(platform::Dialogs* dialogs);
  static platform::AlertRequest notConfiguredAlert();

  // The menu item's action.
  void checkForUpdates(platform::Dialogs* dialogs, const platform::AppInfo& info = platform::AppInfo::main());

 private:
  ControllerFactory factory_;
  std::unique_ptr<UpdaterController> controller_;
};

}  // namespace wrenloft
