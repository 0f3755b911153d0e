// The writing timer and its silent alarm on the manual clock: the completion pill for 4.5
// seconds after the countdown reaches zero, then the green "Done"; what the popover's controls
// do and when they are disabled; the stepper's limits.

#include "ui/writing_timer_control.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "app/pixel_contrast.h"
#include "platform/ui/appearance.h"
#include "platform/ui/kit/controls.h"
#include "platform/ui/popover.h"
#include "ui/bottom_bar_services.h"
#include "ui/bottom_bar_test_support.h"
#include "ui/writing_timer_popover.h"

namespace wrenloft::testing {
namespace {

// Puts a shown control on top of BarFixture's store and queue, with the same presets the popover
// offers as buttons. The control has to be visible before a test clicks it, and settle() lets the
// first updates run before anything is read. The destructor drops the control by hand, so it goes
// while the store and queue it was built from still exist; a test may also reset it earlier, since
// resetting an empty pointer does nothing.
struct TimerFixture : BarFixture {
  TimerFixture() {
    control = std::make_unique<WritingTimerControl>(
        *store, harness.queue(),
        std::vector<std::int64_t>(std::begin(kWritingTimerPresets), std::end(kWritingTimerPresets)));
    control->resize(240, 30);
    control->show();
    settle();
  }
  ~TimerFixture() { control.reset(); }
  // Clicks only while the popover is closed, so a test can call this again without a second click
  // on the control. The content has to be a WritingTimerPopover, because the cast's result is
  // dereferenced at once. The reference belongs to the control's popover and must not be used
  // after the control is reset.
  WritingTimerPopover& openPopover() {
    if (!control->popover().isPresented()) control->click();
    settle();
    return *dynamic_cast<WritingTimerPopover*>(control->popover().content());
  }
  std::unique_ptr<WritingTimerControl> control;
};

// Every label and control of the popover reads at 4.5:1 in both looks, measured from its pixels
// as the application shows them (its palette and style): the symbols and statuses on the paper,
// the buttons' titles on their faces, the check box's box and title, the stepper's text.
TEST(WritingTimerControlTest, EveryLabelAndControlOfThePopoverReadsInEitherLook) {
  // No fixture exists yet at this point, so the application is asked for here, before its palette
  // is read and kept for the restore at the end.
  uiTestApplication();
  const QPalette before = QApplication::palette();
  for (bool dark : {false, true}) {
    // The palette is set before the fixture is built, so the control and its popover are created
    // under the look being measured. The control is told its look separately, through
    // setDarkAppearance.
    QApplication::setPalette(dark ? platform::Appearance::darkPalette() : platform::Appearance::lightPalette());
    const char* look = dark ? "dark" : "light";
    TimerFixture f;
    f.control->setDarkAppearance(dark);
    WritingTimerPopover& popover = f.openPopover();
    EXPECT_EQ(popover.isDark(), dark) << look << ": the popover opens in the bar's look";
    QWidget* panel = f.control->popover().panel();
    ASSERT_NE(panel, nullptr);
    // Everything below is measured on this one picture. Widget rectangles mapped to the panel are
    // used directly as pixel positions, which holds while the picture has one pixel per widget
    // unit.
    const QImage image = panel->grab().toImage();
    keepPicture(image, QStringLiteral("timer-popover-%1").arg(look));
    const QColor paper = image.pixelColor(4, 8);
    const auto area = [panel](QWidget* widget) { return QRect(widget->mapTo(panel, QPoint(0, 0)), widget->size()); };

    for (QLabel* label : popover.findChildren<QLabel*>()) {
      // A hidden label, or one with neither text nor pixmap, paints nothing that could stand out
      // from the paper, so it would fail without being unreadable.
      if (label->isHidden() || (label->text().isEmpty() && label->pixmap().isNull())) continue;
      const std::string name = label->text().isEmpty() ? "a section symbol" : label->text().toStdString();
      EXPECT_GE(strongestContrast(image, area(label), paper), 4.5) << look << ": " << name;
    }
    for (QPushButton* button : popover.findChildren<QPushButton*>()) {
      if (!button->isEnabled()) continue;
      const QRect box = area(button);
      // The face colour is sampled 4 pixels in from the left edge at mid-height, beside the title.
      // The measured area is drawn in by 4 and 3 pixels so that the button's border cannot pass
      // for a readable title.
      const QColor face = image.pixelColor(box.left() + 4, box.center().y());
      EXPECT_GE(strongestContrast(image, box.adjusted(4, 3, -4, -3), face), 4.5)
          << look << ": " << button->text().toStdString();
    }
    platform::Toggle* toggle = popover.enableAlarm();
    QStyleOptionButton option;
    option.initFrom(toggle);
    // The style gives the box in the toggle's own coordinates, hence the shift into the panel's.
    // Box and title are then measured apart, the title starting 4 pixels past the box's width, so
    // a strong box cannot hide a faint title.
    const QRect indicator =
        toggle->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, toggle).translated(area(toggle).topLeft());
    EXPECT_GE(strongestContrast(image, indicator, paper), 4.5) << look << ": the Enable Alarm box";
    EXPECT_GE(strongestContrast(image, area(toggle).adjusted(indicator.width() + 4, 0, 0, 0), paper), 4.5)
        << look << ": Enable Alarm";
    const QRect stepper = area(popover.stepper());
    // The area stops 24 pixels short of the right edge, so that only what is painted left of there
    // can supply the contrast. The background is the stepper's own, sampled 3 pixels inside its
    // left edge, and not the paper.
    EXPECT_GE(strongestContrast(image, stepper.adjusted(4, 4, -24, -4), image.pixelColor(stepper.left() + 3, stepper.center().y())),
              4.5)
        << look << ": the stepper";
  }
  QApplication::setPalette(before);
}

TEST(WritingTimerControlTest, TheAlarmRunningOutShowsTheCompletionPillThenAGreenDone) {
  TimerFixture f;
  // One minute is 60 seconds: after 59 the badge reads 00:01, and one more second completes the
  // countdown.
  f.store->setCountdownDuration(1);
  f.store->startCountdown();
  f.advance(59);
  EXPECT_EQ(f.control->badgeText(), "00:01");
  EXPECT_FALSE(f.control->showsCompletionPill());
  // Kept from the running badge. The completion pill must still have this colour, and the later
  // "Done" must not, although both show the same text.
  const QColor accent = f.control->badgeColor();

  f.advance(1);
  EXPECT_EQ(f.store->statusMessage.peek(), u"Timer done.");
  EXPECT_TRUE(f.control->showsCompletionPill());
  EXPECT_EQ(f.control->badgeText(), "Done");
  EXPECT_EQ(f.control->badgeColor(), accent);
  WritingTimerPopover& popover = f.openPopover();
  EXPECT_EQ(popover.alarmStatus()->text(), "Done");

  // The two steps fall on either side of the 4.5 second limit: 4.4 seconds after completion the
  // pill still shows, at 4.6 it is gone.
  f.advance(4.4);
  EXPECT_TRUE(f.control->showsCompletionPill());
  f.advance(0.2);
  EXPECT_FALSE(f.control->showsCompletionPill());
  EXPECT_EQ(f.control->badgeText(), "Done");
  EXPECT_NE(f.control->badgeColor(), accent) << "the system green";

  // Reset refills the countdown and plays nothing; turning the alarm off removes the badge.
  popover.resetAlarmButton()->click();
  f.settle();
  EXPECT_FALSE(f.control->showsCompletionPill());
  EXPECT_EQ(f.control->badgeText(), "01:00");
  popover.enableAlarm()->click();
  f.settle();
  EXPECT_EQ(f.control->badgeText(), std::nullopt);
  EXPECT_EQ(popover.alarmStatus()->text(), "Off");
}

// After its 4.5 seconds the completion pill fades out and shrinks while the green "Done" fades in
// over it; the row keeps the wider pill's room until it is gone.
TEST(WritingTimerControlTest, TheCompletionPillLeavesWithAFadeAndShrinkOverTheGreenDone) {
  TimerFixture f;
  // Writing the remaining seconds directly leaves the duration alone and lets the countdown finish
  // after a single second.
  f.store->countdownRemainingSeconds.set(1);
  f.store->startCountdown();
  f.advance(1);
  ASSERT_TRUE(f.control->showsCompletionPill());
  f.advance(1);
  EXPECT_EQ(f.control->leavingCompletionOpacity(), 0) << "nothing leaves while it shows";
  const int completionWidth = f.control->sizeHint().width();

  // One second of the pill's time has already passed above, so this lands exactly on the moment it
  // is hidden. The fade has started but not moved: the leaving pill is at 1 and the green one at
  // 0.
  f.advance(WritingTimerControl::kCompletionShownFor - 1);
  ASSERT_FALSE(f.control->showsCompletionPill());
  EXPECT_EQ(f.control->leavingCompletionOpacity(), 1);
  EXPECT_EQ(f.control->pillOpacity(), 0);
  EXPECT_EQ(f.control->sizeHint().width(), completionWidth);

  // Halfway through, the bounds of 0.2 and 0.8 leave room for an easing curve. What must hold
  // exactly is that the two opacities add up to 1.
  f.advance(WritingTimerControl::kCompletionLeave.duration / 2);
  const double leaving = f.control->leavingCompletionOpacity();
  EXPECT_GT(leaving, 0.2);
  EXPECT_LT(leaving, 0.8);
  EXPECT_NEAR(leaving + f.control->pillOpacity(), 1, 1e-9) << "one fades out as the other fades in";
  EXPECT_EQ(f.control->sizeHint().width(), completionWidth);
  EXPECT_FALSE(f.control->grab().isNull());

  f.advance(WritingTimerControl::kCompletionLeave.duration);
  EXPECT_EQ(f.control->leavingCompletionOpacity(), 0);
  EXPECT_EQ(f.control->pillOpacity(), 1);
  EXPECT_LT(f.control->sizeHint().width(), completionWidth) << "the green pill alone is narrower";
  EXPECT_EQ(f.control->badgeText(), "Done");

  // The alarm turned off while the completion pill shows: no badge, so nothing is left to leave.
  f.store->countdownRemainingSeconds.set(1);
  f.store->startCountdown();
  f.advance(1);
  ASSERT_TRUE(f.control->showsCompletionPill());
  f.store->setCountdownEnabled(false);
  // The pill's whole time passes with the alarm off, so a hide still due from the completion gets
  // its chance to start a fade, and must not.
  f.advance(WritingTimerControl::kCompletionShownFor);
  EXPECT_EQ(f.control->leavingCompletionOpacity(), 0);
  EXPECT_EQ(f.control->badgeText(), std::nullopt);
}

TEST(WritingTimerControlTest, TheHideAfterCompletionLeavesAGoneControlAlone) {
  TimerFixture f;
  f.store->countdownRemainingSeconds.set(1);
  f.store->startCountdown();
  f.advance(1);
  ASSERT_TRUE(f.control->showsCompletionPill());
  // The control goes while its hide is still due. Five seconds carry the clock past the 4.5, so
  // the test passes by the queue running on without touching the destroyed control.
  f.control.reset();
  f.advance(5);
  SUCCEED();
}

TEST(WritingTimerControlTest, EnablingWithNothingLeftShowsTheFullLength) {
  TimerFixture f;
  f.store->setCountdownEnabled(false);
  // Both values are written directly to get a state with a length but no time left. Enabling must
  // refill it, 25 minutes showing as 25:00, and must not take the zero for a countdown that has
  // just run out.
  f.store->countdownDurationMinutes.set(25);
  f.store->countdownRemainingSeconds.set(0);
  f.settle();
  WritingTimerPopover& popover = f.openPopover();
  popover.enableAlarm()->click();
  f.settle();
  EXPECT_EQ(f.control->badgeText(), "25:00");
  EXPECT_EQ(popover.alarmStatus()->text(), "Ready");
  EXPECT_FALSE(f.control->showsCompletionPill());
}

TEST(WritingTimerControlTest, WithTheAlarmOffOnlyPresetsAndTheStepperWork) {
  TimerFixture f;
  f.store->setCountdownEnabled(false);
  f.settle();
  WritingTimerPopover& popover = f.openPopover();
  EXPECT_FALSE(popover.startAlarmButton()->isEnabled());
  EXPECT_FALSE(popover.resetAlarmButton()->isEnabled());
  std::vector<QString> titles;
  for (QPushButton* preset : popover.presetButtons()) titles.push_back(preset->text());
  EXPECT_EQ(titles, (std::vector<QString>{"5m", "10m", "15m", "25m", "30m", "45m", "60m"}));

  // Index 1 is the "10m" preset: 10 times 60 gives the 600 seconds. Choosing it also turns the
  // alarm on, which is what enables the start button.
  popover.presetButtons()[1]->click();
  f.settle();
  EXPECT_TRUE(f.store->isCountdownEnabled.peek());
  EXPECT_EQ(f.store->countdownRemainingSeconds.peek(), 600);
  EXPECT_TRUE(popover.startAlarmButton()->isEnabled());
  EXPECT_EQ(popover.stepper()->text(), "Custom: 10 min");

  // Turned off again to show that the stepper enables the alarm by itself. The length of 10
  // survives the switch, so one step up gives 11.
  f.store->setCountdownEnabled(false);
  f.settle();
  popover.stepper()->stepUp();
  f.settle();
  EXPECT_TRUE(f.store->isCountdownEnabled.peek());
  EXPECT_EQ(f.store->countdownDurationMinutes.peek(), 11);

  // The stepper stops at 1 and at 240.
  const std::pair<std::int64_t, int> limits[] = {{1, -1}, {240, +1}};
  // Each pair starts at a limit and steps outwards. The store and the stepper's own value must
  // both stay put, or the control would show a length the store does not hold.
  for (const auto& [minutes, step] : limits) {
    f.store->setCountdownDuration(minutes);
    f.settle();
    popover.stepper()->stepBy(step);
    f.settle();
    EXPECT_EQ(f.store->countdownDurationMinutes.peek(), minutes);
    EXPECT_EQ(popover.stepper()->gridValue(), double(minutes));
  }
}

TEST(WritingTimerControlTest, StartPauseAndResetBothClocks) {
  TimerFixture f;
  WritingTimerPopover& popover = f.openPopover();
  EXPECT_EQ(popover.timerStatus()->text(), "Paused");
  EXPECT_EQ(popover.startTimerButton()->text(), "Start Timer");
  EXPECT_STREQ(f.control->playSymbol(), "play.fill");
  popover.startTimerButton()->click();
  f.advance(3);
  EXPECT_EQ(f.control->elapsedText(), "00:03");
  EXPECT_EQ(popover.timerStatus()->text(), "Running");
  EXPECT_EQ(popover.startTimerButton()->text(), "Pause Timer");
  EXPECT_STREQ(f.control->playSymbol(), "pause.fill");
  popover.resetTimerButton()->click();
  f.settle();
  EXPECT_EQ(f.control->elapsedText(), "00:00");
  EXPECT_FALSE(f.store->isTimerRunning.peek());

  // The writing timer was stopped by its reset above, so from here the alarm is the only clock
  // running. Two seconds off five minutes, 300 - 2 = 298, is the 04:58 expected below, and pausing
  // the alarm leaves nothing for the tick to serve.
  f.store->setCountdownDuration(5);
  f.settle();
  popover.startAlarmButton()->click();
  f.advance(2);
  EXPECT_EQ(popover.alarmStatus()->text(), "Running");
  EXPECT_EQ(popover.startAlarmButton()->text(), "Pause Alarm");
  popover.startAlarmButton()->click();
  f.settle();
  EXPECT_FALSE(f.store->isCountdownRunning.peek());
  EXPECT_FALSE(f.store->hasWritingTimer()) << "the tick stops once neither clock runs";
  EXPECT_EQ(f.control->badgeText(), "04:58");
  EXPECT_TRUE(f.control->popover().isPresented()) << "the popover stays open";
}

}  // namespace
}  // namespace wrenloft::testing
