#include "platform/web/testing/scripted_web_extensions.h"

#include <algorithm>

namespace wrenloft::platform {

std::string RecordingExtensionContext::nameOf(WebExtensionTabId tab) {
  auto found = std::find(tabNames.begin(), tabNames.end(), tab);
  if (found == tabNames.end()) {
    tabNames.push_back(tab);
    found = tabNames.end() - 1;
  }
  return std::to_string(found - tabNames.begin() + 1);
}

void RecordingExtensionContext::didOpenWindow() {
  window_ = true;
  record.push_back("openWindow");
}

void RecordingExtensionContext::didCloseWindow() {
  window_ = false;
  record.push_back("closeWindow");
}

void RecordingExtensionContext::didFocusWindow(bool focused) {
  focused_ = focused;
  record.push_back(focused ? "focus window" : "focus none");
}

void RecordingExtensionContext::didOpenTab(WebExtensionTabId tab) {
  tabs_.insert(tab);
  record.push_back("openTab " + nameOf(tab));
}

void RecordingExtensionContext::didCloseTab(WebExtensionTabId tab, bool windowIsClosing) {
  tabs_.erase(tab);
  record.push_back("closeTab " + nameOf(tab) + (windowIsClosing ? " closing" : ""));
}

void RecordingExtensionContext::didChangeTabProperties(WebExtensionTabId tab) {
  record.push_back("changeTab " + nameOf(tab));
}

}  // namespace wrenloft::platform

namespace wrenloft::platform {
namespace {

struct ScriptedExtension final : WebExtension {
  std::vector<std::string> permissions;
  std::vector<std::string> patterns;
  std::vector<std::string> requestedPermissions() const override { return permissions; }
  std::vector<std::string> requestedMatchPatterns() const override { return patterns; }
};

}  // namespace

void ScriptedExtensionController::loadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) {
  if (loadError) std::rethrow_exception(loadError);
  contexts.push_back(context);
  if (auto recording = std::dynamic_pointer_cast<RecordingExtensionContext>(context)) recording->loaded = true;
}

void ScriptedExtensionController::unloadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) {
  ++unloads;
  if (unloadError) std::rethrow_exception(unloadError);
  std::erase(contexts, context);
  if (auto recording = std::dynamic_pointer_cast<RecordingExtensionContext>(context)) recording->loaded = false;
}

std::optional<WebExtensionError> ScriptedExtensionController::request(WebExtensionRequest kind,
                                                                      std::optional<WebExtensionTabId> tab) {
  std::optional<WebExtensionError> answer;
  if (delegate) {
    delegate->extensionRequested(kind, tab, [this, &answer](std::optional<WebExtensionError> error) {
      ++answers;
      answer = std::move(error);
    });
  }
  return answer;
}

std::shared_ptr<void> ScriptedWindowFocus::observe(std::function<void()> changed) {
  auto token = std::make_shared<std::function<void()>>(std::move(changed));
  observers_.push_back(token);
  return token;
}

void ScriptedWindowFocus::post() {
  std::erase_if(observers_, [](const auto& observer) { return observer.expired(); });
  const auto observers = observers_;
  for (const auto& observer : observers) {
    if (const auto changed = observer.lock()) (*changed)();
  }
}

bool ScriptedExtensionPage::load(const std::string& url, std::function<void(std::exception_ptr)> done) {
  if (!startsNavigation) return false;
  loadedUrl = url;
  finished = std::move(done);
  return true;
}

void ScriptedExtensionPage::evaluate(const std::string& text, std::function<void(Evaluation)> done) {
  script = text;
  evaluated = std::move(done);
}

void ScriptedWebExtensionSupport::makeExtension(
    const std::string& folder, std::function<void(std::shared_ptr<WebExtension>, std::exception_ptr)> done) const {
  extensionFolders.push_back(folder);
  if (extensionError) return done(nullptr, extensionError);
  auto extension = std::make_shared<ScriptedExtension>();
  extension->permissions = permissions;
  extension->patterns = matchPatterns;
  done(extension, nullptr);
}

std::shared_ptr<WebExtensionContext> ScriptedWebExtensionSupport::makeContext(const std::shared_ptr<WebExtension>&) const {
  contexts.push_back(std::make_shared<RecordingExtensionContext>());
  return contexts.back();
}

std::shared_ptr<ExtensionPage> ScriptedWebExtensionSupport::makeOptionsPage(
    const std::shared_ptr<WebExtensionContext>&) const {
  pages.push_back(std::make_shared<ScriptedExtensionPage>());
  return pages.back();
}

}  // namespace wrenloft::platform
