#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/executor.h"
#include "platform/core/task.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/net/https_client.h"
#include "platform/net/net_test_support.h"
#include "platform/net/testing/fake_http_transport.h"

namespace wrenloft::platform {
namespace {

using Reply = FakeHttpTransport::Reply;

const std::string kStart = "https://release.test/start";
const std::string kAsset = "https://assets.test/file?sig=1";

Reply redirectTo(const std::string& location, int status = 302) {
  Reply reply;
  reply.status = status;
  reply.location = location;
  return reply;
}

Reply ok(std::string body) {
  Reply reply;
  reply.body = std::move(body);
  return reply;
}

struct FakeClient : ::testing::Test {
  std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
  HttpsClient client{transport};
};

TEST_F(FakeClient, AddressesThatAreNotPlainHttpsAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    std::string url;
    bool sendable;
  };
  const std::vector<Case> cases = {
      {"https", "https://release.test/a", true},
      {"https with a port", "https://release.test:8443/a", true},
      {"scheme in capitals is the same scheme", "HTTPS://release.test/a", true},
      {"plain http", "http://release.test/a", false},
      {"another scheme", "ftp://release.test/a", false},
      {"user name", "https://user@release.test/a", false},
      {"user name and password", "https://user:secret@release.test/a", false},
      {"empty user information", "https://@release.test/a", false},
      {"no scheme", "release.test/a", false},
      {"not an address", "https://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport->reply(c.url, ok("body"));
    EXPECT_EQ(isSendableUrl(c.url), c.sendable);
    if (!c.sendable) {
      EXPECT_EQ(failureOf([&] { client.send({.url = c.url}); }), NetFailure::refusedUrl);
    }
  }
  for (const HttpsRequest& sent : transport->requests()) ADD_FAILURE() << "sent " << sent.url;
}

TEST_F(FakeClient, EachRedirectIsPutToThePolicyAndFollowedWithoutCookieOrAuthorization) {
  transport->reply(kStart, redirectTo("https://release.test/middle", 301));
  transport->reply("https://release.test/middle", redirectTo(kAsset, 307));
  transport->reply(kAsset, ok("package"));
  std::vector<RedirectStep> asked;
  const HttpsRequest request{.url = kStart,
                             .headers = {{"Accept", "application/json"},
                                         {"cookie", "a=b"},
                                         {"User-Agent", "Wrenloft-Test"},
                                         {"AUTHORIZATION", "token"}}};
  const HttpsResponse response = client.fetch(request, [&](const RedirectStep& step) {
    asked.push_back(step);
    return true;
  });
  EXPECT_EQ(response.body, "package");
  EXPECT_EQ(response.url, kAsset);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].originalUrl, kStart);
  EXPECT_EQ(asked[0].fromUrl, kStart);
  EXPECT_EQ(asked[0].status, 301);
  EXPECT_EQ(asked[0].location, "https://release.test/middle");
  EXPECT_EQ(asked[0].number, 1);
  EXPECT_EQ(asked[1].originalUrl, kStart);
  EXPECT_EQ(asked[1].fromUrl, "https://release.test/middle");
  EXPECT_EQ(asked[1].location, kAsset);
  EXPECT_EQ(asked[1].number, 2);

  const std::vector<HttpsRequest> sent = transport->requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].headers, request.headers);  // as given on the first request
  const std::vector<HttpHeader> followed = {{"Accept", "application/json"}, {"User-Agent", "Wrenloft-Test"}};
  EXPECT_EQ(sent[1].headers, followed);
  EXPECT_EQ(sent[2].headers, followed);
  EXPECT_EQ(sent[2].url, kAsset);
}

TEST_F(FakeClient, WhatEndsWithoutA200Fails) {
  transport->reply("https://release.test/refused", redirectTo(kAsset));
  transport->reply("https://release.test/no-location", redirectTo(kAsset));
  transport->reply("https://release.test/unsendable", redirectTo("http://assets.test/file"));
  transport->reply(kAsset, ok("package"));
  Reply noLocation;
  noLocation.status = 302;
  transport->reply("https://release.test/bare", noLocation);
  Reply created;
  created.status = 201;
  transport->reply("https://release.test/created", created);
  struct Case {
    const char* name;
    std::string url;
    RedirectPolicy policy;
    NetFailure failure;
    int status;
  };
  const std::vector<Case> cases = {
      {"a redirect the policy refuses", "https://release.test/refused", refuseRedirects, NetFailure::badStatus, 302},
      {"no policy follows nothing", "https://release.test/no-location", nullptr, NetFailure::badStatus, 302},
      {"a redirect without a target", "https://release.test/bare", acceptAll, NetFailure::badStatus, 302},
      {"a success other than 200", "https://release.test/created", acceptAll, NetFailure::badStatus, 201},
      {"a redirect to plain http, whatever the policy", "https://release.test/unsendable", acceptAll,
       NetFailure::badStatus, 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      client.fetch({.url = c.url}, c.policy);
      ADD_FAILURE() << "fetched";
    } catch (const NetError& error) {
      EXPECT_EQ(error.failure(), c.failure);
      EXPECT_EQ(error.httpStatus(), c.status);
      if (c.failure == NetFailure::badStatus) {
        EXPECT_EQ(error.description(), "HTTP status/source/size");
      }
    }
  }
  // A refused redirect is the end: its target is never requested.
  for (const HttpsRequest& sent : transport->requests()) EXPECT_NE(sent.url, kAsset);
}

TEST_F(FakeClient, SixteenRedirectsAreFollowedTheSeventeenthFails) {
  auto hop = [](int n) { return "https://release.test/hop" + std::to_string(n); };
  for (int n = 0; n < 17; ++n) transport->reply(hop(n), redirectTo(hop(n + 1)));
  transport->reply(hop(16), ok("arrived"));
  EXPECT_EQ(client.fetch({.url = hop(0)}, acceptAll).body, "arrived");
  transport->reply(hop(16), redirectTo(hop(17)));
  EXPECT_EQ(failureOf([&] { client.fetch({.url = hop(0)}, acceptAll); }), NetFailure::tooManyRedirects);
}

TEST_F(FakeClient, BodyLimitsAnnouncedAndStreamed) {
  const std::size_t limit = 1000;
  struct Case {
    const char* name;
    std::size_t size;
    bool announce;
    std::optional<NetFailure> failure;
  };
  const std::vector<Case> cases = {
      {"exactly the limit, announced", limit, true, std::nullopt},
      {"exactly the limit, unannounced", limit, false, std::nullopt},
      {"one byte over, announced", limit + 1, true, NetFailure::announcedSize},
      {"one byte over, unannounced", limit + 1, false, NetFailure::streamSize},
      {"empty", 0, false, std::nullopt},
  };
  transport->setChunkSize(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reply reply = ok(std::string(c.size, 'x'));
    if (c.announce) reply.announcedLength = c.size;
    transport->reply(kAsset, reply);
    const HttpsRequest request{.url = kAsset, .maxBodyBytes = limit};
    if (c.failure) {
      EXPECT_EQ(failureOf([&] { client.fetch(request, refuseRedirects); }), *c.failure);
    } else {
      EXPECT_EQ(client.fetch(request, refuseRedirects).body.size(), c.size);
    }
  }
  EXPECT_EQ(streamSizeError().description(), "stream size limit");
  EXPECT_EQ(HttpsRequest{}.maxBodyBytes, 1024u * 1024u);
}

// The store's actor awaits a download: the transfer runs on the worker, the actor stays free, the
// result arrives on the actor, and cancelling the task reaches the transfer.
TEST_F(FakeClient, FetchOnAWorkerForATask) {
  ManualExecutor actorSteps;
  ManualExecutor worker;
  SerialExecutor actor(actorSteps);
  transport->setChunkSize(10);
  transport->reply(kAsset, ok(std::string(100, 'x')));
  auto download = [&]() -> Task<std::size_t> {
    HttpsRequest request{.url = kAsset};
    const HttpsResponse response = co_await client.fetchOn(worker, std::move(request), refuseRedirects);
    co_return response.body.size();
  };
  TaskHandle<std::size_t> finished = spawn(actor, download());
  actorSteps.runAll();
  EXPECT_EQ(transport->requests().size(), 0u);
  worker.runAll();
  EXPECT_FALSE(finished.isDone());
  actorSteps.runAll();
  EXPECT_EQ(finished.result(), 100u);

  TaskHandle<std::size_t> cancelled = spawn(actor, download());
  std::size_t receivedWhenCancelled = 0;
  transport->onChunk([&](std::size_t received) {
    if (received >= 30 && !cancelled.isCancelled()) {
      receivedWhenCancelled = received;
      cancelled.cancel();
    }
  });
  actorSteps.runAll();
  worker.runAll();
  actorSteps.runAll();
  EXPECT_EQ(receivedWhenCancelled, 30u);
  ASSERT_TRUE(cancelled.isDone());
  EXPECT_THROW(cancelled.result(), CancellationError);
}

}  // namespace
}  // namespace wrenloft::platform
