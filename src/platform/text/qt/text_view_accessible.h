#pragma once

#include <QAccessibleWidget>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/text_storage.h"

namespace wrenloft::platform {

class TextView;

// A text view as assistive technology (a screen reader, through AT-SPI) sees it: an editable,
// multi-line text named after its document. Every answer reads the view's storage and lazy layout
// directly, for the range asked only: no request copies the whole text, and a line or a
// character's rectangle lays out that one paragraph. Edits go through the view's own change
// protocol, as typing does, one undo step each.
class TextViewAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
 public:
  explicit TextViewAccessible(TextView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  // The name is the view's accessible name, else its window's title (the document's name). The
  // value is left empty: it would be the whole text, which readers ask for by range.
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface. Offsets are UTF-16 units.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  // Characters are grapheme clusters; words and sentences are those of Qt's own editors (blanks
  // after a word answer for that word; see wordAt); lines are the laid-out lines with the line
  // break that ends one; paragraphs keep their line break. Nothing before or after gives an
  // empty text at the edge; an offset outside the text gives -1.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  // In screen coordinates, as the interface has them.
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  TextView& view() const;
  int64_t length() const;
  // The segment of `type` holding `offset` (see textSegmentAt; lines come from the layout).
  Range16 segmentAt(int64_t offset, QAccessible::TextBoundaryType type) const;
  QString segmentText(Range16 segment, int* startOffset, int* endOffset) const;
};

// Tells assistive technology what changes in a text view: each character edit (typing, undo, a
// replacement, a whole new text) as an insertion, removal or update of the text it touched, and
// caret and selection moves. A change of more than a million units on either side is left untold
// (the caret event that follows it is sent). While no assistive technology is active it does
// nothing at all.
class TextViewAccessibility final : private TextStorageObserver {
 public:
  explicit TextViewAccessibility(TextView& view);
  ~TextViewAccessibility() override;
  TextViewAccessibility(const TextViewAccessibility&) = delete;
  TextViewAccessibility& operator=(const TextViewAccessibility&) = delete;

  // The view's selection changed from `old`, whose moving end was at `oldHead`.
  void selectionDidChange(Range16 old, int64_t oldHead);
  // The view took the keyboard focus, or its window came to the front, or it was shown with the
  // focus: on the next turn, after whatever the window tells of itself (its activation comes
  // first, and a reader takes the window as the focus then), the view is told as the focus if it
  // still has it. Qt tells a focus change only when its window is already active and shown, which
  // the view at launch and behind a closing dialog is not.
  void focusDidChange();

 private:
  // What one replacement changes, its common start and end with the old text left out (a
  // restored copy that differs in one paragraph tells that paragraph). Its location is in the text
  // as the replacements before it in the same edit left it, which is how a reader applies them.
  struct Change {
    int64_t location = 0;  // -1: too long to tell
    QString removed;
    QString inserted;
  };
  void textStorageWillReplaceCharacters(TextStorage& storage, Range16 range, std::u16string_view replacement) override;
  void textStorageDidProcessEditing(TextStorage& storage, const TextStorageEdit& edit) override;

  TextView& view_;
  std::vector<Change> pending_;
  bool focusQueued_ = false;
};

// Makes every text view answer assistive technology through TextViewAccessible; the first view
// made calls it, and later calls do nothing.
void installTextViewAccessibleFactory();

// Where the events of text views go instead of Qt's accessibility updates (null: back to Qt).
// Qt passes on nothing while its platform bridge is inactive, and only a bridge can make it
// active, so tests and benchmarks, which have none, take the events here after announcing an
// active assistive technology with QAccessible::setActive(true).
using TextViewEventSink = void (*)(QAccessibleEvent* event);
void setTextViewEventSink(TextViewEventSink sink);

}  // namespace wrenloft::platform
