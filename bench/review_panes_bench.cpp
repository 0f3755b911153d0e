// The Proofread and Flow panes redrawn from a stored report, beside the build of that report in
// the same run.
//
// Proofread: a 12,000-unit selection of dialogue with 40 suggestions, 5 clarity signals and 10
// notes, every result section open; the pane asks for its target and rebuilds every card. Peer:
// the standard Proofread build of the same selection.
// Flow: 60 notes in 11 categories, every group open. Peer: the standard Flow build of the
// section. Goal: each redraw under 8 ms and below its build.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "dialogue_section.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/settings/memory_defaults.h"
#include "review/shared/review_context.h"
#include "review/review_coordinator.h"
#include "review/ui/flow_pane.h"
#include "review/ui/proofread_pane.h"
#include "store/wrenloft_store.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kTargetUnits = 12'000;

// Bench's constructor calls this first, so the application exists before a benchmark makes its
// pane; Qt does not allow a widget without one. The static argc and argv must last as long as the
// application, which keeps referring to them.
QApplication& application() {
  static int argc = 1;
  static char name[] = "wl_review_panes_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Each benchmark makes its own Bench, so no store state passes from one to the next. The queue,
// clock and defaults come before the store because it is given their addresses and must be
// released first. The text is kept as a member so that fixtures and builders cut from the same
// string the store was given.
struct Bench {
  platform::ManualQueue queue;
  platform::ManualWallClock wallClock;
  platform::MemoryDefaults defaults;
  std::shared_ptr<WrenloftStore> store;
  std::u16string text;

  Bench() {
    application();
    StoreEnvironment environment;
    environment.mainQueue = &queue;
    environment.wallClock = &wallClock;
    environment.defaults = &defaults;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    text = bench::dialogueSection(kTargetUnits);
    store->commitEditorBody(text, false, false);
    // Selects the whole text, the same range that proofreadFixture records in its report and
    // BM_ProofreadBuild passes to the builder.
    store->editorSelection.set({0, static_cast<std::int64_t>(text.size())});
    queue.runUntilIdle();
  }

  ReviewContext context() const {
    ReviewContext c;
    c.mode = WritingReviewMode::naturalistic;
    // The length is taken from the text that goes to the builder along with this context; the two
    // have to agree.
    c.editorTextLength = static_cast<std::int64_t>(text.size());
    return c;
  }
};

// Fills a report by hand, so the redraw is timed without a build. Excerpts are cut from the real
// text, and substr throws when a start lies past its end: raising a count or a step below means
// checking the last position against the target's length.
ClunkerReport proofreadFixture(const std::u16string& text) {
  ClunkerReport report;
  report.selectedText = text;
  report.selectedRange = {0, static_cast<std::int64_t>(text.size())};
  report.source = ClunkerReportSource::selection;
  const ReviewImportance importances[] = {ReviewImportance::important, ReviewImportance::worthALook,
                                          ReviewImportance::minor};
  for (int i = 0; i < 40; ++i) {
    // Starts are 290 units apart, so the 4-unit targets do not overlap. The last, i = 39, is at
    // 100 + 39 * 290 = 11,410 and its excerpt ends at 11,450, within the 12,000 units asked for.
    const std::int64_t location = 100 + i * 290;
    // Ids run on from 'A' by character code, through the signs after 'Z' up to 'h' for i = 39, so
    // they stay distinct. Every fourth suggestion is a word cleanup, which makes 10 of them and 30
    // punctuation ones, and the same test picks the list it goes into. Importance cycles by three,
    // so both lists hold all three levels.
    WritingReviewSuggestion s{.id = u"s" + std::u16string(1, static_cast<char16_t>(u'A' + i)),
                              .title = u"Add comma",
                              .category = i % 4 == 0 ? WritingReviewSuggestionCategory::wordCleanup
                                                     : WritingReviewSuggestionCategory::punctuation,
                              .targetRange = {location, 4},
                              .originalText = text.substr(static_cast<std::size_t>(location), 4),
                              .excerpt = text.substr(static_cast<std::size_t>(location), 40),
                              .explanation = u"A comma sets the name apart.",
                              .options = {{u"o", u",", u",", u",", SentenceStructureConfidence::high}},
                              .importance = importances[i % 3]};
    (i % 4 == 0 ? report.wordSuggestions : report.punctuationSuggestions).push_back(s);
  }
  // Targets start at 500, 2,500 and so on to 8,500, where the last one ends at 8,580.
  for (int i = 0; i < 5; ++i) {
    report.claritySignals.push_back({.id = u"c" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                                     .kind = ClaritySignalKind::actionChain,
                                     .severity = ClaritySignalSeverity::worthALook,
                                     .targetRange = {500 + i * 2000, 80},
                                     .excerpt = text.substr(static_cast<std::size_t>(500 + i * 2000), 80),
                                     .title = u"Many actions",
                                     .explanation = u"The reader tracks five moves."});
  }
  // The last note starts at 300 + 9 * 1,100 = 10,200 and ends at 10,230.
  for (int i = 0; i < 10; ++i) {
    report.proofreadNotes.push_back({.id = u"n" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                                     .title = u"Long run",
                                     .targetRange = {300 + i * 1100, 30},
                                     .excerpt = text.substr(static_cast<std::size_t>(300 + i * 1100), 30),
                                     .message = u"Consider a break."});
  }
  return report;
}

SentenceStructureReport flowFixture(const std::u16string& text) {
  SentenceStructureReport report;
  report.sectionTitle = u"Chapter";
  report.sectionSubtitle = u"60 notes";
  const SentenceStructureConfidence confidences[] = {SentenceStructureConfidence::high,
                                                     SentenceStructureConfidence::medium,
                                                     SentenceStructureConfidence::low};
  // Counts notes across categories and is not reset for each one, so every note gets its own
  // position and the confidences keep cycling from one category to the next.
  int made = 0;
  for (SentenceStructureCategory category : kAllSentenceStructureCategories) {
    SentenceStructureEntry entry{.category = category};
    const int count = made < 55 ? 6 : 5;
    for (int i = 0; i < count && made < 60; ++i, ++made) {
      // The cap of 60 bounds this: the last note, made = 59, is at 50 + 59 * 190 = 11,260 and its
      // excerpt ends at 11,310.
      const std::int64_t location = 50 + made * 190;
      entry.notes.push_back({.category = category,
                             .confidence = confidences[made % 3],
                             .action = SentenceStructureAction::comma,
                             .targetRange = {location, 1},
                             .excerpt = text.substr(static_cast<std::size_t>(location), 50),
                             .explanation = u"A comma would help. It joins the clause."});
    }
    // Has to be set before the push, which copies the entry into the report.
    entry.count = static_cast<std::int64_t>(entry.notes.size());
    report.entries.push_back(entry);
  }
  return report;
}

// The report is in the store before the pane is built, and the sections are toggled before the
// loop, so the timed passes hold just the refresh and the reading of the cards.
void BM_ProofreadPaneRedraw(benchmark::State& state) {
  Bench b;
  b.store->clunkerReport.set(proofreadFixture(b.text));
  ClunkerFixerPane pane(*b.store, {});
  for (ProofreadSectionFlag flag : {ProofreadSectionFlag::optionalLineEdits, ProofreadSectionFlag::remainingSuggestions,
                                    ProofreadSectionFlag::quickRescue, ProofreadSectionFlag::moreOptions}) {
    pane.toggleSection(flag);
  }
  // Settles what the store change and the toggles may have queued; refreshNow is then called
  // directly in the loop.
  b.queue.runUntilIdle();
  for (auto _ : state) {
    pane.refreshNow();
    benchmark::DoNotOptimize(pane.cards());
  }
}
BENCHMARK(BM_ProofreadPaneRedraw)->Unit(benchmark::kMillisecond);

// Builders and context are made once outside the loop, so the time is that of the build. No pane
// exists here, and the result is dropped after each pass.
void BM_ProofreadBuild(benchmark::State& state) {
  Bench b;
  const ReviewReportBuilders builders = ReviewReportBuilders::standard();
  const ReviewContext context = b.context();
  for (auto _ : state) {
    benchmark::DoNotOptimize(builders.proofread(context, b.text, {0, static_cast<std::int64_t>(b.text.size())}));
  }
}
BENCHMARK(BM_ProofreadBuild)->Unit(benchmark::kMillisecond);

// The 60 notes come from flowFixture, not from a build, so this figure does not depend on what the
// Flow rules find in the dialogue.
void BM_FlowPaneRedraw(benchmark::State& state) {
  Bench b;
  b.store->sentenceStructureReport.set(flowFixture(b.text));
  SentenceStructurePane pane(*b.store);
  pane.toggleGroup(SentenceStructureDisplayGroup::rhythm);
  b.queue.runUntilIdle();
  for (auto _ : state) {
    pane.refreshNow();
    benchmark::DoNotOptimize(pane.cards());
  }
}
BENCHMARK(BM_FlowPaneRedraw)->Unit(benchmark::kMillisecond);

void BM_FlowBuild(benchmark::State& state) {
  Bench b;
  const ReviewReportBuilders builders = ReviewReportBuilders::standard();
  const ReviewContext context = b.context();
  // Flow is given one position, where the Proofread builder takes a range, so the selection made
  // in Bench has no part in this call.
  for (auto _ : state) benchmark::DoNotOptimize(builders.flow(context, b.text, 10));
}
BENCHMARK(BM_FlowBuild)->Unit(benchmark::kMillisecond);

}  // namespace
