/*
 * Decides whether a question-mark hit is to be left alone. The entry check tries the file-name
 * test and the read-out label test on the whole text, then cuts out the sentence around the hit
 * and hands it, with the question, to the classifier. The classifier is a ladder of patterns, the
 * first ones over the sentence and the later ones mostly over the normalized question; it returns
 * at the first that holds, so moving a rung changes which reason is reported. Cheap literal checks
 * stand before several patterns and may let a needless search through, but must not turn away a
 * sentence that the pattern could match.
 */
#include "review/rules/quotes/question_mark_suppression.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/label_tests.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::BuiltinRegex;
using platform::Range16;
using QuoteRuleSupport::textLength;

// The run needs a stem that starts with a letter or digit and ends in a period plus one to eight
// letters or digits, so "3.14" passes as well as "notes.txt".
const BuiltinRegex kFileNameRun{uR"re((?i)\b[A-Za-z0-9][A-Za-z0-9_.-]*\.[A-Za-z0-9]{1,8}\b)re"};
// Meant for text that stops right before a quote. An object noun may be followed by its verb
// anywhere in that text, up to 120 units later, but a bare "read" or "said", and the "page two …
// said" form, must be the last words, which is what the `$` anchors ensure.
const BuiltinRegex kReadoutLeadIn{
    uR"re((?i)(?:\b(?:display|screen|sign|label|button|receipt|file|folder|binder|note|plaque|sticker|cover|ticket|warning|box)\b[^.?!\n]{0,120}\b(?:read|flashed|showed|changed|printed|displayed|labeled|labelled|marked|said|titled|called)|\b(?:read|said|printed|displayed|changed\s+to|flashed|showed)\s*$|\bpage\s+(?:one|two|three|four|five|six|seven|eight|nine|ten|\d+)\b[^.?!\n]{0,80}\bsaid\s*$))re"};

// The classifier's tests, in the order they run.
const BuiltinRegex kTagWhichClause{
    uR"re([“"][^”"\n]{1,180},[”"]\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:said|whispered|muttered|murmured|replied|answered|snapped|called)\s*,\s+which\b)re",
    platform::RegexOptions{.caseInsensitive = true}};
// Speech that opens like a question but breaks off in a comma, ellipsis or dash before the closing
// quote: “What if,” she said. Under (?i) the [A-Z] also takes lower-case letters, so one word in
// any case can stand as the speaker.
const BuiltinRegex kQuestionFragmentBeforeTag{
    uR"re((?is)^[“"]\s*(?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n]{0,160}(?:,|…|\.{3}|—|–)[”"]\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:said|started|stopped|whispered|muttered|murmured|replied|answered|snapped|called|looked|nodded)\b)re"};
const BuiltinRegex kAskedCommaQuestionFragment{
    uR"re((?is)\b(?:[A-Z][A-Za-z’'-]*|she|he|they|we)\s+asked,\s+[“"](?:what|why|where|when|how|who|whose|are|is|do|does|did|can|could|should|would|will|have|has|had)\b[^”"\n?!]{0,110},[”"]\s+(?:and|but|because|while)\b)re"};
const BuiltinRegex kNarratedQuestionBeforeTag{
    uR"re((?is)^(?:what|why|where|when|how|who|whose)\b[^.?!\n]{0,180},\s+(?:[A-Z][A-Za-z’'-]*|she|he|they|we|i)\s+(?:asked|said|wondered|whispered|muttered|murmured|replied|answered|called|thought)\b)re"};
const BuiltinRegex kReportedQuestionVerb{
    uR"re((?is)\b(?:asked|wondered|knew|decided|remembered|learned|saw|understood|realized|noticed|explained)\s+(?:what|why|how|where|who|when|whether|if)\b)re"};
const BuiltinRegex kParticipleNarration{
    uR"re((?is)^(?:trying|looking|holding|standing|waiting|watching|sitting|reaching|walking|running)\b[^.?!\n]{0,220}\.$)re"};
// A sentence span starts right after the previous '?', so for “Who Am I?” is a good book. the
// second span begins with the closing quote. This pattern recognizes that leftover half by its
// mark and verb.
const BuiltinRegex kQuotedTitleRemainder{
    uR"re((?is)^[”"]\s+(?:is|are|was|were|matters|matter|means|meant|became|becomes|looks|looked|reads|read)\b[^.?!\n]{0,220}\.$)re"};
const BuiltinRegex kTitleLikeQuotedQuestion{
    uR"re((?is)\b(?:called|titled|named|section\s+called|chapter\s+title\s+was)\s+[“"][^”"\n]{3,140}\?[”"])re"};
// Has no (?i), unlike its neighbours: the lower-case "is" or "was" is the sign that the sentence
// continues an earlier one.
const BuiltinRegex kSubjectlessTitleRemainder{
    uR"re((?s)^(?:is|are|was|were)\s+(?:stronger|weaker|better|worse|more|less|still|not)\b[^.?!\n]{0,220}\.$)re"};
const BuiltinRegex kQuestionTagRemainder{
    uR"re((?is)^[”"]\s+(?:the\s+[a-z]{2,}|[A-Z][A-Za-z’'-]*|she|he|they|we)\s+(?:asked|asks)\b[^.?!\n]{0,240}\.$)re"};
// Written in lower case without (?i), so it matches only a question already in lower case. The
// same goes for the other two patterns run on the normalized question.
const BuiltinRegex kImperativeOpening{
    uR"re(^(?:do\s+not|don't|dont|stop|stay|hold|keep|leave|wait)\b)re"};
const BuiltinRegex kDefinitionOpening{uR"re(^what\s+is\s+is\b)re"};
const BuiltinRegex kArtifactReads{
    uR"re((?i)\b(?:sign|display|screen|label|button|receipt|file|folder|binder|note|plaque|sticker)\b[^.?!\n]{0,120}\b(?:read|flashed|showed|changed|printed|displayed|labeled|labelled|marked|said)\b)re"};
const BuiltinRegex kCommandOpening{
    uR"re(^(?:do\s+not|don't|dont|stay|leave|stop|wait|listen|look|keep|hold|go|come|move|run)\b)re"};
const BuiltinRegex kQuotedSpan{uR"re([“"][^”"\n]+[”"])re"};

using review_text::isSentenceOrLineEnd;

constexpr bool isFileNameUnit(char16_t unit) {
  return platform::isAsciiAlphanumeric(unit) || unit == u'-' || unit == u'.' || unit == u'_';
}

// Cheap necessary conditions that let the classifier skip a pattern that cannot match: the
// sentence with its ASCII letters lower-cased. A sentence with another letter may hold one that
// case folding turns into an ASCII letter ("ſ" into "s"), so for it every check passes.
class LiteralCheck {
 public:
  // Folds ASCII by hand, unit for unit. One letter beyond ASCII, or half of a surrogate pair,
  // which cannot be judged alone, turns the exact mode off for the whole sentence.
  explicit LiteralCheck(std::u16string_view sentence) {
    folded_.reserve(sentence.size());
    for (char16_t unit : sentence) {
      if (unit >= 0x80 && (review_text::isLetterUnit(unit) || review_text::isSurrogate(unit))) {
        exact_ = false;
      }
      folded_ += unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    }
  }

  // False only when none of the lower-case literals can occur in the sentence.
  bool mayContain(std::initializer_list<std::u16string_view> literals) const {
    if (!exact_) return true;
    for (std::u16string_view literal : literals) {
      if (folded_.find(literal) != std::u16string::npos) return true;
    }
    return false;
  }

  // False only when the sentence cannot open with any of the lower-case letters.
  bool mayOpenWith(std::u16string_view letters) const {
    // The argument is a set of letters, not a prefix. An empty sentence opens with none of them
    // and is turned away.
    return !exact_ ||
           (!folded_.empty() && letters.find(folded_.front()) != std::u16string_view::npos);
  }

 private:
  std::u16string folded_;
  bool exact_ = true;
};

}  // namespace

// For "Hi. Go? Ok" and a hit on "Go?" (location 4, length 3), the walk back stops at the period in
// 2, so start is 3; the hit ends in '?', so end stays 7 and the span is " Go?". The blank after
// the earlier period is part of it.
Range16 sentenceSpanAround(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const std::int64_t size = textLength(text);
  std::int64_t start = 0;
  for (std::int64_t i = std::min(location, size) - 1; i >= 0; --i) {
    if (isSentenceOrLineEnd(text[i])) {
      start = i + 1;
      break;
    }
  }
  // A negative length counts as zero and the end is clamped into the text, so the read of the unit
  // before it stays in range.
  const std::int64_t hitEnd =
      std::clamp<std::int64_t>(location + std::max<std::int64_t>(length, 0), 0, size);
  std::int64_t end = hitEnd;
  // A hit that already ends its sentence must not be extended, or the span would swallow the next
  // sentence as well.
  if (!(end > 0 && isSentenceOrLineEnd(text[end - 1]))) {
    while (end < size) {
      const char16_t unit = text[end++];
      if (isSentenceOrLineEnd(unit)) break;
    }
  }
  return {start, std::max<std::int64_t>(0, end - start)};
}

// In "Open notes.txt now" a hit on "notes." (location 5, length 6) has its period at 10. Walking
// out both ways gives the run 5 to 14, "notes.txt", which is then tested as a whole.
bool isFileNameLikeWord(std::int64_t location, std::int64_t length, std::u16string_view text) {
  if (location < 0 || length < 1) return false;
  const std::int64_t size = textLength(text);
  const std::int64_t period = location + length - 1;
  if (period < 1 || period + 1 >= size || text[period] != u'.') return false;
  if (!isFileNameUnit(text[period - 1]) || !isFileNameUnit(text[period + 1])) return false;
  std::int64_t runStart = period;
  while (runStart > 0 && isFileNameUnit(text[runStart - 1])) --runStart;
  std::int64_t runEnd = period + 1;
  while (runEnd < size && isFileNameUnit(text[runEnd])) ++runEnd;
  // Name units on both sides are not enough: "--.--" survives the walk but has neither stem nor
  // extension.
  return kFileNameRun->hasMatch(text.substr(runStart, runEnd - runStart));
}

bool isDisplayReadoutContext(std::int64_t location, std::u16string_view text) {
  const std::optional<Range16> quoted = enclosingQuoteRange(location, text);
  if (!quoted) return false;
  // The quoted range includes both marks, so one unit is cut from each end; the floor of 0 covers
  // a range too short to hold two.
  const std::u16string_view label =
      text.substr(quoted->location + 1, std::max<std::int64_t>(0, quoted->length - 2));
  if (!LabelTests::isAllCapsLabel(label)) return false;
  // The window ends exactly at the opening quote, as the `$` anchors of the lead-in need. A quote
  // at 200 looks at units 40 to 199, one at 50 at units 0 to 49.
  const std::int64_t lookBackStart = std::max<std::int64_t>(0, quoted->location - 160);
  return kReadoutLeadIn->hasMatch(text.substr(lookBackStart, quoted->location - lookBackStart));
}

// The reasons are string literals, so the returned view stays valid after both arguments are gone.
std::optional<std::u16string_view> questionMarkSuppressionReason(std::u16string_view question,
                                                                 std::u16string_view sentence) {
  const std::u16string q = QuoteRuleSupport::normalizedQuestion(question);
  const std::u16string_view trimmed = review_text::trimmedBlanks(sentence);
  const LiteralCheck literals(sentence);
  // A straight quote has no direction, so at the front of the sentence it is accepted as a closing
  // one.
  const bool trimmedOpensWithClosingQuote =
      !trimmed.empty() && (trimmed.front() == u'\u201D' || trimmed.front() == u'"');
  if (literals.mayContain({u"which"}) && kTagWhichClause->hasMatch(sentence)) {
    return u"quotedSpeechTagWhichClause";
  }
  if ((!sentence.empty() && review_text::isOpeningDoubleQuote(sentence.front()) &&
       kQuestionFragmentBeforeTag->hasMatch(sentence)) ||
      (literals.mayContain({u"asked,"}) && kAskedCommaQuestionFragment->hasMatch(sentence))) {
    return u"quotedQuestionFragmentNarration";
  }
  // The letter sets mirror the first letters of the patterns' words: 'w' and 'h' for what, who and
  // how, "tlhswr" for trying, looking, holding, standing, waiting and reaching. A word added to a
  // pattern needs its letter here, or it is not tried.
  if ((literals.mayOpenWith(u"wh") && kNarratedQuestionBeforeTag->hasMatch(sentence)) ||
      (literals.mayContain({u"asked", u"wondered", u"knew", u"decided", u"remembered", u"learned",
                            u"saw", u"understood", u"realized", u"noticed", u"explained"}) &&
       kReportedQuestionVerb->hasMatch(sentence)) ||
      (literals.mayOpenWith(u"tlhswr") && kParticipleNarration->hasMatch(sentence))) {
    return u"narratorQuestionMarkOverreach";
  }
  if (trimmedOpensWithClosingQuote && kQuotedTitleRemainder->hasMatch(trimmed)) {
    return u"quotedTitleQuestionRemainder";
  }
  // "title" covers both "titled" and "chapter title was"; each alternative of the pattern must
  // contain one of these literals.
  if (literals.mayContain({u"called", u"named", u"title"}) &&
      kTitleLikeQuotedQuestion->hasMatch(sentence)) {
    return u"titleLikeQuotedQuestion";
  }
  if (!trimmed.empty() &&
      (trimmed.front() == u'i' || trimmed.front() == u'a' || trimmed.front() == u'w') &&
      kSubjectlessTitleRemainder->hasMatch(trimmed)) {
    return u"subjectlessQuotedTitleRemainder";
  }
  if (trimmedOpensWithClosingQuote && kQuestionTagRemainder->hasMatch(trimmed)) {
    return u"quotedQuestionDialogueTagRemainder";
  }
  // From here on the question itself is judged. These broad tests come after the sentence patterns
  // so that a more specific reason wins.
  if (q.starts_with(u"which")) return u"whichClause";
  if (kImperativeOpening->hasMatch(q)) return u"imperativeNotDirectQuestion";
  if (kDefinitionOpening->hasMatch(q)) return u"definitionNotDirectQuestion";
  if (LabelTests::quotesAllCapsLabel(sentence) ||
      (literals.mayContain({u"sign", u"display", u"screen", u"label", u"button", u"receipt",
                            u"file", u"folder", u"binder", u"note", u"plaque", u"sticker"}) &&
       kArtifactReads->hasMatch(sentence))) {
    return u"artifactQuote";
  }
  // Decides only for listen, look, go, come, move and run; the other openings of this pattern have
  // already returned as imperatives above, with or without a quoted span.
  if (kCommandOpening->hasMatch(q) && kQuotedSpan->hasMatch(sentence)) return u"quotedImperative";
  return std::nullopt;
}

bool isSuppressedQuestionMarkHit(Range16 hit, std::u16string_view question,
                                 std::u16string_view text) {
  // Must come before the sentence is cut, because the cut treats the period inside "notes.txt" as
  // a sentence end.
  if (isFileNameLikeWord(hit.location, hit.length, text)) return true;
  if (isDisplayReadoutContext(hit.location, text)) return true;
  const Range16 span = sentenceSpanAround(hit.location, hit.length, text);
  return questionMarkSuppressionReason(question, QuoteRuleSupport::rangeText(span, text))
      .has_value();
}

}  // namespace wrenloft
