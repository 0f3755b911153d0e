/*
 * Builds a page of shortcut rows and carries each edit from a row to the store. A row hands its
 * binding to applyShortcutChange, which stores it at once or parks it in pending_ and posts a
 * question to the main queue; the answer then stores or drops it. The reset button takes a similar
 * posted route, with nothing parked. The shared alive_ flag lets a posted task find out that the
 * page has gone.
 */
#include "app/keyboard_shortcuts_settings_section.h"

#include <algorithm>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/settings_section.h"
#include "app/shortcut_editor_row.h"
#include "model/keyboard_shortcut_defaults.h"
#include "platform/core/main_queue.h"
#include "platform/dialogs/dialogs.h"
#include "platform/unicode/utf.h"
#include "platform/ui/store_qt_bridge.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using A = AppShortcutAction;

// The title doubles as the grouping key in shortcutGroups, so actions given equal titles share a
// group. An action with no case of its own appears under Markdown, and a newly added one lands
// there until it gets a case.
std::u16string_view groupTitle(AppShortcutAction action) {
  switch (action) {
    case A::find: return u"Navigation";
    case A::writeAnywhere:
    case A::insertMarker:
    case A::previousMarker:
    case A::nextMarker:
    case A::copyTextFromMarker:
    case A::clearAllMarkers:
    case A::notes:
    case A::writingReview: return u"Writing";
    case A::exportMarkdown:
    case A::exportPlainText:
    case A::exportPDF:
    case A::exportDOCX:
    case A::exportHTML: return u"Export";
    case A::increaseTextSize:
    case A::decreaseTextSize:
    case A::resetTextSize:
    case A::togglePreview:
    case A::toggleWeb:
    case A::ambientFocus:
    case A::showWhitespace:
    case A::hideInterface: return u"View";
    case A::openOutlineReference:
    case A::closeOutlineReference:
    case A::saveVersion:
    case A::versionHistory: return u"Document";
    default: return u"Markdown";
  }
}

constexpr const char* kResetTitle = "Reset keyboard shortcuts?";
constexpr const char* kResetMessage = "This will replace every custom shortcut with the default Wrenloft shortcuts.";
constexpr const char* kResetButton = "Reset Shortcuts";

QString qtext(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

std::vector<KeyboardShortcutsSettingsSection::ShortcutGroup> KeyboardShortcutsSettingsSection::shortcutGroups() {
  std::vector<ShortcutGroup> groups;
  for (AppShortcutAction action : editableAppShortcutActions()) {
    const std::u16string title(groupTitle(action));
    // A linear search keeps the groups in order of first use. For find, notes, exportPDF,
    // writingReview the result is Navigation with find, Writing with notes and writingReview, then
    // Export with exportPDF.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const ShortcutGroup& g) { return g.title == title; });
    if (it == groups.end()) it = groups.insert(groups.end(), ShortcutGroup{title, {}});
    it->actions.push_back(action);
  }
  return groups;
}

KeyboardShortcutsSettingsSection::KeyboardShortcutsSettingsSection(WrenloftStore& store,
                                                                   platform::StoreQtBridge& bridge,
                                                                   platform::MainQueue& queue,
                                                                   platform::Dialogs* dialogs, QWidget* parent)
    : QWidget(parent), store_(store), queue_(queue), dialogs_(dialogs), reset_(settingsGlassButton("Reset Defaults", this)) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(12);
  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  header->addWidget(settingsCaption(QString::fromUtf8(kHeaderText)), 1);
  header->addWidget(reset_, 0, Qt::AlignTop);
  page->addLayout(header);
  connect(reset_, &QAbstractButton::clicked, this, [this] { confirmResetDefaults(); });

  for (const ShortcutGroup& group : shortcutGroups()) {
    auto* entry = new QVBoxLayout;
    entry->setSpacing(7);
    entry->addWidget(settingsLabel(qtext(group.title), 12, QFont::DemiBold, true));
    for (AppShortcutAction action : group.actions) {
      auto* row = new ShortcutEditorRow(action, store_.keyBinding(action), [this, action](const AppKeyBinding& b) {
        applyShortcutChange(action, b);
      });
      entry->addWidget(row);
      // Each row follows its action's effective binding in the one shortcut map; the global
      // one also says when the desktop refused it.
      bridge.track(row, [this, row, action] {
        row->setShortcut(store_.keyBinding(action));
        if (action == AppShortcutAction::writeAnywhere) {
          row->setProblem(QString::fromStdU16String(store_.writeAnywhereHotKeyProblem.get()));
        }
      });
    }
    // The rows were made without a parent; adding their layout to the page's makes them children
    // of this page, which is where rows() searches.
    page->addLayout(entry);
    // Adds 2 to the layout's own spacing of 12, so one group stands 14 from the next.
    page->addSpacing(14 - 12);
  }
  page->addStretch(1);
}

// The flag drops first, so a draft that raises a warning now posts a question that is never asked,
// while one without a warning is still stored. The rows can still be reached because QWidget's
// destructor deletes the children only after this body ends.
KeyboardShortcutsSettingsSection::~KeyboardShortcutsSettingsSection() {
  *alive_ = false;
  // The rows commit their drafts as they leave, through this page while it still stands.
  for (ShortcutEditorRow* row : rows()) row->commitKeyDraft();
}

// Null for an action that is not editable, since no row was made for it.
ShortcutEditorRow* KeyboardShortcutsSettingsSection::row(AppShortcutAction action) const {
  for (ShortcutEditorRow* row : rows()) {
    if (row->action() == action) return row;
  }
  return nullptr;
}

std::vector<ShortcutEditorRow*> KeyboardShortcutsSettingsSection::rows() const {
  std::vector<ShortcutEditorRow*> out;
  for (ShortcutEditorRow* row : findChildren<ShortcutEditorRow*>()) out.push_back(row);
  return out;
}

void KeyboardShortcutsSettingsSection::applyShortcutChange(AppShortcutAction action, const AppKeyBinding& proposed) {
  // Normalising comes first, so the warning is judged on the same value that is stored.
  const AppKeyBinding normalized = proposed.normalized();
  std::optional<KeyboardShortcutWarning> warning = store_.keyboardShortcutWarning(action, normalized);
  if (!warning) {
    store_.assignKeyboardShortcut(action, normalized, false);
    return;
  }
  // There is one slot: a second warned proposal before the question replaces the first. Both
  // posted tasks still run, but the first asks about the newer change and clears the slot, and the
  // second finds it empty.
  pending_ = PendingShortcutChange{platform::Uuid::random(), action, normalized, std::move(*warning)};
  // Asked on the next turn, never from inside the field's own editing signal; a page left
  // before then asks nothing and stores nothing.
  queue_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    // Two states are told apart: the flag reads false while the destructor runs, and the lock
    // fails once the page's members are gone.
    if (auto live = alive.lock(); live && *live) askAboutPendingChange();
  });
}

void KeyboardShortcutsSettingsSection::askAboutPendingChange() {
  if (!pending_) return;
  // A copy, because pending_ is cleared before the change is stored.
  const PendingShortcutChange change = *pending_;
  // Without a dialogs object the answer counts as no, and the change is dropped.
  const bool confirmed =
      dialogs_ != nullptr &&
      dialogs_->confirm(platform::utf16ToUtf8(change.warning.title), platform::utf16ToUtf8(change.warning.message),
                        {platform::utf16ToUtf8(change.warning.confirmTitle), platform::DialogButtonRole::accept});
  // However the question closed, nothing waits any more.
  pending_.reset();
  if (confirmed) store_.assignKeyboardShortcut(change.action, change.shortcut, true);
}

void KeyboardShortcutsSettingsSection::confirmResetDefaults() {
  queue_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    auto live = alive.lock();
    if (!live || !*live || dialogs_ == nullptr) return;
    if (dialogs_->confirm(kResetTitle, kResetMessage, {kResetButton, platform::DialogButtonRole::destructive})) {
      resetToDefaults();
    }
  });
}

void KeyboardShortcutsSettingsSection::resetToDefaults() {
  // The table is set first because the save takes no argument and works from what the store holds.
  store_.keyboardShortcuts.set(defaultKeyboardShortcuts());
  store_.saveKeyboardShortcuts();
  store_.postKeyboardShortcutsChanged();
}

}  // namespace wrenloft
