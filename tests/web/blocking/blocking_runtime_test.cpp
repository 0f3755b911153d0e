/*
 * Checks request blocking from the rule text up to an installed runtime. The first test feeds the
 * builder's shards to a content controller and asks it about single URLs; the second pins which
 * settings enter the configuration key. The others use a fixture that stages a seed generation in
 * a temporary folder and runs WebBlockingRuntime::install on a manual queue until it is idle. Each
 * sets the failing file system, the extension support switch or the fake native runtime's error
 * before installing, then reads the engine, notice, lists and scripts that come back.
 */
#include "web/blocking/blocking_runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/core/executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/web/content_controller.h"
#include "platform/web/rule_list.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/content_rules.h"
#include "web/blocking/extension_host.h"
#include "web/blocking/seed_resources.h"

namespace wrenloft {
namespace {

using platform::ContentController;
using platform::RuleList;
// The stand-in seed package of the resources, staged as the store stages it.
WebBlockingGeneration stageSeedGeneration(platform::FileSystem& fs, const std::string& root) {
  const platform::Resources resources;
  const std::optional<WebBlockingStoreSetup> seed = bundledStoreSetup(resources, fs, root);
  // An exception is used because gtest's ASSERT macros need a function returning void. Without
  // this check the lines below would dereference an empty optional.
  if (!seed) throw std::runtime_error("the stand-in seed is missing from the resources");
  return testing::stageTestGeneration(fs, seed->root, fs.read(seed->bundledPackage, 16 << 20),
                                      fs.read(seed->bundledFeed, 8 << 20), seed->bundledVersion);
}

TEST(BlockingRuleEngine, DecidesRequestsFromTheBuildersShards) {
  const std::string feed = "||ads.example^\n||tracker.example^\n@@||ok.ads.example^\n";
  // The five arguments are the feed, the enabled flag, the excepted sites, the user's blocked
  // domains and whether the feed is used. Here ads.example, tracker.example and custom.example
  // block, while ok.ads.example and the top page news.example are let through.
  const std::vector<std::string> shards =
      WebBlockingLegacy::makeContentRules(feed, true, {"news.example"}, {"custom.example"}, true);
  ContentController controller;
  for (std::size_t i = 0; i < shards.size(); ++i) {
    controller.addRuleList(std::make_shared<const RuleList>(ruleListIdentifier(true, i), RuleList::parseRules(shards[i])));
  }
  struct Case {
    const char* name;
    const char* url;
    const char* top;
    bool blocked;
  };
  const char* page = "https://blog.example/post";
  const std::vector<Case> cases = {
      {"the domain itself", "https://ads.example/a.js", page, true},
      {"a subdomain", "http://x.y.ads.example/a.js", page, true},
      {"a trailing dot", "https://ads.example./a.js", page, true},
      {"a port", "https://ads.example:8443/a.js", page, true},
      {"upper case", "HTTPS://ADS.EXAMPLE/a.js", page, true},
      {"a custom domain", "https://cdn.custom.example/x", page, true},
      {"a look-alike suffix", "https://badads.example/a.js", page, false},
      {"a look-alike label", "https://ads.example.evil/a.js", page, false},
      {"an underscore label", "https://x_y.ads.example/a.js", page, false},
      {"user info before the host", "https://me@ads.example/a.js", page, false},
      {"a feed exception \"@@||\"", "https://ok.ads.example/a.js", page, false},
      {"below a feed exception", "https://cdn.ok.ads.example/a.js", page, false},
      {"a site exception by top URL", "https://ads.example/a.js", "https://news.example/", false},
      {"a site exception's subdomain", "https://ads.example/a.js", "https://www.news.example:8080/", false},
      {"a look-alike top URL", "https://ads.example/a.js", "https://fakenews.example/", true},
      {"ws: untouched", "ws://ads.example/socket", page, false},
      {"no slash after the host", "https://ads.example", page, false},
  };
  for (const Case& c : cases) EXPECT_EQ(controller.shouldBlock(c.url, c.top), c.blocked) << c.name;
}

TEST(BlockingRuntimeValues, EngineRawValuesAndTheFingerprintLeaveAutomaticUpdatesOut) {
  EXPECT_EQ(webBlockingEngineFromRaw("full"), WebBlockingEngine::full);
  EXPECT_EQ(webBlockingEngineFromRaw("Full"), std::nullopt);
  WebBlockingConfiguration on;
  WebBlockingConfiguration off = on;
  off.automaticUpdates = false;
  EXPECT_EQ(configurationFingerprint(on), configurationFingerprint(off));
  // The same key names the folder of compiled lists, so if automaticUpdates entered it, toggling
  // that setting would force a needless compilation.
  EXPECT_EQ(configurationFingerprint(on), ruleListStoreKey(on));
  EXPECT_EQ(configurationFingerprint(on).size(), 64u);
  WebBlockingConfiguration blocking = on;
  blocking.blockedDomains = {"a.example"};
  EXPECT_NE(configurationFingerprint(on), configurationFingerprint(blocking));
}

// A native runtime whose trial load fails (or succeeds) as the test says.
struct FakeNativeRuntime final : WebBlockingNativeRuntime {
  std::optional<WebBlockingRuntimeError> loadError;
  int loads = 0;
  int unloads = 0;
  platform::Task<void> loadExtension(std::shared_ptr<WebBlockingExtensionHost>) override {
    // Counted before the throw, so a failed trial shows up in `loads` as well. The exception is
    // raised inside the coroutine body and so reaches whoever awaits the task, as a real load
    // failure would.
    ++loads;
    if (loadError) throw *loadError;
    co_return;
  }
  void unload() override { ++unloads; }
};

class BlockingRuntimeInstall : public ::testing::Test {
 protected:
  BlockingRuntimeInstall() {
    generation = stageSeedGeneration(fs, folder.child("Blocking"));
  }

  WebBlockingRuntimeServices services() {
    // The factory ignores its arguments and hands out the same fake each time, so its load and
    // unload counts add up over all installs within one test.
    return {fs, extensions, [this](const WebBlockingGeneration&, const WebBlockingConfiguration&) { return native; },
            [this] {
              return WebBlockingExtensionHost::makeThrowaway({extensions, [] { return true; }});
            }};
  }

  std::shared_ptr<WebBlockingRuntime> install(const WebBlockingConfiguration& configuration, bool allowsFallback = true,
                                              bool prefersCompatible = false) {
    auto handle = platform::spawn(executor, WebBlockingRuntime::install(services(), generation, configuration,
                                                                        allowsFallback, prefersCompatible));
    queue.runUntilIdle();
    // Checked before taking the result: an install still waiting after the queue has drained would
    // depend on something no test delivers. A failed install rethrows its error from result().
    EXPECT_TRUE(handle.isDone());
    return handle.result();
  }
  std::string ruleFolder(const WebBlockingConfiguration& configuration) const {
    return generationFolderOf(generation) + "/native-" + ruleListStoreKey(configuration);
  }

  platform::TemporaryFolder folder;
  platform::FailingFileSystem fs;
  platform::ManualQueue queue;
  // Holds a reference to the queue, so it has to be declared after it.
  platform::MainExecutor executor{queue};
  // Starts as unsupported, so a test gets the compatible engine unless it calls setSupported(true)
  // before installing.
  platform::ScriptedWebExtensionSupport extensions{false};
  std::shared_ptr<FakeNativeRuntime> native = std::make_shared<FakeNativeRuntime>();
  WebBlockingGeneration generation;
};

TEST_F(BlockingRuntimeInstall, CompatibleEngineCompilesOnceAndRecompilesADamagedList) {
  const WebBlockingConfiguration configuration;
  const auto first = install(configuration);
  EXPECT_EQ(first->engine, WebBlockingEngine::compatible);
  EXPECT_EQ(first->notice, std::nullopt);
  ASSERT_EQ(first->lists.size(), 1u);
  EXPECT_EQ(first->lists[0]->identifier(), "Wrenloft.Blocking.true.0");
  EXPECT_FALSE(first->scripts.empty());

  // A second install only looks the lists up: it would fail if it wrote anything.
  fs.fail(platform::FileOperation::writeAtomically, EACCES);
  const auto second = install(configuration);
  EXPECT_EQ(second->lists[0]->rules(), first->lists[0]->rules());

  // Toggling automatic updates keeps the key; a damaged file is compiled again.
  WebBlockingConfiguration manual = configuration;
  manual.automaticUpdates = false;
  EXPECT_EQ(ruleFolder(manual), ruleFolder(configuration));
  fs.clearAll();
  const std::string file = ruleFolder(configuration) + "/Wrenloft.Blocking.true.0.rules";
  // Written directly to disk, past `fs`. The clearAll() above matters because the earlier write
  // failure would otherwise stop the recompiled list from being stored.
  platform::writeWholeFile(file, "damaged");
  const auto third = install(manual);
  EXPECT_EQ(third->lists[0]->rules(), first->lists[0]->rules());
  EXPECT_NE(platform::readWholeFile(file), "damaged");
}

TEST_F(BlockingRuntimeInstall, DisabledConfigurationGivesAnOffRuntimeWithoutReadingAnything) {
  WebBlockingConfiguration disabled;
  disabled.isEnabled = false;
  // With reads failing, an install that opened the staged package or a compiled list through `fs`
  // would hit EIO instead of returning an off runtime.
  fs.fail(platform::FileOperation::read, EIO);
  const auto runtime = install(disabled);
  EXPECT_EQ(runtime->engine, WebBlockingEngine::off);
  EXPECT_EQ(runtime->generation, std::nullopt);
  EXPECT_TRUE(runtime->lists.empty() && runtime->scripts.empty());
}

TEST_F(BlockingRuntimeInstall, FullEngineIsProvenByATrialLoadAndFallsBackWithANotice) {
  extensions.setSupported(true);
  const auto full = install(WebBlockingConfiguration{});
  EXPECT_EQ(full->engine, WebBlockingEngine::full);
  EXPECT_EQ(native->loads, 1);
  // The trial load is undone again: it runs in a throwaway host and only proves that the extension
  // works.
  EXPECT_EQ(native->unloads, 1);
  EXPECT_TRUE(full->lists.empty());  // no additional blocked domains
  EXPECT_TRUE(full->scripts.empty());

  native->loadError = WebBlockingRuntimeError::timedOut();
  const auto fallback = install(WebBlockingConfiguration{});
  EXPECT_EQ(fallback->engine, WebBlockingEngine::compatible);
  EXPECT_EQ(fallback->notice, kFallbackNotice);

  // With allowsFallback false the same time-out is no longer turned into a notice but comes out of
  // install() itself.
  auto handle = platform::spawn(executor, WebBlockingRuntime::install(services(), generation, {}, false, false));
  queue.runUntilIdle();
  try {
    handle.result();
    ADD_FAILURE() << "installed without fallback";
  } catch (const WebBlockingRuntimeError& error) {
    EXPECT_EQ(error.description(), "Filter preparation timed out. Previous filters were kept.");
  }

  // Where extensions are unsupported, the compatible engine is taken without notice or trial.
  extensions.setSupported(false);
  const auto compatible = install(WebBlockingConfiguration{});
  EXPECT_EQ(compatible->engine, WebBlockingEngine::compatible);
  EXPECT_EQ(compatible->notice, std::nullopt);
  // One successful trial, one that fell back and one without fallback make three. The unsupported
  // install adds none, though loadError is still set and a trial would have failed.
  EXPECT_EQ(native->loads, 3);
}

TEST_F(BlockingRuntimeInstall, InstallationAddsOnceAndRemovesOnlyItsOwnScripts) {
  const auto runtime = install(WebBlockingConfiguration{});
  auto controller = std::make_shared<ContentController>();
  const auto before = std::make_shared<const platform::UserScript>(platform::UserScript{.source = "before"});
  const auto after = std::make_shared<const platform::UserScript>(platform::UserScript{.source = "after"});
  controller->addUserScript(before);
  runtime->installation.installBlockingRules(runtime->lists, runtime->scripts, controller);
  runtime->installation.installBlockingRules(runtime->lists, runtime->scripts, controller);
  controller->addUserScript(after);
  EXPECT_EQ(controller->ruleLists().size(), runtime->lists.size());
  // Installing twice counts once; the two extra scripts are `before` and `after`, which the page's
  // owner added around the installation.
  EXPECT_EQ(controller->userScripts().size(), runtime->scripts.size() + 2);

  runtime->installation.removeBlockingRules(runtime->lists, runtime->scripts, controller);
  EXPECT_TRUE(controller->ruleLists().empty());
  EXPECT_EQ(controller->userScripts(), (std::vector<std::shared_ptr<const platform::UserScript>>{before, after}));
  // Removing again, or from a controller never installed in, changes nothing.
  runtime->installation.removeBlockingRules(runtime->lists, runtime->scripts, controller);
  EXPECT_EQ(controller->userScripts().size(), 2u);
}

}  // namespace
}  // namespace wrenloft
