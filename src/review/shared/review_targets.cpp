/*
 * Finds the stretch of text that a review tool works on, from a cursor or a selection. Selections
 * and cursors are first cut to the text, and a bare cursor is then resolved to a sentence or a
 * trimmed paragraph. To choose between the two, the Proofread path splits the paragraph into prose
 * blocks and counts their sentences. Block text is joined from trimmed lines, so offsets into it
 * must be mapped back through the block's line table before they are used as document positions.
 */
#include "review/shared/review_targets.h"

#include <algorithm>

#include "exports/export_preparation.h"
#include "platform/unicode/lines.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/sentence_at_location.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

using platform::Range16;
using review_text::textLength;

namespace {

// The newline characters that split prose lines, each one unit (so CR LF splits twice).
constexpr bool isNewlineUnit(char16_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isBlankOrTab(char16_t c) { return review_text::isHorizontalSpace(c); }

// Whitespace or a newline, a surrogate half never.
bool isTrimmable(char16_t c) { return !review_text::isSurrogate(c) && review_text::isBlank(c); }

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isAsciiWordUnit(char16_t c) {
  return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

constexpr bool isClosingQuoteUnit(char16_t c) {
  return c == u'"' || c == u'\'' || c == u'\u2019' || c == u'\u201D';
}

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// A line that ends a prose run without adding to it (fences are handled before).
bool isNonProseLine(std::u16string_view line, std::u16string_view trimmed) {
  if (trimmed.empty()) return true;
  for (std::u16string_view marker : {u"#", u">", u"|", u"- ", u"* ", u"+ ", u"- [", u"* ["}) {
    if (startsWith(trimmed, marker)) return true;
  }
  // Indentation is tested on the untrimmed line, because trimming has already removed it from the
  // other view.
  if (startsWith(line, u"    ") || startsWith(line, u"\t")) return true;
  return numberedListItemPattern->hasMatch(trimmed);
}

// The block being gathered. Its text and lines grow together, since each line records its offset
// into that text.
struct OpenRun {
  std::u16string text;
  std::int64_t start = 0;
  std::vector<ProseLine> lines;
  bool open = false;
};

// Ends the run at `end`, the start of the line that stopped it, so the block's length also covers
// line breaks and indentation that its text lacks. The run is reset afterwards because its text
// and lines may have been moved out.
void closeRun(OpenRun& run, std::int64_t end, std::vector<ProseBlock>& blocks) {
  if (!run.open) return;
  if (!review_text::trimmedBlanks(run.text).empty()) {
    blocks.push_back({std::move(run.text), run.start, end - run.start, std::move(run.lines)});
  }
  run = OpenRun{};
}

Range16 trimmedParagraphAt(std::u16string_view text, std::int64_t location) {
  return trimWhitespaceRange(platform::paragraphRange(text, {location, 0}), text);
}

}  // namespace

const ReviewWordSet& proseSentenceAbbreviations() {
  // Lower case and without the period, the form isNonTerminalPeriod looks up.
  static const ReviewWordSet words{u"mr", u"mrs", u"ms", u"dr", u"prof", u"sr", u"jr", u"st", u"vs", u"etc", u"dept"};
  return words;
}

// A range of nothing but whitespace comes back empty and located at its own end, because the front
// is trimmed first.
Range16 trimWhitespaceRange(Range16 range, std::u16string_view text) {
  const Range16 clamped = platform::clampRange(range, textLength(text));
  std::int64_t location = clamped.location;
  std::int64_t end = clamped.end();
  while (location < end && isTrimmable(text[location])) ++location;
  while (location < end && isTrimmable(text[end - 1])) --end;
  return {location, std::max<std::int64_t>(end - location, 0)};
}

// Walks the range line by line, adding prose lines to an open run and closing it at any other
// line. For "One.\n  Two.\n\nEnd" the first block has the text "One. Two." (9 units), location 0
// and length 12, and its lines start at 0 and 7 in the document.
std::vector<ProseBlock> proseBlocks(std::u16string_view text, Range16 range) {
  const Range16 scan = platform::clampRange(range, textLength(text));
  std::vector<ProseBlock> blocks;
  OpenRun run;
  bool inFence = false;
  std::int64_t lineStart = scan.location;
  while (true) {
    std::int64_t lineEnd = lineStart;
    while (lineEnd < scan.end() && !isNewlineUnit(text[lineEnd])) ++lineEnd;
    const std::u16string_view line = text.substr(lineStart, lineEnd - lineStart);
    std::size_t front = 0;
    std::size_t back = line.size();
    while (front < back && isBlankOrTab(line[front])) ++front;
    while (back > front && isBlankOrTab(line[back - 1])) --back;
    const std::u16string_view trimmed = line.substr(front, back - front);

    // Tested before the other markers so that a closing fence is still seen while inFence is set.
    // Either marker flips the state, and a fence left open keeps the rest of the range out of the
    // blocks.
    if (startsWith(trimmed, u"```") || startsWith(trimmed, u"~~~")) {
      closeRun(run, lineStart, blocks);
      inFence = !inFence;
    } else if (inFence || isNonProseLine(line, trimmed)) {
      closeRun(run, lineStart, blocks);
    } else {
      if (!run.open) {
        run.open = true;
        run.start = lineStart;
      } else if (run.text.empty() || run.text.back() != u' ') {
        run.text.push_back(u' ');
      }
      // Recorded after the joining blank is added and before the line's own text, so the offset
      // points at the line's first character.
      run.lines.push_back({textLength(run.text), lineStart + static_cast<std::int64_t>(front),
                           static_cast<std::int64_t>(trimmed.size())});
      run.text.append(trimmed);
    }
    if (lineEnd >= scan.end()) break;
    lineStart = lineEnd + 1;
  }
  closeRun(run, scan.end(), blocks);
  return blocks;
}

// A period between two ASCII word units is inside a number or name, as in 3.5. Otherwise the
// letters and periods before it are gathered, lowercased and looked up: "Mr." gives "mr" and
// matches, while the last period of "e.g." gives "e.g" and does not.
bool isNonTerminalPeriod(std::int64_t index, std::u16string_view text) {
  if (index <= 0 || index >= textLength(text)) return false;
  if (index + 1 < textLength(text) && isAsciiWordUnit(text[index - 1]) && isAsciiWordUnit(text[index + 1])) {
    return true;
  }
  std::int64_t start = index;
  while (start > 0 && (isAsciiLetter(text[start - 1]) || text[start - 1] == u'.')) --start;
  std::u16string word(text.substr(start, index - start));
  for (char16_t& c : word) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return proseSentenceAbbreviations().contains(word);
}

std::vector<ProseSentence> proseSentences(std::u16string_view text, std::int64_t base) {
  std::vector<ProseSentence> sentences;
  const std::int64_t n = textLength(text);
  const auto append = [&](std::int64_t start, std::int64_t end) {
    const std::u16string_view trimmed = review_text::trimmedBlanks(text.substr(start, end - start));
    if (!trimmed.empty()) sentences.push_back({std::u16string(trimmed), base + start, end - start});
  };
  std::int64_t start = 0;
  std::int64_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    // A period next to another period is no candidate, so "Wait... what" stays one sentence.
    const bool candidate = c == u'!' || c == u'?' ||
                           (c == u'.' && !isNonTerminalPeriod(i, text) && (i == 0 || text[i - 1] != u'.') &&
                            (i + 1 >= n || text[i + 1] != u'.'));
    if (!candidate) {
      ++i;
      continue;
    }
    std::int64_t j = i + 1;
    while (j < n && isClosingQuoteUnit(text[j])) ++j;
    // A terminator must be followed by whitespace or the end of the text. In "What?! No" the '?'
    // is passed over and the '!' ends the sentence.
    if (j < n && !isTrimmable(text[j])) {
      ++i;
      continue;
    }
    append(start, j);
    while (j < n && isTrimmable(text[j])) ++j;
    if (j >= n) return sentences;
    start = j;
    i = j;
  }
  if (start < n) append(start, n);
  return sentences;
}

// Uses the last line that starts at or before the offset, which relies on the lines being in
// ascending order. With "One.\n  Two.", offset 6 is one unit into the second line and gives 7 + 1
// = 8. Offset 4, the joining blank, is capped to just after "One.".
std::int64_t proseBlockDocumentPosition(const ProseBlock& block, std::int64_t offset) {
  const ProseLine* line = nullptr;
  for (const ProseLine& candidate : block.lines) {
    if (candidate.textOffset > offset) break;
    line = &candidate;
  }
  if (!line) return block.location + std::max<std::int64_t>(offset, 0);
  const std::int64_t into = offset - line->textOffset;
  return line->documentStart + std::min(into, line->trimmedLength);
}

ParagraphWindow paragraphWindow(std::u16string_view text, Range16 range, std::int64_t reach) {
  const std::int64_t n = textLength(text);
  if (n == 0) return {};
  const std::int64_t start = std::clamp<std::int64_t>(range.location, 0, n - 1);
  const std::int64_t end = std::min(std::max(range.location + range.length, start), n);
  const std::int64_t windowStart = platform::paragraphBounds(text, {std::max<std::int64_t>(start - reach, 0), 0}).start;
  // The last unit inside the reach, not the one after it, so a window that ends exactly at a
  // paragraph's end does not pull in the next paragraph.
  const std::int64_t last = std::min(std::max<std::int64_t>(std::min(end + reach, n) - 1, 0), n - 1);
  const std::int64_t windowEnd = std::min(platform::paragraphBounds(text, {last, 0}).end, n);
  return {text.substr(windowStart, windowEnd - windowStart), windowStart, windowEnd - windowStart};
}

std::optional<ProofreadTargetRange> proofreadTargetRange(std::u16string_view text, std::int64_t cursor) {
  const std::int64_t n = textLength(text);
  if (n == 0) return std::nullopt;
  const std::int64_t c = std::clamp<std::int64_t>(cursor, 0, std::max<std::int64_t>(n - 1, 0));
  const Range16 paragraph = trimmedParagraphAt(text, c);
  if (paragraph.length >= 1 && paragraph.length <= kReviewTargetLimit) {
    const std::vector<ProseBlock> blocks = proseBlocks(text, paragraph);
    // Headings, list items and other non-prose lines yield no block, so they fall through to the
    // sentence search, as does a paragraph with a single sentence.
    if (blocks.size() == 1 && proseSentences(blocks.front().text, blocks.front().location).size() >= 2) {
      return ProofreadTargetRange{ClunkerReportSource::currentParagraph, paragraph};
    }
  }
  if (auto sentence = sentenceRangeAtLocation(text, c)) {
    return ProofreadTargetRange{ClunkerReportSource::currentSentence, *sentence};
  }
  if (paragraph.length > 0) return ProofreadTargetRange{ClunkerReportSource::currentParagraph, paragraph};
  return std::nullopt;
}

// A selection is taken as it stands, blanks included, and one over the limit is refused rather
// than shortened. The bounds are checked before the text is copied out.
ProofreadTarget currentProofreadTarget(std::u16string_view text, Range16 selection) {
  const std::int64_t n = textLength(text);
  const Range16 clamped = clampSelectionToText(selection, n);
  std::optional<ProofreadTargetRange> found;
  if (clamped.length >= 1) {
    found = ProofreadTargetRange{ClunkerReportSource::selection, clamped};
  } else {
    found = proofreadTargetRange(text, clamped.location);
  }
  if (!found || found->range.length <= 0 || found->range.length > kReviewTargetLimit ||
      found->range.location < 0 || found->range.end() > n) {
    return {};
  }
  return {found->source, found->range,
          std::u16string(text.substr(found->range.location, found->range.length))};
}

ProofreadTarget currentProofreadTarget(const WrenloftStore& store) {
  return currentProofreadTarget(store.currentEditorBody(), store.editorSelection.peek());
}

std::optional<LineEditTarget> lineEditTargetRange(std::u16string_view text, Range16 selection,
                                                  bool usesParagraphTarget) {
  const std::int64_t n = textLength(text);
  if (n == 0) return std::nullopt;
  const Range16 clamped = clampSelectionToText(selection, n);
  if (clamped.length >= 1) {
    const Range16 trimmed = trimWhitespaceRange(clamped, text);
    // A selection of only whitespace gives no target; it does not fall back to the sentence or
    // paragraph around it.
    if (trimmed.length == 0) return std::nullopt;
    return LineEditTarget{ClunkerReportSource::selection, LineEditScope::selection, trimmed};
  }
  const std::int64_t a = clamped.location;
  if (!usesParagraphTarget) {
    if (auto sentence = sentenceRangeAtLocation(text, a)) {
      return LineEditTarget{ClunkerReportSource::currentSentence, LineEditScope::sentence, *sentence};
    }
  }
  // A cursor at the very end has no unit of its own, so it takes the last one: in "One.\n" a
  // cursor at 5 looks up position 4 and gets "One.".
  const Range16 paragraph = trimmedParagraphAt(text, std::min(a, std::max<std::int64_t>(n - 1, 0)));
  if (paragraph.length == 0) return std::nullopt;
  return LineEditTarget{ClunkerReportSource::currentParagraph, LineEditScope::paragraph, paragraph};
}

// The selection may leave out whitespace at either end of the text. A single block of exactly 500
// units does not count, one of 501 does, and a blank text never does, having no blocks.
bool isWholeDocumentSelection(Range16 selection, std::u16string_view text) {
  const Range16 trimmed = trimWhitespaceRange({0, textLength(text)}, text);
  if (selection.location > trimmed.location || selection.end() < trimmed.end()) return false;
  return trimmed.length > kWholeDocumentPlainLimit || proseBlocks(text, trimmed).size() > 1;
}

}  // namespace wrenloft
