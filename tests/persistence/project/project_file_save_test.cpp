/*
 * Checks how a project reaches the disk and what the store takes back from the save. Path,
 * selection and temporary-name rules are tested directly on small inputs. The atomic write, which
 * goes through a hidden temporary file before the target is replaced, is run against file systems
 * that fail or damage one step at a time. After a failure the tests look at both the target's
 * bytes and the folder, so a lost project or a leftover temporary would show.
 */
#include "persistence/project_file_save.h"

#include <sys/stat.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "persistence/saved_copies.h"
#include "platform/fs/testing/failing_file_system.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

using platform::FileOperation;
using testing::Machine;
using testing::World;

TEST(ProjectFileSaveTest, ExtensionRule) {
  struct Case {
    const char* requested;
    const char* saved;
  };
  // Only the last extension is replaced, so "Two.parts.md" keeps "Two.parts", and a name without
  // one gains ".wrenloft". Names already ending in wrenloft or fernwick stay exactly as spelled,
  // whatever their letter case.
  const Case cases[] = {
      {"/d/Draft.md", "/d/Draft.wrenloft"},        {"/d/Draft", "/d/Draft.wrenloft"},
      {"/d/Essay.txt", "/d/Essay.wrenloft"},       {"/d/Old.FernWick", "/d/Old.FernWick"},
      {"/d/Book.WRENLOFT", "/d/Book.WRENLOFT"},    {"/d/Two.parts.md", "/d/Two.parts.wrenloft"},
      {"/d/Draft.FERNWICK", "/d/Draft.FERNWICK"},
  };
  for (const auto& c : cases) EXPECT_EQ(projectFilePathForSave(c.requested), c.saved) << c.requested;
}

TEST(ProjectFileSaveTest, SavingTakesTheWrittenRevisionIntoTheStore) {
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  // Saving under a .txt name writes a sibling project, so the text file must keep its own content.
  const std::string essayText = world.path("Essay.txt");
  platform::writeWholeFile(essayText, "plain text");
  testing::showDocument(*store, std::nullopt, testing::makeDocument(u"Untitled", u"First line.\nSecond", u"n"));
  // The body has 18 UTF-16 units: 11 for "First line.", one for the line break and 6 for "Second".
  // Location 50 is therefore stored as 18, which leaves no room for a length, and 20 becomes 0.
  store->editorSelection.set({50, 20});  // runs past the end of the body
  const auto revisionBefore = store->editorTextRevision.peek();

  mac.persistence->saveProject(*store, essayText);

  const std::string project = world.path("Essay.wrenloft");
  EXPECT_EQ(platform::readWholeFile(essayText), "plain text");
  const FernwickProjectFile written = testing::readProject(project);
  EXPECT_EQ(written.document.title, u"Essay");
  EXPECT_EQ(written.document.body, u"First line.\nSecond");
  // Fatal, because the checks that follow dereference the optional editor state.
  ASSERT_TRUE(written.editorState);
  EXPECT_EQ(written.editorState->selectionLocation, 18);
  EXPECT_EQ(written.editorState->selectionLength, 0);
  ASSERT_TRUE(written.sync);
  EXPECT_EQ(written.sync->deviceID, mac.deviceID());
  EXPECT_EQ(written.sync->bodyHash, sha256Hex(written.document.body.str()));
  EXPECT_EQ(written.sync->deviceDisplayName, u"Studio · Mac14,2");

  EXPECT_EQ(store->documentURL.peek(), project);
  // Unlike the autosave, an explicit save also gives the open document the title taken from the
  // file name, and automatic titling is off afterwards.
  EXPECT_EQ(store->document.peek().title, u"Essay");
  EXPECT_FALSE(store->isAutomaticTitleEnabled);
  EXPECT_EQ(store->editorTextRevision.peek(), revisionBefore + 1);
  // The store must remember exactly the revision and body hash that were written; otherwise a
  // later conflict check would compare against the wrong state.
  EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), written.sync->revisionID);
  EXPECT_EQ(store->handoffLastSeenBodyHash.peek(), written.sync->bodyHash);
  EXPECT_TRUE(store->lastWrittenHandoffSignature.peek().has_value());
  EXPECT_EQ(store->statusMessage.peek(), u"Saved Wrenloft project.");

  // A second save is a new revision of this machine and meets no conflict.
  mac.persistence->saveProject(*store, project);
  EXPECT_NE(testing::readProject(project).sync->revisionID, written.sync->revisionID);
}

TEST(ProjectFileSaveTest, EditorStateClampsTheSelection) {
  struct Case {
    platform::Range16 selection;
    std::int64_t location;
    std::int64_t length;
  };
  // With a text length of 5, the location is brought into 0 to 5 first and the length is then cut
  // to what remains. So {9, 5} becomes 5 and 0, and {3, 100} becomes 3 and 2, while {-4, 2} moves
  // to 0 and keeps its length of 2.
  const Case cases[] = {{{2, 3}, 2, 3}, {{-4, 2}, 0, 2}, {{9, 5}, 5, 0}, {{3, 100}, 3, 2}};
  for (const auto& c : cases) {
    // A scroll fraction that is not a number is stored as 0.
    const auto state = projectEditorState(std::nan(""), c.selection, 5);
    EXPECT_EQ(state.scrollFraction, 0.0);
    EXPECT_EQ(state.selectionLocation, c.location) << c.selection.location;
    EXPECT_EQ(state.selectionLength, c.length) << c.selection.location;
  }
}

// A file system whose reads of the temporary project file come back damaged.
class DamagingTemporaryReads final : public platform::FileSystem {
 public:
  platform::FileKind kind(const std::string& p) const override { return base().kind(p); }
  platform::FileKind resolvedKind(const std::string& p) const override { return base().resolvedKind(p); }
  std::vector<std::string> list(const std::string& f) const override { return base().list(f); }
  void createDirectory(const std::string& p, bool i) override { base().createDirectory(p, i); }
  void createPrivateDirectory(const std::string& p) override { base().createPrivateDirectory(p); }
  void copy(const std::string& a, const std::string& b) override { base().copy(a, b); }
  void move(const std::string& a, const std::string& b) override { base().move(a, b); }
  void remove(const std::string& p) override { base().remove(p); }
  platform::FileTimeNs modificationTime(const std::string& p) const override { return base().modificationTime(p); }
  platform::FileTimeNs creationTime(const std::string& p) const override { return base().creationTime(p); }
  std::uint64_t fileSize(const std::string& p) const override { return base().fileSize(p); }
  // The one override that does more than forward: it damages what is read from names ending in
  // ".tmp", so the target itself still reads back intact.
  std::string read(const std::string& p, std::uint64_t max) const override {
    std::string bytes = base().read(p, max);
    // The length stays the same and no error is raised. Only decoding can notice the damage, since
    // JSON does not allow a bare '#' at its end.
    if (p.ends_with(".tmp") && !bytes.empty()) bytes.back() = '#';
    return bytes;
  }
  void writeAtomically(const std::string& p, std::string_view b, const platform::AtomicWriteOptions& o) override {
    base().writeAtomically(p, b, o);
  }
  void createExclusively(const std::string& p, std::string_view b, mode_t m) override { base().createExclusively(p, b, m); }
  void append(const std::string& p, std::string_view b, mode_t m) override { base().append(p, b, m); }

 private:
  static platform::FileSystem& base() { return platform::localFileSystem(); }
};

TEST(ProjectFileSaveTest, AFaultInTheTemporaryFileLeavesTheTargetAlone) {
  platform::TemporaryFolder folder;
  const std::string target = folder.child("Novel.wrenloft");
  // The two texts differ, so the bytes found afterwards tell whether the target was replaced.
  const std::string before = encodeWrenloftJSON(testing::projectOf(testing::makeDocument(u"Novel", u"Old text.")));
  const std::string after = encodeWrenloftJSON(testing::projectOf(testing::makeDocument(u"Novel", u"New text.")));

  struct Case {
    const char* name;
    std::function<void(platform::FailingFileSystem&)> inject;
    bool damageReads;
  };
  // The cases follow the order of the write: write the temporary, read it back, decode it, replace
  // the target. In the last one the slash matters: the temporary's name begins with a dot, so
  // "/Novel.wrenloft" does not match it and only the replacement fails.
  const Case cases[] = {
      {"temporary write fails", [](auto& fs) { fs.fail(FileOperation::writeAtomically, ENOSPC, ".tmp"); }, false},
      {"temporary read-back fails", [](auto& fs) { fs.fail(FileOperation::read, EIO, ".tmp"); }, false},
      {"temporary does not decode", [](auto&) {}, true},
      {"replacing the target fails", [](auto& fs) { fs.fail(FileOperation::writeAtomically, EIO, "/Novel.wrenloft"); },
       false},
  };
  for (const auto& c : cases) {
    // Restores the old content, and the file systems are built anew below, so one case's fault
    // cannot reach the next.
    platform::writeWholeFile(target, before);
    DamagingTemporaryReads damaging;
    platform::FailingFileSystem failing(c.damageReads ? static_cast<platform::FileSystem&>(damaging)
                                                      : platform::localFileSystem());
    c.inject(failing);
    try {
      writeProjectFileAtomically(failing, after, target);
      // Not fatal, so the target and the folder are still checked when no error was thrown.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const platform::Error& error) {
      // What the alert says names the writer's project, never the hidden file written first.
      if (error.domain() == platform::ErrorDomain::posix) {
        // The closing quotation mark right after the extension shows that the quoted name ends
        // there; in the temporary's name an identifier and ".tmp" would follow.
        EXPECT_NE(error.description().find("Novel.wrenloft\u201D"), std::string::npos) << error.description();
        EXPECT_EQ(error.description().find(".tmp"), std::string::npos) << error.description();
      }
    }
    EXPECT_EQ(platform::readWholeFile(target), before) << c.name;
    // The target being the only entry proves that the temporary was removed on the failing path
    // too.
    EXPECT_EQ(platform::folderEntries(folder.path()), std::vector<std::string>{"Novel.wrenloft"}) << c.name;
  }

  // The same bytes go through on the plain file system, so the failures above came from the
  // injected faults.
  writeProjectFileAtomically(platform::localFileSystem(), after, target);
  EXPECT_EQ(platform::readWholeFile(target), after);
  EXPECT_EQ(platform::folderEntries(folder.path()), std::vector<std::string>{"Novel.wrenloft"});
}

TEST(ProjectFileSaveTest, ReplacingKeepsTheTargetsModeAndAFolderIsRefused) {
  platform::TemporaryFolder folder;
  const std::string target = folder.child("Shared.wrenloft");
  platform::writeWholeFile(target, "{}");
  // A mode set by hand shows that the replacement carries over the target's permissions instead of
  // using its own.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string bytes = encodeWrenloftJSON(testing::projectOf(testing::makeDocument(u"Shared", u"Text")));
  writeProjectFileAtomically(platform::localFileSystem(), bytes, target);
  EXPECT_EQ(platform::permissionBits(target), 0640u);

  // An older document package is a folder with the project's name.
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  const std::string package = world.path("Book.wrenloft");
  // A folder at the target path must be refused, not replaced, because it holds a document of its
  // own.
  platform::localFileSystem().createDirectory(package);
  platform::writeWholeFile(package + "/document.json", "{}");
  testing::showDocument(*store, std::nullopt, testing::makeDocument(u"Book", u"Body text"));
  try {
    mac.persistence->saveProject(*store, package);
    FAIL() << "saving over a package must fail";
  } catch (const platform::Error& error) {
    EXPECT_NE(error.description().find("folder named “Book.wrenloft”"), std::string::npos) << error.description();
  }
  EXPECT_EQ(platform::folderEntries(package), std::vector<std::string>{"document.json"});
  // The store had no file before, and a refused save must not attach it to the folder.
  EXPECT_EQ(store->documentURL.peek(), std::nullopt);
}

TEST(ProjectFileSaveTest, TemporaryNamesFitOneFileName) {
  const auto id = platform::Uuid::random();
  // Around the name stand two dots, a 36-character identifier and ".tmp", 42 bytes in all.
  EXPECT_EQ(projectTemporaryFileName("Novel.wrenloft", id), ".Novel.wrenloft." + id.text() + ".tmp");
  const std::string longName(300, 'x');
  // A file name is held to 255 bytes, so 213 of the 300 remain beside those 42.
  EXPECT_EQ(projectTemporaryFileName(longName, id).size(), 255u);
  // A name cut inside a multi-byte character keeps whole characters only.
  std::string accented;
  // Each character takes two bytes in UTF-8, 300 in total. The 213 bytes available would split the
  // 107th character, so 106 are kept and the result is 254 bytes, which is why the size is checked
  // as an upper bound.
  for (int i = 0; i < 150; ++i) accented += "é";
  const std::string cut = projectTemporaryFileName(accented, id);
  EXPECT_TRUE(platform::isValidUtf8(cut));
  EXPECT_LE(cut.size(), 255u);
}

}  // namespace
}  // namespace wrenloft
