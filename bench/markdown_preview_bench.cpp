// Markdown rendering costs: reading blocks, the main-thread swap with the visible layout, key
// presses with the preview shown and hidden, and the help file's parse.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>

#include "app/help_document.h"
#include "platform/core/clock.h"
#include "platform/core/qt/qt_main_queue.h"
#include "platform/fs/file_system.h"
#include "platform/fs/resources.h"
#include "platform/markdown/markdown_document.h"
#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/unicode/graphemes.h"
#include "text_editor_harness.h"
#include "ui/markdown_preview_pane.h"
#include "ui/markdown_preview_text.h"

namespace {

using wrenloft::bench::generateProse;

// Prose of `graphemes` characters (the excerpt is counted in characters).
std::u16string proseOfCharacters(std::size_t graphemes) {
  // A character can take several UTF-16 units, so an eighth more is generated than asked for:
  // 150,000 characters start from a request for 168,750 units.
  std::u16string text = generateProse(graphemes + graphemes / 8);
  // `end` starts at the full size, so a text with too few characters is returned whole.
  std::size_t count = 0, end = text.size();
  wrenloft::platform::forEachGrapheme(text, [&](wrenloft::platform::Range16 range) {
    // The count is compared before it grows, so this matches the first character past the wanted
    // ones: for 2 characters it is the third, whose start becomes the cut. Cutting there never
    // splits a character.
    if (count++ == graphemes) {
      end = static_cast<std::size_t>(range.location);
      return false;
    }
    return true;
  });
  text.resize(end);
  return text;
}

// The second argument picks the unit of the first: 1 counts characters, 0 counts UTF-16 units.
std::u16string benchText(const benchmark::State& state) {
  return state.range(1) == 1 ? proseOfCharacters(static_cast<std::size_t>(state.range(0)))
                             : generateProse(static_cast<std::size_t>(state.range(0)));
}

void BM_NormalizeAndReadBlocks(benchmark::State& state) {
  const std::u16string text = benchText(state);
  for (auto _ : state) {
    auto document = wrenloft::platform::parseMarkdownDocument(wrenloft::normalizedPreviewMarkdown(text));
    benchmark::DoNotOptimize(document.blocks.data());
  }
  // Reported from the text itself, because a length given in characters can come to more units.
  state.counters["units"] = static_cast<double>(text.size());
}
// {length, 1 = graphemes / 0 = UTF-16 units}
BENCHMARK(BM_NormalizeAndReadBlocks)->Args({150'000, 1})->Args({1'000'000, 0})->Unit(benchmark::kMillisecond);

void BM_SwapWithVisibleLayout(benchmark::State& state) {
  wrenloft::bench::app();
  const std::u16string text = benchText(state);
  // Parsed once, ahead of the loop, so the timing covers the swap and the paint but not the
  // reading of blocks.
  auto document = std::make_shared<const wrenloft::platform::MarkdownDocument>(
      wrenloft::platform::parseMarkdownDocument(wrenloft::normalizedPreviewMarkdown(text)));
  wrenloft::platform::ScrollView scroll;
  scroll.resize(700, 900);
  auto* view = new wrenloft::platform::MarkdownView(scroll);
  scroll.show();
  // Lets the events of the first showing run before timing starts.
  QApplication::processEvents();
  for (auto _ : state) {
    view->setDocument(document);
    // repaint() paints at once, where update() would leave the work to a later turn of the event
    // loop and out of the measurement.
    scroll.viewport()->repaint();
  }
  // Set beside the total block count, this shows how much of the document was laid out to fill the
  // viewport.
  state.counters["laid_out_blocks"] = static_cast<double>(view->laidOutBlockCount());
  state.counters["blocks"] = static_cast<double>(document->blocks.size());
}
BENCHMARK(BM_SwapWithVisibleLayout)->Args({150'000, 1})->Args({1'000'000, 0})->Unit(benchmark::kMillisecond);

// Key press to painted in our editor, with (1) and without (0) a preview fed the typed text on
// the same turn, as the store's publish would feed it.
void BM_KeyPressWithPreview(benchmark::State& state) {
  auto& app = wrenloft::bench::app();
  (void)app;
  const auto units = static_cast<std::size_t>(state.range(0));
  const bool withPreview = state.range(1) == 1;
  auto editor = wrenloft::bench::openedAtMiddle(true, units);
  wrenloft::platform::QtMainQueue queue;
  wrenloft::platform::SteadyClock clock;
  std::unique_ptr<wrenloft::MarkdownPreviewPane> pane;
  // Kept under the pause length while it grows by one unit per key press.
  std::u16string text = generateProse(units - 100);
  if (withPreview) {
    pane = std::make_unique<wrenloft::MarkdownPreviewPane>(wrenloft::MarkdownPreviewPane::Services{queue, clock});
    pane->resize(600, 800);
    pane->show();
    wrenloft::MarkdownPreviewInputs inputs;
    inputs.markdown = text;
    pane->setInputs(inputs);
    // Runs the events already due from the first inputs, so they aren't charged to the first key
    // press.
    QApplication::processEvents();
  }
  std::vector<double> samples;
  int i = 0;
  for (auto _ : state) {
    // Every sixth press is a space. `i` has already grown when the letter is chosen, so the
    // presses go b, c, d, e, f, space, h.
    const QChar c = (i++ % 6 == 5) ? QChar(u' ') : QChar(u'a' + i % 26);
    double ms = wrenloft::bench::timeKeyPress(*editor, c).ms;
    if (pane) {
      // The preview's share is timed apart from the editor's and added to it, so the sample is the
      // sum of both. It includes the insertion into this separate copy of the text and the events
      // the new inputs set off.
      const auto t0 = std::chrono::steady_clock::now();
      text.insert(text.size() / 2, 1, static_cast<char16_t>(c.unicode()));
      // Starts from the pane's present inputs so that the markdown is the one thing that changes.
      wrenloft::MarkdownPreviewInputs inputs = pane->inputs();
      inputs.markdown = text;
      pane->setInputs(std::move(inputs));
      QApplication::processEvents();
      ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    samples.push_back(ms);
  }
  state.counters["median_ms"] = wrenloft::bench::percentile(samples, 0.5);
  state.counters["p99_ms"] = wrenloft::bench::percentile(samples, 0.99);
}
// The fixed 60 iterations bound the growth of the text: a start of 9,900 units ends at 9,960,
// still below 10,000. Raising the count past 100 would use up that margin. With so few samples,
// p99 rests on the slowest presses.
BENCHMARK(BM_KeyPressWithPreview)
    ->Args({10'000, 0})->Args({10'000, 1})
    ->Args({200'000, 0})->Args({200'000, 1})
    ->Args({1'000'000, 0})->Args({1'000'000, 1})
    ->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_HelpFileParse(benchmark::State& state) {
  wrenloft::platform::Resources resources;
  // Looked up here just to report a missing file clearly. The loop calls loadBundled with the
  // resources and file system, so each pass times that whole call rather than a parse of text
  // already in memory.
  const auto path = resources.find(wrenloft::kHelpResourceName);
  if (!path) {
    state.SkipWithError("no help file among the resources (set WRENLOFT_RESOURCES_DIR)");
    return;
  }
  for (auto _ : state) {
    auto document = wrenloft::HelpDocument::loadBundled(resources, wrenloft::platform::localFileSystem());
    benchmark::DoNotOptimize(document.topics.data());
  }
}
BENCHMARK(BM_HelpFileParse)->Unit(benchmark::kMicrosecond);

}  // namespace
