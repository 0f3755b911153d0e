/*
 * Exercises the index that remembers the selection and scroll position for each document path,
 * stored as one JSON file in a folder. The tests go through update, load and readAll, then look at
 * the file itself for its permissions, escaping and surviving contents. The fixture's file writes
 * through a file system that can be told to fail, which separates a damaged index, which is
 * replaced, from an unreadable one, which must be left alone. The last test turns on queued
 * updates and relies on reads and destruction to wait for them.
 */
#include "persistence/document_view_state.h"

#include <cerrno>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/autosave/persistence_test_support.h"
#include "platform/core/testing/log_capture.h"
#include "platform/fs/testing/failing_file_system.h"

namespace wrenloft {
namespace {

using platform::FileOperation;
using testing::fixedTime;

// The file is built from the folder and the file system, so both must be declared before it; being
// destroyed in reverse order, it also goes first.
class DocumentViewStateTest : public ::testing::Test {
 protected:
  platform::TemporaryFolder folder;
  platform::FailingFileSystem fileSystem;
  DocumentViewStateFile file{fileSystem, folder.path()};
};

TEST_F(DocumentViewStateTest, UpdatesAreReadBackByTheStandardizedPath) {
  // The "." is dropped and "b/.." cancels out, leaving /docs/a/c.md, so both spellings share one
  // record.
  file.update("/docs/a/./b/../c.md", 12, 3, fixedTime(), 0.5);
  const auto record = file.load("/docs/a/c.md");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(*record, (WrenloftDocumentViewStateRecord{fixedTime(), 0.5, 12, 3}));
  EXPECT_EQ(file.readAll().size(), 1u);
  EXPECT_EQ(platform::permissionBits(file.path()), 0600u);

  const std::string text = platform::readWholeFile(file.path());
  // The saved JSON escapes slashes, so the key has to be searched for with its backslashes.
  EXPECT_NE(text.find(R"("\/docs\/a\/c.md")"), std::string::npos) << text;
  EXPECT_NE(text.find("\"updatedAt\": \"2024-03-05T06:07:08Z\""), std::string::npos) << text;

  // A second document keeps the first; a document without a path records and reads nothing.
  file.update("/docs/b.md", 0, 0, fixedTime(1), 0);
  file.update(std::nullopt, 1, 1, fixedTime(2), 0);
  EXPECT_EQ(file.readAll().size(), 2u);
  EXPECT_FALSE(file.load(std::nullopt).has_value());
}

TEST_F(DocumentViewStateTest, ScrollFractionsAreClampedIntoTheUnitRange) {
  const std::vector<std::pair<double, double>> cases = {
      {1.7, 1.0}, {-0.2, 0.0}, {0.0, 0.0}, {0.25, 0.25}, {1.0, 1.0},
      {std::numeric_limits<double>::quiet_NaN(), 0.0}, {std::numeric_limits<double>::infinity(), 1.0}};
  // NaN needs its own rule, since each ordered comparison with it is false and a plain clamp could
  // let it through; it is stored as 0.
  for (const auto& [given, stored] : cases) {
    file.update("/docs/a.md", 0, 0, fixedTime(), given);
    EXPECT_EQ(file.load("/docs/a.md")->scrollFraction, stored) << given;
  }
}

TEST_F(DocumentViewStateTest, TheIndexKeepsTheMostRecentlyUpdatedDocuments) {
  // Times fall as i rises: document 0 gets +1000 s and document 249 gets +751 s. The last one
  // inserted is thus the oldest, so dropping by insertion order would fail below.
  for (int i = 0; i < 250; ++i) file.update("/docs/" + std::to_string(i) + ".md", i, 0, fixedTime(1000 - i), 0);
  ASSERT_EQ(file.readAll().size(), 250u);

  // Document 249 was updated longest ago; a 251st path removes exactly that one.
  file.update("/docs/new.md", 0, 0, fixedTime(2000), 0);
  const auto states = file.readAll();
  EXPECT_EQ(states.size(), 250u);
  EXPECT_FALSE(states.contains("/docs/249.md"));
  EXPECT_TRUE(states.contains("/docs/248.md"));
  EXPECT_TRUE(states.contains("/docs/new.md"));

  // With equal times the record just written is never the one dropped.
  std::map<std::string, WrenloftDocumentViewStateRecord> tied;
  for (const char* key : {"a", "b", "c"}) tied[key] = {fixedTime(), 0, 0, 0};
  // Three records with equal times and a limit of 2 leave the times no say, so the key passed last
  // has to protect "c".
  trimDocumentViewStates(tied, 2, "c");
  EXPECT_TRUE(tied.contains("c"));
  EXPECT_EQ(tied.size(), 2u);
}

TEST_F(DocumentViewStateTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextUpdate) {
  // One incomplete record is enough to discard the index: /docs/x.md must not survive beside the
  // new entry.
  const std::vector<std::string> damaged = {
      "{}",
      "{\"statesByPath\": {\"/docs/x.md\": {\"scrollFraction\": 0.5}}}",
      "{\"statesByPath\": [",
      "{\"statesByPath\": []}",
      "",
  };
  for (const auto& contents : damaged) {
    platform::writeWholeFile(file.path(), contents);
    EXPECT_TRUE(file.readAll().empty()) << contents;
    file.update("/docs/a.md", 1, 0, fixedTime(), 0.1);
    const auto states = file.readAll();
    EXPECT_EQ(states.size(), 1u) << contents;
    EXPECT_TRUE(states.contains("/docs/a.md")) << contents;
  }
}

TEST_F(DocumentViewStateTest, AFileThatCannotBeReadIsNotOverwrittenAndFailedSavesAreLogged) {
  file.update("/docs/a.md", 1, 0, fixedTime(), 0.1);
  const std::string before = platform::readWholeFile(file.path());

  platform::LogCapture log;
  // An update rewrites the whole index, so treating an unreadable file as empty would wipe out the
  // other documents' records.
  fileSystem.fail(FileOperation::read, EACCES);
  file.update("/docs/b.md", 1, 0, fixedTime(1), 0.1);
  fileSystem.clearAll();
  EXPECT_EQ(platform::readWholeFile(file.path()), before);
  EXPECT_TRUE(log.contains("Wrenloft document view-state save failed: "));

  // Without this the first message would still satisfy the next log check.
  log.clear();
  fileSystem.fail(FileOperation::writeAtomically, ENOSPC);
  file.update("/docs/c.md", 1, 0, fixedTime(2), 0.1);
  EXPECT_TRUE(log.contains("Wrenloft document view-state save failed: "));
  EXPECT_EQ(platform::readWholeFile(file.path()), before);
}

}  // namespace
}  // namespace wrenloft

namespace wrenloft {
namespace {

TEST(DocumentViewStateBackgroundTest, QueuedUpdatesLandInOrderAndReadsWaitForThem) {
  platform::TemporaryFolder folder;
  {
    DocumentViewStateFile file(platform::localFileSystem(), folder.path(), true);
    // The updates share one path, so the value 19 shows that the last one queued was also the last
    // applied.
    for (int i = 0; i < 20; ++i) file.update("/docs/a.md", i, 0, testing::fixedTime(i), 0.5);
    EXPECT_EQ(file.load("/docs/a.md")->selectionLocation, 19);
    // No read follows this update, so nothing but the destructor at the end of the block can make
    // sure it lands.
    file.update("/docs/b.md", 1, 2, testing::fixedTime(30), 0.5);
  }
  // Destruction finished the update still queued.
  DocumentViewStateFile reread(platform::localFileSystem(), folder.path());
  EXPECT_EQ(reread.readAll().size(), 2u);
}

}  // namespace
}  // namespace wrenloft
