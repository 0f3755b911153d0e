/*
 * Turns review data (suggestion cards, clarity signals, proofread notes, targets, path prompts and
 * modes) into the icons, tints, badges and wording that show it. The functions keep no state and
 * depend only on their argument, so they can be called in any order. Two private decisions are
 * shared: a title comparison picks out name cards for both their look and their badge, and a
 * grouping of signal kinds feeds the signal badge, which in turn opens the signal help text.
 */
#include "review/shared/review_card_looks.h"

#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

// Compared with a card's title as an exact, case-sensitive match, so this text must stay identical
// to the title the cards carry; otherwise name cards take the look and badge of ordinary ones.
constexpr std::u16string_view kNameConsistency = u"Name consistency";

enum class SignalFamily { clarity, rhythm, echo, readerLoad };

// Kinds without a case of their own fall to readerLoad through the default, so a newly added kind
// is badged "Reader Load" until it is listed here.
SignalFamily signalFamily(ClaritySignalKind kind) {
  switch (kind) {
    case ClaritySignalKind::physicalBlocking:
    case ClaritySignalKind::actionChain:
    case ClaritySignalKind::subjectDrift:
    case ClaritySignalKind::pronounBlur:
    case ClaritySignalKind::attachmentDrift:
    case ClaritySignalKind::pressureCompression:
    case ClaritySignalKind::directionDrift: return SignalFamily::clarity;
    case ClaritySignalKind::modifierStack:
    case ClaritySignalKind::fillerStack:
    case ClaritySignalKind::repeatedConcept:
    case ClaritySignalKind::tenseShift: return SignalFamily::rhythm;
    case ClaritySignalKind::chapterEcho: return SignalFamily::echo;
    default: return SignalFamily::readerLoad;
  }
}

}  // namespace

bool isNameConsistencyCard(const WritingReviewSuggestion& suggestion) { return suggestion.title == kNameConsistency; }

// Category decides the tint before the name test does: a name card in the punctuation category
// keeps the person icon but is teal, while in another category it is plum.
ReviewCardLook suggestionCardLook(const WritingReviewSuggestion& suggestion) {
  const bool name = isNameConsistencyCard(suggestion);
  if (suggestion.category == WritingReviewSuggestionCategory::punctuation) {
    return {name ? u"person.crop.circle" : u"text.bubble", ReviewTint::teal, 1};
  }
  if (name) return {u"person.crop.circle", ReviewTint::plum, 1};
  return {u"textformat", ReviewTint::lavender, 1};
}

std::u16string_view importanceBadge(const WritingReviewSuggestion& suggestion) {
  switch (suggestion.importance) {
    // The name test matters at this level only; a minor name card still reads "Optional".
    case ReviewImportance::important: return isNameConsistencyCard(suggestion) ? u"Name" : u"Safe Fix";
    case ReviewImportance::worthALook: return u"Suggestion";
    case ReviewImportance::minor: return u"Optional";
  }
  // Reached only by a value outside the cases above; the switch has no default, so compilers can
  // warn when an enumerator is added.
  return u"";
}

ReviewCardLook claritySignalLook(ClaritySignalSeverity severity) {
  switch (severity) {
    case ClaritySignalSeverity::strong: return {u"wand.and.stars", ReviewTint::sage, 0.95};
    case ClaritySignalSeverity::worthALook: return {u"scope", ReviewTint::teal, 0.68};
    case ClaritySignalSeverity::rhythm: return {u"waveform.path", ReviewTint::plum, 0.68};
  }
  return {};
}

// Severity changes the badge in the clarity and rhythm families only. A strong actionChain gives
// "Rescue" and a milder one "Clarity", but a strong chapterEcho is still "Word Echo".
std::u16string_view claritySignalBadge(const ClaritySignal& signal) {
  const bool strong = signal.severity == ClaritySignalSeverity::strong;
  switch (signalFamily(signal.kind)) {
    case SignalFamily::clarity: return strong ? u"Rescue" : u"Clarity";
    case SignalFamily::rhythm: return strong ? u"Rescue" : u"Rhythm";
    case SignalFamily::echo: return u"Word Echo";
    case SignalFamily::readerLoad: return u"Reader Load";
  }
  return u"";
}

// Prefers the excerpt, in curly quotes, and falls back to seenNear, unquoted. Both are trimmed
// before the empty test, so an excerpt of spaces alone counts as missing; with neither left there
// is no line.
std::optional<std::u16string> claritySignalSeenLine(const ClaritySignal& signal) {
  const std::u16string_view excerpt = platform::trimmedWhitespaceAndNewlines(signal.excerpt);
  if (!excerpt.empty()) return u"Seen here: \u201C" + std::u16string(excerpt) + u"\u201D";
  if (signal.seenNear) {
    const std::u16string_view near = platform::trimmedWhitespaceAndNewlines(*signal.seenNear);
    if (!near.empty()) return u"Seen near: " + std::u16string(near);
  }
  return std::nullopt;
}

std::u16string claritySignalHelpText(const ClaritySignal& signal) {
  std::u16string text(claritySignalBadge(signal));
  text += u": ";
  text += title(signal.kind);
  text += u"\n" + signal.title + u"\n" + signal.explanation;
  // The line break is added together with the seen line, so text without one does not end in an
  // empty line.
  if (auto seen = claritySignalSeenLine(signal)) text += u"\n" + *seen;
  return text;
}

std::u16string proofreadNoteSeenLine(const ProofreadSelectionNote& note) {
  return u"Seen here: \u201C" + std::u16string(platform::trimmedWhitespaceAndNewlines(note.excerpt)) + u"\u201D";
}

std::u16string proofreadNoteHelpText(const ProofreadSelectionNote& note) {
  // The excerpt stands without the curly quotes that proofreadNoteSeenLine puts round it.
  return u"Note: " + note.title + u"\n" + note.message + u"\nSeen here: " +
         std::u16string(platform::trimmedWhitespaceAndNewlines(note.excerpt));
}

ReviewTargetLook proofreadScopeLook(std::optional<ClunkerReportSource> source) {
  // An absent source is treated as none, so both end at the general "Current" look below the
  // switch.
  switch (source.value_or(ClunkerReportSource::none)) {
    case ClunkerReportSource::selection: return {u"doc.text", u"Selected"};
    case ClunkerReportSource::currentSentence: return {u"text.cursor", u"Current Sentence"};
    case ClunkerReportSource::currentParagraph: return {u"text.alignleft", u"Current Paragraph"};
    case ClunkerReportSource::none: break;
  }
  return {u"scope", u"Current"};
}

// The middle value names the alternative target: a sentence offers the paragraph and a paragraph
// the sentence, while a selection or no source offers nothing.
SplitsTargetLook splitsTargetLook(ClunkerReportSource source) {
  switch (source) {
    case ClunkerReportSource::selection:
      return {u"Reviewing the selected text.", std::nullopt, {u"doc.text", u"Selection"}};
    case ClunkerReportSource::currentSentence:
      return {u"Reviewing the current sentence.", u"Use Paragraph", {u"text.cursor", u"Sentence"}};
    case ClunkerReportSource::currentParagraph:
      return {u"Reviewing the current paragraph.", u"Use Sentence", {u"text.alignleft", u"Paragraph"}};
    case ClunkerReportSource::none: break;
  }
  return {u"Select text or place the cursor in a sentence.", std::nullopt, {u"scope", u"Target"}};
}

ReviewCardLook pathToneLook(WritingReviewPathTone tone) {
  switch (tone) {
    case WritingReviewPathTone::proofread: return {u"checkmark.seal", ReviewTint::sage, 0.5};
    case WritingReviewPathTone::lineEdit: return {u"pencil.and.scribble", ReviewTint::plum, 0.5};
    case WritingReviewPathTone::scope: return {u"scope", ReviewTint::amber, 0.5};
  }
  return {};
}

std::optional<std::u16string> pathCountBadge(const WritingReviewPathPrompt& prompt) {
  if (prompt.count < 1) return std::nullopt;
  const std::string digits = std::to_string(prompt.count);
  // Copying char by char into UTF-16 is correct because to_string yields only ASCII digits here:
  // 12 becomes u"12". Zero and negative counts have already returned without a badge.
  return std::u16string(digits.begin(), digits.end());
}

bool showsPathButton(const WritingReviewPathPrompt& prompt) { return prompt.action && prompt.actionTitle; }

WritingReviewModeTexts writingReviewModeTexts(WritingReviewMode mode) {
  switch (mode) {
    case WritingReviewMode::strict:
      return {u"Strict", u"Most catches",
              u"Strict surfaces the most mechanical cleanup cards. Best for ugly draft repair."};
    case WritingReviewMode::naturalistic:
      return {u"Naturalistic", u"Balanced cleanup", u"Naturalistic balances useful cleanup with fiction rhythm."};
    case WritingReviewMode::voicePreservation:
      return {u"Voice", u"Quietest, protects voice",
              u"Voice stays quiet unless the issue looks clearly mechanical or hard to track."};
  }
  return {};
}

}  // namespace wrenloft
