/*
 * Turns the Repeats pane's controls into changes of the store and of the editor's selection. An
 * entry is found by id in the stored report; its current occurrence comes from an index kept
 * beside the report and clamped when read, so the index survives a report with fewer occurrences.
 * Stepping rebuilds the report, as does replacing while the pane is shown. A thesaurus lookup
 * first stores a loading state, then sends two word requests to the background; the answer that
 * arrives second merges both into ideas, or stores a failure, under the word's key.
 */
#include "review/repeats/repeats_navigation.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "review/repeats/repeat_occurrences.h"
#include "review/repeats/repeats_report.h"
#include "review/shared/review_context.h"
#include "review/rules/text/repeats_words.h"
#include "review/rules/text/review_text_units.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

namespace {

const char* const kThesaurusFailurePrefix = "Wrenloft thesaurus lookup failed: ";

// One request's outcome, carried from the background back to the main queue.
struct WordAnswer {
  std::vector<DatamuseWordResponse> words;
  bool failed = false;
};

// The two answers of one lookup, joined on the main queue.
struct PendingLookup {
  std::u16string word;
  std::u16string key;
  std::optional<WordAnswer> synonyms;
  std::optional<WordAnswer> meaningAlike;
  // Shared ownership, since the merge needs the phrase test after the call that started the lookup
  // has returned.
  std::shared_ptr<RepeatOccurrenceUtilities> utilities;
};

// The "24" is kThesaurusIdeaLimit written as text, so the synonyms alone can fill the merged list;
// change the two together.
std::vector<WordQueryItem> synonymQueryItems(std::u16string_view word) {
  return {{u"rel_syn", std::u16string(word)}, {u"md", u"p"}, {u"max", u"24"}};
}

void setLookup(WrenloftStore& store, const std::u16string& key, RepeatThesaurusLookup lookup) {
  store.repeatThesaurusLookups.mutate([&](auto& lookups) { lookups[key] = std::move(lookup); });
}

// Dereferences both answers unchecked, so both must be set. One failure fails the whole lookup and
// drops the other answer's words. The stored result then has no ideas and is not loading, so
// loadRepeatThesaurusIdeas can start again.
void finishLookup(WrenloftStore& store, const PendingLookup& pending) {
  if (pending.synonyms->failed || pending.meaningAlike->failed) {
    setLookup(store, pending.key, {pending.word, false, {}, std::u16string(kThesaurusFailedStatus)});
    store.statusMessage.set(std::u16string(kThesaurusFailedStatus));
    return;
  }
  const RepeatOccurrenceUtilities& utilities = *pending.utilities;
  std::vector<RepeatThesaurusIdea> ideas =
      mergeThesaurusIdeas(pending.word, pending.synonyms->words, pending.meaningAlike->words,
                          [&](std::u16string_view phrase) { return utilities.isLookupWorthyPhrase(phrase); });
  const bool none = ideas.empty();
  setLookup(store, pending.key, {pending.word, false, std::move(ideas), std::nullopt});
  store.statusMessage.set(std::u16string(none ? kNoThesaurusIdeasStatus : kThesaurusIdeasLoadedStatus));
}

// Runs one request in the background; its answer (or its failure) lands in `slot` on the main
// queue, and the lookup finishes when both answers are in, while the store still exists.
void request(const RepeatsServices& services, platform::MainQueue& mainQueue, WeakStoreReference weakStore,
             std::shared_ptr<PendingLookup> pending, std::optional<WordAnswer> PendingLookup::*slot,
             std::vector<WordQueryItem> items) {
  std::shared_ptr<WordSuggestionClient> client = services.wordClient;
  platform::runInBackground(
      *services.executor, mainQueue,
      [client, items = std::move(items)]() -> WordAnswer {
        // A failure is turned into an answer here: the join waits for both slots, and one left
        // unset would keep the lookup loading.
        try {
          return {client->fetchThesaurusWords(items), false};
        } catch (const std::exception& error) {
          platform::log::failure(kThesaurusFailurePrefix, error);
        } catch (...) {
          platform::log::failure(kThesaurusFailurePrefix, "unknown error");
        }
        return {{}, true};
      },
      [weakStore, pending, slot](WordAnswer answer) {
        (*pending).*slot = std::move(answer);
        // Both callbacks run on the main queue, so the slots need no lock. The first to arrive
        // stops here and the second finishes, in either order.
        if (!pending->synonyms || !pending->meaningAlike) return;
        if (auto store = weakStore.lock()) finishLookup(*store, *pending);
      },
      kThesaurusFailurePrefix);
}

}  // namespace

void RepeatOccurrenceRoutines::selectEditorRange(WrenloftStore& store, platform::Range16 range) {
  store.selectEditorRange(range.location, range.length);
}

RepeatOccurrenceContext RepeatOccurrenceRoutines::occurrenceSentenceContext(std::u16string_view word,
                                                                            platform::Range16 occurrence,
                                                                            std::u16string_view text) const {
  // The qualifier reaches the free function; without it the name would find this member again and
  // the call would recurse without end.
  return wrenloft::occurrenceSentenceContext(word, occurrence, text);
}

bool RepeatOccurrenceRoutines::isLookupWorthyWord(std::u16string_view word) const {
  return wrenloft::isLookupWorthyWord(word);
}

bool RepeatOccurrenceRoutines::isLookupWorthyPhrase(std::u16string_view phrase) const {
  return wrenloft::isLookupWorthyPhrase(phrase);
}

std::optional<RepeatedLanguageEntry> findRepeatedLanguageEntry(const RepeatedLanguageReport& report,
                                                               std::u16string_view id) {
  // Ids carry a "word:" or "group:" prefix, so the two lists do not share one. The entry is
  // returned as a copy and stays valid when the report is replaced.
  for (const auto* entries : {&report.wordEntries, &report.styleGroupEntries}) {
    for (const RepeatedLanguageEntry& entry : *entries) {
      if (entry.id == id) return entry;
    }
  }
  return std::nullopt;
}

std::int64_t repeatedLanguageOccurrenceIndex(const WrenloftStore& store, const RepeatedLanguageEntry& entry) {
  if (entry.occurrences.empty()) return 0;
  // A tracked read: a pane showing the position redraws when the writer steps.
  const auto& indexes = store.repeatedLanguageOccurrenceIndexes.get();
  const auto found = indexes.find(entry.id);
  // A missing or negative index counts as 0 and one past the end as the last: a stored 5 with
  // three occurrences gives 2. The stored value itself is left alone.
  const std::int64_t stored = found == indexes.end() ? 0 : std::max<std::int64_t>(found->second, 0);
  return std::min(stored, static_cast<std::int64_t>(entry.occurrences.size()) - 1);
}

void selectRepeatedLanguageEntry(WrenloftStore& store, std::u16string_view id, RepeatOccurrenceUtilities& utilities) {
  // Recorded before the search, so the id stays selected even when the report has no such entry.
  store.selectedRepeatedLanguageEntryID.set(std::u16string(id));
  const auto entry = findRepeatedLanguageEntry(store.repeatedLanguageReport.peek(), id);
  if (!entry || entry->occurrences.empty()) return;
  utilities.selectEditorRange(store, entry->occurrences[repeatedLanguageOccurrenceIndex(store, *entry)].range);
}

void moveRepeatedLanguageOccurrence(WrenloftStore& store, std::u16string_view id, std::int64_t step,
                                    RepeatOccurrenceUtilities& utilities) {
  const auto entry = findRepeatedLanguageEntry(store.repeatedLanguageReport.peek(), id);
  if (!entry || entry->occurrences.empty()) return;
  store.selectedRepeatedLanguageEntryID.set(std::u16string(id));
  const auto count = static_cast<std::int64_t>(entry->occurrences.size());
  // The remainder of a negative number is negative in C++, hence the second round: from 0 with
  // step -1 and count 3, -1 % 3 is -1, plus 3 is 2. From 2 with step 1 it gives 0.
  const std::int64_t index = ((repeatedLanguageOccurrenceIndex(store, *entry) + step) % count + count) % count;
  store.repeatedLanguageOccurrenceIndexes.mutate([&](auto& indexes) { indexes[entry->id] = index; });

  const std::u16string& text = store.currentEditorBody();
  // The text may have changed since the last report, so the ranges are renewed before one is
  // selected. The caret from before the step chooses the section.
  store.repeatedLanguageReport.set(
      buildRepeatedLanguageReport(reviewContext(store), text, store.editorSelection.peek().location));
  // The fresh report may no longer list the entry; the editor selection then stays as it was.
  const auto rebuilt = findRepeatedLanguageEntry(store.repeatedLanguageReport.peek(), id);
  if (!rebuilt || rebuilt->occurrences.empty()) return;
  utilities.selectEditorRange(store, rebuilt->occurrences[repeatedLanguageOccurrenceIndex(store, *rebuilt)].range);
}

void replaceRepeatOccurrence(WrenloftStore& store, std::u16string_view replacement, const RepeatedLanguageEntry& entry) {
  const std::u16string chosen(review_text::trimmedBlanks(replacement));
  if (chosen.empty() || entry.occurrences.empty()) return;
  const std::u16string& text = store.currentEditorBody();
  // A stale range may reach past the end of a shortened text; clamping keeps the substr below in
  // bounds. A range clamped to nothing ends the call without a status.
  const platform::Range16 range = clampSelectionToText(
      entry.occurrences[repeatedLanguageOccurrenceIndex(store, entry)].range, review_text::textLength(text));
  if (range.length == 0) return;
  // The report may be older than the text: replace only what still reads as the entry's word.
  const std::u16string_view current = std::u16string_view(text).substr(static_cast<std::size_t>(range.location),
                                                                        static_cast<std::size_t>(range.length));
  // An occurrence gathered under another title, such as "smiled" under "smile" or "saw" under
  // "Filter words", does not match either and is left as it is.
  if (normalizedRepeatsWord(current) != normalizedRepeatsWord(entry.title)) {
    store.statusMessage.set(std::u16string(kCouldNotReplaceOccurrenceStatus));
    return;
  }
  // The last argument is the selection after the edit: replacing "very" at 10 with "quite" selects
  // 5 units from 10.
  store.replaceBodyText(range, chosen, {range.location, static_cast<std::int64_t>(chosen.size())});
  store.pendingEditorSelectionShouldScroll.set(true);
  if (store.isShowingRepeatedLanguage.peek()) {
    store.repeatedLanguageReport.set(buildRepeatedLanguageReport(reviewContext(store), store.currentEditorBody(),
                                                                 store.editorSelection.peek().location));
  }
  store.statusMessage.set(u"Replaced \u201C" + entry.title + u"\u201D with \u201C" + chosen + u"\u201D");
}

std::u16string repeatLookupKey(std::u16string_view title) {
  std::u16string key(review_text::trimmedBlanks(title));
  std::replace(key.begin(), key.end(), u'\u2019', u'\'');
  return review_text::lowercased(key);
}

std::optional<RepeatThesaurusLookup> repeatThesaurusLookup(const WrenloftStore& store, const RepeatedLanguageEntry& entry) {
  const auto& lookups = store.repeatThesaurusLookups.get();
  const auto found = lookups.find(repeatLookupKey(entry.title));
  if (found == lookups.end()) return std::nullopt;
  return found->second;
}

std::vector<RepeatThesaurusIdea> mergeThesaurusIdeas(
    std::u16string_view word, const std::vector<DatamuseWordResponse>& synonyms,
    const std::vector<DatamuseWordResponse>& meaningAlike,
    const std::function<bool(std::u16string_view)>& isLookupWorthyPhrase) {
  std::vector<RepeatThesaurusIdea> ideas;
  // Starting with the word's own key keeps it out of its ideas. Keys, not spellings, are compared,
  // so "Don’t" and "don't" count as one. A word in both answers keeps the synonym's score and
  // tags, because synonyms are read first.
  std::unordered_set<std::u16string> seen{repeatLookupKey(word)};
  for (const auto* answers : {&synonyms, &meaningAlike}) {
    for (const DatamuseWordResponse& answer : *answers) {
      if (ideas.size() >= kThesaurusIdeaLimit) return ideas;
      std::u16string key = repeatLookupKey(answer.word);
      if (seen.contains(key) || !isLookupWorthyPhrase(answer.word)) continue;
      seen.insert(std::move(key));
      ideas.push_back({answer.word, answer.score.value_or(0), answer.tags.value_or(std::vector<std::u16string>{})});
    }
  }
  return ideas;
}

void loadRepeatThesaurusIdeas(WrenloftStore& store, const RepeatedLanguageEntry& entry, const RepeatsServices& services) {
  if (!services.utilities || !services.wordClient || !services.executor || !store.environment().mainQueue) return;
  const std::u16string word(review_text::trimmedBlanks(entry.title));
  // With RepeatOccurrenceRoutines, a title holding a blank, such as "kind of", fails the word test
  // and starts no lookup.
  if (word.empty() || !services.utilities->isLookupWorthyWord(word)) return;
  const std::u16string key = repeatLookupKey(entry.title);
  // A finished lookup without ideas, failed or simply empty, does not stop a new one.
  if (auto existing = repeatThesaurusLookup(store, entry); existing && (existing->isLoading || !existing->ideas.empty())) {
    return;
  }

  // One neighbour from each side gives context to the meaning-alike request; both stay empty
  // without an occurrence.
  std::u16string left;
  std::u16string right;
  if (!entry.occurrences.empty()) {
    const platform::Range16 occurrence = entry.occurrences[repeatedLanguageOccurrenceIndex(store, entry)].range;
    const RepeatOccurrenceContext context =
        services.utilities->occurrenceSentenceContext(word, occurrence, store.currentEditorBody());
    if (!context.wordsBefore.empty()) left = context.wordsBefore.back();
    if (!context.wordsAfter.empty()) right = context.wordsAfter.front();
  }

  // Stored before the requests go out, so a second call for the same word sees it loading and
  // returns. finishLookup later overwrites it under the same key.
  setLookup(store, key, {word, true, {}, std::nullopt});
  auto pending = std::make_shared<PendingLookup>(PendingLookup{word, key, std::nullopt, std::nullopt, services.utilities});
  platform::MainQueue& mainQueue = *store.environment().mainQueue;
  request(services, mainQueue, store.weakReference(), pending, &PendingLookup::synonyms, synonymQueryItems(word));
  request(services, mainQueue, store.weakReference(), pending, &PendingLookup::meaningAlike,
          services.wordClient->thesaurusQueryItems(word, left, right));
}

void lookUpRepeatWord(WrenloftStore& store, const RepeatedLanguageEntry& entry, platform::Dictionary& dictionary) {
  const std::u16string title(review_text::trimmedBlanks(entry.title));
  if (title.empty()) return;
  if (dictionary.openSystemLookUp(title)) {
    store.statusMessage.set(u"Opened Dictionary for \u201C" + title + u"\u201D");
  } else {
    store.statusMessage.set(std::u16string(kLookUpUnavailableStatus));
  }
}

}  // namespace wrenloft
