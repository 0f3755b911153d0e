/*
 * Passes documents and quit requests on to the workspace; with none set, paths are queued and a
 * quit is allowed.
 */
#include "app/wrenloft_app_delegate.h"

#include "persistence/wrenloft_workspace.h"

namespace wrenloft {

void WrenloftAppDelegate::openURLs(const std::vector<std::string>& paths) {
  if (workspace_ == nullptr) {
    pendingOpenURLs_.insert(pendingOpenURLs_.end(), paths.begin(), paths.end());
    return;
  }
  for (const auto& path : paths) workspace_->openDocument(path);
}

void WrenloftAppDelegate::drainPendingOpenURLs() {
  if (workspace_ == nullptr || pendingOpenURLs_.empty()) return;
  auto taken = std::move(pendingOpenURLs_);
  // Gives the moved-from list a known empty state before documents open, so a nested drain finds
  // nothing to open twice.
  pendingOpenURLs_.clear();
  for (const auto& path : taken) workspace_->openDocument(path);
}

bool WrenloftAppDelegate::applicationShouldTerminate() {
  if (workspace_ == nullptr) return true;
  return workspace_->terminationReply();
}

}  // namespace wrenloft
