/*
 * Checks how timed marks turn into key press, scroll and resize samples in the store. Beginning a
 * key press adds a sample and makes it the active one; later marks for text changes, style passes,
 * parses or undo depth fill in that active sample, while autosave marks carry the sequence they
 * belong to. The clock moves only when a test advances it, so durations follow from the numbers in
 * the code. A table of cases covers the single rules, and separate tests cover memory readings,
 * the typing window, autosave conditions and clearing.
 */
#include "telemetry/latency_telemetry.h"

#include <gtest/gtest.h>

#include <functional>

#include "telemetry/latency_capture.h"
#include "telemetry_test_support.h"

namespace wrenloft::testing {
namespace {

using Scope = LatencyStylePassScope;

// The recording flag goes to the harness constructor, so it is settled before run makes its first
// mark. Then run drives the telemetry and check reads the same harness afterwards.
struct RecordingCase {
  const char* name;
  bool recording;
  std::function<void(TelemetryHarness&)> run;
  std::function<void(TelemetryHarness&)> check;
};

// Each case runs on a fresh store on the manual clock, starting at media time 0.
const std::vector<RecordingCase>& recordingCases() {
  // Built once on the first call. The functions capture nothing and work only on the harness they
  // are given, so cases cannot affect each other.
  static const std::vector<RecordingCase> cases = {
      {"recording off adds nothing and uses no sequence", false,
       [](TelemetryHarness& h) {
         // With recording off the returned sequence is empty, and endLatencyKey has to accept
         // that, because callers pass on whatever begin gave them.
         const auto sequence = h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         EXPECT_FALSE(sequence);
         h.telemetry->endLatencyKey(*h.store, sequence, h.now());
         h.telemetry->markLatencyStylePass(*h.store, Scope::visible, 0, 1, 1, u"0-10", h.now());
         h.telemetry->markLatencyScroll(*h.store, 0.5, u"0-10", 3, u"x", true, h.now());
         h.telemetry->markLatencyResize(*h.store, 4, 600, 700, u"a", u"b", u"c", h.now());
       },
       [](TelemetryHarness& h) {
         EXPECT_TRUE(h.samples().empty());
         EXPECT_EQ(h.store->latency().latencySequence, 0);
         EXPECT_TRUE(h.store->latency().typingKeyTimestamps.empty());
         EXPECT_EQ(h.store->latencyScrollTelemetry.peek(), LatencyScrollTelemetry{});
         EXPECT_TRUE(h.store->latencyScrollSamples.peek().empty());
         EXPECT_TRUE(h.store->latencyResizeSamples.peek().empty());
         // Even the memory reading is skipped, so switched-off recording does not cost a process
         // query per key press.
         EXPECT_EQ(h.stats.reads, 0);
         EXPECT_TRUE(h.snapshotRequests.empty());
       }},
      {"the first key press after a clear is 1 again and has no gap", true,
       [](TelemetryHarness& h) {
         h.press(u"a");
         h.advance(0.2);
         h.press(u"b");
         // The clear also forgets when the last key press started. Otherwise the next one would
         // report a gap of 200 ms to a sample that is gone.
         clearLatencyCapture(*h.store);
         h.advance(0.2);
         h.press(u"c");
       },
       [](TelemetryHarness& h) {
         ASSERT_EQ(h.samples().size(), 1u);
         EXPECT_EQ(h.samples()[0].sequence, 1);
         EXPECT_EQ(h.samples()[0].keyLabel, u"c");
         EXPECT_FALSE(h.samples()[0].interKeyGapMS);
       }},
      {"the 1,001st key press drops sequence 1", true,
       [](TelemetryHarness& h) {
         // The list holds 1000 samples. Sequences keep counting when the oldest is dropped, so the
         // front is 2 and a sequence is not an index into the list.
         for (int i = 0; i < 1001; ++i) {
           h.press(u"a");
           h.advance(0.01);
         }
       },
       [](TelemetryHarness& h) {
         ASSERT_EQ(h.samples().size(), 1000u);
         EXPECT_EQ(h.samples().front().sequence, 2);
         EXPECT_EQ(h.samples().back().sequence, 1001);
       }},
      {"a command key is measured and active but no typing key", true,
       [](TelemetryHarness& h) {
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         h.advance(0.3);
         h.telemetry->beginLatencyKey(*h.store, u"s", LatencyKeyClass::command, h.now());
       },
       [](TelemetryHarness& h) {
         EXPECT_EQ(h.sample(2).keyClass, LatencyKeyClass::command);
         EXPECT_EQ(h.store->latency().activeLatencySequence, 2);
         // Only the character entered the typing window, so commands do not raise the typing rate.
         // The gap, however, is measured from the previous key press of either class: 0.3 s gives
         // 300 ms.
         EXPECT_EQ(h.store->latency().typingKeyTimestamps.size(), 1u);
         EXPECT_DOUBLE_EQ(*h.sample(2).interKeyGapMS, 300);
       }},
      {"an insert end without a begin changes nothing; after a begin only the first end counts", true,
       [](TelemetryHarness& h) {
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         // No insert has begun, so there is no start time to measure from and the field stays
         // empty.
         h.telemetry->endLatencyInsert(*h.store, h.now());
         EXPECT_FALSE(h.sample(1).insertTextMS);
         h.telemetry->beginLatencyInsert(*h.store, h.now());
         h.advance(0.004);
         h.telemetry->endLatencyInsert(*h.store, h.now());
         h.advance(0.004);
         // The first end used up the start time. If it were still set, this second end would
         // overwrite the 4 ms with 8 ms.
         h.telemetry->endLatencyInsert(*h.store, h.now());
         // Commands follow the same begin and end pairing with a start of their own, so the insert
         // time is not disturbed.
         h.telemetry->beginLatencyCommand(*h.store, h.now());
         h.advance(0.002);
         h.telemetry->endLatencyCommand(*h.store, h.now());
       },
       [](TelemetryHarness& h) {
         EXPECT_NEAR(*h.sample(1).insertTextMS, 4, 1e-9);
         EXPECT_NEAR(*h.sample(1).commandMS, 2, 1e-9);
         EXPECT_FALSE(h.store->latency().latencyInsertStartedAt);
       }},
      {"two text changes: the second overwrites, the total keeps the larger", true,
       [](TelemetryHarness& h) {
         // The footprint is in bytes, so the baseline read when the key press begins is 10 MB.
         h.stats.footprint = 10 << 20;
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         h.advance(0.030);
         h.stats.footprint = 12 << 20;
         h.telemetry->markLatencyTextDidChange(*h.store, h.now());
         h.advance(0.010);
         h.stats.footprint = 9 << 20;
         // This end lies 5 ms after the key press, earlier than the text change already recorded
         // at 30 ms. It sets keyDownMS to 5 but must not shorten the total.
         h.telemetry->endLatencyKey(*h.store, 1, h.now() - 0.035);
         // At 40 ms the second change replaces the 30 ms of the first and raises the total to 40.
         // The footprint is now 1 MB below the baseline.
         h.telemetry->markLatencyTextDidChange(*h.store, h.now());
       },
       [](TelemetryHarness& h) {
         const LatencySample& s = h.sample(1);
         EXPECT_NEAR(*s.keyToChangeMS, 40, 1e-9);
         EXPECT_NEAR(*s.totalObservedMS, 40, 1e-9);
         EXPECT_NEAR(*s.keyDownMS, 5, 1e-9);
         EXPECT_EQ(s.memoryDeltaMB, 0.0) << "a footprint below the baseline floors at 0";
         // Two text changes in the window count as 2, but only one typing key was pressed, so the
         // typing rate is 1.
         EXPECT_EQ(s.documentMutationFrequency, 2.0);
         EXPECT_EQ(s.typingFPS, 1.0);
       }},
      {"a late mark fills the newer key press", true,
       [](TelemetryHarness& h) {
         h.press(u"a");
         h.advance(0.1);
         h.press(u"b");
         h.advance(0.05);
         // The mark carries no sequence, so it goes to the active key press b, which started 0.05
         // s ago; a stays without a publish delay.
         h.telemetry->markLatencyPublish(*h.store, h.now());
         // No sample has sequence 7, so nothing is written. Applied to the active key press
         // instead, it would raise the total from 0 to 50 ms.
         h.telemetry->endLatencyKey(*h.store, 7, h.now());
       },
       [](TelemetryHarness& h) {
         EXPECT_FALSE(h.sample(1).publishDelayMS);
         EXPECT_NEAR(*h.sample(2).publishDelayMS, 50, 1e-9);
         EXPECT_NEAR(*h.sample(2).totalObservedMS, 0, 1e-9) << "publish leaves the total alone";
       }},
      {"a stall touching the key press counts, an earlier one does not", true,
       [](TelemetryHarness& h) {
         h.advance(1);
         h.store->recordMainThreadStall(0.5, 0.95, 450);
         // This stall ends at 1.0, the moment the key press begins, and touching is enough to
         // count. The one ending at 0.95 is longer but is left out, so the result is 40 and not
         // 450.
         h.store->recordMainThreadStall(0.96, 1.0, 40);
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         h.advance(0.05);
         h.telemetry->markLatencyTextDidChange(*h.store, h.now());
       },
       [](TelemetryHarness& h) { EXPECT_EQ(h.sample(1).mainThreadStallMS, 40.0); }},
      {"local and visible passes: the telemetry follows visible ones, the sample the latest", true,
       [](TelemetryHarness& h) {
         // Without an active key press there is no sample to fill, and the pass must not advance
         // the render counter.
         h.telemetry->markLatencyStylePass(*h.store, Scope::local, h.now(), 1, 2, u"0-5", h.now() + 0.001);
         EXPECT_EQ(h.snapshotRequests.size(), 1u) << "no active key press: a snapshot request only";
         EXPECT_EQ(h.store->latency().latencyRenderPassCounter, 0);
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         // Three passes of 3, 2 and 1 ms follow. The sample ends with the last pass, 1 ms and
         // local, while its total keeps the longest, 3 ms. The scroll telemetry stops at the
         // second, because a local pass does not touch it.
         h.telemetry->markLatencyStylePass(*h.store, Scope::visible, h.now(), 1.5, 2.5, u"0-40", h.now() + 0.003);
         h.telemetry->markLatencyStylePass(*h.store, Scope::visible, h.now(), std::nullopt, std::nullopt,
                                           std::nullopt, h.now() + 0.002);
         h.telemetry->markLatencyStylePass(*h.store, Scope::local, h.now(), 0.5, 0.7, u"3-4", h.now() + 0.001);
       },
       [](TelemetryHarness& h) {
         const LatencyScrollTelemetry& t = h.store->latencyScrollTelemetry.peek();
         EXPECT_EQ(t.lastVisibleStyleScope, Scope::visible);
         EXPECT_EQ(t.lastVisibleStyleRange, u"0-40") << "an absent range keeps the earlier one";
         EXPECT_FALSE(t.lastVisibleSyntaxMS) << "an absent time replaces the earlier one";
         EXPECT_NEAR(*t.lastVisibleStyleMS, 2, 1e-9);
         const LatencySample& s = h.sample(1);
         EXPECT_EQ(s.stylePassScope, Scope::local);
         // The sample keeps the counter value of its first pass, while the store has counted all
         // three.
         EXPECT_EQ(s.renderPassCounter, 1) << "the first pass that touched the sample";
         EXPECT_NEAR(*s.renderPassMS, 1, 1e-9);
         EXPECT_EQ(s.styleDelayMS, s.renderPassMS);
         EXPECT_EQ(s.visibleLineRange, u"3-4");
         EXPECT_NEAR(*s.totalObservedMS, 3, 1e-9);
         EXPECT_EQ(h.store->latency().latencyRenderPassCounter, 3);
       }},
      {"active scrolls 0.05 s apart add a sample every 0.12 s; settled ones always", true,
       [](TelemetryHarness& h) {
         h.advance(1);
         // Active reports come at 1.00, 1.05 and so on to 1.25. The one at 1.00 is kept, 1.15 is
         // the first at least 0.12 s later, and 1.25 is only 0.10 s after that. The settled report
         // at 1.30 is kept although it comes 0.15 s later anyway; its state alone would be enough.
         for (int i = 0; i < 6; ++i) {
           h.telemetry->markLatencyScroll(*h.store, 1.4, u"0-10", i, u"anchor", true, h.now());
           h.advance(0.05);
         }
         h.telemetry->markLatencyScroll(*h.store, -0.2, std::nullopt, std::nullopt, std::nullopt, false, h.now());
       },
       [](TelemetryHarness& h) {
         const auto& scrolls = h.store->latencyScrollSamples.peek();
         ASSERT_EQ(scrolls.size(), 3u) << "the first active report, the one 0.15 s later, and the settled one";
         EXPECT_EQ(scrolls[0].characterLocation, 0);
         // Fractions are clamped to the range 0 to 1, so 1.4 is stored as 1 and the later -0.2 as
         // 0.
         EXPECT_EQ(scrolls[0].scrollFraction, 1.0);
         EXPECT_EQ(scrolls[1].characterLocation, 3);
         EXPECT_FALSE(scrolls[2].isActivelyScrolling);
         const LatencyScrollTelemetry& t = h.store->latencyScrollTelemetry.peek();
         EXPECT_EQ(t.scrollFraction, 0.0);
         // An absent anchor clears the earlier one, unlike an absent style range, which keeps it.
         EXPECT_FALSE(t.anchorText);
         // The rate counts all seven reports in the last second, including those that added no
         // sample.
         EXPECT_EQ(t.scrollFPS, 7.0);
       }},
      {"the 501st scroll sample and the 201st resize sample drop the oldest", true,
       [](TelemetryHarness& h) {
         // The reports all carry the same time, so they must be settled ones; active ones would be
         // thinned out before reaching the limit of 500.
         for (int i = 0; i < 501; ++i) {
           h.telemetry->markLatencyScroll(*h.store, 0, std::nullopt, i, std::nullopt, false, h.now());
         }
         for (int i = 0; i < 201; ++i) {
           h.telemetry->markLatencyResize(*h.store, i, 600, 700, std::nullopt, std::nullopt, std::nullopt, h.now());
         }
       },
       [](TelemetryHarness& h) {
         ASSERT_EQ(h.store->latencyScrollSamples.peek().size(), 500u);
         EXPECT_EQ(h.store->latencyScrollSamples.peek().front().characterLocation, 1);
         ASSERT_EQ(h.store->latencyResizeSamples.peek().size(), 200u);
         EXPECT_EQ(h.store->latencyResizeSamples.peek().front().durationMS, 1.0);
         EXPECT_TRUE(h.snapshotRequests.back().first) << "a resize forces its snapshot";
       }},
      {"an autosave queued at key press 5 and ending after 9 fills sample 5 only", true,
       [](TelemetryHarness& h) {
         for (int i = 1; i <= 9; ++i) {
           h.press(u"a");
           if (i == 5) {
             // Key press 5 starts at 0.4, so queueing at 0.402 gives the 2 ms expected below.
             h.advance(0.002);
             h.telemetry->markAutosaveQueued(*h.store, 5, false, h.now());
           }
           h.advance(0.1);
         }
         // Each phase lasts until the next begins: 0.900 to 0.901 is 1 ms, then 2 ms of encoding,
         // 4 ms of disk and 3 ms to the callback. Two figures span more: the disk start counts
         // from queueing, 0.903 - 0.402 = 501 ms, and the delay counts from the key press, 0.91 -
         // 0.4 = 510 ms.
         AutosavePhaseTimes times;
         times.queuedAt = 0.402;
         times.snapshotStartedAt = 0.9;
         times.encodingStartedAt = 0.901;
         times.diskStartedAt = 0.903;
         times.diskCompletedAt = 0.907;
         times.callbackAt = 0.91;
         h.telemetry->autosaveTimingRecorded(*h.store, 5, times);
       },
       [](TelemetryHarness& h) {
         const LatencySample& s = h.sample(5);
         EXPECT_NEAR(*s.autosaveQueuedMS, 2, 1e-6);
         EXPECT_NEAR(*s.autosaveSnapshotMS, 1, 1e-6);
         EXPECT_NEAR(*s.autosaveEncodingMS, 2, 1e-6);
         EXPECT_NEAR(*s.autosaveDiskStartMS, 501, 1e-6);
         EXPECT_NEAR(*s.autosaveDiskMS, 4, 1e-6);
         EXPECT_NEAR(*s.autosaveCallbackMS, 3, 1e-6);
         EXPECT_NEAR(*s.autosaveDelayMS, 510, 1e-6);
         // Key press 9 was the active one when the times arrived, so this shows that they follow
         // the sequence and not the active sample.
         EXPECT_FALSE(h.sample(9).autosaveQueuedMS);
         EXPECT_FALSE(h.sample(9).autosaveDelayMS);
         EXPECT_EQ(h.store->autosaveWork().timings.autosaveQueuedAtBySequence().at(5), 0.402);
       }},
      {"preview parses of 12 then 20 ms keep 20 and lengthen the total", true,
       [](TelemetryHarness& h) {
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         h.advance(0.02);
         // The longer parse comes first, so keeping 20 shows a maximum and not the latest value.
         // The total reaches to the end of the second parse, 0.06 s after the key press.
         h.telemetry->markLatencyMarkdownParse(*h.store, 20, h.now());
         h.advance(0.04);
         h.telemetry->markLatencyMarkdownParse(*h.store, 12, h.now());
       },
       [](TelemetryHarness& h) {
         EXPECT_EQ(h.sample(1).markdownParseMS, 20.0);
         EXPECT_NEAR(*h.sample(1).totalObservedMS, 60, 1e-9);
       }},
      {"undo depths are floored at 0 and reach the active sample", true,
       [](TelemetryHarness& h) {
         h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
         // The depth goes in through the store and has to land both in its tracker and in the
         // active sample, floored in each.
         h.store->recordUndoDepth(-3);
       },
       [](TelemetryHarness& h) {
         EXPECT_EQ(h.store->latency().undoDepthTracker, 0);
         EXPECT_EQ(h.sample(1).undoStackDepth, 0);
       }},
  };
  return cases;
}

TEST(LatencyTelemetry, RecordsKeyPressesAndTheWorkAroundThem) {
  for (const RecordingCase& c : recordingCases()) {
    SCOPED_TRACE(c.name);
    TelemetryHarness h(c.recording);
    // A failed ASSERT returns only from the function it stands in, so the remaining cases still
    // run.
    c.run(h);
    c.check(h);
  }
}

TEST(LatencyTelemetry, TextEngineFlagsAndMemoryFollowTheActiveSample) {
  TelemetryHarness h;
  h.stats.footprint = 100 << 20;
  h.telemetry->beginLatencyKey(*h.store, u"Return", LatencyKeyClass::return_, h.now());
  h.telemetry->markLatencyPrepareTyping(*h.store, 0.0, 0.0015);
  h.telemetry->markLatencyTextEngineState(*h.store, true, false);
  h.telemetry->markLatencyLayoutWidthChanged(*h.store);
  h.telemetry->markLatencySelectionScrollRequested(*h.store, true);
  // The later request replaces the earlier one, so the sample ends with false even though a scroll
  // was requested before.
  h.telemetry->markLatencySelectionScrollRequested(*h.store, false);
  // 3 << 19 bytes is 1.5 MB, which lies above the baseline of 100 MB and so becomes the whole
  // delta.
  h.stats.footprint = (100 << 20) + (3 << 19);
  h.telemetry->markLatencyTextDidChange(*h.store, h.now());

  const LatencySample& s = h.sample(1);
  EXPECT_NEAR(*s.prepareTypingMS, 1.5, 1e-9);
  EXPECT_EQ(s.spellcheckSuspended, true);
  EXPECT_EQ(s.substitutionsDisabled, false);
  EXPECT_EQ(s.layoutWidthChanged, true);
  EXPECT_EQ(s.selectionScrollRequested, false);
  EXPECT_DOUBLE_EQ(*s.memoryDeltaMB, 1.5);

  // A failed first reading leaves the delta unmeasured for that key press.
  h.stats.footprint.reset();
  h.telemetry->beginLatencyKey(*h.store, u"a", LatencyKeyClass::character, h.now());
  // A reading is available again by now, but without a baseline there is nothing to subtract from,
  // and the field stays empty instead of showing 0.
  h.stats.footprint = 1;
  h.telemetry->markLatencyTextDidChange(*h.store, h.now());
  EXPECT_FALSE(h.sample(2).memoryDeltaMB);
}

TEST(LatencyTelemetry, ATypingKeyExactlyOneSecondLaterKeepsTheOldestTimestamp) {
  TelemetryHarness h;
  h.press(u"a");
  h.advance(1.0);
  h.press(u"b");
  // The first timestamp is exactly 1.0 s old and still counts, so the window includes its edge.
  EXPECT_EQ(h.store->latency().typingKeyTimestamps.size(), 2u);
  h.advance(0.001);
  h.press(u"c");
  // At 1.001 s the first timestamp has left and the third has joined, so the size is 2 again but
  // holds b and c.
  EXPECT_EQ(h.store->latency().typingKeyTimestamps.size(), 2u);
}

TEST(LatencyTelemetry, AutosaveMarksNeedRecordingAndASequence) {
  TelemetryHarness h;
  h.press(u"a");
  // Without a sequence the queue time has no key to be stored under, so it is dropped although
  // recording is on.
  h.telemetry->markAutosaveQueued(*h.store, std::nullopt, true, h.now());
  EXPECT_TRUE(h.store->autosaveWork().timings.autosaveQueuedAtBySequence().empty());

  h.store->isLatencyRecordingEnabled.set(false);
  h.telemetry->markAutosaveQueued(*h.store, 1, true, h.now());
  // Sample 1 still exists here, so it is the recording flag that keeps the times out of it.
  h.telemetry->autosaveTimingRecorded(*h.store, 1, AutosavePhaseTimes{0, 0, 0, 0, 0, 5});
  EXPECT_TRUE(h.store->autosaveWork().timings.autosaveQueuedAtBySequence().empty());
  EXPECT_FALSE(h.sample(1).autosaveDelayMS);

  // The store's own scheduling reaches the telemetry with the active key press.
  h.store->isLatencyRecordingEnabled.set(true);
  h.advance(0.25);
  // The call names no sequence; the store supplies the active one, 1, whose key press began 0.25 s
  // earlier.
  h.store->scheduleLocalAutosave(false);
  EXPECT_NEAR(*h.sample(1).autosaveQueuedMS, 250, 1e-9);
  EXPECT_EQ(h.store->autosaveWork().timings.autosaveQueuedAtBySequence().count(1), 1u);
}

TEST(LatencyTelemetry, ClearingKeepsRecordingTheRenderCounterAndTheAutosaveBookkeeping) {
  TelemetryHarness h;
  h.store->isShowingLatencyInspector.set(true);
  // The lines from here to the clear put something into each kind of state, so the empty values
  // checked afterwards cannot simply be the initial ones.
  h.press(u"a");
  h.telemetry->markLatencyStylePass(*h.store, Scope::visible, h.now(), 1, 1, u"0-3", h.now());
  h.telemetry->markLatencyScroll(*h.store, 0.4, u"0-3", 1, u"x", false, h.now());
  h.telemetry->markLatencyResize(*h.store, 1, 2, 3, std::nullopt, std::nullopt, std::nullopt, h.now());
  h.telemetry->markAutosaveQueued(*h.store, 1, false, h.now());
  h.store->recordMainThreadStall(0, 1, 1000);
  h.store->lastVisibleLineRange = u"0-3";

  clearLatencyCapture(*h.store);

  EXPECT_TRUE(h.samples().empty());
  EXPECT_TRUE(h.store->latencyInspectorSamples.peek().empty());
  EXPECT_EQ(h.store->latencyInspectorSummary.peek(), LatencySummary{});
  EXPECT_EQ(h.store->latencyScrollTelemetry.peek(), LatencyScrollTelemetry{});
  EXPECT_TRUE(h.store->latencyScrollSamples.peek().empty());
  EXPECT_TRUE(h.store->latencyResizeSamples.peek().empty());
  const StoreLatencyState& state = h.store->latency();
  EXPECT_EQ(state.latencySequence, 0);
  EXPECT_FALSE(state.activeLatencySequence);
  EXPECT_FALSE(state.lastLatencyKeyStartedAt);
  EXPECT_EQ(state.lastLatencyInspectorSnapshotAt, 0);
  EXPECT_TRUE(state.recentMainThreadStalls.empty());
  EXPECT_TRUE(state.typingKeyTimestamps.empty());
  EXPECT_FALSE(h.store->lastVisibleLineRange);
  // The one style pass above set this to 1. The counter runs on across a clear while key press
  // sequences start again at 1.
  EXPECT_EQ(state.latencyRenderPassCounter, 1);
  // The queue time of sequence 1 outlives the sample it belonged to.
  EXPECT_EQ(h.store->autosaveWork().timings.autosaveQueuedAtBySequence().size(), 1u);
  EXPECT_TRUE(h.store->isLatencyRecordingEnabled.peek());
}

}  // namespace
}  // namespace wrenloft::testing
