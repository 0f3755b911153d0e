/*
 * Pins down the small helpers around saving: file names, the feedback log's header and signature,
 * diagnostic labels, percentiles, and the search for lines and headings. Most are plain functions
 * checked against literal results, so a change in format shows up here first. The last test works
 * on a real folder and checks which background images a cleanup deletes, including when the folder
 * can't be listed.
 */
#include "persistence/persistence_utilities.h"

#include <cerrno>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/content_hash.h"
#include "platform/fs/editor_backgrounds.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft {
namespace {

TEST(PersistenceUtilitiesTest, SnapshotFileNamesUseWholeMillisecondsAndTheId) {
  WrenloftDocumentSnapshot snapshot;
  snapshot.id = *platform::Uuid::parse("0f3c2a6e-9b1d-4e7a-8c55-2d4b6a8e0c13");
  // The 999 microseconds left over are cut off, not rounded, so the name has ...123 and not
  // ...124. The id is parsed from lower case but written in upper case.
  snapshot.createdAt = platform::Timestamp(std::chrono::microseconds(1'709'618'828'123'999));
  EXPECT_EQ(snapshotFileName(snapshot), "1709618828123-0F3C2A6E-9B1D-4E7A-8C55-2D4B6A8E0C13.json");
}

TEST(PersistenceUtilitiesTest, TheFeedbackLogHeaderNamesItsPath) {
  EXPECT_EQ(repeatsFeedbackLogHeader("/home/ada/.local/share/Wrenloft/WritingToolsFeedback.md"),
            "# Wrenloft Repeats Feedback\n\nLocal log for real drafting misses and false alarms.\n\nLog path:\n"
            "`/home/ada/.local/share/Wrenloft/WritingToolsFeedback.md`\n\n"
            "If you capture the wrong thing, edit or delete the entry here.\n");
}

TEST(PersistenceUtilitiesTest, FeedbackSignaturesIgnoreOrderButNotContent) {
  EXPECT_EQ(feedbackEntriesSignature({}), sha256Hex(u""));

  WrenloftWritingToolsFeedbackSidecarEntry a;
  a.id = *platform::Uuid::parse("B0000000-0000-4000-8000-000000000000");
  a.markdown = u"- missed: comma";
  WrenloftWritingToolsFeedbackSidecarEntry b;
  b.id = *platform::Uuid::parse("A0000000-0000-4000-8000-000000000000");
  b.markdown = u"- false alarm";
  // The entry passed first has the higher id, yet comes second in the hashed text: entries are
  // sorted by id, written as id, colon and markdown, and joined by a newline with none at the end.
  EXPECT_EQ(feedbackEntriesSignature({a, b}),
            sha256Hex(u"A0000000-0000-4000-8000-000000000000:- false alarm\n"
                      u"B0000000-0000-4000-8000-000000000000:- missed: comma"));
  const std::string both = feedbackEntriesSignature({a, b});
  EXPECT_EQ(feedbackEntriesSignature({b, a}), both);
  EXPECT_NE(feedbackEntriesSignature({a}), both);
  // The id stays the same, so only the changed markdown can alter the signature.
  b.markdown += u"!";
  EXPECT_NE(feedbackEntriesSignature({a, b}), both);
}

TEST(PersistenceUtilitiesTest, DiagnosticTexts) {
  EXPECT_EQ(rangeDebugDescription(std::nullopt), "nil");
  EXPECT_EQ(rangeDebugDescription(platform::Range16{0, 0}), "0-0(len:0)");
  // The second number is the end, 10 + 5 = 15, and is not part of the range.
  EXPECT_EQ(rangeDebugDescription(platform::Range16{10, 5}), "10-15(len:5)");

  struct Flags {
    std::optional<bool> spell, subs, layout, scroll;
    const char* expected;
  };
  // An unset flag and a false one are both left out, the order of the names is fixed, and "-"
  // stands for no flags at all.
  for (const auto& flags : std::vector<Flags>{{{}, {}, true, {}, "layout"},
                                              {true, true, true, true, "spell,subs,layout,scroll"},
                                              {false, {}, false, {}, "-"},
                                              {{}, true, {}, true, "subs,scroll"}}) {
    LatencySample sample;
    sample.spellcheckSuspended = flags.spell;
    sample.substitutionsDisabled = flags.subs;
    sample.layoutWidthChanged = flags.layout;
    sample.selectionScrollRequested = flags.scroll;
    EXPECT_EQ(workKindsLabel(sample), flags.expected);
  }
}

TEST(PersistenceUtilitiesTest, PercentilesRoundTheIndexUp) {
  const std::vector<double> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<double> four = {1, 2, 3, 4};
  std::vector<double> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(i);
  // The results fit an index of p * (n - 1) rounded up: 0.95 * 9 = 8.55 gives index 9, the value
  // 10, and 0.5 * 3 = 1.5 gives index 2, the value 3.
  EXPECT_EQ(percentileValue(ten, 0.95), 10);
  EXPECT_EQ(percentileValue(four, 0.5), 3);
  EXPECT_EQ(percentileValue(twenty, 0.95), 20);
  // Fractions outside 0 to 1 are pulled to the nearest end, NaN gives the first value, and an
  // empty list gives 0 instead of reading out of bounds.
  EXPECT_EQ(percentileValue(four, 1.7), 4);
  EXPECT_EQ(percentileValue(four, -1), 1);
  EXPECT_EQ(percentileValue(four, std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_EQ(percentileValue({}, 0.5), 0);
}

TEST(PersistenceUtilitiesTest, LinesAndHeadings) {
  const std::u16string text = u"title: One\n  %% status: draft\r\n\nstatus: final";
  // Leading spaces are skipped for the match but stay in the result, and so does the carriage
  // return, because lines are split at the newline alone.
  EXPECT_EQ(firstLineWithPrefix(text, u"%%"), u"  %% status: draft\r") << "returned untrimmed";
  // The second line also contains "status", but after "%%", so it doesn't count as a prefix.
  EXPECT_EQ(firstLineWithPrefix(text, u"status"), u"status: final");
  EXPECT_EQ(firstLineWithPrefix(text, u"missing"), std::nullopt);
  EXPECT_EQ(firstLineWithPrefix(u"a\n\nb", u""), u"a");

  // A title needs a space or tab after the hashes and some text beyond that; seven hashes are too
  // many for a heading.
  const std::vector<std::pair<std::u16string, std::optional<std::u16string>>> headings = {
      {u"## Scene 1", u"Scene 1"},
      {u"   # Title  ", u"Title"},
      {u"#\tTabbed", u"Tabbed"},
      {u"#Letter", std::nullopt},
      {u"####### Seven", std::nullopt},
      {u"###   ", std::nullopt},
      {u"Plain text", std::nullopt},
      {u"#", std::nullopt},
  };
  for (const auto& [line, title] : headings) {
    EXPECT_EQ(markdownHeadingTitle(line), title) << std::string(line.begin(), line.end());
  }
}

TEST(PersistenceUtilitiesTest, StaleEditorBackgroundsAreRemovedAndOthersKept) {
  platform::TemporaryFolder folder;
  const std::string backgrounds = folder.child("EditorBackgrounds");
  platform::localFileSystem().createDirectory(backgrounds);
  // Two names follow the background pattern and may be deleted; notes.txt doesn't and has to
  // survive each cleanup.
  for (const char* name : {"editor-background-1.png", "editor-background-2.mov", "notes.txt"}) {
    platform::writeWholeFile(backgrounds + "/" + name, "x");
  }

  // The kept path names the current background through a redundant "." component.
  platform::removeStaleEditorBackgrounds(platform::localFileSystem(), folder.path(),
                                         {backgrounds + "/./editor-background-2.mov"});
  EXPECT_EQ(platform::folderEntries(backgrounds), (std::vector<std::string>{"editor-background-2.mov", "notes.txt"}));

  platform::FailingFileSystem failing;
  failing.fail(platform::FileOperation::list, EACCES);
  // Nothing is listed to keep, so the failed listing is all that prevents a deletion here, and the
  // call must return without throwing.
  platform::removeStaleEditorBackgrounds(failing, folder.path(), {});
  EXPECT_EQ(platform::folderEntries(backgrounds).size(), 2u);

  // The same call with a working file system now removes the image that was kept before.
  platform::removeStaleEditorBackgrounds(platform::localFileSystem(), folder.path(), {});
  EXPECT_EQ(platform::folderEntries(backgrounds), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace wrenloft
