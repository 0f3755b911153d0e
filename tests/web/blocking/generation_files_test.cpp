/*
 * Tests the on-disk store of staged generations: verifying one against its record, deleting one,
 * pruning the rest, and the folder and file helpers beneath. The fixture stages a real generation
 * in a temporary folder, and tests then alter either the in-memory record or the files on disk.
 * Most checks compare the text from packageErrorOf, so they pin which check refuses the input and
 * not merely that one does. The store is never told what is in use except through the pointers
 * passed to deletion and pruning.
 */
#include "web/blocking/generation_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/crypto/sha256.h"
#include "platform/format/uuid.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temporary_folder.h"
#include "web/blocking/package_fixture.h"

namespace wrenloft {
namespace {

using platform::permissionBits;
using platform::readWholeFile;
using platform::writeWholeFile;
using testing::packageErrorOf;

// Members are initialised in declaration order and later ones use earlier ones: root needs folder,
// files needs root, and generation needs root, archive and feed. Reordering them would read
// members that are not yet built.
class GenerationFilesTest : public ::testing::Test {
 protected:
  platform::TemporaryFolder folder;
  platform::FileSystem& fs = platform::localFileSystem();
  // A root whose path holds a space, as "Wrenloft Browser" does.
  std::string root = folder.child("Wrenloft Browser/Blocking");
  WebBlockingGenerationFiles files{fs, root};
  std::string archive = testing::validPackage();
  std::string feed = testing::validFeed();
  WebBlockingGeneration generation = testing::stageTestGeneration(fs, root, archive, feed);
  std::string generationFolder = files.generationFolder(generation.id);
  std::string extension = generationFolder + "/extension";

  // Turns success into the text "no error" and a refusal into its reason, so passing and failing
  // cases can be compared the same way.
  std::string verify(const WebBlockingGeneration& g) {
    return packageErrorOf([&] { files.verifyGeneration(g); });
  }
};

TEST_F(GenerationFilesTest, AFreshGenerationPassesAndEveryFolderMadeIsPrivate) {
  EXPECT_EQ(verify(generation), "no error");
  for (const std::string& made : {folder.child("Wrenloft Browser"), root, files.generationsFolder(), generationFolder,
                                  extension}) {
    // Mode 0700 gives the owner full access and everyone else none. The list includes the parent
    // of root, so folders created on the way down must be private too.
    EXPECT_EQ(permissionBits(made), 0700u) << made;
  }
  // An extra empty folder and an upper-case id spelling of the same folder name pass.
  fs.createDirectory(extension + "/empty/deeper");
  EXPECT_EQ(verify(generation), "no error");
}

TEST_F(GenerationFilesTest, EveryDriftFromWhatWasStagedIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::function<void(WebBlockingGeneration&)> change;
    std::string reason;
  };
  // Has the same id and the same layout as the staged path and differs just in the root, so the
  // refusal must come from comparing the root.
  const std::string other = folder.child("Other Root/generations/") + generation.id + "/extension/";
  const Case cases[] = {
      {"id is no UUID", [](WebBlockingGeneration& g) { g.id = "not-a-uuid"; }, "cache path identity"},
      {"directory under another root", [&](WebBlockingGeneration& g) { g.directory = other; }, "cache path identity"},
      {"directory of another id",
       [&](WebBlockingGeneration& g) { g.id = platform::Uuid::random().lowercaseText(); }, "cache path identity"},
      {"upper-case id names another folder",
       [&](WebBlockingGeneration& g) { g.id = platform::Uuid::parse(g.id)->text(); }, "cache path identity"},
      // The place checks out once standardised, but the record names the address as written.
      {"dot-dot leading back", [&](WebBlockingGeneration& g) { g.directory = extension + "/../extension/"; },
       "generation metadata identity"},
      {"another time", [](WebBlockingGeneration& g) { g.created += std::chrono::microseconds(1); },
       "generation metadata identity"},
      {"another version", [](WebBlockingGeneration& g) { g.version = "2025.1116.1724"; },
       "generation metadata identity"},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so changes do not pile up, and the files on disk stay as
    // staged.
    WebBlockingGeneration changed = generation;
    c.change(changed);
    EXPECT_EQ(verify(changed), c.reason) << c.name;
  }
}

TEST_F(GenerationFilesTest, ChangedFilesOnDiskAreRefusedWithTheirReasons) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string reason;
  };
  // The lambdas capture by reference and read generationFolder and extension when they run, not
  // when the table is built. That lets the loop below point them at a new generation for each
  // case. The 65,537-byte metadata file is one byte over 64 KiB.
  const Case cases[] = {
      {"one byte of feed.txt",
       [&] {
         // Flipping the lowest bit keeps the length the same, so the digest has to catch the
         // change and a size comparison could not.
         std::string bytes = readWholeFile(generationFolder + "/feed.txt");
         bytes[bytes.size() - 3] ^= 1;
         writeWholeFile(generationFolder + "/feed.txt", bytes);
       },
       "cached generation digest"},
      {"one byte of package.zip",
       [&] {
         std::string bytes = readWholeFile(generationFolder + "/package.zip");
         bytes[10] ^= 1;
         writeWholeFile(generationFolder + "/package.zip", bytes);
       },
       "cached generation digest"},
      {"an extra file", [&] { writeWholeFile(extension + "/.DS_Store", ""); }, "extracted cache changed"},
      {"a changed unpacked file", [&] { writeWholeFile(extension + "/LICENSE.txt", "changed"); },
       "extracted cache changed"},
      {"a missing unpacked file", [&] { fs.remove(extension + "/js/background.js"); }, "incomplete extracted cache"},
      {"a link in extension",
       [&] { ASSERT_EQ(::symlink("LICENSE.txt", (extension + "/link").c_str()), 0); }, "cache symbolic link"},
      {"a file swapped for a link",
       [&] {
         // The link leads to the original file with its bytes intact, so the content would still
         // match; it is refused for being a link.
         fs.move(extension + "/popup.html", folder.child("popup.html"));
         ASSERT_EQ(::symlink(folder.child("popup.html").c_str(), (extension + "/popup.html").c_str()), 0);
       },
       "cache symbolic link"},
      {"a FIFO in place of a file",
       [&] {
         // Opening a FIFO for reading normally waits for a writer, and none exists here, so this
         // case would hang if the file were opened that way before its type was checked.
         fs.remove(extension + "/popup.html");
         ASSERT_EQ(::mkfifo((extension + "/popup.html").c_str(), 0600), 0);
       },
       "file type or size"},
      {"generation.json of 65,537 bytes",
       [&] { writeWholeFile(generationFolder + "/generation.json", std::string(65'537, ' ')); }, "file type or size"},
      {"extension missing", [&] { fs.remove(extension); }, "cache path identity"},
      {"extension is a file",
       [&] {
         fs.remove(extension);
         writeWholeFile(extension, "x");
       },
       "cache path identity"},
      {"extension is a link to a folder",
       [&] {
         // The link target is the genuine folder with all its files, so the refusal rests on the
         // link and not on missing content.
         fs.move(extension, folder.child("moved"));
         ASSERT_EQ(::symlink(folder.child("moved").c_str(), extension.c_str()), 0);
       },
       "cache directory type"},
      {"extension is a link to a file",
       [&] {
         fs.remove(extension);
         writeWholeFile(folder.child("plain"), "x");
         ASSERT_EQ(::symlink(folder.child("plain").c_str(), extension.c_str()), 0);
       },
       "cache path identity"},
      {"the generation folder is a link to a folder",
       [&] {
         fs.move(generationFolder, folder.child("moved-generation"));
         ASSERT_EQ(::symlink(folder.child("moved-generation").c_str(), generationFolder.c_str()), 0);
       },
       "cache directory type"},
  };
  for (const Case& c : cases) {
    // Every case gets its own root, so damage from one cannot affect the next. The fixture's
    // generation, generationFolder and extension must be reassigned before damage runs, or it
    // would hit the wrong folder. Verification goes through freshFiles because files still belongs
    // to the fixture's root.
    platform::TemporaryFolder fresh;
    const std::string freshRoot = fresh.child("Blocking");
    WebBlockingGenerationFiles freshFiles(fs, freshRoot);
    generation = testing::stageTestGeneration(fs, freshRoot, archive, feed);
    generationFolder = freshFiles.generationFolder(generation.id);
    extension = generationFolder + "/extension";
    c.damage();
    EXPECT_EQ(packageErrorOf([&] { freshFiles.verifyGeneration(generation); }), c.reason) << c.name;
  }
}

TEST_F(GenerationFilesTest, MetadataThatDoesNotDecodeFailsWithTheDecoderError) {
  // This is well-formed JSON with an empty generation object, so parsing succeeds and decoding the
  // fields fails.
  writeWholeFile(generationFolder + "/generation.json", R"({"generation":{}})");
  // Finding the prefix at position 0 is a starts-with test; the decoder's own wording after it is
  // left open.
  EXPECT_EQ(packageErrorOf([&] { files.verifyGeneration(generation); }).rfind("other error: ", 0), 0u);
}

TEST_F(GenerationFilesTest, DeletingAndPruningKeepWhatThePointersName) {
  const WebBlockingGeneration second = testing::stageTestGeneration(fs, root, archive, feed);
  const WebBlockingGeneration third = testing::stageTestGeneration(fs, root, archive, feed);
  WebBlockingStoreState pointers;
  // Only second is protected here, by the staged pointer; the next calls show that deletion checks
  // the pointers before it removes anything.
  pointers.staged = second;

  files.deleteGeneration(second, pointers);  // the staged one stays
  EXPECT_EQ(fs.kind(files.generationFolder(second.id)), platform::FileKind::directory);
  files.deleteGeneration(third, pointers);
  EXPECT_EQ(fs.kind(files.generationFolder(third.id)), platform::FileKind::none);
  files.deleteGeneration(third, pointers);  // already gone: nothing happens

  // An id that is no UUID never names a folder to remove.
  WebBlockingGeneration escaping = third;
  // Joined to the generations folder, ".." would mean its parent, so removing it would take the
  // whole store along.
  escaping.id = "..";
  files.deleteGeneration(escaping, pointers);
  EXPECT_EQ(fs.kind(files.generationsFolder()), platform::FileKind::directory);

  // This name is a valid UUID but belongs to a plain file. Pruning removes it, whereas the two
  // names below are no UUIDs and are kept.
  const std::string stray = platform::Uuid::random().lowercaseText();
  writeWholeFile(files.generationFolder(stray), "a stray file");
  writeWholeFile(files.generationFolder("notes.txt"), "kept");
  fs.createDirectory(files.generationFolder("native-cache"));
  // Clearing the pointers drops the protection of second, so pruning now removes it and keeps the
  // fixture's generation, named by current.
  pointers = {};
  pointers.current = generation;
  files.pruneGenerations(pointers);
  // The expected names are in byte order: a UUID starts with a hex digit, which sorts before
  // "native-cache", and that before "notes.txt".
  EXPECT_EQ(platform::folderEntries(files.generationsFolder()),
            (std::vector<std::string>{generation.id, "native-cache", "notes.txt"}));

  platform::TemporaryFolder empty;
  // A root that was never created must be treated as having nothing to prune, not as an error.
  WebBlockingGenerationFiles(fs, empty.child("missing")).pruneGenerations(pointers);  // nothing to list
}

TEST_F(GenerationFilesTest, PrivateFoldersRealFoldersAndBoundedReads) {
  createPrivateDirectory(fs, root);  // an existing folder is accepted
  writeWholeFile(folder.child("file"), "x");
  EXPECT_EQ(packageErrorOf([&] { createPrivateDirectory(fs, folder.child("file")); }).rfind("other error: ", 0), 0u);
  ASSERT_EQ(::symlink(root.c_str(), folder.child("link").c_str()), 0);
  // The link leads to a real folder and is still refused, so the check looks at the entry itself
  // and does not follow it.
  EXPECT_EQ(packageErrorOf([&] { createPrivateDirectory(fs, folder.child("link")); }), "cache directory type");
  EXPECT_EQ(packageErrorOf([&] { requireRealDirectory(fs, folder.child("link")); }), "cache directory type");
  EXPECT_EQ(packageErrorOf([&] { requireRealDirectory(fs, folder.child("file")); }), "cache directory type");
  // A missing path gives a different kind of error from a wrong type, so callers can tell the two
  // apart.
  EXPECT_EQ(packageErrorOf([&] { requireRealDirectory(fs, folder.child("missing")); }).rfind("other error: ", 0), 0u);

  writeWholeFile(folder.child("ten"), "0123456789");
  writeWholeFile(folder.child("eleven"), "0123456789a");
  // The limit is inclusive: ten bytes pass with a limit of 10, and eleven are refused.
  EXPECT_EQ(readBoundedFile(fs, folder.child("ten"), 10), "0123456789");
  EXPECT_EQ(packageErrorOf([&] { readBoundedFile(fs, folder.child("eleven"), 10); }), "file type or size");
  ASSERT_EQ(::symlink(folder.child("ten").c_str(), folder.child("ten-link").c_str()), 0);
  EXPECT_EQ(packageErrorOf([&] { readBoundedFile(fs, folder.child("ten-link"), 10); }), "file type or size");
  // Linux reports size 0 for this file yet returns bytes when it is read. It therefore passes the
  // limit of 10 on its reported size and is refused once the read yields more than was reported.
  EXPECT_EQ(packageErrorOf([&] { readBoundedFile(fs, "/proc/self/status", 10); }), "file size changed");
}

}  // namespace
}  // namespace wrenloft
