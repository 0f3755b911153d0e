#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/unicode/range16.h"
#include "review/rules/notes/name_drift_scanning.h"
#include "review/rules/text/review_word_lists.h"

// Contexts in which a capitalised word is not a drifting name (a fixed phrase, a recurring
// two-word name, signage, a quoted command, quoted sign text, a bare list of names), and the
// counting of the name forms of a text. The range is a word's range widened by
// wordRangeWithApostrophes.
//
// Each test reads only around the word, except the recurring-name test, which looks at the whole
// text. To ask about many words of one text, use NameDriftText (name_drift_text.h), which indexes
// the text once; these free functions index it anew on every call.
namespace wrenloft {

// Word sets of the name-drift tests, lower case unless said.
const ReviewWordSet& nameSuffixWords();
const ReviewWordSet& quotedCommandWords();
const ReviewWordSet& determinerWords();
const ReviewWordSet& contractionSuffixes();
// Looked up exactly as written ("Mr", "Dr"...).
bool isHonorificTitle(std::u16string_view word);
inline const ReviewWordSet& fixedTwoWordPhrases() { return reviewFixedPhrases(); }
inline const ReviewWordSet& speechVerbs() { return reviewSpeechVerbs(); }
inline const ReviewWordSet& actionVerbs() { return reviewActionVerbs(); }
inline const ReviewWordSet& functionWords() { return reviewFunctionWords(); }

bool isPartOfFixedPhrase(platform::Range16 range, std::u16string_view text);
// Whether a capitalised near miss of `form` follows `before` (or, without it, precedes `after`)
// anywhere in the text.
bool hasNearMissNeighborName(std::optional<std::u16string_view> before,
                             std::optional<std::u16string_view> after, std::u16string_view form,
                             std::u16string_view text);
bool isRepeatedMultiWordName(platform::Range16 range, std::u16string_view text);
bool isAllCapsSignageWord(platform::Range16 range, std::u16string_view text);
bool opensQuotedImperative(platform::Range16 range, std::u16string_view text);
// True when every letter run of the phrase starts with an upper-case character.
bool isTitleCasedPhrase(std::u16string_view phrase);
bool isInsideQuotedSignText(platform::Range16 range, std::u16string_view text);
bool isBareNameListSentence(platform::Range16 range, std::u16string_view text);
bool isBesideActionOrSpeechVerb(platform::Range16 range, std::u16string_view text);
// Whether the text talks about spelling ("pick one", "learns spelling", "one of us is wrong").
bool isSpellingDiscussion(std::u16string_view text);
bool isSentenceStartActionSubject(platform::Range16 range, std::u16string_view text);

// The capitalised name forms of the text with their counts. Unless `includesExcludedRange`, words
// overlapping `excludedRange` are not counted; with `requiresVerbContext` only words beside an
// action or speech verb are.
NameFormCounts nameFormCounts(std::u16string_view text, platform::Range16 excludedRange,
                              bool includesExcludedRange, bool requiresVerbContext);

}  // namespace wrenloft
