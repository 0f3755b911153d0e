#include "platform/text/qt/text_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/text/editable_text.h"
#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/paragraph_colours.h"
#include "platform/text/qt/text_view_accessible.h"

namespace wrenloft::platform {

namespace {
// How far glyphs (italic overhang) and the band of a selected line break reach beside the text
// container.
constexpr double kGlyphOverhang = 8;
}  // namespace

TextView::TextView(UndoManager* undoManager, QWidget* parent)
    : QWidget(parent), container_(Size{1, kGreatestFiniteMagnitude}), undo_(undoManager) {
  layout_ = std::make_unique<LayoutManager>(storage_, container_, backend_);
  layout_->addListener(this);
  container_.setWidthTracksTextView(true);
  Attributes base;
  base.set(attr::kFont, backend_.defaultFont());
  typingAttributes_ = makeAttributes(std::move(base));
  layout_->setExtraLineAttributes(typingAttributes_);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  updateOpaquePainting();
  setCursor(Qt::IBeamCursor);
  setMouseTracking(false);
  accessibility_ = std::make_unique<TextViewAccessibility>(*this);
  if (undo_) {
    undoObserverId_ = undo_->addObserver([this](UndoManager::Event e) {
      if (e == UndoManager::Event::willUndo || e == UndoManager::Event::willRedo ||
          e == UndoManager::Event::didRemoveActions) {
        breakUndoCoalescing();
      }
    });
  }
}

TextView::~TextView() {
  if (undo_) {
    undo_->removeObserver(undoObserverId_);
    undo_->removeAllActions(&storage_);
    undo_->removeAllActions(this);
  }
  layout_->removeListener(this);
}

void TextView::setString(std::u16string_view text) { takeString(editableTextCopy(text)); }

void TextView::takeString(std::u16string text) {
  replaceWholeText([&] { storage_.setAttributedString(AttributedString::plain(std::move(text), typingAttributes_)); });
}

void TextView::shareString(SharedText text) {
  replaceWholeText([&] { storage_.setSharedString(std::move(text), typingAttributes_); });
}

void TextView::replaceWholeText(const std::function<void()>& replace) {
  breakUndoCoalescing();
  applyingOwnEdit_ = true;
  replace();
  applyingOwnEdit_ = false;
  setSelection(0, 0, true);
  update();
}

// --- Selection ---------------------------------------------------------------------------------

Range16 TextView::selectedRange() const { return rangeFromBounds(std::min(anchor_, head_), std::max(anchor_, head_)); }

void TextView::setSelectedRange(Range16 range) {
  range = clampRange(range, storage_.length());
  setSelection(range.location, range.end());
}

void TextView::setSelection(int64_t anchor, int64_t head, bool fromEdit, bool typed) {
  const int64_t n = storage_.length();
  anchor = std::clamp<int64_t>(anchor, 0, n);
  head = std::clamp<int64_t>(head, 0, n);
  Range16 old = selectedRange();
  const int64_t oldHead = head_;
  bool changed = anchor != anchor_ || head != head_;
  Rect oldCaret = old.empty() && !typed ? caretDocumentRect() : Rect();
  anchor_ = anchor;
  head_ = head;
  if (!fromEdit) {
    goalX_.reset();
    if (changed) breakUndoCoalescing();
  }
  if (!changed) return;
  Range16 now = selectedRange();
  // Only what changed needs repainting: the old and new caret, or the selections' union.
  if (!old.empty() || !now.empty()) {
    setNeedsDisplay(unionRange(old, now));
  }
  if (old.empty() && typed) setNeedsDisplay(old);
  if (old.empty() && !oldCaret.isEmpty()) setNeedsDisplayInDocumentRect(oldCaret.insetBy(-2, -2));
  restartCaretBlink();
  if (now.empty()) {
    if (typed) {
      setNeedsDisplay(now);
    } else {
      setNeedsDisplayInDocumentRect(caretDocumentRect().insetBy(-2, -2));
    }
  }
  updateSelectionClipboard();
  accessibility_->selectionDidChange(old, oldHead);
  if (delegate_) delegate_->textViewDidChangeSelection(*this, old);
  emit selectionChanged();
}

// --- Attributes ----------------------------------------------------------------------------------

void TextView::setTypingAttributes(Attributes attributes) {
  AttributesPtr next = makeAttributes(std::move(attributes));
  if (sameAttributes(next, typingAttributes_)) return;
  typingAttributes_ = std::move(next);
  layout_->setExtraLineAttributes(typingAttributes_);
}

void TextView::setFont(const FontDescriptor& font) {
  backend_.setDefaultFont(font);
  Attributes typing = *typingAttributes_;
  typing.set(attr::kFont, font);
  setTypingAttributes(std::move(typing));
  if (storage_.length() > 0) {
    applyingOwnEdit_ = true;
    storage_.addAttribute({0, storage_.length()}, attr::kFont, font);
    applyingOwnEdit_ = false;
  }
  layout_->setEstimationParameters(0, 0, 0);
  update();
}

FontDescriptor TextView::font() const {
  const FontDescriptor* f = typingAttributes_->get<FontDescriptor>(attr::kFont);
  return f ? *f : backend_.defaultFont();
}

void TextView::setTextColor(const Color& color) {
  Attributes typing = *typingAttributes_;
  typing.set(attr::kForegroundColor, color);
  setTypingAttributes(std::move(typing));
  if (storage_.length() > 0) {
    applyingOwnEdit_ = true;
    storage_.addAttribute({0, storage_.length()}, attr::kForegroundColor, color);
    applyingOwnEdit_ = false;
  }
}

void TextView::setBackgroundColor(const Color& color) {
  background_ = color;
  updateOpaquePainting();
  update();
}

void TextView::setDrawsBackground(bool on) {
  drawsBackground_ = on;
  updateOpaquePainting();
  update();
}

void TextView::updateOpaquePainting() {
  setAttribute(Qt::WA_OpaquePaintEvent, drawsBackground_ && toQColor(background_, dark_).alpha() == 255);
}

void TextView::setSelectionColors(const Color& background, std::optional<Color> foreground) {
  selectionBackground_ = background;
  selectionForeground_ = foreground;
  setNeedsDisplay(selectedRange());
}

void TextView::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  updateOpaquePainting();
  backend_.setDarkAppearance(dark);
  // Colours are baked into the shaped paragraphs; shape again with the other values.
  layout_->invalidateLayout({0, storage_.length()});
  update();
}

// --- Geometry ----------------------------------------------------------------------------------

void TextView::setTextContainerInset(Size inset) {
  if (!std::isfinite(inset.width) || !std::isfinite(inset.height)) return;
  inset_ = {std::max(0.0, inset.width), std::max(0.0, inset.height)};
  updateFrame();
}

void TextView::setDocumentFrameWidth(std::optional<double> width) {
  if (width && !std::isfinite(*width)) return;
  fixedFrameWidth_ = width;
  updateFrame();
}

void TextView::setMinimumDocumentHeight(double height) {
  if (!std::isfinite(height)) return;
  minimumHeight_ = std::max(0.0, height);
  updateFrame();
}

void TextView::viewportSizeChanged(Size size) {
  viewport_ = size;
  if (!scrollView_ && parentWidget()) scrollView_ = qobject_cast<ScrollView*>(parentWidget()->parentWidget());
  updateFrame();
}

void TextView::updateFrame() {
  double width = fixedFrameWidth_ ? *fixedFrameWidth_ : viewport_.width;
  width = std::max(1.0, width);
  if (container_.widthTracksTextView()) {
    double cw = std::max(1.0, width - 2 * inset_.width);
    if (std::abs(container_.size().width - cw) > 0.01) container_.setSize({cw, container_.size().height});
  }
  double height = layout_->usedRect().height() + 2 * inset_.height;
  height = std::max({height, minimumHeight_, viewport_.height});
  Size next{width, std::ceil(height)};
  if (next == frame_) return;
  frame_ = next;
  if (scrollView_) scrollView_->documentFrameDidChange();
}

Rect TextView::visibleDocumentRect() const {
  if (scrollView_) return scrollView_->clipView().bounds();
  return {0, 0, static_cast<double>(width()), static_cast<double>(height())};
}

Point TextView::documentPointFromWidget(QPointF p) const {
  Rect v = visibleDocumentRect();
  return {p.x() + v.x(), p.y() + v.y()};
}

int64_t TextView::characterIndexAt(QPointF widgetPoint) {
  const Point d = documentPointFromWidget(widgetPoint);
  const Point o = textContainerOrigin();
  return layout_->characterIndexForPoint({d.x - o.x, d.y - o.y});
}

QPointF TextView::widgetPointFromDocument(Point p) const {
  Rect v = visibleDocumentRect();
  return {p.x - v.x(), p.y - v.y()};
}

void TextView::layoutManagerDidInvalidateDisplay(Range16 range) {
  if (range.end() >= storage_.length() && range.location == 0) {
    update();
    return;
  }
  setNeedsDisplay(range);
}

void TextView::layoutManagerDidChangeHeight() { updateFrame(); }

void TextView::layoutManagerDidMoveTextUnannounced(double top) {
  double from = top + textContainerOrigin().y;
  // A paint lays out what it draws before drawing it: what moved inside its rows is drawn where
  // it now is, and only what lies below them keeps old pixels.
  if (paintingRows_ && from >= paintingRows_->first && from < paintingRows_->second) from = paintingRows_->second;
  if (from < visibleDocumentRect().maxY()) stalePixelsFrom_ = std::min(stalePixelsFrom_, from);
}

void TextView::layoutManagerDidResizeParagraph(const ParagraphResize& resize) {
  if (!movePixelsBelow(resize)) layoutManagerDidInvalidateDisplay(resize.throughEnd);
}

bool TextView::canMovePixels() const {
  if (!isVisible() || !updatesEnabled() || !testAttribute(Qt::WA_OpaquePaintEvent) ||
      testAttribute(Qt::WA_WState_InPaintEvent)) {
    return false;
  }
  for (const QWidget* w = this; w; w = w->parentWidget()) {
    if (w->graphicsEffect()) return false;
    if (w->isWindow()) break;
  }
  const QRect column = textColumn();
  for (const QObject* child : children()) {
    const auto* w = qobject_cast<const QWidget*>(child);
    if (w && w->isVisible() && w->geometry().intersects(column)) return false;
  }
  return true;
}

QRect TextView::textColumn() const {
  // The margins beside the column hold no text and keep their pixels.
  const Rect visible = visibleDocumentRect();
  const Point origin = textContainerOrigin();
  const int left = std::max(0, static_cast<int>(std::floor(origin.x - kGlyphOverhang - visible.x())));
  const int right = std::min(
      width(), static_cast<int>(std::ceil(origin.x + container_.size().width + kGlyphOverhang - visible.x())));
  return {left, 0, std::max(0, right - left), height()};
}

bool TextView::movePixelsBelow(const ParagraphResize& resize) {
  // Everything after the paragraph moves by the same whole number of pixels, and a paint of it
  // there draws what was drawn before, moved: text, selection, caret and what is drawn after the
  // text all hang on the text. Pixels that belong to no text (a child widget, a background that
  // is not ours, an effect) would move wrongly, and a paint in progress cannot move pixels.
  const double moved = resize.newHeight - resize.oldHeight;
  const int dy = static_cast<int>(std::lround(moved));
  if (dy == 0 || std::abs(moved - dy) > 1e-9) return false;
  const Rect visible = visibleDocumentRect();
  if (stalePixelsFrom_ < visible.maxY() || !canMovePixels()) return false;
  const Point origin = textContainerOrigin();
  const double oldBottom = resize.top + resize.oldHeight + origin.y - visible.y();
  if (oldBottom >= height()) return false;  // nothing after the paragraph is on screen
  // Qt moves pixels within the rectangle, so it starts where the moved pixels come from or go to,
  // whichever is higher.
  const int top = std::max(0, static_cast<int>(std::floor(oldBottom)) + std::min(0, dy));
  const QRect column = textColumn();
  const QRect area(column.left(), top, column.width(), height() - top);
  if (area.isEmpty()) return false;
  scroll(0, dy, area);
  // The paragraph itself, and a band below it where its glyphs may reach past its bottom.
  const double paragraphTop = resize.top + origin.y;
  const double bottom = paragraphTop + std::max(resize.oldHeight, resize.newHeight) + kGlyphOverhang;
  setNeedsDisplayInDocumentRect({origin.x - kGlyphOverhang, paragraphTop,
                                 container_.size().width + 2 * kGlyphOverhang, bottom - paragraphTop});
  return true;
}

void TextView::clipOriginDidMove(Point from) {
  if (!movePixelsWithScroll(from)) update();
}

bool TextView::movePixelsWithScroll(Point from) {
  // What was drawn moves with the text by the scroll, in whole pixels (a fractional move would
  // not land where a paint draws); Qt paints the rows it uncovers.
  const Rect visible = visibleDocumentRect();
  const double moved = from.y - visible.y();
  const int dy = static_cast<int>(std::lround(moved));
  if (from.x != visible.x() || dy == 0 || std::abs(moved - dy) > 1e-9 || std::abs(dy) >= height()) return false;
  const QRect column = textColumn();
  if (column.isEmpty() || !canMovePixels()) return false;
  // The rows coming into view are laid out first: where that replaces estimated heights, what
  // follows moves, and the rows showing it are stale and painted below with the rest.
  const int band = static_cast<int>(std::ceil(kGlyphOverhang));
  const Point origin = textContainerOrigin();
  const double exposedTop = dy > 0 ? visible.minY() : visible.maxY() + dy - band;
  layout_->ensureLayout(Rect{visible.x() - origin.x, exposedTop - origin.y, visible.width(),
                             static_cast<double>(std::abs(dy) + band)});
  if (visibleDocumentRect() != visible) return false;
  scroll(0, dy, column);
  // A paint draws the paragraphs that meet its rows, so glyphs reaching over the old edge from a
  // paragraph beyond it were never drawn there: the rows beside the seam are painted too.
  const int seam = dy > 0 ? dy : height() + dy;
  update(QRect(column.left(), seam - band, column.width(), 2 * band));
  // Rows that were stale moved too: they are painted again.
  if (stalePixelsFrom_ < visible.maxY()) {
    const double staleTop = std::max(stalePixelsFrom_, visible.minY());
    setNeedsDisplayInDocumentRect({visible.x() + column.left(), staleTop, static_cast<double>(column.width()),
                                   visible.maxY() - staleTop});
  }
  return true;
}

void TextView::setNeedsDisplay(Range16 range) {
  range = clampRange(range, storage_.length());
  Rect visible = visibleDocumentRect();
  Point origin = textContainerOrigin();
  // Only laid-out text on screen can need repainting; find its vertical extent cheaply.
  double top = layout_->paragraphTop(range.location) + origin.y;
  if (top > visible.maxY()) return;  // below the screen: nothing to find out about its end
  Range16 lastParagraph = layout_->paragraphRangeForIndex(range.end());
  double bottom = layout_->paragraphTop(lastParagraph.end()) + origin.y;
  if (lastParagraph.end() >= storage_.length()) bottom = frame_.height;
  if (range.end() >= storage_.length()) bottom = std::max(bottom, visible.maxY());
  bottom = std::max(bottom, top + 1);
  // Text is drawn inside its container; the margins beside it (where an overlaid scroller sits,
  // which Qt would repaint with every keystroke) keep their pixels.
  const double left = std::max(visible.minX(), origin.x - kGlyphOverhang);
  const double right = std::min(visible.maxX(), origin.x + container_.size().width + kGlyphOverhang);
  Rect dirty = right > left ? Rect{left, top, right - left, bottom - top + 2}
                            : Rect{visible.x(), top, visible.width(), bottom - top + 2};
  setNeedsDisplayInDocumentRect(dirty);
}

void TextView::setNeedsDisplayInDocumentRect(const Rect& rect) {
  Rect visible = visibleDocumentRect();
  if (!rect.intersects(visible)) return;
  double y0 = std::max(rect.minY(), visible.minY()) - visible.y();
  double y1 = std::min(rect.maxY(), visible.maxY()) - visible.y();
  double x0 = std::max(rect.minX(), visible.minX()) - visible.x();
  double x1 = std::min(rect.maxX(), visible.maxX()) - visible.x();
  update(QRect(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               static_cast<int>(std::ceil(x1 - x0)) + 1, static_cast<int>(std::ceil(y1 - y0)) + 1));
}

Rect TextView::caretDocumentRect() {
  if (storage_.length() > 200000 && !layout_->isLaidOut(head_)) return {};
  Rect r = layout_->caretRectForIndex(head_);
  Point o = textContainerOrigin();
  return {r.x() + o.x - 1, r.y() + o.y, 2, r.height()};
}

void TextView::scrollRangeToVisible(Range16 range) {
  if (!scrollView_) return;
  range = clampRange(range, storage_.length());
  ClipView& clip = scrollView_->clipView();
  // What shows above the range once it is scrolled to the bottom edge must have its real heights
  // first: laying it out later would replace estimates and push the range out of view again.
  layOutParagraphsAbove(range.location, clip.bounds().height());
  Rect r = range.empty() ? layout_->caretRectForIndex(range.location) : layout_->boundingRectForGlyphRange(range);
  Point o = textContainerOrigin();
  r = r.translated(o.x, o.y);
  Rect b = clip.bounds();
  double y = b.y();
  if (r.minY() < b.minY()) {
    y = r.minY();
  } else if (r.maxY() > b.maxY()) {
    y = std::min(r.minY(), r.maxY() - b.height());
  }
  if (y != b.y()) clip.scrollToPoint({b.x(), y});
}

void TextView::layOutParagraphsAbove(int64_t index, double height) {
  int64_t start = layout_->paragraphRangeForIndex(index).location;
  while (start > 0 && layout_->paragraphTop(index) - layout_->paragraphTop(start) < height) {
    Range16 previous = layout_->paragraphRangeForIndex(start - 1);
    layout_->ensureLayout(previous);
    start = previous.location;
  }
}

Rect TextView::firstRectForCharacterRange(Range16 range, Range16* actualRange) {
  range = clampRange(range, storage_.length());
  Range16 line;
  layout_->lineFragmentRectForGlyphAt(range.location, &line);
  Range16 onLine = range.empty() ? range : overlap(range, line);
  if (onLine.empty() && !range.empty()) onLine = {range.location, 0};
  if (actualRange) *actualRange = onLine;
  Rect r = onLine.empty() ? layout_->caretRectForIndex(onLine.location) : layout_->boundingRectForGlyphRange(onLine);
  Point o = textContainerOrigin();
  QPointF w = widgetPointFromDocument({r.x() + o.x, r.y() + o.y});
  return {w.x(), w.y(), r.width(), r.height()};
}

// --- Painting ----------------------------------------------------------------------------------

QRect TextView::textDirtyRect(const QRegion& dirty) const {
  // A region is often a paragraph plus a strip beside the text (where the overlaid scroller
  // repainted): the strip needs its background only, and the text is drawn for the rest alone,
  // not for the bounding rectangle of both, which would be the whole screen.
  const Rect visible = visibleDocumentRect();
  const double left = textContainerOrigin().x - kGlyphOverhang - visible.x();
  const double right = left + container_.size().width + 2 * kGlyphOverhang;
  QRect text;
  for (const QRect& r : dirty) {
    if (r.right() + 1 > left && r.left() < right) text |= r;
  }
  return text;
}

void TextView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect dirtyWidget = event->rect();
  if (drawsBackground_) painter.fillRect(dirtyWidget, toQColor(background_, dark_));

  const Rect visible = visibleDocumentRect();
  const Point origin = textContainerOrigin();
  const Rect dirtyDoc{dirtyWidget.x() + visible.x(), dirtyWidget.y() + visible.y(),
                      static_cast<double>(dirtyWidget.width()), static_cast<double>(dirtyWidget.height())};
  const QRect textWidget = textDirtyRect(event->region());
  std::vector<LaidOutParagraph> paragraphs;
  if (!textWidget.isEmpty()) {
    const double top = textWidget.y() + visible.y();
    const double bottom = top + textWidget.height();
    // Rows drawn across the whole column from the stale ones to the bottom make them true again.
    const double columnLeft = origin.x - visible.x() - kGlyphOverhang;
    const double columnRight = columnLeft + container_.size().width + 2 * kGlyphOverhang;
    if (textWidget.left() <= std::max(0.0, columnLeft) &&
        textWidget.right() + 1 >= std::min(static_cast<double>(width()), columnRight) &&
        top <= std::max(stalePixelsFrom_, visible.minY()) && bottom >= visible.maxY()) {
      stalePixelsFrom_ = kGreatestFiniteMagnitude;
    }
    paintingRows_ = {top, bottom};
    paragraphs = layout_->paragraphsInRect({textWidget.x() + visible.x() - origin.x, top - origin.y,
                                            static_cast<double>(textWidget.width()),
                                            static_cast<double>(textWidget.height())});
  }
  paintingRows_.reset();
  const Range16 selection = selectedRange();
  const QColor selBg = toQColor(selectionBackground_, dark_);

  for (const LaidOutParagraph& p : paragraphs) {
    const auto* qp = static_cast<const QtParagraphLayout*>(p.layout);
    QList<QTextLayout::FormatRange> overlays;
    // Glyph colours that differ from the layout's are drawn per colour, not per stretch: a
    // colour-only edit kept this layout, so the storage's colours are drawn over it, and the
    // temporary colours (cues, dimming) over those.
    std::vector<GlyphColourSpan> storageColours;
    if (qp->colorsOutOfDate) {
      storage_.runs().enumerate({p.range.location, qp->contentLength}, [&](Range16 r, const AttributesPtr& a) {
        const QTextCharFormat f = colorFormat(*a);
        const int start = static_cast<int>(r.location - p.range.location);
        if (f.background().style() != Qt::NoBrush || f.textOutline().style() != Qt::NoPen) {
          overlays.append({start, static_cast<int>(r.length), f});
        } else {
          storageColours.push_back({start, static_cast<int>(r.length), f.foreground().color()});
        }
        return true;
      });
    }
    std::vector<GlyphColourSpan> temporaryColours;
    layout_->enumerateTemporaryAttributes(p.range, [&](Range16 r, const Attributes& a) {
      const int start = static_cast<int>(r.location - p.range.location);
      const int length = static_cast<int>(r.length);
      const Color* foreground = a.get<Color>(attr::kForegroundColor);
      QTextCharFormat f;
      bool any = false;
      if (const double* w = a.get<double>(attr::kStrokeWidth); w && *w != 0 && std::isfinite(*w)) {
        // An outline is drawn with its own glyphs: that stretch keeps the layout's colours
        // underneath (an invalid colour takes it out of the spans).
        if (foreground) f.setForeground(toQColor(*foreground, dark_));
        f.setTextOutline(QPen(foreground ? toQColor(*foreground, dark_) : QColor(Qt::black),
                              std::abs(*w) * font().pixelSize / 100.0));
        temporaryColours.push_back({start, length, QColor()});
        any = true;
      } else if (foreground) {
        temporaryColours.push_back({start, length, toQColor(*foreground, dark_)});
      }
      if (const Color* c = a.get<Color>(attr::kBackgroundColor)) {
        f.setBackground(toQColor(*c, dark_));
        any = true;
      }
      if (const int64_t* u = a.get<int64_t>(attr::kUnderlineStyle); u && *u) {
        f.setFontUnderline(true);
        if (const Color* c = a.get<Color>(attr::kUnderlineColor)) f.setUnderlineColor(toQColor(*c, dark_));
        any = true;
      }
      if (any) overlays.append({start, length, f});
    });
    std::vector<GlyphColourSpan> colours = layGlyphColoursOver(storageColours, temporaryColours);
    std::erase_if(colours, [](const GlyphColourSpan& span) { return !span.colour.isValid(); });
    Range16 sel = overlap(selection, {p.range.location, qp->contentLength});
    if (!sel.empty()) {
      QTextCharFormat f;
      f.setBackground(selBg);
      if (selectionForeground_) f.setForeground(toQColor(*selectionForeground_, dark_));
      overlays.append({static_cast<int>(sel.location - p.range.location), static_cast<int>(sel.length), f});
    }
    // A selected line break shows as a band to the line's end.
    if (!selection.empty() && selection.contains(p.range.location + qp->contentLength) &&
        p.range.length > qp->contentLength && !qp->lines.empty()) {
      const LineFragment& last = qp->lines.back();
      // Past the line's end: its left side when the paragraph reads right to left.
      double x = qp->xForOffset(qp->lines.size() - 1, qp->contentLength) - (qp->rightToLeft ? 6 : 0);
      QPointF w = widgetPointFromDocument({x + origin.x, p.top + last.top + origin.y});
      painter.fillRect(QRectF(w.x(), w.y(), 6, last.textHeight), selBg);
    }
    QPointF at = widgetPointFromDocument({origin.x, p.top + origin.y});
    drawParagraphWithGlyphColours(painter, qp->textLayout, at, colours, overlays, QRectF(textWidget));
  }

  if (hasFocus() && caretVisible_ && selection.empty() && editable_) {
    Rect caret = caretDocumentRect();
    if (!caret.isEmpty()) {
      QPointF w = widgetPointFromDocument(caret.origin);
      painter.fillRect(QRectF(w.x() + 0.5, w.y(), 1.5, caret.height()), toQColor(insertionPointColor_, dark_));
    }
  }

  painter.save();
  painter.translate(-visible.x(), -visible.y());
  drawAfterText(painter, dirtyDoc);
  painter.restore();
}

void TextView::drawAfterText(QPainter&, const Rect&) {}

QTextCharFormat TextView::colorFormat(const Attributes& a) const {
  // The colour part of the layout backend's character format, set in full so that it covers
  // whatever colours the paragraph was laid out with.
  QTextCharFormat f;
  QColor foreground = Qt::black;
  if (const Color* c = a.get<Color>(attr::kForegroundColor)) foreground = toQColor(*c, dark_);
  f.setForeground(foreground);
  QColor background = Qt::transparent;
  if (const Color* c = a.get<Color>(attr::kBackgroundColor)) background = toQColor(*c, dark_);
  f.setBackground(background.alpha() > 0 ? QBrush(background) : QBrush(Qt::NoBrush));
  if (const double* w = a.get<double>(attr::kStrokeWidth); w && *w != 0 && std::isfinite(*w)) {
    const FontDescriptor* fd = a.get<FontDescriptor>(attr::kFont);
    const double px = fd ? fd->pixelSize : backend_.defaultFont().pixelSize;
    f.setTextOutline(QPen(foreground, std::abs(*w) * px / 100.0));
    if (*w > 0) f.setForeground(Qt::transparent);
  }
  return f;
}

}  // namespace wrenloft::platform
