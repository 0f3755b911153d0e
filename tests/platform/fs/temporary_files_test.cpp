/*
 * Covers the naming of temporary files and the sweeps that delete those left by interrupted
 * writes. The names tell which files are candidates; file type, locks and age then decide which of
 * them may go. The tests lay out files that must go beside files that must stay, run a sweep for
 * one target, one folder or the application's folders, and compare the disk, the returned counts
 * and the log. Sweeps in one test build on each other, so their order matters.
 */
#include "platform/fs/temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>

#include "platform/core/testing/log_capture.h"
#include "platform/fs/app_paths.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

constexpr const char* kUuid = "3C1D5E7F-0A2B-4C6D-8E0F-1A2B3C4D5E6F";

// Uses lstat so that a symlink counts as present in its own right, whatever it points to.
bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// Moves a file's modification time back, as if it had been written `seconds` ago.
void age(const std::string& path, long long seconds) {
  const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  // A failed ASSERT returns from this helper alone, not from the test that called it, and needs
  // the helper to return void.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Two shapes count as ours: a dot, the name, ".wltmp-" and twelve lowercase letters or digits; or
// a dot, the name, a UUID in either case and ".tmp". They can nest, because a verified copy is
// itself written atomically, which gives the name with two leading dots.
TEST(TemporaryFileNames, OnlyTheNamesOurWritersMakeForTheTargetMatch) {
  const std::string uuid = kUuid;
  // At 103 bytes this name exceeds the 64 that an atomic temporary keeps, so its ".md" is lost and
  // the match has to work from the shortened name.
  const std::string longName = std::string(100, 'n') + ".md";
  // A name whose verified copy is cut inside its UUID when the atomic write names its temporary.
  const std::string midName = std::string(40, 'm') + ".md";
  struct Case {
    std::string name;
    std::string target;
    bool ofTarget;
    bool ours;
  };
  // A near miss must not match: .doc.md.bak belongs to doc.md.bak, and .doc.m is far too short to
  // be doc.md cut at 64 bytes. Matching by prefix alone would sweep another document's files.
  const std::vector<Case> cases = {
      {".doc.md.wltmp-abcdefghij12", "doc.md", true, true},
      {".doc.md." + uuid + ".tmp", "doc.md", true, true},
      {".doc.md." + std::string("3c1d5e7f-0a2b-4c6d-8e0f-1a2b3c4d5e6f") + ".tmp", "doc.md", true, true},
      {"..doc.md." + uuid + ".tmp.wltmp-abcdefghij12", "doc.md", true, true},
      {"." + longName.substr(0, 64) + ".wltmp-0123456789ab", longName, true, true},
      {"." + ("." + longName).substr(0, 64) + ".wltmp-0123456789ab", longName, true, true},
      {"." + ("." + midName + "." + uuid + ".tmp").substr(0, 64) + ".wltmp-0123456789ab", midName, true, true},
      // Another target's temporaries are ours but not this target's.
      {".other.md.wltmp-abcdefghij12", "doc.md", false, true},
      {".doc.md.bak." + uuid + ".tmp", "doc.md", false, true},
      {".doc.m.wltmp-abcdefghij12", "doc.md", false, true},
      // Names no writer of ours makes.
      {".doc.md.swp", "doc.md", false, false},
      {"doc.md.wltmp-abcdefghij12", "doc.md", false, false},
      {".doc.md.wltmp-ABCDEFGHIJ12", "doc.md", false, false},
      {".doc.md.wltmp-abc", "doc.md", false, false},
      {".doc.md.wltmp-abcdefghij12.orig", "doc.md", false, false},
      {".doc.md.3C1D5E7F_0A2B_4C6D_8E0F_1A2B3C4D5E6F.tmp", "doc.md", false, false},
      {".wltmp-abcdefghij12", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isTemporaryFileNameOf(c.name, c.target), c.ofTarget);
    EXPECT_EQ(isTemporaryFileName(c.name), c.ours);
  }
  // Ties the matcher to the name the writer really makes. The leading dot is not counted in the 64
  // bytes.
  EXPECT_EQ(atomicWriteTemporaryName("doc.md", "abcdefghij12"), ".doc.md.wltmp-abcdefghij12");
  EXPECT_EQ(atomicWriteTemporaryName(longName, "abcdefghij12"), "." + longName.substr(0, 64) + ".wltmp-abcdefghij12");
}

TEST(TemporaryFileSweep, RemovesOnlyStaleRegularFilesOfOurs) {
  TemporaryFolder folder;
  LogCapture log;
  const std::string uuid = kUuid;
  writeWholeFile(folder.child("doc.md"), "the document");
  writeWholeFile(folder.child("victim.txt"), "not ours");

  enum class Kind { file, locked, fresh, symlink, folder, fifo };
  // Both expectations describe the state after sweeps run in this order, so the folder sweep
  // starts from what the target sweep left behind.
  struct Entry {
    std::string name;
    Kind kind;
    bool leftByTargetSweep;
    bool leftByFolderSweep;
  };
  const std::vector<Entry> entries = {
      {".doc.md.wltmp-aaaaaaaaaaaa", Kind::file, false, false},
      {".doc.md." + uuid + ".tmp", Kind::file, false, false},
      {"..doc.md.3C1D5E7F-0A2B-4C6D-8E0F-000000000000.tmp.wltmp-cccccccccccc", Kind::file, false, false},
      // A live writer holds its temporary's lock, in this process or another.
      {".doc.md.wltmp-bbbbbbbbbbbb", Kind::locked, true, true},
      // A verified copy is read back unlocked for a moment after it is written.
      {".doc.md.3C1D5E7F-0A2B-4C6D-8E0F-111111111111.tmp", Kind::fresh, true, true},
      {".doc.md.swp", Kind::file, true, true},
      {".doc.md.wltmp-dddddddddddd", Kind::symlink, true, true},
      {".doc.md.wltmp-eeeeeeeeeeee", Kind::folder, true, true},
      {".doc.md.wltmp-ffffffffffff", Kind::fifo, true, true},
      {".other.md.wltmp-gggggggggggg", Kind::file, true, false},
  };
  std::vector<int> locks;
  for (const Entry& entry : entries) {
    const std::string path = folder.child(entry.name);
    switch (entry.kind) {
      case Kind::file:
        writeWholeFile(path, "stale");
        // Twice the limit puts the file clearly past the age at which a verified copy counts as
        // stale.
        age(path, 2 * kVerifiedCopyStaleSeconds);
        break;
      case Kind::locked: {
        writeWholeFile(path, "being written");
        // A flock lock belongs to this open file, so the sweep's own attempt conflicts with it
        // even within one process. The descriptor is stored to keep the lock held until it is
        // closed near the end.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        locks.push_back(fd);
        break;
      }
      case Kind::fresh: writeWholeFile(path, "being verified"); break;
      // The name matches but the entry is a link to victim.txt, so the sweep must leave both the
      // link and the file behind it.
      case Kind::symlink: ASSERT_EQ(::symlink(folder.child("victim.txt").c_str(), path.c_str()), 0); break;
      case Kind::folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
      case Kind::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    }
  }

  const TemporarySweep targetSweep = removeStaleTemporariesOf(folder.child("doc.md"));
  // Three files holding the five bytes of "stale" make 15.
  EXPECT_EQ(targetSweep, (TemporarySweep{3, 15}));
  for (const Entry& entry : entries) EXPECT_EQ(exists(folder.child(entry.name)), entry.leftByTargetSweep) << entry.name;
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string removed = "Wrenloft temporary file cleanup: removed 3 files (15 bytes) left by interrupted writes";
  EXPECT_EQ(log.lines()[0], removed + " beside \u201C" + folder.child("doc.md") + "\u201D");

  // The folder sweep is not bound to a target, so it also takes the five-byte temporary of
  // other.md.
  EXPECT_EQ(removeStaleTemporariesIn(folder.path()), (TemporarySweep{1, 5}));
  for (const Entry& entry : entries) EXPECT_EQ(exists(folder.child(entry.name)), entry.leftByFolderSweep) << entry.name;
  EXPECT_EQ(readWholeFile(folder.child("doc.md")), "the document");
  EXPECT_EQ(readWholeFile(folder.child("victim.txt")), "not ours");
  EXPECT_EQ(log.lines().size(), 1u) << "a plain folder sweep logs nothing; its caller does";

  // Once the writer has gone, its temporary is stale too.
  for (int fd : locks) ::close(fd);
  // The count is one: the file whose lock was just released. It was never aged, so for an atomic
  // temporary a free lock is enough, while the fresh verified copy remains because it is still too
  // young.
  EXPECT_EQ(removeStaleTemporariesOf(folder.child("doc.md")).removedFiles, 1);
}

TEST(TemporaryFileSweep, StartUpSweepsTheConfigurationAndSupportFoldersTwoLevelsDeep) {
  TemporaryFolder folder;
  LogCapture log;
  // These stand in for the environment through the lookup passed to AppPaths, which keeps the
  // sweep inside the test's folder.
  const std::map<std::string, std::string> variables = {
      {"HOME", folder.path()}, {"XDG_DATA_HOME", folder.child("data")}, {"XDG_CONFIG_HOME", folder.child("config")}};
  const AppPaths paths(
      [&](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(std::string(name));
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
      },
      false);
  const std::string support = paths.supportDirectory();
  // The session folder lies two levels below the support folder, the deepest the sweep goes; a/b/c
  // is one level further, so its temporary stays.
  const std::string session = support + "/Sessions/" + kUuid;
  for (const std::string& path :
       {folder.child("config/Wrenloft"), session, support + "/a/b/c", folder.child("outside")}) {
    localFileSystem().createDirectory(path);
  }
  // The link puts outside within reach of the sweep by name. The temporary in there must survive,
  // so linked folders may not be entered.
  ASSERT_EQ(::symlink(folder.child("outside").c_str(), (support + "/linked").c_str()), 0);
  struct Entry {
    std::string path;
    bool removed;
  };
  const std::vector<Entry> entries = {
      {folder.child("config/Wrenloft/.defaults.json.wltmp-aaaaaaaaaaaa"), true},
      {support + "/.document-view-state.json.wltmp-bbbbbbbbbbbb", true},
      {session + "/.autosave.json.wltmp-cccccccccccc", true},
      {session + "/autosave.json", false},
      {support + "/a/b/c/.deeper.json.wltmp-dddddddddddd", false},
      {folder.child("outside/.reached.json.wltmp-eeeeeeeeeeee"), false},
  };
  for (const Entry& entry : entries) writeWholeFile(entry.path, "x");

  // One file each from the configuration, support and session folders, all one byte long, which is
  // also the 3 bytes in the log line.
  EXPECT_EQ(sweepApplicationFolders(paths).removedFiles, 3);
  for (const Entry& entry : entries) EXPECT_EQ(exists(entry.path), !entry.removed) << entry.path;
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "Wrenloft temporary file cleanup: removed 3 files (3 bytes) left by interrupted writes in "
            "the configuration and support folders");

  // Nothing left: nothing to say.
  EXPECT_EQ(sweepApplicationFolders(paths).removedFiles, 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace wrenloft::platform
