#include "platform/web/content_controller.h"

#include <algorithm>

namespace wrenloft::platform {

void ContentController::addRuleList(std::shared_ptr<const RuleList> list) {
  if (!list || std::find(ruleLists_.begin(), ruleLists_.end(), list) != ruleLists_.end()) return;
  ruleLists_.push_back(std::move(list));
}

void ContentController::removeRuleList(const RuleList* list) {
  std::erase_if(ruleLists_, [list](const auto& held) { return held.get() == list; });
}

void ContentController::removeAllRuleLists() { ruleLists_.clear(); }

void ContentController::addUserScript(std::shared_ptr<const UserScript> script) {
  if (!script) return;
  userScripts_.push_back(std::move(script));
  scriptsChanged();
}

void ContentController::removeAllUserScripts() {
  if (userScripts_.empty()) return;
  userScripts_.clear();
  scriptsChanged();
}

bool ContentController::shouldBlock(std::string_view url, std::string_view topUrl) const {
  for (const auto& list : ruleLists_) {
    if (list->decide(url, topUrl) == RuleDecision::block) return true;
  }
  return false;
}

std::size_t ContentController::addScriptsListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void ContentController::removeScriptsListener(std::size_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void ContentController::scriptsChanged() {
  // A listener may remove itself while it is called.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener();
}

}  // namespace wrenloft::platform
