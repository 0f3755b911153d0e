#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/web/web_extensions.h"

namespace wrenloft::platform {

// A context that does what the test scripts and keeps what it was told about windows and tabs, in
// order, as text ("openWindow", "openTab 1", "closeTab 1 closing", "focus none"...), with tabs
// numbered by their place in `tabNames`.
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

  bool knowsWindow() const override { return window_; }
  bool knowsTab(WebExtensionTabId tab) const override { return tabs_.count(tab) > 0; }
  bool isWindowFocused() const override { return focused_; }
  void didOpenWindow() override;
  void didCloseWindow() override;
  void didFocusWindow(bool focused) override;
  void didOpenTab(WebExtensionTabId tab) override;
  void didCloseTab(WebExtensionTabId tab, bool windowIsClosing) override;
  void didChangeTabProperties(WebExtensionTabId tab) override;

  std::string identifier;
  std::vector<std::string> granted;
  std::function<void(std::exception_ptr)> background;
  std::optional<std::string> optionsUrl = std::string("safari-web-extension://blocking/options.html");
  bool hasConfiguration = true;
  bool loaded = false;
  std::optional<std::vector<std::string>> errorList = std::vector<std::string>{};
  std::vector<WebExtensionTabId> tabNames;
  std::vector<std::string> record;

 private:
  std::string nameOf(WebExtensionTabId tab);
  bool window_ = false;
  bool focused_ = false;
  std::set<WebExtensionTabId> tabs_;
};

// A controller whose contexts the test adds or loads; loading and unloading fail when told.
// `request` asks its delegate as an extension would.
class ScriptedExtensionController final : public WebExtensionController {
 public:
  void setDelegate(WebExtensionControllerDelegate* value) override { delegate = value; }
  // The delegate's answer: none when the request was carried out (or the delegate has not answered),
  // else the failure.
  std::optional<WebExtensionError> request(WebExtensionRequest request, std::optional<WebExtensionTabId> tab = {});

  std::vector<std::shared_ptr<WebExtensionContext>> extensionContexts() const override { return contexts; }
  void loadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) override;
  void unloadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) override;

  std::vector<std::shared_ptr<WebExtensionContext>> contexts;
  std::exception_ptr loadError;
  std::exception_ptr unloadError;
  int unloads = 0;
  WebExtensionControllerDelegate* delegate = nullptr;
  int answers = 0;
};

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

  std::exception_ptr extensionError;
  std::vector<std::string> permissions = {"declarativeNetRequest", "scripting"};
  std::vector<std::string> matchPatterns = {"<all_urls>"};
  mutable std::vector<std::string> extensionFolders;
  mutable std::vector<std::shared_ptr<RecordingExtensionContext>> contexts;
  mutable std::vector<std::shared_ptr<ScriptedExtensionPage>> pages;

 private:
  bool supported_;
};

}  // namespace wrenloft::platform
