#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/web_extensions.h"

namespace wrenloft::platform {

// A context that does what the test scripts and keeps what it was told about windows and tabs, in
// order, as text ("openWindow", "openTab 1", "closeTab 1 closing", "changeTab 1 386", "focus
// none"...), with tabs numbered in the order the context first heard of them.
class RecordingExtensionContext final : public WebExtensionContext {
 public:
  void setUniqueIdentifier(const std::string& value) override { identifier = value; }
  void grantPermission(const std::string& permission) override { granted.push_back(permission); }
  void grantMatchPattern(const std::string& pattern) override { granted.push_back(pattern); }
  // Keeps `done` in `background` for the test to call.
  void loadBackgroundContent(std::function<void(std::exception_ptr)> done) override { background = std::move(done); }
  std::optional<std::string> optionsPageUrl() const override { return optionsUrl; }
  bool hasWebViewConfiguration() const override { return hasConfiguration; }
  bool isLoaded() const override { return loaded; }
  std::optional<std::vector<std::string>> errors() const override { return errorList; }

  std::vector<std::shared_ptr<WebExtensionWindow>> openWindows() const override;
  std::vector<std::shared_ptr<WebExtensionTab>> openTabs() const override;
  std::shared_ptr<WebExtensionWindow> focusedWindow() const override { return focused_.lock(); }
  void didOpenWindow(const std::shared_ptr<WebExtensionWindow>& window) override;
  void didCloseWindow(const std::shared_ptr<WebExtensionWindow>& window) override;
  void didFocusWindow(const std::shared_ptr<WebExtensionWindow>& window) override;
  void didOpenTab(const std::shared_ptr<WebExtensionTab>& tab) override;
  void didCloseTab(const std::shared_ptr<WebExtensionTab>& tab, bool windowIsClosing) override;
  void didChangeTabProperties(unsigned properties, const std::shared_ptr<WebExtensionTab>& tab) override;

  std::string identifier;
  std::vector<std::string> granted;
  std::function<void(std::exception_ptr)> background;
  std::optional<std::string> optionsUrl = std::string("safari-web-extension://blocking/options.html");
  bool hasConfiguration = true;
  bool loaded = false;
  std::optional<std::vector<std::string>> errorList = std::vector<std::string>{};
  std::vector<std::string> record;

 private:
  std::string nameOf(const std::shared_ptr<WebExtensionTab>& tab);
  std::vector<std::weak_ptr<WebExtensionWindow>> windows_;
  std::weak_ptr<WebExtensionWindow> focused_;
  std::vector<std::weak_ptr<WebExtensionTab>> tabs_;
  std::vector<const WebExtensionTab*> named_;
};

// A controller whose contexts the test adds or loads; loading and unloading fail when told.
class ScriptedExtensionController final : public WebExtensionController {
 public:
  explicit ScriptedExtensionController(WebExtensionControllerConfiguration made = {}) : made_(std::move(made)) {}
  const WebExtensionControllerConfiguration& configuration() const override { return made_; }
  void setDelegate(WebExtensionControllerDelegate* value) override { delegate = value; }

  std::vector<std::shared_ptr<WebExtensionContext>> extensionContexts() const override { return contexts; }
  void loadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) override;
  void unloadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) override;

  // Asks the delegate for a new window or tab as an extension of `context` would: the failure it
  // answered with (none when it opened one, or did not answer).
  std::optional<WebExtensionError> requestNewWindow(const WebExtensionContext& context);
  std::optional<WebExtensionError> requestNewTab(const WebExtensionContext& context);

  std::vector<std::shared_ptr<WebExtensionContext>> contexts;
  std::exception_ptr loadError;
  std::exception_ptr unloadError;
  int unloads = 0;
  WebExtensionControllerDelegate* delegate = nullptr;
  int answers = 0;

 private:
  WebExtensionControllerConfiguration made_;
};

// Asks `tab` to act as an extension of `context` would, once per kind of request: the failures
// it answered with, in the order load, reload, back, forward, close (none for one carried out).
std::vector<std::optional<WebExtensionError>> requestEveryTabAction(WebExtensionTab& tab,
                                                                    const WebExtensionContext& context);

// Focus notifications the test posts.
class ScriptedWindowFocus final : public WindowFocusNotifications {
 public:
  std::shared_ptr<void> observe(std::function<void()> changed) override;
  // Calls every observer whose token is still held.
  void post();

 private:
  std::vector<std::weak_ptr<std::function<void()>>> observers_;
};

// An options page that keeps its load and evaluation callbacks for the test to call.
class ScriptedExtensionPage final : public ExtensionPage {
 public:
  bool load(const std::string& url, std::function<void(std::exception_ptr)> finished) override;
  void stopLoading() override { ++stops; }
  void evaluate(const std::string& script, std::function<void(Evaluation)> done) override;

  bool startsNavigation = true;
  std::string loadedUrl;
  std::function<void(std::exception_ptr)> finished;
  std::string script;
  std::function<void(Evaluation)> evaluated;
  int stops = 0;
};

// Web-extension support as a test scripts it: whether the engine claims to run extensions, and the
// extension, contexts and pages it makes (kept for the test to drive).
class ScriptedWebExtensionSupport final : public WebExtensionSupport {
 public:
  explicit ScriptedWebExtensionSupport(bool supported = true) : supported_(supported) {}
  bool supportsWebExtensions() const override { return supported_; }
  void setSupported(bool supported) { supported_ = supported; }

  void makeExtension(const std::string& folder,
                     std::function<void(std::shared_ptr<WebExtension>, std::exception_ptr)> done) const override;
  std::shared_ptr<WebExtensionContext> makeContext(const std::shared_ptr<WebExtension>& extension) const override;
  std::shared_ptr<ExtensionPage> makeOptionsPage(const std::shared_ptr<WebExtensionContext>& context) const override;
  // A ScriptedExtensionController with the configuration, kept in `controllers`.
  std::shared_ptr<WebExtensionController> makeController(
      const WebExtensionControllerConfiguration& configuration) const override;
  // A fake data store, whose address is kept in `dataStores`.
  std::unique_ptr<WebProfile> makeNonPersistentDataStore() const override;
  WindowFocusNotifications* windowFocusNotifications() const override { return &focus; }

  std::exception_ptr extensionError;
  std::vector<std::string> permissions = {"declarativeNetRequest", "scripting"};
  std::vector<std::string> matchPatterns = {"<all_urls>"};
  mutable std::vector<std::string> extensionFolders;
  mutable std::vector<std::shared_ptr<RecordingExtensionContext>> contexts;
  mutable std::vector<std::shared_ptr<ScriptedExtensionPage>> pages;
  mutable std::vector<std::shared_ptr<ScriptedExtensionController>> controllers;
  mutable std::vector<const WebProfile*> dataStores;
  mutable ScriptedWindowFocus focus;

 private:
  bool supported_;
};

}  // namespace wrenloft::platform
