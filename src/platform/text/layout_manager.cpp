#include "platform/text/layout_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/text/paragraph_breaks.h"
#include "platform/text/paragraph_chunks.h"
#include "platform/unicode/direction.h"

namespace wrenloft::platform {

LayoutManager::LayoutManager(TextStorage& storage, TextContainer& container, LayoutBackend& backend)
    : storage_(storage), container_(container), backend_(backend), temporary_(storage.length(), emptyAttributes()) {
  storage_.addObserver(this);
  container_.setGeometryChangedHandler([this] { containerChanged(); });
  rebuildParagraphs();
}

LayoutManager::~LayoutManager() {
  storage_.removeObserver(this);
  container_.setGeometryChangedHandler(nullptr);
}

void LayoutManager::addListener(LayoutManagerListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void LayoutManager::removeListener(LayoutManagerListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void LayoutManager::notifyDisplay(Range16 range) {
  if (heldDisplay_) {
    heldDisplay_->push_back(range);
    return;
  }
  auto listeners = listeners_;
  for (auto* l : listeners) l->layoutManagerDidInvalidateDisplay(range);
}

void LayoutManager::notifyHeight() {
  auto listeners = listeners_;
  for (auto* l : listeners) l->layoutManagerDidChangeHeight();
}

void LayoutManager::notifyUnannouncedMove(double top) {
  auto listeners = listeners_;
  for (auto* l : listeners) l->layoutManagerDidMoveTextUnannounced(top);
}

// --- Estimates and paragraph bookkeeping ----------------------------------------------------

void LayoutManager::setEstimationParameters(double lineHeight, double characterWidth, double paragraphSpacing) {
  estLineHeight_ = std::isfinite(lineHeight) ? std::max(0.0, lineHeight) : 0;
  estCharWidth_ = std::isfinite(characterWidth) ? std::max(0.0, characterWidth) : 0;
  estParagraphSpacing_ = std::isfinite(paragraphSpacing) ? std::max(0.0, paragraphSpacing) : 0;
  bool changed = false;
  ParagraphIndex::Cursor c = paragraphs_.first();
  for (; c.valid; c = paragraphs_.next(c)) {
    ParagraphEntry& e = paragraphs_.entry(c);
    if (!e.measured) {
      paragraphs_.setHeight(c, estimateHeight(contentLength(c)));
      changed = true;
    }
  }
  if (changed) {
    notifyUnannouncedMove(0);
    notifyHeight();
  }
}

LayoutManager::HeightEstimate LayoutManager::heightEstimate() const {
  const double charWidth = estCharWidth_ > 0 ? estCharWidth_ : backend_.estimatedCharacterWidth();
  return HeightEstimate{estLineHeight_ > 0 ? estLineHeight_ : backend_.estimatedLineHeight(),
                        std::max(1.0, std::floor(container_.lineWidth() / std::max(charWidth, 0.1))),
                        estParagraphSpacing_};
}

double LayoutManager::HeightEstimate::operator()(int64_t contentLength) const {
  double lines = std::max(1.0, std::ceil(static_cast<double>(contentLength) / perLine));
  return lines * lineHeight + spacing;
}

double LayoutManager::estimateHeight(int64_t contentLength) const { return heightEstimate()(contentLength); }

int64_t LayoutManager::contentLength(const ParagraphIndex::Cursor& c) const {
  const ParagraphEntry& e = paragraphs_.entry(c);
  auto start = static_cast<size_t>(c.start);
  return e.length - trailingTerminatorLength(storage_.string(), start, start + static_cast<size_t>(e.length));
}

ParagraphIndex LayoutManager::indexWholeText() const {
  const std::u16string_view text = storage_.string();
  const HeightEstimate estimate = heightEstimate();
  ParagraphIndex::Builder paragraphs;
  size_t pos = 0;
  int terminator = 0;
  while (pos < text.size()) {
    const size_t at = nextParagraphTerminator(text, pos);
    terminator = paragraphTerminatorLength(text, at);
    // A very long paragraph goes in as its pieces.
    while (at - pos > static_cast<size_t>(kLongParagraphUnits)) {
      const size_t cut = paragraphPieceEnd(text, pos, at);
      paragraphs.add(static_cast<int64_t>(cut - pos), estimate(static_cast<int64_t>(cut - pos)));
      pos = cut;
    }
    paragraphs.add(static_cast<int64_t>(at + static_cast<size_t>(terminator) - pos),
                   estimate(static_cast<int64_t>(at - pos)));
    pos = at + static_cast<size_t>(terminator);
  }
  // After a last terminator (or in the empty text) comes an empty paragraph for the caret.
  if (paragraphs.count() == 0 || terminator > 0) paragraphs.add(0, estimate(0));
  return std::move(paragraphs).finish();
}

void LayoutManager::rebuildParagraphs() {
  paragraphs_ = indexWholeText();
  liveLayouts_ = 0;
}

bool LayoutManager::widenToWholeShortParagraph(ParagraphIndex::Cursor& first, ParagraphIndex::Cursor& last,
                                               const TextStorageEdit& edit) const {
  // Only the paragraphs the region begins and ends in can reach beyond it: each is looked at
  // when the region cuts through it, and read no further than one that could be one piece.
  const std::u16string_view text = storage_.string();
  const int64_t delta = edit.changeInLength;
  const auto limit = static_cast<size_t>(kLongParagraphUnits);
  const auto regionStart = static_cast<size_t>(first.start);
  const auto regionEnd = static_cast<size_t>(std::clamp<int64_t>(last.start + paragraphs_.entry(last).length + delta,
                                                                  first.start, storage_.length()));
  // The start and the content end of the paragraph holding `at`, when it is short enough.
  const auto shortParagraphAround = [&](size_t at) -> std::optional<std::pair<size_t, size_t>> {
    size_t from = at;
    while (from > 0 && !isParagraphTerminator(text[from - 1])) {
      if (at - from > limit) return std::nullopt;
      --from;
    }
    const size_t window = std::min(text.size(), from + limit + 1);
    const size_t to = nextParagraphTerminator(text.substr(0, window), at);
    if (to - from > limit) return std::nullopt;
    return std::pair{from, to};
  };
  bool widened = false;
  if (regionStart > 0 && !isParagraphTerminator(text[regionStart - 1])) {
    if (const auto paragraph = shortParagraphAround(regionStart)) {
      first = paragraphs_.atOffset(static_cast<int64_t>(paragraph->first));
      widened = true;
    }
  }
  if (regionEnd < text.size() && regionEnd > regionStart && trailingTerminatorLength(text, regionStart, regionEnd) == 0) {
    if (const auto paragraph = shortParagraphAround(regionEnd - 1)) {
      // The entry holding the paragraph's end, found by its offset before the edit.
      last = paragraphs_.atOffset(static_cast<int64_t>(paragraph->second) - delta);
      widened = true;
    }
  }
  return widened;
}

std::vector<int64_t> LayoutManager::regionPieces(const ParagraphIndex::Cursor& first, const ParagraphIndex::Cursor& last,
                                                 const TextStorageEdit& edit, size_t start, size_t stop,
                                                 bool keepsCuts) const {
  const std::u16string_view text = storage_.string();
  const int64_t delta = edit.changeInLength;
  const int64_t oldEnd = edit.editedRange.end() - delta;
  // Where the old entries of a long paragraph were cut, outside what the edit replaced, stays a
  // cut: the pieces beyond the edit keep their layouts and their heights.
  std::vector<size_t> kept;
  for (ParagraphIndex::Cursor c = first; keepsCuts && c.valid && c.index < last.index; c = paragraphs_.next(c)) {
    const int64_t end = c.start + paragraphs_.entry(c).length;
    int64_t mapped = -1;
    if (end <= edit.editedRange.location) {
      mapped = end;
    } else if (end > oldEnd) {
      mapped = end + delta;
    }
    if (mapped > static_cast<int64_t>(start) && mapped < static_cast<int64_t>(stop) &&
        isParagraphPieceBoundary(text, static_cast<size_t>(mapped))) {
      kept.push_back(static_cast<size_t>(mapped));
    }
  }
  std::vector<int64_t> pieces;
  size_t pos = start;
  auto cut = kept.begin();
  while (pos < stop) {
    const size_t paragraphStop = std::min(paragraphEnd(text, pos), stop);
    const size_t contentEnd = paragraphStop - static_cast<size_t>(trailingTerminatorLength(text, pos, paragraphStop));
    while (cut != kept.end() && *cut <= pos) ++cut;
    size_t end = cut != kept.end() && *cut < contentEnd ? *cut : paragraphStop;
    // A piece grown past the length of one is cut again.
    const size_t pieceContentEnd = std::min(end, contentEnd);
    if (pieceContentEnd - pos > static_cast<size_t>(kLongParagraphUnits)) end = paragraphPieceEnd(text, pos, pieceContentEnd);
    pieces.push_back(static_cast<int64_t>(end - pos));
    pos = end;
  }
  return pieces;
}

bool LayoutManager::updateParagraphs(const TextStorageEdit& edit) {
  std::u16string_view text = storage_.string();
  const int64_t delta = edit.changeInLength;
  const int64_t oldEnd = edit.editedRange.end() - delta;

  ParagraphIndex::Cursor first = paragraphs_.atOffset(std::max<int64_t>(0, edit.editedRange.location - 1));
  ParagraphIndex::Cursor last = paragraphs_.atOffset(oldEnd);
  if (!first.valid || !last.valid) {
    rebuildParagraphs();
    return false;
  }
  const bool joinsPieces = widenToWholeShortParagraph(first, last, edit);
  const int64_t regionStart = first.start;
  const int64_t regionEndNew = last.start + paragraphs_.entry(last).length + delta;
  const size_t oldCount = last.index - first.index + 1;

  // A new text from its start to its end (a document opened into the view) is indexed whole in
  // one pass. The general path below keeps an old entry only for an edit inside one or two
  // paragraphs or after an untouched first one, none of which applies to a new text of more
  // than two paragraphs replacing every old one from offset 0.
  if (edit.editedRange.location == 0 && oldCount == paragraphs_.count()) {
    ParagraphIndex whole = indexWholeText();
    if (whole.count() > 2) {
      size_t dropped = 0;
      paragraphs_.forEachEntry([&](const ParagraphEntry& e) { dropped += e.layout ? 1 : 0; });
      liveLayouts_ -= std::min(liveLayouts_, dropped);
      paragraphs_ = std::move(whole);
      return false;
    }
  }

  const auto stop = static_cast<size_t>(std::clamp<int64_t>(regionEndNew, regionStart, storage_.length()));
  std::vector<int64_t> pieces =
      regionPieces(first, last, edit, static_cast<size_t>(regionStart), stop, !joinsPieces);
  bool lastParagraphInRegion = last.index + 1 == paragraphs_.count();
  if (lastParagraphInRegion &&
      (pieces.empty() ||
       trailingTerminatorLength(text, stop - static_cast<size_t>(pieces.back()), stop) > 0)) {
    pieces.push_back(0);
  }

  std::vector<ParagraphEntry> entries;
  entries.reserve(pieces.size());
  int64_t at = regionStart;
  ParagraphEntry& oldFirst = paragraphs_.entry(first);
  const bool firstUntouched = first.start + oldFirst.length <= edit.editedRange.location;
  // The one paragraph the edit stays inside, if so: the region's only one, or the second of two
  // when the edit begins at its start (the region then reaches back to the untouched one before).
  size_t inside = pieces.size();
  if (oldCount == 1 && pieces.size() == 1) {
    inside = 0;
  } else if (oldCount == 2 && pieces.size() == 2 && firstUntouched && pieces[0] == oldFirst.length) {
    inside = 1;
  }
  const ParagraphEntry* oldInside = inside == 0 ? &oldFirst : inside == 1 ? &paragraphs_.entry(last) : nullptr;
  const double oldSingleHeight = oldInside ? oldInside->height : -1;
  const bool oldSingleMeasured = oldInside && oldInside->measured;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i == 0 && firstUntouched && pieces[0] == oldFirst.length) {
      entries.push_back(std::move(oldFirst));
      at += pieces[0];
      continue;
    }
    ParagraphEntry e;
    e.length = pieces[i];
    auto s = static_cast<size_t>(at);
    int64_t content = e.length - trailingTerminatorLength(text, s, s + static_cast<size_t>(e.length));
    // A paragraph edited in place keeps its height until it is laid out again, so nothing below jumps.
    e.height = i == inside ? oldSingleHeight : estimateHeight(content);
    e.heightKept = i == inside && oldSingleMeasured;
    entries.push_back(std::move(e));
    at += pieces[i];
  }
  size_t dropped = 0;
  for (ParagraphIndex::Cursor c = first; c.valid && c.index <= last.index; c = paragraphs_.next(c)) {
    if (paragraphs_.entry(c).layout) ++dropped;
  }
  for (const auto& e : entries)
    if (e.layout) --dropped;
  liveLayouts_ -= std::min(liveLayouts_, dropped);
  const bool inPlace = inside < entries.size() && entries[inside].heightKept;
  paragraphs_.replace(first.index, oldCount, std::move(entries));
  return inPlace;
}

void LayoutManager::textStorageDidProcessEditing(TextStorage&, const TextStorageEdit& edit) {
  if (edit.editedCharacters()) {
    const Range16 oldRange{edit.editedRange.location, edit.editedRange.length - edit.changeInLength};
    temporary_.replace(oldRange, edit.editedRange.length, emptyAttributes());
    temporaryStamp_ = nextChangeStamp();
    if (preeditOffset_ >= 0) {
      preeditOffset_ = -1;
      preedit_.clear();
    }
    // An edit inside one paragraph that stays one paragraph moves nothing below it until its
    // new layout has another height (layoutAt() then repaints from there on); any other edit
    // moves what follows at once.
    const bool inPlace = updateParagraphs(edit);
    notifyHeight();
    const int64_t end = inPlace ? paragraphRangeForIndex(edit.editedRange.end()).end() : storage_.length();
    notifyDisplay(rangeFromBounds(edit.editedRange.location, end));
  } else if (edit.changedNothing()) {
    // Attributes set to the values they had: the layouts still hold.
  } else if (edit.changedOnlyColors()) {
    markColorsOutOfDate(edit.editedRange);
  } else {
    invalidateChangedLayouts(edit.editedRange);
  }
}

std::vector<std::pair<int64_t, AttributesPtr>> LayoutManager::attributeRunsOf(Range16 paragraph) const {
  std::vector<std::pair<int64_t, AttributesPtr>> runs;
  storage_.runs().enumerate(paragraph, [&](Range16 r, const AttributesPtr& a) {
    runs.emplace_back(r.length, a);
    return true;
  });
  return runs;
}

bool LayoutManager::holdsAttributeRuns(const ParagraphLayout& layout, Range16 paragraph) const {
  const std::vector<std::pair<int64_t, AttributesPtr>>& kept = layout.attributeRuns;
  size_t i = 0;
  bool same = true;
  storage_.runs().enumerate(paragraph, [&](Range16 r, const AttributesPtr& a) {
    same = i < kept.size() && kept[i].first == r.length && sameAttributes(kept[i].second, a);
    ++i;
    return same;
  });
  return same && i == kept.size();
}

void LayoutManager::invalidateChangedLayouts(Range16 range) {
  // A style pass resets and adds attributes over whole paragraphs, most of which end as they
  // were: a paragraph whose runs are the ones its layout was made from keeps it. An empty
  // paragraph lays out with attributes from outside itself and is always laid out again.
  range = clampRange(range, storage_.length());
  int64_t from = -1, to = -1;
  ParagraphIndex::Cursor c = paragraphs_.atOffset(range.location);
  bool first = true;
  while (c.valid && (first || c.start < range.end())) {
    ParagraphEntry& e = paragraphs_.entry(c);
    const Range16 paragraph{c.start, e.length};
    if (!e.layout || e.length == 0 || !holdsAttributeRuns(*e.layout, paragraph)) {
      dropLayout(e);
      if (from < 0) from = paragraph.location;
      to = paragraph.end();
    }
    first = false;
    c = paragraphs_.next(c);
  }
  if (from >= 0) notifyDisplay(rangeFromBounds(from, to));
}

void LayoutManager::containerChanged() {
  ParagraphIndex::Cursor c = paragraphs_.first();
  for (; c.valid; c = paragraphs_.next(c)) {
    ParagraphEntry& e = paragraphs_.entry(c);
    e.layout.reset();
    e.prepared.reset();
    e.measured = false;
    paragraphs_.setHeight(c, estimateHeight(contentLength(c)));
  }
  liveLayouts_ = 0;
  notifyHeight();
  notifyDisplay({0, storage_.length()});
}

void LayoutManager::setExtraLineAttributes(AttributesPtr attributes) {
  if (!attributes) attributes = emptyAttributes();
  if (sameAttributes(attributes, extraLineAttributes_)) return;
  extraLineAttributes_ = std::move(attributes);
  ParagraphIndex::Cursor last = paragraphs_.atOffset(storage_.length());
  if (last.valid && paragraphs_.entry(last).length == 0) invalidateLayout({storage_.length(), 0});
}

// --- Laying out -------------------------------------------------------------------------------

ParagraphLayoutRequest LayoutManager::requestFor(const ParagraphIndex::Cursor& c) const {
  const ParagraphEntry& e = paragraphs_.entry(c);
  ParagraphLayoutRequest request;
  request.storage = &storage_;
  request.range = {c.start, e.length};
  request.contentLength = contentLength(c);
  request.lineWidth = container_.lineWidth();
  request.padding = container_.lineFragmentPadding();
  request.isFirstParagraph = c.index == 0;
  const std::u16string_view text = storage_.string();
  request.startsParagraph = c.start == 0 || isParagraphTerminator(text[static_cast<size_t>(c.start - 1)]);
  request.endsParagraph = request.contentLength < e.length || c.start + e.length == storage_.length();
  const int64_t from = request.startsParagraph ? c.start : paragraphStart(c);
  request.rightToLeft = isRightToLeftParagraph(
      text.substr(static_cast<size_t>(from), static_cast<size_t>(c.start + request.contentLength - from)));
  if (e.length > 0) {
    request.emptyParagraphAttributes = storage_.attributesPtrAt(c.start);
  } else if (c.start > 0) {
    request.emptyParagraphAttributes = storage_.attributesPtrAt(c.start - 1);
  } else {
    request.emptyParagraphAttributes = extraLineAttributes_;
  }
  if (e.length == 0 && c.start == storage_.length()) request.emptyParagraphAttributes = extraLineAttributes_;
  if (preeditOffset_ >= c.start && preeditOffset_ <= c.start + request.contentLength && !preedit_.empty()) {
    request.preedit = preedit_;
    request.preeditOffset = preeditOffset_ - c.start;
  }
  return request;
}

int64_t LayoutManager::paragraphStart(const ParagraphIndex::Cursor& c) const {
  // A long paragraph's later pieces follow its first one in the index.
  const std::u16string_view text = storage_.string();
  int64_t start = c.start;
  for (size_t i = c.index; i > 0 && start > 0 && !isParagraphTerminator(text[static_cast<size_t>(start - 1)]); --i) {
    start = paragraphs_.atIndex(i - 1).start;
  }
  return start;
}

std::shared_ptr<ParagraphLayout> LayoutManager::newLayout(const ParagraphLayoutRequest& request) {
  std::shared_ptr<ParagraphLayout> layout = backend_.layoutParagraph(request);
  if (request.preedit.empty()) layout->attributeRuns = attributeRunsOf(request.range);
  ++layoutCount_;
  return layout;
}

const ParagraphLayout& LayoutManager::layoutAt(ParagraphIndex::Cursor& c) {
  ParagraphEntry& e = paragraphs_.entry(c);
  e.lastUse = ++useClock_;
  if (e.layout) return *e.layout;
  const ParagraphLayoutRequest request = requestFor(c);
  std::shared_ptr<ParagraphLayout> layout = takePrepared(e, request);
  if (!layout) layout = newLayout(request);
  ++liveLayouts_;
  // The entry may move when the index changes, but not during this call.
  ParagraphEntry& entry = paragraphs_.entry(c);
  entry.layout = layout;
  entry.measured = true;
  const bool moves = entry.heightKept && entry.height != layout->height;
  const double oldHeight = entry.height;
  entry.heightKept = false;
  paragraphs_.setHeight(c, layout->height);
  // Whatever follows a paragraph that kept its old height until now moves with its new one, and
  // the text's height changes with it: the view hears of both now, whichever call laid it out
  // (a caret or glyph rectangle asked for before the paint included), so its frame and scroller
  // are redrawn with this frame, not with the next key's.
  if (moves) {
    const ParagraphResize resize{{c.start, entry.length}, c.y, oldHeight, layout->height,
                                 rangeFromBounds(c.start, storage_.length())};
    auto listeners = listeners_;
    for (auto* l : listeners) l->layoutManagerDidResizeParagraph(resize);
    notifyHeight();
  } else if (oldHeight != layout->height) {
    notifyUnannouncedMove(c.y);
  }
  return *layout;
}

void LayoutManager::evictIfNeeded() {
  if (cacheLimit_ == 0 || liveLayouts_ <= cacheLimit_) return;
  // Keep the most recently used half; measured heights stay, so positions do not move.
  uint64_t keepAfter = useClock_ > cacheLimit_ / 2 ? useClock_ - cacheLimit_ / 2 : 0;
  size_t live = 0;
  paragraphs_.forEachEntry([&](ParagraphEntry& e) {
    if (!e.layout) return;
    if (e.lastUse <= keepAfter) {
      e.layout.reset();
    } else {
      ++live;
    }
  });
  liveLayouts_ = live;
}

void LayoutManager::ensureLayout(Range16 range) {
  range = clampRange(range, storage_.length());
  double before = paragraphs_.totalHeight();
  ParagraphIndex::Cursor c = paragraphs_.atOffset(range.location);
  bool first = true;
  while (c.valid && (first || c.start < range.end())) {
    layoutAt(c);
    first = false;
    c = paragraphs_.next(c);
  }
  evictIfNeeded();
  if (paragraphs_.totalHeight() != before) notifyHeight();
}

void LayoutManager::ensureLayout(Rect rect) {
  if (!rect.isFinite()) return;
  double before = paragraphs_.totalHeight();
  ParagraphIndex::Cursor c = paragraphs_.atY(rect.minY());
  while (c.valid) {
    layoutAt(c);
    if (c.y + paragraphs_.entry(c).height >= rect.maxY()) break;
    c = paragraphs_.next(c);
  }
  evictIfNeeded();
  if (paragraphs_.totalHeight() != before) notifyHeight();
}

void LayoutManager::ensureLayoutForContainer() {
  double before = paragraphs_.totalHeight();
  size_t limit = cacheLimit_;
  cacheLimit_ = 0;
  for (ParagraphIndex::Cursor c = paragraphs_.first(); c.valid; c = paragraphs_.next(c)) {
    if (!paragraphs_.entry(c).measured) layoutAt(c);
  }
  cacheLimit_ = limit;
  evictIfNeeded();
  if (paragraphs_.totalHeight() != before) notifyHeight();
}

void LayoutManager::dropLayout(ParagraphEntry& e) {
  if (e.layout) {
    e.layout.reset();
    if (liveLayouts_ > 0) --liveLayouts_;
  }
  e.heightKept = e.heightKept || e.measured;
  e.measured = false;
}

void LayoutManager::invalidateLayout(Range16 range) {
  range = clampRange(range, storage_.length());
  ParagraphIndex::Cursor c = paragraphs_.atOffset(range.location);
  bool first = true;
  while (c.valid && (first || c.start < range.end())) {
    ParagraphEntry& e = paragraphs_.entry(c);
    dropLayout(e);
    e.prepared.reset();
    first = false;
    c = paragraphs_.next(c);
  }
  notifyDisplay(range);
}

void LayoutManager::markColorsOutOfDate(Range16 range) {
  // No paragraph reshapes; the laid-out ones are drawn with the storage's colours over them.
  range = clampRange(range, storage_.length());
  ParagraphIndex::Cursor c = paragraphs_.atOffset(range.location);
  bool first = true;
  while (c.valid && (first || c.start < range.end())) {
    if (const std::shared_ptr<ParagraphLayout>& layout = paragraphs_.entry(c).layout) layout->colorsOutOfDate = true;
    first = false;
    c = paragraphs_.next(c);
  }
  notifyDisplay(range);
}

void LayoutManager::invalidateDisplay(Range16 range) { notifyDisplay(clampRange(range, storage_.length())); }

size_t LayoutManager::laidOutParagraphCount() const {
  size_t n = 0;
  paragraphs_.forEachEntry([&](const ParagraphEntry& e) { n += e.measured ? 1 : 0; });
  return n;
}

bool LayoutManager::isLaidOut(int64_t index) const {
  ParagraphIndex::Cursor c = paragraphs_.atOffset(index);
  return c.valid && paragraphs_.entry(c).measured;
}

Range16 LayoutManager::paragraphRangeForIndex(int64_t index) const {
  ParagraphIndex::Cursor c = paragraphs_.atOffset(index);
  return c.valid ? Range16{c.start, paragraphs_.entry(c).length} : Range16{};
}

double LayoutManager::paragraphTop(int64_t index) const {
  ParagraphIndex::Cursor c = paragraphs_.atOffset(index);
  return c.valid ? c.y : 0;
}

Rect LayoutManager::usedRect() const { return {0, 0, container_.size().width, paragraphs_.totalHeight()}; }

// --- Temporary attributes ---------------------------------------------------------------------

void LayoutManager::addTemporaryAttribute(const AttributeKey& key, const AttributeValue& value, Range16 range) {
  Attributes one;
  one.set(key, value);
  addTemporaryAttributes(one, range);
}

void LayoutManager::addTemporaryAttributes(const Attributes& attributes, Range16 range) {
  range = clampRange(range, storage_.length());
  if (range.empty()) return;
  temporary_.transform(range, [&](const AttributesPtr& old) {
    Attributes next = *old;
    next.merge(attributes);
    if (next == *old) return old;
    temporaryStamp_ = nextChangeStamp();
    return makeAttributes(std::move(next));
  });
  notifyDisplay(range);
}

void LayoutManager::addTemporaryAttributes(const AttributeAdditions& additions) {
  const std::optional<Range16> covered = applyAttributeAdditions(
      temporary_, additions, [this](const Attributes&, const Attributes&) { temporaryStamp_ = nextChangeStamp(); });
  if (covered) notifyDisplay(*covered);
}

void LayoutManager::setTemporaryAttributes(const Attributes& attributes, Range16 range) {
  range = clampRange(range, storage_.length());
  if (range.empty()) return;
  temporary_.setAttributes(range, makeAttributes(attributes));
  temporaryStamp_ = nextChangeStamp();
  notifyDisplay(range);
}

void LayoutManager::removeTemporaryAttribute(const AttributeKey& key, Range16 range) {
  removeTemporaryAttributes({key}, range);
}

void LayoutManager::removeTemporaryAttributes(const std::vector<AttributeKey>& keys, Range16 range) {
  range = clampRange(range, storage_.length());
  if (range.empty()) return;
  // Runs share a few sets: each is stripped once. The sets stripped are held meanwhile, so no
  // address seen names another set.
  std::vector<std::pair<AttributesPtr, AttributesPtr>> stripped;
  temporary_.transform(range, [&](const AttributesPtr& old) {
    if (std::none_of(keys.begin(), keys.end(), [&](const AttributeKey& key) { return old->contains(key); })) return old;
    for (const auto& [from, to] : stripped) {
      if (from == old) return to;
    }
    temporaryStamp_ = nextChangeStamp();
    Attributes next = *old;
    for (const AttributeKey& key : keys) next.remove(key);
    AttributesPtr made = makeAttributes(std::move(next));
    if (stripped.size() < 16) stripped.emplace_back(old, made);
    return made;
  });
  notifyDisplay(range);
}

namespace {

// What temporary attributes draw over text with `stored` attributes: their colour, or the stored
// one where they have none, and their outline, background and underline. A temporary font
// changes nothing drawn (temporary attributes never relayout).
Attributes drawnOver(const Attributes& temporary, const Attributes& stored) {
  Attributes drawn = temporary;
  drawn.remove(attr::kFont);
  if (!drawn.contains(attr::kForegroundColor)) {
    if (const Color* colour = stored.get<Color>(attr::kForegroundColor)) drawn.set(attr::kForegroundColor, *colour);
  }
  return drawn;
}

// A stretch whose temporary attributes a rewrite changed, with the sets before and after it.
struct ChangedPiece {
  Range16 range;
  const AttributesPtr* before;
  const AttributesPtr* after;
};

// Whether two temporary sets draw differently over a stored one, remembered by the three sets'
// addresses: runs share a few sets, and none is made or freed while one rewrite compares them.
class DrawnOverComparisons {
 public:
  bool drawDifferently(const AttributesPtr& before, const AttributesPtr& after, const AttributesPtr& stored) {
    const Key key{before.get(), after.get(), stored.get()};
    for (const auto& [k, differs] : known_) {
      if (k == key) return differs;
    }
    const bool differs = drawnOver(*before, *stored) != drawnOver(*after, *stored);
    if (known_.size() == kKept) known_.erase(known_.begin());
    known_.push_back({key, differs});
    return differs;
  }

 private:
  using Key = std::array<const Attributes*, 3>;
  static constexpr size_t kKept = 32;
  std::vector<std::pair<Key, bool>> known_;
};

}  // namespace

void LayoutManager::rewriteTemporaryAttributes(Range16 range, const std::function<void()>& rewrite) {
  range = clampRange(range, storage_.length());
  if (heldDisplay_) {  // inside another rewrite, which compares its whole range anyway
    rewrite();
    return;
  }
  const std::vector<AttributeRun> before = temporary_.runsIn(range);
  heldDisplay_.emplace();
  rewrite();
  const std::vector<Range16> held = std::move(*heldDisplay_);
  heldDisplay_.reset();
  for (const Range16& r : held) {
    if (r.location < range.location) notifyDisplay(rangeFromBounds(r.location, std::min(r.end(), range.location)));
    if (r.end() > range.end()) notifyDisplay(rangeFromBounds(std::max(r.location, range.end()), r.end()));
  }
  // Both lists cover `range` run by run; walk them together and redraw where what is drawn
  // differs, neighbouring differences as one range.
  const std::vector<AttributeRun> after = temporary_.runsIn(range);
  int64_t changedFrom = -1;
  const auto mark = [&](Range16 r, bool changed) {
    if (changed && changedFrom < 0) changedFrom = r.location;
    if (!changed && changedFrom >= 0) {
      notifyDisplay(rangeFromBounds(changedFrom, r.location));
      changedFrom = -1;
    }
  };
  // Where the temporary attributes changed, the stored runs under each stretch of changed pieces
  // are visited in one walk.
  DrawnOverComparisons compared;
  std::vector<ChangedPiece> changed;
  const auto compareChanged = [&] {
    if (changed.empty()) return;
    size_t k = 0;
    storage_.runs().enumerate(rangeFromBounds(changed.front().range.location, changed.back().range.end()),
                              [&](Range16 r, const AttributesPtr& stored) {
                                for (; k < changed.size() && changed[k].range.location < r.end(); ++k) {
                                  const ChangedPiece& piece = changed[k];
                                  const Range16 cut = overlap(piece.range, r);
                                  mark(cut, compared.drawDifferently(*piece.before, *piece.after, stored));
                                  if (piece.range.end() > r.end()) break;
                                }
                                return true;
                              });
    changed.clear();
  };
  size_t i = 0, j = 0;
  int64_t at = range.location;
  int64_t leftInBefore = before.empty() ? 0 : before[0].length;
  int64_t leftInAfter = after.empty() ? 0 : after[0].length;
  while (i < before.size() && j < after.size()) {
    const Range16 piece{at, std::min(leftInBefore, leftInAfter)};
    const AttributesPtr& a = before[i].attributes;
    const AttributesPtr& b = after[j].attributes;
    if (sameAttributes(a, b)) {
      compareChanged();
      mark(piece, false);
    } else {
      changed.push_back({piece, &a, &b});
    }
    at = piece.end();
    leftInBefore -= piece.length;
    leftInAfter -= piece.length;
    if (leftInBefore == 0 && ++i < before.size()) leftInBefore = before[i].length;
    if (leftInAfter == 0 && ++j < after.size()) leftInAfter = after[j].length;
  }
  compareChanged();
  if (changedFrom >= 0) notifyDisplay(rangeFromBounds(changedFrom, at));
}

const Attributes& LayoutManager::temporaryAttributesAt(int64_t index, Range16* effectiveRange) const {
  return *temporary_.at(index, effectiveRange);
}

void LayoutManager::enumerateTemporaryAttributes(Range16 range,
                                                 const std::function<void(Range16, const Attributes&)>& visit) const {
  temporary_.enumerate(range, [&](Range16 r, const AttributesPtr& a) {
    if (!a->empty()) visit(r, *a);
    return true;
  });
}

void LayoutManager::setPreedit(int64_t offset, std::u16string text) {
  int64_t old = preeditOffset_;
  preeditOffset_ = text.empty() ? -1 : std::clamp<int64_t>(offset, 0, storage_.length());
  preedit_ = std::move(text);
  if (old >= 0) invalidateLayout({old, 0});
  if (preeditOffset_ >= 0) invalidateLayout({preeditOffset_, 0});
}

}  // namespace wrenloft::platform
