// The real transport against a loopback HTTPS server (tests/platform/net/https_test_server.py) with
// a certificate authority made for the run, reached under made-up host names with CURLOPT_CONNECT_TO.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"
#include "platform/net/curl_transport.h"
#include "platform/net/https_client.h"
#include "platform/net/loopback_server.h"
#include "platform/net/net_test_support.h"

namespace wrenloft::platform {
namespace {

using nlohmann::json;

constexpr std::size_t kMiB = 1024 * 1024;

class LoopbackHttps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TemporaryFolder();
    testing::makeServerCertificate(*folder_, {"release.test", "assets.test"});
    server_ = testing::ServerProcess::start(std::string(WRENLOFT_TEST_DATA_DIR) + "/https_test_server.py",
                                            {folder_->child("server.pem"), folder_->child("server.key")}, port_);
  }

  static void TearDownTestSuite() {
    server_.stop();
    delete folder_;
  }

  static json nextEvent() { return server_.nextEvent(); }

  static CurlTransportOptions options(bool trustTestAuthority = true) {
    CurlTransportOptions result;
    result.connectTo = {"::127.0.0.1:" + std::to_string(port_)};
    if (trustTestAuthority) result.extraCaFile = folder_->child("ca.pem");
    return result;
  }

  HttpsClient client_{std::make_shared<CurlHttpTransport>(options())};

  // What the server logged since the last call: makes one more request and reads up to it, so every
  // event of the requests before it has been read (the client makes one request at a time).
  std::vector<json> serverEvents() {
    const std::string sentinel = "/sentinel/" + std::to_string(++sentinels_);
    client_.fetch({.url = "https://release.test" + sentinel}, refuseRedirects);
    std::vector<json> events;
    for (;;) {
      json event = nextEvent();
      if (event.at("event") == "request" && event.at("path") == sentinel) break;
      events.push_back(std::move(event));
    }
    if (!events.empty() && events.back().at("event") == "connect") events.pop_back();  // the sentinel's own
    return events;
  }

  static std::vector<json> requestsIn(const std::vector<json>& events) {
    std::vector<json> requests;
    for (const json& event : events) {
      if (event.at("event") == "request") requests.push_back(event);
    }
    return requests;
  }

  static inline TemporaryFolder* folder_ = nullptr;
  static inline testing::ServerProcess server_;
  static inline int port_ = 0;
  static inline int sentinels_ = 0;
};

TEST_F(LoopbackHttps, AcceptedRedirectIsFollowedWithTheHeadersAsGivenAndNoCookieOrCredentials) {
  const std::string target = "https://assets.test/asset?sig=abc";
  const HttpsRequest request{.url = "https://release.test/redirect?to=" + target,
                             .headers = {{"Accept", "application/vnd.github+json"},
                                         {"User-Agent", "Wrenloft-Blocking-Updater"}}};
  std::vector<RedirectStep> asked;
  const HttpsResponse response = client_.fetch(request, [&](const RedirectStep& step) {
    asked.push_back(step);
    return true;
  });
  EXPECT_EQ(response.body, "ok");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].status, 302);
  EXPECT_EQ(asked[0].location, target);

  const std::vector<json> requests = requestsIn(serverEvents());
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].at("path"), "/asset?sig=abc");
  EXPECT_EQ(requests[1].at("headers").at("host"), "assets.test");
  for (const json& seen : requests) {
    const json& headers = seen.at("headers");
    EXPECT_FALSE(headers.contains("cookie")) << headers;  // the first answer set one
    EXPECT_FALSE(headers.contains("authorization")) << headers;
    EXPECT_EQ(headers.at("accept"), "application/vnd.github+json");
    EXPECT_EQ(headers.at("user-agent"), "Wrenloft-Blocking-Updater");
  }
}

TEST_F(LoopbackHttps, RefusedRedirectEndsAsABadStatusWithoutTouchingTheTarget) {
  const HttpsRequest request{.url = "https://release.test/redirect?to=https://assets.test/elsewhere"};
  try {
    client_.fetch(request, refuseRedirects);
    ADD_FAILURE() << "fetched";
  } catch (const NetError& error) {
    EXPECT_EQ(error.failure(), NetFailure::badStatus);
    EXPECT_EQ(error.httpStatus(), 302);
    EXPECT_EQ(error.description(), "HTTP status/source/size");
  }
  EXPECT_EQ(requestsIn(serverEvents()).size(), 1u);
}

TEST_F(LoopbackHttps, BodyLimits) {
  const std::size_t limit = 16 * kMiB;
  struct Case {
    const char* name;
    std::string path;
    std::optional<NetFailure> failure;
  };
  const std::string limitText = std::to_string(limit);
  const std::string overText = std::to_string(limit + 1);
  const std::vector<Case> cases = {
      // The server announces 20 MiB and then sends nothing: only a check before the body ends this
      // at once rather than at the idle time-out.
      {"announced above the limit is refused before the body", "/partial?announce=" + std::to_string(20 * kMiB) + "&send=0",
       NetFailure::announcedSize},
      {"exactly the limit, announced", "/bytes?size=" + limitText, std::nullopt},
      {"exactly the limit, unannounced", "/bytes?announce=0&size=" + limitText, std::nullopt},
      {"one byte over, unannounced", "/bytes?announce=0&size=" + overText, NetFailure::streamSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpsRequest request{.url = "https://release.test" + c.path, .maxBodyBytes = limit, .idleTimeout = 30};
    if (c.failure) {
      EXPECT_EQ(failureOf([&] { client_.fetch(request, refuseRedirects); }), *c.failure);
    } else {
      EXPECT_EQ(client_.fetch(request, refuseRedirects).body, std::string(limit, 'x'));
    }
    serverEvents();
  }
}

TEST_F(LoopbackHttps, StatusesOtherThan200FailAndAChallengeIsNeverAnswered) {
  for (const int status : {304, 404, 401}) {
    SCOPED_TRACE(status);
    try {
      client_.fetch({.url = "https://release.test/status?code=" + std::to_string(status)}, acceptAll);
      ADD_FAILURE() << "fetched";
    } catch (const NetError& error) {
      EXPECT_EQ(error.failure(), NetFailure::badStatus);
      EXPECT_EQ(error.httpStatus(), status);
    }
    const std::vector<json> requests = requestsIn(serverEvents());
    ASSERT_EQ(requests.size(), 1u);  // no second try with credentials
    EXPECT_FALSE(requests[0].at("headers").contains("authorization"));
  }
}

TEST_F(LoopbackHttps, UnsendableAddressesNeverConnect) {
  // CURLOPT_CONNECT_TO would take any of these to the server, so a connection would show in its log.
  for (const std::string url : {"http://release.test/plain", "https://user:secret@release.test/credentials"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(failureOf([&] { client_.fetch({.url = url}, acceptAll); }), NetFailure::refusedUrl);
    EXPECT_EQ(serverEvents(), std::vector<json>());
  }
}

TEST_F(LoopbackHttps, CancellingMidBodyGivesTheCancellationError) {
  CancelToken cancel;
  std::exception_ptr outcome;
  std::thread transfer([&] {
    try {
      client_.fetch({.url = "https://release.test/partial?announce=1000000&send=65536", .idleTimeout = 30}, refuseRedirects,
                    cancel);
    } catch (...) {
      outcome = std::current_exception();
    }
  });
  // The server says when it has sent part of the body and stopped.
  for (json event = nextEvent(); event.at("event") != "stalled"; event = nextEvent()) {
  }
  cancel.cancel();
  transfer.join();
  ASSERT_TRUE(outcome);
  EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
  serverEvents();
}

TEST_F(LoopbackHttps, ServersThatCannotBeVerifiedAreRefused) {
  struct Case {
    const char* name;
    bool trustTestAuthority;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"an authority the client does not trust", false, "https://release.test/untrusted"},
      {"a certificate for other host names", true, "https://other.test/wrong-host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpsClient client(std::make_shared<CurlHttpTransport>(options(c.trustTestAuthority)));
    EXPECT_EQ(failureOf([&] { client.fetch({.url = c.url}, refuseRedirects); }), NetFailure::transport);
    EXPECT_TRUE(requestsIn(serverEvents()).empty());
  }
}

TEST_F(LoopbackHttps, StalledTransfersTimeOut) {
  struct Case {
    const char* name;
    std::string path;
    Seconds idle;
    Seconds total;
  };
  const std::vector<Case> cases = {
      {"no answer within the total time", "/stall", 30, 1},
      {"no byte within the idle time", "/partial?announce=1000&send=10", 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpsRequest request{.url = "https://release.test" + c.path, .idleTimeout = c.idle, .totalTimeout = c.total};
    EXPECT_EQ(failureOf([&] { client_.fetch(request, refuseRedirects); }), NetFailure::timedOut);
    serverEvents();
  }
}

}  // namespace
}  // namespace wrenloft::platform
