#pragma once

#include <QBasicTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/layout_manager.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view_delegate.h"
#include "platform/text/text_storage.h"
#include "platform/text/text_view_command.h"
#include "platform/text/undo_manager.h"

class QMenu;
class QContextMenuEvent;

namespace wrenloft::platform {

class TextViewAccessibility;

// An editable view of a text storage, laid out by our layout manager on Qt shaping. It is a
// virtual document view: the widget only fills the scroll view's viewport, while its document
// frame (in doubles) may be as tall as the text. Coordinates named "document" are in that frame;
// the text container sits inside it at textContainerOrigin().
class TextView : public QWidget, public DocumentView, private LayoutManagerListener {
  Q_OBJECT
 public:
  // `undoManager` may be shared with other owners (the store); null turns undo off.
  explicit TextView(UndoManager* undoManager, QWidget* parent = nullptr);
  ~TextView() override;

  TextStorage& textStorage() { return storage_; }
  LayoutManager& layoutManager() { return *layout_; }
  TextContainer& textContainer() { return container_; }
  QtLayoutBackend& layoutBackend() { return backend_; }
  UndoManager* undoManager() const { return undo_; }
  ScrollView* enclosingScrollView() const { return scrollView_; }

  const std::u16string& string() const { return storage_.string(); }
  // Replaces the whole text without undo (a newly loaded document); keeps the typing attributes.
  void setString(std::u16string_view text);
  // The same, taking the text over instead of copying it (a document just read or built).
  void takeString(std::u16string text);
  // The same, sharing `text` until the storage copies it (its first edit, or
  // TextStorage::takeOwnershipOfText): a long document shows without a copy.
  void shareString(SharedText text);

  // --- Selection -----------------------------------------------------------------------------
  Range16 selectedRange() const;
  void setSelectedRange(Range16 range);
  // The end that moves with Shift+arrows.
  int64_t selectionHead() const { return head_; }

  // --- Attributes and look -------------------------------------------------------------------
  const AttributesPtr& typingAttributes() const { return typingAttributes_; }
  void setTypingAttributes(Attributes attributes);
  // Sets the font of the whole text and of the typing attributes.
  void setFont(const FontDescriptor& font);
  FontDescriptor font() const;
  void setTextColor(const Color& color);
  void setBackgroundColor(const Color& color);
  Color backgroundColor() const { return background_; }
  void setDrawsBackground(bool on);
  void setInsertionPointColor(const Color& color) { insertionPointColor_ = color; }
  void setSelectionColors(const Color& background, std::optional<Color> foreground);
  void setDarkAppearance(bool dark);
  bool isDarkAppearance() const { return dark_; }
  void setEditable(bool on) { editable_ = on; }
  bool isEditable() const { return editable_; }

  // --- Geometry ------------------------------------------------------------------------------
  Size textContainerInset() const { return inset_; }
  void setTextContainerInset(Size inset);
  Point textContainerOrigin() const { return {inset_.width, inset_.height}; }
  // The document frame: its width follows the viewport unless set; its height is the larger of
  // the minimum height and the laid-out text plus the insets.
  Size documentFrameSize() const override { return frame_; }
  void setDocumentFrameWidth(std::optional<double> width);
  void setMinimumDocumentHeight(double height);
  // Visible part of the document (the clip view's bounds), or the widget's area without a scroll view.
  Rect visibleDocumentRect() const;

  void scrollRangeToVisible(Range16 range);
  // The rectangle of the first line of `range` in widget coordinates; `actualRange` gets the part on it.
  Rect firstRectForCharacterRange(Range16 range, Range16* actualRange = nullptr);
  void setNeedsDisplay(Range16 range);
  void setNeedsDisplayInDocumentRect(const Rect& rect);

  // --- Editing -------------------------------------------------------------------------------
  void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }
  TextViewDelegate* delegate() const { return delegate_; }
  // The change protocol every edit goes through: ask (and record undo), replace, then tell.
  bool shouldChangeText(Range16 range, const std::optional<std::u16string>& replacement);
  void didChangeText();
  // Inserts typed text over `replacementRange`, or the selection when none is given.
  virtual void insertText(std::u16string_view text, std::optional<Range16> replacementRange = std::nullopt);
  virtual void paste();
  void copy();
  virtual void cut();
  void selectAll();
  void undo();
  void redo();
  // Runs a command: the delegate first, then the view's own handling.
  void doCommand(TextViewCommand command);
  // Ends the current typing step, so the next keystroke starts a new undo step.
  void breakUndoCoalescing();

  // The character under a point of the widget (the nearest one on that line).
  int64_t characterIndexAt(QPointF widgetPoint);

  // --- Overridable points --------------------------------------------------------------------
  virtual void keyDown(QKeyEvent* event);
  virtual QMenu* menuForEvent(QContextMenuEvent* event);
  // Drawn after the text, with the painter in document coordinates and `dirty` the document rect.
  virtual void drawAfterText(QPainter& painter, const Rect& dirty);

  // DocumentView
  QWidget* documentWidget() override { return this; }
  void viewportSizeChanged(Size size) override;
  void clipOriginDidMove(Point from) override;

 signals:
  void selectionChanged();
  void textChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The part of a repainted region the text must be drawn for: the bounding rectangle of its
  // rectangles that meet the text column (the container and the glyph overhang beside it).
  QRect textDirtyRect(const QRegion& dirty) const;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool event(QEvent* event) override;

 private:
  enum class ChangeKind { discrete, typing, deleting };
  enum class Granularity { character, word, paragraph };
  struct UndoRecord;

  // Runs `replace`, which puts a new whole text in the storage, as the view's own edit without
  // undo, and puts the caret at its start.
  void replaceWholeText(const std::function<void()>& replace);

  // LayoutManagerListener
  void layoutManagerDidInvalidateDisplay(Range16 range) override;
  void layoutManagerDidChangeHeight() override;
  void layoutManagerDidResizeParagraph(const ParagraphResize& resize) override;
  void layoutManagerDidMoveTextUnannounced(double top) override;

  // Moves the pixels already drawn below a resized paragraph by its change in height and asks
  // for the paragraph alone; false where moved pixels would not be what a paint draws there
  // (the caller then repaints from the paragraph on).
  bool movePixelsBelow(const ParagraphResize& resize);
  // Moves the pixels drawn in the text column with a vertical scroll of less than a screen, so
  // only the rows it brings into view are painted; false where it cannot (see canMovePixels).
  bool movePixelsWithScroll(Point from);
  // True when the pixels of the text column can be moved: an opaque background, no child widget
  // or effect over it and no paint in progress (stale rows are the caller's to judge).
  bool canMovePixels() const;
  // The text column of the widget (the container and the glyph overhang beside it).
  QRect textColumn() const;
  // A view that fills its background with an opaque colour tells Qt so, which lets pixels move.
  void updateOpaquePainting();

  void updateFrame();
  // `typed`: after the view's own edit of a range, whose paragraphs are then repainted whole
  // rather than at the caret's exact place, which would lay out the edited paragraph before the
  // styling that follows the edit changes it again.
  void setSelection(int64_t anchor, int64_t head, bool fromEdit = false, bool typed = false);
  void performCommand(TextViewCommand command);
  void moveTo(int64_t index, bool extend);
  void deleteRange(Range16 range, ChangeKind kind);
  // Puts an approved replacement over `range` in the typing attributes, places the caret after
  // it and reports the change; returns the caret.
  int64_t applyOwnReplacement(Range16 range, const std::u16string& replacement);
  void registerUndo(Range16 range, int64_t replacementLength, bool startsWord);
  void applyUndoRecord(const std::shared_ptr<UndoRecord>& record);
  Point documentPointFromWidget(QPointF p) const;
  QPointF widgetPointFromDocument(Point p) const;
  Range16 rangeForGranularity(int64_t index, Granularity g) const;
  void extendSelectionTo(int64_t index);
  void restartCaretBlink();
  Rect caretDocumentRect();
  // Lays out the paragraphs that fill `height` above the one holding `index`.
  void layOutParagraphsAbove(int64_t index, double height);
  void updateSelectionClipboard();
  void pasteSelectionClipboardAt(QPointF widgetPoint);
  // The colours of a storage run as drawn over its laid-out text.
  QTextCharFormat colorFormat(const Attributes& attributes) const;

  TextStorage storage_;
  TextContainer container_;
  QtLayoutBackend backend_;
  std::unique_ptr<LayoutManager> layout_;
  UndoManager* undo_;
  int undoObserverId_ = 0;
  TextViewDelegate* delegate_ = nullptr;
  ScrollView* scrollView_ = nullptr;

  AttributesPtr typingAttributes_;
  Color background_ = Color::white(1);
  Color insertionPointColor_ = Color::rgb(0, 0, 0);
  // Pale blue under dark ink, deep blue under light ink: the text keeps its colour and reads at
  // better than 4.5:1 on either.
  Color selectionBackground_ = Color::dynamic({0.70, 0.84, 1.0, 1}, {30 / 255.0, 72 / 255.0, 160 / 255.0, 1});
  std::optional<Color> selectionForeground_;
  bool drawsBackground_ = true;
  bool dark_ = false;
  bool editable_ = true;

  Size inset_{0, 0};
  Size frame_{1, 1};
  Size viewport_{1, 1};
  std::optional<double> fixedFrameWidth_;
  double minimumHeight_ = 0;

  int64_t anchor_ = 0;
  int64_t head_ = 0;
  std::optional<double> goalX_;
  ChangeKind changeKind_ = ChangeKind::discrete;
  std::shared_ptr<UndoRecord> typingRecord_;
  bool applyingOwnEdit_ = false;
  bool applyingUndo_ = false;

  // From this document y down, the pixels on screen may show text where it was before a move
  // nobody repainted (infinity: they match the layout); such pixels are never moved.
  double stalePixelsFrom_ = kGreatestFiniteMagnitude;
  // The document rows whose text the paint under way draws, after laying them out.
  std::optional<std::pair<double, double>> paintingRows_;

  // Tells assistive technology of edits and caret moves (declared after the storage it observes).
  std::unique_ptr<TextViewAccessibility> accessibility_;

  QBasicTimer blinkTimer_;
  bool caretVisible_ = true;
  Granularity dragGranularity_ = Granularity::character;
  Range16 dragOrigin_;
  bool dragging_ = false;
  qint64 lastDoubleClickAt_ = 0;
  QPointF lastDoubleClickPos_;
};

}  // namespace wrenloft::platform
