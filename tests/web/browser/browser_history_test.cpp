/*
 * Tests the browser's history: which visits it accepts, how it trims them, and how it loads,
 * saves, clears and flushes its file. Most tests use a fixture in which recording a visit queues a
 * write on a manual executor and the write's completion returns through a manual main queue.
 * Nothing is written until a test calls settle() or a flush runs the executor, so the state
 * between those steps can be checked. Visits are held oldest first, so front() is the next one to
 * be trimmed. The last test uses the default writer and waits for real.
 */
#include "web/browser/browser_history.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft {
namespace {

using platform::ManualExecutor;
using platform::ManualQueue;
using platform::TemporaryFolder;

// Builds an address of exactly the given number of bytes. The prefix takes 20, so address(4'096)
// appends 4,076 fill characters. A size below 20 would wrap the unsigned subtraction, so callers
// must stay at or above it.
std::string address(std::size_t bytes, char fill = 'a') {
  std::string text = "https://example.com/";
  text.append(bytes - text.size(), fill);
  return text;
}

// A history over a temporary folder whose writes wait on a manual executor, so a test decides when
// each background write runs and when its completion reaches the main thread.
class HistoryFixture : public ::testing::Test {
 protected:
  std::string file() const { return folder.child("Browser/History.json"); }

  std::shared_ptr<WebBrowserHistory> make(std::int64_t capacity = 10'000, bool realWriter = true) {
    WebBrowserHistory::Options options;
    options.fileURL = file();
    options.capacity = capacity;
    options.mainQueue = &queue;
    options.queue = &executor;
    // The visits are noted before the failure check, so writes counts attempts, including failed
    // ones. failWrites is read when the write runs rather than when it is queued, so a test can
    // still change it in between.
    options.writer = [this, realWriter](const std::vector<WebHistoryVisit>& visits, const std::string& path) {
      writes.push_back(visits);
      if (failWrites) throw std::runtime_error("disk full");
      if (realWriter) WebBrowserHistory::writeFile(visits, path);
    };
    // Stands in for blocking on the semaphore. The manual executor runs only when told to, on this
    // same thread, so a real wait would never be released. The queued writes run here, and the
    // semaphore is then tried once.
    options.flushWait = [this](std::counting_semaphore<>& done, double seconds) {
      requestedWaits.push_back(seconds);
      if (flushTimesOut) return false;
      executor.runAll();
      return done.try_acquire();
    };
    return WebBrowserHistory::create(std::move(options));
  }

  // Runs the queued writes and delivers their completions.
  void settle() {
    // Writes run first, and the main queue gets its turn only when no write was left to run. A
    // delivered completion may queue the next write, so the loop goes on until both are idle.
    while (executor.runAll() > 0 || queue.runUntilIdle() > 0) {
    }
  }

  void writeFile(const std::string& bytes) {
    // A fresh temporary folder has no Browser folder yet. Tests call this before make(), because
    // the history reads its file when it is created.
    std::filesystem::create_directories(folder.child("Browser"));
    platform::writeWholeFile(file(), bytes);
  }

  TemporaryFolder folder;
  ManualQueue queue;
  ManualExecutor executor;
  std::vector<std::vector<WebHistoryVisit>> writes;
  std::vector<double> requestedWaits;
  bool failWrites = false;
  bool flushTimesOut = false;
};

TEST_F(HistoryFixture, LimitsKeepTheNewestVisits) {
  // A capacity of zero or less is treated as one, so the newest visit is always kept.
  for (std::int64_t capacity : {0, -4}) {
    auto history = make(capacity);
    history->record("https://a.example", 1);
    history->record("https://b.example", 2);
    ASSERT_EQ(history->visits().size(), 1u) << capacity;
    EXPECT_EQ(history->visits().front().address, "https://b.example");
  }

  auto full = make();
  // The loop is inclusive and records 10,001 visits, one over the capacity, so visit 0 is dropped
  // and visit 1 becomes the oldest.
  for (int i = 0; i <= 10'000; ++i) full->record("https://example.com/" + std::to_string(i), i);
  ASSERT_EQ(full->visits().size(), 10'000u);
  EXPECT_EQ(full->visits().front().address, "https://example.com/1");

  auto sized = make();
  // Only this visit is accepted. The next three fail on one byte too many, on a scheme that is not
  // a web address, and on a time that is not a number.
  sized->record(address(4'096), 1);
  sized->record(address(4'097), 2);
  sized->record("ftp://example.com", 3);
  sized->record("https://example.com", std::numeric_limits<double>::quiet_NaN());
  ASSERT_EQ(sized->visits().size(), 1u);
  EXPECT_EQ(sized->estimatedBytes(), 2 * 4'096 + 128);

  // At most 480 visits of 4,096 bytes fit in 4,000,000 estimated bytes: the 481st trims the oldest.
  for (int i = 0; i < 479; ++i) sized->record(address(4'096), 10 + i);
  // One visit plus 479 more makes 480. Each is estimated at 2 × 4,096 + 128 = 8,320 bytes, so
  // together they take 3,993,600.
  EXPECT_EQ(sized->visits().size(), 480u);
  EXPECT_EQ(sized->visits().front().visitedAt, 1);
  // A 481st visit would bring the estimate to 4,001,920, over the limit, so the visit from time 1
  // goes and the one from time 10 is now the oldest.
  sized->record(address(4'096), 500);
  EXPECT_EQ(sized->visits().size(), 480u);
  EXPECT_EQ(sized->visits().front().visitedAt, 10);
  EXPECT_LE(sized->estimatedBytes(), WebBrowserHistory::kMaximumEstimatedBytes);
}

TEST_F(HistoryFixture, LoadingKeepsValidVisitsAndLeavesTheFileAlone) {
  // Entries are judged one at a time: the file address and the overlong address are skipped
  // without spoiling the rest. Escaped slashes, a different key order and an unknown key are all
  // accepted.
  std::string bytes = R"([{"address":"https:\/\/a.example","visitedAt":1.5},)"
                      R"({"address":"file:///etc","visitedAt":2},)"
                      R"({"address":")" + address(4'097) + R"(","visitedAt":3},)"
                      R"({"visitedAt":4,"address":"https://b.example","extra":true}])";
  writeFile(bytes);
  auto history = make();
  ASSERT_EQ(history->visits().size(), 2u);
  EXPECT_EQ(history->visits()[0], (WebHistoryVisit{"https://a.example", 1.5}));
  EXPECT_EQ(history->visits()[1].address, "https://b.example");
  EXPECT_FALSE(history->errorMessage());
  EXPECT_EQ(platform::readWholeFile(file()), bytes);

  std::string many = "[";
  for (int i = 0; i < 12'000; ++i) many += (i ? "," : "") + std::string(R"({"address":"https://e.x","visitedAt":)") + std::to_string(i) + "}";
  writeFile(many + "]");
  auto loaded = make();
  ASSERT_EQ(loaded->visits().size(), 10'000u);
  // Of the 12,000 entries the last 10,000 stay, so the oldest one left is number 2,000.
  EXPECT_EQ(loaded->visits().front().visitedAt, 2'000);
}

TEST_F(HistoryFixture, FileSizeCapAndUnreadableFiles) {
  const std::string body = R"([{"address":"https://a.example","visitedAt":1}])";
  struct Case {
    std::string bytes;
    bool readable;
  };
  // Trailing spaces are valid JSON, so the first two cases differ only in size: exactly at the cap
  // and one byte over it. The others fit the cap but have the wrong shape, and a wrong type or a
  // missing address makes the whole file unreadable instead of dropping one entry.
  const Case cases[] = {
      {body + std::string(WebBrowserHistory::kMaximumFileBytes - body.size(), ' '), true},
      {body + std::string(WebBrowserHistory::kMaximumFileBytes + 1 - body.size(), ' '), false},
      {R"([{"address":"https://a.example","visitedAt":"1"}])", false},
      {R"([{"visitedAt":1}])", false},
      {"{}", false},
      {"[", false},
  };
  for (const Case& c : cases) {
    writeFile(c.bytes);
    auto history = make();
    // Only the first 60 characters are printed, since a padded case is as large as the file cap.
    EXPECT_EQ(history->requiresReset(), !c.readable) << c.bytes.substr(0, 60);
    EXPECT_EQ(history->visits().size(), c.readable ? 1u : 0u);
    EXPECT_EQ(history->errorMessage(),
              c.readable ? std::nullopt : std::optional<std::string>(WebBrowserHistory::kUnreadableMessage));
  }
}

TEST_F(HistoryFixture, AnUnreadableFileWaitsForAResetOfAllHistory) {
  const std::string damaged = R"([{"address":1}])";
  writeFile(damaged);
  auto history = make();
  history->record("https://a.example", 1);
  EXPECT_TRUE(history->visits().empty());
  EXPECT_FALSE(history->flushSynchronously(2));  // a quit writes nothing

  std::exception_ptr partial;
  // Clearing part of an unreadable history is refused, because nobody can tell which visits fall
  // in the period. The error arrives before settle(), so the answer does not wait for a write.
  history->clear(WebHistoryPeriod::hour, 100, {}, [&](std::exception_ptr error) { partial = error; });
  ASSERT_TRUE(partial);
  try {
    std::rethrow_exception(partial);
  } catch (const WebBrowserHistoryError& error) {
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.description(), "Saved history couldn\u2019t be read. Choose All time to reset it.");
  }
  settle();
  EXPECT_EQ(platform::readWholeFile(file()), damaged);
  EXPECT_TRUE(writes.empty());

  bool done = false;
  // Clearing everything needs no knowledge of the old contents, so it is the one way out of this
  // state. It completes only once the queued work has run and its completion is delivered.
  history->clear(WebHistoryPeriod::all, 100, {}, [&](std::exception_ptr error) {
    EXPECT_FALSE(error);
    done = true;
  });
  EXPECT_TRUE(history->resetInProgress());
  settle();
  EXPECT_TRUE(done);
  EXPECT_FALSE(history->requiresReset());
  EXPECT_FALSE(history->errorMessage());
  EXPECT_FALSE(std::filesystem::exists(file()));
  history->record("https://a.example", 1);  // recording works again and recreates the file
  settle();
  EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(HistoryFixture, ClearingRemovesEverythingFromTheCutOff) {
  auto history = make();
  const double now = 10'000'000;
  history->record("https://kept.example", now - 3'601);
  history->record("https://hour.example", now - 3'600);
  history->record("https://future.example", now + 50);
  // The cut-off is now - 3,600 and is itself included: the visit exactly on it goes and the one a
  // second older stays. There is no upper bound, so the visit dated in the future goes too.
  history->clear(WebHistoryPeriod::hour, now, {}, {});
  ASSERT_EQ(history->visits().size(), 1u);
  EXPECT_EQ(history->visits().front().address, "https://kept.example");
  // The estimate has to shrink along with the visits, or later trimming would count bytes that are
  // no longer held.
  EXPECT_EQ(history->estimatedBytes(), WebBrowserHistory::visitEstimate(history->visits().front()));

  // 31 March 2024 00:00 UTC back one calendar month is 29 February.
  const double march31 = 733'536'000;  // seconds since 2001-01-01
  const std::optional<double> back = WebBrowserHistory::calendarMonthBefore(march31);
  ASSERT_TRUE(back);
  // February has no 31st, so the month back lands on its last day. In the leap year 2024 that is
  // the 29th, 31 days earlier.
  EXPECT_EQ(march31 - *back, 31 * 86'400.0);
  history->record("https://feb28.example", march31 - 32 * 86'400.0);
  // This visit lies exactly on the month's cut-off and is removed, while the one a day older stays
  // as the newest left.
  history->record("https://feb29.example", *back);
  history->clear(WebHistoryPeriod::month, march31, {}, {});
  EXPECT_EQ(history->visits().back().address, "https://feb28.example");

  history->clear(WebHistoryPeriod::all, now, {}, {});
  settle();
  EXPECT_TRUE(history->visits().empty());
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(HistoryFixture, SavesCoalesceBehindTheWriteInFlight) {
  auto history = make();
  // The first visit starts a write at once, holding one visit. The next three arrive while it is
  // in flight and share a single following write that holds all four.
  history->record("https://1.example", 1);
  EXPECT_TRUE(history->isWriting());
  history->record("https://2.example", 2);
  history->record("https://3.example", 3);
  history->record("https://4.example", 4);
  settle();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].size(), 1u);
  EXPECT_EQ(writes[1].size(), 4u);
  EXPECT_FALSE(history->isWriting());

  failWrites = true;
  std::exception_ptr failure;
  // A failed save reports to its caller and sets the message but keeps the visits in memory. The
  // next save that succeeds clears the message.
  history->persist([&](std::exception_ptr error) { failure = error; });
  settle();
  EXPECT_TRUE(failure);
  EXPECT_EQ(history->errorMessage(), WebBrowserHistory::kSaveFailedMessage);
  EXPECT_EQ(history->visits().size(), 4u);
  failWrites = false;
  history->record("https://5.example", 5);
  settle();
  EXPECT_FALSE(history->errorMessage());
}

TEST_F(HistoryFixture, FlushWaitsBoundedAndJoinsTheWriteInFlight) {
  auto history = make();
  // A time limit that is zero, negative, infinite or not a number is refused before any wait is
  // asked for.
  for (double timeout : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(history->flushSynchronously(timeout)) << timeout;
  }
  EXPECT_TRUE(requestedWaits.empty());

  history->record("https://a.example", 1);  // a background write is now in flight
  // Starts as a real error, so finding it empty below proves that the callback ran and reported
  // success.
  std::exception_ptr answered = std::make_exception_ptr(std::runtime_error("unanswered"));
  history->persist([&](std::exception_ptr error) { answered = error; });
  EXPECT_TRUE(history->flushSynchronously(10));
  // Ten seconds were asked for, but the wait is cut to the maximum.
  EXPECT_EQ(requestedWaits.back(), WebBrowserHistory::kMaximumFlushWait);
  EXPECT_FALSE(answered);  // the earlier waiter is answered by the flush
  // One is the background write that was already queued, the other the flush's own.
  EXPECT_EQ(writes.size(), 2u);
  settle();  // the older write's completion changes nothing and starts nothing
  EXPECT_EQ(writes.size(), 2u);

  flushTimesOut = true;
  history->record("https://b.example", 2);
  failWrites = true;
  // The wait gives up without running the executor, so the write that is set to fail never runs
  // and leaves no error behind.
  EXPECT_FALSE(history->flushSynchronously(10));
  EXPECT_FALSE(history->errorMessage());  // a timed-out flush changes nothing
}

TEST(HistoryFileTest, PrivateCompactFileReadsBackUnderTheCap) {
  TemporaryFolder folder;
  ManualQueue queue;
  const std::string path = folder.child("Wrenloft Browser/History.json");
  {
    auto history = WebBrowserHistory::create({.fileURL = path, .mainQueue = &queue});
    history->record("https://example.com/caf\u00e9", 1.25);
    // Each address is 20 + 4,076 = 4,096 bytes and nearly all slashes, which double in length when
    // escaped. That makes the file far larger than the addresses themselves, and the byte limit
    // trims the list well below 600.
    for (int i = 0; i < 600; ++i) history->record("https://example.com/" + std::string(4'076, '/'), 2 + i);
    ASSERT_TRUE(history->flushSynchronously(10));
    EXPECT_LT(history->visits().size(), 600u);
  }
  // The folder and the file are open to their owner only.
  EXPECT_EQ(platform::permissionBits(folder.child("Wrenloft Browser")), 0700u);
  EXPECT_EQ(platform::permissionBits(path), 0600u);
  const std::string bytes = platform::readWholeFile(path);
  // The first visit, with the accented address, has been trimmed, so the file begins with an
  // address made of slashes.
  EXPECT_EQ(bytes.substr(0, 44), R"([{"address":"https:\/\/example.com\/\/\/\/\/)");
  EXPECT_LT(bytes.size(), WebBrowserHistory::kMaximumFileBytes);

  auto reread = WebBrowserHistory::create({.fileURL = path, .mainQueue = &queue});
  EXPECT_FALSE(reread->requiresReset());
  EXPECT_GT(reread->visits().size(), 400u);

  // Slashes are escaped, no spaces are added, and the accented letter stays as plain UTF-8 rather
  // than becoming an escape.
  EXPECT_EQ(WebBrowserHistory::encode({{"https://x.example/caf\u00e9", 1.5}}),
            "[{\"address\":\"https:\\/\\/x.example\\/caf\u00e9\",\"visitedAt\":1.5}]");
}

}  // namespace
}  // namespace wrenloft
