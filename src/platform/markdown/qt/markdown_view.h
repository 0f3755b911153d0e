#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/markdown/markdown_document.h"
#include "platform/markdown/markdown_theme.h"
#include "platform/text/qt/scroll_view.h"

class QTextLayout;

namespace wrenloft::platform {

// Draws a parsed Markdown document as the document of a ScrollView. Blocks are laid out only
// near the visible rect and estimated elsewhere, so a very long text costs a layout of what is
// on screen, not of every paragraph. Nothing is fetched: images show their description, raw
// HTML shows as text, and a clicked link only goes to the link handler. Its text can be selected
// with the mouse (Shift extends) and Ctrl+A, and copied with Ctrl+C.
class MarkdownView final : public QWidget, public DocumentView {
  Q_OBJECT
 public:
  // Becomes `scrollView`'s document view (the scroll view owns it from then on).
  explicit MarkdownView(ScrollView& scrollView);
  ~MarkdownView() override;

  void setDocument(std::shared_ptr<const MarkdownDocument> document);
  const std::shared_ptr<const MarkdownDocument>& document() const { return document_; }
  void setTheme(const MarkdownTheme& theme);
  const MarkdownTheme& theme() const { return theme_; }
  void setInsets(const MarkdownViewInsets& insets);
  void setDark(bool dark);
  // Receives the destination of a clicked link.
  void setLinkHandler(std::function<void(const std::u16string&)> handler) { linkHandler_ = std::move(handler); }

  // The frame of block `index` in document coordinates, laying it (and what is above) out first.
  Rect blockFrame(std::size_t index);
  // How many blocks hold a layout right now.
  std::size_t laidOutBlockCount() const;
  // Lays out the blocks near the visible rect (done on every scroll, resize and swap).
  void layoutVisibleBlocks();

  bool hasSelection() const { return anchor_ && focus_ && *anchor_ != *focus_; }
  // The selection as plain text: a blank line between blocks, a line break between list items and
  // table rows, a tab between table cells.
  QString selectedText() const;
  void selectAll();
  void clearSelection();
  // Puts the selection on the clipboard (nothing when there is none).
  void copy() const;

  QWidget* documentWidget() override { return this; }
  Size documentFrameSize() const override;
  void viewportSizeChanged(Size size) override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A place in the text: a block, one of its laid-out runs (a table has one per cell) and a UTF-16
  // offset into that run. Positions hold across layouts, which come and go with scrolling.
  struct TextPosition {
    std::size_t block = 0;
    std::size_t piece = 0;
    int offset = 0;
    auto operator<=>(const TextPosition&) const = default;
  };
  struct Piece;
  struct Laid;
  struct Entry {
    double height = 0;
    bool exact = false;
    std::unique_ptr<Laid> laid;
  };

  const MarkdownBlockStyle& styleOf(std::size_t index) const;
  double topMarginOf(std::size_t index) const;
  double bottomMarginOf(std::size_t index) const;
  double contentLeft(const MarkdownBlock& block) const;
  double columnWidth() const;
  double estimateHeight(const MarkdownBlock& block) const;
  std::unique_ptr<Laid> layBlock(const MarkdownBlock& block, std::size_t index) const;
  void resetGeometry();
  void recomputeTops();
  std::size_t firstBlockBelow(double y) const;
  TextPosition positionAt(QPointF documentPoint);
  QPointF documentPoint(QPointF viewPoint) const;
  // The part [from, to) of piece `piece` of block `block` (of `length` units) that is selected.
  std::optional<std::pair<int, int>> selectedRange(std::size_t block, std::size_t piece, int length) const;
  void followLinkAt(QPointF documentPoint);
  bool layRange(double top, double bottom);
  void evictFarFrom(double top, double bottom);

  ScrollView& scrollView_;
  std::shared_ptr<const MarkdownDocument> document_;
  MarkdownTheme theme_ = MarkdownTheme::builtIn();
  MarkdownViewInsets insets_;
  bool dark_ = false;
  double width_ = 0;
  double estimatedLineHeight_ = 20;
  double estimatedCharWidth_ = 8;
  std::vector<Entry> entries_;
  std::vector<double> tops_;  // document y of each block, then the document's height
  bool topsDirty_ = true;
  int boundsObserver_ = 0;
  bool laying_ = false;
  std::function<void(const std::u16string&)> linkHandler_;
  std::optional<TextPosition> anchor_;
  std::optional<TextPosition> focus_;
  bool selecting_ = false;
};

}  // namespace wrenloft::platform
