/*
 * Lets the user send text to the focused session while another application is in front: a global
 * hot key toggles a panel, and what it submits is appended to the notes or the editor text. The
 * focused store supplies the key binding and the panel's opacity, and receives the text. One panel
 * controller is kept between showings, along with the application to return to. The callbacks
 * reach the workspace weakly through self_, so they do nothing once it has been released.
 */
#include "model/keyboard_shortcut_defaults.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/unicode/trim.h"

namespace wrenloft {

void WrenloftWorkspace::registerWriteAnywhereHotKey() {
  if (!environment_.globalHotKeys || !environment_.store.mainQueue) return;
  AppKeyBinding binding;
  WrenloftStore* shown = focusedStore();
  if (shown) {
    binding = shown->keyBinding(AppShortcutAction::writeAnywhere);
  } else if (auto found = defaultKeyboardShortcuts().find(AppShortcutAction::writeAnywhere);
             found != defaultKeyboardShortcuts().end()) {
    binding = found->second;
  }
  // A blank key means no shortcut. Without a monitor there is nothing left to report, so a problem
  // shown for an earlier binding is cleared too.
  if (platform::trimmedWhitespaceAndNewlines(binding.key).empty()) {
    writeAnywhereHotKeyMonitor_.reset();  // unregisters on the way out
    if (shown) shown->writeAnywhereHotKeyProblem.set(u"");
    return;
  }
  if (!writeAnywhereHotKeyMonitor_) {
    const std::weak_ptr<WrenloftWorkspace*> weakSelf = self_;
    platform::MainQueue* queue = environment_.store.mainQueue;
    writeAnywhereHotKeyMonitor_ = std::make_unique<WrenloftGlobalHotKeyMonitor>(
        *environment_.globalHotKeys, *queue, [weakSelf, queue] {
          // Toggling is posted so that the panel is handled on the main queue. The workspace is
          // looked up when the posted work runs, as it may have gone since the key was pressed.
          queue->post([weakSelf] {
            if (const auto self = weakSelf.lock()) (*self)->toggleWriteAnywherePanel();
          });
        });
  }
  writeAnywhereHotKeyMonitor_->registerShortcut(binding.key, binding.modifiers);
  // The keyboard settings show why the binding does nothing.
  if (shown) shown->writeAnywhereHotKeyProblem.set(writeAnywhereHotKeyMonitor_->problem());
}

void WrenloftWorkspace::hideWriteAnywherePanel() {
  if (!writeAnywherePanelController_) return;
  WrenloftWriteAnywherePanelController& controller = *writeAnywherePanelController_;
  if (controller.panel) controller.panel->orderOut();
  if (controller.previousApplication && environment_.frontmostApplications) {
    environment_.frontmostApplications->activate(*controller.previousApplication);
  }
  // Cleared so that a second hide does not bring that application forward again.
  controller.previousApplication.reset();
}

// Answers true when the panel was hidden or shown, and false without a focused store, another
// application in front or a panel to show.
bool WrenloftWorkspace::toggleWriteAnywherePanel() {
  if (writeAnywherePanelController_ && writeAnywherePanelController_->panel &&
      writeAnywherePanelController_->panel->isVisible()) {
    hideWriteAnywherePanel();
    return true;
  }
  WrenloftStore* store = focusedStore();
  if (!store) return false;
  std::optional<platform::RunningApplication> frontmost;
  platform::RunningApplication current;
  if (environment_.frontmostApplications) {
    frontmost = environment_.frontmostApplications->frontmostApplication();
    current = environment_.frontmostApplications->currentApplication();
  }
  // Comes after the hiding branch, so a visible panel can be closed whichever application is in
  // front.
  if (!isOtherApplication(frontmost, current)) return false;

  if (!writeAnywherePanelController_) writeAnywherePanelController_ = std::make_unique<WrenloftWriteAnywherePanelController>();
  WrenloftWriteAnywherePanelController& controller = *writeAnywherePanelController_;
  if (!controller.panel) {
    if (!environment_.makeQuickCapturePanel) return false;
    controller.panel = environment_.makeQuickCapturePanel();
    if (!controller.panel) return false;
  }
  controller.previousApplication = frontmost;
  QuickCapturePanel& panel = *controller.panel;
  panel.setAlpha(quickCapturePanelAlpha(store->usesWindowTransparency.peek(), store->windowOpacity.peek()));

  const std::weak_ptr<WrenloftWorkspace*> weakSelf = self_;
  panel.resetContent({
      .submit =
          [weakSelf](const std::u16string& text, QuickCaptureDestination destination) {
            const auto self = weakSelf.lock();
            // Blank text or a missing store gives false and leaves the panel open; success hides
            // it, which also brings the earlier application back.
            const bool ok = self && (*self)->submitQuickCapture(text, destination);
            if (ok) (*self)->hideWriteAnywherePanel();
            return ok;
          },
      .close =
          [weakSelf] {
            if (const auto self = weakSelf.lock()) (*self)->hideWriteAnywherePanel();
          },
  });
  panel.positionOnScreenUnderPointer();
  panel.orderFrontAndFocus();
  return true;
}

bool WrenloftWorkspace::submitQuickCapture(const std::u16string& text, QuickCaptureDestination destination) {
  // The text goes to the session focused at the time of submitting, which need not be the one
  // focused when the panel opened.
  WrenloftStore* store = focusedStore();
  if (!store) return false;
  if (destination == QuickCaptureDestination::editor) return appendCapturedTextToEditor(text, *store);
  const auto capture = trimmedNonBlankText(text);
  if (!capture) return false;
  store->updateNotes(appendingCapturedText(*capture, store->document.peek().notes));
  store->statusMessage.set(std::u16string(kAddedToNotesStatus));
  return true;
}

bool WrenloftWorkspace::appendCapturedTextToEditor(const std::u16string& text, WrenloftStore& store) {
  // Checked before the editor text is taken, so blank input leaves the store untouched.
  const auto capture = trimmedNonBlankText(text);
  if (!capture) return false;
  // The text the editor holds: typing not yet published comes first, and a large document's
  // staged body is newer than the committed one.
  store.takeEditorText();
  store.commitEditorBody(appendingCapturedText(*capture, store.currentEditorBody()), true, true);
  store.statusMessage.set(std::u16string(kAddedToEditorStatus));
  return true;
}

}  // namespace wrenloft
