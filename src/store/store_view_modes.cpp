// The view modes of the writing window: zen mode, the hidden interface, ambient focus and the
// panes beside the editor. Each switch remembers what it hid, so switching back restores the
// layout the writer had.

#include "store/store_view_modes.h"

#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kAmbientFocusOn = u"Ambient Focus on.";
constexpr std::u16string_view kAmbientFocusOff = u"Ambient Focus off.";
constexpr std::u16string_view kZenModeOn = u"Zen Mode on.";
constexpr std::u16string_view kZenModeOff = u"Zen Mode off.";
constexpr std::u16string_view kInterfaceHidden = u"Interface hidden.";
constexpr std::u16string_view kInterfaceRestored = u"Interface restored.";
constexpr std::u16string_view kNotesShown = u"Notes shown.";
constexpr std::u16string_view kNotesHidden = u"Notes hidden.";
constexpr std::u16string_view kOutlineRestored = u"Outline Reference restored on the left.";
constexpr std::u16string_view kPreviewShown = u"Live Markdown preview shown.";
constexpr std::u16string_view kPreviewHidden = u"Live Markdown preview hidden.";
constexpr std::u16string_view kRepeatsRestored = u"Repeats restored.";
constexpr std::u16string_view kBrowserShown = u"Wrenloft Browser shown.";
constexpr std::u16string_view kBrowserClosed = u"Wrenloft Browser closed.";
constexpr std::u16string_view kBrowserUnavailable =
    u"Video closed. Wrenloft Browser is unavailable in Plain Editor mode.";

}  // namespace

bool WrenloftStore::isShowingAnyWritingReviewPane() const {
  return isShowingRepeatedLanguage.get() || isShowingSentenceStructure.get() || isShowingClunkerFixer.get() ||
         isShowingLineEditor.get();
}

// Repeats is the answer both when its pane is open and when no review pane is, so code that must
// tell the two apart asks isShowingAnyWritingReviewPane() first, as enterZenMode() and the browser
// and preview toggles do.
WritingReviewTool WrenloftStore::activeWritingReviewTool() const {
  if (isShowingSentenceStructure.get()) return WritingReviewTool::punctuation;
  if (isShowingClunkerFixer.get()) return WritingReviewTool::fix;
  if (isShowingLineEditor.get()) return WritingReviewTool::lineEdit;
  if (isShowingRepeatedLanguage.get()) return WritingReviewTool::repeats;
  // With no pane open the answer still depends on what could reopen one.
  (void)lastWritingReviewTool.get();
  (void)isSplitsToolTestingEnabled.get();
  return WritingReviewTool::repeats;
}

void WrenloftStore::toggleAmbientFocus() {
  isAmbientFocusEnabled.set(!isAmbientFocusEnabled.peek());
  statusMessage.set(std::u16string(isAmbientFocusEnabled.peek() ? kAmbientFocusOn : kAmbientFocusOff));
}

// Zen mode and full screen are changed together but can come apart: once the window is gone, or
// when it is already full screen, entering changes just the store's own state.
void WrenloftStore::toggleZenModeFullScreen(const platform::WeakWindowHandle& window) {
  const std::shared_ptr<platform::WindowHandle> target = window.lock();
  if (!isZenModeEnabled.peek()) {
    enterZenMode();
    if (target && !target->isFullScreen()) target->toggleFullScreen();
    return;
  }
  if (target && target->isFullScreen()) {
    // Zen mode ends when the window reports that it left full screen.
    target->toggleFullScreen();
    return;
  }
  exitZenMode();
}

void WrenloftStore::enterZenMode() {
  // A second call must not get past here: it would save the already hidden layout over the one the
  // writer had.
  if (isZenModeEnabled.peek()) return;
  // The three saved values have to be read before the flags below change.
  previewBeforeZenMode.set(isShowingPreview.peek());
  interfaceHiddenBeforeZenMode.set(isInterfaceHidden.peek());
  writingReviewToolBeforeZenMode.set(isShowingAnyWritingReviewPane() ? std::optional(activeWritingReviewTool())
                                                                     : std::nullopt);
  isZenModeEnabled.set(true);
  isInterfaceHidden.set(true);
  isShowingPreview.set(false);
  // Clears the pane flags without writing the stored review flag, which
  // closeWritingReviewPanes(true) would set to false.
  hideWritingReviewPanes();
  isShowingFind.set(false);
  statusMessage.set(std::u16string(kZenModeOn));
}

void WrenloftStore::exitZenMode() {
  if (!isZenModeEnabled.peek()) return;
  isZenModeEnabled.set(false);
  // Has to come before the review tool is reopened, because showWritingReviewTool() does nothing
  // while the interface is hidden.
  isInterfaceHidden.set(interfaceHiddenBeforeZenMode.peek());
  bool reopenedReview = false;
  if (const std::optional<WritingReviewTool> tool = writingReviewToolBeforeZenMode.peek()) {
    writingReviewToolBeforeZenMode.set(std::nullopt);
    if (!isInterfaceHidden.peek() && !isPlainEditorMode.peek()) {
      showWritingReviewTool(*tool, true);
      reopenedReview = true;
    }
  }
  // showWritingReviewTool() turns the preview off, so the saved preview state is applied just when
  // no tool came back. An interface hidden before zen mode stays hidden, yet the preview flag is
  // still restored.
  if (!reopenedReview) isShowingPreview.set(!isPlainEditorMode.peek() && previewBeforeZenMode.peek());
  // Set last so that it replaces the message showWritingReviewTool() leaves.
  statusMessage.set(std::u16string(kZenModeOff));
}

void WrenloftStore::toggleInterfaceHidden() {
  // In zen mode the command means leaving zen mode. If the interface was hidden before that,
  // exitZenMode() brings back the hidden state, so it can still be hidden afterwards.
  if (isZenModeEnabled.peek()) {
    exitZenMode();
    return;
  }
  if (isInterfaceHidden.peek()) {
    isInterfaceHidden.set(false);
    // Of what hiding closed, the preview alone is brought back; notes and review panes stay closed
    // until they are opened again.
    isShowingPreview.set(previewBeforeInterfaceHidden.peek());
    statusMessage.set(std::u16string(kInterfaceRestored));
    return;
  }
  previewBeforeInterfaceHidden.set(isShowingPreview.peek());
  isInterfaceHidden.set(true);
  isShowingPreview.set(false);
  closeWritingReviewPanes(true);
  isShowingNotes.set(false);
  // With the set-aside outline and the restorable panes forgotten, closing notes or the preview
  // later has nothing old to bring back.
  hiddenOutlineReference.set(std::nullopt);
  restorableLeftSidePane.set(std::nullopt);
  restorableRightSidePane.set(std::nullopt);
  isShowingFind.set(false);
  statusMessage.set(std::u16string(kInterfaceHidden));
}

void WrenloftStore::toggleWebCompanion() {
  if (isInterfaceHidden.peek() || isPlainEditorMode.peek()) return;
  if (isShowingWeb.peek()) {
    isShowingWeb.set(false);
    if (const std::optional<RestorableRightSidePane> pane = rightPaneBeforeWeb.peek()) {
      rightPaneBeforeWeb.set(std::nullopt);
      if (pane->kind == RestorableRightSidePane::Kind::preview) {
        isShowingPreview.set(true);
      } else {
        showWritingReviewTool(pane->tool, true);
      }
    }
    statusMessage.set(std::u16string(kBrowserClosed));
    return;
  }
  // What stands on the right is recorded before it is closed; an empty value means closing the
  // browser restores nothing.
  if (isShowingPreview.peek()) {
    rightPaneBeforeWeb.set(RestorableRightSidePane::preview());
  } else if (isShowingAnyWritingReviewPane()) {
    rightPaneBeforeWeb.set(RestorableRightSidePane::writingTools(activeWritingReviewTool()));
  } else {
    rightPaneBeforeWeb.set(std::nullopt);
  }
  isShowingPreview.set(false);
  // Passing false leaves the stored review flag alone: the pane is set aside and comes back when
  // the browser closes.
  closeWritingReviewPanes(false);
  isShowingWeb.set(true);
  statusMessage.set(std::u16string(kBrowserShown));
}

void WrenloftStore::hideWritingReviewPanes() {
  isShowingRepeatedLanguage.set(false);
  isShowingSentenceStructure.set(false);
  isShowingClunkerFixer.set(false);
  isShowingLineEditor.set(false);
}

void WrenloftStore::toggleNotes() {
  if (isInterfaceHidden.peek() || isPlainEditorMode.peek()) return;
  if (isShowingNotes.peek()) {
    hideNotes();
  } else {
    showNotes();
  }
}

void WrenloftStore::showNotes() {
  if (isInterfaceHidden.peek() || isPlainEditorMode.peek()) return;
  // An open outline gives up the left side to the notes. It is copied to hiddenOutlineReference
  // before being cleared, and hideNotes() needs both that copy and the pane marker to bring it
  // back.
  if (const std::optional<OutlineReference> reference = outlineReference.peek()) {
    hiddenOutlineReference.set(reference);
    restorableLeftSidePane.set(RestorableLeftSidePane::outline);
    outlineReference.set(std::nullopt);
  }
  isShowingNotes.set(true);
  statusMessage.set(std::u16string(kNotesShown));
}

void WrenloftStore::hideNotes() {
  isShowingNotes.set(false);
  const std::optional<OutlineReference> hidden = hiddenOutlineReference.peek();
  if (restorableLeftSidePane.peek() == RestorableLeftSidePane::outline && hidden) {
    outlineReference.set(hidden);
    hiddenOutlineReference.set(std::nullopt);
    restorableLeftSidePane.set(std::nullopt);
    statusMessage.set(std::u16string(kOutlineRestored));
    return;
  }
  statusMessage.set(std::u16string(kNotesHidden));
}

void WrenloftStore::togglePreview() {
  if (isInterfaceHidden.peek() || isPlainEditorMode.peek()) return;
  isShowingWeb.set(false);
  rightPaneBeforeWeb.set(std::nullopt);
  if (isShowingPreview.peek()) {
    isShowingPreview.set(false);
    statusMessage.set(std::u16string(kPreviewHidden));
    const std::optional<RestorableRightSidePane> pane = restorableRightSidePane.peek();
    if (pane && pane->kind == RestorableRightSidePane::Kind::writingTools) {
      restorableRightSidePane.set(std::nullopt);
      showWritingReviewTool(pane->tool, true);
      // Replaces the message from showWritingReviewTool(). The wording fits because a tool opened
      // with userInitiated true resolves to Repeats.
      statusMessage.set(std::u16string(kRepeatsRestored));
    }
    return;
  }
  // The preview opens where the editor stands.
  previewSourceProgress.set(std::nullopt);
  editorLiveViewportProgress.set(editorScrollFraction.peek());
  if (isShowingAnyWritingReviewPane()) {
    // The tool must be read while its pane is still open; once the flags are cleared,
    // activeWritingReviewTool() answers Repeats whatever was shown.
    restorableRightSidePane.set(RestorableRightSidePane::writingTools(activeWritingReviewTool()));
    closeWritingReviewPanes(true);
  }
  isShowingPreview.set(true);
  statusMessage.set(std::u16string(kPreviewShown));
}

bool showBrowserInApp(WrenloftStore* focusedStore, const platform::WeakWindowHandle& window,
                      bool applicationIsActive) {
  if (!focusedStore) return false;
  WrenloftStore& store = *focusedStore;
  if (applicationIsActive) {
    if (const std::shared_ptr<platform::WindowHandle> target = window.lock()) {
      target->raise();
      target->activate();
    }
  }
  if (store.isPlainEditorMode.peek()) {
    store.statusMessage.set(std::u16string(kBrowserUnavailable));
    return false;
  }
  // The order matters: leaving zen mode can bring back a hidden interface, and
  // toggleWebCompanion() refuses to act while it is hidden. Leaving zen mode can also reopen a
  // review tool, which turns the browser flag off, so that flag is checked after both steps.
  store.exitZenMode();
  if (store.isInterfaceHidden.peek()) store.toggleInterfaceHidden();
  // The check keeps the toggle from closing a browser that is already open.
  if (!store.isShowingWeb.peek()) store.toggleWebCompanion();
  return store.isShowingWeb.peek();
}

}  // namespace wrenloft
