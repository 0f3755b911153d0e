#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/regex.h"
#include "review/rules/patterns/proofread_pattern_prefilter.h"
#include "review/rules/patterns/proofread_pattern_windows.h"
#include "review/rules/text/review_word_lists.h"

namespace wrenloft {

// One pattern row of the Proofread table: a built-in pattern, compiled on its first read and
// shared for the life of the process, with the literals a text must hold for the pattern to
// match anywhere in it and, for the costliest rows, where in a text it can match. Reading
// through the row skips texts that lack the literals and stretches that cannot match; the
// matches are exactly those of the pattern over the whole text.
class ProofreadPatternRow {
 public:
  ProofreadPatternRow(std::string_view name, const platform::BuiltinRegex& pattern,
                      LiteralPrefilter prefilter = {}, PatternWindows::Finder windows = nullptr);
  ProofreadPatternRow(const ProofreadPatternRow&) = delete;
  ProofreadPatternRow& operator=(const ProofreadPatternRow&) = delete;

  std::string_view name() const { return name_; }
  std::u16string_view pattern() const { return pattern_.pattern(); }
  // The compiled expression; the first read builds it.
  const platform::Regex& regex() const;
  const platform::Regex& operator*() const { return regex(); }
  bool isBuilt() const { return built_.load(std::memory_order_acquire); }
  // True when the row searches only the stretches its window finder gives.
  bool searchesWindows() const { return windows_ != nullptr; }

  // False when the text lacks a literal the pattern needs, so that it cannot match.
  bool mayMatch(const PrefilterText& text) const { return prefilter_.admits(text); }
  // Every match over the whole text, in order; a row with a window finder searches only the
  // stretches it gives.
  std::vector<platform::RegexMatch> matches(const PrefilterText& text) const;
  std::vector<platform::RegexMatch> matches(std::u16string_view text) const;
  // The first match over the whole text.
  std::optional<platform::RegexMatch> firstMatch(const PrefilterText& text) const;
  std::optional<platform::RegexMatch> firstMatch(std::u16string_view text) const;

 private:
  std::string_view name_;
  const platform::BuiltinRegex& pattern_;
  LiteralPrefilter prefilter_;
  PatternWindows::Finder windows_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> built_{false};
};

// One word-set row of the Proofread table: a fixed set of lower-case words, built on its first
// read and shared for the life of the process.
class ProofreadWordSetRow {
 public:
  using Source = const ReviewWordSet& (*)();

  ProofreadWordSetRow(std::string_view name, Source source) : name_(name), source_(source) {}
  ProofreadWordSetRow(const ProofreadWordSetRow&) = delete;
  ProofreadWordSetRow& operator=(const ProofreadWordSetRow&) = delete;

  std::string_view name() const { return name_; }
  const ReviewWordSet& words() const;
  const ReviewWordSet& operator*() const { return words(); }
  // True when the word, already lower-cased, is in the set.
  bool contains(std::u16string_view word) const { return words().contains(word); }
  bool isBuilt() const { return built_.load(std::memory_order_acquire); }

 private:
  std::string_view name_;
  Source source_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> built_{false};
  mutable const ReviewWordSet* words_ = nullptr;
};

// The patterns and word sets of the punctuation and dialogue rules, each read by its name.
namespace ProofreadPatterns {

// Inline rules of the punctuation pass; draft-speed typo fixes; dialogue-tag commas; quoting
// rules; closing-quote, ellipsis and stray-quote rules; punctuation and capitals at quotes;
// direct address, action beats and possessives; question marks and reported questions; small
// commas and beats; proofread notes, in this order.
extern const ProofreadPatternRow asSoonAsTheGotRegex;
extern const ProofreadPatternRow sawHimNotFollowRegex;
extern const ProofreadPatternRow capitalizedPronounTagRegex;
extern const ProofreadPatternRow gymTubbyRegex;
extern const ProofreadPatternRow commaBeforeQuotedSentenceRegex;
extern const ProofreadPatternRow classesNameRegex;
extern const ProofreadPatternRow commaBetweenQuotedSentencesRegex;
extern const ProofreadPatternRow iGotToRegex;
extern const ProofreadPatternRow starStruckRegex;
extern const ProofreadPatternRow becauseHeWasAlreadyLateRegex;
extern const ProofreadPatternRow questionDidTheRegex;
extern const ProofreadPatternRow questionAreTheRegex;
extern const ProofreadPatternRow areTheMovingRegex;
extern const ProofreadPatternRow didTheGoRegex;
extern const ProofreadPatternRow modalTheSeeRegex;
extern const ProofreadPatternRow whatWasTheRegex;
extern const ProofreadPatternRow whyDidTheRegex;
extern const ProofreadPatternRow periodBeforePronounTagRegex;
extern const ProofreadPatternRow periodBeforeLowercaseTagRegex;
extern const ProofreadPatternRow periodBeforeNameTagRegex;
extern const ProofreadPatternRow tagPeriodBeforeQuoteRegex;
extern const ProofreadPatternRow tagBeforeQuotedConjunctionRegex;
extern const ProofreadPatternRow saidUnquotedLineRegex;
extern const ProofreadPatternRow emergencyAnnouncementRegex;
extern const ProofreadPatternRow unopenedQuotedSentenceRegex;
extern const ProofreadPatternRow unopenedTaggedLineRegex;
extern const ProofreadPatternRow unopenedWrittenTextRegex;
extern const ProofreadPatternRow quoteWithoutTagCommaRegex;
extern const ProofreadPatternRow tagInsideQuoteRegex;
extern const ProofreadPatternRow unclosedQuoteTagAtLineEndRegex;
extern const ProofreadPatternRow beatInsideQuoteRegex;
extern const ProofreadPatternRow unclosedQuoteBeforeBeatRegex;
extern const ProofreadPatternRow resumedQuoteBeforeBeatRegex;
extern const ProofreadPatternRow artifactQuoteBeforeBeatRegex;
extern const ProofreadPatternRow ellipsisQuoteBeforeNarrationRegex;
extern const ProofreadPatternRow labelQuoteBeforeNarrationRegex;
extern const ProofreadPatternRow labelQuoteBeforeClauseRegex;
extern const ProofreadPatternRow renameMoveQuoteRegex;
extern const ProofreadPatternRow moveQuoteRegex;
extern const ProofreadPatternRow clickedQuoteRegex;
extern const ProofreadPatternRow labeledFolderQuoteRegex;
extern const ProofreadPatternRow noteSaysQuoteRegex;
extern const ProofreadPatternRow addChooseSendQuoteRegex;
extern const ProofreadPatternRow fieldValueQuoteRegex;
extern const ProofreadPatternRow inTitleQuoteRegex;
extern const ProofreadPatternRow screenStartsWithQuoteRegex;
extern const ProofreadPatternRow tagCommaUnclosedQuoteRegex;
extern const ProofreadPatternRow ellipsisCommaBeforeTagRegex;
extern const ProofreadPatternRow ellipsisBeatThenLowercaseQuoteRegex;
extern const ProofreadPatternRow closeQuoteBeforeBeatRegex;
extern const ProofreadPatternRow artifactExtraCloseQuoteRegex;
extern const ProofreadPatternRow capsArtifactExtraCloseQuoteRegex;
extern const ProofreadPatternRow quoteAfterCompleteTagRegex;
extern const ProofreadPatternRow doubledCloseQuoteRegex;
extern const ProofreadPatternRow doubledOpenQuoteRegex;
extern const ProofreadPatternRow closeQuoteCharacterRegex;
extern const ProofreadPatternRow paragraphEndCloseQuoteRegex;
extern const ProofreadPatternRow stopAfterCloseQuoteRegex;
extern const ProofreadPatternRow commaAfterCloseQuoteRegex;
extern const ProofreadPatternRow errorSaysQuoteButRegex;
extern const ProofreadPatternRow continuedQuoteLowercaseRegex;
extern const ProofreadPatternRow quotedSentenceLowercaseRegex;
extern const ProofreadPatternRow quotedTrailingNameRegex;
extern const ProofreadPatternRow interjectionNameRegex;
extern const ProofreadPatternRow nameBeforeQuestionWordRegex;
extern const ProofreadPatternRow whQuestionTrailingNameRegex;
extern const ProofreadPatternRow yesNoQuestionTrailingNameRegex;
extern const ProofreadPatternRow itHasTrailingNameRegex;
extern const ProofreadPatternRow quotedClauseTrailingNameRegex;
extern const ProofreadPatternRow commaQuoteBeforeBeatRegex;
extern const ProofreadPatternRow missingPossessiveNameRegex;
extern const ProofreadPatternRow questionStopBeforeAskedRegex;
extern const ProofreadPatternRow askedCommaQuestionRegex;
extern const ProofreadPatternRow askedPeriodInsideQuoteRegex;
extern const ProofreadPatternRow bareQuestionBeforeAskedPeriodRegex;
extern const ProofreadPatternRow bareQuestionBeforeAskedLineEndRegex;
extern const ProofreadPatternRow questionMarkAfterAskedRegex;
extern const ProofreadPatternRow whQuestionPeriodRegex;
extern const ProofreadPatternRow yesNoQuestionPeriodRegex;
extern const ProofreadPatternRow knownQuotedQuestionRegex;
extern const ProofreadPatternRow tagQuestionPeriodRegex;
extern const ProofreadPatternRow tagWhichClauseQuestionRegex;
extern const ProofreadPatternRow reportedQuestionMarkRegex;
extern const ProofreadPatternRow doNotKnowWhyDidITrustItRegex;
extern const ProofreadPatternRow okayYesNoRegex;
extern const ProofreadPatternRow noItDidntRegex;
extern const ProofreadPatternRow truthOrDarePromptRegex;
extern const ProofreadPatternRow saidWithVoiceBreakingRegex;
extern const ProofreadPatternRow longQuotedLineRegex;
extern const ProofreadPatternRow waitingThoughRegex;
extern const ProofreadPatternRow noteASCIIWordRegex;
extern const ProofreadPatternRow tenMinutesFromNowRegex;
extern const ProofreadPatternRow givenClassNameToHimRegex;
extern const ProofreadPatternRow yesSirRunOnRegex;

// Past-tense action verbs that make the words before a comma an action beat.
extern const ProofreadWordSetRow actionBeatVerbs;
// Speech verbs that make the words before a comma a dialogue tag.
extern const ProofreadWordSetRow speechTagVerbs;
// Commands that open a line spoken to someone ("wait", "come", …).
extern const ProofreadWordSetRow imperativeOpeners;
// Words that may stand before such a command ("then", "please").
extern const ProofreadWordSetRow imperativeLeadIns;
// Contractions commonly typed without their apostrophe ("dont", "cant", …).
extern const ProofreadWordSetRow unapostrophedContractions;

// Every pattern row, in table order, and every word-set row.
std::span<const ProofreadPatternRow* const> allPatternRows();
std::span<const ProofreadWordSetRow* const> allWordSetRows();

// How many rows have been built in this process so far: each row counts once, at its first read.
std::int64_t buildCount();

}  // namespace ProofreadPatterns

}  // namespace wrenloft
