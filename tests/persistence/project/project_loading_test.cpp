/*
 * Checks what a store holds once a project file, or an autosaved document, has been taken into it.
 * Each test makes a fresh World and Machine, puts known values into the store or onto the disk,
 * and takes one route: applying a decoded project, opening a store on a path, or recovering a
 * document. Reading the store back then shows which parts were replaced and which were left alone.
 */
#include "persistence/project_loading.h"

#include <cmath>

#include <gtest/gtest.h>

#include "project_test_support.h"

namespace wrenloft {
namespace {

using testing::Machine;
using testing::World;

TEST(ProjectLoadingTest, ApplyingAProjectRestoresPositionAndSyncMemory) {
  struct Case {
    const char* name;
    std::optional<FernwickProjectEditorState> state;
    double scroll;
    platform::Range16 selection;
    bool pendingSelection;
  };
  // The body below is 10 UTF-16 units; the store starts at scroll 0.3 and selection {1, 1}.
  const Case cases[] = {
      {"scroll past the end", FernwickProjectEditorState{2.5, 2, 3}, 1.0, {2, 3}, true},
      {"no scroll fraction", FernwickProjectEditorState{std::nullopt, 4, std::nullopt}, 0.0, {4, 0}, true},
      {"selection past a shortened body", FernwickProjectEditorState{0.5, 40, 8}, 0.5, {10, 0}, true},
      {"negative selection", FernwickProjectEditorState{-1.0, -3, 20}, 0.0, {0, 10}, true},
      {"not a number", FernwickProjectEditorState{std::nan(""), std::nullopt, 5}, 0.0, {1, 1}, false},
      {"no editor state", std::nullopt, 0.3, {1, 1}, false},
  };
  // The start is brought into 0..10 and the length is then limited to what remains: {40, 8}
  // becomes start 10 with nothing left, and {-3, 20} becomes start 0 with length 10. Without a
  // start the old selection stays, even if a length is given. A missing or NaN scroll fraction
  // goes to 0; 0.3 survives only when there is no editor state at all.
  for (const auto& c : cases) {
    World world;
    Machine mac(world, "Attic");
    auto store = mac.open();
    // Values other than zero let the checks tell a field that was reset from one that was kept.
    store->editorScrollFraction.set(0.3);
    store->editorSelection.set({1, 1});
    auto file = testing::projectOf(testing::makeDocument(u"Book", u"0123456789"));
    file.editorState = c.state;

    mac.persistence->applyFernwickProjectFile(*store, file, world.path("Book.wrenloft"));

    EXPECT_EQ(store->currentEditorBody(), u"0123456789") << c.name;
    EXPECT_EQ(store->documentURL.peek(), world.path("Book.wrenloft")) << c.name;
    EXPECT_EQ(store->editorScrollFraction.peek(), c.scroll) << c.name;
    EXPECT_EQ(store->editorSelection.peek(), c.selection) << c.name;
    EXPECT_EQ(store->pendingEditorSelection.peek().has_value(), c.pendingSelection) << c.name;
  }

  // Sync memory: taken from the file's sync block, kept without one.
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  const auto document = testing::makeDocument(u"Book", u"Text");
  const auto sync = testing::syncBy(document, platform::Uuid::random());
  mac.persistence->applyFernwickProjectFile(*store, testing::projectOf(document, sync), world.path("Book.wrenloft"));
  EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), sync.revisionID);
  EXPECT_EQ(store->handoffLastSeenBodyHash.peek(), sync.bodyHash);
  // projectOf without a sync argument leaves the block empty, so the revision seen in the first
  // apply must survive this one.
  mac.persistence->applyFernwickProjectFile(*store, testing::projectOf(document), world.path("Book.wrenloft"));
  EXPECT_EQ(store->handoffLastSeenRevisionID.peek(), sync.revisionID);
}

TEST(ProjectLoadingTest, OpeningAProjectMergesItsFeedbackEntries) {
  World world;
  Machine mac(world, "Attic");
  const std::string project = world.path("Book.wrenloft");
  auto file = testing::projectOf(testing::makeDocument(u"Book", u"Text"));
  WrenloftWritingToolsFeedbackSidecarEntry entry;
  entry.id = platform::Uuid::random();
  entry.capturedAt = platform::timestampFrom(testing::worldStartTime());
  entry.kind = WritingToolsFeedbackKind::badFix;
  entry.deviceName = u"Studio";
  entry.deviceID = platform::Uuid::random();
  entry.documentTitle = u"Book";
  // The text repeats the id, time, device and title set above, so the entry and its Markdown
  // agree.
  entry.markdown = u"\n---\n## Bad Fix\n\nFeedback ID: " + entry.id.text16() +
                   u"\nCaptured ISO: 2026-03-01T10:00:00Z\nSource device: Studio\nSource device ID: " +
                   entry.deviceID.text16() + u"\nDocument: Book\n";
  file.writingToolsFeedbackEntries = std::vector{entry};
  testing::writeProject(project, file);

  // No apply call follows, so the merge has to happen while the store is being created.
  auto store = mac.open(project);

  EXPECT_EQ(store->documentURL.peek(), project);
  EXPECT_EQ(mac.persistence->localWritingToolsFeedbackEntries(*store), std::vector{entry});
}

TEST(ProjectLoadingTest, AnAutosavedDocumentReplacesOnlyAnotherBody) {
  World world;
  Machine mac(world, "Attic");
  auto store = mac.open();
  testing::showDocument(*store, std::nullopt, testing::makeDocument(u"Draft", u"Body."));

  // Id, title and notes all differ, so the title that stays shows that only the body is compared.
  auto sameBody = testing::makeDocument(u"Other title", u"Body.", u"Other notes");
  applyRecoveredDocumentIfChanged(*store, sameBody);
  EXPECT_EQ(store->document.peek().title, u"Draft");

  auto newer = testing::makeDocument(u"Draft", u"Newer body.");
  applyRecoveredDocumentIfChanged(*store, newer);
  EXPECT_EQ(store->document.peek(), newer);
  // The document and both editor bodies must agree, or the editor would go on from the old text.
  EXPECT_EQ(store->liveEditorBody, u"Newer body.");
  EXPECT_EQ(store->stagedEditorBody, u"Newer body.");
}

}  // namespace
}  // namespace wrenloft
