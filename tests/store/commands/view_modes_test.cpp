// View modes as the writer switches them: zen mode, the hidden interface, the panes on either
// side, the browser pane and ambient focus, with the keys and status messages they leave.

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "platform/window/testing/fake_window.h"
#include "store/store_keys.h"
#include "store/store_view_modes.h"

namespace wrenloft {
namespace {

namespace keys = store_keys;
using nlohmann::json;
using testing::CommandsHarness;

// Runs the view commands of one store and checks after each step the open panes, the remembered
// ones, the stored defaults and the status message. The cases follow one path: a command that
// takes over a side of the window parks the pane it replaced in a property, and the command that
// undoes it reads that property, reopens the pane and empties it. A pane flag and its stored
// default are checked apart, because hiding a pane for a while need not store it as closed. The
// defaults outlive a store, so cases that need a clean start call freshStore().
class ViewModesTest : public testing::CommandsTest {
 protected:
  // A new store of the same session whose stored panes start closed.
  void freshStore() {
    for (std::string_view key : {keys::kIsShowingWritingReview, keys::kIsShowingPreview, keys::kIsShowingNotes}) {
      harness.defaults().remove(key);
    }
    store = harness.make();
  }
  void openRepeats() { store->showWritingReviewTool(WritingReviewTool::repeats, true); }
  // An empty optional is never equal to json(false), so a check against json(false) passes only
  // when false was really written, not when freshStore() left the key missing.
  std::optional<json> stored(std::string_view key) { return harness.defaults().object(key); }
  bool showsReviewPane() const { return store->isShowingAnyWritingReviewPane(); }
};

// Entering zen mode treats the panes in three ways: the review pane is hidden and remembered, the
// find bar is closed for good, and the notes flag is left as it was.
TEST_F(ViewModesTest, ZenModeHidesEverythingAndBringsBackTheReviewPane) {
  openRepeats();
  store->isShowingFind.set(true);
  store->isShowingNotes.set(true);

  store->enterZenMode();
  EXPECT_TRUE(store->isZenModeEnabled.peek());
  EXPECT_TRUE(store->isInterfaceHidden.peek());
  EXPECT_FALSE(showsReviewPane());
  EXPECT_FALSE(store->isShowingFind.peek());
  EXPECT_TRUE(store->isShowingNotes.peek()) << "zen mode never changes the notes flag";
  EXPECT_EQ(store->writingReviewToolBeforeZenMode.peek(), WritingReviewTool::repeats);
  EXPECT_EQ(stored(keys::kIsShowingWritingReview), json(true)) << "hiding for zen mode is not closing";
  EXPECT_EQ(store->statusMessage.peek(), u"Zen Mode on.");

  // The marker message shows whether the second call did any work. If it ran again, it would find
  // the review pane already hidden and could replace the remembered Repeats with nothing, so the
  // exit below would have no pane to reopen.
  store->statusMessage.set(u"Other.");
  store->enterZenMode();
  EXPECT_EQ(store->statusMessage.peek(), u"Other.") << "entering twice does nothing";

  store->exitZenMode();
  EXPECT_FALSE(store->isZenModeEnabled.peek());
  EXPECT_FALSE(store->isInterfaceHidden.peek());
  EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
  EXPECT_EQ(store->writingReviewToolBeforeZenMode.peek(), std::nullopt);
  EXPECT_FALSE(store->isShowingPreview.peek());
  EXPECT_FALSE(store->isShowingFind.peek()) << "the find bar does not come back";
  EXPECT_EQ(store->statusMessage.peek(), u"Zen Mode off.");
}

TEST_F(ViewModesTest, LeavingZenModeRestoresThePreviewOrTheHiddenInterface) {
  struct Case {
    const char* behaviour;
    bool preview;
    bool interfaceHidden;
    bool plainEditor;
    bool previewAfter;
    bool hiddenAfter;
  };
  const std::vector<Case> cases = {
      {"the preview comes back", true, false, false, true, false},
      {"an interface hidden before stays hidden", false, true, false, false, true},
      {"plain editor mode never shows the preview", true, false, true, false, false},
  };
  // In the first row the preview goes true, false, true, and its stored value ends true. In the
  // third it also starts true, but plain editor mode comes on in between, so both the flag and the
  // stored value end false.
  for (const Case& row : cases) {
    freshStore();
    store->isShowingPreview.set(row.preview);
    if (row.interfaceHidden) store->toggleInterfaceHidden();
    store->enterZenMode();
    EXPECT_FALSE(store->isShowingPreview.peek()) << row.behaviour;
    // Unlike the review pane, the preview is stored as closed while zen mode is on, so the exit
    // has to store true again when it reopens it.
    EXPECT_EQ(stored(keys::kIsShowingPreview), json(false)) << row.behaviour;
    store->isPlainEditorMode.set(row.plainEditor);
    store->exitZenMode();
    EXPECT_EQ(store->isShowingPreview.peek(), row.previewAfter) << row.behaviour;
    EXPECT_EQ(store->isInterfaceHidden.peek(), row.hiddenAfter) << row.behaviour;
    EXPECT_EQ(stored(keys::kIsShowingPreview), json(row.previewAfter)) << row.behaviour;
    // freshStore() clears only the three pane keys, so the mode is switched off by hand to keep it
    // out of what follows.
    store->isPlainEditorMode.set(false);
  }

  // A review pane remembered while plain editor mode came on is not reopened.
  freshStore();
  openRepeats();
  store->enterZenMode();
  store->isPlainEditorMode.set(true);
  store->exitZenMode();
  EXPECT_FALSE(showsReviewPane());
  EXPECT_FALSE(store->isShowingPreview.peek());
  EXPECT_EQ(store->writingReviewToolBeforeZenMode.peek(), std::nullopt);
}

TEST_F(ViewModesTest, HidingTheInterfaceForgetsTheSidePanesAndRestoresOnlyThePreview) {
  store->isShowingPreview.set(true);
  store->isShowingNotes.set(true);
  store->isShowingFind.set(true);
  store->restorableLeftSidePane.set(RestorableLeftSidePane::outline);
  store->restorableRightSidePane.set(RestorableRightSidePane::preview());

  store->toggleInterfaceHidden();
  EXPECT_TRUE(store->isInterfaceHidden.peek());
  EXPECT_FALSE(store->isShowingPreview.peek() || store->isShowingNotes.peek() || store->isShowingFind.peek());
  EXPECT_EQ(store->restorableLeftSidePane.peek(), std::nullopt);
  EXPECT_EQ(store->restorableRightSidePane.peek(), std::nullopt);
  // No review pane was open, yet the key holds false: hiding the interface stores the review as
  // closed, where zen mode leaves that key alone.
  EXPECT_EQ(stored(keys::kIsShowingWritingReview), json(false));
  EXPECT_EQ(store->statusMessage.peek(), u"Interface hidden.");

  store->toggleInterfaceHidden();
  EXPECT_FALSE(store->isInterfaceHidden.peek());
  // restorableRightSidePane was emptied when the interface was hidden, so the preview has to come
  // back from a memory of its own.
  EXPECT_TRUE(store->isShowingPreview.peek());
  EXPECT_FALSE(store->isShowingNotes.peek());
  EXPECT_EQ(stored(keys::kIsShowingNotes), json(false));
  EXPECT_EQ(store->statusMessage.peek(), u"Interface restored.");

  // In zen mode the command only leaves zen mode.
  store->enterZenMode();
  store->toggleInterfaceHidden();
  EXPECT_FALSE(store->isZenModeEnabled.peek());
  EXPECT_FALSE(store->isInterfaceHidden.peek());
  EXPECT_EQ(store->statusMessage.peek(), u"Zen Mode off.");
}

TEST_F(ViewModesTest, ThePreviewAndTheReviewPaneTakeTurnsOnTheRight) {
  openRepeats();
  // The two positions differ so that the result tells which one the preview took: 0.4 from the
  // editor is used, and the old 0.9 is dropped.
  store->editorScrollFraction.set(0.4);
  store->previewSourceProgress.set(0.9);
  store->togglePreview();
  EXPECT_TRUE(store->isShowingPreview.peek());
  EXPECT_FALSE(showsReviewPane());
  EXPECT_EQ(store->restorableRightSidePane.peek(), RestorableRightSidePane::writingTools(WritingReviewTool::repeats));
  EXPECT_EQ(stored(keys::kIsShowingWritingReview), json(false));
  EXPECT_EQ(store->previewSourceProgress.peek(), std::nullopt);
  EXPECT_EQ(store->editorLiveViewportProgress.peek(), 0.4) << "the preview opens where the editor stands";
  EXPECT_EQ(store->statusMessage.peek(), u"Live Markdown preview shown.");

  // The second toggle finds Repeats in restorableRightSidePane, reopens it and stores the review
  // key as true again. The message then names the pane that came back instead of the preview that
  // closed.
  store->togglePreview();
  EXPECT_FALSE(store->isShowingPreview.peek());
  EXPECT_TRUE(store->isShowingRepeatedLanguage.peek());
  EXPECT_EQ(store->restorableRightSidePane.peek(), std::nullopt);
  EXPECT_EQ(stored(keys::kIsShowingWritingReview), json(true));
  EXPECT_EQ(store->statusMessage.peek(), u"Repeats restored.");

  store->closeWritingReviewPanes(true);
  store->togglePreview();
  store->togglePreview();
  EXPECT_FALSE(showsReviewPane());
  EXPECT_EQ(store->statusMessage.peek(), u"Live Markdown preview hidden.");
}

TEST_F(ViewModesTest, NotesAndTheOutlineReferenceTakeTurnsOnTheLeft) {
  const OutlineReference reference{"/docs/outline.md", OutlineReferenceKind::markdown, u"outline", u"# Outline"};
  // Showing notes moves the whole reference into hiddenOutlineReference and marks the outline as
  // the pane to restore; hiding notes moves it back and empties both.
  store->outlineReference.set(reference);
  store->toggleNotes();
  EXPECT_TRUE(store->isShowingNotes.peek());
  EXPECT_EQ(store->outlineReference.peek(), std::nullopt);
  EXPECT_EQ(store->hiddenOutlineReference.peek(), reference);
  EXPECT_EQ(store->restorableLeftSidePane.peek(), RestorableLeftSidePane::outline);
  EXPECT_EQ(stored(keys::kIsShowingNotes), json(true));
  EXPECT_EQ(store->statusMessage.peek(), u"Notes shown.");

  store->toggleNotes();
  EXPECT_FALSE(store->isShowingNotes.peek());
  EXPECT_EQ(store->outlineReference.peek(), reference);
  EXPECT_EQ(store->hiddenOutlineReference.peek(), std::nullopt);
  EXPECT_EQ(store->restorableLeftSidePane.peek(), std::nullopt);
  EXPECT_EQ(store->statusMessage.peek(), u"Outline Reference restored on the left.");

  store->outlineReference.set(std::nullopt);
  store->showNotes();
  store->hideNotes();
  EXPECT_EQ(store->statusMessage.peek(), u"Notes hidden.");
}

TEST_F(ViewModesTest, TheBrowserPaneTakesTheRightSideAndGivesBackWhatItReplaced) {
  struct Case {
    const char* behaviour;
    std::function<void(WrenloftStore&)> arrange;
    std::optional<RestorableRightSidePane> remembered;
    bool repeatsAfter;
    bool previewAfter;
  };
  // The Flow row loses detail on the way: the sentence structure pane is remembered as
  // writingTools(punctuation), but closing the browser opens the repeated language pane, so the
  // row expects repeatsAfter to be true.
  const std::vector<Case> cases = {
      {"over Repeats", [](WrenloftStore& s) { s.showWritingReviewTool(WritingReviewTool::repeats, true); },
       RestorableRightSidePane::writingTools(WritingReviewTool::repeats), true, false},
      {"over Flow, which comes back as Repeats", [](WrenloftStore& s) { s.isShowingSentenceStructure.set(true); },
       RestorableRightSidePane::writingTools(WritingReviewTool::punctuation), true, false},
      {"over the preview", [](WrenloftStore& s) { s.isShowingPreview.set(true); }, RestorableRightSidePane::preview(),
       false, true},
      {"over nothing", [](WrenloftStore&) {}, std::nullopt, false, false},
  };
  for (const Case& row : cases) {
    freshStore();
    row.arrange(*store);
    // The value is read here, not written into the table, because the rows reach their panes by
    // different routes: Repeats through its command, Flow by setting the flag. What matters is
    // that the browser leaves it unchanged.
    const std::optional<json> reviewKey = stored(keys::kIsShowingWritingReview);

    store->toggleWebCompanion();
    EXPECT_TRUE(store->isShowingWeb.peek()) << row.behaviour;
    EXPECT_FALSE(showsReviewPane() || store->isShowingPreview.peek()) << row.behaviour;
    EXPECT_EQ(store->rightPaneBeforeWeb.peek(), row.remembered) << row.behaviour;
    EXPECT_EQ(stored(keys::kIsShowingWritingReview), reviewKey) << "the browser does not close the review";
    EXPECT_EQ(store->statusMessage.peek(), u"Wrenloft Browser shown.") << row.behaviour;

    store->toggleWebCompanion();
    EXPECT_FALSE(store->isShowingWeb.peek()) << row.behaviour;
    EXPECT_EQ(store->rightPaneBeforeWeb.peek(), std::nullopt) << row.behaviour;
    EXPECT_EQ(store->isShowingRepeatedLanguage.peek(), row.repeatsAfter) << row.behaviour;
    EXPECT_FALSE(store->isShowingSentenceStructure.peek()) << row.behaviour;
    EXPECT_EQ(store->isShowingPreview.peek(), row.previewAfter) << row.behaviour;
    EXPECT_EQ(store->statusMessage.peek(), u"Wrenloft Browser closed.") << row.behaviour;
  }

  // Toggling the preview closes the browser and forgets what it replaced.
  openRepeats();
  store->toggleWebCompanion();
  // Repeats is waiting behind the browser here. The preview takes the right side itself, so
  // keeping that memory could let a later close of the browser open a second pane beside it.
  store->togglePreview();
  EXPECT_FALSE(store->isShowingWeb.peek());
  EXPECT_EQ(store->rightPaneBeforeWeb.peek(), std::nullopt);
  EXPECT_TRUE(store->isShowingPreview.peek());
}

TEST_F(ViewModesTest, PaneCommandsAreRefusedWithAHiddenInterfaceOrInPlainEditorMode) {
  const std::vector<std::pair<const char*, void (WrenloftStore::*)()>> commands = {
      {"toggleNotes", &WrenloftStore::toggleNotes},
      {"showNotes", &WrenloftStore::showNotes},
      {"togglePreview", &WrenloftStore::togglePreview},
      {"toggleWebCompanion", &WrenloftStore::toggleWebCompanion},
  };
  for (const bool plainEditor : {false, true}) {
    freshStore();
    if (plainEditor) {
      store->isPlainEditorMode.set(true);
    } else {
      store->toggleInterfaceHidden();
    }
    // The marker replaces any message left by hiding the interface, so a command that says
    // anything at all is noticed, even when it opens no pane.
    store->statusMessage.set(u"Before.");
    for (const auto& [name, command] : commands) {
      ((*store).*command)();
      EXPECT_FALSE(store->isShowingNotes.peek() || store->isShowingPreview.peek() || store->isShowingWeb.peek())
          << name;
      EXPECT_EQ(store->statusMessage.peek(), u"Before.") << name;
    }
  }
}

TEST_F(ViewModesTest, AShowRequestOfTheBrowserSessionBringsThePaneOrSaysWhyNot) {
  auto window = std::make_shared<platform::FakeWindow>();
  const platform::WeakWindowHandle handle = window;

  // The order matters: leaving zen mode alone would return to the hidden interface, so the request
  // has to undo both before the browser pane may open.
  store->toggleInterfaceHidden();
  store->enterZenMode();
  EXPECT_TRUE(showBrowserInApp(store.get(), handle, true));
  EXPECT_FALSE(store->isZenModeEnabled.peek());
  EXPECT_FALSE(store->isInterfaceHidden.peek());
  EXPECT_TRUE(store->isShowingWeb.peek());
  EXPECT_EQ(window->requests(), (std::vector<std::string>{"raise", "activate"}));

  EXPECT_TRUE(showBrowserInApp(store.get(), handle, false)) << "an open pane stays open";
  EXPECT_TRUE(store->isShowingWeb.peek());
  EXPECT_EQ(window->requests().size(), 2u) << "an inactive application leaves its window where it is";

  store->toggleWebCompanion();
  store->isPlainEditorMode.set(true);
  EXPECT_FALSE(showBrowserInApp(store.get(), handle, true));
  EXPECT_FALSE(store->isShowingWeb.peek());
  EXPECT_EQ(store->statusMessage.peek(), u"Video closed. Wrenloft Browser is unavailable in Plain Editor mode.");

  EXPECT_FALSE(showBrowserInApp(nullptr, handle, true));
  window.reset();
  store->isPlainEditorMode.set(false);
  // The result speaks of the pane, not of the window, so it stays true when the weak handle has
  // expired.
  EXPECT_TRUE(showBrowserInApp(store.get(), handle, true)) << "a closed window is simply not raised";
}

TEST_F(ViewModesTest, ZenModeTakesTheWindowToFullScreenAndEndsWhenTheWindowLeavesIt) {
  auto window = std::make_shared<platform::FakeWindow>();
  store->toggleZenModeFullScreen(window);
  EXPECT_TRUE(store->isZenModeEnabled.peek());
  EXPECT_TRUE(window->isFullScreen());

  // In full screen the toggle only asks the window to leave. Zen mode stays on until exitZenMode()
  // is called, which the test does by hand in place of the window's report.
  store->toggleZenModeFullScreen(window);
  EXPECT_FALSE(window->isFullScreen());
  EXPECT_TRUE(store->isZenModeEnabled.peek()) << "zen mode waits for the window to report it left full screen";
  store->exitZenMode();
  EXPECT_FALSE(store->isZenModeEnabled.peek());

  // A window already in full screen stays there; without full screen zen mode ends at once.
  window->setFullScreen(true);
  store->enterZenMode();
  // Zen mode is now on in a window that is not in full screen. No report of leaving can come, so
  // the toggle has to end zen mode itself.
  window->setFullScreen(false);
  store->toggleZenModeFullScreen(window);
  EXPECT_FALSE(store->isZenModeEnabled.peek());
  EXPECT_EQ(window->requests(), (std::vector<std::string>{"toggleFullScreen", "toggleFullScreen"}));

  store->toggleZenModeFullScreen({});
  EXPECT_TRUE(store->isZenModeEnabled.peek());
  store->toggleZenModeFullScreen({});
  EXPECT_FALSE(store->isZenModeEnabled.peek());
}

TEST_F(ViewModesTest, AmbientFocusFlipsAndRewritesItsSetting) {
  // The starting value is read, not assumed, so the case holds for either default.
  const bool initial = store->isAmbientFocusEnabled.peek();
  store->toggleAmbientFocus();
  EXPECT_EQ(stored(keys::kAmbientFocus), json(!initial));
  EXPECT_EQ(store->statusMessage.peek(), initial ? u"Ambient Focus off." : u"Ambient Focus on.");
  store->toggleAmbientFocus();
  EXPECT_EQ(stored(keys::kAmbientFocus), json(initial));
  EXPECT_EQ(store->statusMessage.peek(), initial ? u"Ambient Focus on." : u"Ambient Focus off.");
}

TEST_F(ViewModesTest, TheOpenReviewPaneIsNamedFlowFirstAndRepeatsWhenNoneIsOpen) {
  struct Case {
    StoreProperty<bool> WrenloftStore::*pane;
    WritingReviewTool tool;
  };
  EXPECT_FALSE(showsReviewPane());
  EXPECT_EQ(store->activeWritingReviewTool(), WritingReviewTool::repeats);
  // No row clears a flag, so by the last one all four are true and activeWritingReviewTool() must
  // choose. After the second row both Repeats and the line editor are open and it answers
  // lineEdit, which gives the order punctuation, fix, lineEdit, repeats.
  for (const Case row : {Case{&WrenloftStore::isShowingRepeatedLanguage, WritingReviewTool::repeats},
                         Case{&WrenloftStore::isShowingLineEditor, WritingReviewTool::lineEdit},
                         Case{&WrenloftStore::isShowingClunkerFixer, WritingReviewTool::fix},
                         Case{&WrenloftStore::isShowingSentenceStructure, WritingReviewTool::punctuation}}) {
    ((*store).*row.pane).set(true);  // panes open one after another; the later ones win
    EXPECT_TRUE(showsReviewPane());
    EXPECT_EQ(store->activeWritingReviewTool(), row.tool);
  }
}

}  // namespace
}  // namespace wrenloft
