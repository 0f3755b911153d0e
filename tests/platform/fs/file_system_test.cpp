/*
 * Runs the local file system against real files in a temporary folder, and beside it the double
 * that fails chosen operations on demand. Links, FIFOs and loose modes are mostly set up with
 * direct system calls, so a test's starting state does not depend on the code it checks. Expected
 * refusals pass through one helper that turns a thrown Error into its errno value. Several tests
 * then look again at the disk, to show that a refused call left existing files and link targets as
 * they were.
 */
#include "platform/fs/file_system.h"
#include "platform/fs/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

// Returns the code of the Error the action throws, or 0 when it returns normally, so a call that
// wrongly succeeds shows up as 0 against the expected errno. An exception of another type is not
// caught here and fails the test.
int errorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return static_cast<int>(error.code());
  }
  return 0;
}

// GoogleTest builds a new fixture for each test, so the folder starts afresh each time, while fs
// refers to the one object that localFileSystem() hands out.
class FileSystemTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  FileSystem& fs = localFileSystem();
};

TEST_F(FileSystemTest, PrivateDirectoryIs0700PastTheUmaskAndRefusesLinksAndFiles) {
  // The umask belongs to the whole process, so it is put back straight after the call, before the
  // test makes anything else.
  mode_t previous = ::umask(077);
  fs.createPrivateDirectory(folder.child("a/b/Private"));
  ::umask(previous);
  EXPECT_EQ(permissionBits(folder.child("a/b/Private")), 0700u);
  // Every level made on the way is private too; an existing parent keeps its mode.
  EXPECT_EQ(permissionBits(folder.child("a")), 0700u);
  EXPECT_EQ(permissionBits(folder.child("a/b")), 0700u);
  ASSERT_EQ(::chmod(folder.child("a").c_str(), 0755), 0);
  fs.createPrivateDirectory(folder.child("a/c/d"));
  EXPECT_EQ(permissionBits(folder.child("a")), 0755u);
  EXPECT_EQ(permissionBits(folder.child("a/c")), 0700u);

  // A folder that already exists is tightened from 0755 to 0700 when it is itself the one asked
  // for, unlike an existing parent on the way to it.
  ASSERT_EQ(::mkdir(folder.child("loose").c_str(), 0755), 0);
  fs.createPrivateDirectory(folder.child("loose"));
  EXPECT_EQ(permissionBits(folder.child("loose")), 0700u);

  // The link leads to a real folder, so ENOTDIR shows that the link itself is judged. The target
  // still being 0755 at the end shows that no mode was changed through the link.
  ASSERT_EQ(::mkdir(folder.child("target").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(folder.child("target").c_str(), folder.child("link").c_str()), 0);
  writeWholeFile(folder.child("file"), "x");
  EXPECT_EQ(errorCodeOf([&] { fs.createPrivateDirectory(folder.child("link")); }), ENOTDIR);
  EXPECT_EQ(errorCodeOf([&] { fs.createPrivateDirectory(folder.child("file")); }), ENOTDIR);
  EXPECT_EQ(permissionBits(folder.child("target")), 0755u);
}

TEST_F(FileSystemTest, KindsAndSortedListing) {
  fs.createDirectory(folder.child("dir"));
  writeWholeFile(folder.child("b.txt"), "b");
  writeWholeFile(folder.child("a.txt"), "a");
  // The link's target does not exist, which separates the two queries: kind() looks at the link
  // and reports a symlink, resolvedKind() follows it and reports none instead of throwing.
  ASSERT_EQ(::symlink("missing", folder.child("dangling").c_str()), 0);
  EXPECT_EQ(fs.list(folder.path()), (std::vector<std::string>{"a.txt", "b.txt", "dangling", "dir"}));
  EXPECT_EQ(fs.kind(folder.child("dir")), FileKind::directory);
  EXPECT_EQ(fs.kind(folder.child("a.txt")), FileKind::regular);
  EXPECT_EQ(fs.kind(folder.child("dangling")), FileKind::symlink);
  EXPECT_EQ(fs.resolvedKind(folder.child("dangling")), FileKind::none);
  EXPECT_EQ(fs.kind(folder.child("nothing")), FileKind::none);
  // Listing a missing folder throws, although kind() on the same path just answers none.
  EXPECT_EQ(errorCodeOf([&] { fs.list(folder.child("nothing")); }), ENOENT);
  EXPECT_EQ(errorCodeOf([&] { fs.createDirectory(folder.child("a.txt")); }), EEXIST);
}

TEST_F(FileSystemTest, CopiesTreesWithModesAndLinksButNeverOverAnExistingItem) {
  // One call makes both src and sub, as src does not exist yet.
  fs.createDirectory(folder.child("src/sub"));
  writeWholeFile(folder.child("src/sub/f.txt"), "contents");
  ::chmod(folder.child("src/sub/f.txt").c_str(), 0640);
  // A relative target is read from the link's own folder, so the same text also fits the copy. The
  // copy has to hold a link again, not the contents of the file behind it.
  ASSERT_EQ(::symlink("sub/f.txt", folder.child("src/link").c_str()), 0);

  fs.copy(folder.child("src"), folder.child("dst"));
  EXPECT_EQ(readWholeFile(folder.child("dst/sub/f.txt")), "contents");
  EXPECT_EQ(permissionBits(folder.child("dst/sub/f.txt")), 0640u);
  EXPECT_EQ(fs.kind(folder.child("dst/link")), FileKind::symlink);

  // The source is a folder and the destination a file; the copy must stop with EEXIST before it
  // touches the old contents.
  writeWholeFile(folder.child("existing"), "keep");
  EXPECT_EQ(errorCodeOf([&] { fs.copy(folder.child("src"), folder.child("existing")); }), EEXIST);
  EXPECT_EQ(readWholeFile(folder.child("existing")), "keep");
}

TEST_F(FileSystemTest, RemovesFilesLinksAndTreesWithoutFollowingLinks) {
  fs.createDirectory(folder.child("outside"));
  writeWholeFile(folder.child("outside/keep.txt"), "keep");
  fs.createDirectory(folder.child("tree/sub"));
  // This link sits inside the doomed tree but points out of it. Removal has to delete the link as
  // an entry; descending through it would delete keep.txt.
  ASSERT_EQ(::symlink(folder.child("outside").c_str(), folder.child("tree/sub/link").c_str()), 0);
  fs.remove(folder.child("tree"));
  EXPECT_FALSE(fs.exists(folder.child("tree")));
  EXPECT_EQ(readWholeFile(folder.child("outside/keep.txt")), "keep");
  // Removing what is already gone is reported as ENOENT, so callers that accept absence must
  // handle that code.
  EXPECT_EQ(errorCodeOf([&] { fs.remove(folder.child("tree")); }), ENOENT);
}

// The limit is inclusive: ten bytes pass with a limit of 10, and with 9 the read throws EFBIG
// instead of returning a shortened text.
TEST_F(FileSystemTest, BoundedReadRefusesLargerFiles) {
  writeWholeFile(folder.child("f"), "0123456789");
  EXPECT_EQ(fs.read(folder.child("f"), 10), "0123456789");
  EXPECT_EQ(errorCodeOf([&] { fs.read(folder.child("f"), 9); }), EFBIG);
  EXPECT_EQ(errorCodeOf([&] { fs.read(folder.path(), 100); }), EISDIR);
  EXPECT_EQ(fs.fileSize(folder.child("f")), 10u);
}

// Reading in pieces hands over exactly what read() returns, with the size the file had, and is
// refused as read() is; a wrapped file system (the default form) hands read()'s result over whole.
TEST_F(FileSystemTest, ReadingInPiecesHandsOverWhatReadReturns) {
  std::string large;
  // Grows past 200,000 bytes so that the local file system has reason to split it. The two-byte
  // character at each line's end means a piece may stop in the middle of a character; the pieces
  // must be joined as bytes.
  for (int i = 0; large.size() < 200'000; ++i) large += "line " + std::to_string(i) + " caf\xC3\xA9\n";
  FailingFileSystem failing;
  const FileSystem* const systems[] = {&fs, &failing};
  for (const std::string& contents : {std::string(), std::string("short"), large}) {
    writeWholeFile(folder.child("f"), contents);
    for (const FileSystem* system : systems) {
      std::string joined;
      int pieces = 0;
      // The limit equals the exact size, which must be accepted. For the empty file the callback
      // need not run, since joined starts out empty.
      system->readInPieces(folder.child("f"), contents.size(), [&](std::string_view piece, std::uint64_t size) {
        EXPECT_EQ(size, contents.size());
        joined.append(piece);
        ++pieces;
      });
      EXPECT_EQ(joined, system->read(folder.child("f"), contents.size()));
      EXPECT_EQ(joined, contents);
      // The number of pieces is checked for the local file system alone, because the double passes
      // everything in one piece.
      if (system == &fs && contents.size() > 100'000) {
        EXPECT_GT(pieces, 1) << "never all the bytes at once";
      }
    }
  }
  const auto ignore = [](std::string_view, std::uint64_t) {};
  // The loop wrote the large text last, so f still holds it here and a limit one byte lower is
  // refused.
  EXPECT_EQ(errorCodeOf([&] { fs.readInPieces(folder.child("f"), large.size() - 1, ignore); }), EFBIG);
  EXPECT_EQ(errorCodeOf([&] { fs.readInPieces(folder.path(), 100, ignore); }), EISDIR);
  EXPECT_EQ(errorCodeOf([&] { fs.readInPieces(folder.child("missing"), 100, ignore); }), ENOENT);
  // The failure is set on read, yet it surfaces through readInPieces, which the double serves by
  // way of read().
  failing.failOnce(FileOperation::read, EIO);
  EXPECT_EQ(errorCodeOf([&] { failing.readInPieces(folder.child("f"), large.size(), ignore); }), EIO);
}

TEST_F(FileSystemTest, ReadRefusesWhatIsNotARegularFileWithoutWaiting) {
  // Nobody ever writes to the FIFO: a read that waited for a writer would never return.
  ASSERT_EQ(::mkfifo(folder.child("Chapter.md").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(folder.child("Chapter.md").c_str(), folder.child("link.md").c_str()), 0);
  writeWholeFile(folder.child("real.md"), "text");
  ASSERT_EQ(::symlink(folder.child("real.md").c_str(), folder.child("real-link.md").c_str()), 0);
  // Covers a FIFO, a link that leads to one, and a character device.
  for (const std::string& path : {folder.child("Chapter.md"), folder.child("link.md"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    // The message is checked along with the code, so the Error is caught here and not through
    // errorCodeOf, which keeps just the code.
    try {
      fs.read(path, 100);
      ADD_FAILURE() << "read a non-regular file";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), EINVAL);
      EXPECT_NE(error.description().find("not a regular file"), std::string::npos) << error.description();
    }
  }
  // A link to a regular file is still followed, as a document chosen by the user may be one.
  EXPECT_EQ(fs.read(folder.child("real-link.md"), 100), "text");
}

TEST_F(FileSystemTest, RegularFileReadNeverFollowsALinkAndStopsOneBytePastTheLimit) {
  using Outcome = RegularFileRead::Outcome;
  writeWholeFile(folder.child("ten"), "0123456789");
  writeWholeFile(folder.child("empty"), "");
  ASSERT_EQ(::symlink(folder.child("ten").c_str(), folder.child("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(folder.child("fifo").c_str(), 0600), 0);
  fs.createDirectory(folder.child("dir"));
  // One read with its limit and the outcome expected. In the rows that are refused, bytes must
  // come back empty, with no partial contents.
  struct Case {
    const char* name;
    std::uint64_t limit;
    Outcome outcome;
    std::string bytes;
  };
  const Case cases[] = {
      {"ten", 10, Outcome::read, "0123456789"},  // exactly the limit
      {"ten", 9, Outcome::overLimit, ""},
      {"empty", 0, Outcome::read, ""},
      {"link", 100, Outcome::notRegular, ""},  // even to a regular file
      {"fifo", 100, Outcome::notRegular, ""},  // refused without waiting for a writer
      {"dir", 100, Outcome::notRegular, ""},
  };
  for (const Case& c : cases) {
    // Over-limit and non-regular files are answers in the result, not exceptions. A missing file
    // still throws, as the ENOENT check below shows.
    const RegularFileRead result = fs.readRegularFile(folder.child(c.name), c.limit);
    EXPECT_EQ(result.outcome, c.outcome) << c.name << " " << c.limit;
    EXPECT_EQ(result.bytes, c.bytes) << c.name;
  }
  EXPECT_EQ(errorCodeOf([&] { fs.readRegularFile(folder.child("missing"), 10); }), ENOENT);
  // A kernel file reports size 0 and then yields more: the growth past the limit is caught.
  EXPECT_EQ(fs.readRegularFile("/proc/self/status", 10).outcome, Outcome::grewPastLimit);

  FailingFileSystem failing;
  // The failure is bound to the path holding "ten", so reading empty through the same double still
  // succeeds.
  failing.fail(FileOperation::read, EIO, "ten");
  EXPECT_EQ(errorCodeOf([&] { failing.readRegularFile(folder.child("ten"), 10); }), EIO);
  EXPECT_EQ(failing.readRegularFile(folder.child("empty"), 0).outcome, Outcome::read);
}

TEST_F(FileSystemTest, ExclusiveCreateNeverReplacesOrFollowsLinks) {
  fs.createExclusively(folder.child("new"), "first", 0600);
  EXPECT_EQ(permissionBits(folder.child("new")), 0600u);
  EXPECT_EQ(errorCodeOf([&] { fs.createExclusively(folder.child("new"), "second"); }), EEXIST);
  EXPECT_EQ(readWholeFile(folder.child("new")), "first");
  // The link points at a name that does not exist. Following it would create elsewhere, which is
  // why its absence is checked after the create and again after the append.
  ASSERT_EQ(::symlink(folder.child("elsewhere").c_str(), folder.child("trap").c_str()), 0);
  EXPECT_EQ(errorCodeOf([&] { fs.createExclusively(folder.child("trap"), "x"); }), EEXIST);
  EXPECT_FALSE(fs.exists(folder.child("elsewhere")));
  // The bytes are linked into place whole; the temporary they were written into is gone.
  for (const std::string& name : fs.list(folder.path())) EXPECT_FALSE(isTemporaryFileName(name)) << name;
  EXPECT_NE(errorCodeOf([&] { fs.append(folder.child("trap"), "x"); }), 0);
  EXPECT_FALSE(fs.exists(folder.child("elsewhere")));

  // The first append creates the file and the second adds to its end.
  fs.append(folder.child("log"), "a");
  fs.append(folder.child("log"), "b");
  EXPECT_EQ(readWholeFile(folder.child("log")), "ab");
}

TEST_F(FileSystemTest, ModificationTimesKeepNanoseconds) {
  writeWholeFile(folder.child("f"), "x");
  // The first entry is the access time and the second the modification time. Their fractions
  // differ, so mixing up the two would show: 1700000000 seconds and 987654321 nanoseconds give
  // 1700000000987654321.
  timespec times[2] = {{1700000000, 123456789}, {1700000000, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.child("f").c_str(), times, 0), 0);
  EXPECT_EQ(fs.modificationTime(folder.child("f")), 1700000000987654321LL);
  // utimensat cannot set a creation time, so the test can ask no more than that it is positive.
  EXPECT_GT(fs.creationTime(folder.child("f")), 0);
  EXPECT_EQ(errorCodeOf([&] { fs.modificationTime(folder.child("nothing")); }), ENOENT);
}

TEST_F(FileSystemTest, FailingFileSystemInjectsErrorsByOperationAndPath) {
  FailingFileSystem failing;
  failing.fail(FileOperation::writeAtomically, EACCES, "blocked");
  EXPECT_EQ(errorCodeOf([&] { failing.writeAtomically(folder.child("blocked.json"), "x"); }), EACCES);
  failing.writeAtomically(folder.child("open.json"), "x");
  // A failure set with failOnce is used up by the first read, so the second one succeeds. The
  // counter includes the failed call, hence 2.
  failing.failOnce(FileOperation::read, EIO);
  EXPECT_EQ(errorCodeOf([&] { failing.read(folder.child("open.json"), 10); }), EIO);
  EXPECT_EQ(failing.read(folder.child("open.json"), 10), "x");
  EXPECT_EQ(failing.calls(FileOperation::read), 2);
  EXPECT_FALSE(fs.exists(folder.child("blocked.json")));
}

// Three answers are kept apart: a kind for what is there, FileKind::none when nothing is there,
// and nullopt when that cannot be found out. A caller must not take nullopt for absence.
TEST_F(FileSystemTest, ProbeTellsWhatIsThereOrThatItCannotTellWithoutThrowing) {
  fs.createDirectory(folder.child("dir"));
  writeWholeFile(folder.child("file"), "x");
  ASSERT_EQ(::symlink("file", folder.child("link").c_str()), 0);
  ASSERT_EQ(::symlink("missing", folder.child("dangling").c_str()), 0);
  // A link to itself can never be resolved, so a path below it is neither present nor known to be
  // absent. Below a regular file, by contrast, nothing can exist, and the answer is none.
  ASSERT_EQ(::symlink("loop", folder.child("loop").c_str()), 0);
  struct Case {
    const char* name;
    std::string path;
    FollowLinks follow;
    std::optional<FileKind> expected;
  };
  std::vector<Case> cases = {
      {"missing", folder.child("missing"), FollowLinks::no, FileKind::none},
      {"regular file", folder.child("file"), FollowLinks::no, FileKind::regular},
      {"folder", folder.child("dir"), FollowLinks::yes, FileKind::directory},
      {"symlink itself", folder.child("link"), FollowLinks::no, FileKind::symlink},
      {"symlink followed", folder.child("link"), FollowLinks::yes, FileKind::regular},
      {"dangling link followed", folder.child("dangling"), FollowLinks::yes, FileKind::none},
      {"below a regular file", folder.child("file/inside"), FollowLinks::no, FileKind::none},
      {"below a link loop", folder.child("loop/inside"), FollowLinks::no, std::nullopt},
  };
  // The superuser searches every folder, so a refused search can only be shown to anyone else.
  const bool searchCanBeRefused = ::geteuid() != 0;
  if (searchCanBeRefused) {
    fs.createDirectory(folder.child("locked"));
    writeWholeFile(folder.child("locked/file"), "x");
    // Without search permission on locked, looking up the file inside is refused, although the
    // file exists.
    ASSERT_EQ(::chmod(folder.child("locked").c_str(), 0), 0);
    cases.push_back({"below a folder that may not be searched", folder.child("locked/file"), FollowLinks::no,
                     std::nullopt});
  }
  for (const Case& c : cases) EXPECT_EQ(fs.probe(c.path, c.follow), c.expected) << c.name;
  // Permission is given back after the probes so that the contents can be reached and deleted
  // again.
  if (searchCanBeRefused) ::chmod(folder.child("locked").c_str(), 0700);

  // The failing double answers "cannot tell" where inspecting is made to fail, and counts the call.
  FailingFileSystem failing;
  failing.fail(FileOperation::inspect, EACCES, "dir");
  EXPECT_EQ(failing.probe(folder.child("dir")), std::nullopt);
  EXPECT_EQ(failing.probe(folder.child("file")), FileKind::regular);
  EXPECT_EQ(failing.calls(FileOperation::inspect), 2);
}

}  // namespace
}  // namespace wrenloft::platform
