// The command sets as a writer meets them: which menus and items there are, in order, which can
// be chosen in which state, what "Open Recent" lists, and what the guarded commands do while the
// browser holds the keyboard.

#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "menus_test_support.h"
#include "persistence/saved_copies.h"
#include "platform/ui/testing/fake_clipboard.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using testing::enabledItems;
using testing::titles;

// The tests build a workspace and its commands with start(), find items by the titles a writer
// sees, run their actions and read the outcome from the store or the clipboard double. Menus are
// built from the state at that moment, so a test looks an item up again after changing a flag. The
// browser double has two separate switches: hasKeyboardFocus dims items when menus are built,
// while ownsNow is consulted when a guarded action runs.
class WrenloftCommandsTest : public testing::MenusFixture {};

// The Debug menu appears only when a debug command set is passed in, and then stands between
// Writing and Help. Whether the application should pass one is decided separately by
// isDebugMenuInstalled().
TEST_F(WrenloftCommandsTest, MenusStandInBarOrderWithDebugOnlyWhenSwitchedOn) {
  start();
  platform::FakeClipboard clipboard;
  WrenloftDebugCommands debug(*commands, clipboard, {});
  auto barTitles = [](const std::vector<Menu>& menus) {
    std::vector<std::string> out;
    for (const Menu& menu : menus) out.push_back(testing::utf8(menu.title));
    return out;
  };
  EXPECT_EQ(barTitles(menuBarMenus(*commands, nullptr)),
            (std::vector<std::string>{"File", "Edit", "View", "Markdown", "Document", "Writing", "Help"}));
  EXPECT_EQ(barTitles(menuBarMenus(*commands, &debug)),
            (std::vector<std::string>{"File", "Edit", "View", "Markdown", "Document", "Writing", "Debug", "Help"}));

  struct Case {
    std::optional<std::string> value;
    bool installed;
  };
  for (const Case& c : {Case{"1", true}, Case{"yes", true}, Case{"0", false}, Case{"", false}, Case{std::nullopt, false}}) {
    // The lookup answers for this one variable and reports every other name as unset, so a check
    // that read a different name would fail the "1" and "yes" rows.
    const platform::EnvLookup lookup = [&](std::string_view name) {
      return name == "WRENLOFT_DIAGNOSTICS" ? c.value : std::nullopt;
    };
    EXPECT_EQ(isDebugMenuInstalled(lookup), c.installed) << c.value.value_or("<unset>");
  }
}

// A "-" in these lists stands for a divider, so the comparison covers the grouping of items as
// well as their order.
TEST_F(WrenloftCommandsTest, EachMenuListsItsItemsInOrder) {
  start();
  platform::FakeClipboard clipboard;
  WrenloftDebugCommands debug(*commands, clipboard, {});
  using Titles = std::vector<std::string>;
  const std::vector<Menu> menus = menuBarMenus(*commands, &debug);
  const std::map<std::string, Titles> expected = {
      {"File",
       {"New", "Open...", "Open Recent", "-", "Save", "Save As...", "-", "Revert to Saved Copy...", "-", "Export",
        "Print", "Settings", "-", "Quit"}},
      {"Edit",
       {"Find", "-", "Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All", "-", "Spelling and Grammar",
        "Substitutions", "Transformations", "Speech"}},
      {"View",
       {"Increase Editor Text Size", "Decrease Editor Text Size", "Reset Editor Text Size", "-", "Show Preview",
        "Show Wrenloft Browser", "Ambient Focus", "Show Whitespace", "Hide Interface", "-", "Full Screen"}},
      {"Markdown",
       {"Body", "Bold", "Italic", "Strikethrough", "Link", "Inline Code", "Code Block", "-", "Heading 1", "Heading 2",
        "Heading 3", "Blockquote", "-", "Bulleted List", "Numbered List", "Task List", "Table", "Footnote",
        "Horizontal Rule"}},
      {"Document", {"Open Outline Reference...", "Close Outline Reference", "-", "Revert to Saved Copy..."}},
      {"Writing",
       {"Repeats", "-", "Notes", "-", "Insert Marker (%%)", "Go to Previous Marker", "Go to Next Marker",
        "Copy Current Marker Text", "-", "Clear All Markers\u2026"}},
      {"Debug",
       {"Latency Inspector", "Clear Latency Log", "Copy Latency Report", "Copy Font Latency Probe", "-",
        "Copy Markdown Styling Report", "Copy Scroll Mutation Report", "Copy Startup Timing Report"}},
      {"Help", {"Wrenloft Help", "What's New", "-", "Open Source Notices", "-", "Check for Updates...", "About Wrenloft"}},
  };
  // at() throws for a menu that has no entry in the table, so a new menu must be added there. A
  // menu that disappears is not noticed by this loop; the bar order test catches that.
  for (const Menu& menu : menus) {
    EXPECT_EQ(titles(menu.items), expected.at(testing::utf8(menu.title))) << testing::utf8(menu.title);
  }
  const std::map<std::u16string, Titles> submenus = {
      {u"Export", {"Markdown...", "Plain Text...", "-", "PDF...", "DOCX...", "HTML..."}},
      {u"Spelling and Grammar",
       {"Show Spelling and Grammar", "Check Document Now", "-", "Check Spelling While Typing",
        "Check Grammar With Spelling", "Correct Spelling Automatically"}},
      {u"Substitutions",
       {"Show Substitutions", "-", "Smart Copy/Paste", "Smart Quotes", "Smart Dashes", "Smart Links", "Data Detectors",
        "Text Replacement"}},
      {u"Transformations", {"Make Upper Case", "Make Lower Case", "Capitalize"}},
      {u"Speech", {"Start Speaking", "Stop Speaking"}},
  };
  for (const auto& [title, items] : submenus) {
    // Export is the only submenu in the table that belongs to File; the others are looked up under
    // Edit. A submenu added under another menu needs this choice extended.
    const std::u16string menu = title == u"Export" ? u"File" : u"Edit";
    EXPECT_EQ(titles(item({menu, title}).items), items) << testing::utf8(title);
  }
  // Only one title ends in the ellipsis character; the others end in three full stops.
  for (const std::string& title : enabledItems(menus)) {
    // Entries come back as "Menu/Item" paths, which is why the expected text carries the
    // "Writing/" prefix. Dimmed items are not in the set and so are not checked here.
    if (title.find("\u2026") != std::string::npos) {
      EXPECT_EQ(title, "Writing/Clear All Markers\u2026");
    }
  }
}

// Each flag is set directly on the store instead of by choosing the item, so the test covers only
// how a title is derived from state.
TEST_F(WrenloftCommandsTest, TitlesThatNameAChoiceFlipWithTheirFlags) {
  start();
  struct Case {
    std::vector<std::u16string> firstForm;
    std::u16string secondForm;
    std::function<void(WrenloftStore&)> raise;
  };
  const std::vector<Case> cases = {
      {{u"View", u"Show Preview"}, u"Hide Preview", [](WrenloftStore& s) { s.isShowingPreview.set(true); }},
      {{u"View", u"Show Wrenloft Browser"}, u"Hide Wrenloft Browser", [](WrenloftStore& s) { s.isShowingWeb.set(true); }},
      {{u"View", u"Ambient Focus"}, u"Disable Ambient Focus", [](WrenloftStore& s) { s.isAmbientFocusEnabled.set(true); }},
      {{u"View", u"Hide Interface"}, u"Show Interface", [](WrenloftStore& s) { s.isInterfaceHidden.set(true); }},
      {{u"Writing", u"Repeats"}, u"Close Repeats", [](WrenloftStore& s) { s.isShowingSentenceStructure.set(true); }},
      {{u"Writing", u"Notes"}, u"Close Notes", [](WrenloftStore& s) { s.isShowingNotes.set(true); }},
  };
  for (const Case& c : cases) {
    // start() ran once for the whole table, so flags pile up from row to row. When "Repeats" is
    // looked up, the preview, the browser, ambient focus and the hidden interface are all switched
    // on already, and its title must still be found.
    ASSERT_NO_THROW(item(c.firstForm)) << testing::utf8(c.firstForm.back());
    c.raise(store());
    // The menus are looked up afresh here, since an item obtained before the flag was raised would
    // still carry its first title.
    EXPECT_NO_THROW(item({c.firstForm.front(), c.secondForm})) << testing::utf8(c.secondForm);
  }
}

// The storeless set is written out in full. The later cases are stated as differences from a
// baseline taken with a fresh session, so an item that should always be enabled needs no change in
// the table.
TEST_F(WrenloftCommandsTest, EnablementFollowsTheSessionAndItsState) {
  // Without a store only the session, text-size, mode and application items can be chosen.
  start(false);
  ASSERT_EQ(workspace->focusedStore(), nullptr);
  // The sets must be equal, so an item that wrongly becomes available without a store fails the
  // test just as a missing one does.
  EXPECT_EQ(enabledItems(menus()),
            (std::set<std::string>{"File/New", "File/Open...", "File/Quit", "Edit/Undo", "Edit/Redo", "Edit/Cut",
                                   "Edit/Copy", "Edit/Paste", "Edit/Select All", "View/Increase Editor Text Size",
                                   "View/Decrease Editor Text Size", "View/Reset Editor Text Size", "View/Ambient Focus",
                                   "View/Hide Interface", "View/Full Screen", "Help/Check for Updates...",
                                   "Help/About Wrenloft"}));
  // Shortcuts can be asked for even without a store: bold then gives its default, and saving a
  // version has no keys assigned.
  EXPECT_EQ(commands->shortcut(AppShortcutAction::markdownBold), defaultKeyboardShortcuts().at(AppShortcutAction::markdownBold));
  EXPECT_TRUE(commands->shortcut(AppShortcutAction::saveVersion).isUnassigned());

  start();
  std::set<std::string> markdown;
  for (const MenuItem& entry : commands->markdownMenu().items) {
    if (entry.kind != MenuItemKind::divider) markdown.insert("Markdown/" + testing::utf8(entry.title));
  }
  // Seven inline and code styles, three headings and the blockquote, and six list and block items
  // make 7 + 4 + 6 = 17. The count guards the browser case below, which would prove nothing if
  // this set were empty.
  ASSERT_EQ(markdown.size(), 17u);
  // Taken right after start(), with no pane shown, no outline reference and no saved copies. Every
  // row below is compared with this set after its own names are removed or added.
  const std::set<std::string> baseline = enabledItems(menus());
  // These must be dimmed at the start. Inserting a name that is already in the baseline would
  // change nothing, so the rows that enable such items would otherwise pass without proving
  // anything.
  for (const char* dimmed : {"File/Revert to Saved Copy...", "Document/Revert to Saved Copy...",
                             "Document/Close Outline Reference", "Help/Wrenloft Help"}) {
    EXPECT_EQ(baseline.count(dimmed), 0u) << dimmed;
  }

  const std::string project = document("Book.wrenloft");
  struct Case {
    const char* name;
    std::function<void(WrenloftStore&)> setUp;
    std::set<std::string> newlyDisabled;
    std::set<std::string> newlyEnabled;
  };
  // Hiding the interface dims all four. Plain editor mode dims only the last three, which is why
  // its row lists them itself and leaves the preview available.
  std::set<std::string> panes = {"View/Show Preview", "View/Show Wrenloft Browser", "Writing/Repeats", "Writing/Notes"};
  const std::vector<Case> cases = {
      {"interface hidden", [](WrenloftStore& s) { s.isInterfaceHidden.set(true); }, panes, {}},
      {"plain editor mode", [](WrenloftStore& s) { s.isPlainEditorMode.set(true); },
       {"View/Show Wrenloft Browser", "Writing/Repeats", "Writing/Notes"}, {}},
      {"browser holds the keyboard", [this](WrenloftStore&) { browser.hasKeyboardFocus.set(true); }, markdown, {}},
      {"outline reference shown",
       [](WrenloftStore& s) { s.outlineReference.set(OutlineReference{"/tmp/r.md", OutlineReferenceKind::markdown, u"r", u""}); },
       {},
       {"Document/Close Outline Reference"}},
      {"saved copies present",
       [&](WrenloftStore& s) {
         // The session is saved to the project path first, and the directory is then made for that
         // same path. No copy is put in it: the directory's presence alone is enough to enable
         // both revert items.
         s.saveProject(project);
         std::filesystem::create_directories(savedCopiesDirectory(supportFolder(), project));
       },
       {},
       {"File/Revert to Saved Copy...", "Document/Revert to Saved Copy..."}},
  };
  for (const Case& c : cases) {
    start();
    // The focus switch sits on the browser double, not on the store, so it is put back by hand.
    // Left on from the browser row, it would keep the Markdown items dimmed in the rows after it.
    browser.hasKeyboardFocus.set(false);
    c.setUp(store());
    std::set<std::string> expected = baseline;
    for (const auto& name : c.newlyDisabled) expected.erase(name);
    for (const auto& name : c.newlyEnabled) expected.insert(name);
    // Hidden interface names its item "Show Interface".
    if (std::string(c.name) == "interface hidden") {
      expected.erase("View/Hide Interface");
      expected.insert("View/Show Interface");
    }
    EXPECT_EQ(enabledItems(menus()), expected) << c.name;
  }
}

TEST_F(WrenloftCommandsTest, DebugMenuDimsTheLatencyItemsUntilTheInspectorIsShownAndCopiesAfterClearing) {
  start();
  platform::FakeClipboard clipboard;
  int cleared = 0;
  // Each report returns its own fixed text, so the clipboard contents tell which one an item asked
  // for. The remaining hooks are left unset because their items are not chosen here.
  WrenloftDebugCommands debug(*commands, clipboard,
                              {.clearLatency = [&](WrenloftStore&) { ++cleared; },
                               .latency = [](const WrenloftStore&) { return std::u16string(u"latency report"); },
                               .scrollMutation = [](const WrenloftStore&) { return std::u16string(u"scroll report"); }});
  // Calls body() anew each time, so the answer follows the store's present state.
  auto enabled = [&] { return enabledItems({debug.body()}); };
  EXPECT_EQ(enabled().count("Debug/Copy Latency Report"), 0u);
  EXPECT_EQ(enabled().count("Debug/Clear Latency Log"), 0u);

  // The item points into the menus it was found in: keep them while it is used.
  const std::vector<Menu> debugMenus{debug.body()};
  const MenuItem* inspector = findMenuItem(debugMenus, {u"Debug", u"Latency Inspector"});
  ASSERT_NE(inspector, nullptr);
  inspector->action();
  EXPECT_TRUE(store().isShowingLatencyInspector.peek());
  EXPECT_EQ(enabled().count("Debug/Copy Latency Report"), 1u);

  // A marker text: if it is still there after the copy, the command wrote no status of its own.
  store().statusMessage.set(u"Before.");
  // The menu list is a temporary that lasts until the end of this statement. Running the action in
  // the same expression is fine, but a pointer kept for a later line would dangle.
  findMenuItem({debug.body()}, {u"Debug", u"Copy Latency Report"})->action();
  // The clipboard must be emptied before the text is set, and the exact list also rules out a
  // second write.
  EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "setText"}));
  EXPECT_EQ(clipboard.contents, u"latency report");
  EXPECT_EQ(store().statusMessage.peek(), u"Before.") << "the latency report sets no status";

  findMenuItem({debug.body()}, {u"Debug", u"Copy Scroll Mutation Report"})->action();
  EXPECT_EQ(clipboard.contents, u"scroll report");
  // Unlike the latency report, this one announces itself in the status line.
  EXPECT_EQ(store().statusMessage.peek(), u"Scroll mutation report copied.");
  findMenuItem({debug.body()}, {u"Debug", u"Clear Latency Log"})->action();
  EXPECT_EQ(cleared, 1);
}

TEST_F(WrenloftCommandsTest, GuardedCommandsAskTheBrowserAtTheMomentOfChoice) {
  start();
  // Copied by value, so the test holds an item that was built enabled and can run it after the
  // browser has taken the keyboard.
  const MenuItem bold = item({u"Markdown", u"Bold"});
  ASSERT_TRUE(bold.enabled) << "built while the browser did not hold the keyboard";
  // The IDs are noted beforehand so that a request which slipped through is seen as a changed
  // number, whatever command it carried.
  const auto pendingID = store().pendingMarkdownCommandID.peek();
  const auto editorID = store().pendingEditorTextCommandID.peek();
  const auto fontSize = store().editorFontSize.peek();

  // Only the moment-of-choice switch is turned on; hasKeyboardFocus stays as it was. The actions
  // below are therefore stopped by the guard inside them and not by dimmed items.
  browser.ownsNow = true;
  bold.action();
  item({u"View", u"Increase Editor Text Size"}).action();
  item({u"Edit", u"Transformations", u"Make Upper Case"}).action();
  item({u"Writing", u"Copy Current Marker Text"}).action();
  EXPECT_EQ(store().pendingMarkdownCommand.peek(), std::nullopt);
  EXPECT_EQ(store().pendingMarkdownCommandID.peek(), pendingID);
  EXPECT_EQ(store().pendingEditorTextCommandID.peek(), editorID);
  EXPECT_EQ(store().pendingCopyChunkCommandID.peek(), 0);
  EXPECT_EQ(store().editorFontSize.peek(), fontSize);

  // Speech and the view toggles are not guarded.
  item({u"Edit", u"Speech", u"Start Speaking"}).action();
  EXPECT_EQ(store().statusMessage.peek(), u"Starting speech.");
  // Speech uses the same pending editor command as Make Upper Case, so the check that nothing was
  // requested has to come before this choice.
  EXPECT_EQ(store().pendingEditorTextCommand.peek(), EditorTextCommand::of(EditorTextCommand::Kind::startSpeaking));
  item({u"View", u"Ambient Focus"}).action();
  EXPECT_TRUE(store().isAmbientFocusEnabled.peek());

  // With the keyboard back in the editor the same kinds of command go through, which shows that
  // the guard, and not some missing state, held them back above.
  browser.ownsNow = false;
  item({u"Markdown", u"Heading 2"}).action();
  EXPECT_EQ(store().pendingMarkdownCommand.peek(), MarkdownCommand::heading(2));
  item({u"Writing", u"Copy Current Marker Text"}).action();
  item({u"Writing", u"Copy Current Marker Text"}).action();
  // The ID counts requests instead of marking one as pending: the guarded attempt left it at 0,
  // and the two choices since then bring it to 2.
  EXPECT_EQ(store().pendingCopyChunkCommandID.peek(), 2) << "each choice copies once more";
}

TEST_F(WrenloftCommandsTest, ItemsActOnTheFocusedStore) {
  start();
  // A size other than 18 makes the reset visible. Resetting twice then shows that the second
  // choice leaves both the size and the message as they are.
  store().editorFontSize.set(30);
  choose({u"View", u"Reset Editor Text Size"});
  choose({u"View", u"Reset Editor Text Size"});
  EXPECT_EQ(store().editorFontSize.peek(), 18);
  EXPECT_EQ(store().statusMessage.peek(), u"Editor text reset to 18 pt.");

  choose({u"Edit", u"Substitutions", u"Smart Quotes"});
  const MenuItem& quotes = item({u"Edit", u"Substitutions", u"Smart Quotes"});
  // quotes keeps the checkmark it was built with, and setChecked() is given the opposite. The
  // store must then hold !quotes.checked whichever value it started with, and an item looked up
  // afresh must show the same.
  quotes.setChecked(!quotes.checked);
  EXPECT_EQ(store().isAutomaticQuoteSubstitutionEnabled.peek(), !quotes.checked);
  EXPECT_EQ(item({u"Edit", u"Substitutions", u"Smart Quotes"}).checked, !quotes.checked) << "the checkmark reads the store";

  choose({u"File", u"Settings"});
  // Settings is an opening command and not a toggle, so the second choice must leave it shown.
  choose({u"File", u"Settings"});
  EXPECT_TRUE(store().isShowingSettings.peek());

  // The review item closes whichever tool is shown, and reopens the one shown last.
  choose({u"Writing", u"Repeats"});
  EXPECT_TRUE(store().isShowingAnyWritingReviewPane());
  // The lookup is a check in itself: it succeeds only if showing the tool has already changed the
  // item's title.
  choose({u"Writing", u"Close Repeats"});
  EXPECT_FALSE(store().isShowingAnyWritingReviewPane());
  EXPECT_EQ(store().statusMessage.peek(), u"Repeats closed.");
}

TEST_F(WrenloftCommandsTest, OpenRecentListsProjectsThenOtherDocuments) {
  start();
  const auto a = record(u"a", "/docs/A.wrenloft");
  // The extension is in capitals on purpose: the file must still be grouped with the projects, and
  // its name must be listed as written.
  const auto upper = record(u"u", "/docs/Old.WRENLOFT");
  // The ampersand has to reach the title as a single plain character.
  const auto notes = record(u"n", "/docs/A&B.md");
  // A record without a path is listed by its title with " (Unsaved)" after it.
  const auto draft = record(u"Draft");
  const auto open = record(u"Saved title");
  struct Case {
    const char* name;
    std::vector<WrenloftWindowSessionRecord> recent;
    std::vector<std::string> expected;
  };
  // In the last row the records arrive as notes, a, draft, upper. The projects a and upper are
  // taken out first, then notes and draft follow, each group keeping its own order. A divider
  // separates the groups only when both have entries, and another stands before "Clear Menu".
  const std::vector<Case> cases = {
      {"empty", {}, {"No Recent Documents"}},
      {"projects only", {a, upper}, {"A.wrenloft", "Old.WRENLOFT", "-", "Clear Menu"}},
      {"others only", {notes, draft}, {"A&B.md", "Draft (Unsaved)", "-", "Clear Menu"}},
      {"both, in list order per group", {notes, a, draft, upper},
       {"A.wrenloft", "Old.WRENLOFT", "-", "A&B.md", "Draft (Unsaved)", "-", "Clear Menu"}},
  };
  for (const Case& c : cases) {
    workspace->recentSessionRecords.set(c.recent);
    EXPECT_EQ(titles(commands->openRecentItems()), c.expected) << c.name;
  }

  // An open session's entry shows its store's title, not the one saved with the record.
  WrenloftWindowSessionRecord focused = open;
  // Giving the record the focused store's session ID is what ties it to an open session. With its
  // own ID it would be listed by the saved title instead.
  focused.id = store().sessionID();
  workspace->recentSessionRecords.set({focused});
  EXPECT_EQ(titles(commands->openRecentItems()).front(), testing::utf8(store().displayTitle()) + " (Unsaved)");

  workspace->recentSessionRecords.set({a, draft});
  // Clearing must empty the recorded list itself, so that the next build gives the same single
  // placeholder as the "empty" row above.
  choose({u"File", u"Open Recent", u"Clear Menu"});
  EXPECT_EQ(titles(commands->openRecentItems()), (std::vector<std::string>{"No Recent Documents"}));
}

}  // namespace
}  // namespace wrenloft
