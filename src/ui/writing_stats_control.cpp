/*
 * Shows the word count as a button and, in its popover, the fuller statistics. Both widgets follow
 * the same path: a StoreViewRefresh calls evaluate, which reads the store and writes the labels.
 * The control also remembers the last counts and form, so that it formats its text again only when
 * one of them changes. The dark look does not come from the store; the control passes it on to the
 * popover's content.
 */
#include "ui/writing_stats_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/format/number_text.h"
#include "platform/ui/popover.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/bottom_bar_text.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

constexpr int kPopoverWidth = 250;

QString grouped(std::int64_t value) { return platform::toQString(platform::groupedNumber(value)); }

}  // namespace

WritingStatsControl::WritingStatsControl(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent)
    : QWidget(parent), store_(store), queue_(queue) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  button_ = new StyledButton(StyledButton::Kind::text, QString(), this);
  button_->setFont(BottomBarTextButton::labelFont(QFont::Normal, false, false));
  button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(button_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  popover_ = new platform::Popover(
      button_, [this](QWidget* parent) { return new WritingStatsPopover(store_, queue_, parent); }, kPopoverWidth);
  QObject::connect(button_, &QAbstractButton::clicked, this, [this] {
    popover_->toggle();
    // Content built by this toggle has not been told the look yet. The cast gives null when there
    // is no content, and then nothing is set.
    if (auto* content = dynamic_cast<WritingStatsPopover*>(popover_->content())) content->setDarkAppearance(dark_);
  });
  // Comes last because evaluateNow runs evaluate, which writes to the button.
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

// Ends the refresh while the button still exists, since its callback captures this control.
WritingStatsControl::~WritingStatsControl() { refresh_.reset(); }

void WritingStatsControl::evaluate() {
  const std::int64_t words = store_.wordCount.get();
  const std::int64_t selected = store_.selectedTextWordCount();
  // Every caret move wakes this control (Page Down, arrows), mostly with both counts as they
  // were: the label's text, whose number formatter costs more than the rest of it, stays.
  if (summariesShown_ > 0 && words == words_ && selected == selected_) return;
  words_ = words;
  selected_ = selected;
  showSummary();
}

QString WritingStatsControl::summary() const {
  return platform::toQString(writingStatsSummary(words_, selected_, compact_));
}

void WritingStatsControl::showSummary() {
  // Counts the formatting, so it goes up even when the text turns out unchanged.
  ++summariesShown_;
  const QString text = summary();
  if (button_->text() == text) return;
  button_->setText(text);
  // The compact form abbreviates ("1,204 W"); a reader hears the words.
  button_->setAccessibleName(compact_ ? platform::toQString(writingStatsSummary(words_, selected_, false)) : QString());
  // Both widgets have a fixed size policy, so the button is fitted to its text first, then the
  // control to the button, and last the surrounding layout is told.
  button_->adjustSize();
  adjustSize();
  updateGeometry();
}

void WritingStatsControl::setCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  // Goes past the check in evaluate: the counts are the same, but their wording is not.
  showSummary();
}

void WritingStatsControl::setLabelFont(const QFont& font) {
  button_->setFont(font);
  button_->adjustSize();
  adjustSize();
  updateGeometry();
}

QFont WritingStatsControl::labelFont() const { return button_->font(); }

void WritingStatsControl::setDarkAppearance(bool dark) {
  // Kept because the popover's content may not exist yet; the click handler hands it over later.
  dark_ = dark;
  button_->setDark(dark);
  popover_->setDark(dark);
  if (auto* content = dynamic_cast<WritingStatsPopover*>(popover_->content())) content->setDarkAppearance(dark);
}

WritingStatsPopover::WritingStatsPopover(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent)
    : QWidget(parent), store_(store) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(10);
  words_ = new StatisticRow(QStringLiteral("Words"), QString(), this);
  selected_ = new StatisticRow(QStringLiteral("Selected Words"), QString(), this);
  characters_ = new StatisticRow(QStringLiteral("Characters"), QString(), this);
  readingTime_ = new StatisticRow(QStringLiteral("Reading Time"), QString(), this);
  for (StatisticRow* row : {words_, selected_, characters_, readingTime_}) column->addWidget(row);
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

WritingStatsPopover::~WritingStatsPopover() { refresh_.reset(); }

void WritingStatsPopover::evaluate() {
  const std::int64_t selected = store_.selectedTextWordCount();
  words_->setValue(grouped(store_.wordCount.get()));
  selected_->setValue(grouped(selected));
  // The row goes away at 0 selected words and returns from 1.
  selected_->setVisible(selected >= 1);
  characters_->setValue(grouped(store_.characterCount.get()));
  readingTime_->setValue(platform::toQString(readingTimeText(store_.readingTimeMinutes.get())));
}

void WritingStatsPopover::setDarkAppearance(bool dark) {
  for (StatisticRow* row : {words_, selected_, characters_, readingTime_}) row->setDark(dark);
}

std::vector<std::pair<QString, QString>> WritingStatsPopover::rows() const {
  std::vector<std::pair<QString, QString>> shown;
  for (StatisticRow* row : {words_, selected_, characters_, readingTime_}) {
    // isHidden tells of the row's own hiding, so the answer does not depend on whether the popover
    // is on screen, as isVisible would.
    if (!row->isHidden()) shown.emplace_back(row->labelView()->text(), row->valueView()->text());
  }
  return shown;
}

}  // namespace wrenloft
