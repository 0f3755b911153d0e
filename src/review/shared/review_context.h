#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "store/store_types.h"

namespace wrenloft {

class WrenloftStore;

// The protected ranges of the editor text as last computed, keyed by the text's fingerprint.
using ProtectedMarkdownCache =
    std::optional<std::pair<ProtectedMarkdownCacheFingerprint, std::vector<platform::Range16>>>;

// What a report builder reads of the store besides the text: the review mode, the Repeats names
// setting and the protected-Markdown cache of the editor text. Builders take it by reference and
// stay pure functions of it, the text and the cursor or selection.
struct ReviewContext {
  WritingReviewMode mode = WritingReviewMode::voicePreservation;
  bool showsNamesInRepeatedLanguage = false;
  // The length of the editor text; only a text of this length may use or fill the cache.
  std::int64_t editorTextLength = 0;
  // The store's cache; none caches nothing.
  ProtectedMarkdownCache* protectedMarkdownCache = nullptr;
};

// The context of the store's current state (its mode, names setting, editor text and cache).
ReviewContext reviewContext(WrenloftStore& store);

// Texts of this many units or more are never scanned whole for protected Markdown.
inline constexpr std::int64_t kWholeTextProtectionLimit = 200'000;
// How far around a range the windowed test of a long text looks, in units.
inline constexpr std::int64_t kProtectedWindowReach = 12'000;
// How many units at each end of the text its fingerprint hashes.
inline constexpr std::int64_t kFingerprintSliceLength = 1024;

// The fingerprint of a text: its length and the hashes of its first and last 1024 units.
ProtectedMarkdownCacheFingerprint protectedMarkdownFingerprint(std::u16string_view text);

// The protected Markdown ranges of the text, served from the cache when the text is the editor
// text in the state the cache was filled for. A text of another length than the editor text is
// computed afresh and leaves the cache alone.
std::vector<platform::Range16> protectedMarkdownRanges(const ReviewContext& context, std::u16string_view text);

// The one test by which every tool refuses work on protected Markdown: whether the range shares
// at least one unit with a protected range. From 200,000 units on only the whole paragraphs within
// 12,000 units of the range are scanned, so a fence opened further away is not seen.
bool rangeTouchesProtectedMarkdown(const ReviewContext& context, platform::Range16 range, std::u16string_view text);

// rangeTouchesProtectedMarkdown for many ranges of one text: a short text's protected ranges are
// looked up (and the cache consulted, its fingerprint hashed) once, on the first range that needs
// them, instead of once per range. Answers exactly as the function does. The context and the
// text must outlive it, and the cache must not be refilled for another text while it is in use.
//
// Given the range the questions are about, a long text's paragraphs around it are scanned once
// too: each question's own paragraphs lie inside them, and where those paragraphs hold no fence
// marker and no paragraph break that is not also a line break, their protected ranges are the
// ones the scan found there (every other construct lies within one line). Otherwise the question
// is answered by its own scan.
class ProtectedMarkdownTest {
 public:
  ProtectedMarkdownTest(const ReviewContext& context, std::u16string_view text) : context_(context), text_(text) {}
  ProtectedMarkdownTest(const ReviewContext& context, std::u16string_view text, platform::Range16 around)
      : context_(context), text_(text), around_(around) {}

  bool touches(platform::Range16 range) const;

 private:
  // The scanned paragraphs around `around_` of a long text: where they lie, their protected
  // ranges, and whether each question inside them may be answered from those ranges.
  struct Surroundings {
    platform::Range16 range;
    std::optional<ProtectedRangeIndex> ranges;  // none: every question gets its own scan
  };
  const Surroundings& surroundings() const;

  const ReviewContext& context_;
  std::u16string_view text_;
  std::optional<platform::Range16> around_;
  mutable std::optional<ProtectedRangeIndex> ranges_;
  mutable std::optional<Surroundings> surroundings_;
};

}  // namespace wrenloft
