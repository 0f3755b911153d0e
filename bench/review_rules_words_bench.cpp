// The Proofread word rules over one chapter section of 12,000 UTF-16 units, the largest target
// Proofread reviews. The pass runs on the main thread after a short pause in typing, so it must
// stay far below one frame (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "review/rules/words/apostrophe_rules.h"
#include "review/rules/words/doubled_words.h"
#include "review/rules/words/missing_to_rules.h"
#include "review/rules/words/misspelling_rule.h"
#include "review/rules/words/regex_word_rules.h"
#include "review/rules/words/word_cleanup_rules.h"
#include "review/rules/words/word_rule_matching.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kSectionUnits = 12000;

// Prose from a fixed seed: narration and dialogue, some emphasis, and slips of the kinds the
// rules look for, one in every `slipEvery` words.
std::u16string chapterSection(const std::vector<std::u16string>& words, std::size_t slipEvery) {
  static const std::vector<std::u16string> slips = {
      u"dont",          u"could of",      u"teh",          u"the the",      u"trying get",
      u"your not",      u"its attached",  u"dogs leash",   u"alot",         u"twenty one",
      u"way to close",  u"there going",   u"can not",      u"apart of the crew", u"about answer",
      u"my sister car", u"everyones badge", u"started beginning to", u"expected the lid open"};
  std::mt19937 random(1207u);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::u16string text;
  while (text.size() < kSectionUnits) {
    const std::size_t sentences = 2 + pick(5);
    for (std::size_t s = 0; s < sentences; ++s) {
      const bool dialogue = pick(4) == 0;
      if (dialogue) text += u"\u201C";
      const std::size_t length = 6 + pick(14);
      for (std::size_t w = 0; w < length; ++w) {
        if (w > 0) text += pick(12) == 0 ? u", " : u" ";
        if (pick(slipEvery) == 0) {
          text += slips[pick(slips.size())];
        } else if (pick(50) == 0) {
          text += u"*" + words[pick(words.size())] + u"*";
        } else {
          text += words[pick(words.size())];
        }
      }
      text += dialogue ? u".\u201D she said. " : u". ";
    }
    text += u"\n\n";
  }
  text.resize(kSectionUnits);
  return text;
}

// A first draft: ordinary words (the rules' lead words among them at their usual rate) and a
// slip every 300 words or so.
const std::u16string& draftSection() {
  static const std::u16string text = chapterSection(
      {u"the",    u"a",      u"and",    u"to",      u"of",     u"was",    u"she",    u"he",
       u"it",     u"her",    u"his",    u"that",    u"in",     u"on",     u"with",   u"for",
       u"at",     u"as",     u"but",    u"had",     u"they",   u"door",   u"room",   u"light",
       u"rain",   u"window", u"table",  u"letter",  u"harbor", u"boat",   u"night",  u"morning",
       u"walked", u"opened", u"looked", u"turned",  u"said",   u"asked",  u"kept",   u"waited",
       u"quiet",  u"long",   u"cold",   u"small",   u"old",    u"nothing", u"again", u"still",
       u"there",  u"could",  u"would",  u"about",   u"its",    u"way",    u"going",  u"started",
       u"tried",  u"into",   u"out",    u"over",    u"Mara",   u"Tobin",  u"caf\u00e9", u"don't",
       u"it's",   u"before", u"after",  u"never",   u"only",   u"while",  u"through", u"against"},
      300);
  return text;
}

// The worst case: the rules' lead words make up a third of the text and a slip comes every 40
// words, so nearly every pattern has places to try.
const std::u16string& denseSection() {
  static const std::u16string text = chapterSection(
      {u"the",   u"door",    u"was",   u"open",   u"and",    u"she",    u"walked", u"into",
       u"a",     u"room",    u"full",  u"of",     u"quiet",  u"light",  u"he",     u"said",
       u"nothing", u"for",   u"long",  u"while",  u"outside", u"rain",  u"kept",   u"falling",
       u"Mara",  u"Tobin",   u"harbor", u"letters", u"trying", u"to",   u"about",  u"way",
       u"there", u"started", u"could", u"your",   u"its",    u"apart",  u"twenty", u"expected"},
      40);
  return text;
}

const std::u16string& section() { return denseSection(); }

const std::u16string& sectionFor(const benchmark::State& state) {
  return state.range(0) == 0 ? draftSection() : denseSection();
}

void BM_WordCleanupPass(benchmark::State& state) {
  const std::u16string& text = sectionFor(state);
  std::size_t cards = 0;
  for (auto _ : state) {
    auto found = ProofreadEngine::wordCleanupSuggestions(text, 0, WritingReviewMode::strict);
    cards = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["cards"] = static_cast<double>(cards);
}
// Argument 0: a first draft; 1: the dense worst case.
BENCHMARK(BM_WordCleanupPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WordChecksForPunctuationPass(benchmark::State& state) {
  const std::u16string& text = sectionFor(state);
  std::size_t cards = 0;
  for (auto _ : state) {
    auto found = ProofreadEngine::wordChecksForPunctuationPass(text, 0);
    cards = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_WordChecksForPunctuationPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each rule alone over the dense section, to show where the pass spends its time.
using Rule = std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t);

template <Rule rule>
void BM_WordRule(benchmark::State& state) {
  const std::u16string& text = section();
  for (auto _ : state) {
    auto found = rule(text, 0);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_WordRule<ProofreadEngine::apostropheSuggestions>)->Name("BM_WordRule/apostrophes")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordRule<ProofreadEngine::missingToSuggestions>)->Name("BM_WordRule/missingTo")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordRule<WordCleanupRules::suggestions>)->Name("BM_WordRule/patternRules")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordRule<WordCleanupRules::misspellingSuggestions>)->Name("BM_WordRule/misspellings")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordRule<WordCleanupRules::doubledWordSuggestions>)->Name("BM_WordRule/doubledWords")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordRule<WordCleanupRules::collapsedRepeatSuggestions>)->Name("BM_WordRule/collapsedRepeats")->Unit(benchmark::kMicrosecond);

// Every word rule over one shared target of the dense section, trying patterns only where their
// lead words begin (argument 0) against the plain scan of every location (argument 1).
void BM_AllWordRules(benchmark::State& state) {
  using SharedRule = std::vector<WritingReviewSuggestion> (*)(const WordRuleMatching::WordTarget&);
  static constexpr SharedRule kRules[] = {
      ProofreadEngine::apostropheSuggestions,           ProofreadEngine::missingToSuggestions,
      WordCleanupRules::suggestions,                    WordCleanupRules::misspellingSuggestions,
      WordCleanupRules::doubledFunctionWordSuggestions, WordCleanupRules::doubledWordSuggestions,
      WordCleanupRules::collapsedRepeatSuggestions};
  const auto scan = state.range(0) == 0 ? WordRuleMatching::MatchScan::leadWords
                                        : WordRuleMatching::MatchScan::everyLocation;
  const std::u16string& text = denseSection();
  for (auto _ : state) {
    const WordRuleMatching::WordTarget target(text, 0, scan);
    for (SharedRule rule : kRules) {
      auto found = rule(target);
      benchmark::DoNotOptimize(found.data());
    }
  }
}
BENCHMARK(BM_AllWordRules)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The word index the rules of one pass share.
void BM_LeadWordIndex(benchmark::State& state) {
  const std::u16string& text = section();
  for (auto _ : state) {
    WordRuleMatching::LeadWords index(text);
    benchmark::DoNotOptimize(&index);
  }
}
BENCHMARK(BM_LeadWordIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
