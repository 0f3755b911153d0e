// The text view's input: keys, mouse selection, input methods, focus and the caret's blinking.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleHints>
#include <QTimerEvent>

#include <algorithm>

#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/key_commands.h"
#include "platform/text/qt/text_view_accessible.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/text_boundaries.h"
#include "platform/unicode/lines.h"

namespace wrenloft::platform {

// --- Keys --------------------------------------------------------------------------------------

bool TextView::event(QEvent* e) {
  // Tab and Backtab are text commands here, not focus moves; with Ctrl they leave the text, as in
  // the desktop's other multi-line editors.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
      focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
      return true;
    }
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  // A window activated before its content was shown (the writing window at launch) gave the
  // keyboard to nobody, keys reaching the view only as its window's focus child: shown, the view
  // takes the focus it was meant to have.
  if (e->type() == QEvent::Show && !hasFocus() && window()->focusWidget() == this && isActiveWindow()) {
    setFocus(Qt::ActiveWindowFocusReason);
  }
  // The window came to the front (at launch, or back from a dialog, a menu or another window), or
  // the view was shown holding the window's focus: assistive technology hears where the keys go.
  if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && hasFocus()) {
    accessibility_->focusDidChange();
  }
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Alt with a key is the desktop's (menu mnemonics, window keys), never typing: AltGr, which
    // types the third level of a layout, reports no Alt.
    if (commandForKeyEvent(*k) ||
        (!k->text().isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)))) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void TextView::keyPressEvent(QKeyEvent* event) {
  keyDown(event);
  // What the key changed on screen is laid out before the paint, so a paragraph that changed
  // its height has asked for what follows it to be repainted in the same frame.
  const Point o = textContainerOrigin();
  layout_->ensureLayout(visibleDocumentRect().translated(-o.x, -o.y));
}

void TextView::keyDown(QKeyEvent* event) {
  if (std::optional<TextViewCommand> command = commandForKeyEvent(*event)) {
    doCommand(*command);
    event->accept();
    return;
  }
  QString text = event->text();
  bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
  if (!text.isEmpty() && !control && editable_) {
    // Control characters other than those with commands are not typed into prose.
    bool printable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
    if (printable) {
      insertText(fromQString(text));
      event->accept();
      return;
    }
  }
  event->ignore();
}

// --- Mouse -------------------------------------------------------------------------------------

Range16 TextView::rangeForGranularity(int64_t index, Granularity g) const {
  switch (g) {
    case Granularity::word: return wordRangeAt(storage_.string(), index);
    case Granularity::paragraph: return paragraphRange(storage_.string(), {index, 0});
    default: return {index, 0};
  }
}

void TextView::extendSelectionTo(int64_t index) {
  if (dragGranularity_ == Granularity::character) {
    setSelection(anchor_, index);
    return;
  }
  Range16 unit = rangeForGranularity(std::min(index, std::max<int64_t>(0, storage_.length() - 1)), dragGranularity_);
  if (index >= dragOrigin_.location) {
    setSelection(dragOrigin_.location, std::max(dragOrigin_.end(), unit.end()));
  } else {
    setSelection(dragOrigin_.end(), unit.location);
  }
}

void TextView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  Point d = documentPointFromWidget(event->position());
  Point o = textContainerOrigin();
  int64_t index = layout_->insertionIndexForPoint({d.x - o.x, d.y - o.y});
  if (event->button() == Qt::MiddleButton) {
    pasteSelectionClipboardAt(event->position());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  qint64 now = QDateTime::currentMSecsSinceEpoch();
  bool triple = now - lastDoubleClickAt_ < QApplication::styleHints()->mouseDoubleClickInterval() &&
                (event->position() - lastDoubleClickPos_).manhattanLength() < 6;
  dragging_ = true;
  if (triple) {
    dragGranularity_ = Granularity::paragraph;
    dragOrigin_ = rangeForGranularity(index, dragGranularity_);
    setSelection(dragOrigin_.location, dragOrigin_.end());
    lastDoubleClickAt_ = 0;
    return;
  }
  dragGranularity_ = Granularity::character;
  if (event->modifiers() & Qt::ShiftModifier) {
    setSelection(anchor_, index);
  } else {
    setSelection(index, index);
  }
  dragOrigin_ = {anchor_, 0};
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Point d = documentPointFromWidget(event->position());
  Point o = textContainerOrigin();
  int64_t index = layout_->characterIndexForPoint({d.x - o.x, d.y - o.y});
  dragGranularity_ = Granularity::word;
  dragOrigin_ = rangeForGranularity(index, dragGranularity_);
  setSelection(dragOrigin_.location, dragOrigin_.end());
  dragging_ = true;
  lastDoubleClickAt_ = QDateTime::currentMSecsSinceEpoch();
  lastDoubleClickPos_ = event->position();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  Point d = documentPointFromWidget(event->position());
  Point o = textContainerOrigin();
  extendSelectionTo(layout_->insertionIndexForPoint({d.x - o.x, d.y - o.y}));
  // Dragging past an edge scrolls towards it.
  if (scrollView_) {
    if (event->position().y() < 0) scrollRangeToVisible({head_, 0});
    if (event->position().y() > height()) scrollRangeToVisible({head_, 0});
  }
}

void TextView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = menuForEvent(event);
  if (!menu) return;
  menu->exec(event->globalPos());
  menu->deleteLater();
}

QMenu* TextView::menuForEvent(QContextMenuEvent*) {
  auto* menu = new QMenu(this);
  bool hasSelection = !selectedRange().empty();
  menu->addAction(tr("Cut"), this, [this] { doCommand(TextViewCommand::cut); })->setEnabled(hasSelection && editable_);
  menu->addAction(tr("Copy"), this, [this] { doCommand(TextViewCommand::copy); })->setEnabled(hasSelection);
  menu->addAction(tr("Paste"), this, [this] { doCommand(TextViewCommand::paste); })->setEnabled(editable_);
  menu->addSeparator();
  menu->addAction(tr("Select All"), this, [this] { doCommand(TextViewCommand::selectAll); });
  return menu;
}

// --- Input methods -----------------------------------------------------------------------------

void TextView::inputMethodEvent(QInputMethodEvent* event) {
  if (!editable_) return;
  std::u16string commit = fromQString(event->commitString());
  if (!commit.empty() || event->replacementLength() > 0) {
    layout_->setPreedit(-1, {});
    std::optional<Range16> replacement;
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
      replacement = Range16{head_ + event->replacementStart(), event->replacementLength()};
    }
    insertText(commit, replacement);
  }
  layout_->setPreedit(selectedRange().location, fromQString(event->preeditString()));
  restartCaretBlink();
  update();
  event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
  auto* self = const_cast<TextView*>(this);
  const std::u16string& text = storage_.string();
  Range16 paragraph = paragraphRange(text, {head_, 0});
  switch (query) {
    case Qt::ImEnabled: return editable_;
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
      Rect r = self->firstRectForCharacterRange({head_, 0});
      return QRectF(r.x(), r.y(), 1, r.height()).toAlignedRect();
    }
    case Qt::ImFont: return QWidget::font();
    case Qt::ImCursorPosition: return static_cast<int>(head_ - paragraph.location);
    case Qt::ImAnchorPosition: return static_cast<int>(std::clamp<int64_t>(anchor_ - paragraph.location, 0, paragraph.length));
    case Qt::ImSurroundingText:
      return toQString(std::u16string_view(text).substr(static_cast<size_t>(paragraph.location),
                                                        static_cast<size_t>(paragraph.length)));
    case Qt::ImCurrentSelection: {
      Range16 s = selectedRange();
      return toQString(std::u16string_view(text).substr(static_cast<size_t>(s.location), static_cast<size_t>(s.length)));
    }
    case Qt::ImAbsolutePosition: return static_cast<qlonglong>(head_);
    default: return QWidget::inputMethodQuery(query);
  }
}

// --- Focus and caret ---------------------------------------------------------------------------

void TextView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  restartCaretBlink();
  accessibility_->focusDidChange();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  blinkTimer_.stop();
  caretVisible_ = false;
  breakUndoCoalescing();
  setNeedsDisplayInDocumentRect(caretDocumentRect().insetBy(-2, -2));
  if (event->reason() != Qt::PopupFocusReason && delegate_) delegate_->textViewDidEndEditing(*this);
}

void TextView::restartCaretBlink() {
  caretVisible_ = true;
  int flash = QApplication::cursorFlashTime();
  if (flash > 0 && hasFocus()) {
    blinkTimer_.start(flash / 2, this);
  } else {
    blinkTimer_.stop();
  }
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blinkTimer_.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  caretVisible_ = !caretVisible_;
  if (selectedRange().empty()) setNeedsDisplayInDocumentRect(caretDocumentRect().insetBy(-2, -2));
}

}  // namespace wrenloft::platform
