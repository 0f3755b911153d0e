/*
 * Turns latency samples and summary figures into the strings the inspector shows, with no widgets
 * involved. Each table has a column description and a function that returns one row of cells, and
 * the two are matched by position alone. Missing text becomes a dash through the report_text
 * helpers, which also format the numbers. summaryTiles() returns captions and values together in a
 * fixed shape, which lets the view build its labels once and later replace only the values.
 */
#include "ui/latency/latency_inspector_text.h"

#include "telemetry/report_text.h"

namespace wrenloft::latency_inspector {

using namespace report_text;

// The order here must match keyPressCells(). The shared array size catches a missing cell, but two
// swapped entries would compile and put values under the wrong header. The widths add up to 1488
// before the view adds its gaps and padding.
const std::array<Column, kKeyPressColumns> kKeyPressTable = {{
    {u"#", 42, true},        {u"Key", 72, false},       {u"Class", 82, false},     {u"Gap", 60, true},
    {u"KeyDown", 68, true},  {u"Insert", 58, true},     {u"Command", 72, true},    {u"To Change", 74, true},
    {u"Publish", 66, true},  {u"Render", 58, true},     {u"Scope", 52, false},     {u"RC", 36, true},
    {u"Syntax", 58, true},   {u"Parse", 58, true},      {u"Line Range", 100, false}, {u"Mem MB", 58, true},
    {u"Undo", 40, true},     {u"Mut/s", 58, true},      {u"FPS", 52, true},        {u"Key Stall", 58, true},
    {u"Flags", 78, false},   {u"Save ms", 72, true},    {u"Total", 58, true},      {u"Warn", 58, false},
}};

// The last cell of each recent table takes the remaining width (0 here).
const std::array<Column, 6> kRecentScrollTable = {{{u"FPS", 44, true},
                                                   {u"Pos", 48, true},
                                                   {u"Chars", 104, false},
                                                   {u"State", 52, false},
                                                   {u"Style", 82, false},
                                                   {u"Anchor", 0, false}}};
// The first four columns take 372 in fixed widths; the anchor column gets what is left of the
// card.
const std::array<Column, 5> kRecentResizeTable = {{{u"MS", 54, true},
                                                   {u"Width", 110, false},
                                                   {u"Before", 104, false},
                                                   {u"After", 104, false},
                                                   {u"Anchor", 0, false}}};

std::array<std::u16string, kKeyPressColumns> keyPressCells(const LatencySample& s) {
  // Listed in the order of kKeyPressTable, two cells to a line. The last cell is derived from the
  // same total as the cell before it, so the warning word has no field of its own in the sample.
  return {integer(s.sequence),         s.keyLabel,
          keyClassWord(s.keyClass),    oneDecimal(s.interKeyGapMS),
          oneDecimal(s.keyDownMS),     oneDecimal(s.insertTextMS),
          oneDecimal(s.commandMS),     oneDecimal(s.keyToChangeMS),
          oneDecimal(s.publishDelayMS), oneDecimal(s.renderPassMS),
          scopeWord(s.stylePassScope), integer(s.renderPassCounter),
          oneDecimal(s.syntaxHighlightMS), oneDecimal(s.markdownParseMS),
          textOrDash(s.visibleLineRange), oneDecimal(s.memoryDeltaMB),
          integer(s.undoStackDepth),   oneDecimal(s.documentMutationFrequency),
          oneDecimal(s.typingFPS),     oneDecimal(s.mainThreadStallMS),
          flagWords(s),                oneDecimal(s.autosaveDelayMS),
          oneDecimal(s.totalObservedMS), warningWord(s.totalObservedMS)};
}

RowTone rowTone(const LatencySample& sample) {
  // A sample without a total counts as 0 and stays in the primary tone. The limits are inclusive
  // and tested from the top down: 49.9 is primary, 50 and 99.9 are orange, 100 is red. Testing 50
  // first would leave red unreachable.
  const double total = sample.totalObservedMS.value_or(0);
  if (total >= 100) return RowTone::red;
  if (total >= 50) return RowTone::orange;
  return RowTone::primary;
}

std::u16string stylePassText(const std::optional<LatencyStylePassScope>& scope, const std::optional<double>& ms) {
  // The unit belongs to the number, so a missing time gives a bare dash and not "-ms".
  return scopeWord(scope) + u" " + (ms ? oneDecimal(*ms) + u"ms" : u"-");
}

std::array<std::u16string, 6> recentScrollCells(const LatencyScrollSample& s) {
  // scrollFraction is a share of one: 0.25 is multiplied to 25 before the percent sign is added.
  return {oneDecimal(s.scrollFPS),
          oneDecimal(s.scrollFraction * 100) + u"%",
          textOrDash(s.visibleCharacterRange),
          s.isActivelyScrolling ? u"active" : u"settled",
          stylePassText(s.lastVisibleStyleScope, s.lastVisibleStyleMS),
          textOrDash(s.anchorText)};
}

std::array<std::u16string, 5> recentResizeCells(const LatencyResizeSample& s) {
  return {oneDecimal(s.durationMS), oneDecimal(s.widthBefore) + u" -> " + oneDecimal(s.widthAfter),
          textOrDash(s.visibleRangeBefore), textOrDash(s.visibleRangeAfter), textOrDash(s.anchorText)};
}

std::vector<std::vector<Tile>> summaryTiles(const TileInputs& in) {
  const LatencySummary& s = in.summary;
  const LatencyScrollTelemetry& t = in.scroll;
  const std::optional<LatencyResizeSample>& r = in.newestResize;
  // Lets each resize tile name only the field it formats; with no resize sample yet, each of them
  // shows a dash and the formatter isn't called.
  const auto resize = [&](auto value) { return r ? value(*r) : std::u16string(u"-"); };
  // The rows hold 6, 5, 6, 6, 6 and 6 tiles, 35 in all, whatever the input. The view relies on
  // this: it makes its labels from one call and fills them by position from later ones, so a tile
  // must not be left out when its value is missing. Two tiles pair figures: "Slow" with 12 samples
  // over the first limit and 3 over the second reads "12 / 3", and "Key stalls" joins a count to
  // the longest stall.
  return {
      {{u"Samples", integer(s.totalSamples)},
       {u"Chars/sec", oneDecimal(s.charactersPerSecond)},
       {u"Avg", oneDecimal(s.averageMS) + u" ms"},
       {u"P95", oneDecimal(s.p95MS) + u" ms"},
       {u"Max", oneDecimal(s.maxMS) + u" ms"},
       {u"Slow", integer(s.slowOver50) + u" / " + integer(s.slowOver100)}},
      {{u"Words", integer(in.wordCount)},
       {u"Chars", integer(in.characterCount)},
       {u"Font", fontDisplayName(in.fontChoice) + u" " + truncatedPoints(in.fontSize)},
       {u"Preview", in.isShowingPreview ? u"On" : u"Off"},
       {u"Ambient", in.isAmbientFocusEnabled ? u"On" : u"Off"}},
      {{u"Local passes", integer(s.localStylePasses)},
       {u"Full passes", integer(s.fullStylePasses)},
       {u"Avg syntax", oneDecimal(s.averageSyntaxHighlightMS) + u" ms"},
       {u"Avg parse", oneDecimal(s.averageMarkdownParseMS) + u" ms"},
       {u"Avg memory", oneDecimal(s.memoryDeltaMB) + u" MB"},
       {u"Max memory", oneDecimal(s.maxMemoryDeltaMB) + u" MB"}},
      {{u"Undo avg", oneDecimal(s.averageUndoStackDepth)},
       {u"Undo now", integer(s.latestUndoStackDepth)},
       {u"Mut/s", oneDecimal(s.averageDocumentMutationFrequency)},
       {u"Typing FPS", oneDecimal(s.averageTypingFPS)},
       {u"Latest FPS", oneDecimal(s.latestTypingFPS)},
       {u"Key stalls", integer(s.totalStallSamples) + u" / " + oneDecimal(s.maxMainThreadStallMS) + u"ms"}},
      {{u"Scroll FPS", oneDecimal(t.scrollFPS)},
       {u"Scroll %", oneDecimal(t.scrollFraction * 100) + u"%"},
       {u"Scroll char", integer(t.characterLocation)},
       {u"Visible chars", textOrDash(t.visibleCharacterRange)},
       {u"Scroll state", t.isActivelyScrolling ? u"Active" : u"Settled"},
       {u"Scroll style", stylePassText(t.lastVisibleStyleScope, t.lastVisibleStyleMS)}},
      {{u"Anchor", textOrDash(t.anchorText)},
       {u"Resize ms", resize([](const LatencyResizeSample& x) { return oneDecimal(x.durationMS); })},
       {u"Width", resize([](const LatencyResizeSample& x) {
          // The same form as the width cell in recentResizeCells(), here for the newest resize
          // only.
          return oneDecimal(x.widthBefore) + u" -> " + oneDecimal(x.widthAfter);
        })},
       {u"Before", resize([](const LatencyResizeSample& x) { return textOrDash(x.visibleRangeBefore); })},
       {u"After", resize([](const LatencyResizeSample& x) { return textOrDash(x.visibleRangeAfter); })},
       {u"Resize anchor", resize([](const LatencyResizeSample& x) { return textOrDash(x.anchorText); })}},
  };
}

}  // namespace wrenloft::latency_inspector
