// The bottom bar: its width classes at each threshold, the pane and mode buttons with their help
// texts, the appearance and zen buttons, and the find button with its popover, which a click
// outside closes as the button would.

#include "ui/writer_bottom_bar.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/pixel_contrast.h"
#include "platform/ui/popover.h"
#include "ui/bottom_bar_test_support.h"
#include "ui/button_styles.h"
#include "ui/find_popover.h"
#include "ui/markdown_formatting_bar.h"
#include "ui/status_line.h"
#include "ui/writing_stats_control.h"
#include "ui/writing_timer_control.h"
#include "ui/zen_mode_status_hud.h"

namespace wrenloft::testing {
namespace {

// Puts a bottom bar on a store and drives it by clicks, resizes and changes to the store, then
// reads back what its controls show. A change in the store usually reaches the controls through
// settle(), and advance() moves the time that the timer, the word recount and the passing messages
// depend on. Evaluation counters show which part a change wakes, so needless work is caught as
// well as wrong results. The bar uses the store and services of the base fixture, so it is
// destroyed first, in this fixture's destructor.
struct BottomBarFixture : BarFixture {
  BottomBarFixture() {
    bar = std::make_unique<WriterBottomBar>(*store, services());
    bar->resize(1300, WriterBottomBar::kHeight);
    bar->show();
    settle();
  }
  ~BottomBarFixture() { bar.reset(); }
  StyledButton& button(WriterBottomBar::Button which) { return bar->button(which); }
  std::unique_ptr<WriterBottomBar> bar;
};

// Each threshold is tested at its own width and one pixel below it: 720 brings the statistics, 960
// the wider spacing, 980 the full statistics and 1040 the full timer and formatting bar. The
// values are read straight after the resize, with no settling in between.
TEST(WriterBottomBarTest, WidthClassesFollowTheBarsOwnWidth) {
  BottomBarFixture f;
  const struct {
    int width;
    int spacing, padding, trailing;
    bool compact;
    int timerMinimum;
    bool statistics, statisticsCompact;
  } cases[] = {
      {719, 6, 8, 4, true, 132, false, true},   {720, 6, 8, 4, true, 132, true, true},
      {959, 6, 8, 4, true, 132, true, true},    {960, 10, 14, 6, true, 132, true, true},
      {979, 10, 14, 6, true, 132, true, true},  {980, 10, 14, 6, true, 132, true, false},
      {1039, 10, 14, 6, true, 132, true, false}, {1040, 10, 14, 6, false, 180, true, false},
  };
  for (const auto& c : cases) {
    f.bar->resize(c.width, WriterBottomBar::kHeight);
    EXPECT_EQ(f.bar->row().spacing(), c.spacing) << c.width;
    EXPECT_EQ(f.bar->row().contentsMargins().left(), c.padding) << c.width;
    EXPECT_EQ(f.bar->row().contentsMargins().right(), c.padding) << c.width;
    EXPECT_EQ(f.bar->trailingGroup().spacing(), c.trailing) << c.width;
    EXPECT_EQ(f.bar->formattingBar().isCompact(), c.compact) << c.width;
    EXPECT_EQ(f.bar->timer().isCompact(), c.compact) << c.width;
    EXPECT_EQ(f.bar->widthClasses().timerMinimumWidth, c.timerMinimum) << c.width;
    // Only an upper bound, because the timer may give up its reserve when other controls need the
    // room; the exact figure is checked on the width class above.
    EXPECT_LE(f.bar->timer().minimumWidth(), c.timerMinimum) << c.width;
    EXPECT_EQ(f.bar->statistics().isVisible(), c.statistics) << c.width;
    EXPECT_EQ(f.bar->statistics().isCompact(), c.statisticsCompact) << c.width;
  }
  EXPECT_EQ(f.bar->height(), 38);
}

// Every control that shows text, with the width it has and the width its text needs.
struct ShownLabel {
  QString text;
  int width;
  int needed;
};
// Gathers the buttons that carry text, at whatever depth they sit in the bar. Buttons with a
// symbol alone have no text to cut and are passed over.
std::vector<ShownLabel> shownLabels(const QWidget& bar) {
  std::vector<ShownLabel> labels;
  for (const StyledButton* button : bar.findChildren<StyledButton*>()) {
    // isVisibleTo asks whether the button would show if the bar did, so a button inside a hidden
    // group is left out too.
    if (!button->isVisibleTo(&bar) || button->text().isEmpty()) continue;
    // The size hint is the button's own idea of its full width, so a label counts as whole only if
    // the button got at least that much.
    labels.push_back({button->text(), button->width(), button->sizeHint().width()});
  }
  return labels;
}

TEST(WriterBottomBarTest, AtTheFirstWindowsWidthEveryLabelShowsWhole) {
  BottomBarFixture f;
  // A six-figure word count takes the trailing group's full room.
  f.store->wordCount.set(123456);
  const struct {
    // 1040 expects the compact form here, although the width class alone allows the full one at
    // that width: once the six-figure count is laid out, the room left also decides.
    int width;
    bool fullForms;
  } cases[] = {{1300, true}, {1100, true}, {1040, false}, {980, false}, {840, false}};
  for (const auto& c : cases) {
    f.bar->resize(c.width, WriterBottomBar::kHeight);
    f.settle();
    // Qt posts layout requests as events; running them here makes the widths read below the final
    // ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.bar->formattingBar().isCompact(), !c.fullForms) << c.width;
    for (const ShownLabel& label : shownLabels(*f.bar)) {
      EXPECT_GE(label.width, label.needed) << c.width << ": \"" << label.text.toStdString() << "\" is cut";
    }
    EXPECT_GE(f.bar->timer().width(), f.bar->timer().sizeHint().width()) << c.width;
  }
  // The status line has the room the labels leave before the timer keeps any beyond its own; with
  // room to spare the timer keeps its reserve. A running countdown's pill gets its room.
  f.store->statusMessage.set(u"Restored saved copy. Save to keep it.");
  // At 1100 the message and the labels compete for room, so the timer falls back to the width of
  // its own content; at 1600 the same message leaves enough for the full reserve.
  f.bar->resize(1100, WriterBottomBar::kHeight);
  f.settle();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.bar->timer().minimumWidth(), f.bar->timer().widthFor(false));
  EXPECT_GT(f.bar->statusLine().width(), 0);
  f.bar->resize(1600, WriterBottomBar::kHeight);
  f.settle();
  EXPECT_EQ(f.bar->timer().minimumWidth(), BottomBarWidthClasses::kFullTimerMinimumWidth);
  // Back to the tight width with the status message still set, so the countdown's pill has to find
  // its room against the same competition.
  f.bar->resize(1100, WriterBottomBar::kHeight);
  f.store->setCountdownDuration(25);
  f.store->setCountdownEnabled(true);
  f.settle();
  QCoreApplication::processEvents();
  EXPECT_GE(f.bar->timer().width(), f.bar->timer().sizeHint().width());
  for (const ShownLabel& label : shownLabels(*f.bar)) {
    EXPECT_GE(label.width, label.needed) << "with the countdown: \"" << label.text.toStdString() << "\" is cut";
  }
}

// Every row goes from off to on and back to off, so the next row starts with its pane closed and
// the panes do not influence one another.
TEST(WriterBottomBarTest, PaneAndModeButtonsActAndNameWhatTheyWouldDo) {
  BottomBarFixture f;
  using B = WriterBottomBar::Button;
  WrenloftStore& s = *f.store;
  const struct {
    B button;
    // Asks the store rather than the button, so a button that looked active without changing the
    // store would fail.
    std::function<bool()> flag;
    QString helpOff, helpOn;
  } cases[] = {
      {B::notes, [&] { return s.isShowingNotes.peek(); }, "Notes", "Close Notes"},
      {B::writingReview, [&] { return s.isShowingAnyWritingReviewPane(); }, "Repeats", "Close Repeats"},
      {B::preview, [&] { return s.isShowingPreview.peek(); }, "Show Preview", "Hide Preview"},
      {B::browser, [&] { return s.isShowingWeb.peek(); }, "Wrenloft Browser", "Close Wrenloft Browser"},
      {B::ambientFocus, [&] { return s.isAmbientFocusEnabled.peek(); }, "Ambient Focus", "Disable Ambient Focus"},
  };
  for (const auto& c : cases) {
    StyledButton& button = f.button(c.button);
    EXPECT_EQ(button.toolTip(), c.helpOff);
    EXPECT_FALSE(button.isActive());
    button.click();
    // The click changes the store at once, while the help text and active look are read only after
    // the bar has had its turn to follow.
    f.settle();
    EXPECT_TRUE(c.flag()) << c.helpOff.toStdString();
    EXPECT_EQ(button.toolTip(), c.helpOn);
    EXPECT_TRUE(button.isActive()) << c.helpOff.toStdString();
    button.click();
    f.settle();
    EXPECT_FALSE(c.flag()) << c.helpOff.toStdString();
  }
  EXPECT_EQ(f.button(B::browser).accessibleName(), "Wrenloft Browser") << "whatever the help text says";
  // The table opens and closes the review once, so a single entry shows that closing took this
  // route and that opening did not.
  EXPECT_EQ(f.harness.base.log.count("closeReview"), 1) << "Close Repeats closes through the review's own close";

  // Changes only which tool was last used, with the pane closed; the button must reopen a review
  // pane without taking on another name.
  s.lastWritingReviewTool.set(WritingReviewTool::fix);
  f.settle();
  EXPECT_EQ(f.button(B::writingReview).toolTip(), "Repeats") << "whichever tool it reopens";
  f.button(B::writingReview).click();
  EXPECT_TRUE(s.isShowingAnyWritingReviewPane());

  f.button(B::settings).click();
  EXPECT_TRUE(s.isShowingSettings.peek());
  EXPECT_EQ(f.button(B::settings).toolTip(), "Settings");
}

TEST(WriterBottomBarTest, TheAppearanceButtonSwitchesAwayFromTheSchemeShown) {
  BottomBarFixture f;
  using B = WriterBottomBar::Button;
  EXPECT_EQ(f.button(B::appearance).symbol(), "moon");
  EXPECT_EQ(f.button(B::appearance).toolTip(), "Switch to Dark Mode");
  // Following the system, and the system is dark.
  ASSERT_EQ(f.store->appearanceMode.peek(), AppAppearanceMode::system);
  // The scheme shown is told to the bar separately from the stored mode. The mode stays at system
  // while the symbol turns from moon to sun.
  f.bar->setDarkAppearance(true);
  EXPECT_EQ(f.button(B::appearance).symbol(), "sun.max");
  EXPECT_EQ(f.button(B::appearance).toolTip(), "Switch to Light Mode");
  // The click picks the opposite of what is shown: the bar shows dark, so light is stored.
  f.button(B::appearance).click();
  EXPECT_EQ(f.store->appearanceMode.peek(), AppAppearanceMode::light) << "light, not back to the system";
  EXPECT_EQ(f.store->statusMessage.peek(), u"Light mode on.");
}

TEST(WriterBottomBarTest, ZenButtonTakesTheWindowAndTheCapsuleLeavesWithoutOne) {
  BottomBarFixture f;
  auto window = std::make_shared<platform::FakeWindow>();
  // The test keeps its own reference, so the request log can still be read after the fixture has
  // let the window go.
  f.window = window;
  f.bar->button(WriterBottomBar::Button::zen).click();
  EXPECT_TRUE(f.store->isZenModeEnabled.peek());
  // Checked before settling, so the request is made by the click itself and not by a later
  // reaction to the flag.
  EXPECT_EQ(window->requests(), std::vector<std::string>{"toggleFullScreen"});
  f.settle();
  EXPECT_TRUE(f.bar->button(WriterBottomBar::Button::zen).isActive());

  // Neither a key nor a main window: zen mode ends at once, without full screen.
  f.window.reset();
  ZenModeStatusHUD hud(*f.store, f.services());
  hud.exitButton().click();
  EXPECT_FALSE(f.store->isZenModeEnabled.peek());
  EXPECT_EQ(f.store->statusMessage.peek(), u"Zen Mode off.");
  // Still the one request from entering: leaving without a window asked nothing of the old one.
  EXPECT_EQ(window->requests().size(), 1u);
}

TEST(WriterBottomBarTest, TheBarAndTheCapsuleShowTheSameElapsedTime) {
  BottomBarFixture f;
  // Built on the same store as the bar and before the timer starts, so both displays follow one
  // clock.
  ZenModeStatusHUD hud(*f.store, f.services());
  f.store->startWritingTimer();
  // 65 seconds are one minute and five, hence 01:05 in both places.
  f.advance(65);
  EXPECT_EQ(f.bar->timer().elapsedText(), "01:05");
  EXPECT_EQ(hud.timer().elapsedText(), "01:05");
  EXPECT_TRUE(hud.timer().isCompact());
  EXPECT_TRUE(hud.statistics().isCompact());

  // The capsule's row sets 11-point medium type and 72 % ink for what has none of its own;
  // the bar keeps the text-button type and full ink.
  EXPECT_EQ(hud.statistics().labelFont().pixelSize(), 11);
  EXPECT_EQ(hud.statistics().labelFont().weight(), QFont::Medium);
  EXPECT_EQ(f.bar->statistics().labelFont().pixelSize(), 12);
  EXPECT_DOUBLE_EQ(hud.timer().timeInkOpacity(), 0.72);
  EXPECT_DOUBLE_EQ(f.bar->timer().timeInkOpacity(), 1.0);
}

// Compares how often the bar, the timer and the word count are evaluated around a single change,
// so that a new dependency on the store that wakes more than it needs shows up as an extra
// evaluation.
TEST(WriterBottomBarTest, ATickWakesTheTimerAndASelectionTheWordCountAlone) {
  BottomBarFixture f;
  f.setText(u"Some words to select here");
  f.advance(2);  // the recount after the edit
  struct Counts {
    int bar, timer, statistics;
    bool operator==(const Counts&) const = default;
  };
  // Takes all three counters together, so one comparison proves both the expected wake and the
  // absence of others.
  auto counts = [&] { return Counts{f.bar->evaluations(), f.bar->timer().evaluations(), f.bar->statistics().evaluations()}; };
  f.store->startWritingTimer();
  f.settle();
  // Taken after the start has settled, because starting the timer is a change of its own and must
  // not be counted as the tick.
  Counts before = counts();
  f.advance(1);
  EXPECT_EQ(counts(), (Counts{before.bar, before.timer + 1, before.statistics}));

  before = counts();
  // The first ten characters are \"Some words\", which is why the summary reads two selected.
  f.store->editorSelection.set({0, 10});
  f.settle();
  EXPECT_EQ(counts(), (Counts{before.bar, before.timer, before.statistics + 1}));
  EXPECT_EQ(f.bar->statistics().summary(), "2 Selected");

  before = counts();
  f.store->commitEditorBody(u"Some words to select here, and more", false, true);
  f.settle();
  // Only the bar's counter is compared, since an edit has reason to wake the word count.
  EXPECT_EQ(counts().bar, before.bar) << "typing wakes none of the bar's own flags";
}

// A caret move wakes the word count without changing it: the label is not worked out again,
// while a change of either count, or of the compact form, still shows at once.
TEST(WriterBottomBarTest, ACaretMoveKeepsTheWordCountsLabel) {
  BottomBarFixture f;
  f.setText(u"Some words to select here");
  f.advance(2);  // the recount after the edit
  WritingStatsControl& statistics = f.bar->statistics();
  const QString whole = statistics.summary();
  // The baselines are read after the recount has run; taken earlier, the recount itself would
  // raise them.
  const int shown = statistics.summariesShown();
  const int evaluations = statistics.evaluations();
  // The text has 25 characters, so the carets cover the inside, the very end and the very start. A
  // length of zero means that nothing is selected.
  for (std::int64_t caret : {3, 12, 25, 0}) {
    f.store->editorSelection.set({caret, 0});
    f.settle();
  }
  EXPECT_GT(statistics.evaluations(), evaluations) << "each move wakes the control";
  EXPECT_EQ(statistics.summariesShown(), shown);
  EXPECT_EQ(statistics.summary(), whole);
  EXPECT_EQ(statistics.button().text(), whole);

  f.store->editorSelection.set({0, 10});
  f.settle();
  EXPECT_EQ(statistics.button().text(), "2 Selected");
  // Collapsing the selection must bring the whole count back, so the label kept from before cannot
  // simply be left on show.
  f.store->editorSelection.set({5, 0});
  f.settle();
  EXPECT_EQ(statistics.button().text(), whole);
  f.store->commitEditorBody(u"Some words to select here, and more", false, true);
  // The new count comes only after the delay that follows an edit; without the wait the old label
  // would still be there.
  f.advance(2);
  EXPECT_NE(statistics.button().text(), whole) << "a new count shows";
  const QString longer = statistics.button().text();
  // No settling follows, so the label has to be redone inside the call. The second switch returns
  // to the first form and must give the same text as before.
  statistics.setCompact(!statistics.isCompact());
  EXPECT_EQ(statistics.button().text(), statistics.summary());
  statistics.setCompact(!statistics.isCompact());
  EXPECT_EQ(statistics.button().text(), longer);
}

TEST(WriterBottomBarTest, TheStatusLineShowsEveryStatusTheStoreSets) {
  BottomBarFixture f;
  const int barEvaluations = f.bar->evaluations();
  // The empty text comes last, so clearing the line and its help text is tested against a message
  // that was really there.
  for (const std::u16string text : {u"Could not open “x.md”: it is not UTF-8 text.", u"Saved Wrenloft project.", u""}) {
    f.store->statusMessage.set(text);
    f.settle();
    EXPECT_EQ(f.bar->statusLine().text(), QString::fromStdU16String(text));
    EXPECT_EQ(f.bar->statusLine().toolTip(), QString::fromStdU16String(text));
  }
  EXPECT_EQ(f.bar->evaluations(), barEvaluations) << "a status wakes the line alone";
  // The line has room in a bar of a common width, and a long text never widens the bar.
  f.store->statusMessage.set(std::u16string(400, u'w'));
  f.settle();
  // Forces the row's layout now, so the width read next belongs to the 400-character text and not
  // to the one before.
  f.bar->row().activate();
  EXPECT_GT(f.bar->statusLine().width(), 100);
  EXPECT_EQ(f.bar->width(), 1300);
}

// At the window's default width a message longer than its place shows whole over the bar, ending
// where the place ends and clear of the trailing buttons, for a while or until the pointer comes
// to the bar; it takes no clicks. A message that fits stays in its place.
TEST(WriterBottomBarTest, ANewMessageTooLongForItsPlaceShowsWholeOverTheBar) {
  BottomBarFixture f;
  f.bar->resize(1100, WriterBottomBar::kHeight);
  f.bar->row().activate();
  StatusLine& line = f.bar->statusLine();
  const QString message = QStringLiteral("Restored saved copy. Save to keep it.");
  f.store->statusMessage.set(message.toStdU16String());
  f.settle();
  // A precondition for all that follows: if the message fitted its place, there would be nothing
  // to lay over the bar.
  ASSERT_LT(line.width(), line.fontMetrics().horizontalAdvance(message)) << "the place is narrow at 1100 points";
  ASSERT_TRUE(line.isShowingWholeMessage());
  const QRect whole = line.wholeMessage()->geometry();
  EXPECT_EQ(whole.right(), line.geometry().right()) << "it ends where its place ends";
  EXPECT_GE(whole.width(), line.fontMetrics().horizontalAdvance(message)) << "room for the whole text";
  EXPECT_GE(whole.left(), 0);
  EXPECT_LT(whole.right(), f.button(WriterBottomBar::Button::zen).geometry().left()) << "the buttons stay in view";
  // The overlay lies on top of other controls, so presses pass through to them and it takes no
  // keyboard focus.
  EXPECT_TRUE(line.wholeMessage()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(line.wholeMessage()->focusPolicy(), Qt::NoFocus);
  // Its text is drawn, readable, at its start too.
  const QImage image = f.bar->grab().toImage();
  // The background colour is sampled just inside the right edge at mid height, then compared with
  // the strip where the message's first letters should be. A text drawn too far left or in the
  // background's colour would fail.
  const QColor paper = image.pixelColor(whole.right() - 2, whole.center().y());
  const QRect start(whole.left() + 14, whole.top() + 4, line.fontMetrics().horizontalAdvance(QStringLiteral("Rest")), 28);
  EXPECT_GE(strongestContrast(image, start, paper), 4.5);

  // Half a second before the limit, then one second more: the two readings lie 0.5 s on each side
  // of it.
  f.advance(StatusLine::kWholeMessageSeconds - 0.5);
  EXPECT_TRUE(line.isShowingWholeMessage());
  f.advance(1);
  EXPECT_FALSE(line.isShowingWholeMessage()) << "then the place shows it cut short";
  EXPECT_EQ(line.toolTip(), message);

  f.store->statusMessage.set(u"Saved.");
  f.settle();
  EXPECT_FALSE(line.isShowingWholeMessage()) << "a message that fits stays in its place";

  f.store->statusMessage.set(u"Exported The Complete Works of a Very Long Title.pdf.");
  f.settle();
  ASSERT_TRUE(line.isShowingWholeMessage());
  // Sent straight to the bar, so the test does not depend on where the real pointer is. Delivery
  // is immediate and needs no settling.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(f.bar.get(), &enter);
  EXPECT_FALSE(line.isShowingWholeMessage()) << "the pointer brings the covered controls back";
}

TEST(WriterBottomBarTest, TheFindPopoverFollowsTheFlagAndItsButton) {
  BottomBarFixture f;
  f.bar->move(0, 500);  // room above it on the screen
  EXPECT_EQ(f.bar->findButton().toolTip(), "Find");
  f.bar->findButton().click();
  f.settle();
  // These stop the test on failure, because the panel is dereferenced just below.
  ASSERT_TRUE(f.bar->findPopover().isPresented());
  ASSERT_NE(f.bar->findPanel(), nullptr);
  EXPECT_EQ(f.bar->findPanel()->width(), WriterBottomBar::kFindPopoverWidth);
  EXPECT_TRUE(f.bar->findButton().isActive());
  EXPECT_EQ(f.bar->findButton().toolTip(), "Clear Find");
  const QRect panel = f.bar->findPopover().panel()->geometry();
  // The button's top corner is mapped to the screen so that it can be compared with the geometry
  // of the panel.
  EXPECT_LE(panel.bottom(), f.bar->findButton().mapToGlobal(QPoint(0, 0)).y()) << "above its button";

  f.search(u"word");
  // The second click takes the closing path of the same button, which also empties the search; the
  // part below hides the panel by another path that does not.
  f.bar->findButton().click();
  f.settle();
  EXPECT_FALSE(f.bar->findPopover().isPresented());
  EXPECT_EQ(f.store->searchText.peek(), u"") << "the button clears the search";

  // Hidden from elsewhere without clearing: the panel goes, the search stays.
  f.store->showFind();
  f.search(u"word");
  // The argument decides whether the search is emptied, so passing false must leave the word in
  // the store.
  f.store->hideFind(false);
  f.settle();
  EXPECT_FALSE(f.bar->findPopover().isPresented());
  EXPECT_EQ(f.store->searchText.peek(), u"word");
}

TEST(WriterBottomBarTest, AClickOutsideThePopoverHidesFindAndClearsIt) {
  BottomBarFixture f;
  // The word occurs twice, so there are two matches to lose and an empty list afterwards means
  // something.
  f.setText(u"one word, two word");
  f.store->showFind();
  f.search(u"word");
  f.settle();
  QWidget* panel = f.bar->findPopover().panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_EQ(f.store->searchMatchRanges.peek().size(), 2u);
  // A press inside the bar's window, outside the panel.
  QWindow* window = f.bar->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // The press goes to the native window instead of a widget, so it takes the route a real click
  // takes through Qt. The point is 5 pixels from the right edge and within the bar's height of 38.
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(f.bar->width() - 5, 20));
  QCoreApplication::processEvents();
  f.settle();
  EXPECT_FALSE(f.store->isShowingFind.peek());
  EXPECT_EQ(f.store->searchText.peek(), u"");
  EXPECT_TRUE(f.store->searchMatchRanges.peek().empty());
  EXPECT_FALSE(f.bar->findPopover().isPresented());
}

}  // namespace
}  // namespace wrenloft::testing
