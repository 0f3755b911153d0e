// Throughput of the text helpers over a long document and of regex runs over a paragraph the way
// the review rules use them, each beside the plain ICU loop it wraps.
#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <vector>

#include "generated_prose.h"
#include "platform/unicode/fold.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/normalize.h"
#include "platform/unicode/regex.h"
#include "platform/unicode/utf.h"
#include "platform/unicode/words.h"

namespace {

using namespace wrenloft::platform;

// The text is built on the first call and then lives until the program ends. Every benchmark reads
// this same string, and paragraph() and the ICU aliases below point into its storage without
// copying it.
const std::u16string& document() {
  static const std::u16string text = [] {
    // The curly quotes and dashes take three bytes each in UTF-8 and the accented letters take
    // more than one, so the converters cannot stay on an ASCII path for long. The closing pair of
    // line feeds gives the line benchmark an empty line after each passage.
    const std::u16string paragraph =
        u"She didn’t look back — not once. The café on Rue de l’Église was “closed”, "
        u"so they walked on, talking about résumés and 2024’s plans.\n\n";
    return wrenloft::bench::repeatedPassage(paragraph, 1'000'000);
  }();
  return text;
}

// Turns a run into a rate of UTF-16 units: 10 iterations over 1,000,000 units are reported as
// 10,000,000 items. Call it after the timing loop, when state.iterations() holds the full number
// of rounds.
void setUnits(benchmark::State& state, size_t units) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * units));
  state.counters["units"] = static_cast<double>(units);
}

void BM_Utf16ToUtf8(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(utf16ToUtf8(document()));
  setUnits(state, document().size());
}
BENCHMARK(BM_Utf16ToUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToUtf16Strict(benchmark::State& state) {
  // Encoded once before the loop, so only the decoding is timed. The rate is still given in UTF-16
  // units, not bytes, which keeps it comparable with the opposite conversion.
  const std::string utf8 = utf16ToUtf8(document());
  for (auto _ : state) benchmark::DoNotOptimize(utf8ToUtf16(utf8));
  setUnits(state, document().size());
}
BENCHMARK(BM_Utf8ToUtf16Strict)->Unit(benchmark::kMillisecond);

void BM_GraphemeCount(benchmark::State& state) {
  size_t count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(count = graphemeCount(document()));
  state.counters["characters"] = static_cast<double>(count);
  setUnits(state, document().size());
}
BENCHMARK(BM_GraphemeCount)->Unit(benchmark::kMillisecond);

// The peer: ICU's character iterator over every boundary.
void BM_GraphemeCountPlainIcu(benchmark::State& state) {
  // ICU calls do nothing when handed a status that already holds a failure, so it has to start as
  // U_ZERO_ERROR.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> iterator(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // This constructor aliases the text instead of copying it; the buffer must outlive the string,
  // which the static document does.
  const icu::UnicodeString input(false, document().data(), static_cast<int32_t>(document().size()));
  size_t count = 0;
  for (auto _ : state) {
    iterator->setText(input);
    count = 0;
    // first() stands on boundary 0 and is not counted; each next() that succeeds closes one
    // character. A letter, its combining accent and another letter have boundaries 0, 2 and 3, so
    // the count is 2.
    for (iterator->first(); iterator->next() != icu::BreakIterator::DONE;) ++count;
    benchmark::DoNotOptimize(count);
  }
  state.counters["characters"] = static_cast<double>(count);
  setUnits(state, document().size());
}
BENCHMARK(BM_GraphemeCountPlainIcu)->Unit(benchmark::kMillisecond);

void BM_WordCount(benchmark::State& state) {
  size_t count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(count = wordCount(document()));
  state.counters["words"] = static_cast<double>(count);
  setUnits(state, document().size());
}
BENCHMARK(BM_WordCount)->Unit(benchmark::kMillisecond);

void BM_LineEnumeration(benchmark::State& state) {
  size_t count = 0;
  for (auto _ : state) {
    count = 0;
    // The callback answers true for every line, since the count is at least 1 once incremented.
    forEachLine(document(), [&](const LineBounds&) { return ++count > 0; });
    benchmark::DoNotOptimize(count);
  }
  setUnits(state, document().size());
}
BENCHMARK(BM_LineEnumeration)->Unit(benchmark::kMillisecond);

void BM_NfcOfNfcText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nfc(document()));
  setUnits(state, document().size());
}
BENCHMARK(BM_NfcOfNfcText)->Unit(benchmark::kMillisecond);

void BM_FoldedSearch(benchmark::State& state) {
  size_t hits = 0;
  // The needle is in capitals without an accent while the passage has “Église”, so there are hits
  // only if the fold ignores both case and accents.
  for (auto _ : state) benchmark::DoNotOptimize(hits = foldedRanges(document(), u"EGLISE").size());
  state.counters["hits"] = static_cast<double>(hits);
  setUnits(state, document().size());
}
BENCHMARK(BM_FoldedSearch)->Unit(benchmark::kMillisecond);

void BM_RegexWordsOverDocument(benchmark::State& state) {
  // A match starts at a letter and runs on over letters, marks and apostrophes: “didn’t” is one
  // match, while “2024’s” yields only the “s”. Compiling happens before the loop and is not timed.
  const Regex words = *Regex::tryCompile(u"\\p{L}[\\p{L}\\p{M}'’]*");
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    words.forEachMatch(document(), kEntireText, [&](const RegexMatch&) { return ++hits > 0; });
  }
  state.counters["matches"] = static_cast<double>(hits);
  setUnits(state, document().size());
}
BENCHMARK(BM_RegexWordsOverDocument)->Unit(benchmark::kMillisecond);

// A review pass: many small patterns, each run over one paragraph-sized text.
const std::vector<std::u16string>& reviewPatterns() {
  static const std::vector<std::u16string> patterns = [] {
    std::vector<std::u16string> out;
    const std::u16string shapes[] = {u"\\b(?i)very\\s+\\w+", u",\\s*(and|but|so)\\s", u"\\s{2,}", u"[.!?]\\s+\\p{Ll}",
                                     u"“[^”]*”", u"\\b(\\w+)\\s+\\1\\b", u"(?i)\\b(suddenly|really|just)\\b",
                                     u"—\\s|\\s—", u"\\d+%"};
    // Nine shapes are cycled to reach 200 patterns: 22 full rounds make 198, and the last two
    // entries repeat the first two shapes.
    for (int i = 0; i < 200; ++i) out.push_back(shapes[i % std::size(shapes)]);
    return out;
  }();
  return patterns;
}

std::u16string_view paragraph() { return std::u16string_view(document()).substr(0, 2000); }

void BM_ReviewPassPerCallMatchers(benchmark::State& state) {
  std::vector<Regex> compiled;
  for (const auto& p : reviewPatterns()) compiled.push_back(*Regex::tryCompile(p));
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Regex& regex : compiled) hits += regex.matches(paragraph()).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["patterns"] = static_cast<double>(compiled.size());
  state.counters["matches"] = static_cast<double>(hits);
}
BENCHMARK(BM_ReviewPassPerCallMatchers)->Unit(benchmark::kMicrosecond);

// The peer: one reused ICU matcher per pattern, no time limit, no result records.
void BM_ReviewPassReusedIcuMatchers(benchmark::State& state) {
  std::vector<std::unique_ptr<icu::RegexMatcher>> matchers;
  for (const auto& p : reviewPatterns()) {
    UErrorCode status = U_ZERO_ERROR;
    matchers.emplace_back(new icu::RegexMatcher(icu::UnicodeString(p.data(), static_cast<int32_t>(p.size())), 0, status));
  }
  const std::u16string_view text = paragraph();
  // reset() keeps a reference to this string rather than a copy, so it is made once here and stays
  // alive through the whole loop.
  const icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (auto& matcher : matchers) {
      // find() carries on from the previous match, so each round has to put the matcher back at
      // the start of the text.
      matcher->reset(input);
      while (matcher->find()) ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["patterns"] = static_cast<double>(matchers.size());
  state.counters["matches"] = static_cast<double>(hits);
}
BENCHMARK(BM_ReviewPassReusedIcuMatchers)->Unit(benchmark::kMicrosecond);

}  // namespace
