#include "platform/web/content_controller.h"

#include <algorithm>

namespace wrenloft::platform {

void ContentController::addRuleList(std::shared_ptr<const RuleList> list) {
  if (!list || std::find(ruleLists_.begin(), ruleLists_.end(), list) != ruleLists_.end()) return;
  ruleLists_.push_back(std::move(list));
  indexStale_ = true;
}

void ContentController::removeRuleList(const RuleList* list) {
  std::erase_if(ruleLists_, [list](const auto& held) { return held.get() == list; });
  indexStale_ = true;
}

void ContentController::removeAllRuleLists() {
  ruleLists_.clear();
  indexStale_ = true;
}

void ContentController::rebuildIndex() const {
  blockIndex_.clear();
  alwaysAsked_ = 0;
  for (std::size_t i = 0; i < ruleLists_.size(); ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (ruleLists_[i]->hasOtherBlocks()) alwaysAsked_ |= bit;
    for (const std::string& host : ruleLists_[i]->blockedHosts()) blockIndex_[host] |= bit;
  }
  indexStale_ = false;
}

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
  if (ruleLists_.empty()) return false;
  // The host's candidates and their hashes are worked out once for every list.
  std::string buffer;
  const auto suffixes = RuleList::hashedHostSuffixes(url, buffer);
  if (ruleLists_.size() > 64) {
    for (const auto& list : ruleLists_) {
      if (list->decide(url, topUrl, suffixes) == RuleDecision::block) return true;
    }
    return false;
  }
  if (indexStale_) rebuildIndex();
  std::uint64_t asked = alwaysAsked_;
  for (const auto& suffix : suffixes) {
    const auto found = blockIndex_.find(suffix);
    if (found != blockIndex_.end()) asked |= found->second;
  }
  while (asked != 0) {
    const int i = __builtin_ctzll(asked);
    asked &= asked - 1;
    if (ruleLists_[static_cast<std::size_t>(i)]->decide(url, topUrl, suffixes) == RuleDecision::block) return true;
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
