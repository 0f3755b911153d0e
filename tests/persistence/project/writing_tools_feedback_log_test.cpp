/*
 * Checks how feedback entries are parsed from Markdown text and merged into a log file. Text built
 * in the form of a capture goes through the parser, and the resulting entries are merged and read
 * back from the log. The merge tests compare returned counts, file bytes and parsed entries, so a
 * change to the separators or to the parser's clean-up shows up in both directions. An entry's id
 * decides whether it is already in the log.
 */
#include "persistence/writing_tools_feedback_log.h"

#include <gtest/gtest.h>

#include "persistence/persistence_utilities.h"
#include "platform/core/testing/log_capture.h"
#include "project_test_support.h"

namespace wrenloft {
namespace {

const platform::Uuid kThisMac = *platform::Uuid::parse("11111111-2222-4333-8444-555555555555");
// The device and title differ from those in capturedEntry, so a test can tell a parsed value from
// a fallback.
const FeedbackEntryFallbacks kFallbacks{kThisMac, u"Attic · Mac14,2", u"Chapter One"};

// An entry as a capture writes it.
std::u16string capturedEntry(const std::string& id, std::u16string_view heading = u"## False Alarm") {
  // The text opens with the rule "\n---\n", which is five characters long. Callers use substr(5)
  // to drop it, because the parser takes the part after a rule and puts the rule back into the
  // markdown itself.
  return u"\n---\n\n" + std::u16string(heading) + u"\n\nFeedback ID: " + testing::u16(id) +
         u"\nCaptured: Mar 1, 2026 at 10:00 AM\nCaptured ISO: 2026-03-01T10:00:00Z\nSource device: Studio · Mac14,2"
         u"\nSource device ID: 9A4B1C2D-0000-4000-8000-00000000000A\nDocument: Novel\nRange: 4-9 (len 5)"
         u"\nReview mode: Voice\nActive tool: Repeats\n\nWhy this exists:\nSelected text is fine, but Wrenloft flagged it."
         u"\n\nSelected text:\n```text\nwords\n```\n\nNearby context:\n```text\nSome words here.\n```\n\n"
         u"Visible Repeats output:\n- No Repeats output was visible.\n\nNotes:\n-\n";
}

TEST(WritingToolsFeedbackLogTest, ParsingEntries) {
  const auto entry = parseWritingToolsFeedbackEntry(
      capturedEntry("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE").substr(5), kFallbacks);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->kind, WritingToolsFeedbackKind::falseAlarm);
  EXPECT_EQ(entry->deviceName, u"Studio · Mac14,2");
  EXPECT_EQ(entry->deviceID.text(), "9A4B1C2D-0000-4000-8000-00000000000A");
  EXPECT_EQ(entry->documentTitle, u"Novel");
  EXPECT_EQ(entry->capturedAt, platform::timestampFrom(testing::worldStartTime()));
  // The blank line after the rule is not kept.
  EXPECT_TRUE(entry->markdown.starts_with(u"\n---\n## False Alarm\n\nFeedback ID: AAAAAAAA"));
  EXPECT_TRUE(entry->markdown.ends_with(u"Notes:\n-\n"));

  struct Case {
    const char* name;
    std::u16string part;
    bool parses;
    WritingToolsFeedbackKind kind;
  };
  // A missing or malformed id is what makes an entry fail to parse. A missing or unknown heading
  // still parses and counts as a missed issue. The empty kind in the failing rows is not compared.
  const Case cases[] = {
      {"no id line", u"## Bad Fix\n\nNotes", false, {}},
      {"an id that is no UUID", u"## Bad Fix\nFeedback ID: 123", false, {}},
      {"no heading", u"Feedback ID: AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", true, WritingToolsFeedbackKind::missedIssue},
      {"bad fix", u"## Bad Fix\nFeedback ID: AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", true,
       WritingToolsFeedbackKind::badFix},
      {"unknown heading", u"## Something\nFeedback ID: AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", true,
       WritingToolsFeedbackKind::missedIssue},
  };
  for (const auto& c : cases) {
    const auto parsed = parseWritingToolsFeedbackEntry(c.part, kFallbacks);
    // A mismatch ends the test here, before an empty result could be dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.parses) << c.name;
    if (!parsed) continue;
    EXPECT_EQ(parsed->kind, c.kind) << c.name;
    // Lines left out take this machine's values and the distant past.
    EXPECT_EQ(parsed->deviceID, kThisMac) << c.name;
    EXPECT_EQ(parsed->deviceName, u"Attic · Mac14,2") << c.name;
    EXPECT_EQ(parsed->documentTitle, u"Chapter One") << c.name;
    EXPECT_EQ(platform::iso8601Text(parsed->capturedAt), "0001-01-01T00:00:00Z") << c.name;
  }
}

class FeedbackMergeTest : public ::testing::Test {
 protected:
  std::string header() { return repeatsFeedbackLogHeader(log.path()); }
  // The parser's result is dereferenced unchecked, so the id passed in must be a well-formed UUID.
  WrenloftWritingToolsFeedbackSidecarEntry entry(const std::string& id) {
    return *parseWritingToolsFeedbackEntry(capturedEntry(id).substr(5), kFallbacks);
  }

  // Must stay declared before the log, whose initializer asks this folder for its path.
  platform::TemporaryFolder folder;
  WritingToolsFeedbackLog log{platform::localFileSystem(), folder.path()};
};

TEST_F(FeedbackMergeTest, AppendsOnlyNewEntriesInTheGivenOrder) {
  const auto first = entry("AAAAAAAA-0000-4000-8000-000000000001");
  const auto second = entry("AAAAAAAA-0000-4000-8000-000000000002");

  // Merging nothing must not even create a file that holds just the header.
  EXPECT_EQ(log.merge({}, kFallbacks), 0);
  EXPECT_FALSE(testing::fileExists(log.path()));

  EXPECT_EQ(log.merge({first, second}, kFallbacks), 2);
  const std::string afterFirstMerge = platform::readWholeFile(log.path());
  // Each markdown starts with its own newline and rule, so the added "\n" leaves a blank line
  // between one entry and the next rule.
  EXPECT_EQ(afterFirstMerge, header() + "\n" + platform::utf16ToUtf8(first.markdown) + "\n" +
                                 platform::utf16ToUtf8(second.markdown));
  EXPECT_EQ(log.localEntries(kFallbacks), (std::vector{first, second}));

  // Both ids are already in the log, so even in the other order nothing is added and the bytes
  // stay the same.
  EXPECT_EQ(log.merge({second, first}, kFallbacks), 0);
  EXPECT_EQ(platform::readWholeFile(log.path()), afterFirstMerge);
}

TEST_F(FeedbackMergeTest, RefusesWhatWouldDamageTheLog) {
  const auto good = entry("AAAAAAAA-0000-4000-8000-000000000001");
  auto smuggling = entry("AAAAAAAA-0000-4000-8000-000000000002");
  // The extra rule, heading and id would be read back as a second entry, so one merged entry would
  // become two in the log.
  smuggling.markdown += u"\n---\n## Bad Fix\nFeedback ID: AAAAAAAA-0000-4000-8000-000000000003\n";
  auto mislabelled = entry("AAAAAAAA-0000-4000-8000-000000000004");
  mislabelled.kind = WritingToolsFeedbackKind::badFix;  // its markdown says False Alarm
  auto noRule = entry("AAAAAAAA-0000-4000-8000-000000000005");
  // Without the five characters of its rule, this entry would run into the one before it when the
  // log is split again.
  noRule.markdown = noRule.markdown.substr(5);

  // The good entry comes last, which shows that refused entries are skipped and do not stop the
  // merge.
  EXPECT_EQ(log.merge({smuggling, mislabelled, noRule, good}, kFallbacks), 1);
  EXPECT_EQ(log.localEntries(kFallbacks), std::vector{good});

  // A log that is not UTF-8 cannot be read for its ids: appending would repeat every entry.
  platform::TemporaryFolder other;
  WritingToolsFeedbackLog damaged(platform::localFileSystem(), other.path());
  // The byte 0xFF cannot occur in valid UTF-8, so decoding this file must fail.
  const std::string bytes = "# Log\n\xff\xfe broken";
  platform::writeWholeFile(damaged.path(), bytes);
  // The capture has to exist before the merge, or the message checked below would be missed.
  platform::LogCapture captured;
  EXPECT_EQ(damaged.merge({good}, kFallbacks), 0);
  EXPECT_EQ(platform::readWholeFile(damaged.path()), bytes);
  EXPECT_TRUE(captured.contains("Wrenloft feedback merge failed: "));
}

}  // namespace
}  // namespace wrenloft
