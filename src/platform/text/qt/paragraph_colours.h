#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QTextLayout>

#include <vector>

class QPainter;

namespace wrenloft::platform {

// A stretch of a paragraph (offsets into its layout's text) whose glyphs are drawn in `colour`
// instead of the colours the paragraph was laid out with.
struct GlyphColourSpan {
  int start = 0;
  int length = 0;
  QColor colour;
  int end() const { return start + length; }
};

// Lays `top` over `base`: both sorted by start and free of overlaps; where they meet, `top`
// wins. Adjacent spans of one colour are joined.
std::vector<GlyphColourSpan> layGlyphColoursOver(const std::vector<GlyphColourSpan>& base,
                                                 const std::vector<GlyphColourSpan>& top);

// Which lines of the paragraph a colour's pass draws: all the lines in the clip, or only those
// whose glyphs can reach the part of the screen in that colour (the same pixels, fewer glyphs).
enum class PassLines { InClip, NearRegion };

// Draws a laid-out paragraph with its glyph colours replaced over `spans` (sorted, free of
// overlaps) and the other `overlays` (backgrounds, underlines, outlines, the selection) as
// QTextLayout draws them.
//
// QTextLayout draws each overlay by drawing every line of the paragraph again, clipped to the
// overlay, and skips a text-only overlay that meets one drawn before it; a paragraph with many
// coloured stretches (every gap between search matches, every run after a colour-only edit)
// would be drawn once per stretch, and later colours lost. Here each distinct colour is one
// pass, clipped to where that colour applies, plus one pass for the rest.
void drawParagraphWithGlyphColours(QPainter& painter, const QTextLayout& layout, QPointF at,
                                   const std::vector<GlyphColourSpan>& spans,
                                   const QList<QTextLayout::FormatRange>& overlays, const QRectF& clip,
                                   PassLines passLines = PassLines::NearRegion);

}  // namespace wrenloft::platform
