/*
 * Collects what a review needs to know from the store and answers which parts of a text are
 * protected Markdown. Texts below kWholeTextProtectionLimit are scanned whole, through a one-entry
 * cache that lives in the store's review work; longer ones are scanned only in a paragraph window
 * around the range asked about. ProtectedMarkdownTest sits on top for repeated questions about one
 * text.
 */
#include "review/review_context.h"

#include <algorithm>

#include "platform/unicode/run_hash.h"
#include "review/review_targets.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

ReviewContext reviewContext(WrenloftStore& store) {
  ReviewContext context;
  context.mode = store.writingReviewMode.get();
  context.showsNamesInRepeatedLanguage = store.showsNamesInRepeatedLanguage.get();
  // The length is a snapshot and the cache a pointer into the store, so make a new context after
  // an edit and never keep one longer than the store.
  context.editorTextLength = static_cast<std::int64_t>(store.currentEditorBody().size());
  context.protectedMarkdownCache = &store.reviewWork().writingToolsProtectedMarkdownCache;
  return context;
}

ProtectedMarkdownCacheFingerprint protectedMarkdownFingerprint(std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (length == 0) return {};
  // In a text shorter than the slice both hashes cover all of it; in a longer one the cost stays
  // fixed however long the text is.
  const auto slice = static_cast<std::size_t>(std::min(length, kFingerprintSliceLength));
  return {length, platform::runHash(text.substr(0, slice)), platform::runHash(text.substr(text.size() - slice))};
}

namespace {

// Hands `use` the protected ranges of the text, from the cache where it may serve them, without
// copying the cached list.
template <typename Use>
auto withProtectedRanges(const ReviewContext& context, std::u16string_view text, Use use) {
  ProtectedMarkdownCache* cache = context.protectedMarkdownCache;
  // A text whose length differs from the editor's is scanned directly, so checking an excerpt
  // doesn't push the editor text's ranges out of the single cache entry.
  if (!cache || static_cast<std::int64_t>(text.size()) != context.editorTextLength) {
    return use(markdownProtectedRanges(text));
  }
  const ProtectedMarkdownCacheFingerprint fingerprint = protectedMarkdownFingerprint(text);
  if (!*cache || cache->value().first != fingerprint) *cache = std::make_pair(fingerprint, markdownProtectedRanges(text));
  return use(cache->value().second);
}

}  // namespace

std::vector<platform::Range16> protectedMarkdownRanges(const ReviewContext& context, std::u16string_view text) {
  return withProtectedRanges(context, text, [](const std::vector<platform::Range16>& ranges) { return ranges; });
}

bool rangeTouchesProtectedMarkdown(const ReviewContext& context, platform::Range16 range, std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (length < kWholeTextProtectionLimit) {
    if (range.length <= 0) return false;
    return withProtectedRanges(context, text,
                               [&](const std::vector<platform::Range16>& ranges) { return meetsAnyRange(range, ranges); });
  }
  if (range.location < 0 || range.length < 0 || range.end() > length) return false;
  const ParagraphWindow window = paragraphWindow(text, range, kProtectedWindowReach);
  // The scan of the window counts from its start, so the range must be shifted: with a window at
  // 50,000, location 50,100 becomes 100.
  const platform::Range16 local{range.location - window.location, range.length};
  return meetsAnyRange(local, markdownProtectedRanges(window.text));
}

bool ProtectedMarkdownTest::touches(platform::Range16 range) const {
  if (static_cast<std::int64_t>(text_.size()) >= kWholeTextProtectionLimit) {
    return rangeTouchesProtectedMarkdown(context_, range, text_);
  }
  if (range.length <= 0) return false;
  // The first non-empty question copies the ranges, so later ones skip the fingerprint and don't
  // depend on the shared cache entry, which another text may replace.
  if (!ranges_) {
    withProtectedRanges(context_, text_, [&](const std::vector<platform::Range16>& ranges) { ranges_.emplace(ranges); });
  }
  return ranges_->meets(range);
}

}  // namespace wrenloft
