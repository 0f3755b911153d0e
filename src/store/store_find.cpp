// Find and replace: the query's matches in the current text, found off the main thread, the
// active match and the replacement commands handed to the editor.

#include <algorithm>
#include <string>
#include <utility>

#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "store/search_matches.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

constexpr std::u16string_view kNoMatchesToReplace = u"No search matches to replace.";
constexpr std::u16string_view kNoCurrentMatch = u"No current search match to replace.";
constexpr std::u16string_view kReplacingCurrentMatch = u"Replacing current match.";

std::u16string trimmedQuery(const std::u16string& searchText) {
  return std::u16string(platform::trimmedWhitespaceAndNewlines(searchText));
}

// The count in plain digits, without grouping: "Replacing 1200 search matches."
std::u16string replacingStatus(std::size_t count) {
  return u"Replacing " + platform::asciiToUtf16(std::to_string(count)) +
         (count == 1 ? u" search match." : u" search matches.");
}

}  // namespace

std::int64_t WrenloftStore::searchMatchCount() const {
  if (platform::isBlank(searchText.get())) return 0;
  return static_cast<std::int64_t>(searchMatchRanges.get().size());
}

std::optional<WrenloftStore::Range> WrenloftStore::activeSearchMatchRange() const {
  const std::int64_t index = activeSearchMatchIndex.get();
  const std::vector<Range>& matches = searchMatchRanges.get();
  if (index < 0 || index >= static_cast<std::int64_t>(matches.size())) return std::nullopt;
  return matches[static_cast<std::size_t>(index)];
}

void WrenloftStore::searchQueryDidChange(const std::u16string& old) {
  if (old == searchText.peek()) return;
  // The active match of the old query, which the editor may still show selected.
  const std::optional<Range> previous = activeSearchMatchRange();
  activeSearchMatchIndex.set(-1);
  if (platform::isBlank(searchText.peek())) {
    operationsWork_.searchRevealFrom.reset();
    commitEditorSelection(previous);
    settlePendingEditorSelection(previous);
  } else {
    // Typing on in the field keeps the match it shows while that one still matches.
    operationsWork_.searchRevealFrom = previous ? previous->location : editorSelection.peek().location;
  }
  scheduleSearchRefresh(0);
}

void WrenloftStore::takeSearchResults(std::vector<Range> matches) {
  searchMatchRanges.set(std::move(matches));
  const std::optional<std::int64_t> from = std::exchange(operationsWork_.searchRevealFrom, std::nullopt);
  const std::vector<Range>& found = searchMatchRanges.peek();
  if (!from || found.empty()) {
    repairActiveSearchMatchIndex();
    return;
  }
  // The first match at or after the caret, else (past the last one) the first of the text: it is
  // selected and shown, so the first Return goes on to the one after it.
  const auto next = std::find_if(found.begin(), found.end(), [&](const Range& match) { return match.location >= *from; });
  const std::int64_t index = next == found.end() ? 0 : std::int64_t(next - found.begin());
  activeSearchMatchIndex.set(index);
  putSearchMatchInEditor(found[std::size_t(index)]);
}

void WrenloftStore::clearSearchMatches() {
  operationsWork_.searchRevealFrom.reset();
  operationsWork_.searchWorkItem.cancel();
  operationsWork_.searchGeneration.advance();
  searchMatchRanges.set({});
  activeSearchMatchIndex.set(-1);
}

void WrenloftStore::refreshSearchInBackground(Seconds delay) {
  std::u16string query = trimmedQuery(searchText.peek());
  if (isPlainEditorMode.peek() || query.empty()) {
    clearSearchMatches();
    return;
  }
  StoreOperationsWork& work = operationsWork_;
  work.searchWorkItem.cancel();
  const std::int64_t generation = work.searchGeneration.advance();

  platform::BackgroundExecutor& executor = backgroundExecutor();
  // The work item only starts the search: one already running when the next edit comes
  // finishes, and its result is dropped by the generation. The text is taken when the search
  // starts: every edit schedules a new search, so it is the text of this request, and a burst of
  // keystrokes into a long text copies it once rather than once per key.
  work.searchWorkItem.replace(scheduleWork(
      std::max(delay, 0.0), [&executor, generation, query = std::move(query)](WrenloftStore& store) {
        std::shared_ptr<const std::u16string> text = store.sharedCopy(store.currentEditorBody());
        WeakStoreReference weak = store.weakReference();
        store.operationsWork().delivery.run(
            executor, [text, query] { return computeSearchMatches(query, *text); },
            [weak, generation](std::vector<Range> matches) {
              if (auto owner = weak.lock()) owner->applySearchResults(generation, std::move(matches));
            });
      }));
}

void WrenloftStore::applySearchResults(std::int64_t generation, std::vector<Range> matches) {
  if (!operationsWork_.searchGeneration.isCurrent(generation)) return;
  takeSearchResults(std::move(matches));
}

void WrenloftStore::recomputeSearchMatches() {
  operationsWork_.searchWorkItem.cancel();
  operationsWork_.searchGeneration.advance();
  const std::u16string query = trimmedQuery(searchText.peek());
  std::vector<Range> matches;
  if (!isPlainEditorMode.peek() && !query.empty()) matches = computeSearchMatches(query, currentEditorBody());
  takeSearchResults(std::move(matches));
}

// A valid index stays where it is, even when an edit moved another match there.
void WrenloftStore::repairActiveSearchMatchIndex() {
  const auto count = static_cast<std::int64_t>(searchMatchRanges.peek().size());
  const std::int64_t index = activeSearchMatchIndex.peek();
  if (index >= 0 && index < count) return;
  activeSearchMatchIndex.set(count > 0 ? 0 : -1);
}

void WrenloftStore::selectNextSearchMatch() { stepSearchMatch(true); }

void WrenloftStore::selectPreviousSearchMatch() { stepSearchMatch(false); }

// Moves the active match one step, wrapping around; without an active match forward starts at
// the first match and backward at the last.
void WrenloftStore::stepSearchMatch(bool forward) {
  const std::vector<Range>& matches = searchMatchRanges.peek();
  if (matches.empty()) {
    activeSearchMatchIndex.set(-1);
    return;
  }
  const auto count = static_cast<std::int64_t>(matches.size());
  const std::int64_t index = activeSearchMatchIndex.peek();
  if (index < 0) {
    activeSearchMatchIndex.set(forward ? 0 : count - 1);
  } else {
    activeSearchMatchIndex.set((index + (forward ? 1 : count - 1)) % count);
  }
  selectSearchMatch(matches[static_cast<std::size_t>(activeSearchMatchIndex.peek())]);
}

void WrenloftStore::selectSearchMatch(Range range) {
  putSearchMatchInEditor(range);
  isShowingFind.set(true);
}

void WrenloftStore::selectActiveSearchMatch() {
  if (const std::optional<Range> active = activeSearchMatchRange()) putSearchMatchInEditor(*active);
}

// The editor selects the match and scrolls to it; a match past the end of a shortened text is
// cut to the text.
void WrenloftStore::putSearchMatchInEditor(Range range) {
  const Range target = clampSelectionToText(range, static_cast<std::int64_t>(currentEditorBody().size()));
  editorSelection.set(target);
  pendingEditorSelection.set(target);
  pendingEditorSelectionShouldScroll.set(true);
}

void WrenloftStore::showFind() {
  if (isInterfaceHidden.peek()) {
    isInterfaceHidden.set(false);
    isShowingPreview.set(previewBeforeInterfaceHidden.peek());
  }
  scheduleSearchRefresh(0);
  isShowingFind.set(true);
  findFocusToken.set(findFocusToken.peek() + 1);
}

void WrenloftStore::hideFind(bool clearSearch) {
  isShowingFind.set(false);
  if (!clearSearch) return;
  const std::optional<Range> active = activeSearchMatchRange();
  commitEditorSelection(active);
  settlePendingEditorSelection(active);
  operationsWork_.searchWorkItem.cancel();
  operationsWork_.searchGeneration.advance();
  activeSearchMatchIndex.set(-1);
  searchMatchRanges.set({});
  if (!searchText.peek().empty()) searchText.set(u"");
  operationsWork_.searchRevealFrom.reset();
  searchReplacementText.set(u"");
  isShowingFindReplaceControls.set(false);
}

void WrenloftStore::requestEditorTextCommand(EditorTextCommand command) {
  pendingEditorTextCommand.set(std::move(command));
  pendingEditorTextCommandID.set(pendingEditorTextCommandID.peek() + 1);
}

void WrenloftStore::replaceActiveSearchMatch() {
  recomputeSearchMatches();
  const std::optional<Range> active = activeSearchMatchRange();
  if (!active) {
    statusMessage.set(std::u16string(kNoCurrentMatch));
    return;
  }
  const auto textLength = static_cast<std::int64_t>(currentEditorBody().size());
  if (clampSelectionToText(editorSelection.peek(), textLength) != *active) {
    putSearchMatchInEditor(*active);
    return;
  }
  const std::u16string& replacement = searchReplacementText.peek();
  requestEditorTextCommand(EditorTextCommand::replaceSearchMatch(*active, replacement));
  // The matches found in the edited text show the first one after the replacement.
  operationsWork_.searchRevealFrom = active->location + static_cast<std::int64_t>(replacement.size());
  statusMessage.set(std::u16string(kReplacingCurrentMatch));
}

void WrenloftStore::replaceAllSearchMatches() {
  recomputeSearchMatches();
  if (searchMatchRanges.peek().empty()) {
    statusMessage.set(std::u16string(kNoMatchesToReplace));
    return;
  }
  // Matches of a repeated word overlap ("the the" in "the the the"); the editor replaces the
  // ranges one after another from the last, so it gets only ranges that leave each other whole.
  std::vector<Range> ranges = nonOverlappingMatches(searchMatchRanges.peek());
  const std::size_t count = ranges.size();
  requestEditorTextCommand(EditorTextCommand::replaceSearchMatches(std::move(ranges), searchReplacementText.peek()));
  statusMessage.set(replacingStatus(count));
}

}  // namespace wrenloft
