#include "review/shared/review_context.h"

#include <algorithm>

#include "platform/unicode/run_hash.h"
#include "review/shared/review_targets.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

ReviewContext reviewContext(WrenloftStore& store) {
  ReviewContext context;
  context.mode = store.writingReviewMode.get();
  context.showsNamesInRepeatedLanguage = store.showsNamesInRepeatedLanguage.get();
  context.editorTextLength = static_cast<std::int64_t>(store.currentEditorBody().size());
  context.protectedMarkdownCache = &store.reviewWork().writingToolsProtectedMarkdownCache;
  return context;
}

ProtectedMarkdownCacheFingerprint protectedMarkdownFingerprint(std::u16string_view text) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (length == 0) return {};
  const auto slice = static_cast<std::size_t>(std::min(length, kFingerprintSliceLength));
  return {length, platform::runHash(text.substr(0, slice)), platform::runHash(text.substr(text.size() - slice))};
}

namespace {

// Hands `use` the protected ranges of the text, from the cache where it may serve them, without
// copying the cached list.
template <typename Use>
auto withProtectedRanges(const ReviewContext& context, std::u16string_view text, Use use) {
  ProtectedMarkdownCache* cache = context.protectedMarkdownCache;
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
  const platform::Range16 local{range.location - window.location, range.length};
  return meetsAnyRange(local, markdownProtectedRanges(window.text));
}

namespace {

// Whether a scan of the text finds the same ranges on each of its lines as a scan of any run of
// its whole paragraphs would: no fence marker carries state from line to line, and every
// paragraph break is a line break of the scan (U+0085 and U+2029 break paragraphs only).
bool scansLineByLine(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit == u'\u0085' || unit == u'\u2029') return false;
  }
  return text.find(u"```") == std::u16string_view::npos && text.find(u"~~~") == std::u16string_view::npos;
}

}  // namespace

const ProtectedMarkdownTest::Surroundings& ProtectedMarkdownTest::surroundings() const {
  if (!surroundings_) {
    const ParagraphWindow window = paragraphWindow(text_, *around_, kProtectedWindowReach);
    Surroundings found{{window.location, window.length}, std::nullopt};
    if (scansLineByLine(window.text)) found.ranges.emplace(markdownProtectedRanges(window.text));
    surroundings_ = std::move(found);
  }
  return *surroundings_;
}

bool ProtectedMarkdownTest::touches(platform::Range16 range) const {
  const auto length = static_cast<std::int64_t>(text_.size());
  if (length >= kWholeTextProtectionLimit) {
    if (!around_) return rangeTouchesProtectedMarkdown(context_, range, text_);
    // Outside the text or empty, a range meets nothing, as the function finds by scanning.
    if (range.location < 0 || range.length <= 0 || range.end() > length) return false;
    // The paragraphs the function would scan for this range, when they lie inside the scanned
    // surroundings, hold only lines the surroundings' scan read the same way.
    const Surroundings& around = surroundings();
    const ParagraphWindow own = paragraphWindow(text_, range, kProtectedWindowReach);
    if (!around.ranges || own.location < around.range.location || own.location + own.length > around.range.end()) {
      return rangeTouchesProtectedMarkdown(context_, range, text_);
    }
    return around.ranges->meets({range.location - around.range.location, range.length});
  }
  if (range.length <= 0) return false;
  if (!ranges_) {
    withProtectedRanges(context_, text_, [&](const std::vector<platform::Range16>& ranges) { ranges_.emplace(ranges); });
  }
  return ranges_->meets(range);
}

}  // namespace wrenloft
