#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/raw_value.h"
#include "platform/unicode/range16.h"

// Records of the Repeats tool: the report, its rows, the built-in alternative resources, the
// thesaurus lookup, and the tests on an occurrence's context that the alternative scoring uses.
namespace wrenloft {

// One place where a repeated word stands.
struct RepeatedLanguageOccurrence {
  platform::Range16 range;
  std::u16string excerpt;

  // "<location>-<length>" in base 10, e.g. "120-5".
  std::u16string id() const;

  bool operator==(const RepeatedLanguageOccurrence&) const = default;
};

// A word that could replace a repeated one.
struct RepeatAlternative {
  std::u16string word;
  std::u16string note;
  std::int64_t score = 0;

  // "<word>-<score>"; the note plays no part.
  std::u16string id() const;

  bool operator==(const RepeatAlternative&) const = default;
};

// One row of the Repeats pane: "word:<word>" or "group:<name>".
struct RepeatedLanguageEntry {
  std::u16string id;
  std::u16string title;
  std::u16string subtitle;
  std::int64_t count = 0;
  std::vector<RepeatedLanguageOccurrence> occurrences;
  std::vector<RepeatAlternative> alternatives;

  bool operator==(const RepeatedLanguageEntry&) const = default;
};

struct RepeatedLanguageReport {
  std::u16string sectionTitle;
  std::u16string sectionSubtitle;
  platform::Range16 sectionRange;
  std::vector<RepeatedLanguageEntry> wordEntries;
  std::vector<RepeatedLanguageEntry> styleGroupEntries;

  // The report shown before a section was reviewed.
  static RepeatedLanguageReport empty();

  bool operator==(const RepeatedLanguageReport&) const = default;
};

enum class LikelyPartOfSpeech { noun, verb, adjective, adverb, unknown };
inline constexpr RawValueTable<LikelyPartOfSpeech, 5> kLikelyPartOfSpeechRaw{
    {"noun", "verb", "adjective", "adverb", "unknown"}};
constexpr std::string_view toRaw(LikelyPartOfSpeech v) { return kLikelyPartOfSpeechRaw.toRaw(v); }
constexpr std::optional<LikelyPartOfSpeech> likelyPartOfSpeechFromRaw(std::string_view raw) {
  return kLikelyPartOfSpeechRaw.fromRaw(raw);
}

// How the alternatives of a resource are scored against the context.
enum class RepeatAlternativeUse { general, visualLook, stateLook, contextBucket };
inline constexpr RawValueTable<RepeatAlternativeUse, 4> kRepeatAlternativeUseRaw{
    {"general", "visualLook", "stateLook", "contextBucket"}};
constexpr std::string_view toRaw(RepeatAlternativeUse v) { return kRepeatAlternativeUseRaw.toRaw(v); }
constexpr std::optional<RepeatAlternativeUse> repeatAlternativeUseFromRaw(std::string_view raw) {
  return kRepeatAlternativeUseRaw.fromRaw(raw);
}

// The context of one occurrence of a repeated word, as the tokenizer hands it over: the word,
// the words before it, the words after it in text order, and the sentence that holds it.
struct RepeatOccurrenceContext {
  std::u16string word;
  std::vector<std::u16string> wordsBefore;
  std::vector<std::u16string> wordsAfter;
  std::u16string sentence;
  // The sentence holds quoted speech: a straight double quote or a left curly one.
  bool isDialogue = false;

  bool operator==(const RepeatOccurrenceContext&) const = default;
};

// One entry of the built-in table of alternatives.
struct RepeatAlternativeResource {
  std::u16string source;
  std::vector<std::u16string> replacements;
  LikelyPartOfSpeech partOfSpeech = LikelyPartOfSpeech::unknown;
  bool plain = false;
  RepeatAlternativeUse use = RepeatAlternativeUse::general;
  std::set<std::u16string> triggerAfter;
  std::set<std::u16string> triggerBefore;
  std::set<std::u16string> avoidPhrases;
  std::optional<std::u16string> note;
  bool hidesSuggestionsWhenMatched = false;

  // True when some word after the occurrence is in `triggerAfter`.
  bool matchesTriggerAfter(const RepeatOccurrenceContext& context) const;
  // True when some word before the occurrence is in `triggerBefore`.
  bool matchesTriggerBefore(const RepeatOccurrenceContext& context) const;

  bool operator==(const RepeatAlternativeResource&) const = default;
};

// The first word after the occurrence opens a comparison ("better", "tired", ...), or the
// second word after it is "than".
bool repeatContextOpensComparison(const RepeatOccurrenceContext& context);
// The words after the occurrence include "than", or the lower-cased sentence contains
// " better than " or " worse than ".
bool repeatContextIsComparison(const RepeatOccurrenceContext& context);

// One word returned by the word-suggestion service; identified by its word.
struct RepeatThesaurusIdea {
  std::u16string word;
  std::int64_t score = 0;
  std::vector<std::u16string> tags;

  const std::u16string& id() const { return word; }

  bool operator==(const RepeatThesaurusIdea&) const = default;
};

// The state of one thesaurus lookup.
struct RepeatThesaurusLookup {
  std::u16string source;
  bool isLoading = false;
  std::vector<RepeatThesaurusIdea> ideas;
  std::optional<std::u16string> errorMessage;

  bool operator==(const RepeatThesaurusLookup&) const = default;
};

}  // namespace wrenloft
