/*
 * Checks which addresses the updater may fetch, which redirects it may follow, and how the store's
 * own `fetch` guards a download. The first two tests run tables of addresses through the two
 * predicates. The others run `fetch` on a hand-driven executor, with a scripted operation in place
 * of the network that records each address, can act in the middle of a download and then returns a
 * set answer. An empty record therefore means that the store refused before asking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/core/executor.h"
#include "platform/core/task.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/fs/file_system.h"
#include "web/blocking/package_store.h"
#include "web/blocking/update_sources.h"

namespace wrenloft {
namespace {

using testing::packageErrorOf;

// Written out in full, so the expected form does not come from the code being tested.
const std::string kDownload =
    "https://github.com/uBlockOrigin/uBOL-home/releases/download/2025.1116.1723/uBOLite_2025.1116.1723.safari.zip";

TEST(ApprovedUpdateUrl, AcceptsOnlyTheFourSourcesOverPlainHttps) {
  struct Case {
    std::string url;
    bool approved;
  };
  // The match is strict about spelling: port 443 may be written out, but an empty port, a bare "#"
  // or an upper-case scheme is refused. A tag such as 2025.1116.1723 must appear alike in the
  // folder and the file name; "202.1116.1723" fails on its short first part and "2025..1723" on
  // its empty middle one. Storage addresses may carry a query, even one of more than 2000
  // characters.
  const std::vector<Case> cases = {
      {releaseURL(), true},
      {feedURL(), true},
      {kDownload, true},
      {"https://api.github.com:443/repos/uBlockOrigin/uBOL-home/releases/latest", true},
      {"https://objects.githubusercontent.com/a/b?X-Amz-Signature=" + std::string(2000, 'f') + "&x=1", true},
      {"https://release-assets.githubusercontent.com/", true},
      // scheme, user information, fragment, port
      {"http://api.github.com/repos/uBlockOrigin/uBOL-home/releases/latest", false},
      {"HTTPS://api.github.com/repos/uBlockOrigin/uBOL-home/releases/latest", false},
      {"https://user@api.github.com/repos/uBlockOrigin/uBOL-home/releases/latest", false},
      {"https://api.github.com/repos/uBlockOrigin/uBOL-home/releases/latest#", false},
      {"https://api.github.com:8443/repos/uBlockOrigin/uBOL-home/releases/latest", false},
      {"https://api.github.com:/repos/uBlockOrigin/uBOL-home/releases/latest", false},
      // fixed paths take no query and no other path
      {"https://api.github.com/repos/uBlockOrigin/uBOL-home/releases/latest?page=2", false},
      {"https://api.github.com/repos/uBlockOrigin/uBOL-home/releases", false},
      {feedURL() + "?x", false},
      {"https://raw.githubusercontent.com/kestrine/dns-blocklists/main/adblock/pro.txt", false},
      // release downloads: the tag segment and the file name agree, and the tag is well formed
      {"https://github.com/uBlockOrigin/uBOL-home/releases/download/2025.1116.1723/uBOLite_2025.1116.1724.safari.zip",
       false},
      {"https://github.com/uBlockOrigin/uBOL-home/releases/download/202.1116.1723/uBOLite_202.1116.1723.safari.zip",
       false},
      {"https://github.com/uBlockOrigin/uBOL-home/releases/download/2025..1723/uBOLite_2025..1723.safari.zip", false},
      {kDownload + "?x=1", false},
      {"https://github.com/uBlockOrigin/uBOL-home/releases/download/2025.1116.1723/extra/"
       "uBOLite_2025.1116.1723.safari.zip",
       false},
      // asset storage needs a path; other hosts and look-alikes are never approved
      {"https://objects.githubusercontent.com", false},
      {"https://objects.githubusercontent.com?x=1", false},
      {"https://GitHub.com/uBlockOrigin/uBOL-home/releases/download/2025.1116.1723/uBOLite_2025.1116.1723.safari.zip",
       false},
      {"https://api.github.com./repos/uBlockOrigin/uBOL-home/releases/latest", false},
      {"https://example.com/repos/uBlockOrigin/uBOL-home/releases/latest", false},
      {"not a url", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isApprovedUpdateURL(c.url), c.approved) << c.url;
  }
}

TEST(ApprovedUpdateUrl, RedirectsLeaveTheFixedSourcesNeverAndReleaseDownloadsOnlyForStorage) {
  struct Case {
    std::string from;
    std::string to;
    bool followed;
  };
  const std::string asset = "https://objects.githubusercontent.com/asset?sig=abc";
  // Both ends count. The target must be an approved address itself, which rules out the fragment
  // and the http case, and the source decides where it may lead: a fixed source only to itself, a
  // release download to itself or to storage, storage to storage. An unknown source leads nowhere,
  // even if the target is approved.
  const std::vector<Case> cases = {
      {kDownload, asset, true},
      {kDownload, "https://release-assets.githubusercontent.com/x", true},
      {kDownload, kDownload, true},
      {kDownload, releaseURL(), false},
      {kDownload, "https://objects.githubusercontent.com/asset#frag", false},
      {kDownload, "http://objects.githubusercontent.com/asset", false},
      {releaseURL(), releaseURL(), true},
      {releaseURL(), asset, false},
      {releaseURL(), feedURL(), false},
      {feedURL(), asset, false},
      {asset, "https://release-assets.githubusercontent.com/y", true},
      {"", asset, false},
  };
  for (const Case& c : cases) {
    // Only the two addresses vary between cases; the status and the last field stay the same, so
    // the outcome depends on the addresses alone.
    const platform::RedirectStep step{c.from, c.from, 302, c.to, 1};
    EXPECT_EQ(allowsUpdateRedirect(step), c.followed) << c.from << " -> " << c.to;
  }
}

// The store's fetch in a task on manual executors, with a fetch operation the test scripts.
class StoreFetch : public ::testing::Test {
 protected:
  platform::ManualExecutor steps_;
  platform::SerialExecutor actor_{steps_};
  platform::ManualWallClock clock_;
  std::vector<std::string> requested_;
  std::string answer_ = "bytes";
  std::function<void()> during_;
  // The root need not exist, because these tests only call `fetch`, which works here without
  // stored files. The lambda is a coroutine that reaches `this` through its closure, so the
  // closure has to live until the fetch has ended.
  WebBlockingPackageStore store_{platform::localFileSystem(), clock_, WebBlockingStoreSetup{.root = "/nonexistent"},
                                 [this](std::string url, std::size_t) -> platform::Task<std::string> {
                                   requested_.push_back(url);
                                   // Runs after the request is recorded and before the bytes are
                                   // returned, so it acts as something that happens during the
                                   // download. The test for empty is needed because calling an
                                   // empty `std::function` throws.
                                   if (during_) during_();
                                   co_return answer_;
                                 }};
};

TEST_F(StoreFetch, ChecksTheAddressBeforeAndTheSizeAfterTheDownload) {
  struct Case {
    std::string url;
    std::string answer;
    std::size_t limit;
    std::string reason;  // empty: the bytes come back
  };
  // The limit is inclusive: five bytes pass a limit of 5 and six do not. The scripted operation
  // ignores the limit, so the refusal comes from the store's own look at the result.
  const std::vector<Case> cases = {
      {releaseURL(), "12345", 5, ""},
      {releaseURL(), "123456", 5, "download size limit"},
      {"https://example.com/x", "1", 5, "unapproved source URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.answer);
    requested_.clear();
    answer_ = c.answer;
    platform::TaskHandle<std::string> handle = spawn(actor_, store_.fetch(c.url, c.limit));
    steps_.runAll();
    ASSERT_TRUE(handle.isDone());
    if (c.reason.empty()) {
      EXPECT_EQ(handle.result(), c.answer);
    } else {
      EXPECT_EQ(packageErrorOf([&] { handle.result(); }), c.reason);
    }
    // An answer that is too long was still requested once; an unapproved address never reaches the
    // operation.
    EXPECT_EQ(requested_.size(), c.reason == "unapproved source URL" ? 0u : 1u);
  }
}

TEST_F(StoreFetch, ACancelledCallerNeverGetsTheBytes) {
  // Optional because the callback needs a handle that does not exist until the task is spawned.
  // This relies on `spawn` only queueing the task: if the fetch ran inside it, the callback would
  // find the handle still empty.
  std::optional<platform::TaskHandle<std::string>> handle;
  during_ = [&] { handle->cancel(); };  // while the bytes arrive
  handle.emplace(spawn(actor_, store_.fetch(releaseURL(), 100)));
  steps_.runAll();
  ASSERT_TRUE(handle->isDone());
  // The operation did return its bytes, but the cancellation takes precedence over them.
  EXPECT_THROW(handle->result(), platform::CancellationError);
}

}  // namespace
}  // namespace wrenloft
