/*
 * Tests replacing a file as one step: afterwards the target holds either the complete new contents
 * or exactly what it held before. The tests write through writeFileAtomically or its piecewise
 * form, then look at contents, permission bits and often the folder listing, where any extra name
 * would be a leftover temporary file. Umask, file-size limit and signal handling belong to the
 * whole process, so tests that change them put them back before ending.
 */
#include "platform/fs/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/error.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own folder and the exact
// listings below hold.
class AtomicWriteTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
};

TEST_F(AtomicWriteTest, NewFileGetsItsContentsAndTheUmaskMode) {
  // The umask is pinned so the result doesn't depend on the caller's environment: 0666 without 022
  // is 0644.
  mode_t previous = ::umask(022);
  writeFileAtomically(folder.child("new.txt"), "hello");
  ::umask(previous);
  EXPECT_EQ(readWholeFile(folder.child("new.txt")), "hello");
  EXPECT_EQ(permissionBits(folder.child("new.txt")), 0644u);
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"new.txt"});
}

TEST_F(AtomicWriteTest, ReplacedFileKeepsItsMode) {
  std::string path = folder.child("doc.md");
  writeWholeFile(path, "old");
  ::chmod(path.c_str(), 0640);
  writeFileAtomically(path, "new contents");
  EXPECT_EQ(readWholeFile(path), "new contents");
  EXPECT_EQ(permissionBits(path), 0640u);
}

TEST_F(AtomicWriteTest, ExplicitModeWinsOverTheReplacedFile) {
  std::string path = folder.child("private.json");
  writeWholeFile(path, "old");
  ::chmod(path.c_str(), 0644);
  // Without the option the old 0644 would be kept, as in the test above.
  writeFileAtomically(path, "{}", {.mode = 0600});
  EXPECT_EQ(permissionBits(path), 0600u);
}

TEST_F(AtomicWriteTest, AFileKeptBesideADocumentIsNeverBroaderThanTheDocument) {
  struct Case {
    const char* name;
    std::optional<mode_t> documentMode;  // none: no document there
    std::optional<mode_t> existingMode;  // none: a new file
    AtomicWriteOptions options;
    unsigned expected;
  };
  // The result is the mode the file would otherwise get, cut down to the document's read and write
  // bits. An older 0644 beside a 0600 document gives 0600, and 0755 beside 0755 gives 0644 since
  // execute bits are dropped. With no document to compare, the strictest mode, 0600, applies.
  const std::vector<Case> cases = {
      {"new beside a private document", 0600, std::nullopt, {}, 0600},
      {"an older, wider file beside a private document", 0600, 0644, {}, 0600},
      {"new beside a group-readable document", 0640, std::nullopt, {}, 0640},
      {"new beside a shared document", 0644, std::nullopt, {}, 0644},
      {"an explicit mode narrowed too", 0600, std::nullopt, {.mode = 0644}, 0600},
      {"never executable", 0755, std::nullopt, {.mode = 0755}, 0644},
      {"no document to ask: private", std::nullopt, std::nullopt, {}, 0600},
  };
  // With 022 a new file would come out as 0644, so narrower results must stem from the document.
  const mode_t previous = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both names are reused, so both files are removed first; a sidecar left from the previous
    // case would pass its mode on to the next.
    const std::string document = folder.child("Private.md");
    const std::string sidecar = folder.child(".Private.wrenloft-sync.json");
    ::unlink(document.c_str());
    ::unlink(sidecar.c_str());
    if (c.documentMode) {
      writeWholeFile(document, "text");
      ::chmod(document.c_str(), *c.documentMode);
    }
    if (c.existingMode) {
      writeWholeFile(sidecar, "old");
      ::chmod(sidecar.c_str(), *c.existingMode);
    }
    AtomicWriteOptions options = c.options;
    options.modeNoBroaderThan = document;
    writeFileAtomically(sidecar, "{}", options);
    EXPECT_EQ(permissionBits(sidecar), c.expected);
  }
  ::umask(previous);
}

TEST_F(AtomicWriteTest, DirectoryTargetIsRefusedAndLeftAlone) {
  std::string path = folder.child("folder");
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(path.c_str(), folder.child("link").c_str()), 0);
  // The same directory is named directly, through a symbolic link and with a trailing slash. A
  // bare rename would replace the link itself, so the writer has to look at what it points to.
  for (const std::string& target : {path, folder.child("link"), path + "/"}) {
    SCOPED_TRACE(target);
    try {
      writeFileAtomically(target, "x");
      FAIL() << "writing over a directory succeeded";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), EISDIR);
    }
  }
  EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"folder", "link"}));
  // Nothing may have been put inside the directory either.
  EXPECT_TRUE(folderEntries(path).empty());
}

TEST_F(AtomicWriteTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  std::string path = folder.child("doc.md");
  writeWholeFile(path, "precious");
  // A file-size limit makes the write itself fail part-way, even for root.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write over the limit returns EFBIG instead of killing the process.
  rlimit previousLimit{};
  ::getrlimit(RLIMIT_FSIZE, &previousLimit);
  rlimit small = previousLimit;
  // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is noted and judged later, so the limit and the handler are restored first.
  bool threw = false;
  try {
    writeFileAtomically(path, std::string(4096, 'x'));
  } catch (const Error& error) {
    threw = true;
    EXPECT_EQ(error.domain(), ErrorDomain::posix);
    EXPECT_EQ(error.code(), EFBIG);
  }
  ::setrlimit(RLIMIT_FSIZE, &previousLimit);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(threw);
  EXPECT_EQ(readWholeFile(path), "precious");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"doc.md"});
}

TEST_F(AtomicWriteTest, AFileWrittenInPiecesIsReplacedWholeOrNotAtAll) {
  const std::string path = folder.child("state.json");
  writeWholeFile(path, "precious");
  writeFileAtomicallyInPieces(path, [](const BytePieceSink& write) {
    write("{\"body\":\"");
    for (int i = 0; i < 3; ++i) write(std::string(100'000, 'a' + i));
    write("\"}");
  });
  const std::string written = readWholeFile(path);
  // 9 bytes of opening, three pieces of 100,000 and 2 bytes of closing make 300,011.
  EXPECT_EQ(written.size(), 300'011u);
  EXPECT_EQ(written.substr(0, 10), "{\"body\":\"a");
  EXPECT_EQ(written.substr(written.size() - 3), "c\"}");

  // A maker that fails part-way through leaves the file as it was and no temporary file.
  EXPECT_THROW(writeFileAtomicallyInPieces(path,
                                           [](const BytePieceSink& write) {
                                             // The maker fails after handing over data, and its
                                             // own exception type must reach the caller unchanged.
                                             write(std::string(200'000, 'x'));
                                             throw std::runtime_error("the encoding failed");
                                           }),
               std::runtime_error);
  EXPECT_EQ(readWholeFile(path), written);
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"state.json"});
}

TEST_F(AtomicWriteTest, MissingFolderFailsCleanly) {
  EXPECT_THROW(writeFileAtomically(folder.child("absent/doc.md"), "x"), Error);
  // The missing parent folder must not be created as a side effect.
  EXPECT_TRUE(folderEntries(folder.path()).empty());
}

TEST_F(AtomicWriteTest, LongestPossibleNameStillGetsATemporaryFile) {
  // 250 characters plus ".json" make 255, the longest file name Linux file systems usually allow.
  // A temporary name made by adding to the full name would be too long, so it has to be shortened.
  std::string name(250, 'n');
  name += ".json";
  writeFileAtomically(folder.child(name), "x");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{name});
}

}  // namespace
}  // namespace wrenloft::platform
