// The sidecar beside a document: where it lives, when it is written, and what a reader accepts.

#include <cstdio>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "persistence/handoff_sidecar_writer.h"
#include "persistence/sync_file_reader.h"
#include "platform/core/testing/log_capture.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

using testing::Machine;
using testing::World;

// Exercises the file that carries a draft between machines: which documents have one, when it is
// written, which incoming ones are accepted, and what the log may say about them. Tests usually
// put a store on a path, place a file as another machine would have left it, and call the
// persistence service to check or write. They then read back the file, the pending prompt, the
// last seen revision and the status message. Other text from another device becomes a prompt,
// while the same text is absorbed without one. World holds the shared folder and clock, and
// Machine one device's service and ID.
WrenloftHandoffSidecarFile readSidecar(const std::string& path) {
  return decodeWrenloftJSON<WrenloftHandoffSidecarFile>(platform::readWholeFile(path));
}

// A sidecar another machine wrote for `fileName`.
WrenloftHandoffSidecarFile foreignSidecar(std::u16string body, std::u16string fileName = u"Draft.md") {
  WrenloftHandoffSidecarFile sidecar;
  sidecar.documentID = platform::Uuid::random();
  sidecar.title = u"Draft";
  sidecar.body = std::move(body);
  sidecar.notes = u"";
  sidecar.updatedAt = platform::timestampFrom(testing::worldStartTime());
  sidecar.deviceName = u"Studio";
  // A random device ID is what makes the record foreign; tests that need one of this machine's own
  // overwrite it.
  sidecar.deviceID = platform::Uuid::random();
  sidecar.deviceModelIdentifier = u"Mac14,2";
  sidecar.revisionID = platform::Uuid::random();
  // Both hashes are taken from the fields as they stand now. A test that changes the body or notes
  // afterwards must compute the matching hash again, unless a wrong hash is the point.
  sidecar.bodyHash = sha256Hex(sidecar.body);
  sidecar.notesHash = sha256Hex(sidecar.notes);
  sidecar.sourceDocumentFilename = std::move(fileName);
  return sidecar;
}

// Writes the record straight to disk, past the service's own writer, so a test can place records
// that the writer would not produce.
void place(const std::string& path, const WrenloftHandoffSidecarFile& sidecar) {
  platform::writeWholeFile(path, encodeWrenloftJSON(sidecar));
}

TEST(HandoffSidecarTest, WhichDocumentsWriteOneAndWhere) {
  struct Case {
    const char* document;
    bool package;
    // No value for a project that is a single file: it carries its sync metadata inside itself.
    std::optional<const char*> sidecar;
  };
  // The name is a dot, the document's name without its extension, and the suffix, so "Notes.md"
  // and "Notes.txt" lead to the same sidecar. A project that is a folder keeps its sidecar inside
  // under a fixed name.
  const Case cases[] = {
      {"Draft.md", false, ".Draft.wrenloft-sync.json"},
      {"Chapter 3.txt", false, ".Chapter 3.wrenloft-sync.json"},
      {"Notes", false, ".Notes.wrenloft-sync.json"},
      {"Book.wrenloft", true, "Book.wrenloft/handoff-sync.json"},
      {"Book.wrenloft", false, std::nullopt},
      {"Old.FernWick", false, std::nullopt},
  };
  for (const auto& c : cases) {
    World world;
    Machine mac(world, "Studio");
    auto store = mac.open();
    const std::string path = world.path(c.document);
    if (c.package) {
      platform::localFileSystem().createDirectory(path);
    } else {
      platform::writeWholeFile(path, "Some text.");
    }
    testing::showDocument(*store, path, testing::makeDocument(u"Draft", u"Some text."));
    EXPECT_EQ(mac.persistence->documentHasSidecar(*store), c.sidecar.has_value()) << c.document;

    // Called for the documents without a sidecar too; the folder listing below then proves that
    // nothing was added beside them.
    mac.persistence->writeHandoffSidecar(*store);
    std::vector<std::string> expected{c.document};
    // A package's sidecar lies inside the package and would not show up in a listing of the
    // folder, so it is read back directly instead.
    if (c.sidecar && !c.package) expected.push_back(*c.sidecar);
    std::sort(expected.begin(), expected.end());
    auto present = platform::folderEntries(world.folder.path());
    // Support folders sit in the same temporary folder and would upset the comparison, which is
    // about documents and their sidecars.
    std::erase_if(present, [](const std::string& name) { return name.starts_with("Support-"); });
    if (!c.package) {
      EXPECT_EQ(present, expected) << c.document;
    } else {
      EXPECT_EQ(readSidecar(world.path(*c.sidecar)).body, u"Some text.") << c.document;
    }
  }

  // A draft without a file never syncs.
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  EXPECT_FALSE(mac.persistence->makeHandoffSidecar(*store));
}

TEST(HandoffSidecarTest, UnchangedContentIsWrittenOnce) {
  World world;
  Machine mac(world, "Studio");
  auto store = mac.open();
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"Text."));

  mac.persistence->writeHandoffSidecar(*store);
  const auto first = readSidecar(sidecarPath);
  // The second write must leave the whole record equal, revision ID included. A new ID for the
  // same content would look like an update to the other machines.
  mac.persistence->writeHandoffSidecar(*store);
  EXPECT_EQ(readSidecar(sidecarPath), first);

  auto renamed = store->document.peek();
  // The title alone counts as content: changing it gives a new revision even though the text is
  // the same.
  renamed.title = u"Draft, retitled";
  store->document.set(renamed);
  mac.persistence->writeHandoffSidecar(*store);
  EXPECT_NE(readSidecar(sidecarPath).revisionID, first.revisionID);
  EXPECT_EQ(readSidecar(sidecarPath).title, u"Draft, retitled");
}

// A sidecar is written for an edit: closing or leaving a document nobody changed here writes
// none, and neither does an edit of a document moved away from where it was opened.
TEST(HandoffSidecarTest, OnlyAnEditOfADocumentStillThereWritesOne) {
  struct Case {
    const char* name;
    // Receives the store already open on Draft.md, and the world for cases that move the clock or
    // the file.
    std::function<void(WrenloftStore&, World&)> act;
    bool written;
  };
  const Case cases[] = {
      {"opened and closed", [](WrenloftStore& store, World&) { store.persistBeforeClose(); }, false},
      {"opened and left for another document", [](WrenloftStore& store, World&) { store.sessionSwitchAutosave(); },
       false},
      {"edited and closed at once",
       [](WrenloftStore& store, World&) {
         store.commitEditorBody(u"Text on disk. More.", false, false);
         // No time passes between the edit and the close, so the sidecar has to be written by the
         // close itself and not by a scheduled write.
         store.persistBeforeClose();
       },
       true},
      {"edited and left to its scheduled write",
       [](WrenloftStore& store, World& world) {
         store.commitEditorBody(u"Text on disk. More.", false, false);
         // Ten seconds are enough for the scheduled write to fall due without any closing call.
         world.advance(10);
       },
       true},
      {"moved away, then edited",
       [](WrenloftStore& store, World& world) {
         ::rename(world.path("Draft.md").c_str(), world.path("Moved.md").c_str());
         // The edit comes after the rename, so the path the store knows no longer has a file. A
         // sidecar written there would lie beside a document that is gone.
         store.commitEditorBody(u"Text on disk. More.", false, false);
         world.advance(10);
         store.persistBeforeClose();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Machine mac(world, "Studio");
    platform::writeWholeFile(world.path("Draft.md"), "Text on disk.");
    auto store = mac.open(world.path("Draft.md"));
    // Lets work queued by the opening finish first, so that a sidecar found at the end can be put
    // down to the case's own action.
    mac.settle();
    c.act(*store, world);
    mac.settle();
    EXPECT_EQ(testing::fileExists(world.path(".Draft.wrenloft-sync.json")), c.written);
  }
}

TEST(HandoffSidecarTest, AForeignSidecarWithTheSameDraftIsSeenAndOverwritten) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"Same words."));
  const auto foreign = foreignSidecar(u"Same words.");
  place(sidecarPath, foreign);

  // The write looks at the sidecar already there. Its text matches this draft, so there is nothing
  // to ask the user, and this machine's record takes its place.
  mac.persistence->writeHandoffSidecar(*store);

  EXPECT_FALSE(store->pendingHandoffPrompt.peek());
  EXPECT_EQ(readSidecar(sidecarPath).deviceID, mac.deviceID());
  EXPECT_NE(store->handoffLastSeenRevisionID.peek(), foreign.revisionID) << "its own write is now the last seen";
}

TEST(HandoffSidecarTest, FeedbackEntriesOfTheSameDraftAreMergedAndTravelBack) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"Same words."));
  auto foreign = foreignSidecar(u"Same words.");
  WrenloftWritingToolsFeedbackSidecarEntry entry;
  entry.id = platform::Uuid::random();
  entry.capturedAt = platform::timestampFrom(testing::worldStartTime());
  entry.deviceName = u"Studio";
  entry.deviceID = foreign.deviceID;
  entry.documentTitle = u"Draft";
  // The entry repeats its ID, time and device in the Markdown text, so the fields and the text
  // describe the same item.
  entry.markdown = u"\n---\n## Missed Issue\nFeedback ID: " + entry.id.text16() +
                   u"\nCaptured ISO: 2026-03-01T10:00:00Z\nSource device: Studio\nSource device ID: " +
                   entry.deviceID.text16() + u"\nDocument: Draft\n";
  foreign.writingToolsFeedbackEntries = std::vector{entry};
  place(sidecarPath, foreign);
  // A prompt is set beforehand to show that the check clears it once the incoming draft turns out
  // to be the same as the local one.
  store->pendingHandoffPrompt.set(WrenloftHandoffPrompt{foreign, sidecarPath, false});

  mac.persistence->checkHandoffSidecar(*store);

  EXPECT_FALSE(store->pendingHandoffPrompt.peek());
  // The draft is the same, so the foreign revision counts as seen and only its feedback is taken
  // over.
  EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), foreign.revisionID);
  EXPECT_EQ(store->statusMessage.peek(), u"Merged 1 Repeats feedback item.");
  // The merged sidecar is written by scheduled work, which falls due within this second. It then
  // carries this machine's device ID but the entry exactly as received, so the item travels on
  // unchanged.
  world.advance(1);
  const auto written = readSidecar(sidecarPath);
  EXPECT_EQ(written.deviceID, mac.deviceID());
  EXPECT_EQ(written.writingToolsFeedbackEntries, std::vector{entry});
}

TEST(HandoffSidecarTest, ASidecarOfAnotherFileWithTheSameNameIsLeftAlone) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const std::string sidecarPath = world.path(".Notes.wrenloft-sync.json");
  platform::writeWholeFile(world.path("Notes.txt"), "Other notes.");
  platform::writeWholeFile(world.path("Notes.md"), "Markdown notes.");
  const auto theirs = foreignSidecar(u"Other notes, edited elsewhere.", u"Notes.txt");
  // Notes.txt and Notes.md share this sidecar path. The record names Notes.txt as its source, and
  // that file still exists, so the store on Notes.md must neither adopt nor overwrite it.
  place(sidecarPath, theirs);
  const std::string before = platform::readWholeFile(sidecarPath);

  auto opened = mac.open(world.path("Notes.md"));
  EXPECT_NE(opened->document.peek().id, theirs.documentID) << "no identity taken from another file's sidecar";
  EXPECT_FALSE(opened->pendingHandoffPrompt.peek());
  opened->handleEditorTextChange(u"Markdown notes, edited.");
  world.advance(WrenloftStore::kSidecarCheckDelay);
  // Compares the raw bytes, since even a rewrite with equal content would mean that the other
  // file's sidecar had been touched.
  EXPECT_EQ(platform::readWholeFile(sidecarPath), before);
  EXPECT_FALSE(opened->pendingHandoffPrompt.peek());

  // Once Notes.txt is gone (renamed to Notes.md, say), the sidecar is this document's.
  std::filesystem::remove(world.path("Notes.txt"));
  opened->handleEditorTextChange(u"Markdown notes, edited again.");
  world.advance(WrenloftStore::kCommitSidecarWriteDelay);
  EXPECT_TRUE(opened->pendingHandoffPrompt.peek()) << "an unseen revision with other content is a conflict";
  // Keeping the local draft settles the conflict, and the write after it replaces the record with
  // one that names Notes.md as its source.
  mac.persistence->keepCurrentHandoffDraft(*opened);
  mac.persistence->writeHandoffSidecar(*opened);
  EXPECT_EQ(readSidecar(sidecarPath).sourceDocumentFilename, u"Notes.md");
}

TEST(HandoffSidecarTest, OutsideInputThatIsNotTheRecordIsRefused) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"Mine."));

  struct Case {
    const char* name;
    std::function<void()> place;
    // False for a record of a later schema, which is passed over without a log line: it is no
    // damaged file, just one this application does not read.
    bool logged;
  };
  const Case cases[] = {
      {"not JSON", [&] { platform::writeWholeFile(sidecarPath, "{"); }, true},
      {"a hash that is no SHA-256",
       [&] {
         auto sidecar = foreignSidecar(u"Theirs.");
         // The text is untouched, so the malformed hash alone has to get the record refused.
         sidecar.bodyHash = "abc";
         place(sidecarPath, sidecar);
       },
       true},
      {"a source file name with a folder in it",
       [&] { place(sidecarPath, foreignSidecar(u"Theirs.", u"../Draft.md")); }, true},
      {"too large to read",
       [&] {
         platform::writeWholeFile(sidecarPath, "{");
         // Extends the one-byte file to 300 MiB, 314,572,800 bytes. File systems with sparse files
         // store almost none of it, so the case is cheap unless the reader tries to load it.
         std::filesystem::resize_file(sidecarPath, 300ull * 1024 * 1024);
       },
       true},
      {"a later schema", [&] {
         auto sidecar = foreignSidecar(u"Theirs.");
         sidecar.schemaVersion = 2;
         place(sidecarPath, sidecar);
       },
       false},
  };
  for (const auto& c : cases) {
    c.place();
    // The capture is made anew for each case, after the bad file is in place, so a line from an
    // earlier case can't satisfy the check.
    platform::LogCapture log;
    mac.persistence->checkHandoffSidecar(*store);
    EXPECT_FALSE(store->pendingHandoffPrompt.peek()) << c.name;
    EXPECT_EQ(log.contains("Wrenloft handoff sidecar check failed: "), c.logged) << c.name;
  }

  // A sidecar too large to tell whose it is stays where it is.
  platform::writeWholeFile(sidecarPath, "{");
  std::filesystem::resize_file(sidecarPath, 300ull * 1024 * 1024);
  // The writer can't tell whose record this is, so it keeps the file, and the size is compared
  // because the contents are too large to read back. The "{" that follows can be read and is
  // plainly no record, so it gives way to this machine's own.
  mac.persistence->writeHandoffSidecar(*store);
  EXPECT_EQ(std::filesystem::file_size(sidecarPath), 300ull * 1024 * 1024);
  // A damaged one is replaced.
  platform::writeWholeFile(sidecarPath, "{");
  mac.persistence->writeHandoffSidecar(*store);
  EXPECT_EQ(readSidecar(sidecarPath).body, u"Mine.");
}

TEST(HandoffSidecarTest, TheLogNamesTheFileAndTheFieldButNeverAForeignValue) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"Mine."));
  // Starts from a complete, valid record, so each case below has a single damaged field and the
  // log can only be complaining about that one.
  const nlohmann::json foreign = nlohmann::json::parse(encodeWrenloftJSON(foreignSidecar(u"Theirs.")));
  struct Case {
    std::string field;
    nlohmann::json value;
  };
  const Case cases[] = {
      {"revisionID", "my private words"},
      {"updatedAt", "my private words"},
      {"title", nlohmann::json::array({"my private words"})},
      {"schemaVersion", "my private words"},
  };
  for (const Case& c : cases) {
    nlohmann::json damaged = foreign;
    // Each value has the wrong form for its field: words for an ID, a time or a number, and an
    // array for the title. Error texts from a JSON library may quote such values, which is what
    // the last check rules out.
    damaged[c.field] = c.value;
    platform::writeWholeFile(sidecarPath, damaged.dump());
    platform::LogCapture log;
    mac.persistence->checkHandoffSidecar(*store);
    EXPECT_TRUE(log.contains("Wrenloft handoff sidecar check failed: ")) << c.field;
    EXPECT_TRUE(log.contains(".Draft.wrenloft-sync.json")) << c.field;
    // The field name must appear in curly quotes, so a maintainer can find the fault without
    // seeing the value.
    EXPECT_TRUE(log.contains("“" + c.field + "”")) << c.field;
    EXPECT_FALSE(log.contains("private")) << c.field;
  }

  // The writer that meets a sidecar of another document beside this one leaves its name out too.
  platform::writeWholeFile(world.path("private words.md"), "x");
  // The file just written beside the document makes this sidecar another document's, as with
  // Notes.txt above, so the write is refused. The refusal must not repeat the other document's
  // name.
  place(sidecarPath, foreignSidecar(u"Theirs.", u"private words.md"));
  platform::LogCapture log;
  mac.persistence->writeHandoffSidecar(*store);
  EXPECT_TRUE(log.contains("Wrenloft handoff sidecar write failed: "));
  EXPECT_FALSE(log.contains("private"));
}

TEST(HandoffSidecarTest, ADraftPastTheSyncCapWritesNoSidecarAndSaysSoOnce) {
  struct Case {
    const char* name;
    std::u16string body;
  };
  // The cap is measured in UTF-8 bytes. The first body passes it by one character; the second has
  // half as many characters as the cap, but U+20AC takes three bytes, which makes one and a half
  // times the cap.
  const Case cases[] = {
      {"longer than the cap in characters", std::u16string(kSyncFileReadLimit + 1, u'a')},
      {"within the cap in characters, past it in bytes", std::u16string(kSyncFileReadLimit / 2, u'\u20AC')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Machine mac(world, "Attic");
    auto store = mac.open();
    const std::string sidecarPath = world.path(".Draft.wrenloft-sync.json");
    testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", c.body));

    mac.persistence->writeHandoffSidecar(*store);
    EXPECT_FALSE(testing::fileExists(sidecarPath));
    EXPECT_EQ(store->statusMessage.peek(), u"Draft Syncing is paused: “Draft” is too large to sync.");
    // Overwrites the message with a marker: if the second write announced the pause again, the
    // marker would be gone.
    store->statusMessage.set(u"Typing.");
    mac.persistence->writeHandoffSidecar(*store);
    EXPECT_EQ(store->statusMessage.peek(), u"Typing.") << "said once";
    EXPECT_FALSE(testing::fileExists(sidecarPath));

    // Cut back under the cap, it syncs again; past it once more, it says so again.
    store->replaceDocumentFromFile(testing::makeDocument(u"Draft", u"Short again."));
    // A successful write ends the pause, and with it the memory of having announced it, so the
    // next oversized draft is reported again.
    mac.persistence->writeHandoffSidecar(*store);
    EXPECT_EQ(readSidecar(sidecarPath).body, u"Short again.");
    store->replaceDocumentFromFile(testing::makeDocument(u"Draft", c.body));
    mac.persistence->writeHandoffSidecar(*store);
    EXPECT_EQ(store->statusMessage.peek(), u"Draft Syncing is paused: “Draft” is too large to sync.");
    // Pausing leaves the last good sidecar in place, so other machines still find the short text.
    EXPECT_EQ(readSidecar(sidecarPath).body, u"Short again.");
  }
}

TEST(HandoffSidecarTest, OpeningAMarkdownFileAdoptsItsSidecarAndOffersAnotherMachinesDraft) {
  World world;
  Machine mac(world, "Attic");
  platform::writeWholeFile(world.path("Draft.md"), "Text on disk.");
  auto sidecar = foreignSidecar(u"Text on disk, and more.");
  sidecar.notes = u"Notes from the studio.";
  // The helper hashed the empty notes, so the hash has to be computed again for the record to be
  // accepted.
  sidecar.notesHash = sha256Hex(sidecar.notes);
  place(world.path(".Draft.wrenloft-sync.json"), sidecar);

  // Opening takes the document's identity and notes from the sidecar but the text from the
  // Markdown file. The sidecar's longer text is only offered.
  auto store = mac.open(world.path("Draft.md"));

  EXPECT_EQ(store->document.peek().id, sidecar.documentID);
  EXPECT_EQ(store->document.peek().notes, u"Notes from the studio.");
  EXPECT_EQ(store->currentEditorBody(), u"Text on disk.");
  // The other machine's newer draft is offered, not taken as seen.
  EXPECT_NE(store->handoffLastSeenRevisionID.peek(), sidecar.revisionID);
  ASSERT_TRUE(store->pendingHandoffPrompt.peek());
  EXPECT_EQ(store->pendingHandoffPrompt.peek()->sidecar.revisionID, sidecar.revisionID);
  // Nothing has been edited here since the opening, so the incoming draft is a plain update; an
  // unseen revision that meets local edits is a conflict.
  EXPECT_FALSE(store->pendingHandoffPrompt.peek()->isConflict);
  EXPECT_EQ(store->statusMessage.peek(), u"Draft Syncing update from Studio (Mac14,2).");

  // A sidecar this machine wrote is the baseline: seen, nothing offered.
  auto own = foreignSidecar(u"Text on disk, and more.");
  // The text still differs from the file on disk, so it is the device ID that decides that nothing
  // is offered.
  own.deviceID = mac.deviceID();
  place(world.path(".Draft.wrenloft-sync.json"), own);
  auto reopened = mac.open(world.path("Draft.md"));
  EXPECT_EQ(reopened->handoffLastSeenRevisionID.peek(), own.revisionID);
  EXPECT_FALSE(reopened->pendingHandoffPrompt.peek());
}

TEST(HandoffSidecarTest, AProjectFileCarriesItsOwnSyncMetadata) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const std::string project = world.path("Book.wrenloft");
  testing::showDocument(*store, project, testing::makeDocument(u"Book", u"Local text."));

  const auto ours = testing::makeDocument(u"Book", u"Written here.");
  // The project on disk differs from the text in the store, but its metadata names this machine,
  // so the check raises no prompt.
  testing::writeProject(project, testing::projectOf(ours, testing::syncBy(ours, mac.deviceID())));
  mac.persistence->checkHandoffSidecar(*store);
  EXPECT_FALSE(store->pendingHandoffPrompt.peek());

  const auto theirs = testing::makeDocument(u"Book", u"Written in the studio.");
  // Same path and kind of change, but a random device ID: now the project counts as another
  // machine's update, and the prompt points at the project file itself.
  testing::writeProject(project, testing::projectOf(theirs, testing::syncBy(theirs, platform::Uuid::random())));
  mac.persistence->checkHandoffSidecar(*store);
  ASSERT_TRUE(store->pendingHandoffPrompt.peek());
  EXPECT_FALSE(store->pendingHandoffPrompt.peek()->isConflict);
  EXPECT_EQ(store->pendingHandoffPrompt.peek()->sidecarURL, project);
  EXPECT_EQ(store->statusMessage.peek(), u"Wrenloft project update from Studio · Mac14,2.");
  EXPECT_FALSE(testing::fileExists(world.path(".Book.wrenloft-sync.json")));

  mac.persistence->showHandoffDetails(*store);
  ASSERT_EQ(mac.dialogs.alerts().size(), 1u);
  const auto& alert = mac.dialogs.alerts()[0];
  EXPECT_EQ(alert.style, platform::AlertStyle::informational);
  EXPECT_EQ(alert.message, "Draft Syncing Update");
  // The blank before "AM" is U+202F, a narrow no-break space, so a plain blank in its place would
  // fail the comparison. "Written in the studio." gives the 4 words of the incoming draft.
  const std::string expected = "From: Studio · Mac14,2\nDevice ID: " +
                               store->pendingHandoffPrompt.peek()->sidecar.deviceID.text() +
                               "\nUpdated: Mar 1, 2026, 10:00:00\u202fAM\nFile: " + project +
                               "\n\nIncoming draft: 4 words\nIncoming notes: 0 words\nIncoming feedback: 0 item(s)";
  EXPECT_EQ(alert.informativeText, expected);
}

TEST(HandoffSidecarTest, ALocalCopyIsWrittenBesideTheDocument) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  // The notes are two blanks and a line break. Notes of white space alone count as none, so no
  // notes file is expected.
  testing::showDocument(*store, world.path("Draft.md"), testing::makeDocument(u"Draft", u"Body text.", u"  \n"));
  mac.persistence->saveHandoffLocalCopy(*store);
  EXPECT_EQ(platform::readWholeFile(world.path("Draft.local-copy-20260301-100000.md")), "Body text.");
  EXPECT_FALSE(testing::fileExists(world.path("Draft.local-copy-20260301-100000-notes.txt")));
  EXPECT_EQ(store->statusMessage.peek(), u"Saved local copy: Draft.local-copy-20260301-100000.md.");

  auto withNotes = store->document.peek();
  withNotes.notes = u"Some notes.";
  store->document.set(withNotes);
  // One second later the stamp in the name is 100001 instead of 100000, so the second copy does
  // not meet the first.
  world.advance(1);
  mac.persistence->saveHandoffLocalCopy(*store);
  EXPECT_EQ(platform::readWholeFile(world.path("Draft.local-copy-20260301-100001-notes.txt")), "Some notes.");

  world.advance(1);
  // A folder already holding the name of the next copy makes the write fail, which has to reach
  // the user as an alert.
  platform::localFileSystem().createDirectory(world.path("Draft.local-copy-20260301-100002.md"));
  mac.persistence->saveHandoffLocalCopy(*store);
  ASSERT_EQ(mac.dialogs.alerts().size(), 1u);
  EXPECT_EQ(mac.dialogs.alerts()[0].message, "Could Not Save Local Copy");
}

}  // namespace
}  // namespace wrenloft
