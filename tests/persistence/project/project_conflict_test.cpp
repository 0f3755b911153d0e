// The on-disk conflict test as the explicit save and the project autosave meet it.

#include <filesystem>

#include <gtest/gtest.h>

#include "persistence/project_file_save.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

using testing::Machine;
using testing::World;

// What lies at the project path when the write begins. The values lastSeen, ignored and foreign
// put the same kind of file there and differ only in what the store remembers of its revision.
enum class Disk { none, undecodable, noSync, thisDevice, lastSeen, ignored, foreign, tooLarge };
// How the store's last-seen hashes relate to the local text: absent, equal to it, or taken from a
// different body.
enum class Memory { noHashes, unchangedSinceSeen, editedSinceSeen };
enum class Path { save, autosave };

// One row of the matrix; the name is added to the failure messages because all rows run inside one
// test.
struct Case {
  const char* name;
  Disk disk;
  Memory memory;
  bool conflict;
};

// A readable file with an unaccounted revision, or with no sync metadata, conflicts only when the
// hashes prove local edits. Absent hashes prove nothing, so the write goes ahead. An oversized
// file cannot be compared and is expected to conflict.
const Case kCases[] = {
    {"no file", Disk::none, Memory::editedSinceSeen, false},
    {"undecodable file", Disk::undecodable, Memory::editedSinceSeen, false},
    {"no sync metadata, changed on disk and edited here", Disk::noSync, Memory::editedSinceSeen, true},
    {"no sync metadata, no edits here", Disk::noSync, Memory::unchangedSinceSeen, false},
    {"no sync metadata, nothing known of what was read", Disk::noSync, Memory::noHashes, false},
    {"written by this machine", Disk::thisDevice, Memory::editedSinceSeen, false},
    {"revision last seen", Disk::lastSeen, Memory::editedSinceSeen, false},
    {"revision ignored by keeping this draft", Disk::ignored, Memory::editedSinceSeen, false},
    {"last-seen hashes absent", Disk::foreign, Memory::noHashes, false},
    {"no edits since the last seen revision", Disk::foreign, Memory::unchangedSinceSeen, false},
    {"edits since the last seen revision", Disk::foreign, Memory::editedSinceSeen, true},
    {"file too large to check", Disk::tooLarge, Memory::editedSinceSeen, true},
};

constexpr std::u16string_view kLocalBody = u"Local body, edited here.";

class ProjectConflictTest : public ::testing::TestWithParam<Path> {
 protected:
  // Sets the disk and the window's memory up as the case says; returns the foreign revision.
  platform::Uuid arrange(const Case& c, Machine& mac, WrenloftStore& store, const std::string& path) {
    const platform::Uuid foreignDevice = platform::Uuid::random();
    const platform::Uuid revision = platform::Uuid::random();
    const auto theirs = testing::makeDocument(u"Novel", u"Their body, written elsewhere.");
    switch (c.disk) {
      case Disk::none: break;
      case Disk::undecodable: platform::writeWholeFile(path, "{ not a project"); break;
      case Disk::noSync: testing::writeProject(path, testing::projectOf(theirs)); break;
      case Disk::thisDevice: testing::writeProject(path, testing::projectOf(theirs, testing::syncBy(theirs, mac.deviceID(), revision))); break;
      // These three write identical metadata from another device; the revision fields set further
      // down tell them apart.
      case Disk::lastSeen:
      case Disk::ignored:
      case Disk::foreign:
        testing::writeProject(path, testing::projectOf(theirs, testing::syncBy(theirs, foreignDevice, revision)));
        break;
      case Disk::tooLarge:
        platform::writeWholeFile(path, "{");
        std::filesystem::resize_file(path, 300ull * 1024 * 1024);  // sparse: takes no room
        break;
    }
    testing::showDocument(store, path, testing::makeDocument(u"Novel", std::u16string(kLocalBody)));
    // Outside the lastSeen case the store remembers a fresh random revision, so the one in the
    // file counts as unseen.
    store.handoffLastSeenRevisionID.set(c.disk == Disk::lastSeen ? revision : platform::Uuid::random());
    if (c.disk == Disk::ignored) store.handoffIgnoredRevisionIDs.set({revision});
    if (c.memory != Memory::noHashes) {
      // Hashing the local body itself means "no edits"; hashing any other text makes the local
      // body look edited. For the notes, the hash of empty text is stored, which leaves the body
      // to decide.
      store.handoffLastSeenBodyHash.set(
          sha256Hex(c.memory == Memory::unchangedSinceSeen ? kLocalBody : u"The body as last seen."));
      store.handoffLastSeenNotesHash.set(sha256Hex(u""));
    }
    return revision;
  }

  // Runs the write of the parameter's path; true when it reported a conflict.
  bool run(Machine& mac, WrenloftStore& store, const std::string& path) {
    // The two paths report a conflict differently: the explicit save throws to its caller, while
    // the autosave runs later from a queue and is judged by the status message it leaves.
    if (GetParam() == Path::save) {
      try {
        mac.persistence->saveProject(store, path);
        return false;
      } catch (const platform::Error& error) {
        // A platform error of another kind fails the test here and prints its own description.
        EXPECT_TRUE(isProjectSaveConflict(error)) << error.description();
        EXPECT_EQ(error.description(), kProjectSaveConflictDescription);
        return true;
      }
    }
    // The autosave is armed directly, without an edit, so the arranged body stays as it is.
    store.scheduleProjectAutosave(WrenloftStore::kProjectAutosaveDelay);
    mac.world.advance(WrenloftStore::kProjectAutosaveDelay);
    mac.settle();
    return store.statusMessage.peek().starts_with(u"Wrenloft project conflict");
  }
};

TEST_P(ProjectConflictTest, Matrix) {
  for (const auto& c : kCases) {
    // A new world for each row keeps files, alerts and remembered revisions from leaking into the
    // next one.
    World world;
    // This machine is not called Studio, so that name in the conflict message below cannot be its
    // own.
    Machine mac(world, "Attic");
    auto store = mac.open();
    const std::string path = world.path("Novel.wrenloft");
    arrange(c, mac, *store, path);
    // The oversized file is not read into memory; its size is compared instead.
    const std::string before = testing::fileExists(path) && c.disk != Disk::tooLarge ? platform::readWholeFile(path) : "";

    const bool conflict = run(mac, *store, path);

    EXPECT_EQ(conflict, c.conflict) << c.name;
    // Neither outcome raises an alert: a conflict shows through the prompt and the status message.
    EXPECT_TRUE(mac.dialogs.alerts().empty()) << c.name;
    // Without a conflict the local body replaces whatever was there, even an undecodable file, and
    // the store adopts the new revision.
    if (!c.conflict) {
      const auto written = testing::readProject(path);
      EXPECT_EQ(written.document.body, kLocalBody) << c.name;
      EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), written.sync->revisionID) << c.name;
      continue;
    }
    // No prompt is expected here, as there is no decoded project whose text could be offered.
    if (c.disk == Disk::tooLarge) {
      EXPECT_EQ(std::filesystem::file_size(path), 300ull * 1024 * 1024) << c.name;
      EXPECT_FALSE(store->pendingHandoffPrompt.peek()) << c.name;
      continue;
    }
    EXPECT_EQ(platform::readWholeFile(path), before) << c.name;
    const auto& prompt = store->pendingHandoffPrompt.peek();
    // A fatal check, since the lines after it dereference the prompt.
    ASSERT_TRUE(prompt) << c.name;
    EXPECT_TRUE(prompt->isConflict);
    EXPECT_EQ(prompt->sidecarURL, path);
    EXPECT_EQ(prompt->sidecar.body, u"Their body, written elsewhere.");
    EXPECT_EQ(prompt->sidecar.sourceDocumentFilename, u"Novel.wrenloft");
    // A file without sync metadata names no device, so the message speaks of another program
    // instead.
    EXPECT_EQ(store->statusMessage.peek(), c.disk == Disk::noSync ? u"Wrenloft project conflict from another program."
                                                                   : u"Wrenloft project conflict from Studio · Mac14,2.");
    EXPECT_EQ(store->document.peek().body, kLocalBody) << "the local draft stays";
  }
}

// Runs the whole matrix once per path and gives the two runs readable names in place of index
// numbers.
INSTANTIATE_TEST_SUITE_P(SaveAndAutosave, ProjectConflictTest, ::testing::Values(Path::save, Path::autosave),
                         [](const auto& info) { return info.param == Path::save ? "Save" : "Autosave"; });

}  // namespace
}  // namespace wrenloft
