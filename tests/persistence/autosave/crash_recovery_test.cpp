// A writer's session survives SIGKILL: a child process types into a store on a manual clock, its
// autosaves written by the real background writer, and reports every write that completed; the
// parent kills it at random points and checks what a new store for the session brings back.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "persistence/wrenloft_persistence.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/memory_defaults.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

const platform::Uuid kSession = *platform::Uuid::parse("9E8D7C6B-5A49-4837-A625-1403F2E1D0C9");

// A store of the session in `supportDirectory`, writing through real serial queues.
struct SessionProcess {
  explicit SessionProcess(const std::string& supportDirectory) {
    PersistenceEnvironment environment;
    environment.supportDirectory = supportDirectory;
    environment.writeClock = &steadyClock;
    environment.autosaveTimingRecorded = [this](WrenloftStore&, std::int64_t sequence, const AutosavePhaseTimes&) {
      completed.push_back(sequence);
    };
    persistence = std::make_shared<WrenloftPersistence>(std::move(environment));
    StoreEnvironment storeEnvironment;
    storeEnvironment.mainQueue = &queue;
    storeEnvironment.wallClock = &wallClock;
    storeEnvironment.defaults = &defaults;
    storeEnvironment.sessionAutosave = persistence;
    store = WrenloftStore::create(storeEnvironment, kSession);
    store->isLatencyRecordingEnabled.set(true);
  }

  platform::SteadyClock steadyClock;
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock{platform::WallTime(std::chrono::seconds(1'772'359'200))};
  platform::MemoryDefaults defaults;
  std::shared_ptr<WrenloftPersistence> persistence;
  std::shared_ptr<WrenloftStore> store;
  std::vector<std::int64_t> completed;
};

void writeLine(int fd, const std::string& line) {
  const std::string bytes = line + "\n";
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

// Reads one line; none at end of file or after `timeoutMs` without data.
std::optional<std::string> readLine(int fd, std::string& buffer, int timeoutMs) {
  while (true) {
    if (auto end = buffer.find('\n'); end != std::string::npos) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      return line;
    }
    pollfd poller{fd, POLLIN, 0};
    if (::poll(&poller, 1, timeoutMs) <= 0) return std::nullopt;
    char chunk[256];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

// The word typed for a sequence number; long enough that a write takes a moment.
std::string wordFor(std::int64_t sequence) { return "w" + std::to_string(sequence) + std::string(4000, 'x') + " "; }

// The child: obeys "type <sequence>", "advance <seconds>", "sync <sequence>" and "settle",
// answering each with "ok" after reporting the writes that completed as "written <sequence>".
[[noreturn]] void runChild(const std::string& supportDirectory, int commands, int reports) {
  SessionProcess process(supportDirectory);
  writeLine(reports, "restored " + platform::utf16ToUtf8(process.store->currentEditorBody()));
  std::string buffer;
  while (auto line = readLine(commands, buffer, -1)) {
    std::istringstream words(*line);
    std::string verb;
    words >> verb;
    if (verb == "type") {
      std::int64_t sequence = 0;
      words >> sequence;
      process.store->latency().activeLatencySequence = sequence;
      process.store->commitEditorBody(process.store->currentEditorBody() + platform::utf8ToUtf16Lossy(wordFor(sequence)),
                                      false, false);
    } else if (verb == "advance") {
      double seconds = 0;
      words >> seconds;
      process.wallClock.advance(std::chrono::seconds(static_cast<int>(seconds)));
      process.queue.advance(seconds);
    } else if (verb == "sync") {
      std::int64_t sequence = 0;
      words >> sequence;
      process.store->latency().activeLatencySequence = sequence;
      process.persistence->writeLocalAutosave(*process.store);
    } else if (verb == "settle") {
      process.persistence->waitForPendingWrites();
      process.queue.runUntilIdle();
    }
    process.queue.runUntilIdle();
    for (std::int64_t sequence : process.completed) writeLine(reports, "written " + std::to_string(sequence));
    process.completed.clear();
    writeLine(reports, "ok");
  }
  ::_exit(0);
}

TEST(CrashRecoveryTest, AKilledSessionComesBackWithEveryCompletedWrite) {
  platform::TemporaryFolder folder;
  std::mt19937 random(20240305);
  std::string expected;  // what the last reported write held
  std::int64_t nextSequence = 1;
  int exactRounds = 0;
  int inflightKills = 0;

  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int commandPipe[2];
    int reportPipe[2];
    ASSERT_EQ(::pipe(commandPipe), 0);
    ASSERT_EQ(::pipe(reportPipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(commandPipe[1]);
      ::close(reportPipe[0]);
      runChild(folder.path(), commandPipe[0], reportPipe[1]);
    }
    ::close(commandPipe[0]);
    ::close(reportPipe[1]);
    std::string buffer;

    const auto restored = readLine(reportPipe[0], buffer, 20'000);
    ASSERT_TRUE(restored.has_value());
    std::string text = restored->substr(std::string("restored ").size());
    std::map<std::int64_t, std::string> textBySequence;
    std::int64_t lastReported = 0;

    // Reads the answer to one command, noting the writes it reports; false when the child died.
    const auto awaitAnswer = [&]() -> bool {
      while (auto line = readLine(reportPipe[0], buffer, 20'000)) {
        if (*line == "ok") return true;
        const std::int64_t sequence = std::stoll(line->substr(std::string("written ").size()));
        if (sequence > lastReported) {
          lastReported = sequence;
          expected = textBySequence.at(sequence);
        }
      }
      return false;
    };

    // Steps until a seeded random kill point: some answered, the last maybe not.
    const int steps = std::uniform_int_distribution<int>(3, 12)(random);
    bool killedUnanswered = false;
    for (int step = 0; step < steps; ++step) {
      std::string command;
      const bool last = step + 1 == steps;
      // The last step is often a pause, so the kill can land while its write is running.
      const int choice = last && std::bernoulli_distribution(0.5)(random) ? 3 : std::uniform_int_distribution<int>(0, 5)(random);
      switch (choice) {
        case 0:
        case 1:
        case 2: {
          const std::int64_t sequence = nextSequence++;
          text += wordFor(sequence);
          textBySequence[sequence] = text;
          command = "type " + std::to_string(sequence);
          break;
        }
        case 3:
          command = "advance 3";
          break;
        case 4: {
          const std::int64_t sequence = nextSequence++;
          textBySequence[sequence] = text;
          command = "sync " + std::to_string(sequence);
          break;
        }
        default:
          command = "settle";
          break;
      }
      writeLine(commandPipe[1], command);
      if (last && std::bernoulli_distribution(0.5)(random)) {
        killedUnanswered = true;  // the child may be anywhere in this command
        break;
      }
      ASSERT_TRUE(awaitAnswer());
      // An answered "advance" may have left a write running on the child's background thread.
      if (last) killedUnanswered = command.starts_with("advance");
    }
    inflightKills += killedUnanswered;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(commandPipe[1]);
    ::close(reportPipe[0]);

    SessionProcess next(folder.path());
    const std::string body = platform::utf16ToUtf8(next.store->currentEditorBody());
    if (body == expected) {
      ++exactRounds;
    } else {
      // Only a write that completed after its last report may be newer; nothing is ever lost.
      ASSERT_TRUE(killedUnanswered) << "restored \"" << body << "\", last reported \"" << expected << "\"";
      bool newer = false;
      for (const auto& [sequence, held] : textBySequence) newer = newer || (sequence > lastReported && held == body);
      ASSERT_TRUE(newer) << "restored \"" << body << "\", last reported \"" << expected << "\"";
      expected = body;
    }
  }
  EXPECT_GT(exactRounds, 0);
  EXPECT_GT(inflightKills, 0) << "some kills should land while a write may be running";
}

}  // namespace
}  // namespace wrenloft
