/*
 * Exercises the blocking store's search for a newer release: how versions are ordered, which
 * release metadata is accepted, and what a whole check requests, saves, refuses or throttles. In
 * the fixture a map of scripted answers stands in for the network, and two hand-driven executors
 * let a test stop a check halfway and do something else to the store. Data goes from `publish`
 * through `fakeFetch` into the store, and comes back as the task's result, the saved state and the
 * generation folders. Answers must be in place before a check is driven, since an address without
 * one fails as an HTTP error.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "package_fixture.h"
#include "platform/core/executor.h"
#include "platform/core/task.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/crypto/sha256.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/blocking_errors.h"
#include "web/blocking/package_store.h"
#include "web/blocking/update_sources.h"

namespace wrenloft {
namespace {

using nlohmann::json;
using std::chrono::hours;
using std::chrono::seconds;
using testing::packageErrorOf;


std::string downloadUrl(const std::string& tag) { return "https://github.com" + releaseDownloadPath(tag); }

// Size and digest are computed from `archive`, so the metadata always agrees with it; a test that
// wants a mismatch alters the JSON or the served bytes afterwards.
json asset(const std::string& tag, const std::string& archive) {
  return {{"name", "uBOLite_" + tag + ".safari.zip"},
          {"size", archive.size()},
          {"digest", "sha256:" + platform::sha256Hex(archive)},
          {"browser_download_url", downloadUrl(tag)}};
}

// The inner braces make `assets` an array of one object. The parser insists on an array, and the
// cases below index it and append to it.
json releaseJson(const std::string& tag, const std::string& archive) {
  return {{"draft", false}, {"prerelease", false}, {"tag_name", tag}, {"assets", {asset(tag, archive)}}};
}

TEST(VersionOrder, ComparesNumbersPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  };
  // Parts compare as numbers, so 10 beats 9 in the second place although it sorts lower as text.
  // When the shared parts are equal the longer version is newer, even if the extra part is 0.
  // Empty and non-numeric parts are skipped rather than read as 0: "1..2" counts as 1, 2 and beats
  // 1, 1, whereas 1, 0, 2 would lose.
  const std::vector<Case> cases = {
      {"2025.10.1", "2025.9.30", true}, {"2025.9.30", "2025.10.1", false}, {"1.2.0", "1.2", true},
      {"1.2", "1.2.0", false},          {"1.2", "1.2", false},             {"1..2", "1.1", true},
      {"1.x.3", "1.2", true},           {"-1", "0", false},                {"+2", "1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isNewerVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

// Begins with a valid release and then spoils one thing per case. Faults in the release itself and
// faults in its asset give two different reasons, so the expected text also shows which group of
// checks refused it.
TEST(ReleaseMetadata, AcceptsOneWellFormedSafariAsset) {
  const std::string archive = "archive bytes";
  const std::string tag = "2025.1201.7";
  EXPECT_EQ(parseRelease(releaseJson(tag, archive).dump()),
            (WebBlockingRelease{tag, platform::sha256Hex(archive), archive.size(), downloadUrl(tag)}));

  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* reason;
  };
  // A numeric 0 for `prerelease` must fail although it is falsy, because only a real boolean is
  // accepted. The size limit is inclusive at 16 * 1024 * 1024 = 16'777'216, which makes 16'777'217
  // the first size over it.
  const std::vector<Case> cases = {
      {"a draft", [](json& r) { r["draft"] = true; }, "release identity"},
      {"a prerelease flag that is no boolean", [](json& r) { r["prerelease"] = 0; }, "release identity"},
      {"a tag of another form", [](json& r) { r["tag_name"] = "v2025.1201.7"; }, "release identity"},
      {"no assets array", [](json& r) { r["assets"] = json::object(); }, "release identity"},
      {"two matching assets", [&](json& r) { r["assets"].push_back(asset(tag, archive)); },
       "release asset identity/size/digest"},
      {"an upper-case digest",
       [&](json& r) {
         std::string digest = platform::sha256Hex(archive);
         // Only the letters a to f change, so this is the same digest in another spelling; it is
         // refused, not folded to lower case.
         for (char& c : digest) c = static_cast<char>(std::toupper(c));
         r["assets"][0]["digest"] = "sha256:" + digest;
       },
       "release asset identity/size/digest"},
      {"a size of zero", [](json& r) { r["assets"][0]["size"] = 0; }, "release asset identity/size/digest"},
      {"a size over 16 MiB", [](json& r) { r["assets"][0]["size"] = 16'777'217; },
       "release asset identity/size/digest"},
      {"an address on asset storage",
       [](json& r) { r["assets"][0]["browser_download_url"] = "https://objects.githubusercontent.com/x"; },
       "release asset identity/size/digest"},
      {"an address of another tag",
       [](json& r) { r["assets"][0]["browser_download_url"] = downloadUrl("2025.1201.8"); },
       "release asset identity/size/digest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case. With a shared object the draft flag from the first case would
    // still be set and would hide the reason expected later.
    json release = releaseJson(tag, archive);
    c.change(release);
    EXPECT_EQ(packageErrorOf([&] { parseRelease(release.dump()); }), c.reason);
  }
}

// The store on manual executors: the check runs as a task on a serial executor over `steps_`, and
// every download waits on `network_` until the test lets it finish.
class UpdateCheck : public ::testing::Test {
 protected:
  // The store has been constructed by now, but it needs the two seed files only when
  // `ensureCandidate` runs, so they are written first. The seed ends up staged, not current; a
  // test that needs it as current calls `activate`.
  UpdateCheck() {
    platform::writeWholeFile(folder.child("seed.zip"), seedArchive);
    platform::writeWholeFile(folder.child("seed.txt"), seedFeed);
    seed = store.ensureCandidate();
  }

  // The request is recorded before the lookup, so one that fails is still counted. The answer is
  // copied when the request is made, and later edits to `answers` do not reach a download under
  // way. `url` is taken by value so that the coroutine owns it across the suspension.
  platform::Task<std::string> fakeFetch(std::string url) {
    requested.push_back(url);
    const auto found = answers.find(url);
    if (found == answers.end()) throw WebBlockingPackageError::invalid("HTTP status/source/size");
    auto arrive = [answer = found->second] { return answer; };
    // The check stays suspended here until `network_` is run; this is the gap in which tests
    // activate a generation or start a second check.
    std::string bytes = co_await platform::onBackground(network_, std::move(arrive));
    co_return bytes;
  }

  // Offers `tag` with `archive` and `feed` as the latest release.
  void publish(const std::string& tag, const std::string& archive, const std::string& feed) {
    // These are the three addresses in the order a full check asks for them. They stay in the map,
    // so a later check meets the same offer unless a test replaces it.
    answers[releaseURL()] = releaseJson(tag, archive).dump();
    answers[downloadUrl(tag)] = archive;
    answers[feedURL()] = feed;
  }

  // The time is read here, not when the task runs, so advancing the clock afterwards does not
  // change what this check was given. The caller has to drive the executors to get a result.
  platform::TaskHandle<std::optional<WebBlockingGeneration>> start(bool force = false) {
    return spawn(actor_, store.checkForUpdate(now(), force));
  }
  void drive() {
    // A step can queue a download and a finished download can queue the next step, so the loop
    // ends only after a pass in which neither queue ran anything. Adding the counts, unlike `||`,
    // drains both queues on every pass.
    while (steps_.runAll() + network_.runAll() > 0) {
    }
  }
  // A failure inside the check is thrown again by `result()`, which is how `packageErrorOf` around
  // this call gets to see it.
  std::optional<WebBlockingGeneration> check(bool force = false) {
    auto handle = start(force);
    drive();
    EXPECT_TRUE(handle.isDone());
    return handle.result();
  }
  platform::Timestamp now() const { return platform::timestampFrom(clock.now()); }

  // Declaration order matters: the initialiser of `store` uses `folder`, `clock` and
  // `seedArchive`, so they must come before it. Destruction runs the other way, and the store goes
  // before what it was built from.
  platform::TemporaryFolder folder;
  platform::ManualWallClock clock{std::chrono::system_clock::time_point(seconds(1'760'000'000))};
  std::string seedArchive = testing::validPackage();
  std::string seedFeed = testing::validFeed();
  std::map<std::string, std::string> answers;
  std::vector<std::string> requested;
  platform::ManualExecutor steps_;
  platform::SerialExecutor actor_{steps_};
  platform::ManualExecutor network_;
  // The bundled digest is taken from the same bytes the constructor writes to seed.zip. The fetch
  // lambda drops the size limit it is handed, so the fake never refuses an answer for its length.
  WebBlockingPackageStore store{platform::localFileSystem(), clock,
                                WebBlockingStoreSetup{.root = folder.child("Blocking"),
                                                      .bundledPackage = folder.child("seed.zip"),
                                                      .bundledFeed = folder.child("seed.txt"),
                                                      .bundledVersion = testing::kPackageVersion,
                                                      .bundledSHA256 = platform::sha256Hex(seedArchive)},
                                [this](std::string url, std::size_t) { return fakeFetch(std::move(url)); }};
  WebBlockingGeneration seed;
};

TEST_F(UpdateCheck, ANewerReleaseIsStagedWithItsSources) {
  const std::string tag = "2025.1201.7";
  const std::string archive = testing::packageBuilder(testing::validManifest(tag)).build();
  publish(tag, archive, testing::feedWithBuild(50));
  const std::optional<WebBlockingGeneration> staged = check();
  ASSERT_TRUE(staged);
  EXPECT_EQ(staged->version, tag);
  EXPECT_EQ(store.disk().snapshot.staged, staged);
  EXPECT_EQ(store.disk().snapshot.lastAttempt, now());
  EXPECT_EQ(store.disk().snapshot.lastSuccessfulCheck, now());
  EXPECT_EQ(requested, (std::vector<std::string>{releaseURL(), downloadUrl(tag), feedURL()}));
  // Read from the generation's own file instead of the store's memory, which shows that the
  // sources reached the disk.
  const WebBlockingGenerationRecord record = decodeWebBlockingGenerationRecord(
      platform::readWholeFile(store.files().generationFolder(staged->id) + "/generation.json"));
  EXPECT_EQ(record.packageSource, downloadUrl(tag));
  EXPECT_EQ(record.feedSource, feedURL());
  store.files().verifyGeneration(*staged);
  // The seed was only staged, so the new candidate replaces it and its folder goes. An activated
  // seed would stay, as the rejection test further down relies on.
  EXPECT_EQ(platform::localFileSystem().kind(store.files().generationFolder(seed.id)), platform::FileKind::none);
}

// `answers` stays empty, so a check that passes the throttle fails at its first request with the
// HTTP error, while a throttled one ends quietly with "no error". A failed attempt blocks the next
// for an hour (3599 seconds is too soon, 3600 is enough), a successful one for a day. `force`
// overrides both, and also an attempt time that lies in the future.
TEST_F(UpdateCheck, ThrottleAfterFailuresAndSuccesses) {
  struct Case {
    const char* name;
    std::optional<seconds> attemptAgo;  // negative: later than now
    bool succeeded;                     // lastSuccessfulCheck equal to lastAttempt
    bool force;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"never attempted", std::nullopt, false, false, true},
      {"failed an hour less a second ago", seconds(3599), false, false, false},
      {"failed an hour less a second ago, forced", seconds(3599), false, true, true},
      {"failed an hour ago", seconds(3600), false, false, true},
      {"succeeded 23 hours ago", hours(23), true, false, false},
      {"succeeded a day ago", hours(24), true, false, true},
      {"attempted in the future", -seconds(10), false, false, false},
      {"attempted in the future, forced", -seconds(10), false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both times are reset for each case, since a case that runs saves its own attempt time and
    // would otherwise throttle the next.
    WebBlockingDiskState state = store.disk();
    state.snapshot.lastAttempt.reset();
    state.snapshot.lastSuccessfulCheck.reset();
    if (c.attemptAgo) {
      // A negative value lands in the future: now minus -10 seconds is ten seconds from now.
      state.snapshot.lastAttempt = now() - *c.attemptAgo;
      if (c.succeeded) state.snapshot.lastSuccessfulCheck = state.snapshot.lastAttempt;
    }
    store.saveState(state);
    // Compared byte for byte below, so that a throttled check is shown to leave the saved state
    // alone, attempt time included.
    const std::string fileBefore = platform::readWholeFile(folder.child("Blocking/state.json"));
    requested.clear();
    EXPECT_EQ(packageErrorOf([&] { check(c.force); }), c.runs ? "HTTP status/source/size" : "no error");
    EXPECT_EQ(!requested.empty(), c.runs);
    if (c.runs) {
      EXPECT_EQ(store.disk().snapshot.lastAttempt, now());  // saved before the download
      EXPECT_EQ(store.disk().snapshot.lastSuccessfulCheck, state.snapshot.lastSuccessfulCheck);
    } else {
      EXPECT_EQ(platform::readWholeFile(folder.child("Blocking/state.json")), fileBefore);
    }
  }
}

TEST_F(UpdateCheck, OffersThatAreNotNewerOrDoNotMatchAreRefusedBeforeStaging) {
  const std::string tag = "2025.1201.7";
  const std::string archive = testing::packageBuilder(testing::validManifest(tag)).build();
  struct Case {
    const char* name;
    std::function<void()> offer;
    const char* reason;
  };
  // Each offer is sound except for one fault. The two feed cases, for example, come with a valid
  // newer release, so only the feed can be the reason for the refusal.
  const std::vector<Case> cases = {
      // "999" sorts after "1116" as text but is the smaller number.
      {"an older release",
       [&] {
         const std::string older = testing::packageBuilder(testing::validManifest("2025.999.1")).build();
         publish("2025.999.1", older, testing::feedWithBuild(50));
       },
       "release would downgrade the installed version"},
      {"the held version with another digest",
       [&] {
         // The metadata is made from the padded archive and matches it; what differs is the digest
         // already held for this version.
         publish(testing::kPackageVersion, seedArchive + " ", testing::feedWithBuild(50));
       },
       "published version changed its digest"},
      {"an archive of another size",
       [&] {
         publish(tag, archive, testing::feedWithBuild(50));
         // The metadata still describes `archive`, so the served bytes are one longer than
         // announced.
         answers[downloadUrl(tag)] = archive + "x";
       },
       "release size or SHA256 mismatch"},
      {"an older feed", [&] { publish(tag, archive, testing::feedWithBuild(41)); }, "feed would downgrade a retained generation"},
      {"the held feed version with other bytes",
       [&] { publish(tag, archive, testing::validFeed() + "||more.example^\n"); },
       "published feed version changed its digest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    c.offer();
    const WebBlockingStoreState before = store.disk().snapshot;
    // Forced because every case saves an attempt at the same clock time, and from the second case
    // on the throttle would end the check first.
    EXPECT_EQ(packageErrorOf([&] { check(true); }), c.reason);
    EXPECT_EQ(store.disk().snapshot.staged, before.staged);
    EXPECT_EQ(store.disk().snapshot.lastSuccessfulCheck, before.lastSuccessfulCheck);
    // Only the seed's folder may remain: a refused offer leaves no half-made generation behind.
    EXPECT_EQ(platform::localFileSystem().list(store.files().generationsFolder()), std::vector<std::string>{seed.id});
  }
}

TEST_F(UpdateCheck, AHeldArchiveIsReusedAndMustStillBeThere) {
  // Version and digest are those of the seed, so the store can take the archive from disk; only
  // the feed, build 43, is newer.
  publish(testing::kPackageVersion, seedArchive, testing::feedWithBuild(43));
  const std::optional<WebBlockingGeneration> staged = check();
  ASSERT_TRUE(staged);
  EXPECT_EQ(requested, (std::vector<std::string>{releaseURL(), feedURL()}));  // no archive download
  EXPECT_EQ(staged->packageSHA256, seed.packageSHA256);

  // Nothing new a day later: the pair is held, so only the check time moves.
  clock.advance(hours(24));
  requested.clear();
  EXPECT_EQ(check(), std::nullopt);
  EXPECT_EQ(store.disk().snapshot.lastSuccessfulCheck, now());
  EXPECT_EQ(store.disk().snapshot.staged, staged);

  // With the stored archive gone the check must fail right after the metadata. The request list
  // shows that it neither downloads the archive again nor goes on to the feed.
  platform::localFileSystem().remove(store.files().generationFolder(staged->id) + "/package.zip");
  requested.clear();
  EXPECT_NE(testing::errorDescriptionOf([&] { check(true); }), "");
  EXPECT_EQ(requested, std::vector<std::string>{releaseURL()});
}

TEST_F(UpdateCheck, AnActivationDuringADownloadSupersedesTheCheck) {
  const std::string tag = "2025.1201.7";
  publish(tag, testing::packageBuilder(testing::validManifest(tag)).build(), testing::feedWithBuild(50));
  auto handle = start();
  // Runs one step at a time and turns to the network only when no step is ready. It stops as soon
  // as the third request, the feed, is recorded and before its answer is delivered.
  while (requested.size() < 3 && (steps_.runNext() || network_.runNext())) {
  }
  ASSERT_EQ(requested.back(), feedURL());  // waiting on the feed
  auto second = start();  // a second check meanwhile gives nothing at once
  // Only `steps_` may run here; running `network_` would hand the feed to the first check before
  // the activation takes place.
  while (!second.isDone() && steps_.runNext()) {
  }
  ASSERT_TRUE(second.isDone());
  EXPECT_EQ(second.result(), std::nullopt);
  store.activate(seed);
  drive();
  ASSERT_TRUE(handle.isDone());
  EXPECT_EQ(testing::errorDescriptionOf([&] { handle.result(); }), "The blocking update was superseded.");
  EXPECT_EQ(store.disk().snapshot.current, seed);
  EXPECT_EQ(store.disk().snapshot.staged, std::nullopt);
  // The archive had already arrived when the check was superseded, yet no generation was made from
  // it.
  EXPECT_EQ(platform::localFileSystem().list(store.files().generationsFolder()), std::vector<std::string>{seed.id});
}

TEST_F(UpdateCheck, AnActivationDuringTheMetadataDownloadWinsOverWhatArrives) {
  answers[releaseURL()] = "{}";  // would fail as "release identity" if it were looked at
  auto handle = start();
  // The loop leaves `network_` alone, so the metadata is still on its way when the seed is
  // activated.
  while (requested.empty() && steps_.runNext()) {
  }
  ASSERT_EQ(requested, std::vector<std::string>{releaseURL()});
  store.activate(seed);
  drive();
  ASSERT_TRUE(handle.isDone());
  EXPECT_EQ(testing::errorDescriptionOf([&] { handle.result(); }), "The blocking update was superseded.");
}

TEST_F(UpdateCheck, ARejectedPairOfferedAgainIsNotStaged) {
  // Makes the seed current, so it outlives both the staging and the rejection of the new pair and
  // is the one folder left at the end.
  store.activate(seed);
  const std::string tag = "2025.1201.7";
  publish(tag, testing::packageBuilder(testing::validManifest(tag)).build(), testing::feedWithBuild(50));
  const std::optional<WebBlockingGeneration> staged = check();
  ASSERT_TRUE(staged);
  store.reject(*staged);
  ASSERT_EQ(store.disk().snapshot.staged, std::nullopt);

  clock.advance(hours(24));
  // The same offer is still published. Finding only a rejected pair counts as a successful check
  // with nothing to stage, so the check time moves on.
  EXPECT_EQ(check(), std::nullopt);
  EXPECT_EQ(store.disk().snapshot.staged, std::nullopt);
  EXPECT_EQ(store.disk().snapshot.lastSuccessfulCheck, now());
  EXPECT_EQ(platform::localFileSystem().list(store.files().generationsFolder()), std::vector<std::string>{seed.id});
}

TEST_F(UpdateCheck, ARetainedFeedThatChangedOnDiskStopsTheCheck) {
  const std::string heldFeed = store.files().generationFolder(seed.id) + "/feed.txt";
  const std::string tag = "2025.1201.7";
  // Another version of the feed, and the same version with a line added.
  for (const std::string& altered : {testing::feedWithBuild(41), testing::validFeed() + "||more.example^\n"}) {
    // Either text breaks the digest recorded for the seed's feed: build 41 changes the version
    // too, the added line only the content. The offer itself is valid, so the error has to come
    // from the held copy.
    platform::writeWholeFile(heldFeed, altered);
    publish(tag, testing::packageBuilder(testing::validManifest(tag)).build(), testing::feedWithBuild(50));
    EXPECT_EQ(packageErrorOf([&] { check(true); }), "cached feed digest changed");
    EXPECT_EQ(store.disk().snapshot.staged, seed);
    EXPECT_EQ(platform::localFileSystem().list(store.files().generationsFolder()), std::vector<std::string>{seed.id});
  }
}

}  // namespace
}  // namespace wrenloft
