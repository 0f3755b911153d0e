// The session over the real engine, offscreen, against a loopback HTTP server.
#include <gtest/gtest.h>

#include "web/browser/qt/browser_test_application.h"

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QLineEdit>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/core/qt/qt_main_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/ui/edit_commands.h"
#include "platform/ui/icons.h"
#include "platform/web/qt/qt_web_engine.h"
#include "platform/web/qt/qt_web_profile.h"
#include "platform/web/qt/qt_web_view.h"
#include "web/browser/fake_blocking.h"
#include "web/browser/qt/web_companion_pane.h"
#include "web/browser/qt/web_find_bar.h"
#include "web/browser/web_companion_popup.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft {
namespace {

using testing::waitFor;
QApplication& application() { return testing::browserTestApplication(); }

struct Request {
  std::string path, userAgent, cookie;
};

// The python3 server beside this file: one line per request it answered.
class LoopbackServer {
 public:
  // The server's first line is its port, and the lines after it are requests. EXPECT is used
  // because ASSERT returns from the function, which a constructor does not allow.
  LoopbackServer() {
    process_.start("python3", {QString(WRENLOFT_TEST_DATA_DIR) + "/loopback_http_server.py"});
    EXPECT_TRUE(process_.waitForStarted());
    EXPECT_TRUE(waitFor([&] { return process_.canReadLine(); }));
    port_ = QString::fromUtf8(process_.readLine()).trimmed().toInt();
  }
  ~LoopbackServer() {
    // The server does not end by itself, so it is killed, and the wait keeps the process object
    // from being destroyed while its process still runs.
    process_.kill();
    process_.waitForFinished();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Takes in the lines that have arrived so far without waiting for more. The returned list
  // belongs to the server and grows with later calls.
  const std::vector<Request>& requests() {
    while (process_.canReadLine()) {
      // Only the line break is cut off. Trimming would also remove a trailing tab, which marks an
      // empty last field such as a missing cookie; value() gives an empty string for any field
      // that is absent.
      const QStringList fields = QString::fromUtf8(process_.readLine()).chopped(1).split('\t');
      requests_.push_back({fields.value(0).toStdString(), fields.value(1).toStdString(), fields.value(2).toStdString()});
    }
    return requests_;
  }
  size_t count(const std::string& path) {
    size_t found = 0;
    for (const Request& request : requests()) found += request.path == path;
    return found;
  }
  // A request answered earlier in the test also satisfies this, so for a path opened a second time
  // it returns at once and proves nothing new.
  bool waitForRequest(const std::string& path) {
    return waitFor([&] {
      for (const Request& request : requests()) {
        if (request.path == path) return true;
      }
      return false;
    });
  }
  // The latest request for `path` (the engine also asks for other files, such as the icon).
  Request last(const std::string& path) {
    const std::vector<Request>& all = requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (it->path == path) return *it;
    }
    // With no match every field is empty, which looks the same as a request without a cookie, so
    // callers first make sure the request arrived.
    return {};
  }

 private:
  QProcess process_;
  int port_ = 0;
  std::vector<Request> requests_;
};

class BrowserQtTest : public ::testing::Test {
 protected:
  BrowserQtTest() {
    application();
    // The queue is made here rather than as a plain member so that the application surely exists
    // first.
    queue = std::make_unique<platform::QtMainQueue>();
    // Each test gets a profile name of its own, so cookies and cache from one test cannot show up
    // in another.
    static int profiles = 0;
    const std::string name = std::string("wrenloft-test-") + std::to_string(++profiles);
    WebCompanionSession::Environment environment;
    environment.defaults = &defaults;
    environment.mainQueue = queue.get();
    environment.engine = &engine;
    environment.openExternal = [](const std::string&) { return true; };
    environment.makeProfile = [this, name] {
      auto made = std::make_unique<platform::QtWebProfile>(name, folder.child("WebProfile"), folder.child("Cache"));
      // Downloads point into the temporary folder, so a test can check that nothing was saved and
      // a stray file disappears with the folder.
      made->profile().setDownloadPath(QString::fromStdString(folder.child("Downloads")));
      return made;
    };
    environment.makeHistory = [this] {
      return WebBrowserHistory::create({.fileURL = folder.child("History.json"), .mainQueue = queue.get()});
    };
    session = WebCompanionSession::create(std::move(environment), blocking);
  }
  ~BrowserQtTest() override {
    // The session is released before the other members, and one turn of the event loop lets its
    // deferred clean-up run while the engine and the queue still exist.
    session.reset();
    QCoreApplication::processEvents();
  }

  // Opens `path` with the filters allowing it and waits until the page finished.
  void open(const std::string& path) {
    session->navigate(server.url(path));
    // Exactly one preparation may be waiting, so a test has to answer its earlier ones before
    // calling this. A failed ASSERT leaves only this helper; the test itself carries on.
    ASSERT_EQ(blocking->prepares.size(), 1u);
    blocking->answerPrepare(true);
    ASSERT_TRUE(server.waitForRequest(path)) << path;
    ASSERT_TRUE(waitFor([&] { return !session->isLoading() && session->address() == server.url(path); }))
        << path << " loading=" << session->isLoading() << " address=" << session->address();
  }

  bool started = (application(), true);  // before the server, whose process needs the event loop
  platform::TemporaryFolder folder;
  LoopbackServer server;
  platform::MemoryDefaults defaults;
  std::unique_ptr<platform::QtMainQueue> queue;
  platform::QtWebEngine engine;
  std::shared_ptr<testing::FakeBlocking> blocking = std::make_shared<testing::FakeBlocking>();
  std::shared_ptr<WebCompanionSession> session;
};

TEST_F(BrowserQtTest, NothingLoadsBeforeTheFiltersAnswerAndEachFinishedLoadIsOneVisit) {
  session->navigate(server.url("/"));
  // A turn of the event loop gives a load that started too early the chance to show itself.
  QCoreApplication::processEvents();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(session->webView(), nullptr);
  // Set before the refusal, because the session takes its message from the status when the answer
  // arrives.
  blocking->statusText = "Filters couldn't be prepared.";
  blocking->answerPrepare(false);
  EXPECT_EQ(session->message(), "Filters couldn't be prepared.");

  open("/");
  EXPECT_TRUE(waitFor([&] { return session->title() == "Loopback"; }));
  ASSERT_TRUE(waitFor([&] { return session->history().visits().size() == 1; }));
  auto* view = dynamic_cast<platform::QtWebView*>(session->webView());
  ASSERT_NE(view, nullptr);
  // Changing the fragment moves the address without asking the server for anything, yet it counts
  // as a visit.
  view->page()->runJavaScript("location.hash = 'part';");
  ASSERT_TRUE(waitFor([&] { return session->history().visits().size() == 2; }));
  EXPECT_EQ(session->history().visits().back().address, server.url("/#part"));

  // The same address loaded again, its address unchanged, is a visit again; so is a reload.
  session->navigate(server.url("/"));
  ASSERT_EQ(blocking->prepares.size(), 1u);
  blocking->answerPrepare(true);
  ASSERT_TRUE(waitFor([&] { return session->history().visits().size() == 3; }));
  session->navigate(server.url("/"));
  blocking->answerPrepare(true);
  ASSERT_TRUE(waitFor([&] { return session->history().visits().size() == 4; }));
  // Unlike navigating, the reload goes ahead here without a preparation being answered.
  session->reloadOrStop();
  ASSERT_TRUE(waitFor([&] { return session->history().visits().size() == 5; }));
  EXPECT_EQ(session->history().visits().back().address, server.url("/"));
  // Five visits but four requests: the first load, the two repeats and the reload. The fragment
  // change and the refused navigation sent none.
  EXPECT_EQ(server.count("/"), 4u);
}

// With the page's view holding the keyboard, the Edit menu's commands reach the page: Select All
// and Copy put its text on the clipboard, and Find opens the pane's find bar, which counts the
// page's matches; Find again from the bar stays in the bar. Elsewhere the commands are the
// focused field's.
TEST_F(BrowserQtTest, TheEditCommandsActOnThePageWhileItHasTheKeyboard) {
  open("/");
  const platform::Icons icons;
  WebCompanionPane pane({.session = session, .queue = queue.get(), .icons = &icons});
  pane.resize(500, 600);
  pane.show();
  // Qt gives the keyboard only to a widget in the active window, so the pane has to be active
  // before any focus check below can succeed.
  pane.activateWindow();
  QApplication::setActiveWindow(&pane);
  auto* view = dynamic_cast<platform::QtWebView*>(session->webView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(waitFor([&] { return view->widget()->isVisible(); }));

  pane.addressField()->setFocus();
  ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == pane.addressField(); }));
  // False means the command was not taken over for the page and is left to the focused field.
  EXPECT_FALSE(platform::performFocusedEditCommand(platform::EditCommand::copy)) << "the address field copies";

  // A known text goes in first, so the page's text found later can only have come from the copy.
  QApplication::clipboard()->setText("before");
  view->widget()->setFocus();
  ASSERT_TRUE(waitFor([&] { return view->containsKeyboardFocus(); }));
  EXPECT_TRUE(platform::performFocusedEditCommand(platform::EditCommand::selectAll));
  EXPECT_TRUE(platform::performFocusedEditCommand(platform::EditCommand::copy));
  // The page copies in its own time, after the command has returned, so the clipboard has to be
  // waited for.
  EXPECT_TRUE(waitFor([] { return QApplication::clipboard()->text().trimmed() == "ok"; }))
      << QApplication::clipboard()->text().toStdString();

  WebFindBar& find = *pane.findBar();
  EXPECT_FALSE(find.isVisible());
  EXPECT_TRUE(platform::performFocusedEditCommand(platform::EditCommand::find));
  EXPECT_TRUE(find.isVisible());
  // Showing the bar and moving the keyboard into its field are separate steps, and the second may
  // come a turn later.
  ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == find.field(); }));
  EXPECT_TRUE(session->isEditingWebControls());
  find.field()->setText("ok");
  EXPECT_TRUE(waitFor([&] { return find.matchesText() == "1 of 1"; })) << find.matchesText().toStdString();
  find.field()->setText("absent");
  EXPECT_TRUE(waitFor([&] { return find.matchesText() == WebFindBar::kNoMatches; }));
  // The keyboard is now in the bar rather than in the page, and the command is still handled and
  // leaves the bar open.
  EXPECT_TRUE(platform::performFocusedEditCommand(platform::EditCommand::find));
  EXPECT_TRUE(find.isVisible());
  find.close();
  EXPECT_FALSE(find.isVisible());
  EXPECT_TRUE(waitFor([&] { return view->containsKeyboardFocus(); })) << "the page takes the keyboard back";
  EXPECT_FALSE(session->isEditingWebControls());
}

TEST_F(BrowserQtTest, AnAttachmentIsRefusedAndNothingIsWritten) {
  open("/");
  session->navigate(server.url("/attachment"));
  blocking->answerPrepare(true);
  // The refusal can appear while the page still counts as loading, so the message is checked again
  // after loading ends to show that it stays.
  ASSERT_TRUE(waitFor([&] { return session->message() == std::optional<std::string>(WebCompanionSession::kDownloadsRefused); }));
  ASSERT_TRUE(waitFor([&] { return !session->isLoading(); }));
  EXPECT_EQ(session->message(), WebCompanionSession::kDownloadsRefused);
  EXPECT_FALSE(std::filesystem::exists(folder.child("Downloads/notes.txt")));
}

TEST_F(BrowserQtTest, TheIdentityDecidesTheUserAgentTheServerSees) {
  open("/");
  EXPECT_EQ(server.last("/").userAgent.find("WrenloftBrowser"), std::string::npos);
  // The new identity shows in the next page opened, and going back to the standard one drops it
  // again in the same way.
  session->setBrowserIdentity(WebBrowserIdentity::safari);
  open("/agent");
  EXPECT_EQ(server.last("/agent").userAgent, WebCompanionSession::kSafariUserAgent);
  session->setBrowserIdentity(WebBrowserIdentity::standard);
  open("/standard");
  EXPECT_EQ(server.last("/standard").userAgent.find("WrenloftBrowser"), std::string::npos);
}

TEST_F(BrowserQtTest, ClearingWebsiteDataSignsOutAndKeepsHistory) {
  open("/set-cookie");
  open("/check");
  EXPECT_EQ(server.last("/check").cookie, "session=signed-in");
  // The flush puts every visit so far on disk, so the text read next is complete and can be
  // compared later.
  ASSERT_TRUE(session->history().flushSynchronously(2));
  const std::string history = platform::readWholeFile(folder.child("History.json"));

  session->clearWebsiteData();
  ASSERT_TRUE(waitFor([&] { return !session->isClearingData(); }));
  EXPECT_EQ(session->dataClearingNotice(), WebCompanionSession::kDataCleared);
  EXPECT_EQ(session->message(), WebCompanionSession::kDataClearedMessage);
  // The cookie sent with /check is gone from this request. An empty field counts as proof because
  // open() has already waited for the request to arrive.
  open("/after");
  EXPECT_EQ(server.last("/after").cookie, "");
  session->history().flushSynchronously(2);
  // The outer brackets are cut off, so the old entries can be found as one unbroken run inside the
  // longer list that now also holds the visit to /after.
  EXPECT_NE(platform::readWholeFile(folder.child("History.json")).find(history.substr(1, history.size() - 2)),
            std::string::npos);
}

TEST_F(BrowserQtTest, ClearingWebsiteDataEmptiesTheCache) {
  open("/styled");
  open("/");
  open("/styled");
  // The style sheet was asked for once although its page was opened twice, which shows that the
  // cache works before it is cleared. Without this the later count of two would prove nothing.
  EXPECT_EQ(server.count("/style.css"), 1u);  // the second time from the cache

  session->clearWebsiteData();
  ASSERT_TRUE(waitFor([&] { return !session->isClearingData(); }));
  EXPECT_EQ(session->dataClearingNotice(), WebCompanionSession::kDataCleared);
  open("/styled");
  // One more request than before: the cleared cache no longer had the style sheet.
  EXPECT_EQ(server.count("/style.css"), 2u);
}

TEST_F(BrowserQtTest, ARequestTheServerNeverAnswersTimesOut) {
  // The view is made straight from the engine on the session's profile, so this delegate receives
  // the engine's error without the session in between.
  struct Failures : platform::WebViewDelegate {
    std::vector<platform::WebError> errors;
    void didFailNavigation(platform::WebView&, const platform::WebError& error) override { errors.push_back(error); }
  } failures;
  platform::WebViewConfiguration configuration;
  configuration.profile = &session->dataStore();
  std::unique_ptr<platform::WebView> view = engine.makeWebView(configuration);
  view->setDelegate(&failures);
  view->load({.url = server.url("/no-answer"), .timeoutSeconds = 1});
  // The request did reach the server, so the failure that follows comes from the missing answer
  // and not from a failed connection.
  ASSERT_TRUE(server.waitForRequest("/no-answer"));
  ASSERT_TRUE(waitFor([&] { return !failures.errors.empty(); }));
  EXPECT_EQ(failures.errors.front().code, platform::kWebErrorTimedOut);
  EXPECT_EQ(failures.errors.front().domain, platform::kURLErrorDomain);
  EXPECT_EQ(failures.errors.front().localizedDescription, platform::kTimedOutDescription);
  EXPECT_FALSE(view->isLoading());
  // The delegate is a local object, so it is detached before the view is torn down and can get no
  // late call.
  view->setDelegate(nullptr);
}

}  // namespace
}  // namespace wrenloft
