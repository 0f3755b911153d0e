// The writing timer and the countdown: two clocks of one window session, driven by one
// one-second tick that exists only while either of them runs.

#include <algorithm>

#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr platform::Seconds kTickInterval = 1.0;
constexpr std::int64_t kShortestCountdownMinutes = 1;
constexpr std::int64_t kLongestCountdownMinutes = 240;
constexpr std::u16string_view kTimerDone = u"Timer done.";

}  // namespace

void WrenloftStore::startTickTimer() {
  if (hasWritingTimer()) return;
  // The store holds this repeating work, so the callback takes a weak reference; a strong one
  // would let the two keep each other alive.
  WeakStoreReference weak = weakReference();
  operationsWork_.writingTimer.replace(environment_.mainQueue->repeating(kTickInterval, [weak] {
    if (auto store = weak.lock()) store->writingTimerTick();
  }));
}

void WrenloftStore::stopTickTimerIfIdle() {
  // Callers clear their own running flag first. The tick then survives as long as the other clock
  // still needs it.
  if (isTimerRunning.peek() || isCountdownRunning.peek()) return;
  operationsWork_.writingTimer.cancel();
}

void WrenloftStore::writingTimerTick() {
  // Disabling the countdown or changing its duration clears the running flag without cancelling
  // the tick, so the next tick may find both clocks idle and ends itself here.
  if (!isTimerRunning.peek() && !isCountdownRunning.peek()) {
    stopTickTimerIfIdle();
    return;
  }
  if (isTimerRunning.peek()) elapsedSessionSeconds.set(elapsedSessionSeconds.peek() + 1);
  if (isCountdownEnabled.peek() && isCountdownRunning.peek()) {
    countdownRemainingSeconds.set(std::max<std::int64_t>(countdownRemainingSeconds.peek() - 1, 0));
    if (countdownRemainingSeconds.peek() == 0) {
      isCountdownRunning.set(false);
      statusMessage.set(std::u16string(kTimerDone));
      // Must follow the clearing of isCountdownRunning, or the tick would count as still needed.
      stopTickTimerIfIdle();
    }
  }
}

void WrenloftStore::startWritingTimer() {
  if (isTimerRunning.peek()) return;
  hasUserManuallyPausedTimer.set(false);
  isTimerRunning.set(true);
  startTickTimer();
}

void WrenloftStore::pauseWritingTimer() {
  if (!isTimerRunning.peek()) return;
  hasUserManuallyPausedTimer.set(true);
  isTimerRunning.set(false);
  stopTickTimerIfIdle();
}

void WrenloftStore::resetWritingTimer() {
  // Pausing a running timer marks it as paused by hand, so that flag has to be cleared after this
  // call. With both flags cleared, the automatic start can happen again.
  pauseWritingTimer();
  elapsedSessionSeconds.set(0);
  hasUserManuallyPausedTimer.set(false);
  hasAutoStartedWritingTimer.set(false);
}

// The timer starts by itself once a session, and never after the writer paused it.
void WrenloftStore::startWritingTimerAutomatically() {
  if (isTimerRunning.peek() || hasAutoStartedWritingTimer.peek() || hasUserManuallyPausedTimer.peek()) return;
  hasAutoStartedWritingTimer.set(true);
  isTimerRunning.set(true);
  startTickTimer();
}

void WrenloftStore::autoStartWritingTimerIfChanged(const std::u16string& oldText, const std::u16string& newText) {
  // The flags are tested before the texts, which spares comparing two long strings once the timer
  // has started or been paused.
  if (isTimerRunning.peek() || hasAutoStartedWritingTimer.peek() || hasUserManuallyPausedTimer.peek()) return;
  if (oldText == newText) return;
  startWritingTimerAutomatically();
}

void WrenloftStore::setCountdownEnabled(bool enabled) {
  isCountdownEnabled.set(enabled);
  if (enabled) {
    // Time left from before is kept: 90 seconds stay 90, while 0 becomes 1500 for a duration of 25
    // minutes. Enabling does not start the countdown.
    if (countdownRemainingSeconds.peek() <= 0) countdownRemainingSeconds.set(countdownDurationMinutes.peek() * 60);
  } else {
    isCountdownRunning.set(false);
  }
}

void WrenloftStore::setCountdownDuration(std::int64_t minutes) {
  countdownDurationMinutes.set(std::clamp(minutes, kShortestCountdownMinutes, kLongestCountdownMinutes));
  // Reads back the clamped duration, so a request for 300 minutes gives 240 * 60 = 14400 seconds.
  countdownRemainingSeconds.set(countdownDurationMinutes.peek() * 60);
  isCountdownEnabled.set(true);
  isCountdownRunning.set(false);
}

void WrenloftStore::startCountdown() {
  // Refills only a used-up countdown; otherwise it carries on from the seconds that remain.
  if (countdownRemainingSeconds.peek() < 1) countdownRemainingSeconds.set(countdownDurationMinutes.peek() * 60);
  isCountdownEnabled.set(true);
  isCountdownRunning.set(true);
  startTickTimer();
}

// Leaves isCountdownEnabled alone, so the countdown is refilled and stopped but not switched off.
void WrenloftStore::resetCountdown() {
  countdownRemainingSeconds.set(countdownDurationMinutes.peek() * 60);
  isCountdownRunning.set(false);
  stopTickTimerIfIdle();
}

}  // namespace wrenloft
