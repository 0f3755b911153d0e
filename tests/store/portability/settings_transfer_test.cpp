// Export and import of the "Wrenloft Config" folder through the panels, in temporary folders.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"
#include "store/core/store_test_support.h"
#include "store/settings_portability.h"
#include "store/store_keys.h"

namespace wrenloft {
namespace {

using platform::folderEntries;
using platform::readWholeFile;
using platform::writeWholeFile;
using testing::StoreHarness;

// Members are destroyed in reverse order, so the token goes before the store and the notification
// centre it came from, and the temporary folder outlives everything that writes into it. The
// observer captures this, so a fixture must stay where it was constructed.
struct TransferFixture {
  platform::TemporaryFolder temp;
  StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
  int shortcutAnnouncements = 0;
  platform::NotificationToken token;

  // The support directory and the accepting image probe are put into the harness before make(), so
  // the store is built with both. A test that wants another probe has to change the harness and
  // make the store again.
  TransferFixture() {
    harness.supportDirectory = temp.child("support");
    harness.imageProbe->acceptAll();
    store = harness.make();
    // The observation is tied to the address of the store built here. A test that puts another
    // store into the fixture cannot rely on shortcutAnnouncements.
    token = harness.notifications.observe(std::string(kKeyboardShortcutsChangedNotification), store.get(),
                                          [this](const platform::Notification&) { ++shortcutAnnouncements; });
  }

  // The contents repeat the name, so source("first.png") holds "bytes of first.png" and a later
  // read of a copy tells which picture it came from.
  std::string source(const std::string& name) const {
    writeWholeFile(temp.child(name), "bytes of " + name);
    return temp.child(name);
  }

  // The panel's answer is queued before the export is asked for, because nobody is there to answer
  // it afterwards. Draining the queue finishes the posted work, so the folder, the alerts and the
  // status can be checked as soon as this returns.
  void exportTo(const std::string& chosen) {
    harness.dialogs.answerSavePanel(chosen);
    store->exportPortableSettings();
    harness.queue.runUntilIdle();
  }

  // A settings folder named `folderName` holding `file` (and the named background, if any).
  std::string writeSettingsFolder(const std::string& folderName, const WrenloftPortableSettingsFile& file) const {
    const std::string folder = temp.child(folderName);
    ::mkdir(folder.c_str(), 0700);
    // Only the settings file is written here. The background is no more than a name inside it, so
    // a test that wants the picture beside it writes that file into the returned folder, and a
    // test that wants it missing leaves it out.
    writeWholeFile(folder + "/Wrenloft Settings.json", encodePortableSettingsFile(file));
    return folder;
  }

  // An import asks twice: the open panel takes `chosen`, which may be the folder or the settings
  // file in it, and the confirmation takes `answer`. Both answers have to be ready before the
  // call; the default one accepts.
  void importFrom(const std::string& chosen, const std::string& answer = "Import Settings") {
    harness.dialogs.answerOpenPanel({chosen});
    harness.dialogs.chooseButton(answer);
    store->importPortableSettings();
    harness.queue.runUntilIdle();
  }

  // The confirmation of an import is counted too: an import that succeeds leaves one alert and a
  // refused one leaves two. An export asks for no confirmation, so a single alert there is its
  // failure.
  const std::vector<platform::AlertRequest>& alerts() const { return harness.dialogs.alerts(); }
};

// The name typed in the save panel only picks the parent folder: choosing "Backup" writes into
// "Wrenloft Config" beside it.
TEST(SettingsTransfer, ExportAlwaysWritesAWrenloftConfigFolder) {
  TransferFixture fixture;
  fixture.exportTo(fixture.temp.child("Backup"));

  const auto& panel = fixture.harness.dialogs.savePanels().front();
  EXPECT_EQ(panel.title, "Export Wrenloft Config");
  EXPECT_EQ(panel.prompt, "Export");
  EXPECT_EQ(panel.proposedName, "Wrenloft Config");
  EXPECT_NE(access(fixture.temp.child("Backup").c_str(), F_OK), 0) << "nothing under the typed name";
  const std::string folder = fixture.temp.child("Wrenloft Config");
  // Without a background the settings file is the sole entry, so this also shows that no temporary
  // file is left behind.
  EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"Wrenloft Settings.json"});
  const auto written = decodePortableSettingsFile(readWholeFile(folder + "/Wrenloft Settings.json"));
  // Comparing the decoded file with a freshly made one checks the whole round trip through the
  // text, including the absent background name.
  EXPECT_EQ(written, fixture.store->makePortableSettingsFile(std::nullopt));
  // The number is pinned on purpose of the format: a shortcut entry that is added to or dropped
  // from the exported map shows up here.
  EXPECT_EQ(written.keyboardShortcuts.size(), 41u);
  EXPECT_EQ(fixture.store->statusMessage.peek(), u"Wrenloft Config exported.");
}

// Every export goes to the same folder, so each step starts with the picture of the step before. A
// picture under another extension has to be removed, or the folder would collect one per type.
TEST(SettingsTransfer, ExportKeepsOneBackgroundCopyOfTheCurrentType) {
  TransferFixture fixture;
  const std::string config = fixture.temp.child("Wrenloft Config");
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("first.png")));
  fixture.exportTo(config);
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("second.JPG")));
  fixture.exportTo(config);
  // The extension is lower-cased on the way, so second.JPG becomes .jpg, and the .png of the first
  // export is gone. The settings file must carry the same lower-cased name, or an import would not
  // find the picture.
  EXPECT_EQ(folderEntries(config), (std::vector<std::string>{"Wrenloft Background.jpg", "Wrenloft Settings.json"}));
  EXPECT_EQ(readWholeFile(config + "/Wrenloft Background.jpg"), "bytes of second.JPG");
  EXPECT_EQ(decodePortableSettingsFile(readWholeFile(config + "/Wrenloft Settings.json")).editorBackgroundImageFileName,
            "Wrenloft Background.jpg");

  // A source without an extension still needs a file name, and gets .image in its place.
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("third")));
  fixture.exportTo(config);
  EXPECT_EQ(folderEntries(config), (std::vector<std::string>{"Wrenloft Background.image", "Wrenloft Settings.json"}));

  // An extension that is not UTF-8 could not be named in the settings file.
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("fourth.\xE9")));
  fixture.exportTo(config);
  EXPECT_EQ(folderEntries(config), (std::vector<std::string>{"Wrenloft Background.image", "Wrenloft Settings.json"}));
  // The byte E9 at the end of a string is not valid UTF-8, so this export falls back to .image
  // like the one before. The listing is therefore the same for both, and only the contents prove
  // that the third picture was replaced.
  EXPECT_EQ(readWholeFile(config + "/Wrenloft Background.image"), "bytes of fourth.\xE9");
}

TEST(SettingsTransfer, ExportCopiesALinkedBackgroundAsAFile) {
  // A background an older build kept as a link: the folder carried to another machine must hold
  // the picture itself, not a link to a path of this one.
  TransferFixture fixture;
  const std::string backgrounds = fixture.temp.child("support/EditorBackgrounds");
  // Both folders are made by hand, and these asserts hold only as long as building a store creates
  // neither of them.
  ASSERT_EQ(::mkdir(fixture.temp.child("support").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(backgrounds.c_str(), 0700), 0);
  const std::string link = backgrounds + "/editor-background-linked.png";
  ASSERT_EQ(::symlink(fixture.source("sea.png").c_str(), link.c_str()), 0);
  // Setting the path directly goes round importEditorBackground, so the store points at the link
  // itself when the export starts.
  fixture.store->editorBackgroundImagePath.set(link);

  const std::string config = fixture.temp.child("Wrenloft Config");
  fixture.exportTo(config);
  struct stat status {};
  // lstat describes the entry itself. A plain stat would follow a link and report a regular file
  // even if the export had copied the link.
  ASSERT_EQ(::lstat((config + "/Wrenloft Background.png").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(readWholeFile(config + "/Wrenloft Background.png"), "bytes of sea.png");
}

// The clash is with the fixed folder name, not with the typed one: "Backup" is free, but the
// export goes to "Wrenloft Config", where a plain file stands. That file must keep its contents,
// and the status must not claim success.
TEST(SettingsTransfer, ExportOntoAFileNamedLikeTheFolderFails) {
  TransferFixture fixture;
  writeWholeFile(fixture.temp.child("Wrenloft Config"), "mine");
  fixture.exportTo(fixture.temp.child("Backup"));
  ASSERT_EQ(fixture.alerts().size(), 1u);
  EXPECT_EQ(fixture.alerts().front().message, "Could Not Export Settings");
  EXPECT_EQ(fixture.alerts().front().informativeText,
            "Wrenloft Config could not be created because a file already exists at that location.");
  EXPECT_EQ(readWholeFile(fixture.temp.child("Wrenloft Config")), "mine");
  EXPECT_NE(fixture.store->statusMessage.peek(), u"Wrenloft Config exported.");
}

// Most values are chosen outside their range or in a form the store does not keep, so that the
// result differs from the file: opacity 0.5 becomes 0.72, a countdown of 0 minutes becomes 1 and a
// pane width of 100 becomes 320.
TEST(SettingsTransfer, ImportAppliesEverySettingWithinItsRange) {
  TransferFixture fixture;
  // The file starts from the store's own settings, so it is complete and only the fields changed
  // below differ.
  WrenloftPortableSettingsFile file = fixture.store->makePortableSettingsFile(std::nullopt);
  file.appearance.windowOpacity = 0.5;
  file.appearance.appearanceMode = AppAppearanceMode::dark;
  file.editor.countdownDurationMinutes = 0;
  file.editor.editorFontChoice = EditorFontChoice::builtIn(EditorFontChoice::Kind::palatino);
  file.panes.notesPaneWidth = 100;
  file.writingTools.lastWritingReviewTool = WritingReviewTool::lineEdit;
  file.keyboardShortcuts["writeAnywhere"] = {u"K", {ShortcutModifier::control, ShortcutModifier::option}};
  const std::string folder = fixture.writeSettingsFolder("Carried Over", file);
  // Clearing the log leaves only the writes of the import, which the counts of saved values below
  // depend on.
  fixture.harness.defaults.writes.clear();

  fixture.importFrom(folder + "/Wrenloft Settings.json");

  const auto& panel = fixture.harness.dialogs.openPanels().front();
  EXPECT_EQ(panel.title, "Import Wrenloft Config");
  EXPECT_EQ(panel.prompt, "Import");
  EXPECT_EQ(panel.message, "Choose the Wrenloft Settings.json file inside a Wrenloft Config folder.");
  // A second alert would be an error, so the count is checked before the settings are.
  ASSERT_EQ(fixture.alerts().size(), 1u) << "only the confirmation";
  EXPECT_EQ(fixture.alerts().front().message, "Import Wrenloft Config?");

  auto& store = *fixture.store;
  EXPECT_EQ(store.windowOpacity.peek(), 0.72);
  EXPECT_EQ(store.countdownDurationMinutes.peek(), 1);
  // The remaining time follows the clamped duration and not the file: 0 minutes becomes 1, which
  // gives 60 seconds.
  EXPECT_EQ(store.countdownRemainingSeconds.peek(), 60);
  EXPECT_EQ(store.editorFontChoice.peek(), EditorFontChoice::builtIn(EditorFontChoice::Kind::palatino));
  EXPECT_EQ(store.notesPaneWidth.peek(), 320);
  // The value saved to the defaults is the clamped one. Saving the 100 from the file would bring
  // the bad width back at the next start.
  EXPECT_EQ(fixture.harness.defaults.writesOf(store_keys::kNotesPaneWidth).back(), nlohmann::json(320.0));
  // lineEdit is not kept as the last review tool: it reads back as repeats.
  EXPECT_EQ(store.lastWritingReviewTool.peek(), WritingReviewTool::repeats);
  // The key is normalised like a recorded one, so "K" in the file is stored as "k".
  EXPECT_EQ(store.keyboardShortcuts.peek().at(AppShortcutAction::writeAnywhere),
            (AppKeyBinding{u"k", {ShortcutModifier::control, ShortcutModifier::option}}));
  // The map is saved once as a whole and announced once, however many bindings it holds.
  EXPECT_EQ(fixture.harness.defaults.writesOf(store_keys::kKeyboardShortcuts).size(), 1u);
  EXPECT_EQ(fixture.shortcutAnnouncements, 1) << "the hot key follows the imported binding at once";
  EXPECT_EQ(fixture.harness.appliedAppearances.back(), AppAppearanceMode::dark);
  EXPECT_EQ(store.statusMessage.peek(), u"Wrenloft Config imported.");

  // The upper ends of the ranges.
  file.editor.countdownDurationMinutes = 500;
  file.appearance.windowOpacity = 3;
  // The same struct is applied directly here, without panels or a queue to drain, since only the
  // limits matter: 500 minutes becomes 240 and an opacity of 3 becomes 1.
  store.applyPortableSettings(file, std::nullopt);
  EXPECT_EQ(store.countdownDurationMinutes.peek(), 240);
  EXPECT_EQ(store.windowOpacity.peek(), 1);
}

TEST(SettingsTransfer, ImportReplacesOrRemovesTheBackground) {
  TransferFixture fixture;
  ASSERT_TRUE(fixture.store->importEditorBackground(fixture.source("old.png")));
  // The argument is only the name recorded in the file; the store's current picture, old.png,
  // plays no part in it.
  WrenloftPortableSettingsFile file = fixture.store->makePortableSettingsFile("Wrenloft Background.gif");
  const std::string folder = fixture.writeSettingsFolder("With Background", file);
  writeWholeFile(folder + "/Wrenloft Background.gif", "animated");
  // The folder itself is chosen this time, where the test above chose the file inside it.
  fixture.importFrom(folder);
  ASSERT_TRUE(fixture.store->editorBackgroundImagePath.peek());
  EXPECT_EQ(readWholeFile(*fixture.store->editorBackgroundImagePath.peek()), "animated");
  // One entry means that the copy of old.png was deleted when the new picture took its place.
  EXPECT_EQ(folderEntries(fixture.temp.child("support/EditorBackgrounds")).size(), 1u);

  // An export without a background removes the current one.
  file.editorBackgroundImageFileName.reset();
  // A missing name is an instruction and not a gap: it clears the path and deletes the stored
  // copy, so the folder ends up empty.
  fixture.importFrom(fixture.writeSettingsFolder("Without Background", file));
  EXPECT_FALSE(fixture.store->editorBackgroundImagePath.peek());
  EXPECT_TRUE(folderEntries(fixture.temp.child("support/EditorBackgrounds")).empty());
  EXPECT_EQ(fixture.store->statusMessage.peek(), u"Wrenloft Config imported.");
}

TEST(SettingsTransfer, ABackgroundThatFailsKeepsItsOwnMessage) {
  TransferFixture fixture;
  fixture.harness.imageProbe = std::make_shared<platform::FakeImageProbe>();  // opens nothing
  // The fixture's first store was built with the probe that accepts everything, so a new store is
  // made to pick up this one.
  fixture.store = fixture.harness.make();
  WrenloftPortableSettingsFile file = fixture.store->makePortableSettingsFile("Wrenloft Background.png");
  // 30 differs from the starting size of 18, so the check below can tell that the settings went in
  // although the picture did not.
  file.editor.editorFontSize = 30;
  const std::string folder = fixture.writeSettingsFolder("Broken Background", file);
  writeWholeFile(folder + "/Wrenloft Background.png", "not an image");
  fixture.importFrom(folder);
  EXPECT_EQ(fixture.store->editorFontSize.peek(), 30) << "the settings are applied";
  EXPECT_FALSE(fixture.store->editorBackgroundImagePath.peek());
  // The failure of the background is what stays in the status; the usual "Wrenloft Config
  // imported." must not overwrite it.
  EXPECT_EQ(fixture.store->statusMessage.peek(), u"That background could not be opened.");
}

// The folder has to be checked as a whole before the first setting is applied. If settings were
// applied while the check was still going on, a late refusal would leave the store half changed.
TEST(SettingsTransfer, ARefusedFolderChangesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> backgroundName;
    std::string settingsText;  // empty: the encoded file
    // Left empty, the informative text is not compared, and only the alert's title is.
    std::string expectedAlert;
  };
  // The name is put in front of this as it stands, so an empty one gives "expected , but that
  // background image was not in the folder."
  const std::string missing = ", but that background image was not in the folder.";
  const std::vector<Case> cases = {
      {"a name climbing out of the folder", "../x", "", "The settings file expected ../x" + missing},
      {"an empty name", "", "", "The settings file expected " + missing},
      {"a name absent from the folder", "Wrenloft Background.png", "",
       "The settings file expected Wrenloft Background.png" + missing},
      {"a file that does not decode", std::nullopt, "{\"schemaVersion\": 1}", ""},
  };
  for (const Case& c : cases) {
    TransferFixture fixture;
    // "../x" seen from the Config folder is this very file. It exists, so the refusal must come
    // from the name and not from a failed lookup.
    writeWholeFile(fixture.temp.child("x"), "outside the folder");
    WrenloftPortableSettingsFile file = fixture.store->makePortableSettingsFile(c.backgroundName);
    // The starting size is 18, so a setting applied too early would show as 40.
    file.editor.editorFontSize = 40;
    file.appearance.appearanceMode = AppAppearanceMode::light;
    const std::string folder = fixture.writeSettingsFolder("Config", file);
    // This replaces the good file written just above, so the case differs from the others only in
    // its text.
    if (!c.settingsText.empty()) writeWholeFile(folder + "/Wrenloft Settings.json", c.settingsText);
    fixture.harness.defaults.writes.clear();
    const std::u16string statusBefore = fixture.store->statusMessage.peek();

    fixture.importFrom(folder);

    // The confirmation comes first and the error second: the refusal is reported after the user
    // has agreed to the import.
    ASSERT_EQ(fixture.alerts().size(), 2u) << c.name;
    EXPECT_EQ(fixture.alerts().back().message, "Could Not Import Settings") << c.name;
    if (!c.expectedAlert.empty()) {
      EXPECT_EQ(fixture.alerts().back().informativeText, c.expectedAlert) << c.name;
    }
    // Nothing may reach the defaults either, or the refused settings would turn up at the next
    // start.
    EXPECT_TRUE(fixture.harness.defaults.writes.empty()) << c.name;
    EXPECT_EQ(fixture.store->editorFontSize.peek(), 18) << c.name;
    EXPECT_EQ(fixture.store->statusMessage.peek(), statusBefore) << c.name;
    EXPECT_EQ(fixture.shortcutAnnouncements, 0) << c.name;
  }
}

TEST(SettingsTransfer, CancellingTheConfirmationChangesNothing) {
  TransferFixture fixture;
  WrenloftPortableSettingsFile file = fixture.store->makePortableSettingsFile(std::nullopt);
  file.editor.editorFontSize = 40;
  const std::string folder = fixture.writeSettingsFolder("Config", file);
  fixture.harness.defaults.writes.clear();
  // The folder is a good one that would import, so the button alone is what stops it.
  fixture.importFrom(folder, "Cancel");
  EXPECT_TRUE(fixture.harness.defaults.writes.empty());
  EXPECT_EQ(fixture.store->editorFontSize.peek(), 18);
  EXPECT_EQ(fixture.shortcutAnnouncements, 0);
}

TEST(SettingsTransfer, ThePanelRefusesAChoiceOutsideASettingsFolder) {
  TransferFixture fixture;
  const std::string folder = fixture.writeSettingsFolder("Config", fixture.store->makePortableSettingsFile(std::nullopt));
  // The right name outside a folder that holds it is refused with the missing-file text, and the
  // panel stays open for the next choice.
  fixture.harness.dialogs.answerOpenPanel({fixture.temp.child("Elsewhere/Wrenloft Settings.json")});
  // The answers are taken in order: the refused path first, then this one. A panel that closed on
  // the refusal would never reach the second.
  fixture.harness.dialogs.answerOpenPanel({folder + "/Wrenloft Settings.json"});
  // Cancelling ends the import at the confirmation, whose appearance is all that is needed to show
  // that a choice got through.
  fixture.harness.dialogs.chooseButton("Cancel");
  fixture.store->importPortableSettings();
  fixture.harness.queue.runUntilIdle();
  EXPECT_EQ(fixture.harness.dialogs.refusals(),
            std::vector<std::string>{"The Wrenloft settings file was not found in that folder."});
  ASSERT_EQ(fixture.alerts().size(), 1u);
  EXPECT_EQ(fixture.alerts().front().message, "Import Wrenloft Config?") << "the second choice was taken";
  // The filter is taken from the recorded panel request and called directly. It has to let folders
  // through as well as the settings file, since either can be chosen.
  const auto& enabled = fixture.harness.dialogs.openPanels().front().isEnabled;
  EXPECT_TRUE(enabled(folder));
  EXPECT_TRUE(enabled(folder + "/Wrenloft Settings.json"));
  EXPECT_FALSE(enabled(fixture.temp.child("other.json")));
}

// The lookup depends on what is on disk and not on the folder's name: "Any Name" is accepted
// because it holds a regular file called Wrenloft Settings.json.
TEST(SettingsTransfer, TheFolderIsFoundFromWhatWasChosen) {
  platform::TemporaryFolder temp;
  const std::string withFile = temp.child("Any Name");
  const std::string withFolderInstead = temp.child("Odd");
  ::mkdir(withFile.c_str(), 0700);
  ::mkdir(withFolderInstead.c_str(), 0700);
  ::mkdir((withFolderInstead + "/Wrenloft Settings.json").c_str(), 0700);
  writeWholeFile(withFile + "/Wrenloft Settings.json", "{}");
  writeWholeFile(temp.child("Wrenloft Settings.json.bak"), "{}");
  auto& files = platform::localFileSystem();
  EXPECT_EQ(portableSettingsFolderURL(files, withFile), withFile);
  EXPECT_EQ(portableSettingsFolderURL(files, withFile + "/Wrenloft Settings.json"), withFile);
  // The extra "." must drop out, so that the same folder gives the same path however the choice
  // was spelled.
  EXPECT_EQ(portableSettingsFolderURL(files, withFile + "/./Wrenloft Settings.json"), withFile);
  EXPECT_EQ(portableSettingsFolderURL(files, withFolderInstead), std::nullopt) << "the settings entry is a folder";
  // The file exists, but its name only begins like the right one; the whole name has to match.
  EXPECT_EQ(portableSettingsFolderURL(files, temp.child("Wrenloft Settings.json.bak")), std::nullopt);
  EXPECT_EQ(portableSettingsFolderURL(files, temp.child("Nothing/Wrenloft Settings.json")), std::nullopt);

  // Only the last part of the path is replaced, and a path that already ends in the fixed name is
  // returned as it is, not nested once more. Neither path needs to exist.
  EXPECT_EQ(portableSettingsExportFolder("/home/w/Backup"), "/home/w/Wrenloft Config");
  EXPECT_EQ(portableSettingsExportFolder("/home/w/Wrenloft Config"), "/home/w/Wrenloft Config");

  // These names would lead to the folder itself, out of it or into a subfolder, so they cannot
  // name a picture lying directly inside.
  for (const char* name : {"", ".", "..", "../x", "a/b"}) EXPECT_FALSE(isPlainFileName(name)) << name;
  // The length is given because the literal would otherwise end at the zero byte and be read as
  // "a", which is a plain name.
  EXPECT_FALSE(isPlainFileName(std::string_view("a\0b", 3)));
  EXPECT_TRUE(isPlainFileName("Wrenloft Background.png"));
}

}  // namespace
}  // namespace wrenloft
