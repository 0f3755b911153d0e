// The quote, dialogue and question rules of the punctuation pass over a 12,000-unit section of
// dialogue-heavy fiction (fixed seed): the whole set with the pass's filter, de-duplication and
// order, then each rule on its own so that the costly ones stand out. Goal: the whole set well
// under 10 ms, since the rest of the pass shares that budget.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "review/rules/pass/quote_dialogue_rule_set.h"
#include "review/rules/quotes/punctuation_post_filter.h"

namespace {

using namespace wrenloft;

// Paragraphs of speech, tags, beats and narration, with the slips the rules look for mixed in
// at about the rate a first draft has them.
std::u16string dialogueSection(std::size_t targetUnits) {
  // Entries carry no closing punctuation, since the loop below adds it; some have a slip inside,
  // such as the lower-case word after "Stop."
  static const std::vector<std::u16string> speech = {u"Where are you going",
                                                     u"I don't know",
                                                     u"Come here Petra",
                                                     u"We leave at dawn",
                                                     u"Did you lock the door",
                                                     u"It has mud on the hem",
                                                     u"Okay yes",
                                                     u"Stop. you're scaring me",
                                                     u"What are you doing",
                                                     u"You saw it, didn't you",
                                                     u"Wait",
                                                     u"Fine",
                                                     u"Tell me why",
                                                     u"The sign said OPEN",
                                                     u"Maybe later",
                                                     u"No it didn\u2019t"};
  static const std::vector<std::u16string> tags = {
      u"she said",     u"he asked",  u"Petra whispered", u"Oskar replied",
      u"she shrugged", u"he nodded", u"they called",     u"Mara asked"};
  // These are whole sentences with their own end marks, appended as they stand; one holds a
  // closing quote that has no opening partner.
  static const std::vector<std::u16string> narration = {
      u"The rain kept falling on the harbor roofs.",
      u"She wondered why the door was open?",
      u"He looked at the door for a long moment.",
      u"Petras phone buzzed on the table.",
      u"The screen said ERROR 404, try again.",
      u"Where did you go.",
      u"Nobody moved for a while, and the kettle ticked as it cooled.",
      u"She nodded.\u201D He checked the lock.",
      u"The status said \u201COffline\u201D but the light stayed green."};
  // The empty entry yields speech with no end mark, such as “Wait” she said.
  static const std::vector<std::u16string> endings = {u",", u".", u"?", u"!", u"", u"\u2026"};
  // The constant seed gives the same sequence of draws on every run, which keeps timings and card
  // counts comparable between runs.
  std::mt19937 random(20260611u);
  // Returns a reference into one of the static lists, which must not be empty because of the
  // modulo. Each call advances the shared generator, so an added or removed draw changes all the
  // text after it.
  auto pick = [&](const std::vector<std::u16string>& list) -> const std::u16string& {
    return list[random() % list.size()];
  };
  std::u16string text;
  text.reserve(targetUnits + 256);
  // The size is tested before a piece is added and pieces are never cut, so the text ends at or
  // slightly above the target; the extra 256 units reserved leave room for that.
  while (text.size() < targetUnits) {
    const unsigned kind = random() % 6;
    // Of six kinds, 0 to 2 put the speech before its tag, 3 puts the tag first, and 4 and 5 are
    // narration: roughly a half, a sixth and a third of the pieces.
    if (kind < 3) {
      text += u"\u201C" + pick(speech) + pick(endings) + u"\u201D " + pick(tags) + u".";
    } else if (kind == 3) {
      // The tag-first form draws no ending and always closes with a full stop inside the quote, as
      // in: he asked, “Fine.”
      text += pick(tags) + u", \u201C" + pick(speech) + u".\u201D";
    } else {
      text += pick(narration);
    }
    // About one piece in three ends its paragraph; the others run on after a space, so speech and
    // narration often share a paragraph.
    text += random() % 3 == 0 ? u"\n\n" : u" ";
  }
  return text;
}

const std::u16string& section() {
  // Built on the first call and then shared, so every benchmark here reads the same text and none
  // pays for generating it within its loop.
  static const std::u16string text = dialogueSection(12000);
  return text;
}

void BM_WholeSetWithFilter(benchmark::State& state) {
  const std::u16string& text = section();
  std::size_t cards = 0;
  for (auto _ : state) {
    // The scan is built inside the loop, so its cost is part of the whole set's figure.
    const ProofreadRuleScan scan(text, 0);
    std::vector<WritingReviewSuggestion> all =
        ProofreadEngine::collectQuoteAndDialogueSuggestions(scan);
    // The finishing step takes over the collected list and returns the final one, so the card
    // count below is of what remains after it.
    all = ProofreadEngine::finishPunctuationPass(std::move(all), text, 0);
    cards = all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["units"] = static_cast<double>(text.size());
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_WholeSetWithFilter)->Unit(benchmark::kMillisecond);

void BM_OneRule(benchmark::State& state, std::size_t index) {
  const std::u16string& text = section();
  const ProofreadEngine::NamedPunctuationRule& rule =
      ProofreadEngine::quoteAndDialogueRules()[index];
  for (auto _ : state) {
    // Each rule gets its own scan, so every figure includes building one; adding up the single
    // rules therefore counts that cost once per rule, while the whole set pays it once.
    const ProofreadRuleScan scan(text, 0);
    benchmark::DoNotOptimize(rule.run(scan));
  }
}

// Initialising this constant runs the registration before main, so the benchmarks exist by the
// time the runner looks for them. The list comes from the rule set itself, so a new rule gets its
// own benchmark without an edit here, and each index passed on is within range.
const bool registered = [] {
  const auto rules = ProofreadEngine::quoteAndDialogueRules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    benchmark::RegisterBenchmark(("BM_OneRule/" + std::string(rules[i].name)).c_str(), BM_OneRule,
                                 i)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
