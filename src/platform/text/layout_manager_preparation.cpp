// Laying out ahead of need: paragraphs are shaped in idle time and kept aside, so a page that
// comes into view later finds its layouts made. A prepared layout changes nothing anyone sees
// (heights, positions, the scroller) until the paragraph is asked for.
#include "platform/text/layout_manager.h"

#include <algorithm>

namespace wrenloft::platform {

int64_t LayoutManager::prepareLayouts(int64_t from, int64_t to, int64_t units) {
  to = std::min(to, storage_.length());
  if (from >= to) return to;
  int64_t done = 0;
  ParagraphIndex::Cursor c = paragraphs_.atOffset(std::max<int64_t>(0, from));
  for (; c.valid && c.start < to; c = paragraphs_.next(c)) {
    if (done >= units) return c.start;
    ParagraphEntry& e = paragraphs_.entry(c);
    // The empty last paragraph lays out with the typing attributes, which change as the caret
    // moves: it is left to be laid out when shown.
    if (e.layout || e.prepared || e.length == 0) continue;
    const ParagraphLayoutRequest request = requestFor(c);
    if (!request.preedit.empty()) continue;
    auto prepared = std::make_unique<PreparedParagraphLayout>();
    prepared->layout = newLayout(request);
    prepared->lineWidth = request.lineWidth;
    prepared->padding = request.padding;
    prepared->isFirstParagraph = request.isFirstParagraph;
    prepared->emptyParagraphAttributes = request.emptyParagraphAttributes;
    e.prepared = std::move(prepared);
    done += e.length;
  }
  return to;
}

std::shared_ptr<ParagraphLayout> LayoutManager::takePrepared(ParagraphEntry& entry,
                                                             const ParagraphLayoutRequest& request) {
  if (!entry.prepared) return nullptr;
  std::unique_ptr<PreparedParagraphLayout> prepared = std::move(entry.prepared);
  // Made for this entry's text; what else the layout depends on must be as it was then.
  if (!request.preedit.empty() || prepared->lineWidth != request.lineWidth || prepared->padding != request.padding ||
      prepared->isFirstParagraph != request.isFirstParagraph ||
      !sameAttributes(prepared->emptyParagraphAttributes, request.emptyParagraphAttributes) ||
      !holdsAttributeRuns(*prepared->layout, request.range)) {
    return nullptr;
  }
  return std::move(prepared->layout);
}

size_t LayoutManager::preparedParagraphCount() const {
  size_t n = 0;
  paragraphs_.forEachEntry([&](const ParagraphEntry& e) { n += e.prepared ? 1 : 0; });
  return n;
}

}  // namespace wrenloft::platform
