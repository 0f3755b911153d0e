/*
 * Plays the web extension system for tests: contexts log window and tab events as text, and the
 * controller and support objects keep what they are given and return preset results or errors.
 * Objects made here are stored for the test as well as returned. Completions for pages are saved
 * for the test to call, while makeExtension answers before it returns. Windows, tabs and focus
 * observers are tracked weakly, so tracking them does not keep them alive.
 */
#include "platform/web/testing/scripted_web_extensions.h"

#include <algorithm>

#include "platform/web/testing/fake_web_engine.h"

namespace wrenloft::platform {

namespace {

// Compares ownership instead of locking, so it still gives the right answer for an entry whose
// object is already gone.
template <class T>
bool same(const std::weak_ptr<T>& held, const std::shared_ptr<T>& object) {
  return !held.owner_before(object) && !object.owner_before(held);
}

// Skips objects that have been destroyed without a close event, and keeps the order of the rest.
template <class T>
std::vector<std::shared_ptr<T>> live(const std::vector<std::weak_ptr<T>>& held) {
  std::vector<std::shared_ptr<T>> objects;
  for (const auto& each : held) {
    if (auto object = each.lock()) objects.push_back(std::move(object));
  }
  return objects;
}

}  // namespace

// Numbers tabs from 1 in the order they are first mentioned. Closing a tab does not free its
// number, so "openTab 2" and a later "closeTab 2" in the record mean the same tab.
std::string RecordingExtensionContext::nameOf(const std::shared_ptr<WebExtensionTab>& tab) {
  auto found = std::find(named_.begin(), named_.end(), tab.get());
  if (found == named_.end()) {
    named_.push_back(tab.get());
    // push_back may move the storage, which would leave the old iterator invalid, so it is taken
    // anew.
    found = named_.end() - 1;
  }
  return std::to_string(found - named_.begin() + 1);
}

std::vector<std::shared_ptr<WebExtensionWindow>> RecordingExtensionContext::openWindows() const {
  return live(windows_);
}

std::vector<std::shared_ptr<WebExtensionTab>> RecordingExtensionContext::openTabs() const { return live(tabs_); }

void RecordingExtensionContext::didOpenWindow(const std::shared_ptr<WebExtensionWindow>& window) {
  windows_.push_back(window);
  record.push_back("openWindow");
}

void RecordingExtensionContext::didCloseWindow(const std::shared_ptr<WebExtensionWindow>& window) {
  std::erase_if(windows_, [&](const auto& held) { return same(held, window); });
  record.push_back("closeWindow");
}

// A null window means that no window has the focus.
void RecordingExtensionContext::didFocusWindow(const std::shared_ptr<WebExtensionWindow>& window) {
  focused_ = window;
  record.push_back(window ? "focus window" : "focus none");
}

void RecordingExtensionContext::didOpenTab(const std::shared_ptr<WebExtensionTab>& tab) {
  tabs_.push_back(tab);
  record.push_back("openTab " + nameOf(tab));
}

void RecordingExtensionContext::didCloseTab(const std::shared_ptr<WebExtensionTab>& tab, bool windowIsClosing) {
  std::erase_if(tabs_, [&](const auto& held) { return same(held, tab); });
  record.push_back("closeTab " + nameOf(tab) + (windowIsClosing ? " closing" : ""));
}

void RecordingExtensionContext::didChangeTabProperties(unsigned properties,
                                                       const std::shared_ptr<WebExtensionTab>& tab) {
  record.push_back("changeTab " + nameOf(tab) + " " + std::to_string(properties));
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
  // Thrown before anything changes, so a failed load leaves the context out of the list and not
  // marked as loaded.
  if (loadError) std::rethrow_exception(loadError);
  contexts.push_back(context);
  if (auto recording = std::dynamic_pointer_cast<RecordingExtensionContext>(context)) recording->loaded = true;
}

void ScriptedExtensionController::unloadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) {
  // Counts attempts: a failing unload is included, although the context then stays in the list and
  // stays loaded.
  ++unloads;
  if (unloadError) std::rethrow_exception(unloadError);
  std::erase(contexts, context);
  if (auto recording = std::dynamic_pointer_cast<RecordingExtensionContext>(context)) recording->loaded = false;
}

// The delegate must answer before openNewWindow returns, because the callback writes to a local
// variable. An empty result can mean success, no delegate or no answer; `answers` rises only when
// the callback ran.
std::optional<WebExtensionError> ScriptedExtensionController::requestNewWindow(const WebExtensionContext& context) {
  std::optional<WebExtensionError> answer;
  if (delegate) {
    delegate->openNewWindow(
        context, [this, &answer](std::shared_ptr<WebExtensionWindow>, std::optional<WebExtensionError> error) {
          ++answers;
          answer = std::move(error);
        });
  }
  return answer;
}

std::optional<WebExtensionError> ScriptedExtensionController::requestNewTab(const WebExtensionContext& context) {
  std::optional<WebExtensionError> answer;
  if (delegate) {
    delegate->openNewTab(context,
                         [this, &answer](std::shared_ptr<WebExtensionTab>, std::optional<WebExtensionError> error) {
                           ++answers;
                           answer = std::move(error);
                         });
  }
  return answer;
}

// Errors are gathered in the order the answers arrive, with an empty entry for success. A tab that
// answers each request once gives five entries. The callbacks refer to the local vector, so none
// may be called after this function returns.
std::vector<std::optional<WebExtensionError>> requestEveryTabAction(WebExtensionTab& tab,
                                                                    const WebExtensionContext& context) {
  std::vector<std::optional<WebExtensionError>> answers;
  auto keep = [&answers] { return [&answers](std::optional<WebExtensionError> error) { answers.push_back(error); }; };
  tab.loadUrl("https://example.com/", context, keep());
  tab.reload(false, context, keep());
  tab.goBack(context, keep());
  tab.goForward(context, keep());
  tab.close(context, keep());
  return answers;
}

// The caller owns the only strong reference to the callback, so dropping the returned token ends
// the observation. Ignoring the token ends it at once.
std::shared_ptr<void> ScriptedWindowFocus::observe(std::function<void()> changed) {
  auto token = std::make_shared<std::function<void()>>(std::move(changed));
  observers_.push_back(token);
  return token;
}

void ScriptedWindowFocus::post() {
  std::erase_if(observers_, [](const auto& observer) { return observer.expired(); });
  // Iterates over a copy because a callback may call observe and grow the list; an observer added
  // that way waits for the next post. Locking each entry skips one whose token was released by an
  // earlier callback, and keeps the function alive while it runs.
  const auto observers = observers_;
  for (const auto& observer : observers) {
    if (const auto changed = observer.lock()) (*changed)();
  }
}

bool ScriptedExtensionPage::load(const std::string& url, std::function<void(std::exception_ptr)> done) {
  // On refusal `done` is neither kept nor called; the caller learns of it only from the return
  // value.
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
  // The folder is recorded even when the preset error is returned, so a test can check what was
  // asked for in both cases.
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

std::shared_ptr<WebExtensionController> ScriptedWebExtensionSupport::makeController(
    const WebExtensionControllerConfiguration& configuration) const {
  controllers.push_back(std::make_shared<ScriptedExtensionController>(configuration));
  return controllers.back();
}

std::unique_ptr<WebProfile> ScriptedWebExtensionSupport::makeNonPersistentDataStore() const {
  auto store = std::make_unique<FakeWebProfile>();
  // The caller owns the store, so this pointer is valid only as long as the caller keeps it.
  dataStores.push_back(store.get());
  return store;
}

std::shared_ptr<ExtensionPage> ScriptedWebExtensionSupport::makeOptionsPage(
    const std::shared_ptr<WebExtensionContext>&) const {
  pages.push_back(std::make_shared<ScriptedExtensionPage>());
  return pages.back();
}

}  // namespace wrenloft::platform
