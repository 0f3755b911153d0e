#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/rule_list.h"

namespace wrenloft::platform {

// When a user script runs in a document.
enum class ScriptInjectionTime { documentCreation, documentReady };

// A script added to every page of a content controller. Scripts are compared by object identity
// (shared pointers), so the same text added twice is two scripts.
struct UserScript {
  std::string source;
  ScriptInjectionTime injectionTime = ScriptInjectionTime::documentCreation;
  bool forMainFrameOnly = false;
  // The content world: empty for the page's own (main) world, else the name of an isolated world.
  std::string world;
};

// The isolated world reserved for content blocking's cosmetic script.
inline constexpr std::string_view kBrowserBlockingWorld = "Wrenloft.BrowserBlocking";

// The user scripts, script worlds and rule lists attached to the pages that share it. Qt-free: a
// backend (qt/) attaches it to a page, injects its scripts and asks `decide` for every request,
// on the main thread. Rule lists and scripts are held and removed by identity.
class ContentController {
 public:
  using Listener = std::function<void()>;

  ContentController() = default;
  ContentController(const ContentController&) = delete;
  ContentController& operator=(const ContentController&) = delete;

  // Adding a list already present changes nothing.
  void addRuleList(std::shared_ptr<const RuleList> list);
  void removeRuleList(const RuleList* list);
  void removeAllRuleLists();
  const std::vector<std::shared_ptr<const RuleList>>& ruleLists() const { return ruleLists_; }

  void addUserScript(std::shared_ptr<const UserScript> script);
  void removeAllUserScripts();
  const std::vector<std::shared_ptr<const UserScript>>& userScripts() const { return userScripts_; }

  // Blocked when any list blocks. `topUrl` is the address of the page the request is made for.
  bool shouldBlock(std::string_view url, std::string_view topUrl) const;

  // Called after every change of the user scripts (backends re-inject them). Returns an id for
  // removeScriptsListener.
  std::size_t addScriptsListener(Listener listener);
  void removeScriptsListener(std::size_t id);

 private:
  void scriptsChanged();

  std::vector<std::shared_ptr<const RuleList>> ruleLists_;
  std::vector<std::shared_ptr<const UserScript>> userScripts_;
  std::vector<std::pair<std::size_t, Listener>> listeners_;
  std::size_t nextListener_ = 1;
};

}  // namespace wrenloft::platform
