#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/task.h"
#include "platform/web/content_controller.h"
#include "platform/web/rule_list.h"
#include "web/blocking/blocking_configuration.h"
#include "web/blocking/package_records.h"

namespace wrenloft {

namespace platform {
class FileSystem;
class WebExtensionSupport;
}  // namespace platform

// The engine a blocking runtime runs.
enum class WebBlockingEngine { off, full, compatible };
std::string_view toRaw(WebBlockingEngine engine);
std::optional<WebBlockingEngine> webBlockingEngineFromRaw(std::string_view raw);

// The errors of filter preparation; their descriptions are the status texts the user reads.
class WebBlockingRuntimeError : public platform::Error {
 public:
  enum class Kind { readiness = 31, unavailable = 32, notReady = 33, timedOut = 34 };

  static WebBlockingRuntimeError readiness(std::string detail);
  static WebBlockingRuntimeError unavailable();
  static WebBlockingRuntimeError notReady();
  static WebBlockingRuntimeError timedOut();

  Kind kind() const { return kind_; }

 private:
  WebBlockingRuntimeError(Kind kind, std::string description);
  Kind kind_;
};

// The SHA-256 (lower-case hex) of the configuration's sorted-key JSON with automatic updates left
// out: the identity of what a configuration blocks. Both the coordinator's fingerprint and the
// compiled-list folder key come from here; the key alone fails on a configuration that cannot be
// encoded, the fingerprint then hashes empty data.
std::string configurationFingerprint(const WebBlockingConfiguration& configuration);
std::string ruleListStoreKey(const WebBlockingConfiguration& configuration);

// Whether `error` is a cancellation, and the text the status line shows for it.
bool isCancellationError(const std::exception_ptr& error);
std::string describeError(const std::exception_ptr& error);

// The browser side of a web-extension controller (extension_host.h).
class WebBlockingExtensionHost;

// The full engine's extension object: proven by a trial load, later loaded into the browser's host.
class WebBlockingNativeRuntime {
 public:
  virtual ~WebBlockingNativeRuntime() = default;
  virtual platform::Task<void> loadExtension(std::shared_ptr<WebBlockingExtensionHost> host) = 0;
  virtual void unload() = 0;
};

// What install needs beyond its arguments. The extension hooks are used only where the engine
// supports web extensions.
struct WebBlockingRuntimeServices {
  platform::FileSystem& fileSystem;
  const platform::WebExtensionSupport& extensions;
  std::function<std::shared_ptr<WebBlockingNativeRuntime>(const WebBlockingGeneration&,
                                                          const WebBlockingConfiguration&)>
      makeNativeRuntime;
  // A host on a fresh throwaway website data store, for the trial load.
  std::function<std::shared_ptr<WebBlockingExtensionHost>()> makeThrowawayHost;
};

// The content controllers a runtime's lists and scripts are installed in, held weakly and compared
// by identity: a controller that goes away leaves by itself.
class WebBlockingControllerInstallation {
 public:
  bool contains(const platform::ContentController& controller) const;

  void installBlockingRules(const std::vector<std::shared_ptr<const platform::RuleList>>& lists,
                            const std::vector<std::shared_ptr<const platform::UserScript>>& scripts,
                            const std::shared_ptr<platform::ContentController>& controller);
  // Removes what installBlockingRules added, keeping every other script in its order.
  void removeBlockingRules(const std::vector<std::shared_ptr<const platform::RuleList>>& lists,
                           const std::vector<std::shared_ptr<const platform::UserScript>>& scripts,
                           const std::shared_ptr<platform::ContentController>& controller);

 private:
  std::vector<std::weak_ptr<platform::ContentController>> installed_;
};

inline constexpr const char* kFallbackNotice = "uBO Lite could not start. Compatible blocking is active.";
// The folder of compiled lists for one configuration, inside the generation folder.
inline constexpr std::string_view kRuleListFolderPrefix = "native-";

// The installed form of one verified generation under one configuration. Complete when install
// returns; only its installation table (and a full engine's extension state) changes afterwards.
class WebBlockingRuntime {
 public:
  std::optional<WebBlockingGeneration> generation;
  WebBlockingConfiguration configuration;
  WebBlockingEngine engine = WebBlockingEngine::off;
  std::optional<std::string> notice;
  std::shared_ptr<WebBlockingNativeRuntime> nativeObject;
  std::vector<std::shared_ptr<const platform::RuleList>> lists;
  std::vector<std::shared_ptr<const platform::UserScript>> scripts;
  WebBlockingControllerInstallation installation;

  // Off when the configuration is disabled; the compatible engine where extensions are not
  // supported or it is preferred; else the full engine, proven by a trial load, falling back to the
  // compatible engine (with a notice) when allowed. A cancelled install never falls back.
  static platform::Task<std::shared_ptr<WebBlockingRuntime>> install(WebBlockingRuntimeServices services,
                                                                    WebBlockingGeneration generation,
                                                                    WebBlockingConfiguration configuration,
                                                                    bool allowsFallback, bool prefersCompatible);
  // An off runtime for `configuration` (its isEnabled is set false).
  static std::shared_ptr<WebBlockingRuntime> makeOff(WebBlockingConfiguration configuration);

  // Loads a full runtime's extension into the browser's host; nothing for the other engines.
  platform::Task<void> startExtension(std::shared_ptr<WebBlockingExtensionHost> host) const;

  // Compiles (or finds, by identifier) one list per rule shard in the generation's compiled-list
  // folder for this configuration. Each shard is a turn of the task, so a cancelled install stops
  // between shards.
  platform::Task<void> compileRuleLists(platform::FileSystem& fileSystem, bool includesFeed);
  void addPageScripts(platform::FileSystem& fileSystem);
};

// "Wrenloft.Blocking.<includesFeed>.<index>"
std::string ruleListIdentifier(bool includesFeed, std::size_t index);
// The generation folder (the parent of its "extension" folder).
std::string generationFolderOf(const WebBlockingGeneration& generation);

}  // namespace wrenloft
