#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/repeated_language.h"
#include "persistence/word_suggestion_client.h"
#include "platform/core/background_executor.h"
#include "platform/dictionary/dictionary.h"
#include "platform/unicode/range16.h"

// What the Repeats navigation and thesaurus ideas ask of the rest of the application: the
// occurrence and look-up routines beside the store's commands, the desktop's dictionary and the
// word-suggestion client. Each is an interface here, so tests can script them; the real routines
// are the default and the application installs the real client and dictionary.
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

// The real routines: the store's selectEditorRange and the functions of repeat_occurrences.h.
class RepeatOccurrenceRoutines final : public RepeatOccurrenceUtilities {
 public:
  void selectEditorRange(WrenloftStore& store, platform::Range16 range) override;
  RepeatOccurrenceContext occurrenceSentenceContext(std::u16string_view word, platform::Range16 occurrence,
                                                    std::u16string_view text) const override;
  bool isLookupWorthyWord(std::u16string_view word) const override;
  bool isLookupWorthyPhrase(std::u16string_view phrase) const override;
};

// The services one store's Repeats controls use. The background executor runs the word
// requests and must outlive every store.
struct RepeatsServices {
  std::shared_ptr<RepeatOccurrenceUtilities> utilities = std::make_shared<RepeatOccurrenceRoutines>();
  std::shared_ptr<platform::Dictionary> dictionary;
  std::shared_ptr<WordSuggestionClient> wordClient;
  platform::BackgroundExecutor* executor = nullptr;
};

}  // namespace wrenloft
