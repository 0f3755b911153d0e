/*
 * Brings text to NFC through ICU and compares texts by canonical or code point order.
 * nfcPrefixLength first measures how much is already normalized, so that nfc can copy that part
 * and normalize just the rest. canonicallyEqual and compareCanonicalOrder work on the results of
 * nfc.
 */
#include "platform/unicode/normalize.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>

namespace wrenloft::platform {
namespace {

const icu::Normalizer2* nfcInstance() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
  }();
  return instance;
}

// A read-only view without a copy: `text` must outlive it and fit in int32_t, which
// nfcPrefixLength checks before callers get here.
icu::UnicodeString alias(std::u16string_view text) {
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

// Length of the leading part of `text` that is certainly NFC already.
size_t nfcPrefixLength(std::u16string_view text) {
  const icu::Normalizer2* n = nfcInstance();
  // Returning the full length makes nfc copy the text unchanged. It also means that a shorter
  // prefix proves the normalizer exists, which lets callers use nfcInstance() without a null test.
  if (!n || text.size() > static_cast<size_t>(INT32_MAX)) return text.size();
  UErrorCode status = U_ZERO_ERROR;
  const int32_t span = n->spanQuickCheckYes(alias(text), status);
  return U_SUCCESS(status) ? static_cast<size_t>(span) : text.size();
}

}  // namespace

std::u16string nfc(std::u16string_view text) {
  const size_t prefix = nfcPrefixLength(text);
  if (prefix == text.size()) return std::u16string(text);
  // Only the tail after the NFC prefix needs ICU; most prose is NFC throughout.
  icu::UnicodeString out(text.data(), static_cast<int32_t>(prefix));
  UErrorCode status = U_ZERO_ERROR;
  // Also normalizes across the join, so a mark at the start of the tail can still combine with the
  // end of the prefix.
  nfcInstance()->normalizeSecondAndAppend(out, alias(text.substr(prefix)), status);
  if (U_FAILURE(status)) return std::u16string(text);
  return std::u16string(out.getBuffer(), static_cast<size_t>(out.length()));
}

bool isNfc(std::u16string_view text) {
  if (nfcPrefixLength(text) == text.size()) return true;
  UErrorCode status = U_ZERO_ERROR;
  // The quick check stops at a character that might compose, such as U+0301, yet "x" + U+0301 is
  // NFC because no composed form exists. The full check settles it.
  const bool normalized = nfcInstance()->isNormalized(alias(text), status);
  return U_SUCCESS(status) && normalized;
}

bool canonicallyEqual(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  return nfc(a) == nfc(b);
}

int compareCodePointOrder(std::u16string_view a, std::u16string_view b) {
  const auto [atA, atB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const auto i = static_cast<size_t>(atA - a.begin());
  // No difference before one text ends: the shorter, being a prefix of the other, sorts first.
  if (i == a.size() || i == b.size()) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  // Only the first difference decides; ICU needs the units around it to tell a surrogate pair
  // (which sorts above U+FFFF) from a lone surrogate.
  const size_t start = i > 0 && U16_IS_LEAD(a[i - 1]) ? i - 1 : i;
  // Reaches one unit past the difference to take in a trail surrogate. U+1F600 (D83D DE00) against
  // U+FF01 differs at D83D, the smaller unit, but the pair sorts higher.
  const std::u16string_view windowA = a.substr(start, i - start + 2);
  const std::u16string_view windowB = b.substr(start, i - start + 2);
  const int32_t result = u_strCompare(windowA.data(), static_cast<int32_t>(windowA.size()), windowB.data(),
                                      static_cast<int32_t>(windowB.size()), true);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int compareCanonicalOrder(std::u16string_view a, std::u16string_view b) {
  return compareCodePointOrder(nfc(a), nfc(b));
}

}  // namespace wrenloft::platform
