// The review column's costs, offscreen. The breadcrumb's refresh (the host's whole evaluation)
// over 1,000,000 units without a heading, caret at the end, beside the bare heading search it
// makes (goal under 1 ms, within 1.2 times). A Repeats re-render after a rebuild that keeps every
// entry id (36 words, 8 groups, one selected with 12 alternatives and 24 ideas), beside a
// re-render of a report whose every row is new (goal under 8 ms, below the fresh one).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>
#include <memory>
#include <string>

#include "generated_prose.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/dictionary/dictionary.h"
#include "platform/settings/memory_defaults.h"
#include "review/repeats/repeat_occurrences.h"
#include "review/repeats/repeats_navigation.h"
#include "review/ui/repeated_language_pane.h"
#include "review/ui/writing_review_pane.h"
#include "store/wrenloft_store.h"

using namespace wrenloft;

namespace {

// QApplication keeps a reference to argc and the pointer to argv, so both are static and outlive
// this call. The object is made on the first call, shared by every later one and not deleted,
// which keeps it out of static destruction.
QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_review_pane_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The environment holds plain pointers to the queue, clock and defaults, so they are declared
// before the store: members are destroyed in reverse order and the store's pointer goes first.
struct StoreOnDoubles {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  std::shared_ptr<WrenloftStore> store;

  explicit StoreOnDoubles(const std::u16string& text) {
    application();
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->commitEditorBody(text, false, true);
    // Runs what the commit queued now, so it does not land in a timed loop.
    queue.runUntilIdle();
  }
};

constexpr std::size_t kUnits = 1'000'000;

std::u16string headinglessMillion() {
  return bench::repeatedPassage(u"The lantern swung over the quiet harbour wall, and the gulls slept.\n", kUnits);
}

// The caret is placed before the pane is built, and the queue is drained after it is shown, so
// start-up work stays outside the loop. The loop then calls evaluateNow directly and does not wait
// on the queue. The pane is declared after the fixture and so is destroyed before the store it
// refers to.
void BM_BreadcrumbRefreshNoHeadingCaretAtEnd(benchmark::State& state) {
  StoreOnDoubles fixture(headinglessMillion());
  const auto end = std::int64_t(fixture.store->currentEditorBody().size());
  fixture.store->editorSelection.set({end, 0});
  WritingReviewPane pane(*fixture.store, fixture.queue, {});
  pane.resize(380, 800);
  pane.show();
  fixture.queue.runUntilIdle();
  for (auto _ : state) pane.evaluateNow();
}
BENCHMARK(BM_BreadcrumbRefreshNoHeadingCaretAtEnd)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Same text and same position, its end, as the breadcrumb run, so the two figures can be set
// against each other.
void BM_NearestHeadingAboveAlone(benchmark::State& state) {
  const std::u16string text = headinglessMillion();
  for (auto _ : state) benchmark::DoNotOptimize(nearestHeadingAbove(text, std::int64_t(text.size())));
}
BENCHMARK(BM_NearestHeadingAboveAlone)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// 36 words and 8 groups; `prefix` makes the ids, `round` changes what a rebuild changes.
RepeatedLanguageReport benchReport(const std::u16string& prefix, int round) {
  RepeatedLanguageReport report;
  report.sectionTitle = u"Chapter Seven";
  report.sectionSubtitle = u"Rebuild " + std::u16string(1, char16_t(u'a' + round % 26));
  const auto entry = [&](const std::u16string& kind, int i) {
    // The two letters are i % 26 and i / 26, which keeps the 36 names distinct: 0 gives "waa", 26
    // gives "wab", 35 gives "wjb". With the prefix "x" the first becomes "xwaa", and its id
    // "word:xwaa".
    const std::u16string name = prefix + u"w" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                std::u16string(1, char16_t(u'a' + i / 26));
    // The number alternates between 3 and 4 with the round, so two rebuilds in a row differ while
    // id and title stay the same.
    RepeatedLanguageEntry e{kind + name, name, u"uses in this section", 3 + round % 2};
    for (int k = 0; k < 3; ++k) e.occurrences.push_back({{std::int64_t(10 * k), 5}, u"The lantern swung again."});
    return e;
  };
  for (int i = 0; i < 36; ++i) report.wordEntries.push_back(entry(u"word:", i));
  for (int i = 0; i < 8; ++i) report.styleGroupEntries.push_back(entry(u"group:", i));
  // Only the first word gets alternatives, as it is the entry that select() picks.
  for (int k = 0; k < 12; ++k) {
    report.wordEntries[0].alternatives.push_back({u"alt" + std::u16string(1, char16_t(u'a' + k)), u"a note", k});
  }
  return report;
}

struct RepeatsOnStore {
  StoreOnDoubles fixture{u"The lantern swung. The lantern fell."};
  std::unique_ptr<RepeatedLanguagePane> pane;

  RepeatsOnStore() {
    RepeatsPaneServices services;
    services.repeats.dictionary = platform::makeSystemDictionary();
    pane = std::make_unique<RepeatedLanguagePane>(*fixture.store, fixture.queue, services);
    pane->resize(380, 900);
    pane->show();
  }
  void select(const RepeatedLanguageReport& report) {
    fixture.store->selectedRepeatedLanguageEntryID.set(report.wordEntries[0].id);
    // The selected word has 24 ideas under either id set.
    std::map<std::u16string, RepeatThesaurusLookup> lookups;
    // For a report made without a prefix these are "waa" and "xwaa", the first titles of both id
    // sets, so the lookups need not be set again when the set changes.
    for (const std::u16string& title : {report.wordEntries[0].title, u"x" + report.wordEntries[0].title}) {
      RepeatThesaurusLookup lookup{title};
      for (int k = 0; k < 24; ++k) lookup.ideas.push_back({u"idea" + std::u16string(1, char16_t(u'a' + k))});
      lookups[repeatLookupKey(title)] = lookup;
    }
    fixture.store->repeatThesaurusLookups.set(lookups);
  }
  void show(RepeatedLanguageReport report) {
    fixture.store->repeatedLanguageReport.set(std::move(report));
    fixture.queue.runUntilIdle();
    // Objects released with deleteLater are deleted when this event is delivered, and no event
    // loop runs here. Without the call, replaced widgets handled that way would pile up from pass
    // to pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ~RepeatsOnStore() { pane.reset(); }
};

// Round 0 is shown before timing, so the first timed pass, round 1, updates existing entries.
// Building the report is part of the time here, as it is in the run with new rows.
void BM_RepeatsRerenderKeepingIds(benchmark::State& state) {
  RepeatsOnStore repeats;
  repeats.select(benchReport(u"", 0));
  repeats.show(benchReport(u"", 0));
  int round = 1;
  for (auto _ : state) repeats.show(benchReport(u"", round++));
}
BENCHMARK(BM_RepeatsRerenderKeepingIds)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_RepeatsRerenderEveryRowNew(benchmark::State& state) {
  RepeatsOnStore repeats;
  repeats.select(benchReport(u"", 0));
  repeats.show(benchReport(u"", 0));
  // Starts at 1, an odd round with the prefix "x", because round 0 was shown without one: the
  // first timed pass already changes every id.
  int round = 1;
  for (auto _ : state) {
    // Alternating id sets: no row survives, the selected word included, as in the kept run.
    RepeatedLanguageReport report = benchReport(round % 2 ? u"x" : u"", round);
    // The selection follows the new ids before the report is shown; the old id is not in this
    // report.
    repeats.fixture.store->selectedRepeatedLanguageEntryID.set(report.wordEntries[0].id);
    repeats.show(std::move(report));
    ++round;
  }
}
BENCHMARK(BM_RepeatsRerenderEveryRowNew)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
