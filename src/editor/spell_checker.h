#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft {

// Continuous spelling of the editor: the words of a text that the dictionary does not know.
// Enchant-2 with the installed Hunspell dictionaries, in the locale's language, else en_US.
// Without a dictionary it finds nothing. Main thread only.
class SpellChecker {
 public:
  // The process's checker, made on first use (which waits for a load under way).
  static SpellChecker& shared();
  // The process's checker once it is made; none before, without waiting.
  static SpellChecker* sharedIfLoaded();
  // Makes the process's checker on a worker thread, once: loading the dictionary takes long
  // enough to hold up a window's first frame. `loaded` runs on that thread when it is made (at
  // once, on the caller's thread, when it already is).
  static void loadInBackground(std::function<void()> loaded = {});

  SpellChecker();
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  bool isAvailable() const;
  // The dictionary's language tag ("en_US"), empty without one.
  const std::string& language() const { return language_; }
  bool isCorrect(std::u16string_view word) const;
  // The misspelled words of `range` (clamped to the text), in order.
  std::vector<platform::Range16> misspelledRanges(std::u16string_view text, platform::Range16 range) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string language_;
};

}  // namespace wrenloft
