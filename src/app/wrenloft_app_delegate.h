#pragma once

#include <string>
#include <vector>

namespace wrenloft {

class WrenloftWorkspace;

// Receives the open-document and quit requests of the system. Documents that arrive before the
// application hands over its workspace wait, in order, until it does.
class WrenloftAppDelegate {
 public:
  // Set by the application each time its window content is shown; cleared before the workspace goes.
  void setWorkspace(WrenloftWorkspace* workspace) { workspace_ = workspace; }
  WrenloftWorkspace* workspace() const { return workspace_; }
  const std::vector<std::string>& pendingOpenURLs() const { return pendingOpenURLs_; }

  void openURLs(const std::vector<std::string>& paths);
  void drainPendingOpenURLs();
  // True: the application may terminate now; false cancels the quit.
  bool applicationShouldTerminate();

 private:
  WrenloftWorkspace* workspace_ = nullptr;
  std::vector<std::string> pendingOpenURLs_;
};

}  // namespace wrenloft
