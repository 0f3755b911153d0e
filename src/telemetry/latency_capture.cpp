/*
 * Resets the recorded latency measurements and renders them as a text report. The report
 * summarizes the whole list of retained key presses, then prints the newest rows of the key-press,
 * scroll and resize lists. Clearing touches both the store's published lists and the private
 * latency state, because sequence numbers, start times and one-second windows must restart
 * together with the samples they describe. The row helpers turn one record into one line, and
 * their cell order has to match the header texts.
 */
#include "telemetry/latency_capture.h"

#include <algorithm>

#include "platform/format/date_text.h"
#include "store/wrenloft_store.h"
#include "telemetry/latency_summary.h"
#include "telemetry/report_text.h"

namespace wrenloft {
namespace {

using namespace report_text;

// These limits shorten the printed tables only. The summary lines are computed from the full
// retained list, so they can cover more samples than the table shows.
constexpr std::size_t kReportKeyPressRows = 120;
constexpr std::size_t kReportScrollRows = 80;
constexpr std::size_t kReportResizeRows = 40;

// These 31 column names pair by position with the cells built in keyPressLine. Adding, removing or
// moving a column must be done in both places, or values appear under the wrong heading.
constexpr std::u16string_view kKeyPressHeader =
    u"seq\tkey\tclass\tgap_ms\tkeyDown_ms\tprepare_ms\tinsert_ms\tcommand_ms\ttoChange_ms\tpublish_ms\trender_ms\t"
    u"render_scope\tpass\tsyntax_ms\tparse_ms\tline_range\tmem_delta\tundo\tmut_freq\tfps\tkey_overlap_stall_ms\t"
    u"text_engine_flags\tautosave_queued_ms\tautosave_snapshot_main_ms\tautosave_encoding_bg_ms\t"
    u"autosave_disk_start_elapsed_ms\tautosave_disk_bg_ms\tautosave_callback_main_ms\tautosave_elapsed_ms\t"
    u"total_ms\twarn";

// The newest `count` entries of a list, oldest of those first.
template <class T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator> newest(
    const std::vector<T>& list, std::size_t count) {
  // Capping the count at the list's size keeps the start inside the vector. With 200 entries and a
  // count of 120 the range starts at index 80; with 5 entries it is the whole list. The iterators
  // are valid only while the list is left unchanged.
  return {list.end() - static_cast<std::ptrdiff_t>(std::min(count, list.size())), list.end()};
}

// One row for one key press. Optional measurements go through the same formatters as present ones,
// so a missing value still fills its cell and later columns do not shift. The last two cells both
// come from totalObservedMS: the number and the warning word derived from it.
std::u16string keyPressLine(const LatencySample& s) {
  return tabbed({integer(s.sequence), s.keyLabel, keyClassWord(s.keyClass), oneDecimal(s.interKeyGapMS),
                 oneDecimal(s.keyDownMS), oneDecimal(s.prepareTypingMS), oneDecimal(s.insertTextMS),
                 oneDecimal(s.commandMS), oneDecimal(s.keyToChangeMS), oneDecimal(s.publishDelayMS),
                 oneDecimal(s.renderPassMS), scopeWord(s.stylePassScope), integer(s.renderPassCounter),
                 oneDecimal(s.syntaxHighlightMS), oneDecimal(s.markdownParseMS), textOrDash(s.visibleLineRange),
                 oneDecimal(s.memoryDeltaMB), integer(s.undoStackDepth), oneDecimal(s.documentMutationFrequency),
                 oneDecimal(s.typingFPS), oneDecimal(s.mainThreadStallMS), flagWords(s),
                 oneDecimal(s.autosaveQueuedMS), oneDecimal(s.autosaveSnapshotMS), oneDecimal(s.autosaveEncodingMS),
                 oneDecimal(s.autosaveDiskStartMS), oneDecimal(s.autosaveDiskMS), oneDecimal(s.autosaveCallbackMS),
                 oneDecimal(s.autosaveDelayMS), oneDecimal(s.totalObservedMS), warningWord(s.totalObservedMS)});
}

// Shows the latest live scroll state, which exists even when no scroll sample is kept. The stored
// fraction runs from 0 to 1, so 0.425 is printed as 42.5%. The style part describes the last
// visible or skipped style pass, which may be older than the scroll position beside it.
std::u16string scrollLine(const LatencyScrollTelemetry& t) {
  return u"Scroll: fps " + oneDecimal(t.scrollFPS) + u", fraction " + oneDecimal(t.scrollFraction * 100) +
         u"%, char " + integer(t.characterLocation) + u", range " + textOrDash(t.visibleCharacterRange) +
         u", state " + (t.isActivelyScrolling ? u"active" : u"settled") + u", anchor " + textOrDash(t.anchorText) +
         u", last visible style " + scopeWord(t.lastVisibleStyleScope) + u" " + textOrDash(t.lastVisibleStyleRange) +
         u" " + oneDecimal(t.lastVisibleStyleMS) + u" ms";
}

}  // namespace

// The published values are changed through mutate and set, the private state directly. Both halves
// have to be reset in one call: old samples left beside a restarted counter would give two samples
// the same sequence number.
void clearLatencyCapture(WrenloftStore& store) {
  store.latencySamples.mutate([](std::vector<LatencySample>& samples) { samples.clear(); });
  store.latencyInspectorSamples.mutate([](std::vector<LatencySample>& samples) { samples.clear(); });
  store.latencyInspectorSummary.set(LatencySummary{});
  StoreLatencyState& state = store.latency();
  state.lastLatencyInspectorSnapshotAt = 0;
  // The counter is raised before it is used, so zero here makes the next key press number 1.
  state.latencySequence = 0;
  // With no previous key, the first new sample has no gap instead of one that spans the pause
  // before the reset.
  state.lastLatencyKeyStartedAt.reset();
  // Late marks for a key pressed before the reset find no active sequence and so cannot be written
  // into a new sample.
  state.activeLatencySequence.reset();
  // An insert or command that was open during the reset loses its start time, so its later end
  // call records nothing.
  state.latencyInsertStartedAt.reset();
  state.latencyCommandStartedAt.reset();
  state.latencySequenceStartMemoryBytes.reset();
  store.lastVisibleLineRange.reset();
  // These three windows feed the mutation, typing and scroll rates, which would otherwise count
  // events from before the reset for up to a second.
  state.mutationTimestamps.clear();
  state.typingKeyTimestamps.clear();
  state.scrollEventTimestamps.clear();
  store.latencyScrollTelemetry.set(LatencyScrollTelemetry{});
  store.latencyScrollSamples.mutate([](std::vector<LatencyScrollSample>& samples) { samples.clear(); });
  store.latencyResizeSamples.mutate([](std::vector<LatencyResizeSample>& samples) { samples.clear(); });
  // Forgets when the last scroll sample was taken, so the spacing rule for active scrolling no
  // longer refers to a discarded sample.
  state.lastScrollTelemetrySampleAt = 0;
  state.recentMainThreadStalls.clear();
}

std::u16string makeLatencyReport(const WrenloftStore& store) {
  const std::vector<LatencySample>& samples = store.latencySamples.peek();
  // Computed once from the full list. With no key presses it is the empty summary, so the stall
  // line further down then shows its empty values too, even if stalls were recorded.
  const LatencySummary s = makeLatencySummary(samples, store.latency().recentMainThreadStalls);

  Lines lines;
  lines.add(u"Wrenloft Latency Report");
  lines.add(u"Captured: " + platform::formattedDateTime(store.now()));
  lines.add(u"Document words: " + integer(store.wordCount.peek()));
  lines.add(u"Document characters: " + integer(store.characterCount.peek()));
  lines.add(u"Font: " + fontDisplayName(store.editorFontChoice.peek()) + u" " +
            truncatedPoints(store.editorFontSize.peek()) + u" pt");
  lines.add(u"Preview: " + onOff(store.isShowingPreview.peek()) + u", Ambient: " +
            onOff(store.isAmbientFocusEnabled.peek()));
  lines.add(u"Samples: " + integer(s.totalSamples) + u", chars/sec: " + oneDecimal(s.charactersPerSecond) +
            u", avg: " + oneDecimal(s.averageMS) + u" ms, p50: " + oneDecimal(s.p50MS) + u" ms, p95: " +
            oneDecimal(s.p95MS) + u" ms, max: " + oneDecimal(s.maxMS) + u" ms");
  lines.add(u"Render passes: total " + integer(s.totalRenderPasses) + u", avg syntax " +
            oneDecimal(s.averageSyntaxHighlightMS) + u" ms, avg parse " + oneDecimal(s.averageMarkdownParseMS) +
            u" ms");
  lines.add(u"Style passes: local " + integer(s.localStylePasses) + u", visible " + integer(s.visibleStylePasses) +
            u", full " + integer(s.fullStylePasses) + u", skipped " + integer(s.skippedStylePasses));
  lines.add(u"Slow samples: " + integer(s.slowOver50) + u" over 50ms, " + integer(s.slowOver100) + u" over 100ms");
  lines.add(u"Memory MB: avg " + oneDecimal(s.memoryDeltaMB) + u" / max " + oneDecimal(s.maxMemoryDeltaMB) +
            u", Undo depth: avg " + oneDecimal(s.averageUndoStackDepth) + u", latest " +
            integer(s.latestUndoStackDepth));
  lines.add(u"Mutation freq: avg " + oneDecimal(s.averageDocumentMutationFrequency) + u" / sec, typing FPS avg " +
            oneDecimal(s.averageTypingFPS) + u" / latest " + oneDecimal(s.latestTypingFPS) + u" / sec");
  lines.add(scrollLine(store.latencyScrollTelemetry.peek()));
  // The two halves count different things: the global figures cover the store's recent stalls, the
  // key-overlap figures cover samples whose key-down to text-change span met a stall.
  lines.add(u"Main queue stalls >=30ms: global recent " + integer(s.totalGlobalStallSamples) + u", max " +
            oneDecimal(s.maxGlobalMainThreadStallMS) + u" ms; key-overlap " + integer(s.totalStallSamples) +
            u", max " + oneDecimal(s.maxMainThreadStallMS) + u" ms");
  lines.add(
      u"Autosave: queued/elapsed columns are delayed callback timing; snapshot is main-actor setup, encoding/disk are "
      u"background work.");
  lines.add(u"");
  lines.add(kKeyPressHeader);
  // The header is written even when there are no key presses, unlike the scroll and resize
  // sections below, which are left out entirely when empty.
  for (auto [it, end] = newest(samples, kReportKeyPressRows); it != end; ++it) lines.add(keyPressLine(*it));

  // One formatter serves both tables below, so their time columns share a format.
  const platform::TimeOfDayFormatter timeOfDay;
  const std::vector<LatencyScrollSample>& scrolls = store.latencyScrollSamples.peek();
  if (!scrolls.empty()) {
    lines.add(u"");
    lines.add(u"Scroll samples");
    lines.add(u"time\tfps\tpercent\tchar\tvisible_range\tstate\tstyle_scope\tstyle_ms\tstyle_range\tanchor");
    for (auto [it, end] = newest(scrolls, kReportScrollRows); it != end; ++it) {
      // The percent cell is scaled by 100 like the live scroll line, so the two can be compared
      // directly.
      lines.add(tabbed({timeOfDay(it->timestamp), oneDecimal(it->scrollFPS),
                        oneDecimal(it->scrollFraction * 100), integer(it->characterLocation),
                        textOrDash(it->visibleCharacterRange), it->isActivelyScrolling ? u"active" : u"settled",
                        scopeWord(it->lastVisibleStyleScope), oneDecimal(it->lastVisibleStyleMS),
                        textOrDash(it->lastVisibleStyleRange), textOrDash(it->anchorText)}));
    }
  }

  const std::vector<LatencyResizeSample>& resizes = store.latencyResizeSamples.peek();
  if (!resizes.empty()) {
    lines.add(u"");
    lines.add(u"Resize/layout samples");
    lines.add(u"time\tduration_ms\twidth_before\twidth_after\tvisible_before\tvisible_after\tanchor");
    for (auto [it, end] = newest(resizes, kReportResizeRows); it != end; ++it) {
      // Width and visible range come in before and after pairs, in the header's order, so that a
      // shift of the text can be read from one row.
      lines.add(tabbed({timeOfDay(it->timestamp), oneDecimal(it->durationMS),
                        oneDecimal(it->widthBefore), oneDecimal(it->widthAfter), textOrDash(it->visibleRangeBefore),
                        textOrDash(it->visibleRangeAfter), textOrDash(it->anchorText)}));
    }
  }
  return lines.take();
}

}  // namespace wrenloft
