// Figures for the latency instrument: the marks of one key press with a full list of 1,000
// samples, recording on and off (and their ratio), the summary of 1,000 samples, the whole
// latency report, and the font probe per preset font.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <memory>

#include "generated_prose.h"
#include "platform/core/process_stats.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/fonts/font_resolver.h"
#include "platform/settings/memory_defaults.h"
#include "store/wrenloft_store.h"
#include "telemetry/latency_capture.h"
#include "telemetry/latency_summary.h"
#include "telemetry/latency_telemetry.h"
#include "telemetry/qt/font_latency_probe.h"
#include "telemetry/report_text.h"

namespace wrenloft {
namespace {

// The store is built from pointers to the queue, wall clock and defaults, and the telemetry from
// the stats, so those members are declared first: they exist before their users and are destroyed
// after them.
struct BenchSession {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  platform::SystemProcessStats stats;
  LatencyTelemetry telemetry{stats};
  std::shared_ptr<WrenloftStore> store;

  BenchSession() {
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    // Recording has to be on before fill() runs; KeyPressMarks switches it off afterwards where it
    // wants the other case.
    store->isLatencyRecordingEnabled.set(true);
  }

  // Every mark the editor makes for one typed character, both memory readings included.
  void keyPress(double now) {
    // The sequence returned here must be passed to endLatencyKey, which closes the same press. The
    // times are invented offsets from `now`, the last at 0.002, so no clock is read here to make
    // them.
    const auto sequence = telemetry.beginLatencyKey(*store, u"a", LatencyKeyClass::character, now);
    telemetry.markLatencyPrepareTyping(*store, now, now + 0.0001);
    telemetry.beginLatencyInsert(*store, now + 0.0002);
    telemetry.endLatencyInsert(*store, now + 0.0003);
    telemetry.markLatencyTextDidChange(*store, now + 0.0004);
    telemetry.markLatencyTextEngineState(*store, false, false);
    telemetry.endLatencyKey(*store, sequence, now + 0.0005);
    telemetry.markLatencyStylePass(*store, LatencyStylePassScope::local, now + 0.0005, 0.2, 0.3, u"0-40", now + 0.001);
    telemetry.markLatencyPublish(*store, now + 0.002);
  }

  // Presses are 0.05 apart, far more than the 0.002 one press spans, so they never overlap: 1,000
  // samples run from 0 to 49.95.
  void fill(int samples) {
    for (int i = 0; i < samples; ++i) keyPress(i * 0.05);
  }
};

// Must equal the number of telemetry calls in keyPress(). The per_mark counter divides the
// measured time by iterations times this number, so a press of 9 µs reads as 1 µs per mark.
constexpr int kMarksPerKeyPress = 9;

// Mean wall time of one press over the whole batch, since a single press is too short to time
// alone. `start` is the invented time of the first press, and `repeats` must be above zero.
double secondsPerKeyPress(BenchSession& session, int repeats, double start) {
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) session.keyPress(start + i * 0.05);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / repeats;
}

void KeyPressMarks(benchmark::State& state) {
  BenchSession session;
  session.fill(1000);
  const bool recording = state.range(0) != 0;
  session.store->isLatencyRecordingEnabled.set(recording);
  // Later than the last filled press at 49.95, so time keeps moving forward through the timed
  // loop.
  double now = 1000;
  for (auto _ : state) {
    session.keyPress(now);
    now += 0.05;
  }
  // Seconds per mark.
  state.counters["per_mark"] = benchmark::Counter(
      kMarksPerKeyPress, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  // The same key press with recording off, timed in the same run, for the ratio.
  if (recording) {
    // Fresh sessions, so the presses of the loop above don't weigh on the ratio. Both get the same
    // fill, the same 20,000 presses and the same start time, leaving the recording flag as the
    // difference.
    BenchSession off;
    off.fill(1000);
    off.store->isLatencyRecordingEnabled.set(false);
    BenchSession on;
    on.fill(1000);
    const double onSeconds = secondsPerKeyPress(on, 20'000, 5000);
    const double offSeconds = secondsPerKeyPress(off, 20'000, 5000);
    state.counters["on_over_off"] = offSeconds > 0 ? onSeconds / offSeconds : 0;
  }
  state.SetLabel(recording ? "recording on, 1,000 samples held" : "recording off");
}
// The run with 1 also reports on_over_off; the run with 0 reports its own time and per_mark.
BENCHMARK(KeyPressMarks)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void SummaryOf1000Samples(benchmark::State& state) {
  BenchSession session;
  session.fill(1000);
  // Stalls start at 0 to 119 while the key presses end at 49.95, so some fall among the samples
  // and the rest after them.
  for (int i = 0; i < 120; ++i) session.store->recordMainThreadStall(i, i + 0.04, 40);
  for (auto _ : state) {
    benchmark::DoNotOptimize(makeLatencySummary(session.store->latencySamples.peek(),
                                                session.store->latency().recentMainThreadStalls));
  }
}
BENCHMARK(SummaryOf1000Samples)->Unit(benchmark::kMicrosecond);

void FullLatencyReport(benchmark::State& state) {
  BenchSession session;
  session.fill(1000);
  // The divisor is 500.0 because an integer division would give 0 for each i; this way the value
  // climbs from 0 to 0.998. The last argument runs from 100 to 599, past the key presses.
  for (int i = 0; i < 500; ++i) {
    session.telemetry.markLatencyScroll(*session.store, i / 500.0, u"100-900", i, u"anchor", false, 100 + i);
  }
  for (int i = 0; i < 200; ++i) {
    session.telemetry.markLatencyResize(*session.store, 3, 600, 720, u"0-500", u"0-600", u"anchor", 200 + i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(makeLatencyReport(*session.store));
}
BENCHMARK(FullLatencyReport)->Unit(benchmark::kMillisecond);

// Qt keeps references to argc and argv for the application's whole life, so they are static. The
// instance is created on the first call and deliberately not deleted here, so no destructor runs
// among the statics at exit.
QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "wl_latency_telemetry_bench";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QGuiApplication(argc, argv);
  return *instance;
}

// Stands in for the editor's resolution with the preset candidate lists of this platform.
platform::FontDescriptor presetFont(const EditorFontChoice& choice, double size) {
  // Static, so the catalog is built on the first call and not again each time the probe asks for a
  // font.
  static const platform::FontCatalog catalog;
  const platform::FontResolver resolver(catalog);
  switch (choice.kind()) {
    case EditorFontChoice::Kind::charter: return resolver.firstInstalled({"Charis SIL", "DejaVu Serif"}, size);
    case EditorFontChoice::Kind::avenirNext:
      return resolver.firstInstalled({"TeX Gyre Adventor", "URW Gothic", "DejaVu Sans"}, size);
    case EditorFontChoice::Kind::palatino:
      return resolver.firstInstalled({"TeX Gyre Pagella", "P052", "DejaVu Serif"}, size);
    case EditorFontChoice::Kind::openDyslexic: return resolver.firstInstalled({"OpenDyslexic"}, size);
    default: return resolver.systemFont(size);
  }
}

// The application must exist before any font is resolved. The sample is made outside the loop, so
// its construction stays out of the figure.
void FontProbePerFont(benchmark::State& state) {
  application();
  platform::SteadyClock clock;
  const FontLatencyProbe probe(presetFont, clock);
  const std::u16string sample = FontLatencyProbe::makeProbeMarkdown(bench::repeatedPassage(bench::kPlainSentence, 80'000), 0);
  const auto kind = static_cast<EditorFontChoice::Kind>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(probe.measure(EditorFontChoice::builtIn(kind), sample, 720, 18));
  state.SetLabel(QString::fromStdU16String(report_text::fontDisplayName(EditorFontChoice::builtIn(kind))).toStdString());
}
// The arguments 0 to 4 are cast straight to EditorFontChoice::Kind, so reordering or adding kinds
// changes which fonts are measured.
BENCHMARK(FontProbePerFont)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace wrenloft
