#include "platform/settings/json_file_defaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/testing/log_capture.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fs/testing/failing_file_system.h"
#include "platform/fs/testing/temporary_folder.h"

namespace wrenloft::platform {
namespace {

class JsonFileDefaultsTest : public ::testing::Test {
 protected:
  std::unique_ptr<JsonFileDefaults> open() {
    return std::make_unique<JsonFileDefaults>(path, queue, fileSystem, wallClock);
  }
  bool fileExists() const { return localFileSystem().exists(path); }

  TemporaryFolder folder;
  std::string path = folder.child("Wrenloft/defaults.json");
  ManualQueue queue;
  FailingFileSystem fileSystem;
  // 2024-03-05 06:07:08 UTC; the tests run with TZ=UTC.
  std::shared_ptr<ManualWallClock> wallClock =
      std::make_shared<ManualWallClock>(WallTime(std::chrono::seconds(1709618828)));
};

TEST_F(JsonFileDefaultsTest, WritesAreFlushedHalfASecondAfterTheLastOne) {
  auto defaults = open();
  defaults->setBool("settings.zen", true);
  queue.advance(0.3);
  defaults->setInteger("settings.fontSize", 18);
  queue.advance(0.45);
  EXPECT_FALSE(fileExists());
  queue.advance(0.05);
  ASSERT_TRUE(fileExists());
  EXPECT_EQ(fileSystem.calls(FileOperation::writeAtomically), 1);
  EXPECT_EQ(permissionBits(path), 0600u);
  EXPECT_EQ(permissionBits(folder.child("Wrenloft")), 0700u);
  EXPECT_EQ(readWholeFile(path), "{\n  \"settings.fontSize\": 18,\n  \"settings.zen\": true\n}\n");

  // Nothing changed since: neither the timer nor flush() writes again.
  queue.advance(5);
  defaults->flush();
  EXPECT_EQ(fileSystem.calls(FileOperation::writeAtomically), 1);
}

TEST_F(JsonFileDefaultsTest, ValuesRoundTripThroughTheFileWithTheirTypes) {
  {
    auto defaults = open();
    defaults->setBool("flag", false);
    defaults->setInteger("integer", -42);
    defaults->setDouble("double", 1.0);
    defaults->setDouble("fraction", 0.1);
    defaults->setString("text", "caf\u00E9 \u201Cquoted\u201D / slash");
    defaults->setStringArray("workspace.recentDocumentPaths", {"/a.md", "/b.wrenloft"});
    defaults->setData("bytes", {1, 2, 3});
    defaults->setObject("settings.keyboardShortcuts", {{"toggleZen", {{"key", "z"}, {"modifiers", {"command"}}}}});
    defaults->setBool("removed", true);
    defaults->remove("removed");
    // Destruction flushes what the timer has not written yet.
  }
  EXPECT_EQ(queue.pendingCount(), 0u);
  auto reopened = open();
  EXPECT_EQ(reopened->keys().size(), 8u);
  EXPECT_EQ(reopened->object("flag"), nlohmann::json(false));
  EXPECT_TRUE(reopened->object("integer")->is_number_integer());
  EXPECT_EQ(reopened->integer("integer"), -42);
  EXPECT_TRUE(reopened->object("double")->is_number_float());
  EXPECT_EQ(reopened->doubleValue("fraction"), 0.1);
  EXPECT_EQ(reopened->string("text"), "caf\u00E9 \u201Cquoted\u201D / slash");
  EXPECT_EQ(reopened->stringArray("workspace.recentDocumentPaths"),
            (std::vector<std::string>{"/a.md", "/b.wrenloft"}));
  EXPECT_EQ(reopened->data("bytes"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ((*reopened->object("settings.keyboardShortcuts"))["toggleZen"]["key"], "z");
}

TEST_F(JsonFileDefaultsTest, DamagedFileIsKeptAsideAndNeverOverwritten) {
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"truncated", "{\"settings.zen\": tr"},
      {"not an object", "[1, 2]"},
      {"binary garbage", std::string("\x00\xFF\xFE garbage", 12)},
      {"invalid UTF-8", "{\"a\": \"\xC3\x28\"}"},
  };
  for (const auto& [name, contents] : damaged) {
    SCOPED_TRACE(name);
    TemporaryFolder local;
    std::string file = local.child("defaults.json");
    writeWholeFile(file, contents);
    LogCapture log;
    {
      JsonFileDefaults defaults(file, queue, fileSystem, wallClock);
      EXPECT_TRUE(defaults.keys().empty());
      EXPECT_EQ(defaults.damagedFileCopy(), file + ".damaged-20240305-060708");
      defaults.setString("fresh", "value");
      defaults.flush();
    }
    EXPECT_TRUE(log.contains("Wrenloft defaults load failed: damaged file kept as defaults.json.damaged-20240305-060708"));
    EXPECT_EQ(readWholeFile(file + ".damaged-20240305-060708"), contents);
    EXPECT_EQ(readWholeFile(file), "{\n  \"fresh\": \"value\"\n}\n");
  }
}

TEST_F(JsonFileDefaultsTest, HostileFilesAreMovedAsideWithNothingOfTheirBytesInTheLog) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  struct Case {
    const char* name;
    std::string contents;
    std::string neverLogged;
  };
  const std::vector<Case> cases = {
      {"100,000 nested arrays", deep, "[["},
      {"deeply nested in a value", "{\"settings.zen\": " + deep + "}", "settings.zen"},
      {"truncated private text", "{\"draft\": \"my secret chapter", "secret"},
      {"invalid UTF-8", "{\"a\": \"caf\xE9 secret\"}", "secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder local;
    const std::string file = local.child("defaults.json");
    writeWholeFile(file, c.contents);
    LogCapture log;
    {
      JsonFileDefaults defaults(file, queue, fileSystem, wallClock);
      EXPECT_TRUE(defaults.keys().empty());
      EXPECT_EQ(defaults.damagedFileCopy(), file + ".damaged-20240305-060708");
      EXPECT_TRUE(defaults.isPersisting());
    }
    EXPECT_EQ(readWholeFile(file + ".damaged-20240305-060708"), c.contents);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with(
        "Wrenloft defaults load failed: damaged file kept as defaults.json.damaged-20240305-060708 (The data is not "
        "valid JSON ("))
        << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find(c.neverLogged), std::string::npos) << log.lines()[0];
  }
}

TEST_F(JsonFileDefaultsTest, AFifoInPlaceOfTheFileIsRefusedAtOnceAndLeftAlone) {
  localFileSystem().createDirectory(folder.child("Wrenloft"));
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  LogCapture log;
  auto defaults = open();
  EXPECT_TRUE(defaults->keys().empty());
  EXPECT_FALSE(defaults->isPersisting());
  EXPECT_EQ(localFileSystem().kind(path), FileKind::other);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Wrenloft defaults load failed: Could not read \u201C" + path +
                                                  "\u201D: it is not a regular file"});
}

TEST_F(JsonFileDefaultsTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
  localFileSystem().createDirectory(folder.child("Wrenloft"));
  writeWholeFile(path, "{");
  writeWholeFile(path + ".damaged-20240305-060708", "earlier");
  auto defaults = open();
  EXPECT_EQ(defaults->damagedFileCopy(), path + ".damaged-20240305-060708-2");
  EXPECT_EQ(readWholeFile(path + ".damaged-20240305-060708"), "earlier");
}

TEST_F(JsonFileDefaultsTest, UnreadableFileIsNeverReplaced) {
  localFileSystem().createDirectory(folder.child("Wrenloft"));
  writeWholeFile(path, "{\"kept\": true}");
  fileSystem.failOnce(FileOperation::read, EIO);
  LogCapture log;
  auto defaults = open();
  EXPECT_FALSE(defaults->isPersisting());
  defaults->setBool("other", true);
  queue.advance(1);
  defaults.reset();
  EXPECT_EQ(readWholeFile(path), "{\"kept\": true}");
  EXPECT_TRUE(log.contains("Wrenloft defaults load failed: "));
}

TEST_F(JsonFileDefaultsTest, FailedSaveIsLoggedAndRetriedOnTheNextFlush) {
  auto defaults = open();
  fileSystem.failOnce(FileOperation::writeAtomically, ENOSPC);
  LogCapture log;
  defaults->setString("key", "value");
  queue.advance(0.5);
  EXPECT_FALSE(fileExists());
  EXPECT_TRUE(log.contains("Wrenloft defaults save failed: "));
  defaults->flush();
  EXPECT_EQ(readWholeFile(path), "{\n  \"key\": \"value\"\n}\n");
}

TEST_F(JsonFileDefaultsTest, NoFlushRunsAfterDestruction) {
  auto defaults = open();
  defaults->setBool("a", true);
  defaults.reset();
  int writes = fileSystem.calls(FileOperation::writeAtomically);
  queue.advance(1);
  EXPECT_EQ(fileSystem.calls(FileOperation::writeAtomically), writes);
}

}  // namespace
}  // namespace wrenloft::platform
