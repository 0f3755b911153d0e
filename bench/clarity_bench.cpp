// Name drift and clarity signals over a generated chapter section (12,000 UTF-16 units) and a
// generated novel (500,000 units). Both passes should be linear in the text: the per-unit time
// ("per_unit", seconds per UTF-16 unit) should hold between the two sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/notes/name_drift_text.h"
#include "review/rules/notes/proofread_notes.h"

namespace {

using namespace wrenloft;

constexpr std::int64_t kSectionUnits = 12'000;
constexpr std::int64_t kNovelUnits = 500'000;

// Prose from a fixed seed with what the name and clarity passes look at: recurring names with a
// few drifting spellings, two-word names, honorifics, dialogue with quoted commands, signage,
// capitalised sentence openers, props, pronouns, actions and scene cues.
std::u16string generatedProse(std::int64_t targetUnits) {
  static const std::vector<std::u16string_view> names = {
      u"Tobin", u"Tobin", u"Tobin", u"Tobyn", u"Ilse",  u"Ilse",   u"Varn",   u"Varne", u"Marlow",
      u"Marlowe", u"Orrin", u"Orin", u"Perrin", u"Catherine", u"Katherine", u"Quay", u"Harbor",
      u"Greyhaven", u"Grayhaven", u"Tobin\u2019s", u"Ilse's"};
  static const std::vector<std::u16string_view> openers = {
      u"The",  u"Then", u"Still", u"After", u"When", u"She", u"He", u"They", u"Maybe", u"Later"};
  static const std::vector<std::u16string_view> words = {
      u"grabbed", u"the",   u"coffee",  u"and",    u"held",   u"umbrella", u"while",  u"she",
      u"watched", u"him",   u"across",  u"window", u"because", u"rain",    u"kept",   u"falling",
      u"slightly", u"just", u"really",  u"door",   u"lamp",   u"into",     u"his",    u"hands",
      u"looked",  u"then",  u"phone",   u"said",   u"nodded", u"over",     u"her",    u"they",
      u"caf\u00e9", u"don't", u"it's", u"station", u"ticket", u"morning",  u"clock",  u"parade"};
  static const std::vector<std::u16string_view> asides = {
      u" Tobin Vale came in.", u" Mr Tobin Vale left.", u" The sign said EXIT.",
      u" \u201CWait here,\u201D Ilse said.", u" The label read \u201CHarbor Supply\u201D in red.",
      u" Tobin, Ilse, Varn.", u" Fix the typo in Tobyn later.", u" It was at Taco Bell again."};
  std::mt19937 random(20240611u);
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // A cast and a map that grow with the book: several hundred invented names, a few used often.
  static const std::vector<std::u16string_view> syllables = {u"ar", u"bel", u"cor", u"dan", u"el",
                                                             u"fen", u"gar", u"hal", u"is", u"jor",
                                                             u"kel", u"lin", u"mor", u"nes", u"or"};
  std::vector<std::u16string> invented;
  for (std::size_t i = 0; i < static_cast<std::size_t>(targetUnits / 600) + 20; ++i) {
    std::u16string name(syllables[pick(syllables.size())]);
    name += syllables[pick(syllables.size())];
    if (pick(2) == 0) name += syllables[pick(syllables.size())];
    name[0] = static_cast<char16_t>(name[0] - u'a' + u'A');
    invented.push_back(std::move(name));
  }
  const auto someName = [&]() -> std::u16string {
    if (pick(2) == 0) return std::u16string(names[pick(names.size())]);
    // Earlier names come up more often than later ones.
    return invented[pick(1 + pick(invented.size()))];
  };

  std::u16string text;
  text.reserve(static_cast<std::size_t>(targetUnits) + 512);
  while (static_cast<std::int64_t>(text.size()) < targetUnits) {
    const std::size_t sentences = 2 + pick(5);
    for (std::size_t s = 0; s < sentences; ++s) {
      const bool dialogue = pick(5) == 0;
      if (dialogue) text += u"\u201C";
      if (pick(3) == 0) {
        text += someName();
      } else {
        text += openers[pick(openers.size())];
        if (pick(4) == 0) text += u' ' + someName();
      }
      const std::size_t length = 6 + pick(16);
      for (std::size_t w = 0; w < length; ++w) {
        text += u' ';
        if (pick(9) == 0) text += someName();
        else text += words[pick(words.size())];
        if (pick(12) == 0) text += u',';
      }
      text += dialogue ? u",\u201D Tobin said." : u".";
      if (pick(10) == 0) text += asides[pick(asides.size())];
      text += u' ';
    }
    text += u"\n\n";
  }
  return text;
}

const std::u16string& prose(std::int64_t units) {
  static const std::u16string section = generatedProse(kSectionUnits);
  static const std::u16string novel = generatedProse(kNovelUnits);
  return units <= kSectionUnits ? section : novel;
}

void reportPerUnit(benchmark::State& state, std::size_t units) {
  state.counters["units"] = static_cast<double>(units);
  state.counters["per_unit"] = benchmark::Counter(static_cast<double>(units),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// The whole text's name forms, as the name-consistency rule counts them over the reviewed text.
void BM_NameFormCounts(benchmark::State& state) {
  const std::u16string& text = prose(state.range(0));
  std::size_t forms = 0;
  for (auto _ : state) {
    const NameDriftText indexed(text);
    forms = indexed.nameFormCounts({}, true, false).size();
    benchmark::DoNotOptimize(forms);
  }
  state.counters["forms"] = static_cast<double>(forms);
  reportPerUnit(state, text.size());
}
BENCHMARK(BM_NameFormCounts)->Arg(kSectionUnits)->Arg(kNovelUnits)->Unit(benchmark::kMillisecond);

// The window pass: forms beside an action or speech verb, one stretch excluded.
void BM_NameFormCountsWithVerbContext(benchmark::State& state) {
  const std::u16string& text = prose(state.range(0));
  const platform::Range16 excluded{static_cast<std::int64_t>(text.size() / 2), 2'000};
  for (auto _ : state) {
    const NameDriftText indexed(text);
    benchmark::DoNotOptimize(indexed.nameFormCounts(excluded, false, true));
  }
  reportPerUnit(state, text.size());
}
BENCHMARK(BM_NameFormCountsWithVerbContext)->Arg(kSectionUnits)->Arg(kNovelUnits)->Unit(benchmark::kMillisecond);

// Clarity signals for every paragraph, as the Flow notes walk a section, then the text as one passage.
void BM_ClaritySignalsPerParagraph(benchmark::State& state) {
  const std::u16string& text = prose(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(u'\n', start);
      if (end == std::u16string::npos) end = text.size();
      found += ClaritySignalEngine::signals(std::u16string_view(text).substr(start, end - start),
                                            static_cast<std::int64_t>(start), WritingReviewMode::strict,
                                            LineEditScope::selection)
                   .size();
      start = end + 1;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["signals"] = static_cast<double>(found);
  reportPerUnit(state, text.size());
}
BENCHMARK(BM_ClaritySignalsPerParagraph)->Arg(kSectionUnits)->Arg(kNovelUnits)->Unit(benchmark::kMillisecond);

void BM_ClaritySignalsWholeText(benchmark::State& state) {
  const std::u16string& text = prose(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ClaritySignalEngine::signals(text, 0, WritingReviewMode::strict, LineEditScope::selection));
  }
  reportPerUnit(state, text.size());
}
BENCHMARK(BM_ClaritySignalsWholeText)->Arg(kSectionUnits)->Arg(kNovelUnits)->Unit(benchmark::kMillisecond);

// Proofread notes over the whole text, the spelling-talk gate open ("Pick one" in the last line).
void BM_ProofreadNotes(benchmark::State& state) {
  const std::u16string text = prose(state.range(0)) + u"Tobin or Tobyn? Pick one.";
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProofreadEngine::proofreadNotes(text, 0, WritingReviewMode::strict));
  }
  reportPerUnit(state, text.size());
}
BENCHMARK(BM_ProofreadNotes)->Arg(kSectionUnits)->Arg(kNovelUnits)->Unit(benchmark::kMillisecond);

}  // namespace
