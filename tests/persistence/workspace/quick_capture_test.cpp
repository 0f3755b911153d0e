// Write Anywhere: the capture rules, the panel's place and opacity, the hot key's registration
// with the desktop and the panel toggled by its presses, on the manual queue.

#include "persistence/quick_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/keyboard_shortcut.h"
#include "persistence/workspace/workspace_fixture.h"
#include "persistence/write_anywhere_hot_key.h"
#include "platform/core/testing/log_capture.h"
#include "platform/hotkey/testing/fake_global_hot_keys.h"
#include "platform/unicode/utf.h"
#include "store/core/store_test_support.h"

namespace wrenloft {
namespace {

using platform::Point;
using platform::Rect;
using platform::RunningApplication;
using platform::Size;

// The separator depends on how many line feeds already end the existing text: none adds two, one
// adds one, two or more add nothing. So "Draft\n" gets a single line feed before "Idea", while a
// text that already ends in three keeps all three. Blank existing text is dropped whole, so its
// own line feeds do not end up above the capture.
TEST(QuickCaptureRules, AppendsTheCaptureAfterABlankLine) {
  struct Case {
    const char* behaviour;
    std::u16string capture;
    std::u16string existing;
    std::u16string expected;
  };
  // The two CRLF rows reach the same result by different counts. "Draft\r\n" ends in one CRLF,
  // which counts as no line feed, so two are added. "Draft\r\n\n" ends in a CRLF and one line
  // feed, so one is added. Counting single code units instead would see a line feed at the end of
  // the first and add only one.
  const std::vector<Case> cases = {
      {"after a letter, two line feeds", u"Idea", u"Draft", u"Draft\n\nIdea"},
      {"after one line feed, one more", u"Idea", u"Draft\n", u"Draft\n\nIdea"},
      {"after two, none", u"Idea", u"Draft\n\n", u"Draft\n\nIdea"},
      {"after three, none: three stay three", u"Idea", u"Draft\n\n\n", u"Draft\n\n\nIdea"},
      {"CRLF is one character and no line feed", u"Idea", u"Draft\r\n", u"Draft\r\n\n\nIdea"},
      {"CRLF then a line feed is one line feed at the end", u"Idea", u"Draft\r\n\n", u"Draft\r\n\n\nIdea"},
      {"blank existing text is replaced", u"Idea", u" \n\t\n", u"Idea"},
      {"inner line breaks stay", u"One\nTwo", u"Draft", u"Draft\n\nOne\nTwo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(appendingCapturedText(c.capture, c.existing), c.expected) << c.behaviour;
  }
  // Trimming takes spaces and line breaks of every kind used here from both ends. The paragraph
  // separator U+2029 counts as blank too, and a capture with nothing left gives no value rather
  // than an empty string, so a caller can refuse it.
  EXPECT_EQ(trimmedNonBlankText(u"  \n Idea \r\n"), u"Idea");
  EXPECT_EQ(trimmedNonBlankText(u" \n\u2029\t"), std::nullopt) << "a blank capture is nothing";
}

// The panel is centred across the visible area of the chosen screen, and its top lies 96 below
// that area's top unless this would bring its bottom closer than 24 to the visible bottom. The
// expected points work out for a panel 600 wide and 248 high.
TEST(QuickCaptureRules, PlacesThePanelOnTheScreenUnderThePointer) {
  // The first rectangle is the whole screen and the second its visible part. The left screen loses
  // 32 at the top (32 + 1048 = 1080), the right one 24 at the bottom, and the short one 20 at the
  // top, so a mix-up of the two rectangles shows in the results.
  const CaptureScreen left{Rect(0, 0, 1920, 1080), Rect(0, 32, 1920, 1048)};
  const CaptureScreen right{Rect(1920, 0, 1280, 1024), Rect(1920, 0, 1280, 1000)};
  const CaptureScreen shortScreen{Rect(0, 0, 800, 300), Rect(0, 20, 800, 280)};
  struct Case {
    const char* behaviour;
    std::vector<CaptureScreen> screens;
    // An index into screens, used when the pointer is on none of them. The second row sets it to 1
    // while the pointer is on screen 0, which shows that the pointer goes first.
    std::optional<std::size_t> mainScreen;
    Point pointer;
    std::optional<Point> expected;
  };
  // In the first row x 2500 lies between 1920 and 3200, so the right screen is taken: 1920 + (1280
  // - 600) / 2 = 2260. In the second the top is 32 + 96 = 128. On the short screen 20 + 96 = 116
  // would put the panel's bottom at 364, past the visible bottom of 300, so the top moves up to
  // 300 - 24 - 248 = 28.
  const std::vector<Case> cases = {
      {"the pointer's screen, 96 below its visible top", {left, right}, 0, {2500, 500}, Point{2260, 96}},
      {"the visible area's top, not the screen's", {left, right}, 1, {10, 10}, Point{660, 128}},
      {"a pointer off every screen uses the main one", {left, right}, 1, {-50, -50}, Point{2260, 96}},
      {"a short screen keeps the bottom 24 above its visible bottom", {shortScreen}, 0, {5, 5}, Point{100, 28}},
      {"no screen: centred by the panel itself", {}, std::nullopt, {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The expected points are written out as numbers, so another value of kQuickCapturePanelSize
    // changes the x of each placed row and the y of the short screen.
    EXPECT_EQ(quickCapturePanelOrigin(c.screens, c.mainScreen, c.pointer, kQuickCapturePanelSize), c.expected)
        << c.behaviour;
  }
}

// With transparency on, the opacity is held between 0.72 and 1: 0.5 rises to 0.72, 0.9 stays and
// 1.4 falls to 1. With transparency off the panel is opaque whatever the opacity says.
TEST(QuickCaptureRules, PanelAlphaFollowsWindowTransparency) {
  struct Case {
    bool transparency;
    double opacity;
    double alpha;
  };
  // Not-a-number needs a rule of its own, because it compares false with both bounds and would
  // pass through a plain clamp unchanged. Here it gives an opaque panel.
  for (const Case& c : std::vector<Case>{{true, 0.5, 0.72}, {true, 0.9, 0.9}, {false, 0.5, 1.0}, {true, 1.4, 1.0},
                                         {true, std::nan(""), 1.0}}) {
    EXPECT_DOUBLE_EQ(quickCapturePanelAlpha(c.transparency, c.opacity), c.alpha) << c.transparency << " " << c.opacity;
  }
}

// A program counts as this one when its process id or its executable path matches. A value that is
// absent matches nothing, so a window without a process is taken for another program. The first
// number differs from the one in self in each row, so it has no part in the result.
TEST(QuickCaptureRules, TellsAnotherProgramFromThisOne) {
  const RunningApplication self{7, 100, "/usr/bin/wrenloft"};
  struct Case {
    const char* behaviour;
    std::optional<RunningApplication> front;
    bool other;
  };
  const std::vector<Case> cases = {
      {"none in front", std::nullopt, true},
      {"this process", RunningApplication{9, 100, std::nullopt}, false},
      {"another copy of this executable", RunningApplication{9, 200, "/usr/bin/wrenloft"}, false},
      {"another program", RunningApplication{9, 200, "/usr/bin/editor"}, true},
      {"a window without a process", RunningApplication{9, std::nullopt, std::nullopt}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(isOtherApplication(c.front, self), c.other) << c.behaviour;
  // With this program's own path unknown only the process id can match. 200 is not 100, so the
  // same front program that the table calls a copy of this one now counts as another.
  EXPECT_TRUE(isOtherApplication(RunningApplication{9, 200, "/usr/bin/wrenloft"}, RunningApplication{7, 100, {}}))
      << "this executable unknown";
}

// Names are looked up without regard to case, as the three spellings of space show. A name outside
// the supported set, the empty one included, gives no code instead of a default, and the
// registration test below relies on the backquote being such a name.
TEST(WriteAnywhereHotKey, MapsKeyNamesAndModifiers) {
  struct Case {
    std::u16string name;
    std::optional<std::uint32_t> code;
  };
  for (const Case& c : std::vector<Case>{{u"space", 49}, {u"Space", 49}, {u"SPACE", 49}, {u"Q", 12}, {u"+", 24},
                                         {u"_", 27}, {u"return", 36}, {u"up", 126}, {u"`", std::nullopt},
                                         {u"f1", std::nullopt}, {u"home", std::nullopt}, {u"", std::nullopt}}) {
    EXPECT_EQ(hotKeyCode(c.name), c.code) << platform::utf16ToUtf8(c.name);
  }
  using enum ShortcutModifier;
  // Each modifier adds a bit of its own. Command and option together make 0x0900, as the
  // registration test expects, so control brings 0x1000 and the three give 0x1900.
  EXPECT_EQ(hotKeyModifierMask({command, option, control}), 0x1900u);
  EXPECT_EQ(hotKeyModifierMask({shift}), 0x0200u);
  EXPECT_EQ(hotKeyModifierMask({}), 0u);
  // The four characters are packed one byte each, the first in the highest byte: W is 0x57, L
  // 0x4C, Q 0x51 and C 0x43.
  EXPECT_EQ(fourCharCode("WLQC"), 0x574C5143u);
}

// A panel that records what the workspace asks of it.
class RecordingPanel final : public QuickCapturePanel {
 public:
  // The flag changes only in orderOut() and orderFrontAndFocus(), so it tells whether the last of
  // these calls hid or showed the panel.
  bool isVisible() const override { return visible; }
  void orderOut() override { visible = false; }
  void setAlpha(double value) override { alpha = value; }
  // Each reset replaces the actions of the show before it, so a test takes them from the panel
  // after the toggle that opened it. The count tells a fresh view from a panel that was merely
  // brought back.
  void resetContent(QuickCaptureActions value) override {
    actions = std::move(value);
    ++resets;
  }
  void positionOnScreenUnderPointer() override { ++placements; }
  void orderFrontAndFocus() override { visible = true; }

  bool visible = false;
  double alpha = 0;
  int resets = 0;
  int placements = 0;
  QuickCaptureActions actions;
};

// The workspace starts with one new session and with another program in front, the situation in
// which a toggle opens the panel. The panel and store pointers are borrowed, so they are of use
// only while the workspace lives.
class QuickCaptureWorkspace : public testing::WorkspaceFixture {
 protected:
  void SetUp() override {
    frontmost.current = {1, 100, "/usr/bin/wrenloft"};
    frontmost.frontmost = other;
    // The environment is filled before the workspace is built from it. It carries the addresses of
    // the two fakes, which therefore have to outlive the workspace.
    WorkspaceEnvironment env = environment();
    env.globalHotKeys = &hotKeys;
    env.frontmostApplications = &frontmost;
    // The raw pointer is taken before ownership passes to the caller, since the test has no other
    // way to reach the panel. The counter shows when the panel is made and that later shows use
    // the same one.
    env.makeQuickCapturePanel = [this] {
      auto made = std::make_unique<RecordingPanel>();
      panel = made.get();
      ++panelsMade;
      return made;
    };
    // Without session restore the workspace begins empty, so newSession() has to come before
    // focusedStore() for there to be a store to test with.
    workspace = std::make_unique<WrenloftWorkspace>(env, false);
    workspace->newSession();
    settle();
    store = workspace->focusedStore();
  }
  // The workspace goes first, while the fakes it points to still exist. The base destructor then
  // settles the work left on the queue and the executors.
  void TearDown() override { workspace.reset(); }

  // Replaces the whole set of shortcuts with this one entry and registers at once, without the
  // notification. ShortcutChangesReRegisterOnALaterTurn covers the way through the notification.
  void bindWriteAnywhere(AppKeyBinding binding) {
    store->keyboardShortcuts.set({{AppShortcutAction::writeAnywhere, std::move(binding)}});
    workspace->registerWriteAnywhereHotKey();
  }

  // A press only puts its handling on the queue, so nothing has happened to the panel until the
  // queue has run.
  void pressAndRun() {
    hotKeys.press();
    queue.runUntilIdle();
  }

  const RunningApplication other{42, 4242, "/usr/bin/other-program"};
  platform::FakeGlobalHotKeys hotKeys;
  platform::FakeFrontmostApplications frontmost;
  // Null until the first show, because the workspace asks for the panel only then.
  RecordingPanel* panel = nullptr;
  int panelsMade = 0;
  std::unique_ptr<WrenloftWorkspace> workspace;
  WrenloftStore* store = nullptr;
};

// The steps form one sequence: each starts from the key, handler and problem text that the step
// before left, and the statuses set on the fake stay until they are set again. Moving a step
// changes what the later ones prove.
TEST_F(QuickCaptureWorkspace, RegistersTheBindingOnlyWhenItChanges) {
  using enum ShortcutModifier;
  platform::LogCapture log;
  workspace->registerWriteAnywhereHotKey();
  ASSERT_EQ(hotKeys.registrations().size(), 1u);
  // No shortcut has been set, so this is the default binding: space with command, option and
  // control, whose bits add up to 0x1900.
  EXPECT_EQ(hotKeys.registrations()[0],
            (platform::FakeGlobalHotKeys::Registration{49, 0x1900, fourCharCode("WLQC"), 1}));
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), u"");

  // The shortcuts-changed notice with the binding unchanged leaves the registration alone.
  workspace->registerWriteAnywhereHotKey();
  EXPECT_EQ(hotKeys.registrations().size(), 1u);
  EXPECT_EQ(hotKeys.unregistrations(), 0);

  bindWriteAnywhere({u"space", {command, option}});
  ASSERT_EQ(hotKeys.registrations().size(), 2u);
  // The earlier grab is given up when the binding changes, so one key is held at a time. The new
  // mask lacks the 0x1000 of control.
  EXPECT_EQ(hotKeys.unregistrations(), 1);
  EXPECT_EQ(hotKeys.active()->modifierMask, 0x0900u);

  // A blank binding drops the registration and the monitor, without a word.
  bindWriteAnywhere({u" ", {command}});
  EXPECT_FALSE(hotKeys.active().has_value());
  EXPECT_FALSE(hotKeys.hasHandler());
  EXPECT_EQ(workspace->writeAnywhereHotKeyMonitor(), nullptr);
  EXPECT_TRUE(log.lines().empty());

  // Puts a working key in place first. Without it the next step could not show that an unsupported
  // key also drops the one before.
  bindWriteAnywhere({u"q", {control}});
  EXPECT_EQ(hotKeys.active()->keyCode, 12u);

  // An unsupported key logs and leaves no key active, not even the one before.
  bindWriteAnywhere({u"`", {command}});
  EXPECT_FALSE(hotKeys.active().has_value());
  EXPECT_FALSE(hotKeys.hasHandler());
  EXPECT_TRUE(log.contains("Wrenloft Write Anywhere shortcut unsupported: \u2318"));
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), kHotKeyUnsupportedProblem) << "the keyboard settings say so";

  // A refused grab removes the handler again and logs the desktop's status.
  hotKeys.registrationStatus = 10;
  bindWriteAnywhere({u"w", {command}});
  EXPECT_FALSE(hotKeys.active().has_value());
  EXPECT_FALSE(hotKeys.hasHandler());
  // The monitor is still there but holds no registered shortcut. The same binding is then tried
  // again below, unlike the repeated call at the start, which left a working registration alone.
  EXPECT_EQ(workspace->writeAnywhereHotKeyMonitor()->registeredShortcut(), std::nullopt);
  EXPECT_TRUE(log.contains("Wrenloft Write Anywhere hotkey registration failed: 10"));
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), kHotKeyHeldElsewhereProblem);
  // Status 10 has a text of its own, while 2 falls to the general one that quotes the number. The
  // changed text also proves that the second attempt reached the desktop.
  hotKeys.registrationStatus = 2;
  workspace->registerWriteAnywhereHotKey();
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), u"The desktop refused this shortcut (error 2).")
      << "a failed registration is tried again in full";

  // A desktop without global keys fails at the handler.
  hotKeys.registrationStatus = 0;
  // The registration status is back at 0, so the handler alone can be the cause of this failure.
  // The log shows its status as -1.
  hotKeys.handlerStatus = platform::kHotKeyUnavailable;
  bindWriteAnywhere({u"e", {command}});
  EXPECT_FALSE(hotKeys.active().has_value());
  EXPECT_TRUE(log.contains("Wrenloft Write Anywhere hotkey handler failed: -1"));
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), kHotKeyUnavailableProblem);

  // Registered again, or cleared, nothing is wrong any more.
  hotKeys.handlerStatus = platform::kHotKeyNoError;
  workspace->registerWriteAnywhereHotKey();
  EXPECT_TRUE(hotKeys.active().has_value());
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), u"");
  // Makes the next binding fail so that there is a problem text to clear. Otherwise the blank
  // binding would be checked against a text that was already empty.
  hotKeys.registrationStatus = 10;
  bindWriteAnywhere({u"r", {command}});
  bindWriteAnywhere({u"", {command}});
  EXPECT_EQ(store->writeAnywhereHotKeyProblem.peek(), u"");
}

// A second workspace is needed because the fixture builds its own without a notification bus. The
// bus runs on the same manual queue, so the test decides when the later turn comes.
TEST_F(QuickCaptureWorkspace, ShortcutChangesReRegisterOnALaterTurn) {
  platform::NotificationBus notifications(queue);
  WorkspaceEnvironment env = environment();
  env.globalHotKeys = &hotKeys;
  env.notifications = &notifications;
  auto observed = std::make_unique<WrenloftWorkspace>(env, false);
  observed->newSession();
  settle();
  observed->focusedStore()->keyboardShortcuts.set({{AppShortcutAction::writeAnywhere, {u"k", {ShortcutModifier::command}}}});
  notifications.post(std::string(kKeyboardShortcutsChangedNotification));
  // Neither the changed setting nor the notice registers on the spot; the key is grabbed once the
  // queue runs.
  EXPECT_FALSE(hotKeys.active().has_value());
  queue.runUntilIdle();
  ASSERT_TRUE(hotKeys.active().has_value());
  EXPECT_EQ(hotKeys.active()->keyCode, 40u);
}

TEST_F(QuickCaptureWorkspace, PressesToggleThePanelOverAnotherProgram) {
  workspace->registerWriteAnywhereHotKey();
  // An opacity of 0.5 lies under the panel's lower bound, so the alpha checked below is the raised
  // 0.72 and not the window's own value.
  store->usesWindowTransparency.set(true);
  store->windowOpacity.set(0.5);

  hotKeys.press();
  EXPECT_EQ(panelsMade, 0) << "the press is handled on a later turn";
  // The second press comes before the first has been handled. Both wait on the queue and run in
  // order, so the first makes and shows the panel and the second hides it.
  hotKeys.press();
  queue.runUntilIdle();
  // Two presses: open, then closed again, and the program in front gets the keyboard back.
  ASSERT_EQ(panelsMade, 1);
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(frontmost.activated, std::vector<RunningApplication>{other});

  pressAndRun();
  EXPECT_TRUE(panel->visible);
  EXPECT_DOUBLE_EQ(panel->alpha, 0.72);
  // One reset for each of the two shows so far; hiding adds none.
  EXPECT_EQ(panel->resets, 2) << "every show starts from a fresh view";
  EXPECT_EQ(panel->placements, 2);
  EXPECT_EQ(panelsMade, 1) << "the panel is made once";
  // Hides the panel again, so that the loop below tests opening. With the panel showing, a toggle
  // would mean closing it.
  pressAndRun();

  // Nothing opens while this program, or another copy of it, is in front.
  for (const RunningApplication& front :
       {frontmost.current, RunningApplication{5, 999, frontmost.current.executablePath}}) {
    // The first round has this program's own values. The second has process 999 with the same
    // executable path, so only the path gives it away. In both the toggle answers false.
    frontmost.frontmost = front;
    EXPECT_FALSE(workspace->toggleWriteAnywherePanel());
    EXPECT_FALSE(panel->visible);
  }
}

TEST_F(QuickCaptureWorkspace, SendingAddsToTheNotesAndHandsBackTheKeyboard) {
  store->updateNotes(u"Earlier note");
  ASSERT_TRUE(workspace->toggleWriteAnywherePanel());
  // A copy of the actions of this show; the next show gives the panel a new set.
  const QuickCaptureActions actions = panel->actions;

  // A refused capture leaves the panel open, so the writer can go on typing.
  EXPECT_FALSE(actions.submit(u"  \n ", QuickCaptureDestination::notes)) << "a blank capture is not sent";
  EXPECT_TRUE(panel->visible);

  // The capture is trimmed to "A thought" before it is added, and the note without a line feed at
  // its end gets two. A capture that is taken also hides the panel and brings the other program
  // back to the front.
  EXPECT_TRUE(actions.submit(u"  A thought\n", QuickCaptureDestination::notes));
  EXPECT_EQ(store->document.peek().notes, u"Earlier note\n\nA thought");
  EXPECT_EQ(store->statusMessage.peek(), kAddedToNotesStatus);
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(frontmost.activated, std::vector<RunningApplication>{other});

  // Closing hands the keyboard back without adding anything.
  ASSERT_TRUE(workspace->toggleWriteAnywherePanel());
  // Read from the panel again because the second show replaced the actions. The list of activated
  // programs then has two entries, one for each time the panel went away.
  panel->actions.close();
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(frontmost.activated.size(), 2u);
  EXPECT_EQ(store->document.peek().notes, u"Earlier note\n\nA thought");
}

// The capture has to be added to the staged text, not to the committed body, or the writer's
// latest words would be lost. The document and the editor must both hold the joined text
// afterwards.
TEST_F(QuickCaptureWorkspace, ACaptureToTheEditorLandsAfterTheStagedBodyAsOneUndoStep) {
  testing::RecordingUndoManager undo;
  store->attachUndoManager(&undo);
  store->commitEditorBody(u"Old committed body.", false, false);
  const std::u16string staged(200'000, u'x');
  store->handleEditorTextChange(staged);
  // Makes sure the long text is still waiting as staged. Had it been committed already, the rest
  // of the test would prove nothing about staged text.
  ASSERT_EQ(store->stagedEditorBody, staged);
  // The revision and the undo count are read after the staging, so the differences below belong to
  // the capture alone.
  const auto revision = store->editorTextRevision.peek();
  const std::size_t undoSteps = undo.actions.size();

  EXPECT_TRUE(workspace->submitQuickCapture(u"\nLate idea ", QuickCaptureDestination::editor));
  EXPECT_EQ(store->currentEditorBody(), staged + u"\n\nLate idea");
  EXPECT_EQ(store->document.peek().body, staged + u"\n\nLate idea");
  EXPECT_EQ(store->editorTextRevision.peek(), revision + 1) << "the editor reloads the body";
  EXPECT_EQ(undo.actions.size(), undoSteps + 1);
  EXPECT_EQ(store->statusMessage.peek(), kAddedToEditorStatus);
  // One undo takes away the capture and its separator and stops at the staged text. It does not go
  // back to "Old committed body.", although that was the last body committed before the capture.
  undo.undo();
  EXPECT_EQ(store->currentEditorBody(), staged);
}

TEST_F(QuickCaptureWorkspace, ACaptureToTheEditorComesAfterTheTypingNotYetPublished) {
  store->commitEditorBody(u"Published.", false, false);
  // Plays the editor's part: it holds words the store has not been given, and hands them over when
  // asked. The capture must ask before it appends, or the result would be "Published.\n\nIdea"
  // without the typed words.
  store->setEditorTextHandOver([this] { store->handleEditorTextChange(std::u16string(u"Published. Typed.")); });
  EXPECT_TRUE(workspace->submitQuickCapture(u"Idea", QuickCaptureDestination::editor));
  EXPECT_EQ(store->currentEditorBody(), u"Published. Typed.\n\nIdea");
}

}  // namespace
}  // namespace wrenloft
