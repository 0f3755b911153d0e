/*
 * Builds what a blocking configuration needs in order to run and puts it into, or takes it out of,
 * content controllers. install picks the engine, compileRuleLists turns the generation's feed and
 * the user's domains into compiled lists kept on disk, and addPageScripts makes the scripts of the
 * compatible engine. The resulting lists and scripts are held by the runtime and handed to its
 * installation table, which recognises controllers and scripts by object identity. A full runtime
 * has its extension loaded once on trial and unloaded, so startExtension must load it again into
 * the real host.
 */
#include "web/blocking/blocking_runtime.h"

#include <algorithm>

#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"
#include "platform/web/rule_list_store.h"
#include "platform/web/web_extensions.h"
#include "web/blocking/content_rules.h"
#include "web/blocking/page_scripts.h"

namespace wrenloft {
namespace {

// Clears automaticUpdates in a copy, so two configurations that differ only in that setting give
// the same text and share a fingerprint and a compiled-list folder.
std::optional<std::string> fingerprintJson(const WebBlockingConfiguration& configuration) {
  WebBlockingConfiguration copy = configuration;
  copy.automaticUpdates = false;
  try {
    // nlohmann keeps object members sorted, and dump() adds no formatting.
    return encodeWebBlockingConfiguration(copy).dump();
  } catch (const nlohmann::json::exception&) {
    // dump() throws on a string that is not valid UTF-8, for example; the callers decide what a
    // missing text means.
    return std::nullopt;
  }
}

}  // namespace

// An exception_ptr reveals its type only by being thrown again. `error` must not be null, since
// rethrowing a null pointer is undefined.
bool isCancellationError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::CancellationError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The platform::Error handler stands first so that such an error yields its own description rather
// than what(). As above, `error` must not be null.
std::string describeError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::Error& failure) {
    return failure.description();
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "Unknown error.";
  }
}

std::string_view toRaw(WebBlockingEngine engine) {
  switch (engine) {
    case WebBlockingEngine::off: return "off";
    case WebBlockingEngine::full: return "full";
    case WebBlockingEngine::compatible: return "compatible";
  }
  return "off";
}

// Compares against toRaw, so the two directions cannot drift apart. The match is exact: "full" is
// found, "Full" gives nullopt.
std::optional<WebBlockingEngine> webBlockingEngineFromRaw(std::string_view raw) {
  for (WebBlockingEngine engine : {WebBlockingEngine::off, WebBlockingEngine::full, WebBlockingEngine::compatible}) {
    if (toRaw(engine) == raw) return engine;
  }
  return std::nullopt;
}

WebBlockingRuntimeError::WebBlockingRuntimeError(Kind kind, std::string description)
    : Error(platform::ErrorDomain::blocking, static_cast<int>(kind), std::move(description)), kind_(kind) {}

WebBlockingRuntimeError WebBlockingRuntimeError::readiness(std::string detail) {
  return WebBlockingRuntimeError(Kind::readiness, "Filter preparation failed: " + detail);
}
WebBlockingRuntimeError WebBlockingRuntimeError::unavailable() {
  return WebBlockingRuntimeError(Kind::unavailable, "The blocking engine is unavailable.");
}
WebBlockingRuntimeError WebBlockingRuntimeError::notReady() {
  return WebBlockingRuntimeError(Kind::notReady, "The new filters did not become ready. Previous filters were kept.");
}
WebBlockingRuntimeError WebBlockingRuntimeError::timedOut() {
  return WebBlockingRuntimeError(Kind::timedOut, "Filter preparation timed out. Previous filters were kept.");
}

std::string configurationFingerprint(const WebBlockingConfiguration& configuration) {
  return platform::sha256Hex(fingerprintJson(configuration).value_or(std::string()));
}

std::string ruleListStoreKey(const WebBlockingConfiguration& configuration) {
  const auto json = fingerprintJson(configuration);
  // Hashing a substitute text here would give all such configurations one folder, where a lookup
  // by identifier could return lists compiled for another of them.
  if (!json) throw platform::Error(platform::ErrorDomain::json, 1, "The blocking configuration could not be encoded.");
  return platform::sha256Hex(*json);
}

// For example, (true, 0) gives "Wrenloft.Blocking.true.0". The flag has to be part of the name
// because the folder key does not cover it: a full attempt and the compatible fallback after it
// use the same folder with different rules.
std::string ruleListIdentifier(bool includesFeed, std::size_t index) {
  return std::string("Wrenloft.Blocking.") + (includesFeed ? "true" : "false") + "." + std::to_string(index);
}

// "/data/g1/extension/" loses its trailing slash and then its last component, giving "/data/g1". A
// path with no slash, or only a leading one, gives "/".
std::string generationFolderOf(const WebBlockingGeneration& generation) {
  std::string folder = generation.directory;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : folder.substr(0, slash);
}

bool WebBlockingControllerInstallation::contains(const platform::ContentController& controller) const {
  // An expired entry locks to null, which never equals the address of a live controller.
  return std::any_of(installed_.begin(), installed_.end(),
                     [&](const auto& held) { return held.lock().get() == &controller; });
}

void WebBlockingControllerInstallation::installBlockingRules(
    const std::vector<std::shared_ptr<const platform::RuleList>>& lists,
    const std::vector<std::shared_ptr<const platform::UserScript>>& scripts,
    const std::shared_ptr<platform::ContentController>& controller) {
  // A second install into the same controller does nothing, so its lists are not added twice.
  if (!controller || contains(*controller)) return;
  std::erase_if(installed_, [](const auto& held) { return held.expired(); });
  // Recorded before anything is added: if an addition throws, removeBlockingRules still accepts
  // this controller and can undo the part that was done.
  installed_.push_back(controller);
  for (const auto& list : lists) controller->addRuleList(list);
  const auto present = controller->userScripts();
  for (const auto& script : scripts) {
    // Scripts are compared by pointer, so a separate script object with the same source counts as
    // different.
    if (std::find(present.begin(), present.end(), script) == present.end()) controller->addUserScript(script);
  }
}

void WebBlockingControllerInstallation::removeBlockingRules(
    const std::vector<std::shared_ptr<const platform::RuleList>>& lists,
    const std::vector<std::shared_ptr<const platform::UserScript>>& scripts,
    const std::shared_ptr<platform::ContentController>& controller) {
  // A controller that this table did not fill is left untouched.
  if (!controller || !contains(*controller)) return;
  std::erase_if(installed_, [&](const auto& held) { return held.expired() || held.lock() == controller; });
  for (const auto& list : lists) controller->removeRuleList(list.get());
  // Without scripts of its own to take out, the runtime need not disturb the controller's script
  // list.
  if (scripts.empty()) return;
  // Clearing the controller drops everyone's scripts, so the others are gathered first and added
  // back in order: with A, X, B present and X ours, A and B return.
  std::vector<std::shared_ptr<const platform::UserScript>> kept;
  for (const auto& script : controller->userScripts()) {
    if (std::find(scripts.begin(), scripts.end(), script) == scripts.end()) kept.push_back(script);
  }
  controller->removeAllUserScripts();
  for (auto& script : kept) controller->addUserScript(std::move(script));
}

std::shared_ptr<WebBlockingRuntime> WebBlockingRuntime::makeOff(WebBlockingConfiguration configuration) {
  auto runtime = std::make_shared<WebBlockingRuntime>();
  configuration.isEnabled = false;
  runtime->configuration = std::move(configuration);
  runtime->engine = WebBlockingEngine::off;
  return runtime;
}

platform::Task<void> WebBlockingRuntime::compileRuleLists(platform::FileSystem& fileSystem, bool includesFeed) {
  // An off runtime has no generation and therefore no feed to compile.
  if (!generation) co_return;
  const std::string generationFolder = generationFolderOf(*generation);
  // One byte past the builder's limit, so an oversized feed is refused by the builder itself.
  const std::string feed = fileSystem.read(generationFolder + "/feed.txt", WebBlockingLegacy::kMaxFeedBytes + 1);
  const std::vector<std::string> shards =
      WebBlockingLegacy::makeContentRules(feed, configuration.isEnabled, configuration.siteExceptions,
                                          configuration.blockedDomains, includesFeed);
  // With nothing to block, `lists` stays empty and no folder is created.
  if (shards.empty()) co_return;
  // The key covers the configuration and the parent folder stands for the generation, so a list
  // found here by identifier was made from the same input. Anything new that affects the rules
  // must enter the key or the identifier.
  const std::string folder = generationFolder + "/" + std::string(kRuleListFolderPrefix) + ruleListStoreKey(configuration);
  fileSystem.createDirectory(folder, true);
  if (!fileSystem.isDirectory(folder)) throw WebBlockingRuntimeError::unavailable();
  platform::RuleListStore store(fileSystem, folder);
  for (std::size_t i = 0; i < shards.size(); ++i) {
    co_await platform::nextTurn();
    const std::string identifier = ruleListIdentifier(includesFeed, i);
    // A list compiled by an earlier install is reused; compiling is needed only on a miss.
    std::shared_ptr<const platform::RuleList> list = store.lookUp(identifier);
    if (!list) list = store.compile(identifier, shards[i]);
    // Lists already appended stay in this runtime, but install drops the whole runtime when this
    // error leaves it.
    if (!list) throw WebBlockingRuntimeError::notReady();
    lists.push_back(std::move(list));
  }
}

// Makes at most one script per world and skips an empty source. The script objects are created
// once here, and install and removal later recognise them by these pointers.
void WebBlockingRuntime::addPageScripts(platform::FileSystem& fileSystem) {
  const WebBlockingUserScripts made =
      WebBlockingLegacy::makeUserScripts(fileSystem, generation ? generation->directory : std::string(), true,
                                         configuration.siteExceptions, configuration.blockedDomains);
  if (!made.pageWorld.empty()) {
    scripts.push_back(std::make_shared<const platform::UserScript>(platform::UserScript{.source = made.pageWorld}));
  }
  if (!made.isolatedWorld.empty()) {
    scripts.push_back(std::make_shared<const platform::UserScript>(
        platform::UserScript{.source = made.isolatedWorld, .world = std::string(platform::kBrowserBlockingWorld)}));
  }
}

// The arguments are taken by value so that they live in the coroutine frame across suspensions.
// The file system and extension support inside `services` are references and must outlive the
// task.
platform::Task<std::shared_ptr<WebBlockingRuntime>> WebBlockingRuntime::install(
    WebBlockingRuntimeServices services, WebBlockingGeneration generation, WebBlockingConfiguration configuration,
    bool allowsFallback, bool prefersCompatible) {
  if (!configuration.isEnabled) co_return makeOff(std::move(configuration));

  // This lambda is itself a coroutine and reads its captures through the closure, so `compatible`
  // must stay alive until the task it returns has finished; both uses below await it to the end.
  auto compatible = [&](std::optional<std::string> notice) -> platform::Task<std::shared_ptr<WebBlockingRuntime>> {
    auto runtime = std::make_shared<WebBlockingRuntime>();
    runtime->generation = generation;
    runtime->configuration = configuration;
    runtime->engine = WebBlockingEngine::compatible;
    runtime->notice = std::move(notice);
    co_await runtime->compileRuleLists(services.fileSystem, true);
    runtime->addPageScripts(services.fileSystem);
    co_return runtime;
  };

  // Any one of the three conditions is enough. The compatible engine is the regular choice here,
  // not a fallback, so it carries no notice.
  if (!services.extensions.supportsWebExtensions() || prefersCompatible || !services.makeNativeRuntime) {
    auto building = compatible(std::nullopt);
    co_return co_await std::move(building);
  }

  // co_await is not allowed inside a catch handler, so the exception is kept and the fallback runs
  // after the try block.
  std::exception_ptr failure;
  try {
    auto runtime = std::make_shared<WebBlockingRuntime>();
    runtime->generation = generation;
    runtime->configuration = configuration;
    runtime->engine = WebBlockingEngine::full;
    auto native = services.makeNativeRuntime(generation, configuration);
    if (!native) throw WebBlockingRuntimeError::unavailable();
    auto host = services.makeThrowawayHost ? services.makeThrowawayHost() : nullptr;
    co_await native->loadExtension(host);
    // Ends the trial load, so the same object can later be loaded into the browser's host by
    // startExtension.
    native->unload();
    runtime->nativeObject = std::move(native);
    // The full engine's lists leave out the feed and hold only the user's blocked domains and site
    // exceptions; no page scripts are added either.
    co_await runtime->compileRuleLists(services.fileSystem, false);
    co_return runtime;
  } catch (...) {
    // Covers every step above, so a failure to compile the lists leads to the fallback just as a
    // failed trial load does. The half-built runtime is gone by then, and the fallback starts with
    // a new one.
    failure = std::current_exception();
  }
  if (isCancellationError(failure) || !allowsFallback) std::rethrow_exception(failure);
  co_await platform::nextTurn();  // a task cancelled meanwhile stops here instead of falling back
  auto fallback = compatible(std::string(kFallbackNotice));
  co_return co_await std::move(fallback);
}

// The task works on this runtime's members, so the runtime must outlive it. Other engines return
// before the host is looked at and may pass null.
platform::Task<void> WebBlockingRuntime::startExtension(std::shared_ptr<WebBlockingExtensionHost> host) const {
  if (engine != WebBlockingEngine::full) co_return;
  if (!nativeObject || !host) throw WebBlockingRuntimeError::unavailable();
  co_await nativeObject->loadExtension(std::move(host));
}

}  // namespace wrenloft
