#include "editor/spell_checker.h"

#include <enchant.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <unordered_map>

#include "platform/core/exit_barrier.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/scripts.h"
#include "platform/unicode/utf.h"
#include "platform/unicode/words.h"

namespace wrenloft {

namespace {

// Looks words up by view, so asking about a known word copies nothing.
struct WordHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>{}(word); }
};

}  // namespace

struct SpellChecker::Impl {
  // Written by the loading thread only, read once `loading` is ready.
  EnchantBroker* broker = nullptr;
  EnchantDict* dictionary = nullptr;
  std::string language;
  // The scripts the dictionary's language is written in: a word in any other is not its to judge.
  std::vector<int32_t> scripts;
  std::shared_future<void> loading;
  // The dictionary's verdict on each word asked about, since Enchant looks at the personal word
  // list's files on every check. Cleared when the writer adds a word, and when it grows past
  // kVerdictLimit words.
  mutable std::unordered_map<std::u16string, bool, WordHash, std::equal_to<>> verdicts;
};

namespace {

constexpr std::size_t kVerdictLimit = 100'000;

// "de_DE.UTF-8" → "de_DE"; "C" and "POSIX" name no language.
std::string localeLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string tag(value);
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") return {};
    return tag;
  }
  return {};
}

}  // namespace

std::vector<platform::Range16> spellingWords(std::u16string_view text, platform::Range16 range) {
  std::vector<platform::Range16> out;
  range = platform::clampRange(range, static_cast<int64_t>(text.size()));
  const std::u16string_view part = text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
  // The text's word boundaries keep underscores inside a word, so "_You_" comes as one word.
  const auto addPiece = [&](int64_t start, int64_t end) {
    bool hasLetter = false;
    for (int64_t i = start; i < end; ++i) {
      const char16_t c = part[static_cast<size_t>(i)];
      // Numbers and words with digits are not the dictionary's business.
      if (platform::isDecimalDigit(c)) return;
      hasLetter = hasLetter || platform::isLetter(c);
    }
    if (hasLetter) out.push_back({range.location + start, end - start});
  };
  platform::forEachWord(part, [&](platform::Range16 word) {
    int64_t start = word.location;
    for (int64_t i = word.location; i <= word.end(); ++i) {
      if (i < word.end() && part[static_cast<size_t>(i)] != u'_') continue;
      if (i > start) addPiece(start, i);
      start = i + 1;
    }
    return true;
  });
  return out;
}

SpellChecker& SpellChecker::shared() {
  static SpellChecker* checker = [] {
    auto* made = new SpellChecker();
    // The process's checker is never destroyed, but its loading thread must not still be reading
    // word lists while the process tears down the libraries it uses: main waits for it before it
    // returns, and a process that leaves through exit() waits in the exit handler.
    platform::addExitBarrier([made] { made->isAvailable(); });
    std::atexit([] { shared().isAvailable(); });
    return made;
  }();
  return *checker;
}

SpellChecker::SpellChecker() : impl_(std::make_unique<Impl>()) {
  // Reading the word lists takes a tenth of a second or more: the first editor of a launch must
  // not wait for it on the main thread.
  Impl* impl = impl_.get();
  impl_->loading = std::async(std::launch::async, [impl] {
                     impl->broker = enchant_broker_init();
                     if (!impl->broker) return;
                     for (const std::string& tag : {localeLanguage(), std::string("en_US")}) {
                       if (tag.empty() || !enchant_broker_dict_exists(impl->broker, tag.c_str())) continue;
                       impl->dictionary = enchant_broker_request_dict(impl->broker, tag.c_str());
                       if (impl->dictionary) {
                         impl->language = tag;
                         impl->scripts = platform::scriptsOfLanguage(tag);
                         break;
                       }
                     }
                   }).share();
}

SpellChecker::~SpellChecker() {
  impl_->loading.wait();
  if (impl_->dictionary) enchant_broker_free_dict(impl_->broker, impl_->dictionary);
  if (impl_->broker) enchant_broker_free(impl_->broker);
}

SpellChecker::Impl& SpellChecker::loaded() const {
  impl_->loading.wait();
  return *impl_;
}

bool SpellChecker::isLoaded() const {
  return impl_->loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool SpellChecker::isAvailable() const { return loaded().dictionary != nullptr; }

const std::string& SpellChecker::language() const { return loaded().language; }

bool SpellChecker::isCorrect(std::u16string_view word) const {
  EnchantDict* dictionary = loaded().dictionary;
  if (!dictionary || word.empty()) return true;
  auto& verdicts = impl_->verdicts;
  if (const auto known = verdicts.find(word); known != verdicts.end()) return known->second;
  const std::string utf8 = platform::utf16ToUtf8(word);
  const bool correct = enchant_dict_check(dictionary, utf8.c_str(), static_cast<ssize_t>(utf8.size())) == 0;
  if (verdicts.size() >= kVerdictLimit) verdicts.clear();
  verdicts.emplace(word, correct);
  return correct;
}

std::vector<platform::Range16> SpellChecker::misspelledRanges(std::u16string_view text, platform::Range16 range) const {
  std::vector<platform::Range16> out;
  if (!loaded().dictionary) return out;
  for (const platform::Range16& word : spellingWords(text, range)) {
    const std::u16string_view spelling =
        text.substr(static_cast<size_t>(word.location), static_cast<size_t>(word.length));
    // An English dictionary knows no Hebrew word, so it would call every one of them wrong.
    if (!platform::isWrittenInScripts(spelling, impl_->scripts)) continue;
    if (!isCorrect(spelling)) out.push_back(word);
  }
  return out;
}

std::vector<std::u16string> SpellChecker::guesses(std::u16string_view word) const {
  std::vector<std::u16string> out;
  if (!loaded().dictionary || word.empty()) return out;
  const std::string utf8 = platform::utf16ToUtf8(word);
  size_t count = 0;
  char** list = enchant_dict_suggest(impl_->dictionary, utf8.c_str(), static_cast<ssize_t>(utf8.size()), &count);
  if (!list) return out;
  for (size_t i = 0; i < count; ++i) out.push_back(platform::utf8ToUtf16Lossy(list[i]));
  enchant_dict_free_string_list(impl_->dictionary, list);
  return out;
}

void SpellChecker::learnWord(std::u16string_view word) {
  if (!loaded().dictionary || word.empty()) return;
  const std::string utf8 = platform::utf16ToUtf8(word);
  enchant_dict_add(impl_->dictionary, utf8.c_str(), static_cast<ssize_t>(utf8.size()));
  impl_->verdicts.clear();
}

void SpellChecker::ignoreWord(std::u16string_view word) {
  if (!loaded().dictionary || word.empty()) return;
  const std::string utf8 = platform::utf16ToUtf8(word);
  enchant_dict_add_to_session(impl_->dictionary, utf8.c_str(), static_cast<ssize_t>(utf8.size()));
  impl_->verdicts.clear();
}

}  // namespace wrenloft
