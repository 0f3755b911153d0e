// The atomic write under SIGKILL: a child process writes one private file over and over through
// the real writer; the parent watches the folder through inotify, kills the child at a seeded
// random event and checks what is left.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>

#include "platform/fs/atomic_write.h"
#include "platform/fs/temporary_files.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr const char* kTargetName = "Private.md";

// A version's bytes: its number, then filler, then the number again, so a torn or mixed file
// decodes as nothing. Sizes vary so writes take a moment and differ in length.
std::string versionBytes(int version) {
  const std::string mark = "version " + std::to_string(version) + "\n";
  const std::size_t size = 192 * 1024 + static_cast<std::size_t>(version % 5) * 96 * 1024;
  return mark + std::string(size, static_cast<char>('a' + version % 26)) + mark;
}

std::optional<int> decodedVersion(const std::string& bytes) {
  if (!bytes.starts_with("version ")) return std::nullopt;
  const int version = std::atoi(bytes.c_str() + 8);
  if (bytes != versionBytes(version)) return std::nullopt;
  return version;
}

// Writes versions from `first` on until it is killed, reporting each completed one.
[[noreturn]] void runWriter(const std::string& target, int first, int reports) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A plain umask: a temporary created by it alone would be readable by everyone.
  ::umask(022);
  for (int version = first; version < first + 1000; ++version) {
    writeFileAtomically(target, versionBytes(version), {.mode = kPrivateMode});
    if (::write(reports, &version, sizeof version) != sizeof version) break;
  }
  ::_exit(0);
}

// The last version a child reported before it died.
std::optional<int> lastReported(int reports) {
  std::optional<int> last;
  int version = 0;
  while (::read(reports, &version, sizeof version) == sizeof version) last = version;
  return last;
}

std::vector<std::string> temporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& name : folderEntries(folder)) {
    if (name != kTargetName) found.push_back(name);
  }
  return found;
}

TEST(AtomicWriteKillTest, AKilledWriteLeavesACompletedVersionAndNoWiderOrLastingTemporary) {
  TemporaryFolder folder;
  const std::string target = folder.child(kTargetName);
  std::mt19937 random(20240611);
  int current = 1;
  writeFileAtomically(target, versionBytes(current), {.mode = kPrivateMode});
  int roundsWithLitter = 0;
  int temporariesSeen = 0;

  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int watcher = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(::inotify_add_watch(watcher, folder.path().c_str(), IN_CREATE | IN_ATTRIB | IN_MODIFY | IN_MOVED_TO), 0);
    int reports[2];
    ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(reports[0]);
      runWriter(target, current + 1, reports[1]);
    }
    ::close(reports[1]);

    // Each write makes about five events (create, mode, data, rename); the kill lands anywhere
    // in the first few writes.
    const int killAfter = std::uniform_int_distribution<int>(1, 24)(random);
    int events = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    while (events < killAfter) {
      pollfd poller{watcher, POLLIN, 0};
      ASSERT_EQ(::poll(&poller, 1, 20'000), 1) << "the writer made no progress";
      const ssize_t length = ::read(watcher, buffer, sizeof buffer);
      ASSERT_GT(length, 0);
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        ++events;
        const std::string name = event->len > 0 ? event->name : "";
        if (!isTemporaryFileNameOf(name, kTargetName)) continue;
        struct stat status {};
        if (::lstat(folder.child(name).c_str(), &status) != 0) continue;  // already renamed
        ++temporariesSeen;
        EXPECT_EQ(status.st_mode & 07777 & ~kPrivateMode, 0u)
            << name << " had mode " << std::oct << (status.st_mode & 07777);
      }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(watcher);
    const std::optional<int> reported = lastReported(reports[0]);
    ::close(reports[0]);

    // The rename of an unreported write may have landed just before the kill.
    const std::optional<int> onDisk = decodedVersion(readWholeFile(target));
    ASSERT_TRUE(onDisk.has_value()) << "the target holds no complete version";
    const int completed = reported.value_or(current);
    EXPECT_TRUE(*onDisk == completed || *onDisk == completed + 1) << *onDisk << " after " << completed;
    EXPECT_EQ(permissionBits(target), kPrivateMode);
    current = *onDisk;

    roundsWithLitter += !temporariesIn(folder.path()).empty();
    if (round % 2 == 0) {
      ++current;
      writeFileAtomically(target, versionBytes(current), {.mode = kPrivateMode});
    } else {
      removeStaleTemporariesIn(folder.path());
    }
    EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
    EXPECT_EQ(decodedVersion(readWholeFile(target)), current);
  }
  EXPECT_GT(temporariesSeen, 0) << "the watcher should have seen temporaries being written";
  EXPECT_GT(roundsWithLitter, 0) << "some kills should land while a temporary is being written";
}

}  // namespace
}  // namespace wrenloft::platform
