#include "platform/text/qt/text_view_accessible.h"

#include <QTextBoundaryFinder>
#include <QWidget>

#include <unicode/utf16.h>

#include <algorithm>
#include <climits>

#include "platform/text/gui/qt_text.h"
#include "platform/text/paragraph_breaks.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/range_ops.h"
#include "platform/text/text_segments.h"

namespace wrenloft::platform {

namespace {

int toInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// A change whose removed or inserted part is longer than this (a whole manuscript opened in place
// of another) is not sent as text: the event would copy it twice over and carry it across the
// bus, where no reader speaks it. A reader asks for what it needs after the caret event.
constexpr int64_t kLongestToldChange = 1'000'000;

QString textOf(const TextStorage& storage, Range16 range) {
  range = clampRange(range, storage.length());
  return toQString(std::u16string_view(storage.string())
                       .substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length)));
}

std::optional<TextSegmentKind> segmentKind(QAccessible::TextBoundaryType type) {
  switch (type) {
    case QAccessible::CharBoundary: return TextSegmentKind::character;
    case QAccessible::ParagraphBoundary: return TextSegmentKind::paragraph;
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary: return std::nullopt;
  }
  return std::nullopt;
}

// Words and sentences as the desktop's Qt editors give them to assistive technology, so that a
// reader speaks the same words here as there. A word is a run of letters (anything but blanks
// and punctuation) or a run of punctuation; blanks belong to no word, and an offset among them
// (or just after a word) gives the word before them. Sentences are Unicode's, within a paragraph.
// Neither crosses a paragraph's line break.
bool isWordSeparator(char16_t c) {
  switch (c) {
    case u'.': case u',': case u'?': case u'!': case u'@': case u'#': case u'$': case u':': case u';':
    case u'-': case u'<': case u'>': case u'[': case u']': case u'(': case u')': case u'{': case u'}':
    case u'=': case u'/': case u'+': case u'%': case u'&': case u'^': case u'*': case u'\'':
    case u'"': case u'`': case u'~': case u'|': case u'\\': return true;
    default: return false;
  }
}

bool isBlank(char16_t c) { return QChar::isSpace(c); }

// The paragraph holding `offset`, without its line break: [start, contentEnd).
struct ParagraphContent {
  int64_t start = 0;
  int64_t end = 0;
};

ParagraphContent paragraphContentAt(const std::u16string& text, int64_t offset) {
  const Range16 paragraph = textSegmentAt(text, offset, TextSegmentKind::paragraph);
  const auto terminator = static_cast<int64_t>(trailingTerminatorLength(
      text, static_cast<size_t>(paragraph.location), static_cast<size_t>(paragraph.end())));
  return {paragraph.location, paragraph.end() - terminator};
}

Range16 wordAt(const std::u16string& text, int64_t offset) {
  const ParagraphContent p = paragraphContentAt(text, offset);
  const int64_t at = std::clamp(offset, p.start, p.end);
  auto blankOrSeparator = [&](int64_t i) { return isBlank(text[static_cast<size_t>(i)]) ||
                                                  isWordSeparator(text[static_cast<size_t>(i)]); };
  int64_t start = at;
  if (at > p.start && !(at == p.end && blankOrSeparator(at - 1))) {
    // Back from just past the offset over blanks, then over one run of punctuation or of letters.
    int64_t q = at < p.end ? at + 1 : at;
    while (q > p.start && isBlank(text[static_cast<size_t>(q - 1)])) --q;
    if (q > p.start && isWordSeparator(text[static_cast<size_t>(q - 1)])) {
      while (q > p.start && isWordSeparator(text[static_cast<size_t>(q - 1)])) --q;
    } else {
      while (q > p.start && !blankOrSeparator(q - 1)) --q;
    }
    start = q;
  }
  int64_t end = start;
  if (end < p.end && isWordSeparator(text[static_cast<size_t>(end)])) {
    while (end < p.end && isWordSeparator(text[static_cast<size_t>(end)])) ++end;
  } else {
    while (end < p.end && !blankOrSeparator(end)) ++end;
  }
  return rangeFromBounds(start, end);
}

Range16 sentenceAt(const std::u16string& text, int64_t offset) {
  const ParagraphContent p = paragraphContentAt(text, offset);
  const QString content = toQString(std::u16string_view(text).substr(static_cast<size_t>(p.start),
                                                                     static_cast<size_t>(p.end - p.start)));
  const auto at = static_cast<qsizetype>(std::clamp(offset, p.start, p.end) - p.start);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, content);
  finder.setPosition(at);
  qsizetype previous = at;
  if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) previous = finder.toPreviousBoundary();
  const qsizetype next = finder.toNextBoundary();
  return rangeFromBounds(previous >= 0 ? p.start + previous : p.start, next >= 0 ? p.start + next : p.end);
}

// Lines and paragraphs hold the caret at the end of the text; the other segments hold units.
bool holdsTheEnd(QAccessible::TextBoundaryType type) {
  return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
}

// Whether assistive technology is active: the platform's answer, then every change Qt announces
// to activation observers (the platform's bridge announces its own, and a test may announce one),
// so that an edit or a caret move asks a flag and nothing more.
class ActivationWatch final : public QAccessible::ActivationObserver {
 public:
  ActivationWatch() : active_(QAccessible::isActive()) { QAccessible::installActivationObserver(this); }
  void accessibilityActiveChanged(bool active) override { active_ = active; }
  bool isActive() const { return active_; }

 private:
  bool active_;
};

// Made once and never destroyed: Qt keeps the observer until the process ends.
ActivationWatch& activationWatch() {
  static ActivationWatch* watch = new ActivationWatch;
  return *watch;
}

bool assistiveTechnologyIsActive() { return activationWatch().isActive(); }

TextViewEventSink& eventSink() {
  static TextViewEventSink sink = nullptr;
  return sink;
}

void send(QAccessibleEvent& event) {
  if (TextViewEventSink sink = eventSink()) {
    sink(&event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

QAccessibleInterface* textViewFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
  return nullptr;
}

}  // namespace

void installTextViewAccessibleFactory() {
  static const bool installed = [] {
    activationWatch();
    QAccessible::installFactory(textViewFactory);
    return true;
  }();
  (void)installed;
}

void setTextViewEventSink(TextViewEventSink sink) { eventSink() = sink; }

// --- The interface -----------------------------------------------------------------------------

TextViewAccessible::TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

TextView& TextViewAccessible::view() const { return *static_cast<TextView*>(widget()); }

int64_t TextViewAccessible::length() const { return std::min<int64_t>(view().textStorage().length(), INT_MAX); }

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.multiLine = true;
  s.selectableText = true;
  s.editable = view().isEditable();
  s.readOnly = !view().isEditable();
  return s;
}

QString TextViewAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: {
      const QString own = view().accessibleName();
      return own.isEmpty() ? view().window()->windowTitle() : own;
    }
    case QAccessible::Value: return QString();
    default: return QAccessibleWidget::text(t);
  }
}

// --- Selection and caret -------------------------------------------------------------------------

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const Range16 s = clampRange(view().selectedRange(), length());
  if (selectionIndex != 0 || s.empty()) return;
  *startOffset = toInt(s.location);
  *endOffset = toInt(s.end());
}

int TextViewAccessible::selectionCount() const { return clampRange(view().selectedRange(), length()).empty() ? 0 : 1; }

void TextViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextViewAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  view().setSelectedRange({view().selectionHead(), 0});
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  view().setSelectedRange(
      clampRange(rangeFromBounds(std::min(startOffset, endOffset), std::max(startOffset, endOffset)), length()));
}

int TextViewAccessible::cursorPosition() const {
  // Asked while an edit is told, before the view has moved its caret: never past the text.
  return toInt(std::clamp<int64_t>(view().selectionHead(), 0, length()));
}

void TextViewAccessible::setCursorPosition(int position) {
  const int64_t at = std::clamp<int64_t>(position, 0, length());
  view().setSelectedRange({at, 0});
  view().scrollRangeToVisible({at, 0});
}

// --- Text ------------------------------------------------------------------------------------------

int TextViewAccessible::characterCount() const { return toInt(length()); }

QString TextViewAccessible::text(int startOffset, int endOffset) const {
  if (endOffset < startOffset) return QString();
  return textOf(view().textStorage(), rangeFromBounds(startOffset, endOffset));
}

QString TextViewAccessible::segmentText(Range16 segment, int* startOffset, int* endOffset) const {
  *startOffset = toInt(segment.location);
  *endOffset = toInt(segment.end());
  return textOf(view().textStorage(), segment);
}

Range16 TextViewAccessible::segmentAt(int64_t offset, QAccessible::TextBoundaryType type) const {
  const std::u16string& text = view().textStorage().string();
  if (type == QAccessible::WordBoundary) return wordAt(text, offset);
  if (type == QAccessible::SentenceBoundary) return sentenceAt(text, offset);
  if (std::optional<TextSegmentKind> kind = segmentKind(type)) return textSegmentAt(text, offset, *kind);
  if (type == QAccessible::NoBoundary) return {0, length()};
  // A laid-out line, lengthened by the line break that ends its paragraph.
  const int64_t n = length();
  if (n == 0) return {0, 0};
  const Range16 paragraph = textSegmentAt(text, offset, TextSegmentKind::paragraph);
  Range16 line = view().layoutManager().lineRangeForIndex(offset);
  if (!paragraph.contains(line)) return paragraph;  // nothing laid out there
  const int64_t breakStart = paragraph.end() - trailingTerminatorLength(text, static_cast<size_t>(paragraph.location),
                                                                        static_cast<size_t>(paragraph.end()));
  if (line.end() >= breakStart) line = rangeFromBounds(line.location, paragraph.end());
  if (line.contains(offset) || (offset == n && line.end() == n)) return line;
  return paragraph;
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
  *startOffset = *endOffset = -1;
  if (offset < 0 || offset > length()) return QString();
  return segmentText(segmentAt(offset, boundaryType), startOffset, endOffset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
  *startOffset = *endOffset = -1;
  if (offset < 0 || offset > length()) return QString();
  const Range16 current = boundaryType == QAccessible::NoBoundary ? Range16{0, 0} : segmentAt(offset, boundaryType);
  if (current.location == 0) return segmentText({0, 0}, startOffset, endOffset);
  return segmentText(segmentAt(current.location - 1, boundaryType), startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
  *startOffset = *endOffset = -1;
  const int64_t n = length();
  if (offset < 0 || offset > n) return QString();
  const Range16 current = boundaryType == QAccessible::NoBoundary ? Range16{n, 0} : segmentAt(offset, boundaryType);
  const Range16 none{n, 0};
  if (boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary) {
    // Blanks after a word, and a paragraph's line break, answer for the segment before them: the
    // next one is the first that starts at or after this one's end.
    for (int64_t at = current.end(); at <= n;) {
      const Range16 next = segmentAt(at, boundaryType);
      if (next != current && next.location >= current.end()) return segmentText(next, startOffset, endOffset);
      at = std::max(at + 1, next.end());
    }
    return segmentText(none, startOffset, endOffset);
  }
  if (current.end() >= n && (!holdsTheEnd(boundaryType) || current.empty()))
    return segmentText(none, startOffset, endOffset);
  const Range16 next = segmentAt(current.end(), boundaryType);
  return segmentText(next == current ? none : next, startOffset, endOffset);
}

QString TextViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // The text's look is Markdown written out, which the text itself says.
  *startOffset = *endOffset = -1;
  if (offset < 0 || offset > length()) return QString();
  *startOffset = 0;
  *endOffset = toInt(length());
  return QString();
}

// --- Geometry --------------------------------------------------------------------------------------

QRect TextViewAccessible::characterRect(int offset) const {
  const int64_t n = length();
  if (offset < 0 || offset > n) return QRect();
  const Range16 character = textSegmentAt(view().textStorage().string(), offset, TextSegmentKind::character);
  const Rect r = view().firstRectForCharacterRange(character);
  const QRect local = QRectF(r.x(), r.y(), std::max(1.0, r.width()), r.height()).toAlignedRect();
  return QRect(view().mapToGlobal(local.topLeft()), local.size());
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = view().mapFromGlobal(point);
  if (!view().rect().contains(local)) return -1;
  return toInt(view().characterIndexAt(local));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  view().scrollRangeToVisible(clampRange(rangeFromBounds(startIndex, endIndex), length()));
}

// --- Editing -----------------------------------------------------------------------------------------

void TextViewAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void TextViewAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TextViewAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  const Range16 range =
      clampRange(rangeFromBounds(std::min(startOffset, endOffset), std::max(startOffset, endOffset)), length());
  if (range.empty() && text.isEmpty()) return;
  // Typed text, but a step of its own in the undo history.
  TextView& v = view();
  v.breakUndoCoalescing();
  v.insertText(fromQString(text), range);
  v.breakUndoCoalescing();
}

// --- Change events -------------------------------------------------------------------------------

TextViewAccessibility::TextViewAccessibility(TextView& view) : view_(view) {
  installTextViewAccessibleFactory();
  view_.textStorage().addObserver(this);
}

TextViewAccessibility::~TextViewAccessibility() { view_.textStorage().removeObserver(this); }

void TextViewAccessibility::textStorageWillReplaceCharacters(TextStorage& storage, Range16 range,
                                                             std::u16string_view replacement) {
  if (!assistiveTechnologyIsActive()) return;
  const std::u16string_view old = std::u16string_view(storage.string())
                                      .substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
  const size_t shorter = std::min(old.size(), replacement.size());
  size_t prefix = 0;
  while (prefix < shorter && old[prefix] == replacement[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == replacement[replacement.size() - 1 - suffix]) {
    ++suffix;
  }
  // Never between the halves of a surrogate pair or of a CRLF, in the old text or the new: a
  // reader takes each as one character.
  auto joinedAt = [](std::u16string_view text, size_t at) {
    if (at == 0 || at >= text.size()) return false;
    return (U16_IS_LEAD(text[at - 1]) && U16_IS_TRAIL(text[at])) || (text[at - 1] == u'\r' && text[at] == u'\n');
  };
  while (prefix > 0 && (joinedAt(old, prefix) || joinedAt(replacement, prefix))) --prefix;
  while (suffix > 0 && (joinedAt(old, old.size() - suffix) || joinedAt(replacement, replacement.size() - suffix))) {
    --suffix;
  }
  const std::u16string_view removed = old.substr(prefix, old.size() - prefix - suffix);
  const std::u16string_view inserted = replacement.substr(prefix, replacement.size() - prefix - suffix);
  if (static_cast<int64_t>(removed.size()) > kLongestToldChange ||
      static_cast<int64_t>(inserted.size()) > kLongestToldChange) {
    pending_.push_back({-1, {}, {}});
    return;
  }
  pending_.push_back({range.location + static_cast<int64_t>(prefix), toQString(removed), toQString(inserted)});
}

void TextViewAccessibility::textStorageDidProcessEditing(TextStorage& storage, const TextStorageEdit& edit) {
  if (!edit.editedCharacters()) return;
  std::vector<Change> changes = std::move(pending_);
  pending_.clear();
  if (!assistiveTechnologyIsActive()) return;
  if (changes.empty()) {
    // The edit began before a reader came: its range as a whole, the old text unknown.
    const int64_t removed = std::max<int64_t>(0, edit.editedRange.length - edit.changeInLength);
    if (removed > kLongestToldChange || edit.editedRange.length > kLongestToldChange) return;
    changes = {{edit.editedRange.location, QString(toInt(removed), u' '), textOf(storage, edit.editedRange)}};
  }
  QObject* object = &view_;
  for (const Change& c : changes) {
    if (c.location < 0) continue;  // too long to tell
    const int at = toInt(c.location);
    if (c.removed.isEmpty() && c.inserted.isEmpty()) continue;
    if (c.removed.isEmpty()) {
      QAccessibleTextInsertEvent event(object, at, c.inserted);
      send(event);
    } else if (c.inserted.isEmpty()) {
      QAccessibleTextRemoveEvent event(object, at, c.removed);
      send(event);
    } else {
      QAccessibleTextUpdateEvent event(object, at, c.removed, c.inserted);
      send(event);
    }
  }
}

void TextViewAccessibility::focusDidChange() {
  if (!assistiveTechnologyIsActive() || focusQueued_) return;
  focusQueued_ = true;
  QMetaObject::invokeMethod(
      &view_,
      [this] {
        focusQueued_ = false;
        if (!assistiveTechnologyIsActive() || !view_.hasFocus() || !view_.isVisible()) return;
        QAccessibleEvent event(&view_, QAccessible::Focus);
        send(event);
      },
      Qt::QueuedConnection);
}

void TextViewAccessibility::selectionDidChange(Range16 old, int64_t oldHead) {
  if (!assistiveTechnologyIsActive()) return;
  const Range16 now = view_.selectedRange();
  const int head = toInt(view_.selectionHead());
  if (now != old && !(now.empty() && old.empty())) {
    QAccessibleTextSelectionEvent event(&view_, toInt(now.location), toInt(now.end()));
    event.setCursorPosition(head);
    send(event);
  }
  if (view_.selectionHead() != oldHead) {
    QAccessibleTextCursorEvent event(&view_, head);
    send(event);
  }
}

}  // namespace wrenloft::platform
