// Capturing into the feedback log with a fixed clock, identifier, device and the en_US locale:
// the entry byte for byte, the state summary of each pane, the nearby context, the reveal, and
// two processes appending to one missing log at once.

#include "review/feedback_capture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "persistence/persistence_utilities.h"
#include "persistence/writing_tools_feedback_log.h"
#include "platform/desktop/testing/fake_desktop.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/unicode/utf.h"
#include "review/review_coordinator.h"
#include "store/core/store_test_support.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Range16;

const std::string kDeviceID = "9A4B1C2D-0000-4000-8000-00000000000A";
const std::string kEntryID = "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE";
// Paragraphs of 21, 36 and 27 units, one line break between them: 86 units.
const std::u16string kText = u"First paragraph here.\nSecond paragraph with the selection.\nThird paragraph at the end.";

class NamedHost final : public HostInfo {
 public:
  std::optional<std::string> prettyHostName() const override { return "Attic"; }
  std::optional<std::string> hostName() const override { return "attic"; }
  std::optional<std::string> hardwareModel() const override { return "X1 Carbon"; }
};

WritingReviewSuggestion proofreadCard(int number, std::int64_t location, bool withOption) {
  WritingReviewSuggestion card;
  card.id = u"card" + platform::utf8ToUtf16Lossy(std::to_string(number));
  card.title = u"Card " + platform::utf8ToUtf16Lossy(std::to_string(number));
  card.targetRange = {location, 1};
  if (withOption) card.options.push_back({u"o", u"O", u"fix " + card.title.substr(5), u"", {}});
  return card;
}

class FeedbackCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.supportDirectory = folder.path();
    harness.defaults.setString(store_keys::kHandoffDeviceID, kDeviceID);
    ReviewCoordinationSetup setup;
    setup.host = std::make_shared<NamedHost>();
    setup.desktop = &desktop;
    setup.makeFeedbackID = [this] { return nextID(); };
    StoreEnvironment environment = harness.environment();
    environment.review = makeStoreReviewCoordination(std::move(setup));
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->isAutomaticTitleEnabled = false;
    store->document.mutate([](WrenloftDocument& document) { document.title = u"Chapter Two"; });
    store->commitEditorBody(kText, false, false);
  }

  platform::Uuid nextID() {
    if (ids.empty()) return *platform::Uuid::parse(kEntryID);
    platform::Uuid id = ids.back();
    ids.pop_back();
    return id;
  }
  std::string logPath() const { return writingToolsFeedbackLogPath(folder.path()); }
  std::string logText() const { return platform::readWholeFile(logPath()); }

  platform::TemporaryFolder folder;
  platform::FakeDesktop desktop;
  testing::StoreHarness harness;
  std::shared_ptr<WrenloftStore> store;
  std::vector<platform::Uuid> ids;
};

TEST_F(FeedbackCaptureTest, ACaptureAppendsTheEntryByteForByteAfterTheHeader) {
  // Proofread, Splits and Repeats all shown: 15 cards and 10 notes, out of order.
  store->writingReviewMode.set(WritingReviewMode::strict);
  store->isShowingClunkerFixer.set(true);
  store->isShowingLineEditor.set(true);
  store->isShowingRepeatedLanguage.set(true);
  ClunkerReport proofread;
  for (int i = 1; i <= 15; ++i) {
    (i % 2 ? proofread.punctuationSuggestions : proofread.wordSuggestions).push_back(proofreadCard(i, 100 - i, i != 14));
  }
  for (int i = 1; i <= 10; ++i) {
    ProofreadSelectionNote note;
    note.title = u"Note " + platform::utf8ToUtf16Lossy(std::to_string(i));
    note.targetRange = {i, 1};
    proofread.proofreadNotes.push_back(note);
  }
  store->clunkerReport.set(proofread);
  LineEditReport splits;
  splits.drafts.push_back(LineEditDraft{u"d0", u"", u"First.", LineEditAction::repair, {}, 0, {u"one"}, {}, {}});
  splits.drafts.push_back(
      LineEditDraft{u"d1", u"", u"Second, cleaner.", LineEditAction::untangle, {}, 1, {u"split", u"trim"}, {}, {}});
  splits.activeIndex = 7;  // past the last draft: the last one is active
  store->lineEditReport.set(splits);
  RepeatedLanguageReport repeats = RepeatedLanguageReport::empty();
  repeats.wordEntries.resize(3);
  repeats.styleGroupEntries.resize(2);
  store->repeatedLanguageReport.set(repeats);

  store->captureWritingToolsFeedback(WritingToolsFeedbackKind::badFix, 999, 5, u"  the end.\n");

  std::u16string expected = platform::utf8ToUtf16Lossy(repeatsFeedbackLogHeader(logPath()));
  expected +=
      u"\n---\n\n## Bad Fix\n\nFeedback ID: AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE\n"
      u"Captured: Mar 1, 2026, 10:00:00\u202fAM\nCaptured ISO: 2026-03-01T10:00:00Z\n"
      u"Source device: Attic \u00b7 X1 Carbon\nSource device ID: 9A4B1C2D-0000-4000-8000-00000000000A\n"
      u"Document: Chapter Two\nRange: 86-86 (len 0)\nReview mode: Strict\nActive tool: Proofread\n\n"
      u"Why this exists:\nWrenloft found something, but the suggested fix was wrong.\n\n"
      u"Selected text:\n```text\nthe end.\n```\n\n"
      u"Nearby context:\n```text\nSecond paragraph with the selection.\nThird paragraph at the end.\n```\n\n"
      u"Visible Repeats output:\n";
  // Sorted by location: card 15 (at 85) first; card 14 has no option.
  for (int i = 15; i >= 4; --i) {
    const std::u16string n = platform::utf8ToUtf16Lossy(std::to_string(i));
    expected += u"- Proofread: Card " + n + u" \u2192 " + (i == 14 ? u"no replacement" : u"fix " + n) + u"\n";
  }
  for (int i = 1; i <= 8; ++i) expected += u"- Note: Note " + platform::utf8ToUtf16Lossy(std::to_string(i)) + u"\n";
  expected +=
      u"- Splits: Untangle active, changes: split; trim\n- Splits replacement: Second, cleaner.\n"
      u"- Repeats: 5 repeat entries\n\nNotes:\n-\n";
  EXPECT_EQ(platform::utf8ToUtf16Lossy(logText()), expected);
  EXPECT_EQ(store->statusMessage.peek(), u"Logged Bad Fix to " + platform::utf8ToUtf16Lossy(logPath()));

  // The entry reads back as what it says.
  const auto entries = parseWritingToolsFeedbackLog(platform::utf8ToUtf16Lossy(logText()), {});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id.text(), kEntryID);
  EXPECT_EQ(entries[0].kind, WritingToolsFeedbackKind::badFix);
  EXPECT_EQ(entries[0].deviceName, u"Attic \u00b7 X1 Carbon");
  EXPECT_EQ(entries[0].documentTitle, u"Chapter Two");
  EXPECT_EQ(platform::iso8601Text(entries[0].capturedAt), "2026-03-01T10:00:00Z");

  // A second capture appends behind the first, under the one header.
  store->captureWritingToolsFeedback(WritingToolsFeedbackKind::missedIssue, 22, 6, u"Second");
  const std::string text = logText();
  EXPECT_TRUE(text.starts_with(platform::utf16ToUtf8(expected)));
  EXPECT_EQ(parseWritingToolsFeedbackLog(platform::utf8ToUtf16Lossy(text), {}).size(), 2u);
}

TEST_F(FeedbackCaptureTest, TheSummaryListsWhatEachShownPaneShows) {
  struct Case {
    const char* name;
    std::function<void(WrenloftStore&)> show;
    std::u16string summary;
  };
  const Case cases[] = {
      {"nothing shown", [](WrenloftStore&) {}, u"- No Repeats output was visible."},
      {"Repeats alone with 3 words and 2 groups",
       [](WrenloftStore& s) {
         s.isShowingRepeatedLanguage.set(true);
         RepeatedLanguageReport report;
         report.wordEntries.resize(3);
         report.styleGroupEntries.resize(2);
         s.repeatedLanguageReport.set(report);
       },
       u"- Repeats: 5 repeat entries"},
      {"Splits without drafts says its message",
       [](WrenloftStore& s) {
         s.isShowingLineEditor.set(true);
         LineEditReport report;
         report.message = u"Splits stayed quiet for this target.";
         s.lineEditReport.set(report);
       },
       u"- Splits: Splits stayed quiet for this target."},
      {"Proofread with nothing listed", [](WrenloftStore& s) { s.isShowingClunkerFixer.set(true); },
       u"- No Repeats output was visible."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->closeWritingReview();
    c.show(*store);
    EXPECT_EQ(writingToolsStateSummary(*store), c.summary);
  }
}

TEST_F(FeedbackCaptureTest, NearbyContextIsTheTouchedParagraphsWithOneMoreEachSide) {
  struct Case {
    const char* name;
    std::int64_t location;
    std::int64_t length;
    std::u16string context;
  };
  const Case cases[] = {
      {"inside the middle paragraph", 30, 4, kText},
      {"a caret in the first paragraph", 3, 0,
       u"First paragraph here.\nSecond paragraph with the selection."},
      {"beyond the end", 500, 10, u"Second paragraph with the selection.\nThird paragraph at the end."},
      {"negative location", -4, 2, u"First paragraph here.\nSecond paragraph with the selection."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(writingToolsFeedbackNearbyContext(*store, c.location, c.length), c.context);
  }
  store->commitEditorBody(u"", false, false);
  EXPECT_EQ(writingToolsFeedbackNearbyContext(*store, 0, 0), u"");
}

TEST_F(FeedbackCaptureTest, RevealCreatesTheLogOnceAndShowsIt) {
  store->revealWritingToolsFeedbackLog();
  EXPECT_EQ(logText(), repeatsFeedbackLogHeader(logPath()));
  EXPECT_EQ(desktop.revealedPaths(), std::vector<std::string>{logPath()});
  EXPECT_EQ(store->statusMessage.peek(), u"Feedback log: " + platform::utf8ToUtf16Lossy(logPath()));

  // A log that exists (here with an entry) is never written over.
  store->captureWritingToolsFeedback(WritingToolsFeedbackKind::falseAlarm, 0, 5, u"First");
  const std::string withEntry = logText();
  store->revealWritingToolsFeedbackLog();
  EXPECT_EQ(logText(), withEntry);
}

TEST_F(FeedbackCaptureTest, AFailedWriteSaysWhyAndSchedulesNothing) {
  // A folder where the log should be: the log can be neither created nor appended to.
  ::mkdir(logPath().c_str(), 0700);
  store->captureWritingToolsFeedback(WritingToolsFeedbackKind::missedIssue, 0, 5, u"First");
  EXPECT_TRUE(store->statusMessage.peek().starts_with(u"Could not write feedback log: "))
      << platform::utf16ToUtf8(store->statusMessage.peek());
}

// Two processes capture at once into a log that does not exist yet: one header, every entry.
TEST_F(FeedbackCaptureTest, TwoProcessesCapturingAtOnceShareOneHeaderAndKeepEveryEntry) {
  constexpr int kEntriesEach = 200;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      char byte = 0;
      [[maybe_unused]] auto ignored = ::read(start[0], &byte, 1);  // returns when the parent closes its end
      for (int i = 0; i < kEntriesEach; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%06X%06X", child + 1, i);
        ids.push_back(*platform::Uuid::parse(std::string(id)));
        store->captureWritingToolsFeedback(WritingToolsFeedbackKind::falseAlarm, 0, 5, u"First");
      }
      ::_exit(store->statusMessage.peek().starts_with(u"Logged") ? 0 : 1);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const std::string text = logText();
  const std::string header = repeatsFeedbackLogHeader(logPath());
  EXPECT_TRUE(text.starts_with(header));
  EXPECT_EQ(text.find("# Wrenloft Repeats Feedback", 1), std::string::npos) << "one header";
  const auto entries = parseWritingToolsFeedbackLog(platform::utf8ToUtf16Lossy(text), {});
  EXPECT_EQ(entries.size(), 2u * kEntriesEach);
  std::set<platform::Uuid> distinct;
  for (const auto& entry : entries) distinct.insert(entry.id);
  EXPECT_EQ(distinct.size(), 2u * kEntriesEach);
}

}  // namespace
}  // namespace wrenloft
