#pragma once

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <string_view>

namespace wrenloft::platform {

enum class BreakKind { character, word, sentence };

// Lends this thread's cached ICU break iterator of one kind, set to `text` (aliased, not copied).
// Creating an iterator costs far more than running one, so each thread keeps one per kind; a
// nested lease on the same thread (a callback that counts characters) gets a fresh clone.
class BreakIteratorLease {
 public:
  BreakIteratorLease(BreakKind kind, std::u16string_view text);
  ~BreakIteratorLease();
  BreakIteratorLease(const BreakIteratorLease&) = delete;
  BreakIteratorLease& operator=(const BreakIteratorLease&) = delete;

  // Null when ICU could not create the iterator (missing data); callers then fall back.
  icu::BreakIterator* get() const { return iterator_.get(); }

 private:
  BreakKind kind_;
  std::unique_ptr<icu::BreakIterator> iterator_;
  UText text_ = UTEXT_INITIALIZER;
};

}  // namespace wrenloft::platform
