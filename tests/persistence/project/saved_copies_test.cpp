/*
 * Exercises the saved copies of a project: when a save makes one, which ones pruning removes, how
 * they are listed, and what restoring one does to the editor, the disk and the undo history. The
 * first four tests call the functions on a temporary folder filled by placeCopy, with no store
 * involved. The later ones go through ProjectPersistence with a World and a Machine, where queued
 * listings and autosaves wait for settle or advance. A copy's name carries its time and its sharp
 * or damaged mark, so ages and kinds are set up through names.
 */
#include "persistence/saved_copies.h"

#include <algorithm>
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/fs/testing/failing_file_system.h"
#include "platform/text/undo_manager.h"
#include "project_test_support.h"
#include "store/text_undo_manager.h"

namespace wrenloft {
namespace {

using std::chrono::minutes;

// Fixed at the start time; it does not follow World::advance.
platform::Timestamp now() { return platform::timestampFrom(testing::worldStartTime()); }

// A copy file as the save would have written it `age` ago.
std::string placeCopy(const std::string& folder, minutes age, std::u16string body, bool sharp = false) {
  platform::localFileSystem().createDirectory(folder);
  // The name is the one place that holds the age: the document inside is stamped with the start
  // time, and the file on disk is written at the real present.
  const std::string name = savedCopyFileName(now() - age, platform::Uuid::random(), sharp);
  testing::writeProject(folder + "/" + name, testing::projectOf(testing::makeDocument(u"Novel", std::move(body))));
  return name;
}

std::vector<std::string> copiesIn(const std::string& folder) {
  // The folder may not exist until a first copy is written, and that counts as no copies.
  if (!testing::fileExists(folder)) return {};
  return platform::folderEntries(folder);
}

TEST(SavedCopiesTest, WhenASaveKeepsACopy) {
  struct Existing {
    minutes age;
    int words;
    bool sharp;
  };
  struct Case {
    const char* name;
    // Text of the project on disk when the save begins; next is the text about to replace it.
    std::u16string previous;
    std::u16string next;
    std::vector<Existing> existing;
    bool copied;
    bool sharp;
  };
  const std::u16string oneLetter(300, u'a');
  // 400 words cut to 100 is exactly a quarter and gives a sharp copy; 101 is over it and gives a
  // regular one. 99 words cut to nothing is still regular, as the text was too short to count as a
  // sharp cut. A regular copy waits while a useful regular one is under an hour old (59 minutes:
  // no copy, 61: copy), unless the text grows a lot, as from 200 to 700 words. A sharp copy or one
  // of 3 words does not hold it back, and a sharp cut does not wait.
  const Case cases[] = {
      {"unchanged text", testing::words(400), testing::words(400), {}, false, false},
      {"cut to a quarter", testing::words(400), testing::words(100), {}, true, true},
      {"cut to just over a quarter", testing::words(400), testing::words(101), {}, true, false},
      {"99 words cut to nothing", testing::words(99), u"", {}, true, false},
      {"newest useful copy under an hour old", testing::words(200), testing::words(210), {{minutes(59), 50, false}},
       false, false},
      {"newest useful copy an hour old", testing::words(200), testing::words(210), {{minutes(61), 50, false}}, true,
       false},
      {"500 words added within the hour", testing::words(200), testing::words(700), {{minutes(5), 50, false}}, true,
       false},
      {"cut to a quarter within the hour", testing::words(400), testing::words(100), {{minutes(5), 50, false}}, true,
       true},
      {"only a sharp copy within the hour", testing::words(200), testing::words(210), {{minutes(5), 400, true}}, true,
       false},
      {"an older copy that is not useful", testing::words(200), testing::words(210), {{minutes(5), 3, false}}, true,
       false},
      {"one letter repeated is no content", oneLetter, u"Something else entirely.", {}, false, false},
  };
  for (const auto& c : cases) {
    platform::TemporaryFolder temporary;
    const std::string project = temporary.child("Novel.wrenloft");
    const std::string folder = temporary.child("copies");
    testing::writeProject(project, testing::projectOf(testing::makeDocument(u"Novel", c.previous)));
    const std::string previousBytes = platform::readWholeFile(project);
    for (const auto& existing : c.existing) placeCopy(folder, existing.age, testing::words(existing.words), existing.sharp);
    // The new copy's name is not known beforehand, so it is found by comparing the listings before
    // and after.
    const auto before = copiesIn(folder);

    // The project file still holds the previous text here; that file, not the document passed in,
    // is what gets copied.
    writeSavedCopyIfNeeded(platform::localFileSystem(), now(), project, testing::makeDocument(u"Novel", c.next), folder);

    std::vector<std::string> added;
    for (const auto& name : copiesIn(folder)) {
      if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    }
    ASSERT_EQ(added.size(), c.copied ? 1u : 0u) << c.name;
    if (!c.copied) continue;
    EXPECT_EQ(added[0].ends_with("-sharp.wrenloft"), c.sharp) << c.name << ": " << added[0];
    EXPECT_EQ(platform::readWholeFile(folder + "/" + added[0]), previousBytes) << c.name;
  }
}

TEST(SavedCopiesTest, PruningKeepsTheNewestTheBiggestAndEverySharpCopy) {
  struct Case {
    const char* name;
    int biggestIndex;  // 0 is the newest of twelve regular copies
    std::vector<int> deleted;
  };
  // Ten regular copies stay. With copy 0 the biggest, these are 0 to 9; with copy 11 the biggest,
  // it takes one of the ten places, so 0 to 8 and 11 stay and 9 goes along with 10.
  const Case cases[] = {
      {"the newest is the biggest", 0, {10, 11}},
      {"the oldest is the biggest", 11, {9, 10}},
  };
  for (const auto& c : cases) {
    platform::TemporaryFolder temporary;
    const std::string folder = temporary.child("copies");
    std::vector<std::string> regular;
    for (int i = 0; i < 12; ++i) {
      regular.push_back(placeCopy(folder, minutes(10 * (i + 1)), testing::words(i == c.biggestIndex ? 300 : 40)));
    }
    // Older and longer than the regular copies: it must neither be pruned nor count as the
    // biggest, or copy 11 would lose its place in the second case.
    const std::string sharp = placeCopy(folder, minutes(500), testing::words(400), true);
    // The newest of all, yet it goes: being recent does not save a copy without meaningful
    // content.
    const std::string notMeaningful = placeCopy(folder, minutes(1), std::u16string(300, u'z'));
    // Neither a hidden file nor one with another extension is treated as a copy, so pruning must
    // leave both.
    platform::writeWholeFile(folder + "/.hidden.wrenloft", "x");
    platform::writeWholeFile(folder + "/notes.txt", "x");

    pruneSavedCopies(platform::localFileSystem(), folder);

    const auto left = copiesIn(folder);
    const auto has = [&](const std::string& name) { return std::find(left.begin(), left.end(), name) != left.end(); };
    for (int i = 0; i < 12; ++i) {
      const bool expectDeleted = std::find(c.deleted.begin(), c.deleted.end(), i) != c.deleted.end();
      EXPECT_EQ(has(regular[i]), !expectDeleted) << c.name << ", copy " << i;
    }
    EXPECT_TRUE(has(sharp)) << c.name;
    EXPECT_FALSE(has(notMeaningful)) << c.name;
    EXPECT_TRUE(has(".hidden.wrenloft") && has("notes.txt")) << c.name;
  }
}

TEST(SavedCopiesTest, AMeaningfulButNotUsefulCopyStaysOnlyAmongTheTwoNewestOrAsTheBiggest) {
  // Four words, 150 signal characters: meaningful, not useful.
  const std::u16string small = std::u16string(37, u'q') + u" " + std::u16string(37, u'r') + u" " +
                               std::u16string(38, u's') + u" " + std::u16string(38, u't');
  struct Case {
    const char* name;
    minutes smallAge;
    bool kept;
  };
  // Beside copies of 10 and 20 minutes, an age of 1 puts the small copy first and 25 puts it
  // third. Both 60-word copies are longer, so it cannot stay as the biggest.
  const Case cases[] = {{"newest", minutes(1), true}, {"third newest", minutes(25), false}};
  for (const auto& c : cases) {
    platform::TemporaryFolder temporary;
    const std::string folder = temporary.child("copies");
    placeCopy(folder, minutes(10), testing::words(60));
    placeCopy(folder, minutes(20), testing::words(60));
    const std::string smallCopy = placeCopy(folder, c.smallAge, small);
    // Checked before pruning, so that a changed threshold shows up here and not as a puzzling
    // result below.
    const auto candidate = makeSavedCopyRetentionCandidate(platform::localFileSystem(), folder, smallCopy);
    ASSERT_TRUE(candidate);
    EXPECT_TRUE(candidate->isMeaningfulEnough);
    EXPECT_FALSE(candidate->isUseful);

    pruneSavedCopies(platform::localFileSystem(), folder);
    EXPECT_EQ(testing::fileExists(folder + "/" + smallCopy), c.kept) << c.name;
  }
}

TEST(SavedCopiesTest, ListingForTheSheet) {
  platform::TemporaryFolder temporary;
  const std::string folder = temporary.child("copies");
  // The double space and the blank line each become one space in the preview, and the text counts
  // 7 words.
  const std::string older = placeCopy(folder, minutes(90), u"Older text with  several\n\nwords in it.");
  const std::string newer = placeCopy(folder, minutes(30), testing::words(400), true);
  placeCopy(folder, minutes(10), std::u16string(300, u'z'));  // not meaningful: not listed
  // A file that cannot be decoded is left out of the list and does not make the listing fail.
  platform::writeWholeFile(folder + "/999-broken.wrenloft", "{");

  const auto summaries = savedCopySummaries(platform::localFileSystem(), folder);
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0].url, folder + "/" + newer);
  EXPECT_TRUE(summaries[0].isSharpShrink);
  EXPECT_EQ(summaries[0].createdAt, now() - minutes(30));
  EXPECT_EQ(summaries[1].previewText, u"Older text with several words in it.");
  EXPECT_EQ(summaries[1].wordCount, 7);
  EXPECT_FALSE(summaries[1].isSharpShrink);
  // The id is the bare file name, while url is the full path.
  EXPECT_EQ(summaries[1].id, older);
  EXPECT_TRUE(savedCopySummaries(platform::localFileSystem(), temporary.child("none")).empty());
}

TEST(SavedCopiesTest, ADamagedProjectIsKeptAsRawBytesAndSavedOver) {
  testing::World world;
  testing::Machine mac(world, "Studio");
  auto store = mac.open();
  const std::string project = world.path("Broken.wrenloft");
  platform::writeWholeFile(project, "{\"document\": trunc");
  // showDocument writes no file for a .wrenloft path, so the broken bytes are still there when the
  // save runs.
  testing::showDocument(*store, project, testing::makeDocument(u"Broken", testing::words(30)));

  mac.persistence->saveProject(*store, project);

  EXPECT_EQ(testing::readProject(project).document.body, testing::words(30));
  const std::string folder = savedCopiesDirectory(mac.support, project);
  const auto copies = copiesIn(folder);
  ASSERT_EQ(copies.size(), 1u);
  // The old content cannot be decoded, so it is kept byte for byte under a suffix of its own, and
  // the list leaves it out.
  EXPECT_TRUE(copies[0].ends_with("-damaged.wrenloft"));
  EXPECT_EQ(platform::readWholeFile(folder + "/" + copies[0]), "{\"document\": trunc");
  EXPECT_TRUE(savedCopySummaries(platform::localFileSystem(), folder).empty());
}

TEST(SavedCopiesTest, RestoringACopyKeepsTheProjectFileAndAsksToSave) {
  testing::World world;
  testing::Machine mac(world, "Studio");
  auto store = mac.open();
  const std::string project = world.path("Novel.wrenloft");
  testing::showDocument(*store, project, testing::makeDocument(u"Novel", u"Current text."));
  testing::writeProject(project, testing::projectOf(store->document.peek()));
  const std::string folder = savedCopiesDirectory(mac.support, project);
  placeCopy(folder, minutes(30), testing::words(20));

  EXPECT_TRUE(mac.persistence->hasSavedCopiesForCurrentProject(*store));
  mac.persistence->loadSavedCopiesForCurrentProject(*store);
  // The listing runs on the queues, so the flag stays up until settle has run them.
  EXPECT_TRUE(store->isLoadingSavedCopiesForCurrentProject.peek());
  mac.settle();
  ASSERT_EQ(store->savedCopiesForCurrentProjectDisplay.peek().size(), 1u);
  EXPECT_FALSE(store->isLoadingSavedCopiesForCurrentProject.peek());

  const auto revision = store->editorTextRevision.peek();
  mac.persistence->restoreSavedCopy(*store, store->savedCopiesForCurrentProjectDisplay.peek()[0]);
  EXPECT_EQ(store->currentEditorBody(), testing::words(20));
  EXPECT_EQ(store->documentURL.peek(), project);
  EXPECT_EQ(store->editorTextRevision.peek(), revision + 1);
  EXPECT_EQ(store->statusMessage.peek(), u"Restored saved copy. Save to keep it.");
  EXPECT_EQ(testing::readProject(project).document.body, u"Current text.");

  // A list that arrives after the window moved to another file is dropped.
  mac.persistence->loadSavedCopiesForCurrentProject(*store);
  // Changed between the request and its result, as when another file is opened while the listing
  // runs.
  store->documentURL.set(world.path("Other.wrenloft"));
  mac.settle();
  EXPECT_TRUE(store->savedCopiesForCurrentProjectDisplay.peek().empty());

  FernwickSavedCopySummary missing;
  // With no file behind the url the restore throws, and the editor must keep the text it had.
  missing.url = folder + "/missing.wrenloft";
  EXPECT_THROW(mac.persistence->restoreSavedCopy(*store, missing), platform::Error);
  EXPECT_EQ(store->currentEditorBody(), testing::words(20));
}

// The document a listed copy holds.
WrenloftDocument documentOf(const FernwickSavedCopySummary& copy) { return testing::readProject(copy.url).document; }

TEST(SavedCopiesTest, ARestoreKeepsTheTextItReplacesAsAListedSafetyCopyAndIsOneUndoStep) {
  testing::World world;
  testing::Machine mac(world, "Studio");
  auto store = mac.open();
  platform::UndoManager undo;
  TextUndoManager undoAdapter(undo);
  // Has to be attached before the restore, or there would be no undo step to test.
  store->attachUndoManager(&undoAdapter);
  const std::string project = world.path("Novel.wrenloft");
  const std::string folder = savedCopiesDirectory(mac.support, project);
  // On disk the last save; in the editor that save and a sentence the writer has not saved.
  testing::showDocument(*store, project, testing::makeDocument(u"Novel", testing::words(30), u"The notes."));
  testing::writeProject(project, testing::projectOf(store->document.peek()));
  const std::u16string writersText = testing::words(30) + u" A sentence not yet saved.";
  store->commitEditorBody(writersText, false, true);
  placeCopy(folder, minutes(30), testing::words(20));
  mac.persistence->loadSavedCopiesForCurrentProject(*store);
  mac.settle();
  const FernwickSavedCopySummary older = store->savedCopiesForCurrentProjectDisplay.peek().at(0);

  mac.persistence->restoreSavedCopy(*store, older);
  EXPECT_EQ(store->currentEditorBody(), testing::words(20));
  // placeCopy writes a document without notes, and a restore takes the notes along with the body,
  // so the current ones go.
  EXPECT_EQ(store->document.peek().notes, u"");
  EXPECT_EQ(testing::readProject(project).document.body, testing::words(30)) << "the restore writes no project";

  // The replaced text is the newest listed copy, marked as a safety copy, notes and all.
  auto listed = savedCopySummaries(platform::localFileSystem(), folder);
  ASSERT_EQ(listed.size(), 2u);
  // The sharp mark is what exempts the safety copy from pruning.
  EXPECT_TRUE(listed[0].isSharpShrink);
  EXPECT_EQ(documentOf(listed[0]).body, writersText);
  EXPECT_EQ(documentOf(listed[0]).notes, u"The notes.");
  EXPECT_EQ(listed[1].id, older.id);
  // No load is asked for here: the restore itself leads to the new listing.
  mac.settle();
  EXPECT_EQ(store->savedCopiesForCurrentProjectDisplay.peek(), listed) << "the sheet lists it first next time";

  // The restore is an edit: its project autosave writes the restored text, and the copy stays.
  world.advance(WrenloftStore::kProjectAutosaveDelay);
  mac.settle();
  EXPECT_EQ(testing::readProject(project).document.body, testing::words(20));
  // Listed again because the autosave may have changed the folder; the writer's text must still
  // come first.
  listed = savedCopySummaries(platform::localFileSystem(), folder);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(documentOf(listed[0]).body, writersText);

  // One Undo brings back the writer's text with its notes and title; Redo the copy again.
  const auto revision = store->editorTextRevision.peek();
  undo.undo();
  EXPECT_EQ(store->currentEditorBody(), writersText);
  EXPECT_EQ(store->document.peek().notes, u"The notes.");
  EXPECT_EQ(store->document.peek().title, u"Novel");
  EXPECT_GT(store->editorTextRevision.peek(), revision) << "the editor is told to show it";
  // Undo counts as an edit too, so its text reaches the project by the same autosave.
  world.advance(WrenloftStore::kProjectAutosaveDelay);
  mac.settle();
  EXPECT_EQ(testing::readProject(project).document.body, writersText);
  undo.redo();
  EXPECT_EQ(store->currentEditorBody(), testing::words(20));
}

TEST(SavedCopiesTest, WhatARestoreKeepsOfTheTextItReplaces) {
  struct Case {
    const char* name;
    std::u16string editorBody;  // the copy holds words(20), titled "Novel"
    bool failsToWrite;
    bool keepsACopy;
    bool restores;
  } cases[] = {
      {"a text the copy already holds: nothing to keep", testing::words(20), false, false, true},
      {"a text that is not meaningful is not kept", std::u16string(300, u'z'), false, false, true},
      {"a meaningful text is kept", testing::words(8), false, true, true},
      {"a text that cannot be kept is not replaced", testing::words(8), true, false, false},
  };
  for (const Case& c : cases) {
    testing::World world;
    platform::FailingFileSystem failing;
    testing::Machine mac(world, "Studio", std::string("Mac14,2"), &failing);
    auto store = mac.open();
    const std::string project = world.path("Novel.wrenloft");
    const std::string folder = savedCopiesDirectory(mac.support, project);
    testing::showDocument(*store, project, testing::makeDocument(u"Novel", c.editorBody));
    testing::writeProject(project, testing::projectOf(store->document.peek()));
    FernwickSavedCopySummary copy;
    // placeCopy writes through the local file system, so the copy to restore exists whatever the
    // failing one does.
    copy.url = folder + "/" + placeCopy(folder, minutes(30), testing::words(20));
    // The failure is limited to atomic writes in the copies folder, with a full-disk error, so it
    // hits the safety copy and not the project.
    if (c.failsToWrite) failing.fail(platform::FileOperation::writeAtomically, ENOSPC, folder);

    bool threw = false;
    try {
      mac.persistence->restoreSavedCopy(*store, copy);
    } catch (const platform::Error&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.failsToWrite) << c.name;
    // One is the copy placed above; a second is the text that was replaced.
    EXPECT_EQ(copiesIn(folder).size(), c.keepsACopy ? 2u : 1u) << c.name;
    // Keeping comes before replacing: if the safety copy cannot be written, the editor still holds
    // the writer's text.
    EXPECT_EQ(store->currentEditorBody(), c.restores ? testing::words(20) : c.editorBody) << c.name;
    EXPECT_EQ(testing::readProject(project).document.body, c.editorBody) << c.name;
  }
}

}  // namespace
}  // namespace wrenloft
