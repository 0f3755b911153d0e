/*
 * Checks that Observable reports changes through its ObservationRegistrar as a willChange and
 * didChange pair, and when it stays silent. A ChangeRecorder subscribed to the same registrar
 * keeps the events and the nesting depth for the tests to compare. Further tests cover forced
 * observers, read tracking, exceptions and subscriptions cancelled at awkward moments.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/observable.h"
#include "platform/core/observation_registrar.h"
#include "platform/core/testing/change_recorder.h"

namespace wrenloft::platform {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The defaulted comparison uses == on width, so a record holding NaN is not equal even to its own
// copy.
struct Record {
  std::u16string text;
  double width = 0;
  bool operator==(const Record&) const = default;
};

class ObservationTest : public ::testing::Test {
 protected:
  ObservationRegistrar registrar;
  // Built from registrar, so it must be declared after it.
  ChangeRecorder recorder{registrar};
};

TEST_F(ObservationTest, EqualAssignmentIsSilentAndChangeIsBracketed) {
  Observable<double> width(registrar, "width", 420.0);
  // set() returns whether the value counted as a change; an equal value sends neither phase.
  EXPECT_FALSE(width.set(420.0));
  EXPECT_TRUE(recorder.events().empty());

  EXPECT_TRUE(width.set(500.0));
  using P = ObservationPhase;
  EXPECT_EQ(recorder.events(),
            (std::vector<ChangeRecorder::Event>{{P::willChange, "width"}, {P::didChange, "width"}}));
  EXPECT_EQ(width.peek(), 500.0);
}

TEST_F(ObservationTest, NaNAlwaysCountsAsAChangeWhereverItSits) {
  Observable<double> plain(registrar, "plain", kNaN);
  Observable<std::optional<double>> optional(registrar, "optional", kNaN);
  // Equality of vectors and optionals falls back on their elements, so one NaN inside makes the
  // whole value unequal.
  Observable<std::vector<double>> list(registrar, "list", std::vector<double>{1, kNaN});
  Observable<Record> record(registrar, "record", Record{u"a", kNaN});

  EXPECT_TRUE(plain.set(kNaN));
  EXPECT_TRUE(optional.set(kNaN));
  EXPECT_TRUE(list.set({1, kNaN}));
  EXPECT_TRUE(record.set({u"a", kNaN}));
  EXPECT_EQ(recorder.changes(), (std::vector<std::string>{"plain", "optional", "list", "record"}));

  // Absent equals absent; equal records are unchanged.
  Observable<std::optional<std::u16string>> text(registrar, "text");
  // text was created without an initial value and is therefore already nullopt.
  EXPECT_FALSE(text.set(std::nullopt));
  Observable<Record> plainRecord(registrar, "plainRecord", Record{u"a", 1});
  EXPECT_FALSE(plainRecord.set({u"a", 1}));
  EXPECT_EQ(recorder.count("text") + recorder.count("plainRecord"), 0);
}

TEST_F(ObservationTest, ObserverRunsOnEveryAssignmentAndNestsInsideTheBracket) {
  Observable<bool> flag(registrar, "flag", false);
  Observable<int> counter(registrar, "counter", 0);
  int writes = 0;
  auto observer = [&] {
    ++writes;
    // Always a new value, so each run of the observer produces one counter change that the
    // recorder can see.
    counter.set(counter.peek() + 1);
  };

  flag.setForcing(false, observer);  // unchanged: observer runs, flag silent
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(recorder.changes(), std::vector<std::string>{"counter"});
  // With flag silent, the counter's bracket stands alone. When flag really changes, its bracket is
  // still open while the observer runs, which gives depth 2.
  EXPECT_EQ(recorder.maxDepth(), 1);

  recorder.clear();
  flag.setForcing(true, observer);
  using P = ObservationPhase;
  EXPECT_EQ(recorder.events(), (std::vector<ChangeRecorder::Event>{{P::willChange, "flag"},
                                                                   {P::willChange, "counter"},
                                                                   {P::didChange, "counter"},
                                                                   {P::didChange, "flag"}}));
  EXPECT_EQ(recorder.maxDepth(), 2);
  EXPECT_TRUE(recorder.isBalanced());
  EXPECT_EQ(registrar.mutationDepth(), 0);
}

TEST_F(ObservationTest, ObserverReceivesThePreviousValue) {
  Observable<int> location(registrar, "location", 10);
  std::vector<std::pair<int, int>> seen;
  // The argument is the old value while peek() already gives the new one: assigning 20 over 10
  // records {10, 20}, and the equal assignment before it records {10, 10}.
  auto observer = [&](const int& old) { seen.emplace_back(old, location.peek()); };
  location.setForcing(10, observer);
  location.setForcing(20, observer);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{10, 10}, {10, 20}}));
}

TEST_F(ObservationTest, BracketClosesWhenTheMutationThrows) {
  // The exception must reach the caller, yet didChange is still sent and the depth returns to 0;
  // otherwise later mutations would look nested.
  EXPECT_THROW(registrar.withMutation("x", [] { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_TRUE(recorder.isBalanced());
  EXPECT_EQ(registrar.mutationDepth(), 0);
}

TEST_F(ObservationTest, AccessIsTrackedOnlyThroughTheGetter) {
  Observable<int> value(registrar, "value", 1);
  std::vector<std::string> reads;
  {
    // The subscription lives until the end of this block, and of the two reads inside it only
    // get() is reported.
    auto tracking = registrar.trackAccess([&](PropertyId id) { reads.emplace_back(id); });
    (void)value.get();
    (void)value.peek();
  }
  (void)value.get();  // tracking ended with its subscription
  EXPECT_EQ(reads, std::vector<std::string>{"value"});
}

TEST_F(ObservationTest, HandlersMayUnsubscribeDuringDeliveryAndTokensMayOutliveTheRegistrar) {
  int first = 0;
  int second = 0;
  ObservationRegistrar::Subscription secondToken;
  ObservationRegistrar::Subscription firstToken =
      registrar.observeChanges([&](ObservationPhase phase, PropertyId) {
        // Each mutation calls the handler twice, once per phase; this keeps the count to one per
        // mutation and delays the cancelling until didChange.
        if (phase != ObservationPhase::didChange) return;
        ++first;
        firstToken.cancel();
        secondToken.cancel();  // cancelled before its turn: not called for this event
      });
  secondToken = registrar.observeChanges([&](ObservationPhase phase, PropertyId) {
    if (phase == ObservationPhase::didChange) ++second;
  });
  // On the didChange of "a" the first handler cancels both subscriptions, so the second misses
  // that event and "b" reaches neither.
  registrar.withMutation("a", [] {});
  registrar.withMutation("b", [] {});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  auto orphan = std::make_unique<ObservationRegistrar>();
  auto token = orphan->observeChanges([](ObservationPhase, PropertyId) {});
  // Destroying the registrar turns the token inactive, so the cancel() below finds nothing to do.
  orphan.reset();
  EXPECT_FALSE(token.isActive());
  token.cancel();  // harmless
}

}  // namespace
}  // namespace wrenloft::platform
