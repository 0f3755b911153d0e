// The Proofread word rules over one chapter section of 12,000 UTF-16 units, the largest target
// Proofread reviews. The pass runs on the main thread after a short pause in typing, so it must
// stay far below one frame (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "review/rules/apostrophe_rules.h"
#include "review/rules/doubled_words.h"
#include "review/rules/misspelling_rule.h"
#include "review/rules/missing_to_rules.h"
#include "review/rules/regex_word_rules.h"
#include "review/rules/word_cleanup_rules.h"
#include "review/rules/word_rule_matching.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kSectionUnits = 12000;

// Draft prose from a fixed seed: narration and dialogue with the slips the rules look for
// sprinkled in at about the rate a fast first draft has them, plus some Markdown.
std::u16string chapterSection() {
  static const std::vector<std::u16string> words = {
      u"the",   u"door",    u"was",   u"open",   u"and",    u"she",    u"walked", u"into",
      u"a",     u"room",    u"full",  u"of",     u"quiet",  u"light",  u"he",     u"said",
      u"nothing", u"for",   u"long",  u"while",  u"outside", u"rain",  u"kept",   u"falling",
      u"Mara",  u"Tobin",   u"harbor", u"letters", u"trying", u"to",   u"about",  u"way",
      u"there", u"started", u"could", u"your",   u"its",    u"apart",  u"twenty", u"expected"};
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
        if (w > 0) text += u' ';
        if (pick(40) == 0) {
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

const std::u16string& section() {
  static const std::u16string text = chapterSection();
  return text;
}

void BM_WordCleanupPass(benchmark::State& state) {
  const std::u16string& text = section();
  std::size_t cards = 0;
  for (auto _ : state) {
    auto found = ProofreadEngine::wordCleanupSuggestions(text, 0, WritingReviewMode::strict);
    cards = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_WordCleanupPass)->Unit(benchmark::kMillisecond);

void BM_WordChecksForPunctuationPass(benchmark::State& state) {
  const std::u16string& text = section();
  std::size_t cards = 0;
  for (auto _ : state) {
    auto found = ProofreadEngine::wordChecksForPunctuationPass(text, 0);
    cards = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_WordChecksForPunctuationPass)->Unit(benchmark::kMillisecond);

// Each rule alone, to show where the pass spends its time.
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

// The word index every rule builds once per call.
void BM_LeadWordIndex(benchmark::State& state) {
  const std::u16string& text = section();
  for (auto _ : state) {
    WordRuleMatching::LeadWords index(text);
    benchmark::DoNotOptimize(&index);
  }
}
BENCHMARK(BM_LeadWordIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
