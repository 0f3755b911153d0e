/*
 * Builds the timer popover and ties its controls to the store in both directions. Clicks and edits
 * call the store; the store's changes come back through evaluate, which rewrites texts, enabled
 * states and values. Because those writes could themselves look like edits, evaluate blocks the
 * signals of the check box and the stepper. Colours are handled apart in setDarkAppearance, which
 * has to run again when the look changes.
 */
#include "ui/writing_timer_popover.h"

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/appearance.h"
#include "platform/ui/icons.h"
#include "platform/ui/kit/controls.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/bottom_bar_text.h"
#include "ui/button_styles.h"
#include "ui/pane_surface.h"

namespace wrenloft {
namespace {

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Without this, QLabel guesses the format and would render text that looks like markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A section header: a symbol and a title in 13-point semibold, then its status in 12-point
// secondary text at the far end. The symbol's label is drawn in the look's colour later.
QHBoxLayout* sectionHeader(QLabel* icon, const QString& title, QLabel* status, QWidget* parent) {
  // Created without a parent; the addLayout call of the caller takes it over. The icon and status
  // labels come from the caller, which keeps them to update later.
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  QLabel* heading = plainLabel(title, parent);
  heading->setFont(systemFontOfSize(13, 600));
  status->setFont(systemFontOfSize(12));
  row->addWidget(icon);
  row->addWidget(heading);
  // The stretch takes the spare width and so pushes the status to the far end.
  row->addStretch(1);
  row->addWidget(status);
  return row;
}

// The prominent bordered style: white text on a flat accent deep enough to read at 4.5:1 (the
// palette's selection blue of the look), darker while pressed; disabled, a plain face with the
// look's grey text.
void paintProminent(QPushButton* button, bool dark) {
  const QPalette look = dark ? platform::Appearance::darkPalette() : platform::Appearance::lightPalette();
  const QColor accent = look.color(QPalette::Highlight);
  // The colours are written into the style sheet as fixed names, so a change of look needs a new
  // sheet. A factor of 125 divides the brightness by 1.25: 200 becomes 160 while pressed.
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 4px;"
                     " padding: 3px 9px; }"
                     "QPushButton:pressed { background: %2; border-color: %2; }"
                     "QPushButton:disabled { background: %3; color: %4; border-color: %5; }")
          .arg(accent.name(), accent.darker(125).name(), look.color(QPalette::Button).name(),
               look.color(QPalette::Disabled, QPalette::ButtonText).name(), look.color(QPalette::Mid).name()));
}

// The check box's box: the style fills it with Base and outlines it with a darkened Window,
// which on the dark paper nearly vanish; there it gets a visible box and outline.
void paintCheckBox(QCheckBox* box, bool dark) {
  // Starts from the box's own palette, so that the roles not set below keep their colours.
  QPalette palette = box->palette();
  const QPalette look = dark ? platform::Appearance::darkPalette() : platform::Appearance::lightPalette();
  palette.setColor(QPalette::Base, dark ? QColor(86, 86, 86) : look.color(QPalette::Base));
  palette.setColor(QPalette::Window, dark ? QColor(200, 200, 200) : QColor(140, 140, 138));
  palette.setColor(QPalette::WindowText, look.color(QPalette::WindowText));
  box->setPalette(palette);
}

}  // namespace

WritingTimerPopover::WritingTimerPopover(WrenloftStore& store, platform::MainQueue& queue,
                                         std::vector<std::int64_t> presets, QWidget* parent)
    : QWidget(parent), store_(store) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(16);

  auto* timer = new QVBoxLayout();
  timer->setSpacing(10);
  timerStatus_ = plainLabel(QString(), this);
  timerIcon_ = new QLabel(this);
  timer->addLayout(sectionHeader(timerIcon_, QStringLiteral("Writing Timer"), timerStatus_, this));
  auto* timerButtons = new QHBoxLayout();
  timerButtons->setSpacing(8);
  startTimer_ = new QPushButton(this);
  resetTimer_ = new QPushButton(QStringLiteral("Reset Timer"), this);
  timerButtons->addWidget(startTimer_);
  timerButtons->addWidget(resetTimer_);
  timerButtons->addStretch(1);
  timer->addLayout(timerButtons);
  column->addLayout(timer);

  divider_ = new QFrame(this);
  divider_->setFrameShape(QFrame::HLine);
  divider_->setFrameShadow(QFrame::Plain);
  column->addWidget(divider_);

  auto* alarm = new QVBoxLayout();
  alarm->setSpacing(10);
  alarmStatus_ = plainLabel(QString(), this);
  alarmIcon_ = new QLabel(this);
  alarm->addLayout(sectionHeader(alarmIcon_, QStringLiteral("Alarm"), alarmStatus_, this));
  enableAlarm_ = new platform::Toggle(QStringLiteral("Enable Alarm"), this);
  alarm->addWidget(enableAlarm_);
  auto* alarmButtons = new QHBoxLayout();
  alarmButtons->setSpacing(8);
  startAlarm_ = new QPushButton(this);
  resetAlarm_ = new QPushButton(QStringLiteral("Reset Alarm"), this);
  alarmButtons->addWidget(startAlarm_);
  alarmButtons->addWidget(resetAlarm_);
  alarmButtons->addStretch(1);
  alarm->addLayout(alarmButtons);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  for (std::size_t i = 0; i < presets.size(); ++i) {
    // A copy for the click handler below, which outlives both this loop and the presets argument.
    const std::int64_t minutes = presets[i];
    auto* button = new QPushButton(QString::number(minutes) + u'm', this);
    button->setAccessibleName(QString::number(minutes) + QStringLiteral(" minutes"));
    // Lets a button shrink below the width its style would ask for, so that four fit side by side
    // in the popover.
    button->setMinimumWidth(10);
    // Fills rows of four from the left: the sixth preset (i = 5) lands in row 1, column 1, counted
    // from 0.
    grid->addWidget(button, int(i / 4), int(i % 4));
    QObject::connect(button, &QPushButton::clicked, this, [this, minutes] { store_.setCountdownDuration(minutes); });
    presetButtons_.push_back(button);
  }
  // Equal stretch keeps the columns the same width, also when the last row is not full.
  for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
  alarm->addLayout(grid);
  // The store's shortest and longest alarm bound the stepper, in steps of one minute.
  stepper_ = new platform::Stepper({double(kShortestAlarmMinutes), double(kLongestAlarmMinutes), 1}, this);
  stepper_->setPrefix(QStringLiteral("Custom: "));
  stepper_->setSuffix(QStringLiteral(" min"));
  stepper_->setAccessibleName(QStringLiteral("Custom"));
  alarm->addWidget(stepper_);
  column->addLayout(alarm);

  QObject::connect(startTimer_, &QPushButton::clicked, this, [this] {
    // The store decides between pause and start, not the button's text, which evaluate sets
    // separately.
    if (store_.isTimerRunning.peek()) {
      store_.pauseWritingTimer();
    } else {
      store_.startWritingTimer();
    }
  });
  QObject::connect(resetTimer_, &QPushButton::clicked, this, [this] { store_.resetWritingTimer(); });
  // The toggled signal also fires when code changes the box, which is why evaluate has to silence
  // it.
  QObject::connect(enableAlarm_, &QAbstractButton::toggled, this, [this](bool on) { store_.setCountdownEnabled(on); });
  QObject::connect(startAlarm_, &QPushButton::clicked, this, [this] { toggleAlarm(); });
  QObject::connect(resetAlarm_, &QPushButton::clicked, this, [this] { store_.resetCountdown(); });
  // The handler ignores the signal's own argument and reads gridValue, the counterpart of the
  // setGridValue call in evaluate.
  QObject::connect(stepper_, &QSpinBox::valueChanged, this,
                   [this] { store_.setCountdownDuration(std::int64_t(stepper_->gridValue())); });

  // Needs the labels, buttons, check box and divider made above. This is a starting look; the
  // owner sets the real one after construction.
  setDarkAppearance(false);
  // Follows the connections and the widgets, because evaluateNow fills them at once.
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

WritingTimerPopover::~WritingTimerPopover() { refresh_.reset(); }

void WritingTimerPopover::toggleAlarm() {
  if (store_.isCountdownRunning.peek()) {
    // The flag is cleared before the tick timer is asked to stop, so that the countdown no longer
    // counts as running by then. The remaining seconds are not written here, unlike a reset, which
    // goes through resetCountdown.
    store_.isCountdownRunning.set(false);
    store_.stopTickTimerIfIdle();
  } else {
    store_.startCountdown();
  }
}

void WritingTimerPopover::evaluate() {
  // The five values are read before any widget is written, so one pass shows one state of the
  // store.
  const bool timerRunning = store_.isTimerRunning.get();
  const bool enabled = store_.isCountdownEnabled.get();
  const bool alarmRunning = store_.isCountdownRunning.get();
  const std::int64_t remaining = store_.countdownRemainingSeconds.get();
  const std::int64_t minutes = store_.countdownDurationMinutes.get();

  timerStatus_->setText(timerRunning ? QStringLiteral("Running") : QStringLiteral("Paused"));
  startTimer_->setText(timerRunning ? QStringLiteral("Pause Timer") : QStringLiteral("Start Timer"));
  alarmStatus_->setText(platform::toQString(alarmStatusText(enabled, alarmRunning, remaining)));
  {
    // Otherwise setChecked could emit toggled and send the store's own value back to it as if the
    // user had clicked. The block ends with the braces.
    const QSignalBlocker quiet(enableAlarm_);
    enableAlarm_->setChecked(enabled);
  }
  startAlarm_->setText(alarmRunning ? QStringLiteral("Pause Alarm") : QStringLiteral("Start Alarm"));
  // Start and reset follow the alarm switch; the presets and the stepper stay usable, so a
  // duration can be chosen before the alarm is on.
  startAlarm_->setEnabled(enabled);
  resetAlarm_->setEnabled(enabled);
  // Lasts to the end of the function. Without it, a preset click that changes the minutes would
  // come back through valueChanged as a second setCountdownDuration.
  const QSignalBlocker quiet(stepper_);
  stepper_->setGridValue(double(minutes));
}

void WritingTimerPopover::setDarkAppearance(bool dark) {
  dark_ = dark;
  const QColor primary = platform::toQColor(primaryLabelColor(), dark);
  // The symbols are pixmaps in a fixed colour and do not follow a palette, so they are drawn again
  // for the look.
  timerIcon_->setPixmap(barIcons().pixmap("timer", 14, primary, devicePixelRatioF()));
  alarmIcon_->setPixmap(barIcons().pixmap("bell", 14, primary, devicePixelRatioF()));
  for (QLabel* status : {timerStatus_, alarmStatus_}) {
    QPalette palette = status->palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(secondaryLabelColor(), dark));
    status->setPalette(palette);
  }
  for (QPushButton* button : {startTimer_, startAlarm_}) paintProminent(button, dark);
  paintCheckBox(enableAlarm_, dark);
  QPalette hairline = divider_->palette();
  // A plain horizontal line frame is drawn in WindowText, so that is the role to colour.
  hairline.setColor(QPalette::WindowText, platform::toQColor(platform::ThemeColors::hairline(), dark));
  divider_->setPalette(hairline);
}

}  // namespace wrenloft
