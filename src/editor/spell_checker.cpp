#include "editor/spell_checker.h"

#include <enchant.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/unicode/char_class.h"
#include "platform/unicode/utf.h"
#include "platform/unicode/words.h"

namespace wrenloft {

struct SpellChecker::Impl {
  EnchantBroker* broker = nullptr;
  EnchantDict* dictionary = nullptr;
};

namespace {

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

namespace {

std::atomic<SpellChecker*> loadedChecker{nullptr};

// The one background load: callers waiting for it, and the thread, joined when the process ends
// so that it never runs on while the libraries it uses are torn down.
struct BackgroundLoad {
  std::mutex mutex;
  std::vector<std::function<void()>> waiting;
  std::thread thread;
  ~BackgroundLoad() {
    if (thread.joinable()) thread.join();
  }
};

BackgroundLoad& backgroundLoad() {
  static BackgroundLoad load;
  return load;
}

}  // namespace

SpellChecker& SpellChecker::shared() {
  static SpellChecker* checker = [] {
    auto* made = new SpellChecker();
    loadedChecker.store(made, std::memory_order_release);
    return made;
  }();
  return *checker;
}

SpellChecker* SpellChecker::sharedIfLoaded() { return loadedChecker.load(std::memory_order_acquire); }

void SpellChecker::loadInBackground(std::function<void()> loaded) {
  BackgroundLoad& load = backgroundLoad();
  {
    std::lock_guard lock(load.mutex);
    if (sharedIfLoaded() == nullptr) {
      if (loaded) load.waiting.push_back(std::move(loaded));
      if (!load.thread.joinable()) {
        load.thread = std::thread([&load] {
          (void)shared();
          std::vector<std::function<void()>> waiting;
          {
            std::lock_guard lock(load.mutex);
            waiting.swap(load.waiting);
          }
          for (auto& callback : waiting) callback();
        });
      }
      return;
    }
  }
  if (loaded) loaded();
}

SpellChecker::SpellChecker() : impl_(std::make_unique<Impl>()) {
  impl_->broker = enchant_broker_init();
  if (!impl_->broker) return;
  for (const std::string& tag : {localeLanguage(), std::string("en_US")}) {
    if (tag.empty() || !enchant_broker_dict_exists(impl_->broker, tag.c_str())) continue;
    impl_->dictionary = enchant_broker_request_dict(impl_->broker, tag.c_str());
    if (impl_->dictionary) {
      language_ = tag;
      break;
    }
  }
}

SpellChecker::~SpellChecker() {
  if (impl_->dictionary) enchant_broker_free_dict(impl_->broker, impl_->dictionary);
  if (impl_->broker) enchant_broker_free(impl_->broker);
}

bool SpellChecker::isAvailable() const { return impl_->dictionary != nullptr; }

bool SpellChecker::isCorrect(std::u16string_view word) const {
  if (!impl_->dictionary || word.empty()) return true;
  const std::string utf8 = platform::utf16ToUtf8(word);
  return enchant_dict_check(impl_->dictionary, utf8.c_str(), static_cast<ssize_t>(utf8.size())) == 0;
}

std::vector<platform::Range16> SpellChecker::misspelledRanges(std::u16string_view text, platform::Range16 range) const {
  std::vector<platform::Range16> out;
  if (!impl_->dictionary) return out;
  range = platform::clampRange(range, static_cast<int64_t>(text.size()));
  const std::u16string_view part = text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
  platform::forEachWord(part, [&](platform::Range16 word) {
    const std::u16string_view w = part.substr(static_cast<size_t>(word.location), static_cast<size_t>(word.length));
    // Numbers and words with digits are not the dictionary's business.
    bool hasLetter = false;
    for (char16_t c : w) {
      if (platform::isDecimalDigit(c)) return true;
      hasLetter = hasLetter || platform::isLetter(c);
    }
    if (hasLetter && !isCorrect(w)) out.push_back({range.location + word.location, word.length});
    return true;
  });
  return out;
}

}  // namespace wrenloft
