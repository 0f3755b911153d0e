/*
 * Shows a parsed Markdown document in a scroll view and lays out its blocks as they come near the
 * visible area. Each block has an entry with a height, first estimated and later measured; heights
 * and margins add up to the block tops that painting, hit testing and the scroll range share. New
 * content or geometry renews entries, then tops, then informs the scroll view and lays out what is
 * visible, while scrolling needs just that last step. Selection ends are stored as block, piece
 * and offset, so they outlast dropped layouts, and copied text is read from the document.
 */
#include "platform/markdown/qt/markdown_view.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/unicode/direction.h"

namespace wrenloft::platform {

namespace {

// Applied on all four sides of a cell: its text is 12 narrower than the column, and a row is 12
// taller than its tallest text.
constexpr double kTableCellPadding = 6;
// How far beyond the visible rect blocks are laid out, and how far away a layout is dropped.
constexpr double kLayoutReachScreens = 0.5;
// Much larger than the layout reach, so scrolling back and forth a little does not drop and
// rebuild the same blocks. In a view 800 high, blocks are laid out up to 400 beyond the edge and
// dropped past 2400.
constexpr double kKeepScreens = 3;

// A weight of 0 keeps the base weight. For monospaced text the family is cleared, which leaves the
// fixed-pitch request to choose the face.
QFont fontOfSize(const FontDescriptor& base, double size, int weight, bool monospaced) {
  FontDescriptor font = base;
  font.pixelSize = std::max(1.0, size);
  if (weight > 0) font.weight = weight;
  if (monospaced) {
    font.family.clear();
    font.fixedPitch = true;
  }
  return makeQFont(font);
}

QString spansText(const std::vector<InlineMarkdownSpan>& spans) {
  QString text;
  for (const InlineMarkdownSpan& span : spans) text += toQString(span.text);
  return text;
}

// The text of each run a block is laid out in, in the order of its layout's pieces.
std::vector<QString> pieceTexts(const MarkdownBlock& block) {
  // Selection offsets taken from a layout are applied to these strings, so they must match the
  // layouts unit for unit. The line separators that `layBlock` puts in place of line feeds are one
  // unit as well, so offsets agree. A thematic break has no text and adds nothing to a copy.
  switch (block.kind) {
    case MarkdownBlockKind::thematicBreak: return {};
    case MarkdownBlockKind::codeBlock:
    case MarkdownBlockKind::htmlBlock: return {toQString(block.literal)};
    case MarkdownBlockKind::table: {
      std::vector<QString> cells;
      for (const auto& row : block.rows) {
        for (const auto& cell : row) cells.push_back(spansText(cell));
      }
      return cells;
    }
    case MarkdownBlockKind::paragraph:
    case MarkdownBlockKind::heading: break;
  }
  return {spansText(block.spans)};
}

// Whether piece `piece` of a table starts a row (so copied text breaks the line before it).
bool startsTableRow(const MarkdownBlock& block, std::size_t piece) {
  // `first` is the index of the current row's first cell. With two rows of three cells, pieces 0
  // and 3 start rows, and piece 4 does not.
  std::size_t first = 0;
  for (const auto& row : block.rows) {
    if (piece == first) return true;
    first += row.size();
  }
  return false;
}

}  // namespace

// One laid-out run of text: a paragraph, a heading, a code block or one table cell.
struct MarkdownView::Piece {
  std::unique_ptr<QTextLayout> layout;
  QPointF origin;  // relative to the block's top-left corner of its content
  double lineSpacing = 0;
  std::vector<std::pair<std::pair<int, int>, std::u16string>> links;  // [start, end) → destination
};

// Positions are relative to the block, not the document, so a finished layout stays valid when
// blocks above it grow or shrink.
struct MarkdownView::Laid {
  std::vector<Piece> pieces;
  std::vector<double> columnEdges;  // tables: x of each column edge
  std::vector<double> rowEdges;     // tables: y of each row edge
  double height = 0;
  // Distance from the block's top to the baseline of its first line, where the list marker is
  // drawn.
  double markerBaseline = 0;
  // A right-to-left list item: its text and marker are mirrored, the marker on the right.
  bool rightToLeftItem = false;
};

// The scroll view is kept by reference and used again in the destructor, so it must outlive this
// view.
MarkdownView::MarkdownView(ScrollView& scrollView) : QWidget(nullptr), scrollView_(scrollView) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
  scrollView_.setDocumentView(this);
  boundsObserver_ = scrollView_.clipView().addBoundsObserver([this](const ClipView&) {
    // Laying out can change the document's size and with it the scroll bounds, which may call back
    // here; the flag keeps that from starting a second pass inside the first.
    if (!laying_) layoutVisibleBlocks();
    update();
  });
}

// The observer captured `this`, so it must not stay registered after the view is gone.
MarkdownView::~MarkdownView() { scrollView_.clipView().removeBoundsObserver(boundsObserver_); }

void MarkdownView::setDocument(std::shared_ptr<const MarkdownDocument> document) {
  std::shared_ptr<const MarkdownDocument> previous = std::move(document_);
  std::vector<Entry> previousEntries = std::move(entries_);
  document_ = std::move(document);
  entries_.clear();
  // Selection positions are indices into the old blocks and mean nothing in the new document. A
  // drag in progress ends for the same reason.
  anchor_.reset();
  focus_.reset();
  selecting_ = false;
  if (document_) {
    entries_.resize(document_->blocks.size());
    // A typed character changes one block: the blocks before and after it keep their layouts.
    std::size_t head = 0, tail = 0;
    // Entries can be reused just when they match the previous blocks one to one.
    if (previous && previousEntries.size() == previous->blocks.size()) {
      const auto& before = previous->blocks;
      const auto& after = document_->blocks;
      while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
      // The limits keep the tail from overlapping the head. Going from two equal blocks to three
      // of the same, the head takes 2 and the tail 0, which leaves one new entry to estimate.
      while (tail < before.size() - head && tail < after.size() - head &&
             before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
      }
      // A layout depends on the block, the theme and the column, not on the block's index, so an
      // equal block can take it over even after moving, as tail blocks do when one is inserted.
      for (std::size_t i = 0; i < head; ++i) entries_[i] = std::move(previousEntries[i]);
      for (std::size_t i = 0; i < tail; ++i) {
        entries_[after.size() - 1 - i] = std::move(previousEntries[before.size() - 1 - i]);
      }
    }
    // The changed middle starts from estimates; entries outside it keep their height, measured or
    // not.
    for (std::size_t i = head; i + tail < entries_.size(); ++i) entries_[i].height = estimateHeight(document_->blocks[i]);
  }
  topsDirty_ = true;
  recomputeTops();
  scrollView_.documentFrameDidChange();
  layoutVisibleBlocks();
  update();
}

void MarkdownView::setTheme(const MarkdownTheme& theme) {
  theme_ = theme;
  const QFontMetricsF metrics(makeQFont(theme_.baseFont));
  // Both metrics feed `estimateHeight`, so they are set before the geometry is reset.
  estimatedLineHeight_ = metrics.height();
  estimatedCharWidth_ = std::max(1.0, metrics.averageCharWidth());
  resetGeometry();
}

void MarkdownView::setInsets(const MarkdownViewInsets& insets) {
  // A reset throws away the layouts, so unchanged insets return early.
  if (insets == insets_) return;
  insets_ = insets;
  resetGeometry();
}

void MarkdownView::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  update();
}

void MarkdownView::viewportSizeChanged(Size size) {
  // Lines wrap by width alone, so a change of height leaves all layouts standing.
  if (size.width == width_) return;
  width_ = size.width;
  resetGeometry();
}

Size MarkdownView::documentFrameSize() const {
  // The last element of `tops_` is the document's full height. It is empty until the first
  // `recomputeTops`, when the insets are all there is.
  const double height = tops_.empty() ? insets_.top + insets_.bottom : tops_.back();
  return {width_, height};
}

std::size_t MarkdownView::laidOutBlockCount() const {
  // Counts layouts held now; a block dropped after scrolling away is left out although its height
  // is still exact.
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.laid != nullptr; }));
}

double MarkdownView::columnWidth() const {
  const double available = width_ - insets_.left - insets_.right;
  // Insets wider than the view would give a negative width. At 100 wide with 40 on both sides, 20
  // remain and the column becomes 40.
  return std::max(40.0, std::min(available, insets_.maxColumnWidth));
}

const MarkdownBlockStyle& MarkdownView::styleOf(std::size_t index) const {
  const MarkdownBlock& block = document_->blocks[index];
  switch (block.kind) {
    // Clamped so that a level outside 1 to 6 cannot index past the array.
    case MarkdownBlockKind::heading: return theme_.headings[std::clamp(block.headingLevel, 1, 6) - 1];
    case MarkdownBlockKind::codeBlock: return theme_.codeBlock;
    case MarkdownBlockKind::thematicBreak: return theme_.thematicBreak;
    case MarkdownBlockKind::table: return theme_.table;
    case MarkdownBlockKind::paragraph:
    case MarkdownBlockKind::htmlBlock: break;
  }
  // Paragraphs and raw HTML take the tighter list spacing inside items; headings, code and tables
  // keep their own style there.
  return block.listDepth > 0 ? theme_.listItem : theme_.paragraph;
}

double MarkdownView::topMarginOf(std::size_t index) const {
  double margin = styleOf(index).topMargin;
  // Before the first block the depth counts as 0, so a document that opens with a quote is treated
  // as entering one. Any rise in depth counts, from 1 to 2 as well.
  const int before = index == 0 ? 0 : document_->blocks[index - 1].quoteDepth;
  if (document_->blocks[index].quoteDepth > before) margin = std::max(margin, theme_.blockQuote.topMargin);
  return margin;
}

double MarkdownView::bottomMarginOf(std::size_t index) const {
  double margin = styleOf(index).bottomMargin;
  const auto& blocks = document_->blocks;
  // Mirror of the top margin: a fall in depth, or the end of the document, closes a quote.
  const int after = index + 1 < blocks.size() ? blocks[index + 1].quoteDepth : 0;
  if (blocks[index].quoteDepth > after) margin = std::max(margin, theme_.blockQuote.bottomMargin);
  return margin;
}

double MarkdownView::contentLeft(const MarkdownBlock& block) const {
  // Quote indents come first, then list indents, whichever was nested in the other. With the
  // built-in theme, one quote and one list level give 3 + 14 + 26 = 43 beyond the left inset.
  return insets_.left + block.quoteDepth * (theme_.quoteBarWidth + theme_.quoteInset) + block.listDepth * theme_.listIndent;
}

// A cheap guess that keeps the scroll range plausible without laying out the whole document. Being
// off is harmless to the final picture, since `layRange` puts the measured height in its place.
double MarkdownView::estimateHeight(const MarkdownBlock& block) const {
  switch (block.kind) {
    case MarkdownBlockKind::thematicBreak: return 1;
    case MarkdownBlockKind::table: return static_cast<double>(block.rows.size()) * (estimatedLineHeight_ + 2 * kTableCellPadding);
    case MarkdownBlockKind::codeBlock: {
      // Counts lines as written; long code lines that wrap are not foreseen.
      const double lines = 1 + static_cast<double>(std::count(block.literal.begin(), block.literal.end(), u'\n'));
      return lines * estimatedLineHeight_ * theme_.codeBlock.sizeFactor + theme_.codeInsetTop + theme_.codeInsetBottom;
    }
    default: break;
  }
  const double width = std::max(40.0, columnWidth() - (contentLeft(block) - insets_.left));
  const double factor = block.kind == MarkdownBlockKind::heading
                            ? theme_.headings[std::clamp(block.headingLevel, 1, 6) - 1].sizeFactor
                            : 1.0;
  // Average character width times length, divided by the line width: 200 units at 8 each in a
  // width of 400 give 4 lines. A heading with factor 2 counts 8 lines, each twice as high. Empty
  // blocks still get one line.
  const double lines = std::max(1.0, std::ceil(static_cast<double>(block.visibleLength) * estimatedCharWidth_ * factor / width));
  return lines * estimatedLineHeight_ * factor;
}

void MarkdownView::resetGeometry() {
  // Fonts or wrap width have changed, so measured heights are as stale as the layouts, and both
  // go.
  entries_.clear();
  if (document_) {
    entries_.resize(document_->blocks.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].height = estimateHeight(document_->blocks[i]);
  }
  topsDirty_ = true;
  // The tops must be ready before the scroll view is told, because `documentFrameSize` reads them.
  recomputeTops();
  scrollView_.documentFrameDidChange();
  layoutVisibleBlocks();
  update();
}

void MarkdownView::recomputeTops() {
  if (!topsDirty_) return;
  // One element more than there are blocks; the last holds the document's height.
  tops_.assign(entries_.size() + 1, 0);
  double y = insets_.top;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Heights 20 and 30 with a top inset of 10, a bottom margin of 16 and a top margin of 24 give
    // tops 10 and 54: the larger margin counts, not the sum. The first block's top margin and the
    // last one's bottom margin are not added.
    if (i > 0) y += std::max(bottomMarginOf(i - 1), topMarginOf(i));
    tops_[i] = y;
    y += entries_[i].height;
  }
  tops_.back() = y + insets_.bottom;
  topsDirty_ = false;
}

// A binary search, so the tops must be up to date and the bottom edges in ascending order. A y in
// the gap between two blocks gives the lower one, so callers that need a real hit also compare
// with its top. A y below the last block gives `entries_.size()`.
std::size_t MarkdownView::firstBlockBelow(double y) const {
  // The first block whose bottom edge reaches y.
  std::size_t lo = 0, hi = entries_.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (tops_[mid] + entries_[mid].height < y) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

std::unique_ptr<MarkdownView::Laid> MarkdownView::layBlock(const MarkdownBlock& block, std::size_t index) const {
  auto laid = std::make_unique<Laid>();
  const double width = std::max(40.0, columnWidth() - (contentLeft(block) - insets_.left));
  const MarkdownBlockStyle& style = styleOf(index);
  const double baseSize = theme_.baseFont.pixelSize;

  // Builds one piece and returns it with its height. The origin stays at zero for the caller to
  // set. A non-null `literal` is used in place of the spans and gets no formats.
  auto layText = [&](const std::vector<InlineMarkdownSpan>& spans, const std::u16string* literal, QFont font,
                     double lineWidth) {
    Piece piece;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    if (literal != nullptr) {
      text = toQString(*literal);
    } else {
      for (const InlineMarkdownSpan& span : spans) {
        // Taken before the text is appended, so that format and link ranges are offsets into the
        // joined text: after "ab", the span "cd" covers [2, 4).
        const int start = static_cast<int>(text.size());
        text += toQString(span.text);
        QTextCharFormat format;
        QFont spanFont = font;
        if (span.strong) spanFont.setWeight(static_cast<QFont::Weight>(theme_.strongWeight));
        if (span.emphasis) spanFont.setItalic(true);
        if (span.code) {
          // Starts again from the base font, so the weight and slant set above do not carry into
          // code, while the strike-out set below does. The size follows the surrounding text: 0.85
          // of a 32 pixel heading is 27.2.
          spanFont = fontOfSize(theme_.baseFont, font.pixelSize() * theme_.inlineCodeFactor, 0, true);
          if (theme_.inlineCodeBackground) format.setBackground(toQColor(theme_.codeBackground, dark_));
        }
        if (span.strikethrough) spanFont.setStrikeOut(true);
        format.setFont(spanFont);
        if (span.link) {
          format.setForeground(toQColor(theme_.link, dark_));
          format.setFontUnderline(true);
          piece.links.push_back({{start, static_cast<int>(text.size())}, *span.link});
        }
        formats.append({start, static_cast<int>(text.size()) - start, format});
      }
    }
    // Line separators keep their meaning inside a layout; line feeds would draw as boxes.
    text.replace(QChar(u'\n'), QChar(0x2028));
    piece.layout = std::make_unique<QTextLayout>(text, font);
    piece.layout->setFormats(formats);
    QTextOption option;
    // Breaks inside a word when it is wider than the line, so a long URL cannot run out of the
    // column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Prose takes its direction from its own text, so a Hebrew paragraph starts at the right edge;
    // code stays as written, left to right.
    const bool rightToLeft =
        literal == nullptr &&
        isRightToLeftParagraph(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<size_t>(text.size())));
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Without the absolute flag, Qt swaps left and right in right-to-left text, which would send
    // such a paragraph back to the left edge.
    option.setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    piece.layout->setTextOption(option);
    const double spacing = style.lineSpacingFactor * (style.spacingFromBaseSize ? baseSize : font.pixelSize());
    piece.lineSpacing = spacing;
    double y = 0;
    piece.layout->beginLayout();
    for (QTextLine line = piece.layout->createLine(); line.isValid(); line = piece.layout->createLine()) {
      line.setLineWidth(std::max(1.0, lineWidth));
      // Spacing goes between lines, not before the first or after the last: three lines of 20 with
      // spacing 4 make 68.
      if (y > 0) y += spacing;
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    piece.layout->endLayout();
    return std::make_pair(std::move(piece), y);
  };

  switch (block.kind) {
    case MarkdownBlockKind::thematicBreak:
      laid->height = 1;
      break;
    case MarkdownBlockKind::codeBlock: {
      QFont font = fontOfSize(theme_.baseFont, baseSize * theme_.codeBlock.sizeFactor, 0, true);
      auto [piece, height] = layText({}, &block.literal, font,
                                     width - theme_.codeInsetLeading - theme_.codeInsetTrailing);
      piece.origin = QPointF(theme_.codeInsetLeading, theme_.codeInsetTop);
      laid->height = height + theme_.codeInsetTop + theme_.codeInsetBottom;
      // A marker on a code block has to line up with the code's first line, which starts below the
      // top inset.
      laid->markerBaseline = theme_.codeInsetTop + (piece.layout->lineCount() > 0 ? piece.layout->lineAt(0).ascent() : 0);
      laid->pieces.push_back(std::move(piece));
      break;
    }
    case MarkdownBlockKind::table: {
      // Starts at 1 so that a table without cells does not divide by zero. The widest row sets the
      // number of equal columns; shorter rows leave their last cells blank.
      std::size_t columns = 1;
      for (const auto& row : block.rows) columns = std::max(columns, row.size());
      const double columnWidth = width / static_cast<double>(columns);
      // One edge more than columns, to close the grid: width 300 with 3 columns gives 0, 100, 200
      // and 300.
      for (std::size_t c = 0; c <= columns; ++c) laid->columnEdges.push_back(static_cast<double>(c) * columnWidth);
      double y = 0;
      laid->rowEdges.push_back(0);
      for (std::size_t r = 0; r < block.rows.size(); ++r) {
        double rowHeight = 0;
        for (std::size_t c = 0; c < block.rows[r].size(); ++c) {
          QFont font = fontOfSize(theme_.baseFont, baseSize, r == 0 ? theme_.strongWeight : 0, false);
          auto [piece, height] = layText(block.rows[r][c], nullptr, font, columnWidth - 2 * kTableCellPadding);
          piece.origin = QPointF(laid->columnEdges[c] + kTableCellPadding, y + kTableCellPadding);
          // Cells are placed at the row's top before its height is known, so they align at the top
          // and the tallest one sets the row. Text heights of 20 and 44 make a row of 44 + 12 =
          // 56.
          rowHeight = std::max(rowHeight, height);
          laid->pieces.push_back(std::move(piece));
        }
        y += rowHeight + 2 * kTableCellPadding;
        laid->rowEdges.push_back(y);
      }
      laid->height = y;
      break;
    }
    default: {
      QFont font = fontOfSize(theme_.baseFont, baseSize * style.sizeFactor, style.weight, false);
      // Raw HTML shares the prose font and spacing, but as a literal it is laid out from left to
      // right.
      const std::u16string* literal = block.kind == MarkdownBlockKind::htmlBlock ? &block.literal : nullptr;
      auto [piece, height] = layText(block.spans, literal, font, width);
      if (block.listDepth > 0 && piece.layout->textOption().textDirection() == Qt::RightToLeft) {
        // The item's indent moves to the right, so its text ends where the column's indent starts.
        piece.origin.setX(-block.listDepth * theme_.listIndent);
        // Tells `paintEvent` to put the marker on the right. At depth 2 with an indent of 26, the
        // origin of -52 moves the text back to where an unindented block would start and leaves 52
        // free on the right.
        laid->rightToLeftItem = true;
      }
      laid->height = height;
      laid->markerBaseline = piece.layout->lineCount() > 0 ? piece.layout->lineAt(0).ascent() : 0;
      laid->pieces.push_back(std::move(piece));
      break;
    }
  }
  return laid;
}

// Lays out the blocks between two document positions and returns whether a height changed. Tops
// are not updated inside the loop, so on true the caller should run it again: other blocks may
// have moved into the range.
bool MarkdownView::layRange(double top, double bottom) {
  recomputeTops();
  bool changed = false;
  for (std::size_t i = firstBlockBelow(top); i < entries_.size() && tops_[i] <= bottom; ++i) {
    Entry& entry = entries_[i];
    // A block laid out again after being dropped measures the same as before, so coming back to it
    // moves nothing.
    if (entry.laid) continue;
    entry.laid = layBlock(document_->blocks[i], i);
    if (!entry.exact || entry.height != entry.laid->height) {
      if (entry.height != entry.laid->height) changed = true;
      entry.height = entry.laid->height;
      entry.exact = true;
    }
  }
  if (changed) topsDirty_ = true;
  return changed;
}

// Drops the layout but keeps the measured height, so the tops stay valid and the scroll position
// does not jump. It reads the tops, so they must be current.
void MarkdownView::evictFarFrom(double top, double bottom) {
  const double reach = kKeepScreens * std::max(1.0, bottom - top);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].laid) continue;
    if (tops_[i] + entries_[i].height < top - reach || tops_[i] > bottom + reach) entries_[i].laid.reset();
  }
}

void MarkdownView::layoutVisibleBlocks() {
  // There is nothing to wrap to until the viewport has reported a width.
  if (!document_ || entries_.empty() || width_ <= 0 || laying_) return;
  laying_ = true;
  const Rect visible = scrollView_.clipView().bounds();
  const double reach = kLayoutReachScreens * visible.height();
  bool changed = false;
  // Heights settle as estimates turn exact; a few rounds reach a stable set of visible blocks.
  for (int round = 0; round < 4; ++round) {
    // If blocks turn out shorter than estimated, the next ones move up into the range and the next
    // round lays them out. A round that changes no height ends the loop.
    if (!layRange(visible.y() - reach, visible.maxY() + reach)) break;
    changed = true;
  }
  // The fourth round may still have changed heights, and eviction needs current tops.
  recomputeTops();
  evictFarFrom(visible.y(), visible.maxY());
  // Sent while `laying_` is still set, so a bounds change it causes does not start another layout
  // pass.
  if (changed) scrollView_.documentFrameDidChange();
  laying_ = false;
}

// A block's position depends on the heights above it, so everything up to `index` is measured
// first. That makes the first call for a far block costly; later ones reuse exact heights, even
// where layouts were dropped. An index out of range gives an empty rectangle.
Rect MarkdownView::blockFrame(std::size_t index) {
  if (!document_ || index >= entries_.size()) return {};
  for (std::size_t i = 0; i <= index; ++i) {
    if (!entries_[i].laid && !entries_[i].exact) {
      entries_[i].laid = layBlock(document_->blocks[i], i);
      entries_[i].height = entries_[i].laid->height;
      entries_[i].exact = true;
      topsDirty_ = true;
    }
  }
  recomputeTops();
  const MarkdownBlock& block = document_->blocks[index];
  const double left = contentLeft(block);
  return Rect(left, tops_[index], columnWidth() - (left - insets_.left), entries_[index].height);
}

void MarkdownView::paintEvent(QPaintEvent*) {
  if (!document_ || entries_.empty()) return;
  recomputeTops();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const Rect visible = scrollView_.clipView().bounds();
  // From here on drawing uses document coordinates; the widget itself covers the viewport, and the
  // clip view's bounds tell which part shows.
  painter.translate(-visible.x(), -visible.y());
  const QColor text = toQColor(theme_.text, dark_);
  const QColor secondary = toQColor(theme_.secondaryText, dark_);
  const double column = columnWidth();
  for (std::size_t i = firstBlockBelow(visible.y()); i < entries_.size() && tops_[i] <= visible.maxY(); ++i) {
    const MarkdownBlock& block = document_->blocks[i];
    const Entry& entry = entries_[i];
    const double top = tops_[i];
    const double left = contentLeft(block);
    const double width = column - (left - insets_.left);
    // Quote bars run through the gap to the next block of the same quote.
    for (int depth = 0; depth < block.quoteDepth; ++depth) {
      double bottom = top + entry.height;
      // Bar `depth` goes on while the next block is quoted deeper than `depth`. From depth 2 to
      // depth 1, bar 0 reaches the next block's top and bar 1 ends with this block.
      if (i + 1 < entries_.size() && document_->blocks[i + 1].quoteDepth > depth) bottom = tops_[i + 1];
      const double x = insets_.left + depth * (theme_.quoteBarWidth + theme_.quoteInset);
      painter.fillRect(QRectF(x, top, theme_.quoteBarWidth, bottom - top), toQColor(theme_.quoteBar, dark_));
    }
    // Bars need just the entry's height, so they are drawn even while the text has no layout.
    if (!entry.laid) continue;
    const Laid& laid = *entry.laid;
    if (block.kind == MarkdownBlockKind::thematicBreak) {
      painter.fillRect(QRectF(left, top, width, 1), toQColor(theme_.hairline, dark_));
      continue;
    }
    if (block.kind == MarkdownBlockKind::codeBlock && theme_.codeBlockBackground) {
      painter.fillRect(QRectF(left, top, width, laid.height), toQColor(theme_.codeBackground, dark_));
    }
    if (block.kind == MarkdownBlockKind::table) {
      painter.setPen(QPen(toQColor(theme_.hairline, dark_), 1));
      for (double x : laid.columnEdges) painter.drawLine(QPointF(left + x, top), QPointF(left + x, top + laid.height));
      for (double y : laid.rowEdges) painter.drawLine(QPointF(left, top + y), QPointF(left + width, top + y));
    }
    if (!block.listMarker.empty()) {
      painter.setPen(secondary);
      const QFont markerFont = makeQFont(theme_.baseFont);
      const QString marker = toQString(block.listMarker);
      painter.setFont(markerFont);
      double x = left - theme_.listIndent;
      if (laid.rightToLeftItem && !laid.pieces.empty()) {
        // With no insets, a column of 400, depth 1 and an indent of 26, `left` is 26, `width` 374
        // and the origin -26, so the text ends at 374. The marker then ends at 400, and its
        // advance is subtracted to find where it starts.
        const double textRight = left + laid.pieces.front().origin.x() + width;
        x = textRight + theme_.listIndent - QFontMetricsF(markerFont).horizontalAdvance(marker);
      }
      painter.drawText(QPointF(x, top + laid.markerBaseline), marker);
    }
    const bool secondaryText = (block.kind == MarkdownBlockKind::codeBlock ? theme_.codeBlock.secondaryForeground
                                                                          : styleOf(i).secondaryForeground) ||
                               (block.quoteDepth > 0 && theme_.blockQuote.secondaryForeground);
    // Set after the marker has changed the pen; text without a colour of its own is drawn with
    // this pen, while links bring theirs in the format.
    painter.setPen(secondaryText ? secondary : text);
    for (std::size_t p = 0; p < laid.pieces.size(); ++p) {
      const Piece& piece = laid.pieces[p];
      QList<QTextLayout::FormatRange> selections;
      // The highlight is worked out for each paint and not stored in the layout, so changing the
      // selection needs a repaint, not a new layout.
      if (const auto range = selectedRange(i, p, static_cast<int>(piece.layout->text().size()))) {
        QTextCharFormat format;
        format.setBackground(palette().color(QPalette::Highlight));
        format.setForeground(palette().color(QPalette::HighlightedText));
        selections.append({range->first, range->second - range->first, format});
      }
      piece.layout->draw(&painter, QPointF(left, top) + piece.origin, selections);
    }
  }
}

// Mouse events arrive relative to the viewport; adding the scroll offset gives the coordinates
// that `tops_` uses.
QPointF MarkdownView::documentPoint(QPointF viewPoint) const {
  const Rect visible = scrollView_.clipView().bounds();
  return viewPoint + QPointF(visible.x(), visible.y());
}

// Finds the text position nearest a document point, so a drag that leaves the text still selects
// something sensible.
MarkdownView::TextPosition MarkdownView::positionAt(QPointF point) {
  if (!document_ || entries_.empty()) return {};
  recomputeTops();
  const std::size_t i = firstBlockBelow(point.y());
  // Below the last block the position is the end of its text, so dragging past the bottom takes
  // all of it. A final thematic break has no text and gives offset 0.
  if (i >= entries_.size()) {
    const std::size_t last = entries_.size() - 1;
    const std::vector<QString> texts = pieceTexts(document_->blocks[last]);
    if (texts.empty()) return {last, 0, 0};
    return {last, texts.size() - 1, static_cast<int>(texts.back().size())};
  }
  // Above the block (in the gap before it) or not laid out: its start.
  if (point.y() < tops_[i] || !entries_[i].laid || entries_[i].laid->pieces.empty()) return {i, 0, 0};
  const std::vector<Piece>& pieces = entries_[i].laid->pieces;
  const QPointF local = point - QPointF(contentLeft(document_->blocks[i]), tops_[i]);
  // The run nearest the point: the cell under it in a table, else the block's one run.
  std::size_t nearest = 0;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const QRectF box = pieces[p].layout->boundingRect().translated(pieces[p].origin);
    // Zero inside the box, otherwise the distance to the nearer side: for a box from 10 to 50, x =
    // 60 gives 10. On equal distances the earlier piece wins.
    const double dx = std::max({0.0, box.left() - local.x(), local.x() - box.right()});
    const double dy = std::max({0.0, box.top() - local.y(), local.y() - box.bottom()});
    if (dx + dy < nearestDistance) nearestDistance = dx + dy, nearest = p;
  }
  const Piece& piece = pieces[nearest];
  const QPointF inPiece = local - piece.origin;
  const int lines = piece.layout->lineCount();
  if (lines == 0) return {i, nearest, 0};
  QTextLine line = piece.layout->lineAt(lines - 1);
  for (int l = 0; l < lines; ++l) {
    if (inPiece.y() < piece.layout->lineAt(l).y() + piece.layout->lineAt(l).height()) {
      line = piece.layout->lineAt(l);
      break;
    }
  }
  return {i, nearest, line.xToCursor(inPiece.x())};
}

// Cuts the selection down to one piece of `length` units and returns its [from, to), or nothing
// when no unit is covered. It works from positions alone, so painting and copying share it. From
// block 1 offset 3 to block 3 offset 2, a block 1 of length 10 gives 3 to 10, block 2 its whole
// text, and block 3 gives 0 to 2.
std::optional<std::pair<int, int>> MarkdownView::selectedRange(std::size_t block, std::size_t piece, int length) const {
  if (!hasSelection()) return std::nullopt;
  // Dragging upwards puts the focus before the anchor, so the two are ordered first.
  const auto [start, end] = std::minmax(*anchor_, *focus_);
  const TextPosition first{block, piece, 0}, last{block, piece, length};
  if (last < start || end < first) return std::nullopt;
  const int from = start < first ? 0 : std::clamp(start.offset, 0, length);
  const int to = last < end ? length : std::clamp(end.offset, from, length);
  if (to <= from) return std::nullopt;
  return std::make_pair(from, to);
}

QString MarkdownView::selectedText() const {
  if (!hasSelection() || !document_) return {};
  const auto [start, end] = std::minmax(*anchor_, *focus_);
  const auto& blocks = document_->blocks;
  QString text;
  bool any = false;
  // The second test is needed after `selectAll`, whose end lies one past the last block.
  for (std::size_t b = start.block; b <= end.block && b < blocks.size(); ++b) {
    const MarkdownBlock& block = blocks[b];
    const std::vector<QString> texts = pieceTexts(block);
    bool blockStarted = false;
    for (std::size_t p = 0; p < texts.size(); ++p) {
      const auto range = selectedRange(b, p, static_cast<int>(texts[p].size()));
      if (!range) continue;
      if (blockStarted) {
        // Cells are joined by tabs and rows by line feeds: a table of a, b over c, d copies as
        // "a\tb\nc\td".
        text += block.kind == MarkdownBlockKind::table && startsTableRow(block, p) ? u'\n' : u'\t';
      } else if (any) {
        // Neighbouring list blocks are joined by one line feed, others by a blank line. `any` is
        // set only after an earlier block gave text, so `b - 1` is a valid index.
        text += block.listDepth > 0 && blocks[b - 1].listDepth > 0 ? QStringLiteral("\n") : QStringLiteral("\n\n");
      }
      text += texts[p].mid(range->first, range->second - range->first);
      blockStarted = any = true;
    }
  }
  return text;
}

void MarkdownView::selectAll() {
  if (!document_ || entries_.empty()) return;
  anchor_ = TextPosition{};
  focus_ = TextPosition{entries_.size(), 0, 0};  // past the last block: everything before it
  update();
}

void MarkdownView::clearSelection() {
  anchor_.reset();
  focus_.reset();
  update();
}

void MarkdownView::copy() const {
  // Without a selection the clipboard keeps what it has.
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

bool MarkdownView::event(QEvent* event) {
  // The view's own copy and select-all come before any shortcut of the same keys.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      // Accepting the override makes Qt deliver the keys as an ordinary press, which
      // `keyPressEvent` then handles.
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void MarkdownView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void MarkdownView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !document_) return QWidget::mousePressEvent(event);
  const TextPosition at = positionAt(documentPoint(event->position()));
  // Shift keeps the existing anchor and moves the focus alone, which extends the selection; a
  // plain press starts a new one.
  if (!anchor_ || !(event->modifiers() & Qt::ShiftModifier)) anchor_ = at;
  focus_ = at;
  selecting_ = true;
  update();
}

void MarkdownView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  focus_ = positionAt(documentPoint(event->position()));
  update();
}

void MarkdownView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !document_) return;
  // Cleared before the branches, so the drag ends whether the release finishes a selection or
  // follows a link.
  selecting_ = false;
  if (hasSelection()) {
    // As elsewhere on X11, a mouse selection is also the primary selection.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a primary selection report no support, and the ordinary clipboard is left
    // untouched.
    if (clipboard->supportsSelection()) clipboard->setText(selectedText(), QClipboard::Selection);
    return;
  }
  // No text was selected, so press and release count as a click.
  followLinkAt(documentPoint(event->position()));
}

void MarkdownView::followLinkAt(QPointF point) {
  if (entries_.empty() || !linkHandler_) return;
  recomputeTops();
  const std::size_t i = firstBlockBelow(point.y());
  // Clicks below the text, in the gap above a block or on a block without a layout lead nowhere.
  if (i >= entries_.size() || !entries_[i].laid || point.y() < tops_[i]) return;
  const double left = contentLeft(document_->blocks[i]);
  for (const Piece& piece : entries_[i].laid->pieces) {
    if (piece.links.empty()) continue;
    const QPointF local = point - QPointF(left, tops_[i]) - piece.origin;
    for (int l = 0; l < piece.layout->lineCount(); ++l) {
      const QTextLine line = piece.layout->lineAt(l);
      if (local.y() < line.y() || local.y() > line.y() + line.height()) continue;
      // A line is as wide as its column; the natural rectangle covers just the text, so blank
      // space after a link is not part of it.
      const QRectF ink = line.naturalTextRect();
      if (local.x() < ink.left() || local.x() > ink.right()) return;
      // Asks for the character under the point. The default mode rounds to the nearest gap between
      // characters, so a click on the right half of a link's last letter would give the range's
      // end and miss it.
      const int position = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
      for (const auto& [range, destination] : piece.links) {
        if (position >= range.first && position < range.second) {
          linkHandler_(destination);
          return;
        }
      }
      return;
    }
  }
}

}  // namespace wrenloft::platform
