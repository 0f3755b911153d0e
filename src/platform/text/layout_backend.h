#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/text/attributes.h"
#include "platform/text/range_ops.h"

namespace wrenloft::platform {

class TextStorage;

// One line of a laid-out paragraph. Offsets are from the paragraph's start; y from its top;
// x from the line fragment's left edge (padding included).
struct LineFragment {
  int64_t start = 0;
  int64_t length = 0;
  double top = 0;
  double height = 0;       // the fragment's height, line spacing included
  double baseline = 0;     // from the fragment's top
  double textHeight = 0;   // the glyphs' own height (ascent + descent + leading)
  double x = 0;            // where the text begins
  double width = 0;        // the text's natural width

  bool operator==(const LineFragment&) const = default;
};

// A paragraph laid out by a backend. Glyph index = UTF-16 index.
class ParagraphLayout {
 public:
  virtual ~ParagraphLayout() = default;

  // x (from the fragment's left edge) of the caret before the unit at `offset` on `line`.
  virtual double xForOffset(size_t line, int64_t offset) const = 0;
  // The caret offset on `line` closest to `x`.
  virtual int64_t offsetForX(size_t line, double x) const = 0;

  std::vector<LineFragment> lines;
  double height = 0;          // all lines plus the spacing above and below the paragraph
  double spacingBefore = 0;   // part of `height` above the first line
  int64_t contentLength = 0;  // the paragraph without its terminator
  // The paragraph reads from right to left: its lines start at the right edge, so a line's end
  // (the trailing edge) is its left side.
  bool rightToLeft = false;
  // Colours changed in the storage after this layout was made: drawing takes them from there.
  bool colorsOutOfDate = false;
  // The attribute runs of the paragraph this layout was made from (length and attributes, in
  // order), kept by the layout manager: an attribute edit that leaves them equal keeps it.
  std::vector<std::pair<int64_t, AttributesPtr>> attributeRuns;
};

// What a backend needs to lay out one paragraph.
struct ParagraphLayoutRequest {
  const TextStorage* storage = nullptr;
  Range16 range;            // the paragraph, terminator included
  int64_t contentLength = 0;  // without the terminator
  double lineWidth = 0;       // the container width less its padding
  double padding = 0;         // the container's line fragment padding
  bool isFirstParagraph = false;
  // A piece of a long paragraph (paragraph_chunks.h) may hold neither its start, with the first
  // line's indent and the spacing before, nor its end, with the spacing after.
  bool startsParagraph = true;
  bool endsParagraph = true;
  AttributesPtr emptyParagraphAttributes;  // for an empty paragraph: what its caret would type with
  // The whole paragraph's direction (a piece takes it from the paragraph it belongs to): a
  // right-to-left paragraph is set from the right edge, natural alignment meaning right.
  bool rightToLeft = false;
  // Input-method text shown at `preeditOffset` of this paragraph, never stored.
  std::u16string preedit;
  int64_t preeditOffset = -1;
};

// Turns paragraphs into lines. The Qt backend shapes with QTextLayout; the fixed-metrics backend
// gives every glyph the same advance so geometry can be tested exactly without a display.
class LayoutBackend {
 public:
  virtual ~LayoutBackend() = default;
  virtual std::unique_ptr<ParagraphLayout> layoutParagraph(const ParagraphLayoutRequest& request) = 0;
  // For estimating paragraphs that are not laid out yet.
  virtual double estimatedLineHeight() const = 0;
  virtual double estimatedCharacterWidth() const = 0;
};

}  // namespace wrenloft::platform
