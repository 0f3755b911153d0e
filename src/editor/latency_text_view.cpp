/*
 * Extends the base text view with typing-latency hooks, smart punctuation, smart paste and cut,
 * spelling marks, whitespace markers and hover highlights. The free functions work on plain UTF-16
 * text and compute ranges, insertions and height estimates; the view's methods apply the results
 * to its storage and layout. Smart paste, smart cut and a chosen spelling guess edit alike: break
 * undo coalescing, ask permission, replace, set the caret, report the change, break again.
 * Spelling marks are brought up to date at the start of each paint, so code that makes them stale
 * resets the checked range and repaints. The scroll view helpers at the end size and colour the
 * view within its scroller.
 */
#include "editor/latency_text_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "editor/latency_key_class.h"
#include "editor/spell_checker.h"
#include "editor/spelling_exemptions.h"
#include "platform/fonts/font_metrics.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/pasted_text.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/trim.h"

namespace wrenloft {

using platform::Range16;
using platform::Rect;

namespace {

// One clock is shared by the views created without their own. Being a local static, it outlives
// them, so the plain pointer they keep stays valid.
const platform::Clock& steadyClock() {
  static const platform::SteadyClock clock;
  return clock;
}

// The system yellow of each look, as the highlight's base colour.
platform::Color systemYellow() { return platform::Color::dynamic({1, 0.8, 0, 1}, {1, 214 / 255.0, 10 / 255.0, 1}); }

bool isBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

// The context menu offers at most this many of the dictionary's corrections.
constexpr std::size_t kMaximumSpellingGuesses = 8;

void fillRounded(QPainter& painter, const Rect& r, double radius, const QColor& color) {
  QPainterPath path;
  path.addRoundedRect(platform::toQRectF(r), radius, radius);
  painter.fillPath(path, color);
}

}  // namespace

// Widens the range to whole lines first, because whether a blank trails depends on the rest of its
// line. In "a b  " the blank at 1 is interior and those at 3 and 4 are trailing; on a line of
// blanks alone, each one is trailing. Locations are offsets into the full text, not into the
// range.
std::vector<WhitespaceMarker> whitespaceMarkers(std::u16string_view text, Range16 range) {
  std::vector<WhitespaceMarker> out;
  range = platform::clampRange(range, static_cast<int64_t>(text.size()));
  if (text.empty()) return out;
  const platform::LineBounds block = platform::lineBounds(text, range);
  const std::u16string_view part = text.substr(static_cast<size_t>(block.start), static_cast<size_t>(block.end - block.start));
  platform::forEachLine(part, [&](const platform::LineBounds& line) {
    const int64_t start = block.start + line.start;
    const int64_t end = block.start + line.contentsEnd;
    // Walks back from the end of the line's contents, without its terminator, to the first of the
    // closing blanks and tabs.
    int64_t trailingStart = end;
    while (trailingStart > start && isBlankOrTab(text[static_cast<size_t>(trailingStart - 1)])) --trailingStart;
    for (int64_t i = start; i < end; ++i) {
      const char16_t c = text[static_cast<size_t>(i)];
      if (c == u'\t') out.push_back({i, u'\u2192', i >= trailingStart});
      if (c == u' ') out.push_back({i, u'\u00B7', i >= trailingStart});
    }
    return true;
  });
  return out;
}

// Returns both the text to insert and the range it replaces, since the dash case reaches back over
// a character already in the text. Input that is not exactly one unit long comes back unchanged.
TypedSubstitution substituteTyping(std::u16string_view text, Range16 range, std::u16string_view typed, bool quotes,
                                   bool dashes) {
  range = platform::clampRange(range, static_cast<int64_t>(text.size()));
  TypedSubstitution out{range, std::u16string(typed)};
  if (typed.size() != 1) return out;
  const char16_t c = typed.front();
  // The start of the text counts as a line start, so a quote typed there opens.
  const char16_t before = range.location > 0 ? text[static_cast<size_t>(range.location - 1)] : u'\n';
  if (quotes && (c == u'"' || c == u'\'')) {
    // A quote opens after a blank, a line break, an opening bracket, an em dash or another opening
    // quote, and closes otherwise. The apostrophe in "don't" follows a letter and so becomes
    // U+2019.
    const bool opening = before == u' ' || before == u'\t' || before == u'\n' || before == u'\r' ||
                         before == u'(' || before == u'[' || before == u'{' || before == u'\u2014' ||
                         before == u'\u201C' || before == u'\u2018' || before == u'\u00A0';
    if (c == u'"') out.text = opening ? u"\u201C" : u"\u201D";
    if (c == u'\'') out.text = opening ? u"\u2018" : u"\u2019";
    return out;
  }
  // The second hyphen turns the pair into one em dash: with "a-" and the caret at 2, the range
  // becomes {1, 1} and the result is "a" plus the dash. A third hyphen then follows a dash, not a
  // hyphen, and stays as typed. With a selection nothing is joined.
  if (dashes && c == u'-' && range.empty() && range.location > 0 && before == u'-') {
    out.replaced = {range.location - 1, 1};
    out.text = u"\u2014";
  }
  return out;
}

// Adds a blank on either side where the pasted text would otherwise run into a neighbouring word.
// Pasting "x" between "one" and "two" in "onetwo" inserts " x ", giving "one x two". At the start
// or end of the text that side gets no blank.
std::u16string smartInsertion(std::u16string_view text, Range16 range, std::u16string_view pasted) {
  range = platform::clampRange(range, static_cast<int64_t>(text.size()));
  std::u16string out(pasted);
  if (pasted.empty()) return out;
  auto wordLike = [](char16_t c) { return platform::isAlphanumeric(c); };
  auto closing = [](char16_t c) { return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?'; };
  if (range.location > 0) {
    const char16_t before = text[static_cast<size_t>(range.location - 1)];
    // Closing punctuation before the caret also asks for a blank, so "Yes" pasted after "Hi."
    // becomes " Yes". Pasted text that starts with punctuation or a blank gets none.
    if ((wordLike(before) || closing(before)) && wordLike(pasted.front())) out.insert(out.begin(), u' ');
  }
  if (range.end() < static_cast<int64_t>(text.size())) {
    const char16_t after = text[static_cast<size_t>(range.end())];
    // Tests the original pasted text, not `out`, so a blank added in front does not affect this
    // side.
    if (wordLike(after) && (wordLike(pasted.back()) || closing(pasted.back()))) out.push_back(u' ');
  }
  return out;
}

// Widens a deletion by one blank at most, so that taking out a word does not leave two blanks or
// one before punctuation. In "one two three", deleting "two" at {4, 3} gives {4, 4} and leaves
// "one three".
Range16 smartDeletionRange(std::u16string_view text, Range16 range) {
  const int64_t n = static_cast<int64_t>(text.size());
  range = platform::clampRange(range, n);
  if (range.empty()) return range;
  auto at = [&](int64_t i) { return text[static_cast<size_t>(i)]; };
  // A selection that already starts or ends with whitespace is deleted exactly as selected.
  if (platform::isWhitespaceOrNewline(at(range.location)) || platform::isWhitespaceOrNewline(at(range.end() - 1))) {
    return range;
  }
  const bool blankBefore = range.location > 0 && at(range.location - 1) == u' ';
  const bool blankAfter = range.end() < n && at(range.end()) == u' ';
  // Both tests treat the edge of the text like a line break, so the first and last words behave as
  // they do on inner lines.
  const bool lineStartBefore = range.location == 0 || platform::isNewline(at(range.location - 1));
  const bool closesAfter = range.end() == n || platform::isNewline(at(range.end())) || [&] {
    const char16_t c = at(range.end());
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' || c == u']';
  }();
  // The caret stays where the deleted word began: the blank after it goes when there is one.
  if (blankBefore && blankAfter) return {range.location, range.length + 1};
  // In "one two." deleting "two" at {4, 3} becomes {3, 4}, taking the blank before it and leaving
  // "one.".
  if (blankBefore && closesAfter) return {range.location - 1, range.length + 1};
  // At a line start the blank after goes: "two three" without "two" leaves "three", not an
  // indented line.
  if (lineStartBefore && blankAfter) return {range.location, range.length + 1};
  return range;
}

// Counts line feeds that do not follow a carriage return within the range, so "a", CR LF, "b", LF,
// "c" gives 1. The first unit has no predecessor in the range and is judged alone.
int64_t countLineFeeds(std::u16string_view text, int64_t location, int64_t length) {
  const int64_t n = static_cast<int64_t>(text.size());
  location = std::clamp<int64_t>(location, 0, n);
  // Clamped against what remains after `location`, which keeps the raw pointer reads below inside
  // the text.
  length = std::clamp<int64_t>(length, 0, n - location);
  if (length <= 0) return 0;
  const char16_t* units = text.data() + location;
  // Branch-free, so the compiler can count many units a step: estimates read megabytes.
  int64_t count = units[0] == u'\n' ? 1 : 0;
  for (int64_t i = 1; i < length; ++i) {
    count += static_cast<int64_t>((units[i] == u'\n') & (units[i - 1] != u'\r'));
  }
  return count;
}

// Estimates from the density of line feeds in samples at the head and tail. With 100,000 units,
// width 810 and an average character of 8, a line holds 93 units. If the 64,000 sampled units hold
// 640 line feeds, the ratio is 0.01, which makes 1,001 paragraphs and 1,076 lines. At line height
// 20 the height is 21,520 + 12,012 = 33,532.
DocumentHeightEstimate estimatedDocumentHeight(std::u16string_view text, double width, double averageCharacterWidth,
                                               double lineHeight) {
  DocumentHeightEstimate e;
  const int64_t n = static_cast<int64_t>(text.size());
  if (n == 0) return e;
  const double a = std::max(1.0, averageCharacterWidth);
  // At least 12 units a line, so a very narrow or zero width cannot bring the division below to
  // zero.
  e.charactersPerLine = std::max<int64_t>(12, static_cast<int64_t>(width / a * 0.92));
  const int64_t sample = std::min<int64_t>(n, 32'000);
  auto lineFeeds = [&](int64_t from, int64_t count) { return countLineFeeds(text, from, count); };
  int64_t count = lineFeeds(0, sample);
  int64_t looked = sample;
  if (n > sample) {
    // The tail is limited to what the head did not cover, so no unit is counted twice. A text of
    // 40,000 units has a tail of 8,000 and is counted in full.
    const int64_t tail = std::min(sample, n - sample);
    count += lineFeeds(n - tail, tail);
    looked += tail;
  }
  const double ratio = looked < 2 ? 1.0 : static_cast<double>(count) / static_cast<double>(looked);
  e.paragraphs = static_cast<int64_t>(static_cast<double>(n) * ratio) + 1;
  // Wrapped lines are rounded up, and there are at least as many lines as paragraphs, because a
  // short paragraph still takes a line of its own.
  e.lines = std::max<int64_t>((n + e.charactersPerLine - 1) / e.charactersPerLine, e.paragraphs);
  e.height = lineHeight * static_cast<double>(e.lines) + 12.0 * static_cast<double>(e.paragraphs);
  return e;
}

EstimateFigures estimateFigures(const platform::FontDescriptor& font, double lineSpacing) {
  EstimateFigures f;
  // The sample holds 26 + 26 + 10 letters and digits and 5 blanks, hence the division by 67;
  // change the two together. The lower bound of 1 keeps later divisions sound.
  f.averageCharacterWidth =
      std::max(1.0, platform::stringWidth(font, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789     ") / 67);
  f.lineHeight = std::ceil(platform::fontMetrics(font).lineHeight() + lineSpacing);
  return f;
}

// The view keeps the clock's pointer without owning it, so a clock passed in must outlive the
// view.
LatencyTextView::LatencyTextView(platform::UndoManager* undoManager, const platform::Clock* clock, QWidget* parent)
    : TextView(undoManager, parent), clock_(clock ? clock : &steadyClock()) {
  // An edit makes the checked words stale; they are checked again once typing pauses.
  connect(this, &TextView::textChanged, this, [this] { spellCheckedRange_.reset(); });
}

LatencyTextView::~LatencyTextView() = default;

// Reads the colour that newly typed text would get; empty when the typing attributes set none.
std::optional<platform::Color> LatencyTextView::viewTextColor() const {
  const platform::Color* color = typingAttributes()->get<platform::Color>(platform::attr::kForegroundColor);
  return color ? std::optional<platform::Color>(*color) : std::nullopt;
}

void LatencyTextView::setShowsWhitespaceMarkers(bool on) {
  if (on == showsWhitespaceMarkers_) return;
  showsWhitespaceMarkers_ = on;
  update();
}

void LatencyTextView::setWritingReviewHoverHighlight(std::optional<WritingReviewHoverHighlight> highlight) {
  // Setting the same highlight again costs no repaint.
  if (highlight == hoverHighlight_) return;
  hoverHighlight_ = std::move(highlight);
  update();
}

// The hooks run in a fixed order around the base class's handling: drop a pending style refresh,
// open the latency record, prepare and time the preparation, handle the key, close the record.
// Each hook is optional.
void LatencyTextView::keyDown(QKeyEvent* event) {
  if (cancelPendingStyleRefresh) cancelPendingStyleRefresh();
  auto [label, keyClass] = latencyKeyClassForEvent(keyDownDescription(*event));
  // The sequence number ties this record to its end call below. It is empty when no hook is set or
  // the hook gives none. `label` is moved from and must not be used afterwards.
  std::optional<int64_t> sequence = beginLatencyKey ? beginLatencyKey(std::move(label), keyClass) : std::nullopt;
  const double t0 = clock_->now();
  if (prepareForTypingInput) prepareForTypingInput();
  if (markLatencyPrepareTyping) markLatencyPrepareTyping(t0, clock_->now());
  TextView::keyDown(event);
  if (endLatencyKey) endLatencyKey(sequence);
}

// The begin and end hooks bracket the insertion. Text and selection are read after the normalizing
// hook has run, so the substitution sees whatever it changed.
void LatencyTextView::insertText(std::u16string_view text, std::optional<Range16> replacementRange) {
  if (beginLatencyInsert) beginLatencyInsert();
  if (normalizeBlankCodeLineInsertion) normalizeBlankCodeLineInsertion();
  if (switches_.automaticQuoteSubstitution || switches_.automaticDashSubstitution) {
    const Range16 range = replacementRange ? *replacementRange : selectedRange();
    TypedSubstitution typed = substituteTyping(textStorage().string(), range, text,
                                               switches_.automaticQuoteSubstitution, switches_.automaticDashSubstitution);
    // The range comes from the substitution, not from the caller, because a joined dash also
    // replaces the hyphen before the caret.
    TextView::insertText(typed.text, typed.replaced);
  } else {
    TextView::insertText(text, replacementRange);
  }
  if (endLatencyInsert) endLatencyInsert();
}

void LatencyTextView::paste() {
  // Only the plain text of the clipboard (or the text its HTML shows) is ever inserted, as one
  // undo step.
  const std::u16string pasted = platform::fromQString(platform::pastedText(QClipboard::Clipboard));
  // With no text to insert, the base class handles the paste and no latency hook runs.
  if (pasted.empty()) {
    TextView::paste();
    return;
  }
  if (cancelPendingStyleRefresh) cancelPendingStyleRefresh();
  const double t0 = clock_->now();
  if (prepareForTypingInput) prepareForTypingInput();
  if (markLatencyPrepareTyping) markLatencyPrepareTyping(t0, clock_->now());
  if (beginLatencyInsert) beginLatencyInsert();
  if (normalizeBlankCodeLineInsertion) normalizeBlankCodeLineInsertion();
  // Read after the hooks above, since they may have moved the selection or edited the text.
  const Range16 range = selectedRange();
  const std::u16string inserted =
      switches_.smartInsertDelete ? smartInsertion(textStorage().string(), range, pasted) : pasted;
  // When no blank was added, the base class's own paste does the work; otherwise it would insert
  // the clipboard text without the blanks.
  if (inserted == pasted) {
    TextView::paste();
  } else {
    // Our own insertion of the widened text, still one undo step.
    breakUndoCoalescing();
    // A refusal leaves text and selection as they were, but the coalescing break and the end hook
    // below still run, so the begin hook keeps its partner.
    if (TextView::shouldChangeText(range, inserted)) {
      replaceCharacters(range, inserted);
      // The caret lands after the whole insertion, including a blank added at its end.
      const int64_t caret = range.location + static_cast<int64_t>(inserted.size());
      TextView::setSelectedRange({caret, 0});
      TextView::didChangeText();
      scrollRangeToVisible({caret, 0});
    }
    breakUndoCoalescing();
  }
  if (endLatencyInsert) endLatencyInsert();
}

void LatencyTextView::cut() {
  if (!switches_.smartInsertDelete) {
    TextView::cut();
    return;
  }
  const Range16 selection = platform::clampRange(selectedRange(), textStorage().length());
  // An empty selection or a read-only view leaves both text and clipboard untouched.
  if (selection.empty() || !isEditable()) return;
  const Range16 deleted = smartDeletionRange(textStorage().string(), selection);
  if (deleted == selection) {
    // Nothing to widen, so the base class's cut does exactly what is needed.
    TextView::cut();
    return;
  }
  // The clipboard gets what the writer selected; the text loses the widened range, as one step.
  copy();
  // Comes after the copy, which has to read the selection while its text is still there. The
  // breaks here and below keep the deletion from merging with typing on either side.
  breakUndoCoalescing();
  if (TextView::shouldChangeText(deleted, std::u16string())) {
    replaceCharacters(deleted, u"");
    // The caret goes to the start of the widened range: for "two" cut from "one two." that is 3,
    // right after "one".
    TextView::setSelectedRange({deleted.location, 0});
    TextView::didChangeText();
    scrollRangeToVisible({deleted.location, 0});
  }
  breakUndoCoalescing();
}

// Builds on the base class's menu, putting spelling items at its top and feedback items at its
// end.
QMenu* LatencyTextView::menuForEvent(QContextMenuEvent* event) {
  QMenu* menu = TextView::menuForEvent(event);
  // The base class may offer no menu; the view then makes an empty one, parented to itself, to
  // hold its own items.
  if (!menu) menu = new QMenu(this);
  // Without an event there is no position to look up, so spelling items are left out.
  if (event != nullptr) {
    if (auto word = misspelledWordAt(characterIndexAt(event->pos()))) addSpellingItems(menu, *word);
  }
  // With neither hook set, the menu ends here without a dangling separator.
  if (!captureWritingToolsFeedback && !openWritingToolsFeedbackLog) return menu;
  menu->addSeparator();
  if (captureWritingToolsFeedback) {
    // Settled once, as the menu is built; the handler tests the selection again when an item is
    // chosen.
    const bool enabled = canCaptureWritingToolsFeedback();
    for (const WritingToolsFeedbackMenuItem& item : kWritingToolsFeedbackMenuItems) {
      QAction* action = menu->addAction(QString::fromUtf8(item.title));
      // The item's identifier travels as the action's data, and the triggered handler reads it
      // back from there.
      action->setData(QString::fromUtf8(item.representedObject));
      action->setEnabled(enabled);
      connect(action, &QAction::triggered, this, [this, action] {
        captureWritingToolsFeedbackMenuItem(platform::fromQString(action->data().toString()));
      });
    }
  }
  if (openWritingToolsFeedbackLog) {
    menu->addAction(QString::fromUtf8(kOpenWritingToolsFeedbackLogTitle), this,
                    [this] { openWritingToolsFeedbackLogMenuItem(); });
  }
  return menu;
}

// Checks the whole line around the index, so the checker sees complete words, and returns the
// flagged word that contains it. An index outside the text, including the position right after the
// last character, finds none.
std::optional<Range16> LatencyTextView::misspelledWordAt(int64_t index) {
  SpellChecker& checker = SpellChecker::shared();
  // While spelling rests for typing its marks still show, and they still offer their guesses.
  const bool marksShow = switches_.continuousSpellChecking || switches_.spellingRestsWhileTyping;
  if (!marksShow || !checker.isLoaded() || !checker.isAvailable()) return std::nullopt;
  const std::u16string& text = textStorage().string();
  if (index < 0 || index >= static_cast<int64_t>(text.size())) return std::nullopt;
  const Range16 line = platform::lineRange(text, {index, 0});
  // The same exemption filter as in refreshSpellingOverlay, so the menu does not offer corrections
  // for words the overlay leaves unmarked.
  for (const Range16& word : withoutExemptWords(text, checker.misspelledRanges(text, line))) {
    if (word.contains(index)) return word;
  }
  return std::nullopt;
}

void LatencyTextView::addSpellingItems(QMenu* menu, Range16 word) {
  SpellChecker& checker = SpellChecker::shared();
  const std::u16string misspelled =
      textStorage().string().substr(static_cast<size_t>(word.location), static_cast<size_t>(word.length));
  // New items go in front of the menu's present first action, one after another, so they keep the
  // order in which they are added. With an empty menu this is null and the items are appended.
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  const auto add = [&](const QString& title) {
    auto* action = new QAction(title, menu);
    menu->insertAction(first, action);
    return action;
  };
  std::vector<std::u16string> guesses = checker.guesses(misspelled);
  if (guesses.size() > kMaximumSpellingGuesses) guesses.resize(kMaximumSpellingGuesses);
  for (const std::u16string& guess : guesses) {
    // The word's range and text are captured by value, because the document may change while the
    // menu is open; replaceMisspelledWord compares them before it edits.
    connect(add(platform::toQString(guess)), &QAction::triggered, this,
            [this, word, misspelled, guess] { replaceMisspelledWord(word, misspelled, guess); });
  }
  // A disabled entry tells the writer that the dictionary was asked and had nothing to suggest.
  if (guesses.empty()) add(QStringLiteral("No Guesses Found"))->setEnabled(false);
  menu->insertSeparator(first);
  // Learning and ignoring both end in spellingDidChange, so the marks on the visible text are
  // worked out again on the next paint.
  connect(add(QStringLiteral("Learn Spelling")), &QAction::triggered, this, [this, misspelled] {
    SpellChecker::shared().learnWord(misspelled);
    spellingDidChange();
  });
  connect(add(QStringLiteral("Ignore Spelling")), &QAction::triggered, this, [this, misspelled] {
    SpellChecker::shared().ignoreWord(misspelled);
    spellingDidChange();
  });
  // Parts the spelling items from the base class's items, if there were any.
  if (first) menu->insertSeparator(first);
}

// Replaces the word only if the range still holds the expected text. Replacing "teh" at {4, 3}
// with "the" puts the caret at 7.
void LatencyTextView::replaceMisspelledWord(Range16 word, std::u16string_view expected, std::u16string_view replacement) {
  const std::u16string& text = textStorage().string();
  // The length test must come first: substr throws when the start lies past the end of the text.
  if (word.end() > static_cast<int64_t>(text.size()) ||
      std::u16string_view(text).substr(static_cast<size_t>(word.location), static_cast<size_t>(word.length)) != expected) {
    return;
  }
  const std::u16string inserted(replacement);
  breakUndoCoalescing();
  if (TextView::shouldChangeText(word, inserted)) {
    replaceCharacters(word, inserted);
    TextView::setSelectedRange({word.location + static_cast<int64_t>(inserted.size()), 0});
    TextView::didChangeText();
  }
  breakUndoCoalescing();
}

// A selection of whitespace alone counts as nothing to capture.
bool LatencyTextView::canCaptureWritingToolsFeedback() const {
  const std::u16string& text = TextView::string();
  const Range16 selection = platform::clampRange(TextView::selectedRange(), static_cast<int64_t>(text.size()));
  if (selection.empty()) return false;
  const std::u16string_view selected =
      std::u16string_view(text).substr(static_cast<size_t>(selection.location), static_cast<size_t>(selection.length));
  return !platform::trimmedWhitespaceAndNewlines(selected).empty();
}

// The identifier is narrowed unit by unit, which is lossless only for ASCII, so the raw names of
// the kinds must stay ASCII.
void LatencyTextView::captureWritingToolsFeedbackMenuItem(const std::u16string& representedObject) {
  const std::optional<WritingToolsFeedbackKind> kind =
      writingToolsFeedbackKindFromRaw(std::string(representedObject.begin(), representedObject.end()));
  // Tested again because the hook or the selection may have changed since the menu was built.
  if (!kind || !captureWritingToolsFeedback || !canCaptureWritingToolsFeedback()) return;
  const Range16 selection = platform::clampRange(selectedRange(), textStorage().length());
  const std::u16string text =
      textStorage().string().substr(static_cast<size_t>(selection.location), static_cast<size_t>(selection.length));
  captureWritingToolsFeedback(*kind, selection, text);
}

void LatencyTextView::openWritingToolsFeedbackLogMenuItem() {
  if (openWritingToolsFeedbackLog) openWritingToolsFeedbackLog();
}

// Null when the view is not inside a scroll view; callers must check.
platform::ClipView* LatencyTextView::clipView() {
  platform::ScrollView* scroll = enclosingScrollView();
  return scroll ? &scroll->clipView() : nullptr;
}

bool LatencyTextView::isScrollViewVisible() {
  platform::ScrollView* scroll = enclosingScrollView();
  return scroll && scroll->isVisible();
}

std::optional<platform::Rect> LatencyTextView::inputRectForCharacterRange(Range16 range) {
  // The text view stands for its whole document but is only as large as the viewport, so the
  // rectangle comes in the viewport's coordinates; there is no screen step.
  if (!window()) return std::nullopt;
  return firstRectForCharacterRange(range);
}

// Inserted text takes the typing attributes. This neither asks permission nor reports the change,
// so callers wrap it in shouldChangeText and didChangeText.
void LatencyTextView::replaceCharacters(Range16 range, std::u16string_view text) {
  textStorage().replaceCharacters(range, text, TextView::typingAttributes());
}

// Without an undo manager the answer is false.
bool LatencyTextView::isUndoingOrRedoing() const {
  platform::UndoManager* undo = undoManager();
  return undo && (undo->isUndoing() || undo->isRedoing());
}

void LatencyTextView::setTextCheckingSwitches(const TextCheckingSwitches& switches) {
  if (switches == switches_) return;
  // Compared before `switches_` is overwritten. The quote, dash and smart insertion switches are
  // read at the moment of use and need no refresh here.
  const bool spellingChanged = switches.continuousSpellChecking != switches_.continuousSpellChecking ||
                               switches.spellingRestsWhileTyping != switches_.spellingRestsWhileTyping;
  switches_ = switches;
  if (spellingChanged) {
    // Without this reset, the refresh would stop at its test for an already checked range.
    spellCheckedRange_.reset();
    refreshSpellingOverlay();
  }
}

void LatencyTextView::spellingDidChange() {
  spellCheckedRange_.reset();
  // The repaint is what checks the words again, since paintEvent begins with
  // refreshSpellingOverlay.
  update();
}

// Brings the underlines in line with the switches and the visible text. It either waits for the
// dictionary, rests, clears the marks, or checks the visible paragraphs. It runs on each paint, so
// the usual case has to leave early.
void LatencyTextView::refreshSpellingOverlay() {
  if (switches_.continuousSpellChecking && !SpellChecker::shared().isLoaded()) {
    // The dictionary is still loading in the background; the marks come once it is in.
    if (!spellingRetryQueued_) {
      // One timer at a time, however many paints arrive meanwhile. Its repaint comes back here and
      // queues another try if the dictionary is still not loaded.
      spellingRetryQueued_ = true;
      QTimer::singleShot(kSpellingRetryMs, this, [this] {
        spellingRetryQueued_ = false;
        update();
      });
    }
    return;
  }
  // Resting for typing: the marks stay where the edits moved them, and no word is checked until
  // the pause; then the visible paragraphs are checked again (only marks that changed redraw).
  if (!switches_.continuousSpellChecking && switches_.spellingRestsWhileTyping) return;
  platform::LayoutManager& layout = layoutManager();
  const Range16 whole{0, textStorage().length()};
  if (!switches_.continuousSpellChecking || !SpellChecker::shared().isAvailable()) {
    // The flag spares a walk over the whole text when no mark was ever set or they are already
    // gone.
    if (hasSpellingOverlay_) {
      // The first key after a pause lands here: only the marked words are drawn again, not the
      // screen.
      layout.rewriteTemporaryAttributes(whole, [&] {
        layout.removeTemporaryAttributes({platform::attr::kUnderlineStyle, platform::attr::kUnderlineColor}, whole);
      });
      hasSpellingOverlay_ = false;
    }
    // Turning checking on again must not find an old range and skip the work.
    spellCheckedRange_.reset();
    return;
  }
  // Layout works in container coordinates, so the origin is subtracted from the visible rectangle
  // before the lookup.
  const platform::Point o = TextView::textContainerOrigin();
  const std::vector<platform::LaidOutParagraph> visible = layout.paragraphsInRect(visibleDocumentRect().translated(-o.x, -o.y));
  if (visible.empty()) return;
  // Runs from the start of the first visible paragraph to the end of the last, so no word is cut
  // at the edge of the screen.
  const Range16 range = platform::rangeFromBounds(visible.front().range.location, visible.back().range.end());
  // Scrolling within text already checked ends here. An edit has reset the range and gets past
  // this test.
  if (spellCheckedRange_ && spellCheckedRange_->contains(range)) return;
  spellCheckedRange_ = range;
  const std::vector<Range16> misspelled =
      withoutExemptWords(textStorage().string(), SpellChecker::shared().misspelledRanges(textStorage().string(), range));
  // Old marks in the range go before new ones are set, so a corrected word loses its underline.
  // Marks outside the range stay.
  layout.rewriteTemporaryAttributes(range, [&] {
    layout.removeTemporaryAttributes({platform::attr::kUnderlineStyle, platform::attr::kUnderlineColor}, range);
    for (const Range16& word : misspelled) {
      layout.addTemporaryAttributes({{platform::attr::kUnderlineStyle, int64_t{1}},
                                     {platform::attr::kUnderlineColor, platform::Color::rgb(0.92, 0.2, 0.2)}},
                                    word);
    }
  });
  // Stays set once words have been marked, even if this range has none, because marks may remain
  // in parts scrolled out of view.
  hasSpellingOverlay_ = hasSpellingOverlay_ || !misspelled.empty();
}

void LatencyTextView::paintEvent(QPaintEvent* event) {
  // Comes before the base class paints, so the marks show in this same paint.
  refreshSpellingOverlay();
  TextView::paintEvent(event);
  if (!hasPainted_) {
    // Set before the callback, so a paint that the callback sets off cannot report the first paint
    // twice.
    hasPainted_ = true;
    if (didFinishFirstPaint) didFinishFirstPaint();
  }
}

void LatencyTextView::drawAfterText(QPainter& painter, const Rect& dirty) {
  // Drawn first, so the whitespace markers lie on top of the highlight's colour.
  drawWritingReviewHoverHighlight(painter, dirty);
  drawWhitespaceMarkers(painter, dirty);
}

// Fills the primary range and then, over it, the optional focus range in a stronger tint. A
// non-empty range gets one rounded box per enclosing rectangle, an empty one a thin bar; an empty
// document gets nothing.
void LatencyTextView::drawWritingReviewHoverHighlight(QPainter& painter, const Rect& dirty) {
  if (!hoverHighlight_) return;
  const bool dark = isDarkAppearance();
  const int64_t n = textStorage().length();
  const platform::Point o = TextView::textContainerOrigin();
  platform::LayoutManager& layout = layoutManager();
  struct Part {
    Range16 range;
    double alpha;
    double radius;
  };
  std::vector<Part> parts{{hoverHighlight_->primaryRange, dark ? 0.26 : 0.20, 4}};
  if (hoverHighlight_->focusRange) parts.push_back({*hoverHighlight_->focusRange, dark ? 0.48 : 0.36, 3});
  for (const Part& part : parts) {
    // The range may date from before an edit: one that starts past the end is dropped, and one
    // that runs past it is cut below.
    if (part.range.location < 0 || part.range.location > n) continue;
    const Range16 r = platform::rangeFromBounds(part.range.location, std::min(part.range.end(), n));
    const QColor color = platform::toQColor(systemYellow().withAlpha(part.alpha), dark);
    if (!r.empty()) {
      for (const Rect& line : layout.enclosingRectsForGlyphRange(r)) {
        // Grown by 2 on each side before the test, so a box whose margin alone reaches the dirty
        // area is still drawn.
        const Rect grown = line.insetBy(-2, -2).translated(o.x, o.y);
        if (grown.intersects(dirty)) fillRounded(painter, grown, part.radius, color);
      }
    } else if (n > 0) {
      // No character follows the end of the text, so the last one is measured there and its right
      // edge marks the place.
      const bool atEnd = r.location == n;
      const Rect glyph = layout.boundingRectForGlyphRange({atEnd ? n - 1 : r.location, 1});
      const double x = atEnd ? glyph.maxX() : glyph.minX();
      const double fontSize = font().pixelSize > 0 ? font().pixelSize : 13;
      // At least the font size plus 4, for glyphs with little or no height. A glyph 16 high in a
      // 13 pixel font gives 20, centred on the glyph's middle; the bar is 3 wide, centred on the
      // insertion point.
      const double h = std::max(glyph.height() + 4, fontSize + 4);
      const Rect bar{x + o.x - 1.5, glyph.midY() + o.y - h / 2, 3, h};
      if (bar.intersects(dirty)) fillRounded(painter, bar, part.radius, color);
    }
  }
}

void LatencyTextView::drawWhitespaceMarkers(QPainter& painter, const Rect& dirty) {
  if (!showsWhitespaceMarkers_ || textStorage().length() == 0) return;
  const platform::Point o = TextView::textContainerOrigin();
  platform::LayoutManager& layout = layoutManager();
  // The dirty area is moved into container coordinates, and the result is clamped so it cannot
  // reach past the stored text.
  const Range16 glyphs = platform::clampRange(layout.glyphRangeForBoundingRect(dirty.translated(-o.x, -o.y)),
                                              textStorage().length());
  if (glyphs.empty()) return;
  // Markers are smaller than the text but not below 8: a 16 pixel font gives 9.28, drawn at 9,
  // while a 10 pixel font gives 5.8 and is raised to 8.
  const double markerSize = std::max(8.0, 0.58 * font().pixelSize);
  QFont markerFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  markerFont.setPixelSize(std::max(1, static_cast<int>(std::lround(markerSize))));
  markerFont.setWeight(QFont::Normal);
  painter.setFont(markerFont);
  const bool dark = isDarkAppearance();
  const QColor interior = platform::toQColor(platform::Color::white(dark ? 0.62 : 0.26, dark ? 0.70 : 0.72), dark);
  // Trailing markers use the same grey with more opacity, so they stand out from those between
  // words.
  const QColor trailing = platform::toQColor(platform::Color::white(dark ? 0.62 : 0.26, dark ? 0.90 : 0.95), dark);
  for (const WhitespaceMarker& m : whitespaceMarkers(textStorage().string(), glyphs)) {
    Rect r = layout.boundingRectForGlyphRange({m.location, 1});
    if (r.width() == 0 && r.height() == 0) continue;  // not laid out
    // A character laid out with no width or no height still gets a box large enough to centre its
    // marker in.
    const double w = r.width() > 0 ? r.width() : std::max(4.0, 0.4 * markerSize);
    const double h = r.height() > 0 ? r.height() : std::max(8.0, markerSize);
    r = Rect{r.x() + o.x, r.y() + o.y, w, h};
    painter.setPen(m.trailing ? trailing : interior);
    painter.drawText(platform::toQRectF(r), Qt::AlignCenter, QString(QChar(m.marker)));
  }
}

EditorScrollView::EditorScrollView(QWidget* parent) : ScrollView(parent) {
  setFrameShape(QFrame::NoFrame);
  // The lambda looks up the member at each call, so the hook may be set or replaced after
  // construction.
  setPrepareForScrollInput([this] {
    if (prepareForScrollInput) prepareForScrollInput();
  });
}

void EditorScrollView::resizeEvent(QResizeEvent* event) {
  ScrollView::resizeEvent(event);
  // Runs after the base class has handled the resize, so the hook can read the new content size.
  if (didResizeContent) didResizeContent();
}

// With a background image, the viewport and the text view both stop painting a background, so the
// image is not covered. Without one, both take the same paper colour.
void configureScrollView(EditorScrollView& scrollView, bool hasEditorBackgroundImage, bool isDark) {
  const platform::Color background =
      hasEditorBackgroundImage ? platform::Color::clear() : platform::editorPaperColor(isDark);
  QPalette palette = scrollView.viewport()->palette();
  palette.setColor(QPalette::Window, platform::toQColor(background, isDark));
  scrollView.viewport()->setPalette(palette);
  scrollView.viewport()->setAutoFillBackground(!hasEditorBackgroundImage);
  scrollView.setScrollerInsets({36, 0, 0, 0});
  scrollView.setFrameShape(QFrame::NoFrame);
  // A document view of another type, or none yet, is skipped; call this again once the text view
  // is in place.
  if (auto* text = dynamic_cast<LatencyTextView*>(scrollView.documentView())) {
    text->setDrawsBackground(!hasEditorBackgroundImage);
    text->setBackgroundColor(background);
  }
}

// Fits the document to the scroll view's content width less 48: 1,000 gives 952, and the result is
// at least 1. Returns true only if the width changed.
bool updateTextContainerGeometry(LatencyTextView& textView, EditorScrollView& scrollView) {
  const double width = std::max(1.0, scrollView.contentSize().width - 48);
  // Differences of up to half a unit are ignored, so rounding does not set off a new layout.
  if (std::abs(textView.documentFrameSize().width - width) <= 0.5) return false;
  textView.setDocumentFrameWidth(width);
  return true;
}

// Gives the document a plausible height from the estimate, before its real layout is known. The
// width is set first and is also the one the estimate wraps to. The minimum height set is at least
// the content height, while the returned value is the bare estimate.
double applyApproximateStartupDocumentFrame(LatencyTextView& textView, EditorScrollView& scrollView,
                                            double lineSpacing) {
  const platform::Size content = scrollView.contentSize();
  const double width = std::max(1.0, content.width - 48);
  if (std::abs(textView.documentFrameSize().width - width) > 0.5) textView.setDocumentFrameWidth(width);
  const EstimateFigures figures = estimateFigures(textView.font(), lineSpacing);
  const DocumentHeightEstimate estimate =
      estimatedDocumentHeight(textView.string(), width, figures.averageCharacterWidth, figures.lineHeight);
  // Spare room below the text grows with the viewport: a content height of 800 gives about 600,
  // while 100 would give 215 and is raised to 260.
  const double below = std::max(260.0, std::max(1.0, content.height) * 0.55 + 160);
  const double height = std::ceil(2 * textView.textContainerInset().height + estimate.height + below);
  textView.setMinimumDocumentHeight(std::max(content.height, height));
  return height;
}

}  // namespace wrenloft
