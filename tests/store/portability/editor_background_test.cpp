// The editor background: copies kept in the support folder's "EditorBackgrounds", replaced,
// removed and centred, and never a file outside that folder deleted.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/testing/change_recorder.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/core/store_test_support.h"
#include "store/store_keys.h"

namespace wrenloft {
namespace {

using platform::folderEntries;
using platform::writeWholeFile;
using testing::StoreHarness;

// The tests import, replace, remove and centre the editor background using real files in a
// temporary folder, while the harness's probes decide whether a picture or PDF counts as readable.
// An import checks the source, copies it into the backgrounds folder, points the setting at the
// copy and clears away the earlier one. Results are therefore checked in the folder listing, in
// the live property and in the stored setting. The fixture configures the harness before it makes
// the store, and most tests build their own fixture so that copies and probe calls start from
// nothing.
struct BackgroundFixture {
  // Members are destroyed in reverse order, so declaring the folder first keeps it in place until
  // the store and the harness are gone.
  platform::TemporaryFolder temp;
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;

  BackgroundFixture() {
    harness.supportDirectory = temp.child("support");
    harness.imageProbe->acceptAll();
    store = harness.make();
  }

  std::string folder() const { return temp.child("support/EditorBackgrounds"); }
  // A source file in the writer's own folder.
  std::string source(const std::string& name, const std::string& bytes = "pixels") const {
    writeWholeFile(temp.child(name), bytes);
    return temp.child(name);
  }
  std::vector<std::string> copies() const {
    // The fixture does not create the backgrounds folder, so before a first import it may be
    // absent. That case counts as no copies.
    return access(folder().c_str(), F_OK) == 0 ? folderEntries(folder()) : std::vector<std::string>{};
  }
  std::optional<std::string> storedPath() const {
    return harness.defaults.string(store_keys::kEditorBackgroundImagePath);
  }
};

TEST(EditorBackground, ImportingCopiesTheSourceUnderANewName) {
  struct Case {
    const char* name;
    std::string sourceName;
    std::string extension;
    bool imageChecked;
  };
  const std::vector<Case> cases = {
      {"a capital extension is lower-cased", "Photo.PNG", "png", true},
      {"no extension gives \"image\"", "photo", "image", true},
      {"an extension that is not UTF-8 gives \"image\", which the setting can store", "photo.\xE9", "image", true},
      {"an animated GIF is checked as an image", "loop.gif", "gif", true},
      {"a video skips the image check", "waves.MOV", "mov", false},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the expected numbers small and exact: one copy in the
    // folder, and one or no image probe.
    BackgroundFixture fixture;
    const std::string source = fixture.source(c.sourceName, "bytes of " + c.sourceName);
    EXPECT_TRUE(fixture.store->importEditorBackground(source)) << c.name;
    const auto copies = fixture.copies();
    // This has to stop the test on failure, because front() below must not be called on an empty
    // list.
    ASSERT_EQ(copies.size(), 1u) << c.name;
    // The whole name must match, so nothing of the source name but its extension may remain:
    // "Photo.PNG" becomes "editor-background-", five groups of capital hex digits, then ".png".
    EXPECT_TRUE(std::regex_match(copies.front(), std::regex("editor-background-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                            "[0-9A-F]{4}-[0-9A-F]{12}\\." + c.extension)))
        << c.name << ": " << copies.front();
    const std::string copy = fixture.folder() + "/" + copies.front();
    EXPECT_EQ(platform::readWholeFile(copy), "bytes of " + c.sourceName) << c.name;
    EXPECT_EQ(fixture.store->editorBackgroundImagePath.peek(), copy) << c.name;
    EXPECT_EQ(fixture.storedPath(), copy) << c.name;
    EXPECT_EQ(fixture.store->statusMessage.peek(), u"Editor background updated.") << c.name;
    // The probe accepts everything, so a needless check of a video would not make the import fail.
    // Only the list of probed paths shows that it was skipped.
    EXPECT_EQ(fixture.harness.imageProbe->probedPaths().size(), c.imageChecked ? 1u : 0u) << c.name;
    EXPECT_TRUE(platform::readWholeFile(source).size() > 0) << c.name << ": the writer's file stays";
  }
}

TEST(EditorBackground, APdfIsCheckedByThePdfProbe) {
  BackgroundFixture fixture;
  const std::string pdf = fixture.source("page.pdf", "%PDF-1.4");
  EXPECT_FALSE(fixture.store->importEditorBackground(pdf)) << "a PDF that does not open";
  EXPECT_EQ(fixture.store->statusMessage.peek(), u"That background could not be opened.");
  // The path marked readable is the source's own, so the import must probe the source and not a
  // copy. The bytes are the same in both attempts; only the probe's answer changes.
  fixture.harness.pdfProbe->markReadable(pdf);
  EXPECT_TRUE(fixture.store->importEditorBackground(pdf));
  EXPECT_TRUE(fixture.harness.imageProbe->probedPaths().empty());
  // Two attempts leave one copy, so the refused one left nothing behind.
  EXPECT_EQ(fixture.copies().size(), 1u);
}

TEST(EditorBackground, ThePanelOffersImagesPdfGifAndVideosAndImportsOnTheNextTurn) {
  BackgroundFixture fixture;
  const std::string source = fixture.source("clip.webm");
  // The answer is set before the panel is asked for, and the store gets it without any user.
  fixture.harness.dialogs.answerOpenPanel({source});
  fixture.store->chooseEditorBackground();
  const auto& panel = fixture.harness.dialogs.openPanels().front();
  EXPECT_TRUE(panel.title.empty());
  EXPECT_TRUE(panel.canChooseFiles);
  EXPECT_FALSE(panel.canChooseDirectories);
  EXPECT_FALSE(panel.allowsMultipleSelection);
  // All kinds are offered in a single group, so images, PDFs and videos can be picked without
  // changing a filter. The loop below checks that the listed extensions are included and allows
  // others.
  ASSERT_EQ(panel.allowedTypes.size(), 1u);
  const auto& offered = panel.allowedTypes.front().extensions;
  for (const char* extension : {"png", "jpg", "pdf", "gif", "mp4", "m4v", "mov", "webm", "ogv", "ogg"}) {
    EXPECT_NE(std::find(offered.begin(), offered.end(), extension), offered.end()) << extension;
  }
  EXPECT_FALSE(fixture.store->editorBackgroundImagePath.peek()) << "the copy waits for the next turn";
  // Choosing only queues the import. Running the queue makes the copy and sets the property.
  fixture.harness.queue.runUntilIdle();
  EXPECT_TRUE(fixture.store->editorBackgroundImagePath.peek());
  EXPECT_EQ(fixture.copies().size(), 1u);
}

TEST(EditorBackground, ALinkedSourceIsCopiedAsAFileOfItsOwn) {
  // A relative link copied as a link would point nowhere from the backgrounds folder, and an
  // absolute one would break when the writer moves the picture.
  BackgroundFixture fixture;
  ASSERT_EQ(::mkdir(fixture.temp.child("pictures").c_str(), 0700), 0);
  writeWholeFile(fixture.temp.child("pictures/sea.png"), "waves");
  const std::string link = fixture.temp.child("sea.png");
  // The link's text is relative and resolves from the folder that holds the link, here the
  // temporary folder itself.
  ASSERT_EQ(::symlink("pictures/sea.png", link.c_str()), 0);

  ASSERT_TRUE(fixture.store->importEditorBackground(link));
  ASSERT_EQ(fixture.copies().size(), 1u);
  const std::string copy = fixture.folder() + "/" + fixture.copies().front();
  struct stat status {};
  // lstat looks at the entry itself. stat would follow a link and report a regular file in either
  // case.
  ASSERT_EQ(::lstat(copy.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode)) << "the copy is a file, not a link";
  ASSERT_EQ(::unlink(fixture.temp.child("pictures/sea.png").c_str()), 0);
  EXPECT_EQ(platform::readWholeFile(copy), "waves") << "the copy outlives the writer's file";
}

TEST(EditorBackground, ImportingAgainLeavesOnlyTheNewerCopy) {
  BackgroundFixture fixture;
  const std::string source = fixture.source("photo.jpg");
  ASSERT_TRUE(fixture.store->importEditorBackground(source));
  const auto first = fixture.store->editorBackgroundImagePath.peek();
  ASSERT_TRUE(fixture.store->importEditorBackground(source));
  const auto second = fixture.store->editorBackgroundImagePath.peek();
  // The same source imported twice must get two different paths, so the setting changes visibly
  // even when the writer picks the same file again.
  EXPECT_NE(first, second);
  ASSERT_EQ(fixture.copies().size(), 1u);
  EXPECT_EQ(fixture.folder() + "/" + fixture.copies().front(), *second);
}

TEST(EditorBackground, AFailedImportKeepsTheCurrentBackground) {
  BackgroundFixture fixture;
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("old.png")));
  const auto current = fixture.store->editorBackgroundImagePath.peek();

  // A probe that has been told to accept nothing refuses every image. It is put in the harness
  // before a second store is made, since the first store was made with the accepting one.
  fixture.harness.imageProbe = std::make_shared<platform::FakeImageProbe>();
  auto fresh = fixture.harness.make();
  fresh->editorBackgroundImagePath.set(current);
  EXPECT_FALSE(fresh->importEditorBackground(fixture.source("broken.png"))) << "not an image";
  EXPECT_EQ(fresh->statusMessage.peek(), u"That background could not be opened.");
  // A video skips the image check, so this refusal must come from the missing file and not from
  // the probe.
  EXPECT_FALSE(fresh->importEditorBackground(fixture.temp.child("missing.mp4"))) << "no file";
  EXPECT_FALSE(fresh->importEditorBackground(fixture.temp.path())) << "a folder is no background";
  EXPECT_EQ(fresh->editorBackgroundImagePath.peek(), current);
  // One copy means that the failed imports neither deleted the current background nor left partial
  // files.
  EXPECT_EQ(fixture.copies().size(), 1u);

  // A support folder that cannot hold the backgrounds folder.
  BackgroundFixture blocked;
  // With a regular file at the support path, no folder can be created below it. The clip skips the
  // image check, so the import gets as far as saving and reports a different message from an
  // unreadable source.
  writeWholeFile(blocked.temp.child("support"), "a file where the folder should be");
  EXPECT_FALSE(blocked.store->importEditorBackground(blocked.source("clip.mp4")));
  EXPECT_EQ(blocked.store->statusMessage.peek(), u"Editor background could not be saved.");
  EXPECT_FALSE(blocked.store->editorBackgroundImagePath.peek());
}

TEST(EditorBackground, RemovingClearsTheSettingAndEveryCopy) {
  BackgroundFixture fixture;
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("photo.png")));
  // The setting does not name this file, but it carries the prefix of the store's copies and must
  // go too. The notes file lacks the prefix and must stay.
  writeWholeFile(fixture.folder() + "/editor-background-stale.png", "left over");
  writeWholeFile(fixture.folder() + "/notes.txt", "not ours");
  fixture.store->removeEditorBackground();
  EXPECT_FALSE(fixture.store->editorBackgroundImagePath.peek());
  EXPECT_FALSE(fixture.storedPath());
  EXPECT_EQ(fixture.copies(), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(fixture.store->statusMessage.peek(), u"Editor background removed.");

  // With nothing set it still removes the key and reports.
  fixture.harness.defaults.writes.clear();
  // The message is emptied first, so that finding it again proves the second removal reported as
  // well.
  fixture.store->statusMessage.set(u"");
  fixture.store->removeEditorBackground();
  ASSERT_FALSE(fixture.harness.defaults.writes.empty());
  EXPECT_EQ(fixture.harness.defaults.writes.back().key, store_keys::kEditorBackgroundImagePath);
  // A recorded write without a value stands for removing the key.
  EXPECT_FALSE(fixture.harness.defaults.writes.back().value);
  EXPECT_EQ(fixture.store->statusMessage.peek(), u"Editor background removed.");
}

TEST(EditorBackground, APathOutsideTheFolderIsNeverDeleted) {
  // Hand-edited settings: climbing out with "..", a sibling folder whose name starts alike, and a
  // link inside the folder that points outside.
  BackgroundFixture fixture;
  platform::TemporaryFolder outside;
  // As text this path begins with the backgrounds folder, but it resolves to "support/victim.png".
  // Comparing prefixes without resolving ".." would take it for a copy.
  const std::string climbing = fixture.folder() + "/../victim.png";
  // The folder's path is a prefix of this one as well, unless the comparison includes the
  // separating slash. The file name also has the prefix used for copies, so the name alone cannot
  // protect it.
  const std::string sibling = fixture.temp.child("support/EditorBackgrounds-x/editor-background-victim.png");
  const std::string linked = fixture.folder() + "/editor-background-link.png";
  ASSERT_EQ(::mkdir(fixture.temp.child("support").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(fixture.folder().c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(fixture.temp.child("support/EditorBackgrounds-x").c_str(), 0700), 0);
  writeWholeFile(fixture.temp.child("support/victim.png"), "keep");
  writeWholeFile(sibling, "keep");
  writeWholeFile(outside.child("target.png"), "keep");
  ASSERT_EQ(::symlink(outside.child("target.png").c_str(), linked.c_str()), 0);

  for (const std::string& tampered : {climbing, sibling, linked}) {
    StoreHarness harness;
    harness.supportDirectory = fixture.temp.child("support");
    harness.imageProbe->acceptAll();
    harness.defaults.setString(store_keys::kEditorBackgroundImagePath, tampered);
    auto store = harness.make();
    // The store must really have taken up the tampered path, or the steps below would prove
    // nothing.
    ASSERT_EQ(store->editorBackgroundImagePath.peek(), tampered);
    ASSERT_TRUE(store->importEditorBackground(fixture.source("new.png"))) << tampered;
    // The import has just replaced the setting with its own copy. Putting the tampered path back
    // tests removal as well as replacement.
    store->editorBackgroundImagePath.set(tampered);
    store->removeEditorBackground();
  }
  EXPECT_EQ(platform::readWholeFile(fixture.temp.child("support/victim.png")), "keep");
  EXPECT_EQ(platform::readWholeFile(sibling), "keep");
  EXPECT_EQ(platform::readWholeFile(outside.child("target.png")), "keep") << "a link is removed, not its target";
  EXPECT_TRUE(fixture.copies().empty());
}

TEST(EditorBackground, CentringWritesBothKeysEvenWhenAlreadyCentred) {
  BackgroundFixture fixture;
  auto& store = *fixture.store;
  platform::ChangeRecorder recorder(store.registrar());
  fixture.harness.defaults.writes.clear();
  // Both offsets are already 0, so no change is announced, yet each key must be written once with
  // 0.0.
  store.centerEditorBackground();
  EXPECT_FALSE(recorder.changed("editorBackgroundOffsetX"));
  EXPECT_FALSE(recorder.changed("editorBackgroundOffsetY"));
  EXPECT_EQ(fixture.harness.defaults.writesOf(store_keys::kEditorBackgroundOffsetX), std::vector<nlohmann::json>{0.0});
  EXPECT_EQ(fixture.harness.defaults.writesOf(store_keys::kEditorBackgroundOffsetY), std::vector<nlohmann::json>{0.0});
  EXPECT_EQ(store.statusMessage.peek(), u"Editor background centered.");

  store.editorBackgroundOffsetX.set(40);
  store.editorBackgroundOffsetY.set(-3);
  store.centerEditorBackground();
  EXPECT_EQ(store.editorBackgroundOffsetX.peek(), 0);
  EXPECT_EQ(store.editorBackgroundOffsetY.peek(), 0);
}

}  // namespace
}  // namespace wrenloft
