/*
 * Runs the blocking coordinator through page loads, setting changes, reloads, rollback and update
 * checks, with a real package store on disk and scripted network, clock and web extensions. Work
 * waits on three queues that the test turns by hand. A test typically starts a task, turns the
 * queues until it is done or has reached a chosen state, then checks status, engine, installed
 * lists and what the store holds. Settings and store belong to the fixture, not to the
 * coordinator, so a second coordinator sees what the first left behind.
 */
#include "web/blocking/blocking_coordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocking_test_view.h"
#include "package_fixture.h"
#include "platform/core/executor.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/web/testing/fake_web_engine.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "platform/web/web_view.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/extension_host.h"
#include "web/blocking/seed_resources.h"
#include "web/blocking/update_sources.h"

namespace wrenloft {
namespace {

namespace status = blocking_status;

using View = testing::TestBlockingWebView;

// Used both as the address named in the release and as the key in `answers`; the two must be the
// same string or the download finds no answer.
std::string downloadUrl(const std::string& tag) { return "https://github.com" + releaseDownloadPath(tag); }

// The coordinator on manual executors: the main queue, the store's actor and the network each run
// only when the test turns them. The store is real, in a temporary folder, seeded from the
// resources; downloads come from `answers`.
class Coordinator : public ::testing::Test {
 protected:
  // The order matters: the setup needs the folder, the store needs the setup and the coordinator
  // needs the store. The seed's bytes are kept so that a test can publish them again as a release
  // identical to the bundled one.
  Coordinator() {
    const platform::Resources resources;
    auto found = bundledStoreSetup(resources, platform::localFileSystem(), folder.child("Blocking"));
    if (!found) throw std::runtime_error("the stand-in seed is missing from the resources");
    setup = *found;
    seedArchive = platform::localFileSystem().read(setup.bundledPackage, 16 << 20);
    seedFeed = platform::localFileSystem().read(setup.bundledFeed, 8 << 20);
    store = makeStore();
    coordinator = makeCoordinator();
  }

  std::shared_ptr<WebBlockingPackageStore> makeStore() {
    // The fetch callback holds a plain pointer to the fixture, so the store must not be used after
    // the fixture is gone. The size limit it is handed is ignored.
    return std::make_shared<WebBlockingPackageStore>(
        platform::localFileSystem(), wallClock, setup,
        [this](std::string url, std::size_t) { return fakeFetch(std::move(url)); });
  }
  std::shared_ptr<WebBlockingCoordinator> makeCoordinator() {
    // Each call builds a fresh coordinator on the same defaults, queues and store, much like a
    // restart of the application. The activity flag is passed as a function, so a test can flip it
    // after the coordinator exists.
    return WebBlockingCoordinator::make(
        WebBlockingCoordinatorServices{defaults, queue, main, storeActor, platform::localFileSystem(), wallClock,
                                       extensions, [this] { return applicationActive; }, nullptr, nullptr, nullptr,
                                       nullptr},
        store);
  }

  platform::Task<std::string> fakeFetch(std::string url) {
    // Recorded before the lookup, so requests that fail for want of an answer are counted too.
    requested.push_back(url);
    const auto found = answers.find(url);
    if (found == answers.end()) throw WebBlockingPackageError::invalid("HTTP status/source/size");
    // The answer is copied into the closure, so a later publish cannot change a download already
    // under way. The bytes arrive only once the test runs `network`.
    auto arrive = [answer = found->second] { return answer; };
    std::string bytes = co_await platform::onBackground(network, std::move(arrive));
    co_return bytes;
  }
  // Size and digest are computed from the archive itself, so the release always describes the
  // bytes it serves. The release address is one key: publishing again replaces the release that a
  // check will find, while archives under other tags stay in `answers`.
  void publish(const std::string& tag, const std::string& archive, const std::string& feed) {
    const nlohmann::json asset = {{"name", "uBOLite_" + tag + ".safari.zip"},
                                  {"size", archive.size()},
                                  {"digest", "sha256:" + platform::sha256Hex(archive)},
                                  {"browser_download_url", downloadUrl(tag)}};
    answers[releaseURL()] =
        nlohmann::json{{"draft", false}, {"prerelease", false}, {"tag_name", tag}, {"assets", {asset}}}.dump();
    answers[downloadUrl(tag)] = archive;
    answers[feedURL()] = feed;
  }

  void drive() {
    // Work on one queue can post to another, so the loop ends only after a pass in which all three
    // had nothing to do. The counts are added rather than joined with ||, which would skip the
    // later queues as soon as one had run something. C++ leaves the order of the three calls open,
    // so no test may depend on it.
    while (queue.runUntilIdle() + storeSteps.runAll() + network.runAll() > 0) {
    }
  }
  platform::TaskHandle<bool> start(platform::Task<bool> task) { return platform::spawn(main, std::move(task)); }
  // What the browser does before it makes the view's page: the configuration the page is made with.
  platform::WebViewConfiguration configure(const View& view) {
    platform::WebViewConfiguration configuration;
    // Set before the call, so that the page configuration and the view share one controller and a
    // test can read installed lists and scripts from the view.
    configuration.contentController = view.controller;
    coordinator->configureWebViewConfiguration(configuration, profile);
    return configuration;
  }
  // Lets the newest extension context start and pass its readiness check, as the engine would.
  void passExtensionLoad() {
    // Each signal creates the object that the next one needs: the context must exist before its
    // background load can succeed, and only then is there a page that can finish loading and
    // answer the readiness script with true. Hence a drive between the steps. A failed ASSERT
    // leaves this helper only, not the calling test.
    drive();
    ASSERT_FALSE(extensions.contexts.empty());
    extensions.contexts.back()->background(nullptr);
    drive();
    ASSERT_FALSE(extensions.pages.empty());
    extensions.pages.back()->finished(nullptr);
    drive();
    extensions.pages.back()->evaluated({.value = true});
    drive();
  }
  bool run(platform::Task<bool> task) {
    auto handle = start(std::move(task));
    drive();
    // EXPECT is used because the ASSERT macros work only in functions returning void.
    EXPECT_TRUE(handle.isDone());
    return handle.result();
  }
  // Turns the executors one step at a time until `condition` holds (false when work ran out first).
  bool stepUntil(const std::function<bool()>& condition) {
    while (!condition()) {
      // A pass takes one queue turn and at most one store step, so the test can stop in a
      // short-lived state such as preparing or committing, which drive would run straight past.
      // The condition is checked before each pass, so one that already holds turns nothing.
      if (queue.runOneTurn() + (storeSteps.runNext() ? 1 : 0) + network.runAll() == 0) return false;
    }
    return true;
  }
  // Stands for the number of update checks that reached the network; archive and feed downloads
  // use other addresses and are not counted.
  std::size_t releaseRequests() const { return std::count(requested.begin(), requested.end(), releaseURL()); }

  // Members are destroyed in reverse order, so the coordinator and the store go first, while the
  // queues, defaults and folder they use still exist. For the same reason each executor is
  // declared after the queue it wraps.
  platform::TemporaryFolder folder;
  platform::ManualQueue queue;
  platform::MainExecutor main{queue};
  platform::ManualExecutor storeSteps;
  platform::SerialExecutor storeActor{storeSteps};
  platform::ManualExecutor network;
  // Time stands still unless a test advances it.
  platform::ManualWallClock wallClock{std::chrono::system_clock::time_point(std::chrono::seconds(1'760'000'000))};
  platform::MemoryDefaults defaults;
  // Web extensions are unsupported by default, which leads to the compatible engine. The test of
  // the full engine switches support on before it configures its first page.
  platform::ScriptedWebExtensionSupport extensions{false};
  platform::FakeWebProfile profile;
  bool applicationActive = false;
  std::map<std::string, std::string> answers;
  std::vector<std::string> requested;
  WebBlockingStoreSetup setup;
  std::string seedArchive;
  std::string seedFeed;
  std::shared_ptr<WebBlockingPackageStore> store;
  std::shared_ptr<WebBlockingCoordinator> coordinator;
};

TEST_F(Coordinator, StartsEmptyAndStoresTheConfigurationAsData) {
  EXPECT_EQ(coordinator->status(), status::kInitial);
  EXPECT_EQ(coordinator->engine(), WebBlockingEngine::off);
  EXPECT_FALSE(coordinator->canRollBack());
  EXPECT_TRUE(coordinator->configuration().isEnabled && coordinator->configuration().automaticUpdates);

  EXPECT_FALSE(coordinator->addDomain("example.com/path", false));
  // The flag picks the list: true for site exceptions, false for blocked domains. Both spellings
  // normalise to shop.example, so the second call also returns true but adds nothing.
  EXPECT_TRUE(coordinator->addDomain(" Shop.Example. ", true));
  EXPECT_TRUE(coordinator->addDomain("shop.example", true));
  EXPECT_EQ(coordinator->configuration().siteExceptions, std::vector<std::string>{"shop.example"});
  // Removal compares the text as given and does not normalise it, so the capital letters match
  // nothing and the entry stays.
  coordinator->removeDomain("SHOP.example", true);
  EXPECT_EQ(coordinator->configuration().siteExceptions.size(), 1u);

  // A second coordinator reads what the first stored; a damaged value gives the defaults.
  EXPECT_EQ(makeCoordinator()->configuration(), coordinator->configuration());
  defaults.setData(kWebBlockingConfigurationKey, {'{', 'x'});
  EXPECT_EQ(makeCoordinator()->configuration(), WebBlockingConfiguration{});
}

TEST_F(Coordinator, DeepOrOutOfRangeStoredDataReadsAsTheDefaults) {
  // A fixed seed gives the same mix of arrays and objects in each run, so a failure can be
  // repeated.
  std::mt19937 random(1217);
  auto bytes = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  auto deep = [&](int levels, const std::string& leaf) {
    std::string open;
    std::string close;
    for (int level = 0; level < levels; ++level) {
      const bool array = random() % 2 == 0;
      open += array ? "[" : "{\"siteExceptions\":";
      close += array ? ']' : '}';
    }
    // Closers are collected in opening order and have to be turned round. An array holding an
    // object opens with [ and then {, collects ]}, and reversing gives }] as JSON needs.
    std::reverse(close.begin(), close.end());
    return open + leaf + close;
  };
  // Two of the records carry a readable isEnabled of false before the bad part, while the default
  // is true, so they pass only if the whole record is dropped and nothing is salvaged. 1e400 lies
  // beyond the range of a double (about 1.8e308) and spoils the record even under an unknown key.
  for (const std::string& stored :
       {deep(100'000, "1"), R"({"isEnabled":false,"blockedDomains":)" + deep(100'000, "\"a.example\"") + "}",
        R"({"isEnabled":false,"extra":)" + deep(2, "1e400") + "}", std::string(100'000, '[')}) {
    defaults.setData(kWebBlockingConfigurationKey, bytes(stored));
    // Only the first 40 characters are printed, as the records run to 100,000 levels.
    EXPECT_EQ(makeCoordinator()->configuration(), WebBlockingConfiguration{}) << stored.substr(0, 40);
  }
}

TEST_F(Coordinator, TwoPageLoadsShareOnePreparationAndOnlyTheFirstStartsTimerAndCheck) {
  applicationActive = true;
  auto first = start(coordinator->prepareForNavigation(profile));
  // Started before any queue is turned, so the second load meets a preparation that is still
  // unfinished.
  auto second = start(coordinator->prepareForNavigation(profile));
  drive();
  ASSERT_TRUE(first.isDone() && second.isDone());
  EXPECT_TRUE(first.result());
  EXPECT_TRUE(second.result());
  EXPECT_EQ(coordinator->engine(), WebBlockingEngine::compatible);
  EXPECT_EQ(coordinator->version(), setup.bundledVersion);
  EXPECT_TRUE(coordinator->hasUpdateTimer());
  // One request for two loads. The release has no answer here, so the check fails, yet both loads
  // succeed: a page load does not depend on the outcome of the check.
  EXPECT_EQ(releaseRequests(), 1u);
  EXPECT_EQ(store->disk().snapshot.current->version, setup.bundledVersion);

  // Once active, a page load is answered at once and starts nothing.
  EXPECT_TRUE(run(coordinator->prepareForNavigation(profile)));
  EXPECT_EQ(releaseRequests(), 1u);
}

TEST_F(Coordinator, ASiteExceptionAddedWhileBuildingCancelsTheChange) {
  auto navigation = start(coordinator->prepareForNavigation(profile));
  // Stops after the preparation has begun and before it commits; once committing, the same change
  // would no longer cancel it.
  ASSERT_TRUE(stepUntil([&] { return coordinator->status() == status::kPreparing; }));
  EXPECT_TRUE(coordinator->addDomain("news.example", true));
  drive();
  // The waiting page load is told false rather than given a runtime built without the new
  // exception.
  EXPECT_FALSE(navigation.result());
  EXPECT_EQ(coordinator->status(), status::kCancelled);
  EXPECT_FALSE(coordinator->isPreparing());
  EXPECT_EQ(coordinator->activeRuntime(), nullptr);
  // A change cancelled by the user is no fault of the package, so there is no failed candidate to
  // reject.
  EXPECT_FALSE(coordinator->rejectFailedCandidate());

  // The next page load prepares again, with the exception.
  EXPECT_TRUE(run(coordinator->prepareForNavigation(profile)));
  EXPECT_EQ(coordinator->activeRuntime()->configuration.siteExceptions, std::vector<std::string>{"news.example"});
}

TEST_F(Coordinator, AChangeWhileCommittingIsKeptAndAsksForAReload) {
  auto navigation = start(coordinator->prepareForNavigation(profile));
  // By now it is too late to cancel: the commit finishes with the configuration it started from,
  // and the new exception waits in the stored settings.
  ASSERT_TRUE(stepUntil([&] { return coordinator->isCommitting(); }));
  EXPECT_TRUE(coordinator->addDomain("news.example", true));
  drive();
  EXPECT_TRUE(navigation.result());
  EXPECT_EQ(coordinator->status(), status::kReady);
  // The active runtime has no exceptions while the settings have one; that difference is what the
  // reload flag reports.
  EXPECT_TRUE(coordinator->needsReload());
  EXPECT_TRUE(coordinator->activeRuntime()->configuration.siteExceptions.empty());
  EXPECT_EQ(coordinator->configuration().siteExceptions, std::vector<std::string>{"news.example"});
}

TEST_F(Coordinator, ApplyAndRollBackRefuseOrOnlyReloadWhenThereIsNothingToInstall) {
  ASSERT_TRUE(run(coordinator->prepareForNavigation(profile)));
  // Kept to compare by pointer later: a rebuilt runtime would be a different object even with
  // equal lists.
  const auto installed = coordinator->activeRuntime();
  auto view = std::make_shared<View>();
  configure(*view);
  coordinator->registerWebView(view);
  EXPECT_EQ(view->controller->ruleLists().size(), installed->lists.size());

  // Rolling back without a previous generation: false, nothing changes.
  EXPECT_FALSE(run(coordinator->applyForReload(profile, true)));
  EXPECT_EQ(coordinator->status(), status::kReady);
  EXPECT_FALSE(coordinator->isPreparing());

  // Pages that lag behind unchanged filters are only reloaded.
  coordinator->markReloadPending();
  EXPECT_EQ(coordinator->status(), status::kReloadPending);
  EXPECT_TRUE(run(coordinator->applyForReload(profile, false)));
  // The very same runtime, so nothing was rebuilt. The status stays at reload pending because the
  // pages themselves have not reloaded yet.
  EXPECT_EQ(coordinator->activeRuntime(), installed);
  EXPECT_EQ(coordinator->status(), status::kReloadPending);

  // While a check runs, an apply is refused without a word.
  coordinator->checkForUpdates(true);
  EXPECT_TRUE(coordinator->isChecking());
  auto refused = start(coordinator->applyForReload(profile, false));
  // A single turn is enough for the refusal. Calling drive here would also finish the check, and
  // the apply would no longer meet a running one.
  queue.runOneTurn();
  ASSERT_TRUE(refused.isDone());
  EXPECT_FALSE(refused.result());
  drive();

  // Unregistering the last live view clears the pending reload.
  coordinator->unregisterWebView(*view);
  EXPECT_FALSE(coordinator->documentReloadPending());
  EXPECT_FALSE(coordinator->needsReload());
}

// Where the engine runs web extensions: the coordinator makes the browser's host on the data store
// of the first configured page, proves the extension in a throwaway host, starts it in the
// browser's host, and that host shows the extension each registered page as a tab of one window
// while refusing every request to act on it.
TEST_F(Coordinator, TheFullEngineRunsInTheBrowsersHostWhichShowsThePagesAndRefusesEveryRequest) {
  extensions.setSupported(true);
  auto view = std::make_shared<View>();
  platform::FakeWebView page{{}};
  view->page = &page;
  const platform::WebViewConfiguration configured = configure(*view);
  // Configuring a page is enough to create the browser's host, before any preparation; the trial
  // host later takes index 1.
  ASSERT_EQ(extensions.controllers.size(), 1u);
  platform::ScriptedExtensionController& browser = *extensions.controllers[0];
  EXPECT_EQ(configured.profile, &profile);
  EXPECT_EQ(configured.webExtensionController, extensions.controllers[0]);
  EXPECT_FALSE(browser.configuration().persistent);
  EXPECT_EQ(browser.configuration().defaultWebsiteDataStore, &profile);
  EXPECT_EQ(browser.configuration().webViewConfiguration.profile, &profile);
  configure(*std::make_shared<View>());
  EXPECT_EQ(extensions.controllers.size(), 1u) << "one host, made once";
  coordinator->registerWebView(view);
  // Registering a view twice must not open a second tab; the record further down shows one
  // openTab.
  coordinator->registerWebView(view);

  auto navigation = start(coordinator->prepareForNavigation(profile));
  // The extension is loaded twice, first in the trial host and then in the browser's host, so the
  // helper runs twice. The navigation is done only after the second pass.
  passExtensionLoad();
  ASSERT_EQ(extensions.controllers.size(), 2u) << "the trial runs in a host of its own";
  const platform::ScriptedExtensionController& trial = *extensions.controllers[1];
  // The trial gets a data store of its own instead of the profile, which keeps what it writes
  // apart from the browser's data.
  ASSERT_EQ(extensions.dataStores.size(), 1u);
  EXPECT_EQ(trial.configuration().defaultWebsiteDataStore, extensions.dataStores[0]);
  EXPECT_TRUE(trial.contexts.empty()) << "unloaded after the trial";
  EXPECT_TRUE(extensions.contexts[0]->record.empty()) << "the trial host has no tabs";
  passExtensionLoad();
  ASSERT_TRUE(navigation.isDone());
  EXPECT_TRUE(navigation.result());
  EXPECT_EQ(coordinator->engine(), WebBlockingEngine::full);
  EXPECT_EQ(coordinator->status(), status::kReady);
  ASSERT_EQ(browser.contexts.size(), 1u);
  platform::RecordingExtensionContext& context = *extensions.contexts.back();
  EXPECT_EQ(browser.contexts[0].get(), &context);
  EXPECT_EQ(context.record, (std::vector<std::string>{"openWindow", "openTab 1"}));

  // What the extension asks of the browser.
  platform::WebExtensionControllerDelegate& delegate = *browser.delegate;
  const auto windows = delegate.openWindows(context);
  ASSERT_EQ(windows.size(), 1u);
  const std::shared_ptr<platform::WebExtensionWindow> window = windows[0];
  EXPECT_EQ(window, coordinator->browserExtensionHost());
  EXPECT_EQ(window->windowType(context), platform::WebExtensionWindowType::normal);
  EXPECT_FALSE(window->isPrivate(context));
  const auto tabs = window->tabs(context);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(window->activeTab(context), tabs[0]);
  EXPECT_EQ(tabs[0]->window(context), window);
  EXPECT_EQ(tabs[0]->webView(context), &page);
  EXPECT_EQ(delegate.focusedWindow(context), nullptr) << "the application is not active";

  // Focus and the page's own changes come through.
  applicationActive = true;
  // The extension sees the window as focused when the application is active and the view is in the
  // key window; the posted notification makes the host look again.
  view->inKeyWindow = true;
  extensions.focus.post();
  EXPECT_EQ(delegate.focusedWindow(context), window);
  view->change();
  EXPECT_EQ(context.record, (std::vector<std::string>{"openWindow", "openTab 1", "focus window", "changeTab 1 386"}));

  const platform::WebExtensionError refusal = makeBrowserControlsError();
  EXPECT_EQ(browser.requestNewWindow(context), refusal);
  EXPECT_EQ(browser.requestNewTab(context), refusal);
  // Five actions are tried on the tab, and each must return the same refusal.
  EXPECT_EQ(platform::requestEveryTabAction(*tabs[0], context),
            (std::vector<std::optional<platform::WebExtensionError>>(5, refusal)));
  // A refusal must also be without effect: the page saw no load, reload, or move back or forward.
  EXPECT_EQ(page.loads.size() + page.reloads + page.backs + page.forwards, 0u);

  // Closing the page closes its tab and, with the last one, the window.
  context.record.clear();
  // The record was cleared just before, so it holds only what closing causes: first the tab, then
  // the window left empty, then the loss of focus.
  coordinator->unregisterWebView(*view);
  EXPECT_EQ(context.record, (std::vector<std::string>{"closeTab 1 closing", "closeWindow", "focus none"}));
  EXPECT_TRUE(delegate.openWindows(context).empty());
  EXPECT_FALSE(view->observer);
}

TEST_F(Coordinator, ADomainAddedWithAPageOpenNeedsAReloadUntilApplied) {
  ASSERT_TRUE(run(coordinator->prepareForNavigation(profile)));
  auto view = std::make_shared<View>();
  configure(*view);
  coordinator->registerWebView(view);
  const std::string ad = "https://cdn.unwanted-ads.example/a.js";
  // Checked before the domain is added; otherwise the block below could come from the bundled
  // filters.
  EXPECT_FALSE(view->controller->shouldBlock(ad, "https://blog.example/"));

  EXPECT_TRUE(coordinator->addDomain("unwanted-ads.example", false));
  EXPECT_TRUE(coordinator->needsReload());
  // The page is already registered, so applying swaps the lists in its controller and it need not
  // be configured again.
  EXPECT_TRUE(run(coordinator->applyForReload(profile, false)));
  EXPECT_FALSE(coordinator->needsReload());
  EXPECT_EQ(coordinator->status(), status::kReady);
  EXPECT_TRUE(view->controller->shouldBlock(ad, "https://blog.example/"));
  // Only the new runtime's lists and scripts are left in the page's controller.
  EXPECT_EQ(view->controller->ruleLists(), coordinator->activeRuntime()->lists);
  EXPECT_EQ(view->controller->userScripts(), coordinator->activeRuntime()->scripts);
}

TEST_F(Coordinator, DisabledBlockingInstallsTheOffRuntimeWithoutTouchingTheStore) {
  WebBlockingConfiguration disabled;
  disabled.isEnabled = false;
  coordinator->updateConfiguration(disabled);
  EXPECT_TRUE(run(coordinator->prepareForNavigation(profile)));
  EXPECT_EQ(coordinator->status(), status::kOff);
  EXPECT_EQ(coordinator->engine(), WebBlockingEngine::off);
  EXPECT_EQ(coordinator->version(), std::nullopt);
  // The root folder is created only when the store is used, so its absence shows that switched-off
  // blocking never got that far.
  EXPECT_FALSE(platform::localFileSystem().exists(setup.root));
}

TEST_F(Coordinator, UpdateChecksReportFailureNothingNewOrADownload) {
  ASSERT_TRUE(run(coordinator->prepareForNavigation(profile)));
  struct Case {
    std::function<void()> publishing;
    std::string status;
  };
  // The cases run in order on one coordinator, and answers stay in place between them: first no
  // release at all, then the bundled version again, then a different version that gets downloaded.
  // The first status ends with the text thrown by the fixture's fetch.
  const std::vector<Case> cases = {
      {[] {}, std::string(status::kCheckFailedPrefix) + "Blocking package rejected: HTTP status/source/size"},
      {[&] { publish(setup.bundledVersion, seedArchive, seedFeed); }, status::kUpToDate},
      {[&] { publish(testing::kPackageVersion, testing::validPackage(), testing::validFeed()); }, status::kDownloaded},
  };
  for (const Case& c : cases) {
    c.publishing();
    wallClock.advance(std::chrono::minutes(1));
    coordinator->checkForUpdates(true);
    drive();
    EXPECT_EQ(coordinator->status(), c.status);
    EXPECT_FALSE(coordinator->isChecking());
  }
  // A download is only staged; the check does not activate it.
  EXPECT_EQ(coordinator->stagedVersion(), testing::kPackageVersion);
  EXPECT_TRUE(coordinator->lastCheck().has_value());
}

// A staged update whose own package cannot run, met by a preparation with a current generation.
class StagedUpdate : public Coordinator {
 protected:
  // Leaves the bundled version current and the published one staged, then drops the coordinator.
  // Each test makes its own afterwards, once the stored settings are as it needs them, because a
  // coordinator reads them when it is made.
  StagedUpdate() {
    EXPECT_TRUE(run(coordinator->prepareForNavigation(profile)));
    publish(testing::kPackageVersion, testing::validPackage(), testing::validFeed());
    coordinator->checkForUpdates(true);
    drive();
    EXPECT_EQ(coordinator->stagedVersion(), testing::kPackageVersion);
    coordinator.reset();
  }
};

TEST_F(StagedUpdate, FailingByItsOwnFaultIsRejectedAndTheCurrentActivated) {
  coordinator = makeCoordinator();
  // One preparation does both: the staged package fails and is rejected, then the current
  // generation is activated, so the page load still succeeds.
  EXPECT_TRUE(run(coordinator->prepareForNavigation(profile)));
  EXPECT_EQ(coordinator->status(), status::kReady);
  EXPECT_EQ(coordinator->version(), setup.bundledVersion);
  EXPECT_EQ(coordinator->stagedVersion(), std::nullopt);
  EXPECT_EQ(store->disk().rejected.size(), 1u);
}

TEST_F(StagedUpdate, FailingThroughTheWritersOwnListsRejectsNothing) {
  WebBlockingConfiguration configuration;
  // One more than the limit of 1,000. The list is written straight to the defaults and so does not
  // pass through the coordinator's own methods for changing settings.
  for (int i = 0; i < 1001; ++i) configuration.siteExceptions.push_back("site" + std::to_string(i) + ".example");
  defaults.setData(kWebBlockingConfigurationKey, [&] {
    const std::string json = encodeWebBlockingConfiguration(configuration).dump();
    return std::vector<std::uint8_t>(json.begin(), json.end());
  }());
  coordinator = makeCoordinator();
  EXPECT_FALSE(run(coordinator->prepareForNavigation(profile)));
  EXPECT_EQ(coordinator->status(),
            "Compatible-mode resource limit: more than 1,000 custom domains/site exceptions");
  // The fault lies in the lists, not in the package, so the update stays staged and can be tried
  // again once the lists are shorter.
  EXPECT_TRUE(store->disk().rejected.empty());
  EXPECT_TRUE(store->disk().snapshot.staged.has_value());
}

}  // namespace
}  // namespace wrenloft
