#include "platform/format/stored_path.h"

#include <gtest/gtest.h>

#include "platform/format/json_reader.h"
#include "platform/format/json_writer.h"

namespace wrenloft::platform {
namespace {

TEST(StoredPath, UnicodePathsAreStoredAsTheyAreAndOthersEscapedSoTheyReadBackByteForByte) {
  struct Case {
    const char* name;
    std::string path;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"plain", "/home/w/Caf\xC3\xA9.md", "/home/w/Caf\xC3\xA9.md"},
      {"a percent sign in a plain path", "/w/100%.md", "/w/100%.md"},
      {"empty", "", ""},
      {"Latin-1", "/w/Caf\xE9.md", std::string("\0/w/Caf%E9.md", 13)},
      {"Latin-1 with a percent sign", "/w/50%\xE9", std::string("\0/w/50%25%E9", 12)},
      {"valid and invalid mixed", "/\xC3\xA9\xFF\xC3", std::string("\0/\xC3\xA9%FF%C3", 10)},
      {"an escape-like plain tail", "/w/\xE9%E9", std::string("\0/w/%E9%25E9", 12)},
      {"an encoded surrogate", "/w/\xED\xA0\x80", std::string("\0/w/%ED%A0%80", 13)},
      {"an overlong form", "/w/\xC0\xAF", std::string("\0/w/%C0%AF", 10)},
      {"a leading NUL, which no path holds", std::string("\0x", 2), std::string("\0\0x", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(storedPathText(c.path), c.stored);
    EXPECT_EQ(pathFromStoredText(c.stored), c.path);
    // Through our writer and reader: the stored text is valid JSON text and comes back unchanged.
    const std::string json = JsonWriter().write(nlohmann::json::array({storedPathText(c.path)}));
    EXPECT_EQ(pathFromStoredText(parseJson(json)[0].get<std::string>()), c.path);
  }
  // Older files never hold the mark; a stray escape in an escaped text is kept as it is.
  EXPECT_EQ(pathFromStoredText("/w/Caf%E9.md"), "/w/Caf%E9.md");
  EXPECT_EQ(pathFromStoredText(std::string("\0/w/%E", 6)), "/w/%E");
}

}  // namespace
}  // namespace wrenloft::platform
