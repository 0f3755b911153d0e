// A workspace index that cannot be read hides no session: it is kept aside, and the sessions
// come back from what their own folders hold.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "model/session_state_files.h"
#include "platform/core/testing/log_capture.h"
#include "platform/fs/testing/failing_file_system.h"
#include "workspace_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace wrenloft {
namespace {

using platform::readWholeFile;
using platform::writeWholeFile;

// 2026-03-01T10:00:00Z, the fixture's clock, and minutes around it.
void setModificationTime(const std::string& path, int minutesFromNow) {
  const long seconds = 1'772'359'200 + 60L * minutesFromNow;
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A launch after a run that left two sessions in their folders: an untitled letter typed last,
// and a chapter typed into before it, both never saved.
struct DamagedIndex : testing::WorkspaceFixture {
  void TestBody() override {}

  DamagedIndex() {
    writeWholeFile(chapter, "Saved text");
    setModificationTime(chapter, -120);
    ::mkdir((supportFolder() + "/Sessions").c_str(), 0700);
    ::mkdir(sessionFolderPath(supportFolder(), letterID).c_str(), 0700);
    ::mkdir(sessionFolderPath(supportFolder(), chapterID).c_str(), 0700);
    const WrenloftDocument letter{platform::Uuid::random(), u"Letter", u"Dear reader, these words were never saved.",
                                  u"", {}, {}};
    writeWholeFile(sessionFile(letterID, "draft-autosave.json"), encodeWrenloftJSON(WrenloftDraftStateFile{letter}));
    setModificationTime(sessionFile(letterID, "draft-autosave.json"), -1);
    const WrenloftDocument typed{platform::Uuid::random(), u"Chapter", u"Saved text and typed words", u"", {}, {}};
    writeWholeFile(sessionFile(chapterID, "autosave.json"),
                   encodeWrenloftJSON(WrenloftLocalStateFile{.document = typed, .documentURLPath = chapter}));
    setModificationTime(sessionFile(chapterID, "autosave.json"), -30);
    // A folder of something else, and a session that holds nothing, are passed over.
    ::mkdir((supportFolder() + "/Sessions/not-a-session").c_str(), 0700);
    ::mkdir(sessionFolderPath(supportFolder(), platform::Uuid::random()).c_str(), 0700);
  }

  std::string chapter = document("Chapter.md");
  platform::Uuid letterID = platform::Uuid::random();
  platform::Uuid chapterID = platform::Uuid::random();
};

bool mentions(const std::vector<WrenloftWindowSessionRecord>& records, const platform::Uuid& id) {
  return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record.id == id; });
}

TEST(DamagedIndexTest, TheSessionsComeBackFromTheirFoldersAndTheDamagedIndexIsKeptAside) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& good)> damage;  // none: the index is gone
  };
  const Case cases[] = {
      {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"nested 100,000 deep",
       [](const std::string&) { return "{\"sessions\": " + nested(100'000) + "}"; }},
      {"broken UTF-8",
       [](const std::string& good) {
         std::string bytes = good;
         bytes.replace(bytes.find("Letter"), 6, "Le\xC3\x28tt");
         return bytes;
       }},
      {"an empty file", [](const std::string&) { return std::string(); }},
      {"gone", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamagedIndex launch;
    platform::LogCapture logs;
    // What the last run's index said, before it was damaged.
    const auto letter = WrenloftWindowSessionRecord{launch.letterID, std::nullopt, u"Letter", std::nullopt, {}, {}};
    const std::string good = encodeWrenloftJSON(WrenloftWorkspaceIndexFile{{letter}, {}, {}, letter.id});
    std::string damaged;
    if (c.damage) {
      damaged = c.damage(good);
      writeWholeFile(launch.indexFile(), damaged);
    }

    auto workspace = launch.launch();
    ASSERT_EQ(workspace->sessionRecords.peek().size(), 1u);
    EXPECT_EQ(workspace->sessionRecords.peek()[0].id, launch.letterID);
    EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Dear reader, these words were never saved.");
    EXPECT_EQ(workspace->focusedStore()->document.peek().title, u"Letter");
    ASSERT_EQ(workspace->recentSessionRecords.peek().size(), 1u);
    const WrenloftWindowSessionRecord chapter = workspace->recentSessionRecords.peek()[0];
    EXPECT_EQ(chapter.id, launch.chapterID);
    EXPECT_EQ(chapter.title, u"Chapter");
    EXPECT_EQ(chapter.documentURLPath, launch.chapter);
    EXPECT_TRUE(mentions(workspace->recoverableSessionRecords.peek(), launch.letterID));
    EXPECT_TRUE(mentions(workspace->recoverableSessionRecords.peek(), launch.chapterID));

    // The chapter's session, opened again, has its typed words.
    auto reopened = WrenloftStore::create(launch.environment().store, chapter.id, chapter.documentURLPath);
    EXPECT_EQ(reopened->currentEditorBody(), u"Saved text and typed words");

    // The new index names both; the damaged one is kept byte for byte, and the log says where.
    const WrenloftWorkspaceIndexFile saved = launch.savedIndex();
    EXPECT_EQ(saved.focusedSessionID, launch.letterID);
    EXPECT_TRUE(mentions(saved.recentSessions, launch.chapterID));
    const std::string keptName = "workspace-sessions.json.damaged-20260301-100000";
    if (c.damage) {
      EXPECT_EQ(readWholeFile(launch.supportFolder() + "/" + keptName), damaged);
      EXPECT_TRUE(logs.contains("Wrenloft workspace session load failed: damaged file kept as " + keptName));
    } else {
      EXPECT_FALSE(launch.files->exists(launch.supportFolder() + "/" + keptName));
    }
    EXPECT_TRUE(logs.contains("Wrenloft workspace sessions rebuilt: 2 sessions found in their folders"));
  }
}

TEST(DamagedIndexTest, ADamagedIndexThatCannotBeMovedAsideIsNeverWrittenOver) {
  DamagedIndex launch;
  platform::FailingFileSystem failing;
  launch.files = &failing;
  failing.fail(platform::FileOperation::move, EACCES, "workspace-sessions.json");
  writeWholeFile(launch.indexFile(), "{\"sessions\": [");
  platform::LogCapture logs;

  auto workspace = launch.launch();
  EXPECT_EQ(workspace->focusedStore()->currentEditorBody(), u"Dear reader, these words were never saved.");
  workspace->saveIndex();
  EXPECT_EQ(readWholeFile(launch.indexFile()), "{\"sessions\": [");
  EXPECT_TRUE(logs.contains("damaged file could not be moved aside, so it is not written"));
}

}  // namespace
}  // namespace wrenloft
