// What odd and hostile files on disk do to the application's readers and writers: each gives a
// clear error (the application's defaults, or the damaged file moved aside) without blocking,
// private text stays private beside its document, and a file name that is not UTF-8 survives a
// restored session.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include <gtest/gtest.h>

#include "model/handoff_sidecar.h"
#include "model/project_file.h"
#include "persistence/document_view_state.h"
#include "persistence/integration/store_service_fixture.h"
#include "persistence/project_file_save.h"
#include "persistence/project_persistence.h"
#include "persistence/sync_file_reader.h"
#include "platform/core/testing/log_capture.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/fs/temporary_files.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/settings/json_file_defaults.h"
#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;

// Drives the application's readers and writers over real temporary folders that hold over-deep
// JSON, FIFOs, a name with a stray Latin-1 byte and leftovers of a killed save, then checks
// statuses, log lines, permissions and folder listings. Stores come from the fixture's
// openSession, and sidecars and local copies are written through projects(). The fixture's clock
// starts at 2026-03-01 10:00:00 UTC, which is where the stamp 20260301-100000 in the expected file
// names comes from. Autosaves wait on the manual queue and executors, so a test calls advance
// before it reads an autosaved file back.
class FilesOnDiskTest : public testing::StoreServiceFixture {};

TEST_F(FilesOnDiskTest, HostileFilesGiveAClearErrorWithoutBlocking) {
  // Both strings are balanced, so the depth is what must be refused, not the syntax. A parser that
  // recursed once per level could run out of stack here instead of reporting the limit of 64
  // levels.
  const std::string deepDefaults = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string deepSidecar = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  // Stands in the damaged defaults, so the log check at the end of each case can tell whether a
  // message quoted the file.
  const std::string secret = "my secret chapter";
  enum class Place { defaults, sidecar, document };
  struct Case {
    const char* name;
    Place place;
    std::optional<std::string> contents;  // none: a FIFO nobody writes to
    std::string logged;
    SyncFileStatus sidecarStatus = SyncFileStatus::undecodable;
  };
  // With the limit of 200000 named in the expected log line, the loop adds 200001 zeros and the
  // closing piece one more. That makes 200002 values in about 400 KB, so the count trips the
  // reader and not the file size.
  std::string tinyValues = "[";
  for (std::size_t i = 0; i <= kSyncFileValueLimit; ++i) tinyValues += "0,";
  tinyValues += "0]";
  const std::vector<Case> cases = {
      {"defaults of 100,000 nested arrays", Place::defaults, deepDefaults,
       "Wrenloft defaults load failed: damaged file kept as defaults.json.damaged-20260301-100000 (The data is not "
       "valid JSON (it nests deeper than 64 levels))"},
      {"damaged defaults holding private text", Place::defaults, "{\"draft\": \"" + secret + "\xE9",
       "Wrenloft defaults load failed: damaged file kept as defaults.json.damaged-20260301-100000 (The data is not "
       "valid JSON (at byte "},
      {"a FIFO as the defaults file", Place::defaults, std::nullopt, "it is not a regular file"},
      {"a sidecar nested 1,000,000 deep", Place::sidecar, deepSidecar,
       "Wrenloft handoff sidecar check failed: \u201C.Draft.wrenloft-sync.json\u201D is not a valid draft-syncing "
       "sidecar: The data is not valid JSON (it nests deeper than 64 levels)"},
      {"a FIFO as the sidecar", Place::sidecar, std::nullopt,
       "Wrenloft handoff sidecar check failed: \u201C.Draft.wrenloft-sync.json\u201D is not a regular file.",
       SyncFileStatus::unreadable},
      // Far too many values to be a sidecar, but it might be one: it is left alone, like a file
      // past the size cap.
      {"a sidecar of more tiny values than any sidecar holds", Place::sidecar, tinyValues,
       "Wrenloft handoff sidecar check failed: The data holds more than 200000 values", SyncFileStatus::tooLarge},
      {"a FIFO as the document", Place::document, std::nullopt,
       "Wrenloft initial document open failed: Could not read \u201C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TemporaryFolder local;
    const std::string document = local.child("Draft.md");
    const std::string sidecar = local.child(".Draft.wrenloft-sync.json");
    const std::string defaultsFile = local.child("defaults.json");
    const std::string path = c.place == Place::defaults ? defaultsFile : c.place == Place::sidecar ? sidecar : document;
    // The document must not exist yet when it is to be the FIFO itself, because mkfifo fails on a
    // path that is already taken.
    if (c.place != Place::document) writeWholeFile(document, "Text on disk.");
    if (c.contents) {
      writeWholeFile(path, *c.contents);
    } else {
      // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
      // here. A reader that opened the path before checking what it is would hang the test instead
      // of failing it.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    platform::LogCapture log;

    switch (c.place) {
      case Place::defaults: {
        // The loader gets a manual clock set to the fixture's time, which fixes the suffix of the
        // moved file's name.
        platform::JsonFileDefaults loaded(defaultsFile, queue, platform::localFileSystem(),
                                          std::make_shared<platform::ManualWallClock>(wallClock.now()));
        EXPECT_TRUE(loaded.keys().empty()) << "the application's defaults";
        if (c.contents) {
          EXPECT_EQ(loaded.damagedFileCopy(), defaultsFile + ".damaged-20260301-100000");
          // The copy must hold the damaged bytes unchanged, including the lone 0xE9, since it is
          // what the user has left to recover from.
          EXPECT_EQ(readWholeFile(*loaded.damagedFileCopy()), *c.contents);
        } else {
          EXPECT_FALSE(loaded.isPersisting()) << "a FIFO is never replaced";
        }
        break;
      }
      case Place::sidecar: {
        const auto read = readSidecarForSync(platform::localFileSystem(), sidecar);
        EXPECT_EQ(read.status, c.sidecarStatus);
        // A refused sidecar must not stop the document beside it from opening, and it raises no
        // prompt.
        auto store = openSession(platform::Uuid::random(), document);
        EXPECT_EQ(store->currentEditorBody(), u"Text on disk.");
        EXPECT_FALSE(store->pendingHandoffPrompt.peek());
        // The verdict binds the writer as well: a sidecar reported as tooLarge keeps its bytes
        // even when this store writes its own.
        if (c.sidecarStatus == SyncFileStatus::tooLarge) {
          projects().writeHandoffSidecar(*store);
          EXPECT_EQ(readWholeFile(sidecar), *c.contents);
        }
        break;
      }
      case Place::document: {
        auto store = openSession(platform::Uuid::random(), document);
        EXPECT_EQ(store->statusMessage.peek(), u"Could not open “Draft.md”: it is not a regular file.");
        // A refused open leaves the store without a document path, and reading the saved body
        // gives nothing instead of waiting on the FIFO.
        EXPECT_FALSE(store->documentURL.peek());
        EXPECT_EQ(savedDocumentBodyText(document), std::nullopt);
        break;
      }
    }
    EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "no log line" : log.lines().back());
    // Finding "[[" would mean that a message quoted the nested input. The UTF-8 check matters for
    // the damaged defaults, whose 0xE9 would make a line invalid if it were copied into the log.
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
      EXPECT_EQ(line.find("[["), std::string::npos) << line;
      EXPECT_TRUE(platform::isValidUtf8(line)) << line;
    }
  }
}

TEST_F(FilesOnDiskTest, ThePrivateDocumentsSidecarAndLocalCopyArePrivate) {
  // Under this umask a file created with the usual 0666 ends up 0644, so the 0600 expected below
  // can't come from the environment: the writers have to restrict the files themselves.
  const mode_t previous = ::umask(022);
  const std::string document = folder.child("Private.md");
  writeWholeFile(document, "Private text.");
  ::chmod(document.c_str(), 0600);
  auto store = openSession(platform::Uuid::random(), document);
  store->handleEditorTextChange(u"Private text, and more of it.");
  projects().writeHandoffSidecar(*store);
  const std::string sidecar = folder.child(".Private.wrenloft-sync.json");
  ASSERT_EQ(decodeWrenloftJSON<WrenloftHandoffSidecarFile>(readWholeFile(sidecar)).body,
            u"Private text, and more of it.");
  EXPECT_EQ(platform::permissionBits(sidecar), 0600u);

  // Notes go into a second file beside the copied text, so both files need the permission check.
  auto withNotes = store->document.peek();
  withNotes.notes = u"Private notes.";
  store->document.set(withNotes);
  projects().saveHandoffLocalCopy(*store);
  EXPECT_EQ(platform::permissionBits(folder.child("Private.local-copy-20260301-100000.md")), 0600u);
  EXPECT_EQ(platform::permissionBits(folder.child("Private.local-copy-20260301-100000-notes.txt")), 0600u);
  ::umask(previous);
}

TEST_F(FilesOnDiskTest, ASessionOfANameThatIsNotUtf8RestoresAndAutosavesTheSameFile) {
  const platform::Uuid sessionID = platform::Uuid::random();
  // 0xE9 opens a three-byte sequence in UTF-8, and the "." after it is no continuation byte, so
  // the name is valid on disk but can't pass through a UTF-8 conversion unchanged.
  const std::string markdown = folder.child("Caf\xE9.md");
  const std::string project = folder.child("Caf\xE9.wrenloft");
  writeWholeFile(markdown, "First line.");
  {
    auto store = openSession(sessionID, markdown);
    store->handleEditorTextChange(u"First line. Second line.");
    advance(WrenloftStore::kLocalAutosaveDelay);
  }
  {
    // With no path given, the document can come only from the state autosaved under this session
    // ID, so the name has made a round trip through that file.
    auto restored = openSession(sessionID, std::nullopt);
    EXPECT_EQ(restored->documentURL.peek(), markdown);
    EXPECT_EQ(restored->currentEditorBody(), u"First line. Second line.");

    // Saving a project under the Markdown path moves the store to the same stem with the project
    // extension, again with the raw byte kept.
    restored->saveProject(markdown);
    ASSERT_EQ(restored->documentURL.peek(), project);
    advance(WrenloftStore::kLocalAutosaveDelay);
  }
  auto restored = openSession(sessionID, std::nullopt);
  ASSERT_EQ(restored->documentURL.peek(), project);
  restored->handleEditorTextChange(u"First line. Second line. Third line.");
  advance(WrenloftStore::kProjectAutosaveDelay);
  EXPECT_EQ(decodeWrenloftJSON<FernwickProjectFile>(readWholeFile(project)).document.body,
            u"First line. Second line. Third line.");
  session().waitForPendingWrites();

  // Nothing was written under a name with U+FFFD in place of the byte, and the view state is
  // kept under the very path.
  for (const std::string& name : platform::folderEntries(folder.path())) {
    EXPECT_EQ(name.find("\xEF\xBF\xBD"), std::string::npos) << name;
  }
  const auto states = decodeWrenloftJSON<WrenloftDocumentViewStateIndex>(
      readWholeFile(folder.child("Support/" + std::string(kDocumentViewStateFileName))));
  EXPECT_TRUE(states.statesByPath.contains(markdown));
  EXPECT_TRUE(states.statesByPath.contains(project));
}

TEST_F(FilesOnDiskTest, ASaveRemovesWhatAKilledSaveOfTheSameProjectLeft) {
  const std::string bytes = encodeWrenloftJSON(FernwickProjectFile{});
  // Short, long and cut names: the sweep must know every name the save gives its copies.
  for (const std::string& name :
       {std::string("Novel.wrenloft"), std::string(40, 'm') + ".wrenloft", std::string(230, 'n') + ".wrenloft"}) {
    // The three names are 14, 49 and 239 bytes long. The last is close to the 255 bytes many file
    // systems allow, so a temporary name built from it has to be cut.
    SCOPED_TRACE(name.size());
    platform::TemporaryFolder local;
    const std::string target = local.child(name);
    writeWholeFile(target, bytes);
    writeWholeFile(local.child("Other.md"), "not ours");
    // A verified copy and the temporary it was being written through when the save was killed.
    const std::string copy = projectTemporaryFileName(name, platform::Uuid::random());
    for (const std::string& left : {copy, platform::atomicWriteTemporaryName(copy, "k1ll3dwr1t3r"),
                                    platform::atomicWriteTemporaryName(name, "k1ll3dwr1t3r")}) {
      writeWholeFile(local.child(left), "partial");
      // UTIME_OMIT leaves the access time alone, and the modification time goes back two stale
      // periods so that the leftover counts as abandoned. Real time is used here because the file
      // system stamps files with it, not with the fixture's clock.
      const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 2 * platform::kVerifiedCopyStaleSeconds, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, local.child(left).c_str(), old, 0), 0);
    }
    writeProjectFileAtomically(platform::localFileSystem(), bytes, target);
    // Sorted by bytes to match the listing: "Novel.wrenloft" comes before "Other.md", but the
    // names starting with "m" and "n" come after it.
    std::vector<std::string> expected{"Other.md", name};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(platform::folderEntries(local.path()), expected);
  }
}

}  // namespace
}  // namespace wrenloft
