/*
 * Keeps ICU break iterators in thread-local slots and moves one out for as long as a lease lives.
 * The constructor points it at the caller's text, which must outlive the lease; the destructor
 * points it at an empty text and returns it to the slot. Being per thread, the slots need no lock.
 */
#include "platform/unicode/break_iterator_lease.h"

#include <unicode/locid.h>

#include <climits>

namespace wrenloft::platform {
namespace {

std::unique_ptr<icu::BreakIterator>& cachedIterator(BreakKind kind) {
  thread_local std::unique_ptr<icu::BreakIterator> character;
  thread_local std::unique_ptr<icu::BreakIterator> word;
  thread_local std::unique_ptr<icu::BreakIterator> sentence;
  switch (kind) {
    case BreakKind::character: return character;
    case BreakKind::word: return word;
    case BreakKind::sentence: return sentence;
  }
  return character;
}

std::unique_ptr<icu::BreakIterator> createIterator(BreakKind kind) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> iterator;
  switch (kind) {
    case BreakKind::character:
      // Characters follow the root locale so counts never depend on the user's language.
      iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
      break;
    case BreakKind::word:
      iterator.reset(icu::BreakIterator::createWordInstance(icu::Locale::getDefault(), status));
      break;
    case BreakKind::sentence:
      iterator.reset(icu::BreakIterator::createSentenceInstance(icu::Locale::getDefault(), status));
      break;
  }
  // A null result is not cached, so the next lease tries to create the iterator again.
  if (U_FAILURE(status)) iterator.reset();
  return iterator;
}

}  // namespace

BreakIteratorLease::BreakIteratorLease(BreakKind kind, std::u16string_view text) : kind_(kind) {
  // Moving leaves the slot null, which is what makes a nested lease create its own iterator.
  iterator_ = std::move(cachedIterator(kind));
  if (!iterator_) iterator_ = createIterator(kind);
  if (!iterator_) return;
  // ICU break positions are int32_t.
  UErrorCode status = text.size() > static_cast<size_t>(INT32_MAX) ? U_INDEX_OUTOFBOUNDS_ERROR : U_ZERO_ERROR;
  if (U_SUCCESS(status)) utext_openUChars(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_SUCCESS(status)) iterator_->setText(&text_, status);
  // get() now returns null, just as when creation failed, while the iterator stays cached for
  // later texts.
  if (U_FAILURE(status)) {
    cachedIterator(kind_) = std::move(iterator_);
    iterator_.reset();
  }
}

BreakIteratorLease::~BreakIteratorLease() {
  utext_close(&text_);
  if (!iterator_) return;
  // Drop the reference to the caller's text before the iterator goes back on the shelf.
  UErrorCode status = U_ZERO_ERROR;
  UText empty = UTEXT_INITIALIZER;
  utext_openUChars(&empty, u"", 0, &status);
  iterator_->setText(&empty, status);
  // The iterator keeps its own shallow clone of the UText, so the local one can be closed.
  utext_close(&empty);
  auto& slot = cachedIterator(kind_);
  // Of two nested leases the inner ends first and fills the slot; the outer then finds it taken,
  // and its iterator is destroyed with it.
  if (!slot) slot = std::move(iterator_);
}

}  // namespace wrenloft::platform
