#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QTextLayout>

#include <optional>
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

// How the colours are drawn: each glyph once, as a glyph run in its characters' colour, where that
// draws what QTextLayout would (see `glyphRunsInColours`), or always as clipped passes.
enum class ColourDrawing { GlyphRuns, ClippedPasses };

// How `glyphRunsInColours` finds each colour stretch's glyphs: by asking QTextLayout for each
// stretch's runs, or by asking once per line and cutting its runs where every glyph is one
// character's own (same glyphs, positions and order; far fewer of QTextLayout's line walks).
enum class GlyphSplitting { PerLine, PerStretch };

// Glyphs drawn in one colour. `run` may point into `glyphArray` and `positionArray`, which keep
// the arrays it was cut from alive.
struct ColouredGlyphRun {
  QColor colour;
  QGlyphRun run;
  QList<quint32> glyphArray;
  QList<QPointF> positionArray;
};

// The glyphs of the lines QTextLayout::draw would draw for `clip` (in the painter's coordinates,
// the layout drawn at `at`), each glyph once, in the colour of its characters: the span's over
// them, else the layout's own, else `penColour`. Positions are the layout's (draw them at `at`).
// Nothing where glyph runs cannot draw what QTextLayout draws: overlays, or formats with more than
// a font and a plain colour (backgrounds, outlines, underlines, strike-outs), over the lines drawn;
// input-method text, lines not aligned left, right-to-left text, or a span edge inside a glyph (a
// ligature, a mark on its base).
std::optional<std::vector<ColouredGlyphRun>> glyphRunsInColours(const QTextLayout& layout, QPointF at,
                                                                const std::vector<GlyphColourSpan>& spans,
                                                                const QList<QTextLayout::FormatRange>& overlays,
                                                                const QRectF& clip, const QColor& penColour,
                                                                GlyphSplitting splitting = GlyphSplitting::PerLine);

// Draws a laid-out paragraph with its glyph colours replaced over `spans` (sorted, free of
// overlaps) and the other `overlays` (backgrounds, underlines, outlines, the selection) as
// QTextLayout draws them.
//
// Where it can, each glyph is drawn once, in its characters' colour (a glyph whose ink reaches past
// its characters, an italic overhang, keeps its colour there). Elsewhere each distinct colour is
// one pass of QTextLayout::draw, clipped to where that colour applies, plus one pass for the rest:
// QTextLayout draws each overlay by drawing every line of the paragraph again, clipped to the
// overlay, and skips a text-only overlay that meets one drawn before it, so a paragraph with many
// coloured stretches given as overlays would be drawn once per stretch, and later colours lost.
void drawParagraphWithGlyphColours(QPainter& painter, const QTextLayout& layout, QPointF at,
                                   const std::vector<GlyphColourSpan>& spans,
                                   const QList<QTextLayout::FormatRange>& overlays, const QRectF& clip,
                                   PassLines passLines = PassLines::NearRegion,
                                   ColourDrawing drawing = ColourDrawing::GlyphRuns);

}  // namespace wrenloft::platform
