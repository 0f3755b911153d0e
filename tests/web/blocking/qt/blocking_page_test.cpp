/*
 * Loads a page in a real Qt WebEngine with blocking installed and judges the result by which hosts
 * a local server process was asked for. The fixture obtains one package generation in a temporary
 * folder; install() turns it and a configuration into a runtime, whose rules and scripts go onto a
 * content controller, and load() attaches that controller before navigating. A blocked script
 * therefore shows up as a host missing from the returned set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "platform/core/executor.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/net/loopback_server.h"
#include "platform/web/qt/qt_content_controller.h"
#include "web/blocking/blocking_runtime.h"
#include "web/blocking/package_store.h"
#include "web/blocking/seed_resources.h"

namespace wrenloft {
namespace {

// Qt permits one QApplication per process and keeps references to argc and argv, so all of them
// are static. The instance is never deleted and so outlives each fixture.
QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_web_blocking_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// Runs the event loop until `done` or a minute has passed, so a hung engine fails the test.
void runUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(20);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(60'000);
  // The first check skips the loop when the condition already holds. A timeout returns normally,
  // so callers must still test their own result.
  if (!done()) loop.exec();
}

// A page on www.site.localhost that loads a script from ads.localhost and one from cdn.localhost,
// behind the compatible runtime of the seed package for a configuration.
class BlockingPage : public ::testing::Test {
 protected:
  BlockingPage() {
    const platform::Resources resources;
    const auto setup = bundledStoreSetup(resources, platform::localFileSystem(), folder.child("Blocking"));
    // Throws because gtest's ASSERT macros can't be used in a constructor, and the next line
    // dereferences the setup.
    if (!setup) throw std::runtime_error("the stand-in seed is missing from the resources");
    WebBlockingPackageStore store(platform::localFileSystem(), wallClock, *setup, nullptr);
    generation = store.ensureCandidate();
    // The stand-in's generic cosmetic filter hides the page's banner, as the package's real one would.
    platform::writeWholeFile(generation.directory + "js/scripting/css-generic.js",
                             "(function uBOL_cssGeneric() {\n"
                             "self.cssAPI.insert('.ad-banner{display:none!important}');\n"
                             "})();\n");
  }

  std::shared_ptr<WebBlockingRuntime> install(const WebBlockingConfiguration& configuration) {
    WebBlockingRuntimeServices services{platform::localFileSystem(), extensions, nullptr, nullptr};
    // The task is only started here; draining the manual queue on this thread carries it to its
    // end, so result() must come after runUntilIdle().
    auto handle = platform::spawn(executor, WebBlockingRuntime::install(services, generation, configuration, true, false));
    queue.runUntilIdle();
    return handle.result();
  }

  // Loads the page with `controller` attached; returns the hosts the server was asked for.
  std::set<std::string> load(QWebEnginePage& page, const std::shared_ptr<platform::ContentController>& controller) {
    int port = 0;
    // Fills in `port`, which the URL below needs, so the server starts before the navigation.
    auto server = platform::testing::ServerProcess::start(WRENLOFT_TEST_DATA_DIR "/blocking_page_server.py", {}, port);
    // Attached before load() so that the rules already apply to the page's first requests.
    platform::QtContentControllerAttachment::attach(page, controller);
    bool finished = false;
    bool success = false;
    // The handler captures locals by reference while the page belongs to the caller, hence the
    // disconnect before this function returns.
    auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) {
      finished = true;
      success = ok;
    });
    page.load(QUrl(QString("http://www.site.localhost:%1/").arg(port)));
    runUntil([&] { return finished; });
    QObject::disconnect(connection);
    EXPECT_TRUE(success);
    ::close(server.input);
    server.input = -1;
    std::set<std::string> hosts;
    // The loop has no other end than the std::runtime_error from nextEvent(), which here means
    // that no more events are coming. Repeated requests to one host collapse in the set.
    try {
      while (true) hosts.insert(server.nextEvent().at("host").get<std::string>());
    } catch (const std::runtime_error&) {
    }
    server.stop();
    return hosts;
  }

  // Turns the asynchronous script answer into a return value by spinning the event loop. No answer
  // within the minute reads as false.
  bool pageHas(QWebEnginePage& page, const QString& script) {
    bool answered = false;
    bool value = false;
    page.runJavaScript(script, [&](const QVariant& result) {
      answered = true;
      value = result.toBool();
    });
    runUntil([&] { return answered; });
    return value;
  }

  // First: the profile below needs the application.
  QApplication& app = application();
  // Members are destroyed in reverse order, so the folder's files remain until the profile,
  // extensions and executor are gone.
  platform::TemporaryFolder folder;
  platform::ManualWallClock wallClock{std::chrono::system_clock::time_point(std::chrono::seconds(1'760'000'000))};
  platform::ManualQueue queue;
  platform::MainExecutor executor{queue};
  platform::QtWebExtensionSupport extensions;
  WebBlockingGeneration generation;
  // Built without a storage name, which makes it off the record. Pages are locals of the test body
  // and so are destroyed before it, as Qt requires.
  QWebEngineProfile profile;
};

TEST_F(BlockingPage, ABlockedDomainIsNeverRequestedUnlessTheSiteIsExcepted) {
  WebBlockingConfiguration configuration;
  configuration.blockedDomains = {"ads.localhost"};
  const auto runtime = install(configuration);
  ASSERT_EQ(runtime->engine, WebBlockingEngine::compatible);
  {
    // The block ends this page before the second one is created on the same profile.
    QWebEnginePage page(&profile);
    auto controller = std::make_shared<platform::ContentController>();
    runtime->installation.installBlockingRules(runtime->lists, runtime->scripts, controller);
    const std::set<std::string> hosts = load(page, controller);
    EXPECT_TRUE(hosts.count("www.site.localhost"));
    EXPECT_TRUE(hosts.count("cdn.localhost"));
    EXPECT_FALSE(hosts.count("ads.localhost"));
    // The isolated cosmetic script ran in the page and left its style element.
    bool styled = false;
    // The style element may arrive after loadFinished, so the page is asked repeatedly. Each
    // question waits in its own nested event loop.
    runUntil([&] {
      styled = pageHas(page, "document.querySelector('style[data-wrenloft-blocking=\"compatible\"]') !== null");
      return styled;
    });
    EXPECT_TRUE(styled);
  }

  // The exception names the host of the page, not of the ad. ads.localhost stays in
  // blockedDomains, so its request now getting through is due to the exception alone.
  configuration.siteExceptions = {"www.site.localhost"};
  const auto excepted = install(configuration);
  QWebEnginePage page(&profile);
  auto controller = std::make_shared<platform::ContentController>();
  excepted->installation.installBlockingRules(excepted->lists, excepted->scripts, controller);
  const std::set<std::string> hosts = load(page, controller);
  EXPECT_TRUE(hosts.count("ads.localhost"));
  EXPECT_TRUE(hosts.count("cdn.localhost"));
}

}  // namespace
}  // namespace wrenloft
