// The writing timer and the countdown on the manual clock.

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "store/store_keys.h"

namespace wrenloft {
namespace {

using testing::CommandsHarness;

// Checks the session timer and the countdown, which share one tick a second, by moving a manual
// clock forward. A change to the text or the notes can start the session timer by itself. The
// shared tick is needed only while one of the two clocks runs, so the cases check
// hasWritingTimer() as well as the running flags.
class WritingTimerTest : public testing::CommandsTest {
 protected:
  // Whole seconds pass; each one ticks once while a clock runs.
  void seconds(int count) { harness.advance(count); }
  void type(std::u16string text) { store->handleEditorTextChange(std::move(text)); }
};

TEST_F(WritingTimerTest, TheFirstChangeStartsTheTimerOnceASessionUnlessTheWriterPausedIt) {
  type(u"");
  EXPECT_FALSE(store->isTimerRunning.peek()) << "an equal text starts nothing";
  type(u"a");
  EXPECT_TRUE(store->isTimerRunning.peek());
  EXPECT_TRUE(store->hasAutoStartedWritingTimer.peek());
  seconds(3);
  EXPECT_EQ(store->elapsedSessionSeconds.peek(), 3);

  store->pauseWritingTimer();
  type(u"ab");
  EXPECT_FALSE(store->isTimerRunning.peek()) << "typing after a pause does not restart it";
  EXPECT_FALSE(store->hasWritingTimer());
  seconds(2);
  EXPECT_EQ(store->elapsedSessionSeconds.peek(), 3);

  // The reset lifts the pause as well as clearing the count, which is why the next change may
  // start the timer by itself again.
  store->resetWritingTimer();
  EXPECT_EQ(store->elapsedSessionSeconds.peek(), 0);
  type(u"abc");
  EXPECT_TRUE(store->isTimerRunning.peek()) << "after a reset the next change starts it again";

  // Once started by itself and stopped, it never starts by itself again in the session.
  store->isTimerRunning.set(false);
  // The flag was cleared directly, not through pauseWritingTimer(), so what refuses the start here
  // is not a pause by the writer.
  store->updateNotes(u"notes");
  EXPECT_FALSE(store->isTimerRunning.peek());
}

TEST_F(WritingTimerTest, ChangedNotesStartTheTimer) {
  store->updateNotes(u"");
  EXPECT_FALSE(store->isTimerRunning.peek());
  store->updateNotes(u"a note");
  EXPECT_TRUE(store->isTimerRunning.peek());
}

TEST_F(WritingTimerTest, DurationsAreLimitedToOneMinuteToFourHours) {
  struct Case {
    std::int64_t chosen;
    std::int64_t minutes;
  };
  for (const Case row : {Case{0, 1}, Case{500, 240}, Case{25, 25}}) {
    // The countdown is started first so that the checks show the new duration stopping it. A
    // choice of 500 becomes 240 minutes, so 240 * 60 = 14400 seconds remain, and the limited value
    // is the one stored.
    store->startCountdown();
    store->setCountdownDuration(row.chosen);
    EXPECT_EQ(store->countdownDurationMinutes.peek(), row.minutes);
    EXPECT_EQ(store->countdownRemainingSeconds.peek(), row.minutes * 60);
    EXPECT_TRUE(store->isCountdownEnabled.peek());
    EXPECT_FALSE(store->isCountdownRunning.peek());
    EXPECT_EQ(harness.defaults().object(store_keys::kCountdownDurationMinutes), nlohmann::json(row.minutes));
  }
}

TEST_F(WritingTimerTest, TheLastSecondOfTheCountdownEndsItAndRemovesAnIdleTick) {
  store->setCountdownDuration(1);
  store->countdownRemainingSeconds.set(0);
  store->startCountdown();
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 60) << "a countdown with nothing left starts full";

  store->countdownRemainingSeconds.set(1);
  seconds(1);
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 0);
  EXPECT_FALSE(store->isCountdownRunning.peek());
  EXPECT_TRUE(store->isCountdownEnabled.peek());
  EXPECT_EQ(store->statusMessage.peek(), u"Timer done.");
  EXPECT_FALSE(store->hasWritingTimer());
  EXPECT_EQ(store->elapsedSessionSeconds.peek(), 0) << "the countdown alone leaves the writing timer alone";
}

TEST_F(WritingTimerTest, DisablingStopsTheCountdownWhereItStandsAndEnablingKeepsThatTime) {
  store->setCountdownDuration(2);
  store->startCountdown();
  seconds(5);
  store->setCountdownEnabled(false);
  EXPECT_FALSE(store->isCountdownRunning.peek());
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 115);
  // Disabling stops the countdown at 120 - 5 = 115 seconds but may leave the tick in place; one
  // more second lets that tick find nothing running and go.
  seconds(1);
  EXPECT_FALSE(store->hasWritingTimer()) << "the next tick removes a timer nothing runs on";

  store->setCountdownEnabled(true);
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 115);
  store->countdownRemainingSeconds.set(0);
  store->setCountdownEnabled(true);
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 120);

  store->startCountdown();
  seconds(3);
  // Unlike disabling, a reset leaves no tick behind, with no further second needed.
  store->resetCountdown();
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), 120);
  EXPECT_TRUE(store->isCountdownEnabled.peek());
  EXPECT_FALSE(store->hasWritingTimer());
}

TEST_F(WritingTimerTest, BothClocksShareOneTickAndNeverTwo) {
  store->startWritingTimer();
  store->startCountdown();
  store->startWritingTimer();
  type(u"typing");
  // A second tick would count every second twice.
  const std::int64_t before = store->countdownRemainingSeconds.peek();
  seconds(4);
  EXPECT_EQ(store->elapsedSessionSeconds.peek(), 4);
  EXPECT_EQ(store->countdownRemainingSeconds.peek(), before - 4);

  store->pauseWritingTimer();
  EXPECT_TRUE(store->hasWritingTimer()) << "the countdown still runs";
  seconds(2);
  EXPECT_EQ(store->elapsedSessionSeconds.peek(), 4);
  // Clearing the flag directly goes past the countdown's own commands, so stopTickTimerIfIdle() is
  // called to remove the tick.
  store->isCountdownRunning.set(false);
  store->stopTickTimerIfIdle();
  EXPECT_FALSE(store->hasWritingTimer());
}

TEST_F(WritingTimerTest, ATickAfterTheSessionClosedDoesNothing) {
  store->startWritingTimer();
  store.reset();
  // The timer was running when the store went, so three seconds would have brought three ticks;
  // none may run on a store that is gone.
  EXPECT_EQ(harness.base.queue.advance(3), 0);
}

}  // namespace
}  // namespace wrenloft
