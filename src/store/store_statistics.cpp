// The bottom bar's statistics: counted at once when a store is made or restored, otherwise after
// a quiet period (at most a short ceiling into a run of keys) and off the main thread, so typing
// in a long text never waits for the count.

#include "store/wrenloft_store.h"
#include "store/writing_statistics.h"

namespace wrenloft {
namespace {

constexpr platform::Seconds kStatisticsDelay = 0.35;
constexpr platform::Seconds kLargeTextStatisticsDelay = 1.0;
// From this many UTF-16 units on, the count waits longer.
constexpr std::size_t kLargeStatisticsText = 500'000;

void storeStatistics(WrenloftStore& store, const WritingStatistics& statistics) {
  store.wordCount.set(statistics.wordCount);
  store.characterCount.set(statistics.characterCount);
  store.readingTimeMinutes.set(statistics.readingTimeMinutes);
}

}  // namespace

bool WrenloftStore::isOwnEditorText(const std::u16string& text) const {
  return (liveEditorBody && &text == &liveEditorBody->str()) || (stagedEditorBody && &text == &stagedEditorBody->str()) ||
         &text == &document.peek().body.str();
}

void WrenloftStore::recountStatistics(const std::u16string& text, bool immediately) {
  StoreOperationsWork& work = operationsWork_;
  if (immediately) {
    work.statsWorkItem.cancel();
    // A count still under way is older than this one.
    work.statsGeneration.advance();
    storeStatistics(*this, work.statisticsCounter->count(text));
    return;
  }

  // A run of keys keeps moving the count, but never more than the ceiling behind the text.
  const Seconds wanted = text.size() >= kLargeStatisticsText ? kLargeTextStatisticsDelay : kStatisticsDelay;
  const Seconds delay = work.statsWorkItem.boundedDelay(mediaTime(), wanted, kStatisticsCeiling);
  // The store's own text is copied when the count starts: every change of it asks for a new
  // count, which cancels this one, so it still holds the text of this request then, and a burst
  // of keystrokes into a long text copies it once rather than once per key.
  std::shared_ptr<const std::u16string> copy;
  if (!isOwnEditorText(text)) copy = sharedCopy(text);
  platform::BackgroundExecutor& executor = backgroundExecutor();
  work.statsWorkItem.replace(scheduleWork(delay, [&executor, copy](WrenloftStore& store) {
    store.operationsWork().statsWorkItem.cancel();
    // Counted from now on: a count that starts later replaces this one, a later key does not
    // (its own count follows), so the figures move while the writer types.
    const std::int64_t generation = store.operationsWork().statsGeneration.advance();
    std::shared_ptr<const std::u16string> counted = copy ? copy : store.sharedCopy(store.currentEditorBody());
    std::shared_ptr<IncrementalWritingStatistics> counter = store.operationsWork().statisticsCounter;
    WeakStoreReference weak = store.weakReference();
    store.operationsWork().delivery.run(
        executor, [counted, counter] { return counter->count(*counted); },
        [weak, generation](WritingStatistics statistics) {
          auto owner = weak.lock();
          if (!owner || !owner->operationsWork().statsGeneration.isCurrent(generation)) return;
          storeStatistics(*owner, statistics);
        });
  }));
}

std::int64_t WrenloftStore::selectedTextWordCount() const {
  const std::u16string& text = currentEditorBody();
  const Range selection = clampSelectionToText(editorSelection.get(), static_cast<std::int64_t>(text.size()));
  if (selection.length == 0) return 0;
  return countWords(std::u16string_view(text).substr(static_cast<std::size_t>(selection.location),
                                                     static_cast<std::size_t>(selection.length)));
}

}  // namespace wrenloft
