/*
 * Builds the menu bar as plain values from the state of the focused store. Titles, check marks,
 * shortcuts and enabled flags are fixed when a menu is built, so a change of state shows only once
 * the menus are built again. The callbacks work the other way: they look up the focused store when
 * they run and do nothing if there is none. Commands aimed at the editor's text mostly pass a
 * second gate that drops them while the browser has the keyboard.
 */
#include "app/wrenloft_commands.h"

#include <utility>

#include "app/wrenloft_updater.h"
#include "persistence/wrenloft_workspace.h"
#include "platform/fs/file_path.h"
#include "platform/ui/edit_commands.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using Kind = EditorTextCommand::Kind;
using MarkdownKind = MarkdownCommand::Kind;
constexpr ShortcutModifier kCommand = ShortcutModifier::command;
constexpr ShortcutModifier kShift = ShortcutModifier::shift;
constexpr ShortcutModifier kOption = ShortcutModifier::option;

// One of the platform's items that act on the window or the application; without `run` it
// does nothing.
MenuItem standard(std::u16string title, StandardMenuAction kind, const std::function<void()>& run) {
  MenuItem item = MenuItem::standardItem(std::move(title), kind);
  // The function is copied into the action, so the item does not depend on the services structure
  // it came from. Whether it is empty is tested at the click.
  item.action = [run] {
    if (run) run();
  };
  return item;
}

}  // namespace

// The workspace is held by reference and the items built below capture this object, so the
// workspace must outlive the commands and the commands must outlive their menus.
WrenloftCommands::WrenloftCommands(WrenloftWorkspace& workspace, WrenloftCommandsServices services)
    : workspace_(workspace), services_(std::move(services)) {}

// ---- Shared patterns ----

WrenloftStore* WrenloftCommands::focusedStore() {
  (void)workspace_.focusedSessionID.get();
  (void)workspace_.sessionRecords.get();
  return workspace_.focusedStore();
}

// Looks in three places: the focused store's own binding, then the default map, then a binding
// without a key. Menus built with no store open therefore still show the default shortcuts.
AppKeyBinding WrenloftCommands::shortcut(AppShortcutAction action) {
  if (WrenloftStore* store = focusedStore()) return store->keyBinding(action);
  const KeyboardShortcutMap& defaults = defaultKeyboardShortcuts();
  if (auto found = defaults.find(action); found != defaults.end()) return found->second;
  // keyCombination gives nothing for an empty key, so an action missing from the defaults ends up
  // with no shortcut rather than with a bare modifier.
  return AppKeyBinding{u"", {kCommand}};
}

void WrenloftCommands::withFocusedStore(const std::function<void(WrenloftStore&)>& operation) {
  // Asks at the moment of the call, so an item from a menu built earlier acts on the store that
  // has the focus now, not on the one it was built for.
  if (WrenloftStore* store = workspace_.focusedStore()) operation(*store);
}

// Without a browser service the answer is no, and editor commands go through.
bool WrenloftCommands::browserOwnsKeyboardFocus() const {
  return services_.browser != nullptr && services_.browser->browserOwnsKeyboardFocus();
}

// The gate for commands that act on the editor's text. While a web page has the keyboard they are
// dropped silently, so a shortcut pressed there does not change a document the user is not typing
// in.
void WrenloftCommands::withEditorFocusedStore(const std::function<void(WrenloftStore&)>& operation) {
  if (browserOwnsKeyboardFocus()) return;
  withFocusedStore(operation);
}

void WrenloftCommands::requestEditorTextCommand(EditorTextCommand::Kind kind) {
  // The kind is captured by value, and the command is made only when a store is there to receive
  // it.
  withEditorFocusedStore([kind](WrenloftStore& store) { store.requestEditorTextCommand(EditorTextCommand::of(kind)); });
}

void WrenloftCommands::requestMarkdownCommand(MarkdownCommand command) {
  withEditorFocusedStore([command](WrenloftStore& store) { store.requestMarkdownCommand(command); });
}

MenuItem WrenloftCommands::remappable(std::u16string title, std::string symbol, AppShortcutAction action,
                                      std::function<void()> perform) {
  // The key is read while the item is built, and the action is attached beside it so that the item
  // can be traced back to its entry in the shortcut map.
  return MenuItem::button(std::move(title), std::move(symbol), std::move(perform)).withKey(shortcut(action), action);
}

// The member pointer lets one function serve every boolean setting of the store. The check mark
// comes from the store in focus at build time, and with no store it is off.
MenuItem WrenloftCommands::storeToggle(std::u16string title, StoreProperty<bool> WrenloftStore::*property) {
  WrenloftStore* store = focusedStore();
  const bool checked = store != nullptr && (store->*property).get();
  return MenuItem::checkmark(std::move(title), checked, [this, property](bool value) {
    // Writes the value the item hands over instead of flipping the stored one, so the result
    // follows what the item showed even if the setting has changed since.
    withFocusedStore([&](WrenloftStore& focused) { (focused.*property).set(value); });
  });
}

// ---- Actions of the items ----

void WrenloftCommands::checkForUpdates() {
  if (services_.updater != nullptr) services_.updater->checkForUpdates(services_.dialogs);
}

void WrenloftCommands::printDocument() {
  withFocusedStore([](WrenloftStore& store) { store.print(); });
}

void WrenloftCommands::showSettings() {
  withFocusedStore([](WrenloftStore& store) { store.isShowingSettings.set(true); });
}

// Shared by the File and Document menus. The flag is raised before the copies are loaded, and both
// steps concern the same store.
void WrenloftCommands::showSavedCopies() {
  withFocusedStore([](WrenloftStore& store) {
    store.isShowingSavedCopies.set(true);
    store.loadSavedCopiesForCurrentProject();
  });
}

void WrenloftCommands::resetEditorTextSize() {
  // Takes the editor gate, like the two items that change the size step by step, so the three
  // behave alike while the browser has the keyboard.
  withEditorFocusedStore([](WrenloftStore& store) {
    store.selectActiveSearchMatch();
    store.editorFontSize.set(kDefaultEditorFontSize);
    store.statusMessage.set(std::u16string(kTextSizeResetStatus));
  });
}

void WrenloftCommands::toggleWritingReview() {
  withFocusedStore([](WrenloftStore& store) {
    // Any open review pane counts, whichever tool it shows, so the command closes first and opens
    // only when none is up. Opening goes back to the tool used last.
    if (store.isShowingAnyWritingReviewPane()) {
      store.closeWritingReview();
      return;
    }
    store.showWritingReviewTool(store.lastWritingReviewTool.peek(), true);
  });
}

void WrenloftCommands::copyCurrentMarkerText() {
  withEditorFocusedStore([](WrenloftStore& store) {
    // A counter rather than a flag: going from 4 to 5 and then to 6 makes two requests in a row
    // two distinct changes, with nothing to reset in between.
    store.pendingCopyChunkCommandID.set(store.pendingCopyChunkCommandID.peek() + 1);
  });
}

// ---- Menus ----

std::vector<Menu> WrenloftCommands::body() {
  // Help has to stay last, because menuBarMenus puts the Debug menu in front of the final entry.
  return {fileMenu(), editMenu(), viewMenu(), markdownMenu(), documentMenu(), writingMenu(), helpMenu()};
}

std::u16string WrenloftCommands::recentEntryTitle(const WrenloftWindowSessionRecord& record) {
  // A saved document shows only its file name: "/tmp/draft.md" becomes "draft.md". The conversion
  // is lossy because a path may hold bytes that are not valid UTF-8, and such a name must still
  // give a title. A session without a path uses its own title and the unsaved suffix.
  if (record.documentURLPath) return platform::utf8ToUtf16Lossy(platform::lastPathComponent(*record.documentURLPath));
  return workspace_.sessionTitle(record) + std::u16string(kUnsavedSuffix);
}

std::vector<MenuItem> WrenloftCommands::openRecentItems() {
  // With no records the submenu holds this one line of text and no command to clear it.
  if (workspace_.recentSessionRecords.get().empty()) return {MenuItem::text(std::u16string(kNoRecentDocuments))};
  const auto projects = workspace_.recentProjectSessions();
  const auto others = workspace_.recentOtherSessions();
  std::vector<MenuItem> items;
  // The button keeps a copy of the id, not of the record: the two lists are local and gone by the
  // time anyone clicks.
  auto entry = [&](const WrenloftWindowSessionRecord& record) {
    items.push_back(MenuItem::button(recentEntryTitle(record), "", [this, id = record.id] {
      workspace_.switchToSession(id);
    }));
  };
  for (const auto& record : projects) entry(record);
  // The groups are parted only when both have entries. Two projects and no other sessions give two
  // entries, one divider and the clear command; with one other session a second divider appears
  // between the groups.
  if (!projects.empty() && !others.empty()) items.push_back(MenuItem::divider());
  for (const auto& record : others) entry(record);
  items.push_back(MenuItem::divider());
  items.push_back(MenuItem::button(std::u16string(kClearMenu), "", [this] { workspace_.clearRecentSessions(); }));
  return items;
}

Menu WrenloftCommands::fileMenu() {
  WrenloftStore* store = focusedStore();
  const bool hasStore = store != nullptr;
  // Stays false when no store is focused, which disables the revert item below.
  bool hasSavedCopies = false;
  if (store != nullptr) {
    (void)store->documentURL.get();
    hasSavedCopies = store->hasSavedCopiesForCurrentProject();
  }
  // Captures by reference and so is usable only inside this call. The callback it returns outlives
  // the call and therefore holds just this object and the member pointer, both by value.
  auto exportItem = [&](std::u16string title, std::string symbol, AppShortcutAction action,
                        void (WrenloftStore::*operation)()) {
    return remappable(std::move(title), std::move(symbol), action,
                      [this, operation] { withFocusedStore([operation](WrenloftStore& s) { (s.*operation)(); }); });
  };
  std::vector<MenuItem> exports;
  exports.push_back(exportItem(u"Markdown...", "doc.plaintext", AppShortcutAction::exportMarkdown,
                               &WrenloftStore::exportMarkdown));
  exports.push_back(exportItem(u"Plain Text...", "doc.text", AppShortcutAction::exportPlainText,
                               &WrenloftStore::exportPlainText));
  exports.push_back(MenuItem::divider());
  exports.push_back(exportItem(u"PDF...", "doc.richtext", AppShortcutAction::exportPDF, &WrenloftStore::exportPDF));
  exports.push_back(exportItem(u"DOCX...", "doc.text", AppShortcutAction::exportDOCX, &WrenloftStore::exportDOCX));
  exports.push_back(exportItem(u"HTML...", "chevron.left.forwardslash.chevron.right", AppShortcutAction::exportHTML,
                               &WrenloftStore::exportHTML));

  Menu menu{u"File", {}};
  auto& items = menu.items;
  // New and Open need no focused store and carry no condition, so they remain available when
  // nothing is open. Their keys are fixed here and not looked up in the shortcut map.
  items.push_back(MenuItem::button(u"New", "doc.badge.plus", [this] { workspace_.newSession(); }).withKey(fixedKey(u"n")));
  items.push_back(MenuItem::button(u"Open...", "folder", [this] { workspace_.showOpenPanel(); }).withKey(fixedKey(u"o")));
  items.push_back(MenuItem::submenu(u"Open Recent", openRecentItems()));
  items.push_back(MenuItem::divider());
  items.push_back(MenuItem::button(u"Save", "square.and.arrow.down",
                                   [this] { withFocusedStore([](WrenloftStore& s) { s.saveDocument(); }); })
                      .withKey(fixedKey(u"s"))
                      .enabledIf(hasStore));
  // The modifiers are given as a whole set, so command has to be named together with shift.
  items.push_back(MenuItem::button(u"Save As...", "square.and.arrow.down.on.square",
                                   [this] { withFocusedStore([](WrenloftStore& s) { s.saveDocumentAs(); }); })
                      .withKey(fixedKey(u"s", {kCommand, kShift}))
                      .enabledIf(hasStore));
  items.push_back(MenuItem::divider());
  items.push_back(MenuItem::button(u"Revert to Saved Copy...", "arrow.uturn.backward", [this] { showSavedCopies(); })
                      .enabledIf(hasSavedCopies));
  items.push_back(MenuItem::divider());
  // The condition sits on the submenu, so the export entries inside carry none of their own.
  items.push_back(MenuItem::submenu(u"Export", std::move(exports)).enabledIf(hasStore));
  items.push_back(
      MenuItem::button(u"Print", "printer", [this] { printDocument(); }).withKey(fixedKey(u"p")).enabledIf(hasStore));
  items.push_back(
      MenuItem::button(u"Settings", "gearshape", [this] { showSettings(); }).withKey(fixedKey(u",")).enabledIf(hasStore));
  items.push_back(MenuItem::divider());
  // Takes its effect from the quit service; with none supplied, choosing it does nothing.
  items.push_back(standard(u"Quit", StandardMenuAction::quit, services_.quit).withKey(fixedKey(u"q")));
  return menu;
}

Menu WrenloftCommands::editMenu() {
  const bool hasStore = focusedStore() != nullptr;
  // Entries made with this go through the editor gate, whereas those made with speech do not.
  auto command = [this](std::u16string title, Kind kind) {
    return MenuItem::button(std::move(title), "", [this, kind] { requestEditorTextCommand(kind); });
  };
  // Uses the plain store lookup, so speaking can be started and stopped while the browser has the
  // keyboard. The status is set right after the request and reports that it was made, not that it
  // succeeded.
  auto speech = [this](std::u16string title, Kind kind, std::u16string_view status) {
    // The status is kept as a view, not a copy, so callers must pass text that lasts as long as
    // the menu.
    return MenuItem::button(std::move(title), "", [this, kind, status] {
      withFocusedStore([&](WrenloftStore& store) {
        store.requestEditorTextCommand(EditorTextCommand::of(kind));
        store.statusMessage.set(std::u16string(status));
      });
    });
  };

  Menu menu{u"Edit", {}};
  auto& items = menu.items;
  items.push_back(remappable(u"Find", "magnifyingglass", AppShortcutAction::find, [this] {
                    // A web page finds in itself while it has the keyboard.
                    if (platform::performFocusedEditCommand(platform::EditCommand::find)) return;
                    // Reached when no focused widget took the find command. The gate still
                    // applies, so the editor's search does not open while the browser has the
                    // keyboard.
                    withEditorFocusedStore([](WrenloftStore& s) { s.showFind(); });
                  }).enabledIf(hasStore));
  items.push_back(MenuItem::divider());
  // From here to Select All the items carry only their kind and a fixed key. No callback is
  // attached here and no condition on the store.
  items.push_back(MenuItem::standardItem(u"Undo", StandardMenuAction::undo).withKey(fixedKey(u"z")));
  items.push_back(MenuItem::standardItem(u"Redo", StandardMenuAction::redo).withKey(fixedKey(u"z", {kCommand, kShift})));
  items.push_back(MenuItem::divider());
  items.push_back(MenuItem::standardItem(u"Cut", StandardMenuAction::cut).withKey(fixedKey(u"x")));
  items.push_back(MenuItem::standardItem(u"Copy", StandardMenuAction::copy).withKey(fixedKey(u"c")));
  items.push_back(MenuItem::standardItem(u"Paste", StandardMenuAction::paste).withKey(fixedKey(u"v")));
  items.push_back(MenuItem::standardItem(u"Select All", StandardMenuAction::selectAll).withKey(fixedKey(u"a")));
  items.push_back(MenuItem::divider());
  // Enabled or disabled as a whole. The toggles inside read their check marks during this build,
  // while the two commands go through the editor gate.
  items.push_back(MenuItem::submenu(u"Spelling and Grammar",
                                    {command(u"Show Spelling and Grammar", Kind::showSpellingPanel),
                                     command(u"Check Document Now", Kind::checkSpelling), MenuItem::divider(),
                                     storeToggle(u"Check Spelling While Typing", &WrenloftStore::isSpellCheckingEnabled),
                                     storeToggle(u"Check Grammar With Spelling", &WrenloftStore::isGrammarCheckingEnabled),
                                     storeToggle(u"Correct Spelling Automatically",
                                                 &WrenloftStore::isAutomaticSpellingCorrectionEnabled)})
                      .enabledIf(hasStore));
  items.push_back(
      MenuItem::submenu(u"Substitutions",
                        {command(u"Show Substitutions", Kind::showSubstitutions), MenuItem::divider(),
                         storeToggle(u"Smart Copy/Paste", &WrenloftStore::isSmartInsertDeleteEnabled),
                         storeToggle(u"Smart Quotes", &WrenloftStore::isAutomaticQuoteSubstitutionEnabled),
                         storeToggle(u"Smart Dashes", &WrenloftStore::isAutomaticDashSubstitutionEnabled),
                         storeToggle(u"Smart Links", &WrenloftStore::isAutomaticLinkDetectionEnabled),
                         storeToggle(u"Data Detectors", &WrenloftStore::isAutomaticDataDetectionEnabled),
                         storeToggle(u"Text Replacement", &WrenloftStore::isAutomaticTextReplacementEnabled)})
          .enabledIf(hasStore));
  // These change the editor's text, so besides needing a store they are dropped while the browser
  // has the keyboard.
  items.push_back(MenuItem::submenu(u"Transformations",
                                    {command(u"Make Upper Case", Kind::uppercase),
                                     command(u"Make Lower Case", Kind::lowercase), command(u"Capitalize", Kind::capitalize)})
                      .enabledIf(hasStore));
  items.push_back(MenuItem::submenu(u"Speech", {speech(u"Start Speaking", Kind::startSpeaking, kStartingSpeechStatus),
                                                speech(u"Stop Speaking", Kind::stopSpeaking, kStoppingSpeechStatus)})
                      .enabledIf(hasStore));
  return menu;
}

Menu WrenloftCommands::viewMenu() {
  WrenloftStore* store = focusedStore();
  const bool hasStore = store != nullptr;
  // Gives false when there is no store, so the titles chosen with it fall back to their "Show" or
  // plain form.
  auto flag = [store](StoreProperty<bool> WrenloftStore::*property) {
    return store != nullptr && (store->*property).get();
  };
  const bool hidden = flag(&WrenloftStore::isInterfaceHidden);
  const bool plain = flag(&WrenloftStore::isPlainEditorMode);
  // For panes and modes, which may be switched while the browser has the keyboard. The member
  // pointer is captured by value because the returned callback outlives this call.
  auto onStore = [this](void (WrenloftStore::*operation)()) {
    return [this, operation] { withFocusedStore([operation](WrenloftStore& s) { (s.*operation)(); }); };
  };
  // The same with the editor gate in front, used for the text size.
  auto onEditorStore = [this](void (WrenloftStore::*operation)()) {
    return [this, operation] { withEditorFocusedStore([operation](WrenloftStore& s) { (s.*operation)(); }); };
  };

  Menu menu{u"View", {}};
  auto& items = menu.items;
  // The size items carry no condition on the store; without one, or with the browser holding the
  // keyboard, the callback simply does nothing.
  items.push_back(remappable(u"Increase Editor Text Size", "plus.magnifyingglass", AppShortcutAction::increaseTextSize,
                             onEditorStore(&WrenloftStore::increaseEditorTextSize)));
  items.push_back(remappable(u"Decrease Editor Text Size", "minus.magnifyingglass", AppShortcutAction::decreaseTextSize,
                             onEditorStore(&WrenloftStore::decreaseEditorTextSize)));
  items.push_back(remappable(u"Reset Editor Text Size", "textformat.size", AppShortcutAction::resetTextSize,
                             [this] { resetEditorTextSize(); }));
  items.push_back(MenuItem::divider());
  // The title names what a click would do, judged by the state at build time. A hidden interface
  // disables the item, as the preview is part of what is hidden.
  items.push_back(remappable(flag(&WrenloftStore::isShowingPreview) ? u"Hide Preview" : u"Show Preview",
                             "rectangle.split.2x1", AppShortcutAction::togglePreview,
                             onStore(&WrenloftStore::togglePreview))
                      .enabledIf(hasStore && !hidden));
  // Stricter than the preview by one condition: in plain editor mode with the interface visible,
  // the preview can still be switched while the browser cannot.
  items.push_back(remappable(flag(&WrenloftStore::isShowingWeb) ? u"Hide Wrenloft Browser" : u"Show Wrenloft Browser",
                             "globe", AppShortcutAction::toggleWeb, onStore(&WrenloftStore::toggleWebCompanion))
                      .enabledIf(hasStore && !hidden && !plain));
  items.push_back(remappable(flag(&WrenloftStore::isAmbientFocusEnabled) ? u"Disable Ambient Focus" : u"Ambient Focus",
                             "circle.lefthalf.filled", AppShortcutAction::ambientFocus,
                             onStore(&WrenloftStore::toggleAmbientFocus)));
  // Starts from storeToggle to get the check mark, which remappable does not provide. The symbol,
  // key and action that remappable would set are therefore filled in by hand.
  MenuItem whitespace = storeToggle(u"Show Whitespace", &WrenloftStore::isShowingWhitespace);
  whitespace.symbol = "textformat.abc.dottedunderline";
  whitespace.keyBinding = shortcut(AppShortcutAction::showWhitespace);
  whitespace.shortcutAction = AppShortcutAction::showWhitespace;
  whitespace.enabled = hasStore;
  items.push_back(std::move(whitespace));
  // Carries no condition on the hidden state, because this item is also the way to bring the
  // interface back.
  items.push_back(remappable(hidden ? u"Show Interface" : u"Hide Interface", "rectangle.inset.filled",
                             AppShortcutAction::hideInterface, onStore(&WrenloftStore::toggleInterfaceHidden)));
  items.push_back(MenuItem::divider());
  items.push_back(standard(u"Full Screen", StandardMenuAction::toggleFullScreen, services_.toggleFullScreen));
  return menu;
}

Menu WrenloftCommands::markdownMenu() {
  // Greys the items out while the browser has the keyboard. requestMarkdownCommand tests the focus
  // again at the click, since it may have moved after the menu was built.
  const bool enabled = focusedStore() != nullptr &&
                       !(services_.browser != nullptr && services_.browser->hasKeyboardFocus.get());
  Menu menu{u"Markdown", {}};
  // Appends straight to the menu, so the order of the calls below is the order on screen. The
  // command is copied into the callback, while the references to the local menu are used only
  // during the build.
  auto item = [&](std::u16string title, std::string symbol, MarkdownCommand command, AppShortcutAction action) {
    menu.items.push_back(
        remappable(std::move(title), std::move(symbol), action, [this, command] { requestMarkdownCommand(command); })
            .enabledIf(enabled));
  };
  using M = MarkdownCommand;
  item(u"Body", "text.alignleft", M::of(MarkdownKind::body), AppShortcutAction::markdownBody);
  item(u"Bold", "bold", M::of(MarkdownKind::bold), AppShortcutAction::markdownBold);
  item(u"Italic", "italic", M::of(MarkdownKind::italic), AppShortcutAction::markdownItalic);
  item(u"Strikethrough", "strikethrough", M::of(MarkdownKind::strikethrough), AppShortcutAction::markdownStrikethrough);
  item(u"Link", "link", M::of(MarkdownKind::link), AppShortcutAction::markdownLink);
  item(u"Inline Code", "chevron.left.forwardslash.chevron.right", M::of(MarkdownKind::inlineCode),
       AppShortcutAction::markdownInlineCode);
  item(u"Code Block", "curlybraces", M::of(MarkdownKind::codeBlock), AppShortcutAction::markdownCodeBlock);
  menu.items.push_back(MenuItem::divider());
  // Headings are made from a level instead of a kind, and each level has its own action so that it
  // can be given its own key.
  item(u"Heading 1", "h.square", M::heading(1), AppShortcutAction::heading1);
  item(u"Heading 2", "h.square", M::heading(2), AppShortcutAction::heading2);
  item(u"Heading 3", "h.square", M::heading(3), AppShortcutAction::heading3);
  item(u"Blockquote", "quote.opening", M::of(MarkdownKind::blockquote), AppShortcutAction::blockquote);
  menu.items.push_back(MenuItem::divider());
  item(u"Bulleted List", "list.bullet", M::of(MarkdownKind::bulletedList), AppShortcutAction::bulletedList);
  item(u"Numbered List", "list.number", M::of(MarkdownKind::numberedList), AppShortcutAction::numberedList);
  item(u"Task List", "checklist", M::of(MarkdownKind::taskList), AppShortcutAction::taskList);
  item(u"Table", "tablecells", M::of(MarkdownKind::table), AppShortcutAction::markdownTable);
  item(u"Footnote", "text.badge.plus", M::of(MarkdownKind::footnote), AppShortcutAction::footnote);
  item(u"Horizontal Rule", "minus", M::of(MarkdownKind::horizontalRule), AppShortcutAction::horizontalRule);
  return menu;
}

Menu WrenloftCommands::documentMenu() {
  WrenloftStore* store = focusedStore();
  const bool hasStore = store != nullptr;
  bool hasSavedCopies = false;
  // Both flags stay false without a store, so a single test on each item covers the missing store
  // as well as the missing content.
  bool hasReference = false;
  if (store != nullptr) {
    (void)store->documentURL.get();
    hasSavedCopies = store->hasSavedCopiesForCurrentProject();
    hasReference = store->outlineReference.get().has_value();
  }
  Menu menu{u"Document", {}};
  menu.items.push_back(remappable(u"Open Outline Reference...", "sidebar.left", AppShortcutAction::openOutlineReference,
                                  [this] { withFocusedStore([](WrenloftStore& s) { s.chooseOutlineReference(); }); })
                           .enabledIf(hasStore));
  // Depends on an open reference, not merely on a store, so it is available only when there is
  // something to close.
  menu.items.push_back(remappable(u"Close Outline Reference", "xmark", AppShortcutAction::closeOutlineReference,
                                  [this] { withFocusedStore([](WrenloftStore& s) { s.closeOutlineReference(); }); })
                           .enabledIf(hasReference));
  menu.items.push_back(MenuItem::divider());
  // Repeats the entry of the File menu with the same condition and the same method behind it; a
  // change to one should be made to the other.
  menu.items.push_back(MenuItem::button(u"Revert to Saved Copy...", "arrow.uturn.backward", [this] {
                         showSavedCopies();
                       }).enabledIf(hasSavedCopies));
  return menu;
}

Menu WrenloftCommands::writingMenu() {
  WrenloftStore* store = focusedStore();
  const bool hasStore = store != nullptr;
  // hasStore has to come first in this and the next two lines: the short circuit is what keeps a
  // null store from being read.
  const bool panesAllowed = hasStore && !store->isInterfaceHidden.get() && !store->isPlainEditorMode.get();
  const bool reviewShown = hasStore && store->isShowingAnyWritingReviewPane();
  const bool notesShown = hasStore && store->isShowingNotes.get();
  // For marker commands that the editor carries out itself. They need a store but not a visible
  // interface, and they go through the editor gate.
  auto marker = [&](std::u16string title, std::string symbol, AppShortcutAction action, Kind kind) {
    return remappable(std::move(title), std::move(symbol), action, [this, kind] { requestEditorTextCommand(kind); })
        .enabledIf(hasStore);
  };
  Menu menu{u"Writing", {}};
  auto& items = menu.items;
  // Panes cannot be opened while the interface is hidden or the editor is plain, so this item and
  // Notes share one condition. Neither callback passes the editor gate, so both work while the
  // browser has the keyboard.
  items.push_back(remappable(reviewShown ? u"Close Repeats" : u"Repeats", "pencil", AppShortcutAction::writingReview,
                             [this] { toggleWritingReview(); })
                      .enabledIf(panesAllowed));
  items.push_back(MenuItem::divider());
  items.push_back(remappable(notesShown ? u"Close Notes" : u"Notes", "note.text", AppShortcutAction::notes,
                             [this] { withFocusedStore([](WrenloftStore& s) { s.toggleNotes(); }); })
                      .enabledIf(panesAllowed));
  items.push_back(MenuItem::divider());
  items.push_back(marker(u"Insert Marker (%%)", "text.badge.plus", AppShortcutAction::insertMarker, Kind::insertMarker));
  items.push_back(marker(u"Go to Previous Marker", "chevron.up", AppShortcutAction::previousMarker,
                         Kind::goToPreviousMarker));
  items.push_back(marker(u"Go to Next Marker", "chevron.down", AppShortcutAction::nextMarker, Kind::goToNextMarker));
  // Built apart from the other marker items because it raises the store's copy counter instead of
  // sending an editor command.
  items.push_back(remappable(u"Copy Current Marker Text", "doc.on.clipboard", AppShortcutAction::copyTextFromMarker,
                             [this] { copyCurrentMarkerText(); })
                      .enabledIf(hasStore));
  items.push_back(MenuItem::divider());
  items.push_back(marker(u"Clear All Markers\u2026", "trash", AppShortcutAction::clearAllMarkers, Kind::clearAllMarkers));
  return menu;
}

Menu WrenloftCommands::helpMenu() {
  HelpWindows* help = services_.help;
  Menu menu{u"Help", {}};
  auto& items = menu.items;
  // The callback uses the pointer without testing it and relies on the item being disabled when
  // there is no help service. Keep enabledIf on each item that captures help.
  items.push_back(MenuItem::button(u"Wrenloft Help", "", [help] { help->showHelp(); }).enabledIf(help != nullptr));
  items.push_back(MenuItem::button(u"What's New", "", [help] {
                    help->showMarkdownResource(u"What's New", "WhatsNew");
                  }).enabledIf(help != nullptr));
  items.push_back(MenuItem::divider());
  items.push_back(MenuItem::button(u"Open Source Notices", "", [help] {
                    help->showMarkdownResource(u"Open Source Notices", "OpenSourceNotices");
                  }).enabledIf(help != nullptr));
  items.push_back(MenuItem::divider());
  // Needs no condition, as checkForUpdates tests for a missing updater itself.
  items.push_back(MenuItem::button(u"Check for Updates...", "arrow.triangle.2.circlepath", [this] { checkForUpdates(); }));
  items.push_back(standard(u"About Wrenloft", StandardMenuAction::about, services_.about));
  return menu;
}

// ---- Debug ----

WrenloftDebugCommands::WrenloftDebugCommands(WrenloftCommands& commands, platform::Clipboard& clipboard,
                                             Reports reports)
    : commands_(commands), clipboard_(clipboard), reports_(std::move(reports)) {}

void WrenloftDebugCommands::openLatencyInspector() {
  // Only raises the flag and never lowers it, so choosing the item again leaves the inspector
  // showing.
  commands_.withFocusedStore([](WrenloftStore& store) { store.isShowingLatencyInspector.set(true); });
}

// Builds the report from the focused store at the time of the click. Without a store the clipboard
// is not touched at all.
void WrenloftDebugCommands::copyReportToPasteboard(const ReportBuilder& builder, std::u16string_view status) {
  commands_.withFocusedStore([&](WrenloftStore& store) {
    clipboard_.clear();
    // An empty builder still replaces the clipboard's content, with an empty text.
    clipboard_.setText(builder ? builder(store) : std::u16string());
    // An empty status leaves the current message standing; the latency report uses this.
    if (!status.empty()) store.statusMessage.set(std::u16string(status));
  });
}

Menu WrenloftDebugCommands::body() {
  WrenloftStore* store = commands_.focusedStore();
  const bool hasStore = store != nullptr;
  // The two latency log items hang on this flag, which already includes the test for a store.
  const bool inspectorShown = hasStore && store->isShowingLatencyInspector.get();
  // Keeps a pointer to the builder inside reports_, not a copy, so this object has to stay alive
  // and in place as long as the menu is in use.
  auto copy = [this](const ReportBuilder* builder, std::u16string_view status) {
    return [this, builder, status] { copyReportToPasteboard(*builder, status); };
  };
  Menu menu{u"Debug", {}};
  auto& items = menu.items;
  items.push_back(MenuItem::button(u"Latency Inspector", "speedometer", [this] { openLatencyInspector(); })
                      .withKey(fixedKey(u"l", {kCommand, kOption}))
                      .enabledIf(hasStore));
  items.push_back(MenuItem::button(u"Clear Latency Log", "trash", [this] {
                    commands_.withFocusedStore([this](WrenloftStore& s) {
                      // The hook is optional; without it the item stays clickable and does
                      // nothing.
                      if (reports_.clearLatency) reports_.clearLatency(s);
                    });
                  }).enabledIf(inspectorShown));
  items.push_back(
      MenuItem::button(u"Copy Latency Report", "doc.on.doc", copy(&reports_.latency, u"")).enabledIf(inspectorShown));
  items.push_back(MenuItem::button(u"Copy Font Latency Probe", "textformat.size",
                                   copy(&reports_.fontLatencyProbe, u"Font latency probe copied."))
                      .enabledIf(hasStore));
  items.push_back(MenuItem::divider());
  items.push_back(MenuItem::button(u"Copy Markdown Styling Report", "text.magnifyingglass",
                                   copy(&reports_.markdownStyling, u"Markdown styling report copied."))
                      .enabledIf(hasStore));
  items.push_back(MenuItem::button(u"Copy Scroll Mutation Report", "waveform.path.ecg",
                                   copy(&reports_.scrollMutation, u"Scroll mutation report copied."))
                      .enabledIf(hasStore));
  items.push_back(MenuItem::button(u"Copy Startup Timing Report", "stopwatch",
                                   copy(&reports_.startupTiming, u"Startup timing report copied."))
                      .enabledIf(hasStore));
  return menu;
}

// ---- The bar ----

std::vector<Menu> menuBarMenus(WrenloftCommands& commands, WrenloftDebugCommands* debug) {
  std::vector<Menu> menus = commands.body();
  // Goes in front of the last menu, giving File to Writing, then Debug, then Help. The position
  // end() - 1 relies on the list not being empty, which body() ensures.
  if (debug != nullptr) menus.insert(menus.end() - 1, debug->body());
  return menus;
}

// The environment is read through the lookup passed in, so a caller can supply its own values in
// place of the process environment.
bool isDebugMenuInstalled(const platform::EnvLookup& lookup) {
  return platform::Env::isSwitchOn(lookup("WRENLOFT_DIAGNOSTICS"));
}

}  // namespace wrenloft
