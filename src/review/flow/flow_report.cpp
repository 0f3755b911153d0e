/*
 * Runs the Flow rules over a draft section and assembles the notes into one report, with clarity
 * signals folded in as notes of their own. Rules inside a prose block count positions in its
 * joined text; blockNotes maps them to document positions before anything is filtered, sorted or
 * counted. sentenceStructureNotes gathers the blocks' notes, drops those on guarded text and sorts
 * the rest. buildSentenceStructureReport then merges these notes with the capped signals, groups
 * them by category and writes the subtitle. Protected Markdown is tested per block, per sentence
 * and per note, because a block or sentence rule can still point into it.
 */
#include "review/flow/flow_report.h"

#include <algorithm>
#include <string>

#include "review/flow/flow_comma_rules.h"
#include "review/flow/flow_comma_splice.h"
#include "review/flow/flow_dialogue_notes.h"
#include "review/flow/flow_linked_pairs.h"
#include "review/flow/flow_words.h"
#include "review/shared/quoted_text_guards.h"
#include "review/repeats/repeats_report.h"
#include "review/shared/review_targets.h"
#include "review/rules/clarity/clarity_signal_engine.h"

namespace wrenloft {

// The match runs from the verb to the conjunction and holds a single comma, which commaIn relies
// on. In "She knew, that he left" it covers "knew, that".
const platform::BuiltinRegex verbCommaObjectClausePattern{
    u"(?i)\\b(wondered|knew|knows|know|thought|thinks|think|realized|realizes|noticed|notices|saw|see|sees),\\s+"
    u"(that|why|how|what|when|where|if|whether)\\b"};

// The match begins at "if" and holds one comma, the one after "see", as in "If you see, Anna tell
// her".
const platform::BuiltinRegex seeCommaPattern{u"(?i)\\bif\\s+you\\s+see,\\s+[A-Z][a-z]+\\s+tell\\b"};

bool hasCommaAfterVerbEnding(std::u16string_view sentence) {
  for (std::size_t i = sentence.find(u','); i != std::u16string_view::npos; i = sentence.find(u',', i + 1)) {
    // The set holds the last letters of the verbs in both patterns. A verb added there with
    // another ending needs its last letter here too, or its sentences are skipped before a pattern
    // runs. The test on i keeps a comma at the very start from reading before the text.
    if (i > 0 && std::u16string_view(u"dwstkeDWSTKE\u017F\u212A").find(sentence[i - 1]) != std::u16string_view::npos) {
      return true;
    }
  }
  return false;
}

namespace {

constexpr std::u16string_view kSeeExplanation = u"This comma interrupts the object of see.";
constexpr std::u16string_view kVerbObjectExplanation = u"This comma may split the verb from its object clause.";
constexpr std::u16string_view kNoNotesSubtitle = u"No sentence-structure notes in this section.";

using Notes = std::vector<SentenceStructureNote>;

// Digits and the minus sign are ASCII, so each char widens to one UTF-16 unit unchanged.
std::u16string decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}
using platform::Range16;

void append(Notes& into, Notes&& notes) {
  into.insert(into.end(), std::make_move_iterator(notes.begin()), std::make_move_iterator(notes.end()));
}

// The first comma inside the match, as a location in the document.
std::int64_t commaIn(std::u16string_view sentence, Range16 match, std::int64_t sentenceLocation) {
  // Both patterns passed in contain a literal comma, so the search finds one; a pattern without a
  // comma would yield a meaningless position. For "She knew, that" in a sentence at 100, the match
  // starts at 4 and its comma is 4 units in, giving 108.
  const auto at = sentence.substr(static_cast<std::size_t>(match.location), static_cast<std::size_t>(match.length)).find(u',');
  return sentenceLocation + match.location + static_cast<std::int64_t>(at);
}

// ", Theresa wondered, that …": the verb and the name before it stand between commas as an aside,
// so the comma after the verb closes the aside; it splits nothing.
const platform::BuiltinRegex kAsideSubjectBefore{u",\\s*[A-Z][a-z]+\\s+$"};

// Looks only at the text that ends where the verb starts, because the pattern is anchored to its
// end. In "Later, Theresa wondered, that" this text ends in ", Theresa " and the comma is spared.
bool closesAside(std::u16string_view sentence, Range16 match) {
  const std::size_t start = static_cast<std::size_t>(match.location);
  // At most 40 units are searched, fewer near the start of the sentence. A comma and name that
  // need more room are not recognised as an aside.
  const std::size_t reach = std::min<std::size_t>(start, 40);
  return kAsideSubjectBefore->hasMatch(sentence.substr(start - reach, reach));
}

Notes verbObjectCommaNotes(std::u16string_view text, const ProseSentence& sentence) {
  Notes notes;
  if (!hasCommaAfterVerbEnding(sentence.text)) return notes;
  if (const auto see = seeCommaPattern->firstMatch(sentence.text)) {
    // This position still counts in the block's joined text, and so does the excerpt taken from
    // it. blockNotes later maps the range and takes the excerpt again.
    const std::int64_t p = commaIn(sentence.text, see->range(), sentence.location);
    notes.push_back({SentenceStructureCategory::unnecessaryComma, SentenceStructureConfidence::high,
                     SentenceStructureAction::delete_, {p, 1}, flowExcerpt(text, p, 1), std::u16string(kSeeExplanation)});
  }
  for (const auto& m : verbCommaObjectClausePattern->matches(sentence.text)) {
    if (closesAside(sentence.text, m.range())) continue;
    const std::int64_t p = commaIn(sentence.text, m.range(), sentence.location);
    notes.push_back({SentenceStructureCategory::unnecessaryComma, SentenceStructureConfidence::medium,
                     SentenceStructureAction::delete_, {p, 1}, flowExcerpt(text, p, 1),
                     std::u16string(kVerbObjectExplanation)});
  }
  return notes;
}

// A block's rules count positions in its joined text; a line that began with blanks or was
// joined after a line break sits elsewhere in the document.
Range16 toDocument(const ProseBlock& block, Range16 range) {
  // Start and end are mapped separately because the length can change too: if two blanks were
  // dropped inside a range of 10 units, it covers 12 in the document.
  const std::int64_t start = proseBlockDocumentPosition(block, range.location - block.location);
  const std::int64_t end = proseBlockDocumentPosition(block, range.location + range.length - block.location);
  return {start, end - start};
}

// The order of the rules shows in the result: the later sort is stable, so notes at the same
// location keep the order in which they were appended here.
Notes blockNotes(const ReviewContext& context, const ProtectedMarkdownTest& protectedMarkdown, std::u16string_view text,
                 const ProseBlock& block) {
  const WritingReviewMode mode = context.mode;
  Notes notes = dialogueTagAfterQuoteNotes(text, block.text, block.location);
  const std::vector<ProseSentence> sentences = proseSentences(block.text, block.location);
  for (const ProseSentence& sentence : sentences) {
    // The sentence's span in the document, to test it against protected Markdown.
    const Range16 span = toDocument(block, {sentence.location, sentence.length});
    // This skips only the sentence rules. The quote, pair and paragraph rules still see the whole
    // block, and their notes on protected text are removed in sentenceStructureNotes.
    if (protectedMarkdown.touches(span)) continue;
    const Range16 range{sentence.location, sentence.length};
    append(notes, semicolonNotes(mode, text, sentence.text, range));
    append(notes, commaSpliceNotes(mode, text, sentence.text, sentence.location));
    append(notes, introductoryCommaNotes(mode, text, sentence.text, range));
    append(notes, verbObjectCommaNotes(text, sentence));
    append(notes, dialogueQuestionNotes(text, sentence.text, sentence.location));
  }
  // Takes the full list, protected sentences included, so that two sentences count as neighbours
  // only when nothing stands between them.
  append(notes, linkedSentencePairNotes(mode, text, sentences));
  append(notes, crossParagraphDialogueNotes(text, block.text, block.location));
  // Converts the notes of all the rules above in one place. A rule added after this loop would
  // leave joined-text positions in the result, and mapping a note twice could shift it.
  for (SentenceStructureNote& note : notes) {
    note.targetRange = toDocument(block, note.targetRange);
    note.excerpt = flowExcerpt(text, note.targetRange.location, note.targetRange.length);
  }
  return notes;
}

// The guard ranges of the text around the range, found once per pass.
struct GuardRanges {
  std::vector<Range16> ranges;

  bool touches(Range16 target) const {
    return std::ranges::any_of(ranges, [&](Range16 r) {
      const auto overlap = platform::intersection(r, target);
      // Ranges that merely meet do not count: a guard over 10 to 15 leaves a note that starts at
      // 15 alone. A zero-length target has no overlap to measure, so it touches nothing here.
      return overlap && overlap->length > 0;
    });
  }
};

GuardRanges guardRanges(std::u16string_view text, Range16 range) {
  const ParagraphWindow window = paragraphWindow(text, range, kProtectedWindowReach);
  GuardRanges guards;
  for (auto finder : {&quotedSignTextRanges, &signCapitalsRanges, &codeLikeRanges}) {
    // The finders report positions inside the window, while notes use document positions. A range
    // found at 5 in a window that starts at 200 is stored at 205.
    for (Range16 r : finder(window.text)) guards.ranges.push_back({r.location + window.location, r.length});
  }
  return guards;
}

}  // namespace

std::vector<SentenceStructureNote> sentenceStructureNotes(const ReviewContext& context, std::u16string_view text,
                                                          platform::Range16 range) {
  Notes notes;
  const ProtectedMarkdownTest protectedMarkdown(context, text, range);
  for (const ProseBlock& block : proseBlocks(text, range)) {
    if (protectedMarkdown.touches({block.location, block.length})) continue;
    append(notes, blockNotes(context, protectedMarkdown, text, block));
  }
  // This rule reads the document text directly, so its notes skip the block mapping.
  append(notes, ellipsisRhythmNotes(text, range));
  // With no notes to filter, the guard search is spared.
  if (notes.empty()) return notes;

  const std::int64_t n = static_cast<std::int64_t>(text.size());
  const GuardRanges guards = guardRanges(text, range);
  std::erase_if(notes, [&](const SentenceStructureNote& note) {
    const Range16 r = note.targetRange;
    // A note outside the text is kept without being tested against the guards;
    // makePunctuationSuggestion refuses such a range itself.
    if (r.location < 0 || r.length < 0 || r.location + r.length > n) return false;
    return protectedMarkdown.touches(r) || guards.touches(r);
  });
  std::ranges::stable_sort(notes, {}, [](const SentenceStructureNote& note) { return note.targetRange.location; });
  return notes;
}

std::vector<ClaritySignal> flowClaritySignals(const ReviewContext& context, std::u16string_view text,
                                              platform::Range16 range) {
  std::vector<ClaritySignal> signals;
  const ProtectedMarkdownTest protectedMarkdown(context, text, range);
  for (const ProseBlock& block : proseBlocks(text, range)) {
    if (protectedMarkdown.touches({block.location, block.length})) continue;
    for (const ProseSentence& sentence : proseSentences(block.text, block.location)) {
      if (protectedMarkdown.touches(toDocument(block, {sentence.location, sentence.length}))) continue;
      for (ClaritySignal& signal :
           ClaritySignalEngine::signals(sentence.text, sentence.location, context.mode, LineEditScope::selection)) {
        signal.targetRange = toDocument(block, signal.targetRange);
        signals.push_back(std::move(signal));
      }
    }
  }
  // Severities are compared by enum value, so "strongest first" depends on stronger ones having
  // smaller values. Location breaks ties.
  std::ranges::stable_sort(signals, [](const ClaritySignal& a, const ClaritySignal& b) {
    if (a.severity != b.severity) return a.severity < b.severity;
    return a.targetRange.location < b.targetRange.location;
  });
  // The cap comes after the sort, so the weakest and, among equals, the latest signals are cut.
  // With 14 signals, strict mode drops 4.
  const std::size_t cap = context.mode == WritingReviewMode::strict ? 10
                          : context.mode == WritingReviewMode::naturalistic ? 6
                                                                             : 3;
  if (signals.size() > cap) signals.resize(cap);
  return signals;
}

SentenceStructureReport buildSentenceStructureReport(const ReviewContext& context, std::u16string_view text,
                                                     std::int64_t cursor) {
  const DraftSection section = currentDraftSection(text, cursor);
  Notes all = sentenceStructureNotes(context, text, section.range);
  std::vector<ClaritySignal> signals = flowClaritySignals(context, text, section.range);
  // Each signal becomes a note that asks for a look rather than an edit, with its severity
  // translated into a confidence so that it counts in the subtitle.
  for (const ClaritySignal& signal : signals) {
    const SentenceStructureConfidence confidence = signal.severity == ClaritySignalSeverity::strong ? SentenceStructureConfidence::high
                                                   : signal.severity == ClaritySignalSeverity::worthALook
                                                       ? SentenceStructureConfidence::medium
                                                       : SentenceStructureConfidence::low;
    all.push_back({SentenceStructureCategory::clarity, confidence, SentenceStructureAction::look, signal.targetRange,
                   signal.excerpt, signal.title + u" " + signal.explanation});
  }
  // Clarity notes were appended last, so at an equal location they follow the structure notes.
  std::ranges::stable_sort(all, {}, [](const SentenceStructureNote& note) { return note.targetRange.location; });

  SentenceStructureReport report;
  report.sectionTitle = section.title;
  report.sectionRange = section.range;
  // The list fixes the order of the entries. A category absent from it gets no entry, and one
  // without notes is left out.
  for (SentenceStructureCategory category : kAllSentenceStructureCategories) {
    SentenceStructureEntry entry{category, 0, {}};
    for (const SentenceStructureNote& note : all) {
      if (note.category == category) entry.notes.push_back(note);
    }
    if (entry.notes.empty()) continue;
    entry.count = static_cast<std::int64_t>(entry.notes.size());
    report.entries.push_back(std::move(entry));
  }
  if (report.entries.empty()) {
    report.sectionSubtitle = kNoNotesSubtitle;
  } else {
    const auto stronger = std::ranges::count(all, SentenceStructureConfidence::high, &SentenceStructureNote::confidence);
    // Medium and low are counted together: 7 notes with 2 of high confidence read as 2 stronger
    // and 5 quieter.
    const auto quieter = static_cast<std::int64_t>(all.size()) - stronger;
    report.sectionSubtitle = decimal(stronger) + u" stronger \u00B7 " + decimal(quieter) + u" quieter";
  }
  // Moved only now, because the loop above reads the signals to build its notes.
  report.claritySignals = std::move(signals);
  return report;
}

}  // namespace wrenloft
