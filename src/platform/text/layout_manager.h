#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/attributes.h"
#include "platform/text/geometry.h"
#include "platform/text/layout_backend.h"
#include "platform/text/paragraph_index.h"
#include "platform/text/run_list.h"
#include "platform/text/text_container.h"
#include "platform/text/text_storage.h"

namespace wrenloft::platform {

// A paragraph that kept its old height after an edit, laid out again with another height:
// everything after it moves by the difference.
struct ParagraphResize {
  Range16 paragraph;  // terminator included
  double top = 0;     // in container coordinates
  double oldHeight = 0;
  double newHeight = 0;
  Range16 throughEnd;  // from the paragraph to the end of the text
};

// Told what to redraw and when the laid-out height changed.
class LayoutManagerListener {
 public:
  virtual ~LayoutManagerListener() = default;
  virtual void layoutManagerDidInvalidateDisplay(Range16 characterRange) = 0;
  virtual void layoutManagerDidChangeHeight() = 0;
  // By default the paragraph and everything after it is redrawn; a view that can move what it
  // already drew below the paragraph redraws less.
  virtual void layoutManagerDidResizeParagraph(const ParagraphResize& resize) {
    layoutManagerDidInvalidateDisplay(resize.throughEnd);
  }
  // Text from `top` (container coordinates) on moved with no repaint asked for: an estimated
  // height was replaced by a laid-out one, or the estimates changed.
  virtual void layoutManagerDidMoveTextUnannounced(double top) { (void)top; }
};

// One laid-out paragraph as drawing sees it.
struct LaidOutParagraph {
  Range16 range;   // terminator included
  double top = 0;    // in container coordinates
  const ParagraphLayout* layout = nullptr;
};

// Lays out a text storage lazily, paragraph by paragraph: a paragraph is laid out only when a
// range, a rectangle or the whole container asks for it. A very long paragraph is kept and laid
// out as pieces, each a paragraph here (paragraph_chunks.h). Paragraphs not laid out carry an
// estimated height, so every later paragraph has a position without layout from the top.
// Attribute edits that change only colours keep the layouts (drawing reads colours from the
// storage), and edits that change no value keep everything.
// Geometry is in the text container's coordinates. Glyph index = UTF-16 index.
class LayoutManager final : private TextStorageObserver {
 public:
  LayoutManager(TextStorage& storage, TextContainer& container, LayoutBackend& backend);
  ~LayoutManager() override;
  LayoutManager(const LayoutManager&) = delete;
  LayoutManager& operator=(const LayoutManager&) = delete;

  TextStorage& textStorage() { return storage_; }
  TextContainer& textContainer() { return container_; }
  LayoutBackend& backend() { return backend_; }

  void addListener(LayoutManagerListener* listener);
  void removeListener(LayoutManagerListener* listener);

  // --- Layout -----------------------------------------------------------------------------
  void ensureLayout(Range16 characterRange);
  void ensureLayout(Rect rect);
  void ensureLayoutForContainer();
  // Lays out, ahead of need, the paragraphs from the one holding `from` to the one holding `to`
  // that have no layout, and keeps each aside: heights, positions and what is drawn stay as they
  // are. A paragraph asked for later takes its prepared layout instead of being laid out, when its
  // text, attributes and width are still the ones it was made for. Returns where to go on from
  // once paragraphs of `units` units are laid out, or `to` when it got there.
  int64_t prepareLayouts(int64_t from, int64_t to, int64_t units);
  // Drops every layout (prepared ones too) of the paragraphs meeting the range.
  void invalidateLayout(Range16 characterRange);
  void invalidateDisplay(Range16 characterRange);
  // The colours of the range changed and nothing else: redraw without laying out again.
  void markColorsOutOfDate(Range16 characterRange);
  // Attributes an empty last paragraph lays out with (the typing attributes).
  void setExtraLineAttributes(AttributesPtr attributes);
  // How paragraphs not yet laid out are sized: line height, average advance and the spacing
  // added below each paragraph. Zero values fall back to the backend's figures.
  void setEstimationParameters(double lineHeight, double characterWidth, double paragraphSpacing);

  // --- Queries ------------------------------------------------------------------------------
  // Characters on the lines that are laid out and meet `rect`; empty where nothing is laid out.
  Range16 glyphRangeForBoundingRect(Rect rect) const;
  // The fragment (full container width) of the line holding `index`; lays out its paragraph.
  Rect lineFragmentRectForGlyphAt(int64_t index, Range16* lineGlyphRange = nullptr);
  Rect lineFragmentUsedRectForGlyphAt(int64_t index);
  // The caret's rectangle before `index` (zero width, the line's text height).
  Rect caretRectForIndex(int64_t index);
  Rect boundingRectForGlyphRange(Range16 range);
  // One rectangle per line the range touches; lines it runs through reach the trailing edge.
  std::vector<Rect> enclosingRectsForGlyphRange(Range16 range);
  // The character under the point (the nearest on its line), and the caret position nearest it.
  int64_t characterIndexForPoint(Point point);
  int64_t insertionIndexForPoint(Point point);
  // The offset range of the visual line holding `index`.
  Range16 lineRangeForIndex(int64_t index);
  // Where the caret goes one line up (-1) or down (+1) from `index`, keeping `x`; nullopt past the edge.
  std::optional<int64_t> indexOnAdjacentLine(int64_t index, int direction, double x);
  // The used area: the container width, and the height of all paragraphs (estimates included).
  Rect usedRect() const;
  double totalHeight() const { return paragraphs_.totalHeight(); }

  // Paragraphs with their layout (lays out what meets `rect` first).
  std::vector<LaidOutParagraph> paragraphsInRect(Rect rect);
  Range16 paragraphRangeForIndex(int64_t index) const;
  double paragraphTop(int64_t index) const;
  bool isLaidOut(int64_t index) const;

  // --- Temporary attributes (drawing only; never relayout) ---------------------------------
  void addTemporaryAttribute(const AttributeKey& key, const AttributeValue& value, Range16 range);
  void addTemporaryAttributes(const Attributes& attributes, Range16 range);
  // Every addition in order, as adding them one by one would leave them, with one redraw of the
  // range they cover.
  void addTemporaryAttributes(const AttributeAdditions& additions);
  void setTemporaryAttributes(const Attributes& attributes, Range16 range);
  void removeTemporaryAttribute(const AttributeKey& key, Range16 range);
  // Every key at once, as removing them one by one would leave it, with one redraw.
  void removeTemporaryAttributes(const std::vector<AttributeKey>& keys, Range16 range);
  // Runs `rewrite`, which changes temporary attributes inside `range` and nothing else (it may
  // take them all away and lay them again), and redraws only the parts of `range` it left looking
  // different (their colour over the stored one, outline, background or underline; a temporary
  // font draws nothing), plus what it asked to redraw outside `range`.
  void rewriteTemporaryAttributes(Range16 range, const std::function<void()>& rewrite);
  const Attributes& temporaryAttributesAt(int64_t index, Range16* effectiveRange = nullptr) const;
  void enumerateTemporaryAttributes(Range16 range,
                                    const std::function<void(Range16, const Attributes&)>& visit) const;
  // Taken anew whenever a temporary attribute value changes, or the text under them; equal stamps
  // mean the same temporary attributes.
  uint64_t temporaryAttributesStamp() const { return temporaryStamp_; }

  // --- Input-method text, drawn in place and never stored -----------------------------------
  void setPreedit(int64_t offset, std::u16string text);
  const std::u16string& preedit() const { return preedit_; }
  int64_t preeditOffset() const { return preeditOffset_; }

  // --- Figures for tests and benchmarks ------------------------------------------------------
  size_t paragraphCount() const { return paragraphs_.count(); }
  size_t laidOutParagraphCount() const;
  uint64_t paragraphLayoutCount() const { return layoutCount_; }
  size_t preparedParagraphCount() const;
  void setLayoutCacheLimit(size_t limit) { cacheLimit_ = limit; }

 private:
  void textStorageDidProcessEditing(TextStorage& storage, const TextStorageEdit& edit) override;
  void rebuildParagraphs();
  // True when the edit stayed inside one laid-out paragraph, which keeps its height until it is
  // laid out again.
  bool updateParagraphs(const TextStorageEdit& edit);
  // Widens an edit's region of entries to the whole of a paragraph kept in pieces that is short
  // enough to be one again, so it becomes one; true when it did.
  bool widenToWholeShortParagraph(ParagraphIndex::Cursor& first, ParagraphIndex::Cursor& last,
                                  const TextStorageEdit& edit) const;
  // The lengths of the entries the edited text from `start` to `stop` is indexed as: cut at
  // paragraph ends, where the old pieces were cut outside the edit (when `keepsCuts`), and where
  // a piece grew too long.
  std::vector<int64_t> regionPieces(const ParagraphIndex::Cursor& first, const ParagraphIndex::Cursor& last,
                                    const TextStorageEdit& edit, size_t start, size_t stop, bool keepsCuts) const;
  // Drops the layouts of the paragraphs in `range` whose attribute runs changed.
  void invalidateChangedLayouts(Range16 range);
  void dropLayout(ParagraphEntry& entry);
  std::vector<std::pair<int64_t, AttributesPtr>> attributeRunsOf(Range16 paragraph) const;
  bool holdsAttributeRuns(const ParagraphLayout& layout, Range16 paragraph) const;
  void containerChanged();
  double estimateHeight(int64_t contentLength) const;
  // The estimate above with the metrics read once, for a pass over many paragraphs.
  struct HeightEstimate {
    double lineHeight = 0;
    double perLine = 1;
    double spacing = 0;
    double operator()(int64_t contentLength) const;
  };
  HeightEstimate heightEstimate() const;
  // The paragraphs of the whole text with estimated heights, in one pass over it.
  ParagraphIndex indexWholeText() const;
  int64_t contentLength(const ParagraphIndex::Cursor& c) const;
  ParagraphLayoutRequest requestFor(const ParagraphIndex::Cursor& c) const;
  // Where the paragraph that the piece at `c` belongs to starts.
  int64_t paragraphStart(const ParagraphIndex::Cursor& c) const;
  // A layout from the backend for the request, with the attribute runs it was made from.
  std::shared_ptr<ParagraphLayout> newLayout(const ParagraphLayoutRequest& request);
  // The entry's prepared layout when it suits the request (null otherwise); either way the entry
  // keeps none.
  std::shared_ptr<ParagraphLayout> takePrepared(ParagraphEntry& entry, const ParagraphLayoutRequest& request);
  const ParagraphLayout& layoutAt(ParagraphIndex::Cursor& c);
  size_t lineIndexFor(const ParagraphLayout& layout, int64_t offsetInParagraph) const;
  // The laid-out line holding a text offset.
  struct LineAt {
    ParagraphIndex::Cursor paragraph;
    const ParagraphLayout* layout = nullptr;
    size_t line = 0;
    int64_t offsetInParagraph = 0;
    const LineFragment& fragment() const { return layout->lines[line]; }
  };
  // The line holding `index` (clamped to the text), laying its paragraph out; nothing when that
  // paragraph has no lines.
  std::optional<LineAt> lineAt(int64_t index);
  void evictIfNeeded();
  void notifyDisplay(Range16 range);
  void notifyHeight();
  void notifyUnannouncedMove(double top);

  TextStorage& storage_;
  TextContainer& container_;
  LayoutBackend& backend_;
  ParagraphIndex paragraphs_;
  RunList temporary_;
  uint64_t temporaryStamp_ = nextChangeStamp();
  AttributesPtr extraLineAttributes_ = emptyAttributes();
  std::u16string preedit_;
  int64_t preeditOffset_ = -1;
  double estLineHeight_ = 0;
  double estCharWidth_ = 0;
  double estParagraphSpacing_ = 0;
  uint64_t layoutCount_ = 0;
  uint64_t useClock_ = 0;
  size_t liveLayouts_ = 0;
  size_t cacheLimit_ = 4000;
  std::vector<LayoutManagerListener*> listeners_;
  // Redraws asked for while a rewrite of temporary attributes runs, sent when it ends.
  std::optional<std::vector<Range16>> heldDisplay_;
};

}  // namespace wrenloft::platform
