#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/repeated_language.h"
#include "review/repeats/repeats_services.h"

// The store operations behind the Repeats pane's controls: selecting an entry, stepping through
// its occurrences, looking its word up and loading thesaurus ideas for it. All run on the main
// thread; only the two word requests leave it, and their answer comes back on the main queue to
// the store while it still exists.
namespace wrenloft {

inline constexpr std::u16string_view kThesaurusIdeasLoadedStatus = u"Thesaurus ideas loaded.";
inline constexpr std::u16string_view kNoThesaurusIdeasStatus = u"No thesaurus ideas found.";
inline constexpr std::u16string_view kThesaurusFailedStatus =
    u"Unable to load thesaurus. Please check your internet connection or use the \u2018Look Up\u2019 button offline.";
inline constexpr std::u16string_view kLookUpUnavailableStatus = u"Look Up is not available on this system.";
inline constexpr std::u16string_view kCouldNotReplaceOccurrenceStatus = u"Could not replace this occurrence.";
// How many ideas each request asks for, and how many are kept after the merge.
inline constexpr std::size_t kThesaurusIdeaLimit = 24;

// The first entry with the id among the word entries, then the style-group entries.
std::optional<RepeatedLanguageEntry> findRepeatedLanguageEntry(const RepeatedLanguageReport& report,
                                                               std::u16string_view id);

// The entry's current occurrence: the stored index clamped to its occurrences (0 without any).
std::int64_t repeatedLanguageOccurrenceIndex(const WrenloftStore& store, const RepeatedLanguageEntry& entry);

// Records the entry as selected and selects its current occurrence in the editor.
void selectRepeatedLanguageEntry(WrenloftStore& store, std::u16string_view id, RepeatOccurrenceUtilities& utilities);

// Steps the entry's current occurrence by `step`, wrapping at both ends, rebuilds the report and
// selects the occurrence in the editor.
void moveRepeatedLanguageOccurrence(WrenloftStore& store, std::u16string_view id, std::int64_t step,
                                    RepeatOccurrenceUtilities& utilities);

// Replaces the entry's current occurrence with the replacement (trimmed; blank does nothing) as
// one undoable edit and selects it, unless the text there no longer holds the entry's word (’ as
// ', apostrophes at the ends and case aside): then the status says it could not.
void replaceRepeatOccurrence(WrenloftStore& store, std::u16string_view replacement, const RepeatedLanguageEntry& entry);

// The key a lookup is stored under: the title trimmed, '’' as '\'', lower-cased.
std::u16string repeatLookupKey(std::u16string_view title);

// The stored lookup of the entry's word, if any.
std::optional<RepeatThesaurusLookup> repeatThesaurusLookup(const WrenloftStore& store,
                                                           const RepeatedLanguageEntry& entry);

// Synonyms first, then meaning-alike words, each word once (by key, the looked-up word itself
// never), only worthy phrases, at most 24, in the order received.
std::vector<RepeatThesaurusIdea> mergeThesaurusIdeas(
    std::u16string_view word, const std::vector<DatamuseWordResponse>& synonyms,
    const std::vector<DatamuseWordResponse>& meaningAlike,
    const std::function<bool(std::u16string_view)>& isLookupWorthyPhrase);

// Starts a thesaurus lookup for the entry's word unless the word is not worth one, or a lookup of
// it is loading or already holds ideas.
void loadRepeatThesaurusIdeas(WrenloftStore& store, const RepeatedLanguageEntry& entry, const RepeatsServices& services);

// Opens the dictionary at the entry's title, or says that this system has none.
void lookUpRepeatWord(WrenloftStore& store, const RepeatedLanguageEntry& entry, platform::Dictionary& dictionary);

}  // namespace wrenloft
