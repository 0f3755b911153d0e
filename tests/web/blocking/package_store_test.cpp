/*
 * Drives the package store against a real temporary folder and checks three things after each
 * step: the state in memory, "state.json", and the set of generation folders. The store is
 * expected to keep them in line, so that a folder exists exactly when some pointer names it. The
 * tests cover staging the bundled seed, moving the current, previous and staged pointers, loading
 * after a restart, and writes that fail. The last one kills a child process in the middle of its
 * work and loads what it left.
 */
#include "web/blocking/package_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/crypto/sha256.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft {
namespace {

using platform::FileKind;
using testing::packageErrorOf;


// Members are initialised in the order of their declaration, and before the constructor body runs:
// `root` needs `folder`, and the body writes `archive` and `feed` to disk. Keep `folder` first
// when adding members.
class PackageStoreTest : public ::testing::Test {
 protected:
  PackageStoreTest() {
    platform::writeWholeFile(folder.child("seed.zip"), archive);
    platform::writeWholeFile(folder.child("seed.txt"), feed);
  }

  // An empty digest stands for the right one, computed from the archive; tests pass another to
  // provoke a mismatch.
  WebBlockingStoreSetup setup(std::string digest = {}) const {
    return {.root = root,
            .bundledPackage = folder.child("seed.zip"),
            .bundledFeed = folder.child("seed.txt"),
            .bundledVersion = testing::kPackageVersion,
            .bundledSHA256 = digest.empty() ? platform::sha256Hex(archive) : digest};
  }
  // Each store works on the fixture's own `fs`, so a fault set later also reaches stores that
  // already exist. Calling this twice on one root imitates a restart.
  WebBlockingPackageStore makeStore(std::string digest = {}) {
    return WebBlockingPackageStore(fs, clock, setup(std::move(digest)), nullptr);
  }

  // Each case of a table starts from an empty root.
  void resetRoot() {
    // Removes the parent of `root`, so the store has to create both levels again. In the first
    // case of a table there is nothing to remove yet.
    if (fs.kind(folder.child("Wrenloft Browser")) != FileKind::none) fs.remove(folder.child("Wrenloft Browser"));
  }

  std::vector<std::string> generationFolders() const {
    // The order of a directory listing is not fixed, hence the sort; expected lists go through
    // sorted() for the same reason.
    std::vector<std::string> names = fs.list(root + "/generations");
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> sorted(std::vector<std::string> names) const {
    std::sort(names.begin(), names.end());
    return names;
  }
  WebBlockingDiskState stateOnDisk() const {
    // Reads past `fs`, so injected faults do not disturb the check. It also throws on undecodable
    // text, where loading through the store would quietly give the empty state.
    return decodeWebBlockingDiskState(platform::readWholeFile(root + "/state.json"));
  }

  platform::TemporaryFolder folder;
  platform::FailingFileSystem fs;
  platform::ManualWallClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'760'000'000))};
  // Neither level exists at the start, and the space in the name sends an escaped directory URL
  // through every saved state.
  std::string root = folder.child("Wrenloft Browser/Blocking");
  std::string archive = testing::validPackage();
  std::string feed = testing::validFeed();
};

TEST_F(PackageStoreTest, TheSeedIsStagedOnceOnAnEmptyRoot) {
  WebBlockingPackageStore store = makeStore();
  const WebBlockingGeneration seed = store.ensureCandidate();
  EXPECT_EQ(fs.kind(root + "/generations"), FileKind::directory);
  EXPECT_EQ(generationFolders(), std::vector<std::string>{seed.id});
  const WebBlockingGenerationRecord record = decodeWebBlockingGenerationRecord(
      platform::readWholeFile(root + "/generations/" + seed.id + "/generation.json"));
  EXPECT_EQ(record.generation, seed);
  EXPECT_EQ(record.packageSource, "bundled");
  EXPECT_EQ(record.feedSource, "bundled");
  EXPECT_EQ(seed.packageSHA256, platform::sha256Hex(archive));
  EXPECT_EQ(seed.feedSHA256, platform::sha256Hex(feed));
  store.files().verifyGeneration(seed);

  // Built up from an empty state, so a stray value in any other field fails the comparison too.
  WebBlockingDiskState expected;
  expected.snapshot.staged = seed;
  EXPECT_EQ(stateOnDisk(), expected);
  // Equality covers the id and the time, so staging the seed a second time would show here even
  // with identical bytes.
  EXPECT_EQ(store.ensureCandidate(), seed);
  EXPECT_EQ(generationFolders(), std::vector<std::string>{seed.id});

  // A second store on the same root finds the same candidate rather than staging another.
  WebBlockingPackageStore reopened = makeStore();
  EXPECT_EQ(reopened.ensureCandidate(), seed);
  EXPECT_EQ(generationFolders(), std::vector<std::string>{seed.id});
}

TEST_F(PackageStoreTest, ASeedThatCannotBeStagedWritesNothing) {
  const std::string digest = platform::sha256Hex(archive);
  // Same digest value in another spelling: the comparison is by exact text, so it counts as a
  // mismatch.
  std::string upper = digest;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  struct Case {
    const char* name;
    std::string digest;
    bool seedRejected;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"the seed was refused before", digest, true, "the bundled candidate was previously rejected"},
      {"an upper-case digest", upper, false, "package SHA256 mismatch"},
      {"a digest of other bytes", platform::sha256Hex("other"), false, "package SHA256 mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetRoot();
    WebBlockingPackageStore store = makeStore(c.digest);
    if (c.seedRejected) {
      WebBlockingDiskState state;
      // The identity is made from content alone. That is how a seed can be known as rejected
      // although no generation of it exists on this root.
      state.rejected = {candidateIdentity(testing::kPackageVersion, digest, platform::sha256Hex(feed))};
      store.loadState();
      store.saveState(state);
    }
    // Raw bytes, not a decoded state, so that even a rewrite with equal content would be noticed.
    // In the other cases no state file may appear at all.
    const std::optional<std::string> stateBefore =
        c.seedRejected ? std::optional(platform::readWholeFile(root + "/state.json")) : std::nullopt;
    EXPECT_EQ(packageErrorOf([&] { store.ensureCandidate(); }), c.reason);
    EXPECT_EQ(generationFolders(), std::vector<std::string>());
    if (stateBefore) {
      EXPECT_EQ(platform::readWholeFile(root + "/state.json"), *stateBefore);
    } else {
      EXPECT_EQ(fs.kind(root + "/state.json"), FileKind::none);
    }
  }
}

// Every pointer move of activate and reject, from a state with some of C (current), P (previous)
// and S (staged), each a verified generation with its own identity.
TEST_F(PackageStoreTest, PointerMoves) {
  enum class Op { activate, reject };
  // `held` and `target` use the letters C, P and S, and the three pointer strings name the
  // generation expected there afterwards. `revision` is the value expected after the operation,
  // where 0 stands for an operation that changes nothing.
  struct Case {
    const char* name;
    std::string held;  // which of "CPS" are set before
    Op op;
    char target;
    std::string current, previous, staged;  // "" for none
    std::vector<char> rejected;
    std::uint64_t revision;
  };
  // Activating S moves C to previous, and the old P loses its last pointer. Activating P does the
  // same and also rejects C, so the version just left is not offered again; S is dropped.
  // Rejecting only clears the staged pointer: a rejected current or previous generation is listed
  // but stays in place.
  const std::vector<Case> cases = {
      {"activate the staged generation, nothing current", "S", Op::activate, 'S', "S", "", "", {}, 1},
      {"activate the staged generation", "CPS", Op::activate, 'S', "S", "C", "", {}, 1},
      {"activate the previous generation (rollback)", "CPS", Op::activate, 'P', "P", "C", "", {'C'}, 1},
      {"activate the current generation", "CPS", Op::activate, 'C', "C", "P", "S", {}, 0},
      {"reject the staged generation", "CPS", Op::reject, 'S', "C", "P", "", {'S'}, 1},
      {"reject the current generation", "CPS", Op::reject, 'C', "C", "P", "S", {'C'}, 1},
      {"reject the previous generation", "CP", Op::reject, 'P', "C", "P", "", {'P'}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetRoot();
    WebBlockingPackageStore store = makeStore();
    store.loadState();
    std::map<char, WebBlockingGeneration> generations;
    WebBlockingDiskState start;
    int build = 1;
    for (const char role : c.held) {
      // The build number makes the identities differ: for "CPS", C gets build 1, P build 2 and S
      // build 3, all with the same archive. Without it the three would share one identity and the
      // rejected list could not tell them apart.
      generations[role] =
          store.stageGeneration(archive, testing::feedWithBuild(build++), testing::kPackageVersion, platform::sha256Hex(archive),
                                "bundled", "bundled");
    }
    // count() is asked first because operator[] would insert an empty generation for a role that
    // is not held.
    if (generations.count('C')) start.snapshot.current = generations['C'];
    if (generations.count('P')) start.snapshot.previous = generations['P'];
    if (generations.count('S')) start.snapshot.staged = generations['S'];
    // Saving directly does not count as a revision: the row that activates the current generation
    // still expects 0 afterwards.
    store.saveState(start);
    const std::string fileBefore = platform::readWholeFile(root + "/state.json");

    if (c.op == Op::activate) {
      store.activate(generations[c.target]);
    } else {
      store.reject(generations[c.target]);
    }

    auto pointer = [&](const std::string& role) -> std::optional<WebBlockingGeneration> {
      if (role.empty()) return std::nullopt;
      return generations[role[0]];
    };
    // Starts from the state before the move, so whatever the row does not mention must be
    // unchanged.
    WebBlockingDiskState expected = start;
    expected.snapshot.current = pointer(c.current);
    expected.snapshot.previous = pointer(c.previous);
    expected.snapshot.staged = pointer(c.staged);
    for (const char role : c.rejected) expected.rejected.push_back(candidateIdentity(generations[role]));
    EXPECT_EQ(store.disk(), expected);
    EXPECT_EQ(store.revision(), c.revision);
    if (c.revision == 0) {
      // An operation without effect must not even rewrite the file.
      EXPECT_EQ(platform::readWholeFile(root + "/state.json"), fileBefore);
    } else {
      EXPECT_EQ(stateOnDisk(), expected);
    }
    std::vector<std::string> named;
    // Only these generations may still have a folder. For "activate the staged generation" that is
    // S and C, so P's folder must be gone.
    for (const std::string& role : {c.current, c.previous, c.staged}) {
      if (!role.empty()) named.push_back(generations[role[0]].id);
    }
    EXPECT_EQ(generationFolders(), sorted(named));  // whatever lost its last pointer is gone
  }
}

TEST_F(PackageStoreTest, RejectingTwiceListsTheIdentityTwiceAndUnheldGenerationsAreStale) {
  WebBlockingPackageStore store = makeStore();
  const WebBlockingGeneration seed = store.ensureCandidate();
  store.activate(seed);
  store.reject(seed);
  store.reject(seed);
  // A second rejection is neither refused nor merged with the first, and the rejected generation
  // remains current.
  EXPECT_EQ(store.disk().rejected, std::vector<std::string>(2, candidateIdentity(seed)));
  EXPECT_EQ(store.disk().snapshot.current, seed);

  // Same id and same folder, but a time one second later. The store must compare the whole value
  // with what it holds; matching by id alone would let this stale copy through.
  WebBlockingGeneration copy = seed;
  copy.created += std::chrono::seconds(1);
  const std::uint64_t revision = store.revision();
  for (const bool activating : {true, false}) {
    SCOPED_TRACE(activating);
    const std::string error = testing::errorDescriptionOf([&] {
      if (activating) {
        store.activate(copy);
      } else {
        store.reject(copy);
      }
    });
    EXPECT_EQ(error, "The blocking update was superseded.");
    // A refused call leaves the revision alone, so observers see no change.
    EXPECT_EQ(store.revision(), revision);
  }
}

TEST_F(PackageStoreTest, LoadingDropsAGenerationThatIsGoneAndStagesTheLonePreviousOne) {
  WebBlockingGeneration previous;
  WebBlockingGeneration current;
  {
    // The inner scope ends the first store before the disk is altered behind its back; the store
    // further down then plays the next start.
    WebBlockingPackageStore store = makeStore();
    store.loadState();
    previous = store.stageGeneration(archive, testing::feedWithBuild(1), testing::kPackageVersion, platform::sha256Hex(archive),
                                     "bundled", "bundled");
    current = store.stageGeneration(archive, testing::feedWithBuild(2), testing::kPackageVersion, platform::sha256Hex(archive),
                                    "bundled", "bundled");
    WebBlockingDiskState state;
    state.snapshot.current = current;
    state.snapshot.previous = previous;
    state.rejected = {"kept"};
    store.saveState(state);
  }
  // The state now names a current generation without a folder, and the next line adds a folder
  // that no pointer names. Loading has to repair both.
  fs.remove(root + "/generations/" + current.id);
  fs.createPrivateDirectory(root + "/generations/" + platform::Uuid::random().lowercaseText());  // a leftover

  WebBlockingPackageStore store = makeStore();
  store.loadState();
  WebBlockingDiskState expected;
  // With the current generation gone, the previous one is not made current directly but becomes
  // staged, so it has to be activated like any new candidate. The rejected list is kept.
  expected.snapshot.staged = previous;
  expected.rejected = {"kept"};
  EXPECT_EQ(store.disk(), expected);
  EXPECT_EQ(stateOnDisk(), expected);
  EXPECT_EQ(generationFolders(), std::vector<std::string>{previous.id});
  // The promoted generation counts as the candidate. It carries build 1 while the seed's feed
  // carries build 42, so staging the seed instead would be visible.
  EXPECT_EQ(store.ensureCandidate(), previous);
}

TEST_F(PackageStoreTest, AFailedWriteWhileStagingLeavesNoFolder) {
  WebBlockingPackageStore store = makeStore();
  store.loadState();
  // One file from each phase of staging: the feed beside the archive, the record, and a file
  // unpacked into the extension folder. Wherever the write stops, the partly filled folder must
  // go.
  for (const char* file : {"feed.txt", "generation.json", "manifest.json"}) {
    SCOPED_TRACE(file);
    fs.fail(platform::FileOperation::createExclusively, ENOSPC, file);
    EXPECT_NE(testing::errorDescriptionOf([&] {
                store.stageGeneration(archive, feed, testing::kPackageVersion, platform::sha256Hex(archive), "bundled",
                                      "bundled");
              }),
              "");
    // Clears the fault before the next round, so that each round fails on its own file alone.
    fs.clearAll();
    EXPECT_EQ(generationFolders(), std::vector<std::string>());
  }
}

TEST_F(PackageStoreTest, AFailedSaveAfterStagingRemovesTheNewFolder) {
  WebBlockingPackageStore store = makeStore();
  store.loadState();
  // Staging succeeds here and only the save after it fails. The finished folder would then have no
  // pointer, so it has to be removed and the state in memory must stay as it was.
  fs.fail(platform::FileOperation::writeAtomically, ENOSPC, "state.json");
  EXPECT_NE(testing::errorDescriptionOf([&] { store.ensureCandidate(); }), "");
  EXPECT_EQ(generationFolders(), std::vector<std::string>());
  EXPECT_EQ(fs.kind(root + "/state.json"), FileKind::none);
  EXPECT_EQ(store.disk(), WebBlockingDiskState());

  fs.clearAll();
  // The same store object recovers once writes work again; no restart is needed.
  const WebBlockingGeneration seed = store.ensureCandidate();
  EXPECT_EQ(generationFolders(), std::vector<std::string>{seed.id});
  EXPECT_EQ(stateOnDisk().snapshot.staged, seed);
}

// A child process stages and saves in a loop and is killed at a random step; what it leaves must
// always load: "state.json" whole, leftovers pruned, a candidate available.
TEST_F(PackageStoreTest, KilledWhileStagingAndSavingTheStoreStillLoads) {
  // The fixed seed makes the number of awaited steps repeatable, though not the exact instant of
  // the kill.
  std::mt19937 random(42);
  // The root is not reset between rounds, so each child starts from whatever the last kill and
  // repair left behind.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    int progress[2];
    // The child sends one byte for each saved state. The parent waits for a chosen number of them
    // and then kills, so the signal lands at an arbitrary point of the step that follows.
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test runner: it would carry on with the other tests and
    // run the destructors of the fixture it shares with the parent. Exceptions are therefore
    // swallowed and _exit() ends it.
    if (child == 0) {
      ::close(progress[0]);
      try {
        WebBlockingPackageStore store = makeStore();
        // Has no end of its own; it stops through the signal, an exception, or a failed write to
        // the pipe.
        for (int step = 0;; ++step) {
          const WebBlockingGeneration generation = store.stageGeneration(
              archive, testing::feedWithBuild(step % 50), testing::kPackageVersion, platform::sha256Hex(archive), "bundled",
              "bundled");
          WebBlockingDiskState next = store.disk();
          next.snapshot.previous = next.snapshot.staged;
          next.snapshot.staged = generation;
          next.rejected.push_back(std::to_string(step));
          store.saveState(next);
          const char mark = 'x';
          if (::write(progress[1], &mark, 1) != 1) break;
        }
      } catch (...) {
      }
      ::_exit(0);
    }
    ::close(progress[1]);
    // With 0 the child is killed at once, perhaps before it has written anything.
    const int steps = std::uniform_int_distribution<int>(0, 3)(random);
    char mark;
    // If the child ends early, read() returns 0 and the loop stops. That works only because the
    // parent has closed its own writing end.
    for (int i = 0; i < steps && ::read(progress[0], &mark, 1) == 1; ++i) {
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(progress[0]);

    // The file may be missing after a very early kill, but if it exists it must be whole, which is
    // what the atomic write is for.
    if (fs.kind(root + "/state.json") != FileKind::none) {
      EXPECT_NO_THROW(decodeWebBlockingDiskState(platform::readWholeFile(root + "/state.json")));
    }
    WebBlockingPackageStore store = makeStore();
    store.loadState();
    std::vector<std::string> named;
    for (const auto* pointer : {&store.disk().snapshot.current, &store.disk().snapshot.previous,
                                &store.disk().snapshot.staged}) {
      if (*pointer) named.push_back((*pointer)->id);
    }
    // Loading has to prune every folder the loaded state does not name, whether half written or
    // complete.
    EXPECT_EQ(generationFolders(), sorted(named));
    EXPECT_NO_THROW(store.ensureCandidate());
  }
}

}  // namespace
}  // namespace wrenloft
