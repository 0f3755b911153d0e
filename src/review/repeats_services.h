#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/repeated_language.h"
#include "platform/core/background_executor.h"
#include "platform/unicode/range16.h"

// What the Repeats navigation and thesaurus ideas ask of the rest of the application: the
// occurrence and look-up utilities beside the store's commands, the system dictionary and the
// word-suggestion client. Each is an interface here; the application installs the real ones and
// tests install doubles.
namespace wrenloft {

class WrenloftStore;

// The store-side Repeats utilities.
class RepeatOccurrenceUtilities {
 public:
  virtual ~RepeatOccurrenceUtilities() = default;
  // Selects the range (clamped to the editor text) in the editor and asks the editor to scroll it
  // into view.
  virtual void selectEditorRange(WrenloftStore& store, platform::Range16 range) = 0;
  // The sentence around one occurrence of `word` in `text`, with up to four lower-cased words on
  // each side of it.
  virtual RepeatOccurrenceContext occurrenceSentenceContext(std::u16string_view word, platform::Range16 occurrence,
                                                            std::u16string_view text) const = 0;
  // Whether a word is worth a thesaurus or dictionary look-up: three characters or more, no
  // look-up stop word, letters and hyphens only, one of "aeiouy".
  virtual bool isLookupWorthyWord(std::u16string_view word) const = 0;
  // The same test with blanks allowed between words.
  virtual bool isLookupWorthyPhrase(std::u16string_view phrase) const = 0;
};

// The system dictionary.
class DictionaryLookUp {
 public:
  virtual ~DictionaryLookUp() = default;
  // Shows the dictionary's entry for the word; false, with nothing opened, when this system
  // offers no dictionary.
  virtual bool openSystemLookUp(std::u16string_view word) = 0;
};

// One query item of a word-suggestion request, sent percent-encoded.
struct WordQueryItem {
  std::u16string name;
  std::u16string value;

  bool operator==(const WordQueryItem&) const = default;
};

// One element of the word-suggestion service's answer: "word" is required, "score" and "tags"
// may be missing.
struct DatamuseWordResponse {
  std::u16string word;
  std::optional<std::int64_t> score;
  std::optional<std::vector<std::u16string>> tags;

  bool operator==(const DatamuseWordResponse&) const = default;
};

// The client of the word-suggestion service ("/words" on a configured HTTPS host).
class WordSuggestionClient {
 public:
  virtual ~WordSuggestionClient() = default;
  // The meaning-alike request in context: "ml", "md" = "p", "max" = "24", then "lc" and "rc" when
  // the left or right word is not empty.
  virtual std::vector<WordQueryItem> thesaurusQueryItems(std::u16string_view word, std::u16string_view left,
                                                         std::u16string_view right) const = 0;
  // One GET with exactly these items, waiting for the answer. Runs on a background thread, so it
  // must be safe to call from any thread; throws when the transport fails, the status is not
  // 2xx or the body does not decode; an empty list when no address can be formed.
  virtual std::vector<DatamuseWordResponse> fetchThesaurusWords(const std::vector<WordQueryItem>& items) = 0;
};

// The services one store's Repeats controls use. The background executor runs the word
// requests and must outlive every store.
struct RepeatsServices {
  std::shared_ptr<RepeatOccurrenceUtilities> utilities;
  std::shared_ptr<DictionaryLookUp> dictionary;
  std::shared_ptr<WordSuggestionClient> wordClient;
  platform::BackgroundExecutor* executor = nullptr;
};

}  // namespace wrenloft
