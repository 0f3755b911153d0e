/*
 * Orders two texts by the rules of the default locale through a per-thread ICU collator. Without a
 * collator, with a text too long for int32_t or after a failed comparison, it uses
 * compareCanonicalOrder instead.
 */
#include "platform/unicode/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <climits>
#include <memory>

#include "platform/unicode/normalize.h"

namespace wrenloft::platform {
namespace {

// A collator is not safe to share between threads; each thread keeps its own.
icu::Collator* threadCollator() {
  // Runs once per thread: a later change of default locale is not picked up, and a failed creation
  // leaves that thread on the fallback.
  thread_local const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !c) return std::unique_ptr<icu::Collator>();
    // Secondary strength ignores case but not accents: "a" ties with "A" and differs from "á".
    c->setStrength(icu::Collator::SECONDARY);
    // Canonically equivalent spellings ("é" and "e" + U+0301) must tie.
    c->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    return c;
  }();
  return collator.get();
}

}  // namespace

int localizedCaseInsensitiveCompare(std::u16string_view a, std::u16string_view b) {
  icu::Collator* collator = threadCollator();
  if (collator == nullptr || a.size() > INT32_MAX || b.size() > INT32_MAX) return compareCanonicalOrder(a, b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                    static_cast<int32_t>(b.size()), status);
  if (U_FAILURE(status)) return compareCanonicalOrder(a, b);
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

}  // namespace wrenloft::platform
