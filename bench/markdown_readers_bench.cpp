// The two Markdown readers over hostile files of a few hundred kilobytes (deep quotes, deep lists,
// nested links, images and emphasis, unclosed link openers) beside the same readers over prose of
// the same size, and beside cmark-gfm parsing the hostile text as it is, without our reading. The
// closing table gives each file's worst reader time against the prose figure. Times are the
// thread's CPU time, so a loaded machine stretches them less.
#include <benchmark/benchmark.h>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "generated_prose.h"
#include "platform/markdown/markdown_document.h"
#include "platform/print/cmark_document.h"
#include "platform/print/print_inline_markdown.h"
#include "platform/unicode/utf.h"
#include "timed_figures.h"

namespace {

using namespace wrenloft;

std::u16string repeated(std::u16string_view piece, int count) {
  std::u16string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

struct HostileFile {
  const char* name;
  std::u16string text;
};

// Each about 200 KB.
const std::vector<HostileFile>& hostileFiles() {
  static const std::vector<HostileFile> files = [] {
    std::vector<HostileFile> all;
    // The file the fuzzing found: 50,000 quote markers, then 20,000 links nested in each other.
    all.push_back({"quotes and nested links", repeated(u">", 50'000) + u" " + repeated(u"[", 20'000) + u"a" +
                                                  repeated(u"](u)", 20'000) + u"\n"});
    all.push_back({"bullets and nested links",
                   repeated(u"- ", 30'000) + repeated(u"[", 15'000) + u"a" + repeated(u"](u)", 15'000) + u"\n"});
    all.push_back({"nested links", repeated(u"[", 40'000) + u"a" + repeated(u"](u)", 40'000) + u"\n"});
    all.push_back({"nested images", repeated(u"![", 30'000) + u"a" + repeated(u"](u)", 30'000) + u"\n"});
    all.push_back({"nested emphasis", repeated(u"*_", 50'000) + u"a" + repeated(u"_*", 50'000) + u"\n"});
    all.push_back({"unclosed link openers", repeated(u"[a](", 50'000) + u"\n"});
    all.push_back({"quotes per line", repeated(repeated(u">", 2'000) + u" [a](u) *b*\n", 100)});
    return all;
  }();
  return files;
}

// An ordinary manuscript of the same size: headings, paragraphs with emphasis and links, a quote
// and a list.
const std::u16string& proseOfHostileSize() {
  static const std::u16string prose = bench::repeatedPassage(
      u"## A chapter\n\nShe opened the door and said *nothing* for a while; the rain went on. "
      u"The [letter](https://example.com/letter) lay **unopened** on the table.\n\n"
      u"> He had written it in a hurry.\n\n- the key\n- the lamp\n  - its wick\n\n",
      200'000);
  return prose;
}

const std::u16string& textFor(std::int64_t index) {
  return index < 0 ? proseOfHostileSize() : hostileFiles()[static_cast<std::size_t>(index)].text;
}

void BM_PreviewReader(benchmark::State& state) {
  const std::u16string& text = textFor(state.range(0));
  bench::timed(
      state, "preview", [&] { benchmark::DoNotOptimize(platform::parseMarkdownDocument(text).blocks.size()); },
      bench::threadCpuMilliseconds);
}

void BM_InlineReader(benchmark::State& state) {
  const std::u16string& text = textFor(state.range(0));
  bench::timed(
      state, "inline", [&] { benchmark::DoNotOptimize(platform::parseInlineMarkdown(text)); },
      bench::threadCpuMilliseconds);
}

// cmark-gfm with the preview's extensions, over the text as it is.
void BM_CmarkAlone(benchmark::State& state) {
  const std::string utf8 = platform::utf16ToUtf8(textFor(state.range(0)));
  platform::ensureCmarkExtensionsRegistered();
  bench::timed(
      state, "cmark",
      [&] {
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
        for (const char* name : {"table", "strikethrough", "autolink", "tasklist", "tagfilter"}) {
          cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
        }
        cmark_parser_feed(parser, utf8.data(), utf8.size());
        cmark_node* root = cmark_parser_finish(parser);
        cmark_node_free(root);
        cmark_parser_free(parser);
      },
      bench::threadCpuMilliseconds);
}

void fileArguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(-1);
  for (std::size_t i = 0; i < hostileFiles().size(); ++i) benchmark->Arg(static_cast<std::int64_t>(i));
}

BENCHMARK(BM_PreviewReader)->Apply(fileArguments)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InlineReader)->Apply(fileArguments)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmarkAlone)->Apply(fileArguments)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto& figures = bench::figures();
  const double prose = std::max(figures[{"preview", -1}], figures[{"inline", -1}]);
  std::printf("\nReader CPU times (ms, mean of 3) of about 200 KB; the prose of the same size: preview %.1f, inline %.1f\n",
              figures[{"preview", -1}], figures[{"inline", -1}]);
  std::printf("%-26s %9s %9s %9s %9s %12s\n", "file", "KB", "preview", "inline", "cmark", "worst/prose");
  double worst = 0;
  for (std::size_t i = 0; i < hostileFiles().size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const double preview = figures[{"preview", index}];
    const double inlineReader = figures[{"inline", index}];
    const double cmark = figures[{"cmark", index}];
    const double slower = std::max(preview, inlineReader);
    worst = std::max(worst, slower);
    std::printf("%-26s %9.0f %9.1f %9.1f %9.1f %12.1f\n", hostileFiles()[i].name,
                static_cast<double>(platform::utf16ToUtf8(hostileFiles()[i].text).size()) / 1000.0, preview,
                inlineReader, cmark, prose > 0 ? slower / prose : 0.0);
  }
  std::printf("worst hostile parse: %.1f ms\n", worst);
}
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
