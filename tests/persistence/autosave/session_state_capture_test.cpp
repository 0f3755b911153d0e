/*
 * Checks how a capture of the session becomes the records that are saved. Selections are fitted to
 * the body, the outline reference and sync memory are turned into plain stored values, and the two
 * record builders combine these with the document. The cases concentrate on input that a stored
 * record must not pass on unchanged, such as ranges outside the body or fractions that are not
 * finite.
 */
#include "persistence/session_state_capture.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace wrenloft {
namespace {

TEST(SessionStateCaptureTest, SelectionsAreClampedToTheBody) {
  struct Case {
    const char* name;
    platform::Range16 selection;
    std::int64_t bodyLength;
    ClampedSelection expected;
  };
  // The location is fitted first, then the length to what is left: {8, 5} in 10 keeps 8 and has
  // room for 2. The last row would overflow if location and length were added before comparing
  // with the body length.
  const std::vector<Case> cases = {
      {"inside", {2, 3}, 10, {2, 3}},
      {"past the end becomes a caret at the end", {15, 4}, 10, {10, 0}},
      {"reaching past the end is cut", {8, 5}, 10, {8, 2}},
      {"a negative location starts at 0, keeping its length", {-5, 3}, 10, {0, 3}},
      {"a negative length is empty", {4, -2}, 10, {4, 0}},
      {"an empty body", {3, 3}, 0, {0, 0}},
      {"huge values never overflow", {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()}, 7, {7, 0}},
  };
  // EXPECT and the row's name let the remaining rows run after a failure and show which one
  // failed.
  for (const auto& test : cases) {
    EXPECT_EQ(clampedSelection(test.selection, test.bodyLength), test.expected) << test.name;
  }
}

TEST(SessionStateCaptureTest, ExtrasFollowTheOutlineReferenceAndSyncMemory) {
  const auto pdf = makeLocalStateExtras(OutlineReference{"/a/ref.pdf", OutlineReferenceKind::pdf, u"ref", {}},
                                        std::nullopt, std::nullopt, std::nullopt, {});
  EXPECT_EQ(pdf.outlineReferenceKindRawValue, "pdf");
  EXPECT_EQ(pdf.outlineReferenceURLPath, "/a/ref.pdf");

  const auto markdown = makeLocalStateExtras(
      OutlineReference{"/a/ref.md", OutlineReferenceKind::markdown, u"ref", u"# Ref"}, std::nullopt, std::nullopt,
      std::nullopt, {});
  EXPECT_EQ(markdown.outlineReferenceKindRawValue, "markdown");

  const auto revision = *platform::Uuid::parse("1e0c9a4b-2f6d-4c8e-9a7b-3d5f1e2c4b6a");
  // Without an outline reference both of its fields stay absent instead of becoming empty text,
  // while the sync values are still carried over. The UUID was parsed from lower-case text, so the
  // upper case comes from the conversion.
  const auto none = makeLocalStateExtras(std::nullopt, revision, "bodyhash", std::nullopt, {revision});
  EXPECT_FALSE(none.outlineReferenceURLPath.has_value());
  EXPECT_FALSE(none.outlineReferenceKindRawValue.has_value());
  EXPECT_EQ(none.handoffLastSeenRevisionID, "1E0C9A4B-2F6D-4C8E-9A7B-3D5F1E2C4B6A") << "upper-case UUID text";
  EXPECT_EQ(none.handoffLastSeenBodyHash, "bodyhash");
  EXPECT_EQ(none.handoffIgnoredRevisionIDs, std::vector<std::string>{"1E0C9A4B-2F6D-4C8E-9A7B-3D5F1E2C4B6A"});
}

TEST(SessionStateCaptureTest, RecordsCarryTheCaptureAndNeverANonFiniteFraction) {
  SessionStateCapture capture;
  capture.document.body = u"text";
  capture.documentURLPath = "/docs/a.md";
  capture.selection = {1, 2};
  // JSON has no way to write NaN or infinity, so the record must hold a finite number; both become
  // 0.0, while 0.4 further down passes unchanged.
  capture.editorScrollFraction = std::numeric_limits<double>::quiet_NaN();
  capture.extras = makeLocalStateExtras(std::nullopt, std::nullopt, std::nullopt, "notes", {});

  const WrenloftDraftStateFile draft = draftStateFile(capture);
  EXPECT_EQ(draft.document.body, u"text");
  EXPECT_EQ(draft.documentURLPath, "/docs/a.md");
  EXPECT_EQ(draft.editorScrollFraction, 0.0);
  EXPECT_EQ(draft.editorSelectionLocation, 1);
  EXPECT_EQ(draft.editorSelectionLength, 2);

  capture.editorScrollFraction = std::numeric_limits<double>::infinity();
  const WrenloftLocalStateFile local = localStateFile(capture);
  EXPECT_EQ(local.editorScrollFraction, 0.0);
  EXPECT_TRUE(local.snapshots.empty());
  EXPECT_EQ(local.handoffLastSeenNotesHash, "notes");

  capture.editorScrollFraction = 0.4;
  // A capture may have no extras at all. The local state must still get an empty list of ignored
  // revisions, not a missing one.
  capture.extras.reset();
  const WrenloftLocalStateFile plain = localStateFile(capture);
  EXPECT_EQ(plain.editorScrollFraction, 0.4);
  EXPECT_EQ(plain.handoffIgnoredRevisionIDs, std::vector<std::string>{});
}

}  // namespace
}  // namespace wrenloft
