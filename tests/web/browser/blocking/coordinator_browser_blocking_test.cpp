// The browser session joined to the content-blocking coordinator over the real engine: pages load
// only once the seed's filters are ready, and a blocked domain is never asked for.
#include <gtest/gtest.h>

#include "web/browser/qt/browser_test_application.h"

#include <set>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/core/clock.h"
#include "platform/core/executor.h"
#include "platform/core/qt/qt_main_queue.h"
#include "platform/core/worker_pool.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/net/loopback_server.h"
#include "platform/settings/memory_defaults.h"
#include "platform/web/qt/qt_content_controller.h"
#include "platform/web/qt/qt_web_engine.h"
#include "platform/web/qt/qt_web_profile.h"
#include "platform/web/testing/fake_web_engine.h"
#include "platform/web/testing/scripted_web_extensions.h"
#include "web/blocking/coordinator_harness.h"
#include "platform/web/web_view.h"
#include "web/blocking/blocking_configuration.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/extension_host.h"
#include "web/browser/blocking/coordinator_browser_blocking.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft {
namespace {

using testing::waitFor;
QApplication& application() { return testing::browserTestApplication(); }

// Joins a session on the real engine to a real coordinator through one main queue, with a local
// server as the website. Members are destroyed in reverse order, so the session, the blocking
// adapter and the coordinator go before the engine, executors, defaults and folder they were
// handed.
class BrowserBlockingJoin : public ::testing::Test {
 protected:
  BrowserBlockingJoin() {
    application();
    // Blocking is on with ads.localhost as the one blocked domain, and automatic updates are off.
    // This must be in the defaults before the coordinator is made from them.
    const std::string stored =
        R"({"automaticUpdates":false,"blockedDomains":["ads.localhost"],"isEnabled":true,"siteExceptions":[]})";
    defaults.setData(std::string(kWebBlockingConfigurationKey), std::vector<std::uint8_t>(stored.begin(), stored.end()));
    coordinator = WebBlockingCoordinator::make(WebBlockingCoordinatorServices{
        defaults, queue, mainExecutor, storeExecutor, platform::localFileSystem(), wallClock, extensions,
        [] { return false; },
        bundledPackageStoreMaker(resources, platform::localFileSystem(), wallClock, folder.path(), nullptr), nullptr,
        nullptr, nullptr});
    blocking = std::make_shared<CoordinatorBrowserBlocking>(coordinator, mainExecutor);
    // The counter gives each test in the process its own profile name, wrenloft-join-1, then
    // wrenloft-join-2, so no two tests share a profile.
    static int profiles = 0;
    const std::string name = "wrenloft-join-" + std::to_string(++profiles);
    WebCompanionSession::Environment environment;
    environment.defaults = &defaults;
    environment.mainQueue = &queue;
    environment.engine = &engine;
    environment.openExternal = [](const std::string&) { return true; };
    // The name is captured by value because the local is gone once the constructor returns; the
    // folder is a member and is reached through this.
    environment.makeProfile = [this, name] {
      return std::make_unique<platform::QtWebProfile>(name, folder.child("WebProfile"), folder.child("Cache"));
    };
    environment.makeHistory = [this] {
      return WebBrowserHistory::create({.fileURL = folder.child("History.json"), .mainQueue = &queue});
    };
    session = WebCompanionSession::create(std::move(environment), blocking);
    // Nothing else here assigns port, so this call has to fill it in before pageAddress() gives a
    // usable address.
    server = platform::testing::ServerProcess::start(
        WRENLOFT_TEST_DATA_DIR "/../../blocking/qt/blocking_page_server.py", {}, port);
  }
  ~BrowserBlockingJoin() override {
    // The session goes first, and one turn of the event loop then lets its deferred work finish
    // while the engine, the queue and the profile's folder still exist. The server stops last so
    // that nothing loses it halfway through a load.
    session.reset();
    QCoreApplication::processEvents();
    server.stop();
  }

  std::string pageAddress() const { return "http://www.site.localhost:" + std::to_string(port) + "/"; }

  bool waitForPage() {
    // The view is null until the filters are ready, so it is checked before the rest. The
    // condition also holds for a page that was loaded earlier, so after a reload a caller first
    // needs proof that the reload began.
    return waitFor([&] { return session->webView() && !session->isLoading() && session->address() == pageAddress(); });
  }

  static std::string request(const nlohmann::json& event) {
    return event.at("host").get<std::string>() + event.at("path").get<std::string>();
  }

  // Waits until the server has answered `path` (host and path) `count` times in all.
  bool waitForRequests(const std::string& path, std::size_t count) {
    return waitFor([&] {
      while (const std::optional<nlohmann::json> event = server.pollEvent()) answered.insert(request(*event));
      return answered.count(path) >= count;
    });
  }

  // Every request the server answered, as host and path; the server stops.
  std::multiset<std::string> requests() {
    ::close(server.input);
    // The descriptor is already closed, and -1 keeps the later server.stop() from being left with
    // a stale number.
    server.input = -1;
    // The exception is the loop's only way out. A malformed event would throw a nlohmann exception
    // instead, which is not a std::runtime_error, so it would fail the test rather than end the
    // list early.
    try {
      while (true) answered.insert(request(server.nextEvent()));
    } catch (const std::runtime_error&) {
    }
    return answered;
  }

  platform::TemporaryFolder folder;
  const platform::Resources resources;
  platform::MemoryDefaults defaults;
  platform::QtMainQueue queue;
  platform::MainExecutor mainExecutor{queue};
  platform::WorkerPool workers{2};
  platform::SerialExecutor storeExecutor{workers};
  platform::SystemWallClock wallClock;
  platform::QtWebExtensionSupport extensions;
  platform::QtWebEngine engine;
  std::shared_ptr<WebBlockingCoordinator> coordinator;
  std::shared_ptr<CoordinatorBrowserBlocking> blocking;
  std::shared_ptr<WebCompanionSession> session;
  int port = 0;
  platform::testing::ServerProcess server;
  // A multiset keeps repeated requests apart. Both waitForRequests() and requests() add to it, so
  // events taken by an earlier wait still count in the final list.
  std::multiset<std::string> answered;
};

TEST_F(BrowserBlockingJoin, APageWaitsForTheFiltersAndItsBlockedDomainIsNeverRequested) {
  session->navigate(pageAddress());
  // Nothing loads while the filters prepare.
  ASSERT_TRUE(waitFor([&] { return coordinator->isPreparing() || session->webView() != nullptr; }));
  // The wait above also ends if a view appears, so a page created too early fails these two checks
  // at once instead of running into the time limit.
  EXPECT_TRUE(coordinator->isPreparing());
  EXPECT_EQ(session->webView(), nullptr);
  ASSERT_TRUE(waitForPage()) << coordinator->status();
  EXPECT_FALSE(coordinator->isPreparing());
  EXPECT_EQ(coordinator->status(), blocking_status::kReady);
  EXPECT_EQ(blocking->servedViewCount(), 1u);

  // Applying reloads the page, still behind the filters.
  session->applyBlockingAndReload(false);
  ASSERT_TRUE(waitFor([&] { return !session->isApplyingBlocking(); }));
  // The engine starts a reload on a later turn, so the page counts as loaded until it does.
  ASSERT_TRUE(waitForRequests("cdn.localhost/lib.js", 2u));
  ASSERT_TRUE(waitForPage());
  const std::multiset<std::string> seen = requests();
  EXPECT_EQ(seen.count("www.site.localhost/"), 2u) << "the page and its reload";
  EXPECT_EQ(seen.count("cdn.localhost/lib.js"), 2u);
  // The two lib.js requests show that the page's other files were fetched on both loads, so this
  // zero does not come from a page that never got as far as its scripts.
  EXPECT_EQ(seen.count("ads.localhost/ad.js"), 0u);
}

TEST_F(BrowserBlockingJoin, ResettingTheBrowserStopsServingItsPage) {
  session->navigate(pageAddress());
  ASSERT_TRUE(waitForPage());
  session->resetBrowser();
  // Checked without waiting: the view has to be unregistered by the time resetBrowser() returns.
  EXPECT_EQ(blocking->servedViewCount(), 0u);
  EXPECT_FALSE(coordinator->needsReload());
}

}  // namespace
}  // namespace wrenloft

namespace wrenloft {
namespace {

// Where the engine runs web extensions, the page views the browser registers are the extension
// host's tabs: the host is made on the browser's data store, a tab shows its page view, and the
// page's address changes reach the extension beside the browser's own observer of the page.
TEST(BrowserBlockingTabs, RegisteredPagesAreTheHostsTabsBesideTheSessionsOwnObserver) {
  testing::CoordinatorHarness harness;
  platform::ScriptedWebExtensionSupport& extensions = harness.extensions;
  extensions.setSupported(true);
  auto coordinator = harness.makeCoordinator([] { return true; });
  CoordinatorBrowserBlocking blocking(coordinator, harness.main);
  platform::FakeWebProfile profile;
  platform::WebViewConfiguration configuration;
  blocking.configureWebViewConfiguration(configuration, profile);
  // The size is asserted first because the lines below index the list.
  ASSERT_EQ(extensions.controllers.size(), 1u);
  EXPECT_EQ(configuration.profile, &profile);
  EXPECT_EQ(configuration.webExtensionController, extensions.controllers[0]);
  auto context = std::make_shared<platform::RecordingExtensionContext>();
  // The recording context is added by hand before the page is registered, so its record holds the
  // host's events from the first one on.
  extensions.controllers[0]->contexts.push_back(context);

  platform::FakeWebView page(configuration);
  std::vector<platform::WebViewProperty> seen;
  // The session's part is played by this observer. It is set before registration, so a
  // registration that replaced it would leave seen empty below.
  page.setPropertyObserver([&](platform::WebViewProperty property) { seen.push_back(property); });
  blocking.registerWebView(page);
  // The order matters: the window is announced before the tab inside it.
  EXPECT_EQ(context->record, (std::vector<std::string>{"openWindow", "openTab 1"}));
  const auto tabs = coordinator->browserExtensionHost()->tabs(*context);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0]->webView(*context), &page);
  page.setUrl("https://example.com/");
  EXPECT_EQ(context->record.back(), "changeTab 1 386");
  EXPECT_EQ(seen, std::vector<platform::WebViewProperty>{platform::WebViewProperty::url});

  blocking.unregisterWebView(page);
  EXPECT_EQ(context->record.back(), "closeWindow");
  // The page lives on after it is unregistered. Its next address change reaches the observer,
  // taking seen from one entry to two, while the record still ends with the window closing.
  page.setUrl("https://example.org/");
  EXPECT_EQ(seen.size(), 2u) << "the session's observer stays";
  EXPECT_EQ(context->record.back(), "closeWindow");
}

}  // namespace
}  // namespace wrenloft
