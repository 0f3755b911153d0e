#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "ui/store_view_refresh.h"

class QFrame;
class QLabel;
class QPushButton;

namespace wrenloft {

namespace platform {
class Stepper;
class Toggle;
}  // namespace platform

class WrenloftStore;

// The writing timer's popover: start, pause and reset the timer; switch the silent alarm on and
// off, start, pause and reset it, and set its length by a preset or by the minute. Every control
// acts on the store at once and the popover stays open.
class WritingTimerPopover final : public QWidget {
 public:
  static constexpr std::int64_t kShortestAlarmMinutes = 1;
  static constexpr std::int64_t kLongestAlarmMinutes = 240;

  WritingTimerPopover(WrenloftStore& store, platform::MainQueue& queue, std::vector<std::int64_t> presets,
                      QWidget* parent = nullptr);
  ~WritingTimerPopover() override;

  // Draws its symbols, statuses, prominent buttons and check box in the light or dark look.
  void setDarkAppearance(bool dark);
  bool isDark() const { return dark_; }

  QLabel* timerStatus() const { return timerStatus_; }
  QPushButton* startTimerButton() const { return startTimer_; }
  QPushButton* resetTimerButton() const { return resetTimer_; }
  QLabel* alarmStatus() const { return alarmStatus_; }
  platform::Toggle* enableAlarm() const { return enableAlarm_; }
  QPushButton* startAlarmButton() const { return startAlarm_; }
  QPushButton* resetAlarmButton() const { return resetAlarm_; }
  const std::vector<QPushButton*>& presetButtons() const { return presetButtons_; }
  // Whole minutes from 1 to 240.
  platform::Stepper* stepper() const { return stepper_; }

 private:
  void evaluate();
  void toggleAlarm();

  WrenloftStore& store_;
  bool dark_ = false;
  QLabel* timerIcon_ = nullptr;
  QLabel* alarmIcon_ = nullptr;
  QFrame* divider_ = nullptr;
  QLabel* timerStatus_ = nullptr;
  QPushButton* startTimer_ = nullptr;
  QPushButton* resetTimer_ = nullptr;
  QLabel* alarmStatus_ = nullptr;
  platform::Toggle* enableAlarm_ = nullptr;
  QPushButton* startAlarm_ = nullptr;
  QPushButton* resetAlarm_ = nullptr;
  std::vector<QPushButton*> presetButtons_;
  platform::Stepper* stepper_ = nullptr;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
