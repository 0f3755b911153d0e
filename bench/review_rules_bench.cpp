// Protected Markdown and ASCII word scanning over a generated Markdown novel, at 100 KB and at
// 1 MB: both should be linear in the text, so the per-byte rate should hold between the sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "review/rules/text/ascii_words.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/quote_scanning.h"

namespace {

using namespace wrenloft;

// A Markdown novel from a fixed seed: headings, dialogue, emphasis, code spans, links, fenced
// and indented code, comment lines and some accented words, in proportions a draft might have.
std::u16string generatedNovel(std::size_t targetUnits) {
  static const std::vector<std::u16string> words = {
      u"the",    u"door",   u"was",     u"open",   u"and",    u"she",     u"walked", u"into",
      u"a",      u"room",   u"full",    u"of",     u"quiet",  u"light",   u"he",     u"said",
      u"nothing", u"for",   u"long",    u"while",  u"outside", u"rain",   u"kept",   u"falling",
      u"caf\u00e9", u"na\u00efve", u"don't", u"it's", u"Mara",  u"Tobin",  u"harbor", u"letters"};
  std::mt19937 random(20240611u);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::u16string text;
  text.reserve(targetUnits + 256);
  int chapter = 1;
  while (text.size() < targetUnits) {
    if (pick(40) == 0) {
      text += u"# Chapter " + std::u16string(1, static_cast<char16_t>(u'0' + chapter++ % 10)) + u"\n\n";
    }
    const std::size_t kind = pick(30);
    if (kind == 0) {
      text += u"```\nlet draft = load(\"chapter\")\nprint(draft.count)\n```\n\n";
      continue;
    }
    if (kind == 1) {
      text += u"%% note to self: check the timeline\n\n";
      continue;
    }
    if (kind == 2) {
      text += u"    an indented line kept as code\n\n";
      continue;
    }
    const std::size_t sentences = 2 + pick(5);
    for (std::size_t s = 0; s < sentences; ++s) {
      const bool dialogue = pick(4) == 0;
      if (dialogue) text += u"\u201C";
      const std::size_t length = 6 + pick(14);
      for (std::size_t w = 0; w < length; ++w) {
        if (w > 0) text += u' ';
        const std::u16string& word = words[pick(words.size())];
        switch (pick(60)) {
          case 0: text += u"*" + word + u"*"; break;
          case 1: text += u"_" + word + u"_"; break;
          case 2: text += u"**" + word + u"**"; break;
          case 3: text += u"`" + word + u"`"; break;
          case 4: text += u"[" + word + u"](https://example.com/" + word + u")"; break;
          default: text += word;
        }
      }
      text += dialogue ? u".\u201D she said. " : u". ";
    }
    text += u"\n\n";
  }
  return text;
}

const std::u16string& novel(std::int64_t units) {
  static const std::u16string hundredKB = generatedNovel(100 * 1024 / 2);
  static const std::u16string oneMB = generatedNovel(1024 * 1024 / 2);
  return units < 1024 * 1024 / 2 ? hundredKB : oneMB;
}

void BM_MarkdownProtectedRanges(benchmark::State& state) {
  const std::u16string& text = novel(state.range(0));
  std::size_t ranges = 0;
  for (auto _ : state) {
    auto found = markdownProtectedRanges(text);
    ranges = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
  state.counters["ranges"] = static_cast<double>(ranges);
}
BENCHMARK(BM_MarkdownProtectedRanges)->Arg(100 * 1024 / 2)->Arg(1024 * 1024 / 2)->Unit(benchmark::kMillisecond);

// Every word from the start to the end with nextASCIIWord, then back with previousASCIIWord.
void BM_ASCIIWordScanning(benchmark::State& state) {
  const std::u16string& text = novel(state.range(0));
  std::size_t words = 0;
  for (auto _ : state) {
    words = 0;
    std::int64_t position = 0;
    while (auto span = nextASCIIWordSpan(position, text)) {
      ++words;
      position = span->end;
    }
    position = static_cast<std::int64_t>(text.size());
    while (auto span = previousASCIIWordSpan(position, text)) {
      ++words;
      position = span->start;
    }
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2 * 2));
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ASCIIWordScanning)->Arg(100 * 1024 / 2)->Arg(1024 * 1024 / 2)->Unit(benchmark::kMillisecond);

// The quote scan of the "Add closing quote" rule, which skips protected Markdown as it goes.
void BM_LastUnclosedQuoteLocation(benchmark::State& state) {
  const std::u16string& text = novel(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuoteScanning::lastUnclosedQuoteLocation(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_LastUnclosedQuoteLocation)->Arg(100 * 1024 / 2)->Arg(1024 * 1024 / 2)->Unit(benchmark::kMillisecond);

}  // namespace
