#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"

// The one-shot commands the store hands the editor through its pending-command fields, and the
// records of guarded replacements and review previews. A command has no equality of its own: the
// pending sequence number tells one request from the next.
namespace wrenloft {

// Markdown formatting applied to the selection or the current line.
struct MarkdownCommand {
  enum class Kind {
    heading,
    body,
    bold,
    italic,
    strikethrough,
    link,
    inlineCode,
    codeBlock,
    blockquote,
    bulletedList,
    numberedList,
    taskList,
    table,
    footnote,
    horizontalRule,
  };

  Kind kind = Kind::body;
  std::int64_t headingLevel = 0;  // only for `heading`

  static MarkdownCommand heading(std::int64_t level) { return {Kind::heading, level}; }
  static MarkdownCommand of(Kind kind) { return {kind, 0}; }
  bool operator==(const MarkdownCommand&) const = default;
};

// A general command to the editor's text view.
struct EditorTextCommand {
  enum class Kind {
    replaceSearchMatch,
    replaceSearchMatches,
    insertMarker,
    goToPreviousMarker,
    goToNextMarker,
    clearAllMarkers,
    showSpellingPanel,
    checkSpelling,
    showSubstitutions,
    toggleSmartInsertDelete,
    toggleAutomaticQuoteSubstitution,
    toggleAutomaticDashSubstitution,
    toggleAutomaticLinkDetection,
    toggleAutomaticDataDetection,
    toggleAutomaticTextReplacement,
    uppercase,
    lowercase,
    capitalize,
    startSpeaking,
    stopSpeaking,
  };

  Kind kind = Kind::insertMarker;
  // The one range of `replaceSearchMatch`, or every range of `replaceSearchMatches`.
  std::vector<platform::Range16> ranges;
  std::u16string replacement;

  static EditorTextCommand replaceSearchMatch(platform::Range16 range, std::u16string replacement) {
    return {Kind::replaceSearchMatch, {range}, std::move(replacement)};
  }
  static EditorTextCommand replaceSearchMatches(std::vector<platform::Range16> ranges, std::u16string replacement) {
    return {Kind::replaceSearchMatches, std::move(ranges), std::move(replacement)};
  }
  // Any command without arguments.
  static EditorTextCommand of(Kind kind) { return {kind, {}, {}}; }
  bool operator==(const EditorTextCommand&) const = default;
};

// The replacement behind a Proofread rewrite card.
struct ClunkerReplacementCommand {
  platform::Range16 selectedRange;
  std::u16string selectedText;  // what must still stand in `selectedRange`
  std::u16string replacement;
  bool requiresActiveSelection = false;

  bool operator==(const ClunkerReplacementCommand&) const = default;
};

struct WritingReviewApplyResult;

// The guarded replacement behind a review card's fix.
struct WritingReviewEditCommand {
  platform::Range16 targetRange;
  std::u16string expectedText;
  std::u16string replacement;
  std::u16string expectedPrefix;  // empty: no check
  std::u16string expectedSuffix;  // empty: no check
  std::optional<platform::Range16> preservedSelectionRange;
  std::optional<platform::Range16> reportRange;
  ClunkerReportSource reportSource = ClunkerReportSource::none;

  // Checks the command against `text` (the editor's current text) and, when everything it was
  // computed for still stands there, gives the text with `targetRange` replaced and the selection
  // to show. The card may be stale, so any difference refuses: the range must lie inside the
  // text, hold `expectedText`, sit right after `expectedPrefix` and right before `expectedSuffix`
  // (texts compare by canonical equivalence), and an insertion must not already have been made.
  // Nothing is searched for elsewhere and out-of-bounds ranges refuse rather than clamp. Pure.
  WritingReviewApplyResult apply(std::u16string_view text) const;

  bool operator==(const WritingReviewEditCommand&) const = default;
};

// The outcome of either guarded replacement. A refusal has `didApply` false and neither a
// selection nor a text.
struct WritingReviewApplyResult {
  std::u16string message;
  std::optional<platform::Range16> selectedRange;
  std::optional<std::u16string> updatedText;
  bool didApply = false;

  bool operator==(const WritingReviewApplyResult&) const = default;
};

// What the editor marks while the pointer rests on a review card.
struct WritingReviewHoverHighlight {
  platform::Range16 primaryRange;
  std::optional<platform::Range16> focusRange;

  bool operator==(const WritingReviewHoverHighlight&) const = default;
};

enum class WritingReviewChangeRole { unchanged, changed, removed, inserted };
// The role's case name, as used in a segment's identity.
std::string_view name(WritingReviewChangeRole role);

// One piece of a change preview.
struct WritingReviewChangeSegment {
  std::int64_t offset = 0;  // in the source text, UTF-16 units; -1 for a leading ellipsis
  std::u16string text;
  WritingReviewChangeRole role = WritingReviewChangeRole::unchanged;

  // "<offset>-<role>-<hash of text>", stable while one preview is shown; never stored.
  std::string id() const;

  bool operator==(const WritingReviewChangeSegment&) const = default;
};

}  // namespace wrenloft
