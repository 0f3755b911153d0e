// The updater's downloads through the real transport against the loopback HTTPS server of the
// network tests, under the updater's own host names (CURLOPT_CONNECT_TO) with an authority made for
// the run.
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "package_fixture.h"
#include "platform/core/executor.h"
#include "platform/core/task.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/net/curl_transport.h"
#include "platform/net/loopback_server.h"
#include "web/blocking/update_sources.h"

namespace wrenloft {
namespace {

using nlohmann::json;
using testing::packageErrorOf;

constexpr std::size_t kMiB = 1024 * 1024;
const std::string kTag = "2025.1116.1723";
// Needs `kTag` to be initialised already. Constants in one source file are set up in the order
// they are written, so this one must stay below it.
const std::string kDownloadPath = releaseDownloadPath(kTag);
const std::string kAssetRedirect = "https://objects.githubusercontent.com/asset?sig=abc";

// The server, its certificate and its log are shared by the whole suite, while the executors are
// new for each test. A test therefore has to read its events to the end with `requests` or
// `serverEvents`, or the next one finds them in its own list.
class UpdateDownload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new platform::TemporaryFolder();
    platform::testing::makeServerCertificate(
        *folder_, {"github.com", "api.github.com", "raw.githubusercontent.com", "objects.githubusercontent.com"});
    // The updater only asks for fixed paths; these lead them to the server's scripted answers.
    std::ofstream(folder_->child("aliases.json")) << json{
        {kDownloadPath, "/redirect?to=" + kAssetRedirect},
        {std::string(kReleasePath), "/redirect?to=https://objects.githubusercontent.com/elsewhere"},
    }.dump();
    // The server is given these files by path, so they must be complete by now. The stream that
    // writes the aliases is a temporary, which is closed at the end of its statement.
    server_ = platform::testing::ServerProcess::start(
        std::string(WRENLOFT_TEST_DATA_DIR) + "/../../platform/net/https_test_server.py",
        {folder_->child("server.pem"), folder_->child("server.key"), folder_->child("aliases.json")}, port_);
  }

  static void TearDownTestSuite() {
    // Stopped first, because the folder deleted next holds the files the server was started with.
    server_.stop();
    delete folder_;
  }

  static json nextEvent() { return server_.nextEvent(); }

  platform::HttpsClient client() const {
    platform::CurlTransportOptions options;
    // Every host and port goes to the server, so a connection that should never be made shows in its log.
    options.connectTo = {"::127.0.0.1:" + std::to_string(port_)};
    // The certificate is signed by an authority made for this run, which the transport would not
    // accept without being told of it. Each call also builds a new transport, so no connection is
    // carried over from an earlier client.
    options.extraCaFile = folder_->child("ca.pem");
    return platform::HttpsClient(std::make_shared<platform::CurlHttpTransport>(options));
  }

  // Runs downloadApproved as the store would: the task on a serial executor, the transfer on a worker.
  platform::TaskHandle<std::string> start(const std::string& url, std::size_t limit) {
    return spawn(actor_, downloadApproved(client(), worker_, url, limit));
  }
  void drive(const platform::TaskHandle<std::string>& handle) {
    // The transfer runs inside `worker_.runAll()` on the calling thread and blocks it until the
    // transfer ends. The loop also stops when a pass runs nothing, so returning does not prove
    // that the task is done.
    while (!handle.isDone() && (steps_.runAll() + worker_.runAll()) > 0) {
    }
  }
  std::string download(const std::string& url, std::size_t limit = kMiB) {
    platform::TaskHandle<std::string> handle = start(url, limit);
    drive(handle);
    return handle.result();
  }

  // What the server logged since the last call (one more request marks the end).
  std::vector<json> serverEvents() {
    // The counter is static and grows across tests, so a sentinel path is never used twice in the
    // shared log.
    const std::string sentinel = "/sentinel/" + std::to_string(++sentinels_);
    // Only the log entry matters here; the response is ignored.
    client().fetch({.url = "https://objects.githubusercontent.com" + sentinel}, platform::refuseRedirects);
    std::vector<json> events;
    for (;;) {
      json event = nextEvent();
      if (event.at("event") == "request" && event.at("path") == sentinel) break;
      events.push_back(std::move(event));
    }
    // The sentinel travels on a connection of its own, whose connect event comes just before its
    // request. Removing it lets a test that never connected get an empty list: connect,
    // /sentinel/1 becomes nothing.
    if (!events.empty() && events.back().at("event") == "connect") events.pop_back();
    return events;
  }
  // Empties the log like `serverEvents`, so a second call does not return the same requests again.
  std::vector<json> requests() {
    std::vector<json> result;
    for (const json& event : serverEvents()) {
      if (event.at("event") == "request") result.push_back(event);
    }
    return result;
  }

  platform::ManualExecutor steps_;
  platform::SerialExecutor actor_{steps_};
  platform::ManualExecutor worker_;

  static inline platform::TemporaryFolder* folder_ = nullptr;
  static inline platform::testing::ServerProcess server_;
  static inline int port_ = 0;
  static inline int sentinels_ = 0;
};

TEST_F(UpdateDownload, AReleaseDownloadFollowsItsRedirectToAssetStorageWithoutCookiesOrCredentials) {
  EXPECT_EQ(download("https://github.com" + kDownloadPath), "ok");
  const std::vector<json> seen = requests();
  // One request to github.com, which the alias file turns into a redirect, and one to the storage
  // host it names. The loop below holds both hops to the same header rules.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].at("path"), "/asset?sig=abc");
  EXPECT_EQ(seen[1].at("headers").at("host"), "objects.githubusercontent.com");
  for (const json& request : seen) {
    const json& headers = request.at("headers");
    EXPECT_FALSE(headers.contains("cookie")) << headers;  // the redirect set one
    EXPECT_FALSE(headers.contains("authorization")) << headers;
    EXPECT_EQ(headers.at("accept"), "application/vnd.github+json");
    EXPECT_EQ(headers.at("user-agent"), "Wrenloft-Blocking-Updater");
  }
}

TEST_F(UpdateDownload, TheReleaseApiNeverMovesAndBadStatusesFailWithoutCredentials) {
  // The redirect points at a storage host that is approved for release downloads, yet from the API
  // address it is not followed and ends as an HTTP error.
  EXPECT_EQ(packageErrorOf([&] { download(releaseURL()); }), "HTTP status/source/size");
  EXPECT_EQ(requests().size(), 1u);  // the redirect target was never asked
  for (const int status : {304, 404, 401}) {
    SCOPED_TRACE(status);
    const std::string url = "https://objects.githubusercontent.com/status?code=" + std::to_string(status);
    EXPECT_EQ(packageErrorOf([&] { download(url); }), "HTTP status/source/size");
    const std::vector<json> seen = requests();
    // Exactly one request, so a 401 does not lead to a second try with credentials.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].at("headers").contains("authorization"));
  }
}

TEST_F(UpdateDownload, TheBodyIsNeverHeldBeyondTheLimit) {
  const std::size_t limit = 16 * kMiB;
  struct Case {
    const char* name;
    std::string query;
    std::string reason;  // empty: the body arrives whole
  };
  // The limit is 16 * 1'048'576 = 16'777'216 bytes. In the first case no body is sent at all, so
  // the refusal has to rest on the announced length. Without an announcement the bytes must be
  // counted as they arrive: exactly the limit passes, and one more gives the stream error.
  const std::vector<Case> cases = {
      {"20 MiB announced is refused before the body", "partial?announce=" + std::to_string(20 * kMiB) + "&send=0",
       "HTTP status/source/size"},
      {"exactly the limit, unannounced", "bytes?announce=0&size=" + std::to_string(limit), ""},
      {"one byte over, unannounced", "bytes?announce=0&size=" + std::to_string(limit + 1), "stream size limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = "https://objects.githubusercontent.com/" + c.query;
    if (c.reason.empty()) {
      EXPECT_EQ(download(url, limit), std::string(limit, 'x'));
    } else {
      EXPECT_EQ(packageErrorOf([&] { download(url, limit); }), c.reason);
    }
    // Empties the log so that the events of this case do not reach the next one or a later test.
    serverEvents();
  }
}

TEST_F(UpdateDownload, UnapprovedAddressesNeverConnect) {
  for (const std::string& url : {"http://github.com" + kDownloadPath, "https://github.com:8443" + kDownloadPath,
                                std::string("https://example.com/anything")}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(packageErrorOf([&] { download(url); }), "unapproved transport URL");
    // Not even a connect event is left, so the address was refused before a socket was opened. The
    // three differ from an approved address in scheme, port and host.
    EXPECT_EQ(serverEvents(), std::vector<json>());
  }
}

TEST_F(UpdateDownload, CancellingMidBodyGivesTheCancellationError) {
  // The server announces 1'000'000 bytes, sends 65'536 and then stalls. The announced size is
  // below the limit of 1'048'576, so the size check cannot end the transfer before the
  // cancellation does.
  platform::TaskHandle<std::string> handle =
      start("https://objects.githubusercontent.com/partial?announce=1000000&send=65536", kMiB);
  // `drive` blocks while the transfer waits for more bytes, so it needs its own thread; this one
  // watches the server's log.
  std::thread transfer([&] { drive(handle); });
  // Waiting for the stall makes sure that the cancellation comes in the middle of the body and not
  // before the request.
  for (json event = nextEvent(); event.at("event") != "stalled"; event = nextEvent()) {
  }
  handle.cancel();
  transfer.join();
  // Picks up a step queued after `drive` had returned. It must follow the join, so that two
  // threads do not run the same executor.
  steps_.runAll();
  ASSERT_TRUE(handle.isDone());
  EXPECT_THROW(handle.result(), platform::CancellationError);
  serverEvents();
}

}  // namespace
}  // namespace wrenloft
