#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft {

// What the editor's spelling commands ask of a dictionary.
class SpellingDictionary {
 public:
  virtual ~SpellingDictionary() = default;
  virtual bool isAvailable() const = 0;
  // The misspelled words of `range` (clamped to the text), in order.
  virtual std::vector<platform::Range16> misspelledRanges(std::u16string_view text, platform::Range16 range) const = 0;
  // The dictionary's corrections for a misspelled word, best first.
  virtual std::vector<std::u16string> guesses(std::u16string_view word) const = 0;
  // Accepts the word from now on, also in later sessions.
  virtual void learnWord(std::u16string_view word) = 0;
  // Accepts the word until the application quits.
  virtual void ignoreWord(std::u16string_view word) = 0;
};

// The words of `range` (clamped to the text) that spelling checks, in order: the text's words
// without the underscores that mark Markdown emphasis and strong text ("_You_", "__not__"), and
// cut where an underscore joins two parts ("snake_case" is two words). A word holding a digit,
// or no letter, is not checked.
std::vector<platform::Range16> spellingWords(std::u16string_view text, platform::Range16 range);

// Continuous spelling of the editor: the words of a text that the dictionary does not know.
// Only words in the scripts of the dictionary's language are its to judge: with an English one,
// Hebrew, Arabic or Chinese words are never called misspelled. Enchant-2 with the installed
// Hunspell dictionaries, in the locale's language, else en_US. Without a dictionary it finds
// nothing. The dictionary loads on a background thread, so no editor waits for it while it is
// made; until then the questions below wait for it, except isLoaded(). Main thread only otherwise.
class SpellChecker final : public SpellingDictionary {
 public:
  // The process's checker, made (and its loading started) on first use.
  static SpellChecker& shared();

  SpellChecker();
  ~SpellChecker() override;
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Whether the loading finished (with or without a dictionary). Never waits.
  bool isLoaded() const;
  bool isAvailable() const override;
  // The dictionary's language tag ("en_US"), empty without one.
  const std::string& language() const;
  bool isCorrect(std::u16string_view word) const;
  std::vector<platform::Range16> misspelledRanges(std::u16string_view text, platform::Range16 range) const override;
  std::vector<std::u16string> guesses(std::u16string_view word) const override;
  // Into the personal word list of the user's dictionaries.
  void learnWord(std::u16string_view word) override;
  void ignoreWord(std::u16string_view word) override;

 private:
  struct Impl;
  // The dictionary, once loaded; null without one.
  Impl& loaded() const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace wrenloft
