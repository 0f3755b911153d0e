#include "platform/text/qt/paragraph_colours.h"

#include <QPainter>
#include <QRegion>
#include <QTextLine>

#include <QGlyphRun>
#include <QRawFont>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <cmath>
#include <utility>

namespace wrenloft::platform {

namespace {

void appendJoined(std::vector<GlyphColourSpan>& out, int start, int end, const QColor& colour) {
  if (end <= start) return;
  if (!out.empty() && out.back().end() == start && out.back().colour == colour) {
    out.back().length += end - start;
  } else {
    out.push_back({start, end - start, colour});
  }
}

// Logical stretches of right-to-left text can fall apart on screen; QTextLayout places those.
bool hasRightToLeftText(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (c < 0x0590) continue;  // no right-to-left character or mark comes before Hebrew
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    switch (QChar::direction(c)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        break;
    }
  }
  return false;
}

QTextCharFormat foregroundFormat(const QColor& colour) {
  QTextCharFormat format;
  format.setForeground(colour);
  return format;
}

// QTextLayout::draw leaves out a text-only overlay whose area meets text drawn before it; which
// areas meet depends on the clip it is given, so only without such overlays may a pass's clip
// be narrowed.
bool narrowingKeepsOverlays(const QList<QTextLayout::FormatRange>& overlays) {
  return std::none_of(overlays.begin(), overlays.end(), [](const QTextLayout::FormatRange& r) {
    return r.format.foreground().style() != Qt::NoBrush && r.format.background().style() == Qt::NoBrush;
  });
}

// A format that glyph runs draw as QTextLayout does: a font and at most a plain colour.
bool onlyFontAndColour(const QTextCharFormat& f) {
  const Qt::BrushStyle foreground = f.foreground().style();
  return (foreground == Qt::NoBrush || foreground == Qt::SolidPattern) && f.background().style() == Qt::NoBrush &&
         f.textOutline().style() == Qt::NoPen && !f.fontUnderline() &&
         f.underlineStyle() == QTextCharFormat::NoUnderline && !f.fontOverline() && !f.fontStrikeOut() &&
         f.verticalAlignment() == QTextCharFormat::AlignNormal;
}

// QTextLayout::draw's test of which lines the clip reaches, in its fixed-point units.
double toFixed(double v) { return std::round(v * 64) / 64; }

bool drawnInClip(const QTextLine& line, double clipTop, double clipBottom) {
  const double height =
      line.ascent() + line.descent() + (line.leadingIncluded() ? std::max(0.0, line.leading()) : 0.0);
  return !(line.y() > clipBottom || line.y() + height < clipTop);
}

bool sameGlyph(const QGlyphRun& before, const QGlyphRun& after) {
  const QList<quint32> a = before.glyphIndexes();
  const QList<quint32> b = after.glyphIndexes();
  const QList<QPointF> pa = before.positions();
  const QList<QPointF> pb = after.positions();
  return !a.isEmpty() && !b.isEmpty() && !pa.isEmpty() && !pb.isEmpty() && a.back() == b.front() &&
         pa.back() == pb.front() && before.rawFont() == after.rawFont();
}

// A character whose glyph, in any font, is its own: not half of a surrogate pair, not a mark
// that joins its base's cluster, not a control or format character (tabs, soft hyphens, joiners)
// that Qt lays out apart or leaves without a glyph.
bool standsAlone(QChar c) {
  if (c.isSurrogate()) return false;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      return true;
  }
}

// The glyphs of `line` cut where `colourAt` changes, in the order and with the positions that
// asking QTextLayout for each stretch's glyph runs gives, from one question for the whole line.
// Nothing where a glyph may not be exactly one character's: then only QTextLayout's clusters tell
// which glyphs a stretch holds. A run matches its characters one for one when its glyphs are what
// its font maps those characters to, in order (no ligature, substitution, reordering or dropped
// glyph); the runs must cover the line's characters exactly, but for the spaces at its end.
std::optional<std::vector<ColouredGlyphRun>> cutLineByColour(const QTextLine& line, const QString& text,
                                                             const std::vector<int>& colourAt,
                                                             const std::vector<QColor>& palette) {
  const int start = line.textStart();
  const int end = start + line.textLength();
  for (int i = start; i < end; ++i) {
    if (!standsAlone(text[i])) return std::nullopt;
  }
  std::vector<ColouredGlyphRun> out;
  int at = start;
  for (const QGlyphRun& run : line.glyphRuns(start, end - start)) {
    if (run.underline() || run.overline() || run.strikeOut()) return std::nullopt;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const int count = static_cast<int>(glyphs.size());
    if (count == 0) continue;
    if (count != positions.size() || count > end - at) return std::nullopt;
    QVarLengthArray<quint32, 256> mapped(count);
    int mappedCount = count;
    if (!run.rawFont().glyphIndexesForChars(text.constData() + at, count, mapped.data(), &mappedCount) ||
        mappedCount != count || !std::equal(glyphs.begin(), glyphs.end(), mapped.begin())) {
      return std::nullopt;
    }
    for (int from = at; from < at + count;) {
      int to = from + 1;
      while (to < at + count && colourAt[static_cast<std::size_t>(to)] == colourAt[static_cast<std::size_t>(from)]) ++to;
      ColouredGlyphRun piece{palette[static_cast<std::size_t>(colourAt[static_cast<std::size_t>(from)])], run, {}, {}};
      if (to - from != count) {
        piece.glyphArray = glyphs;
        piece.positionArray = positions;
        piece.run.setRawData(piece.glyphArray.constData() + (from - at), piece.positionArray.constData() + (from - at),
                             to - from);
      }
      out.push_back(std::move(piece));
      from = to;
    }
    at += count;
  }
  // The spaces that end a wrapped line are in it but have no glyphs.
  if (!std::all_of(text.constData() + at, text.constData() + end, [](QChar c) { return c == u' '; })) {
    return std::nullopt;
  }
  return out;
}

double tallestLine(const QTextLayout& layout) {
  double tallest = 0;
  for (int i = 0; i < layout.lineCount(); ++i) tallest = std::max(tallest, layout.lineAt(i).height());
  return tallest;
}

}  // namespace

std::vector<GlyphColourSpan> layGlyphColoursOver(const std::vector<GlyphColourSpan>& base,
                                                 const std::vector<GlyphColourSpan>& top) {
  // The parts of `base` no top span covers.
  std::vector<GlyphColourSpan> uncovered;
  std::size_t first = 0;
  for (const GlyphColourSpan& b : base) {
    int start = b.start;
    const int end = b.end();
    while (first < top.size() && top[first].end() <= start) ++first;
    for (std::size_t t = first; start < end; ++t) {
      if (t >= top.size() || top[t].start >= end) {
        uncovered.push_back({start, end - start, b.colour});
        break;
      }
      if (top[t].start > start) uncovered.push_back({start, top[t].start - start, b.colour});
      start = std::max(start, top[t].end());
    }
  }
  std::vector<GlyphColourSpan> out;
  out.reserve(uncovered.size() + top.size());
  std::size_t u = 0;
  std::size_t t = 0;
  while (u < uncovered.size() || t < top.size()) {
    const bool takeTop = u >= uncovered.size() || (t < top.size() && top[t].start < uncovered[u].start);
    const GlyphColourSpan& next = takeTop ? top[t++] : uncovered[u++];
    appendJoined(out, next.start, next.end(), next.colour);
  }
  return out;
}

std::optional<std::vector<ColouredGlyphRun>> glyphRunsInColours(const QTextLayout& layout, QPointF at,
                                                                const std::vector<GlyphColourSpan>& spans,
                                                                const QList<QTextLayout::FormatRange>& overlays,
                                                                const QRectF& clip, const QColor& penColour,
                                                                GlyphSplitting splitting) {
  // Glyph runs do not place centred, right-aligned or justified lines where QTextLayout draws them.
  const Qt::Alignment horizontal = layout.textOption().alignment() & Qt::AlignHorizontal_Mask;
  if (!layout.preeditAreaText().isEmpty() || (horizontal & ~Qt::AlignLeft) != 0 ||
      hasRightToLeftText(layout.text())) {
    return std::nullopt;
  }
  // The lines the clip reaches (QTextLayout::draw culls by the same test); only the overlays,
  // formats and spans over them matter.
  const QPointF position = at + layout.position();
  double clipTop = INT_MIN / 256;
  double clipBottom = INT_MAX / 256;
  if (clip.isValid()) {
    clipTop = toFixed(clip.y() - position.y());
    clipBottom = clipTop + toFixed(clip.height());
  }
  int firstLine = 0;
  while (firstLine < layout.lineCount() && !drawnInClip(layout.lineAt(firstLine), clipTop, clipBottom)) ++firstLine;
  int endLine = firstLine;
  while (endLine < layout.lineCount() && drawnInClip(layout.lineAt(endLine), clipTop, clipBottom)) ++endLine;
  if (firstLine == endLine) return std::vector<ColouredGlyphRun>();
  const int drawnFrom = layout.lineAt(firstLine).textStart();
  const QTextLine lastLine = layout.lineAt(endLine - 1);
  const int drawnTo = lastLine.textStart() + lastLine.textLength();

  // Each character's colour: an index into `palette`, 0 being the pen's.
  const QString text = layout.text();
  const int textLength = static_cast<int>(text.size());
  std::vector<QColor> palette{penColour};
  const auto paletteIndex = [&](const QColor& colour) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
      if (palette[i] == colour) return static_cast<int>(i);
    }
    palette.push_back(colour);
    return static_cast<int>(palette.size() - 1);
  };
  std::vector<int> colourAt(static_cast<std::size_t>(textLength), 0);
  const auto fill = [&](int start, int length, int colour) {
    const int from = std::clamp(start, 0, textLength);
    const int to = std::clamp(start + std::max(0, length), from, textLength);
    std::fill(colourAt.begin() + from, colourAt.begin() + to, colour);
  };
  const auto overDrawnLines = [&](int start, int length) {
    return length > 0 && start < drawnTo && start + length > drawnFrom;
  };
  // An overlay that only touches the drawn lines' ends still counts: QTextLayout looks at a
  // selection that ends where a line starts.
  for (const QTextLayout::FormatRange& overlay : overlays) {
    if (overlay.start <= drawnTo && overlay.start + overlay.length >= drawnFrom) return std::nullopt;
  }
  // Later formats are merged over earlier ones, as QTextLayout merges them. A paragraph's ranges
  // share a few formats, so each distinct one is looked into once: its palette index, or -1.
  std::vector<std::pair<QTextCharFormat, int>> judged;
  for (const QTextLayout::FormatRange& range : layout.formats()) {
    if (!overDrawnLines(range.start, range.length)) continue;
    auto it = std::find_if(judged.begin(), judged.end(), [&](const auto& j) { return j.first == range.format; });
    if (it == judged.end()) {
      if (!onlyFontAndColour(range.format)) return std::nullopt;
      const QBrush foreground = range.format.foreground();
      judged.emplace_back(range.format, foreground.style() == Qt::SolidPattern ? paletteIndex(foreground.color()) : -1);
      it = judged.end() - 1;
    }
    if (it->second >= 0) fill(range.start, range.length, it->second);
  }
  for (const GlyphColourSpan& span : spans) {
    if (!span.colour.isValid()) return std::nullopt;
    if (overDrawnLines(span.start, span.length)) fill(span.start, span.length, paletteIndex(span.colour));
  }

  std::vector<ColouredGlyphRun> out;
  out.reserve(spans.size() * 2 + static_cast<std::size_t>(endLine - firstLine) * 4);
  for (int i = firstLine; i < endLine; ++i) {
    const QTextLine line = layout.lineAt(i);
    const int lineEnd = line.textStart() + line.textLength();
    const std::size_t lineFirst = out.size();
    if (splitting == GlyphSplitting::PerLine &&
        std::adjacent_find(colourAt.begin() + line.textStart(), colourAt.begin() + lineEnd, std::not_equal_to<>()) !=
            colourAt.begin() + lineEnd) {
      if (auto pieces = cutLineByColour(line, text, colourAt, palette)) {
        std::move(pieces->begin(), pieces->end(), std::back_inserter(out));
        continue;
      }
    }
    for (int from = line.textStart(); from < lineEnd;) {
      int to = from + 1;
      while (to < lineEnd && colourAt[static_cast<std::size_t>(to)] == colourAt[static_cast<std::size_t>(from)]) ++to;
      const QColor& colour = palette[static_cast<std::size_t>(colourAt[static_cast<std::size_t>(from)])];
      bool first = true;
      for (QGlyphRun& run : line.glyphRuns(from, to - from)) {
        if (run.underline() || run.overline() || run.strikeOut()) return std::nullopt;
        if (run.glyphIndexes().isEmpty()) continue;
        // A glyph at the end of one colour and the start of the next is shared by both stretches'
        // characters (a ligature, a mark on its base): QTextLayout's passes split it, glyph runs
        // would draw it twice.
        if (first && out.size() > lineFirst && sameGlyph(out.back().run, run)) return std::nullopt;
        first = false;
        out.push_back({colour, std::move(run), {}, {}});
      }
      from = to;
    }
  }
  return out;
}

void drawParagraphWithGlyphColours(QPainter& painter, const QTextLayout& layout, QPointF at,
                                   const std::vector<GlyphColourSpan>& spans,
                                   const QList<QTextLayout::FormatRange>& overlays, const QRectF& clip,
                                   PassLines passLines, ColourDrawing drawing) {
  if (spans.empty()) {
    layout.draw(&painter, at, overlays, clip);
    return;
  }
  if (drawing == ColourDrawing::GlyphRuns && painter.pen().style() != Qt::NoPen &&
      painter.pen().brush().style() == Qt::SolidPattern) {
    if (const auto runs = glyphRunsInColours(layout, at, spans, overlays, clip, painter.pen().color())) {
      const QPen pen = painter.pen();
      const QPointF position = at + layout.position();
      for (const ColouredGlyphRun& r : *runs) {
        if (painter.pen().color() != r.colour) painter.setPen(r.colour);
        painter.drawGlyphRun(position, r.run);
      }
      painter.setPen(pen);
      return;
    }
  }
  const int textLength = static_cast<int>(layout.text().size());
  if (hasRightToLeftText(layout.text())) {
    QList<QTextLayout::FormatRange> all;
    for (const GlyphColourSpan& s : spans) all.append({s.start, s.length, foregroundFormat(s.colour)});
    all += overlays;
    layout.draw(&painter, at, all, clip);
    return;
  }

  // Where each colour applies on screen: per line, from the first span's left edge to the last
  // one's right edge, over the band from the line's top to the next line's top, so ascenders and
  // descenders stay with their glyphs. The first and last lines' bands run on to the clip.
  const QRect bounds = clip.toAlignedRect();
  const QPointF origin = at + layout.position();
  std::vector<std::pair<QColor, QRegion>> regions;
  const auto regionFor = [&](const QColor& colour) -> QRegion& {
    for (auto& [c, region] : regions) {
      if (c == colour) return region;
    }
    return regions.emplace_back(colour, QRegion()).second;
  };
  std::size_t next = 0;
  const int lineCount = layout.lineCount();
  for (int i = 0; i < lineCount; ++i) {
    const QTextLine line = layout.lineAt(i);
    const int lineStart = line.textStart();
    const int lineEnd = i + 1 < lineCount ? layout.lineAt(i + 1).textStart() : textLength;
    const int top = i == 0 ? bounds.top() : static_cast<int>(std::lround(origin.y() + line.y()));
    const int bottom = i + 1 < lineCount ? static_cast<int>(std::lround(origin.y() + layout.lineAt(i + 1).y()))
                                         : bounds.bottom() + 1;
    if (bottom <= bounds.top() || top > bounds.bottom()) continue;
    while (next < spans.size() && spans[next].end() <= lineStart) ++next;
    for (std::size_t s = next; s < spans.size() && spans[s].start < std::max(lineEnd, lineStart + 1); ++s) {
      const GlyphColourSpan& span = spans[s];
      const int left = span.start <= lineStart
                           ? bounds.left()
                           : static_cast<int>(std::lround(origin.x() + line.cursorToX(span.start)));
      const int right = span.end() >= lineEnd ? bounds.right() + 1
                                              : static_cast<int>(std::lround(origin.x() + line.cursorToX(span.end())));
      if (right > left && bottom > top) regionFor(span.colour) += QRect(left, top, right - left, bottom - top);
    }
  }

  const QRegion visible(bounds);
  QRegion coloured;
  for (auto& [colour, region] : regions) {
    region &= visible;
    coloured += region;
  }
  const QRegion rest = visible - coloured;
  // Each pass is seen only through its region, so the lines far from it (more than the tallest
  // line away, which no glyph's ink reaches) are left out of the pass; QTextLayout culls lines by
  // the clip's vertical extent. Most colours cover a few words of a long paragraph.
  const bool narrow = passLines == PassLines::NearRegion && narrowingKeepsOverlays(overlays);
  const double reach = narrow ? tallestLine(layout) : 0;
  const auto passClip = [&](const QRegion& region) {
    if (!narrow || !clip.isValid()) return clip;
    const QRect r = region.boundingRect();
    const double top = std::max(clip.top(), r.top() - reach);
    const double bottom = std::min(clip.bottom(), r.bottom() + 1 + reach);
    return bottom > top ? QRectF(clip.left(), top, clip.width(), bottom - top) : clip;
  };
  if (!rest.isEmpty()) {
    painter.save();
    painter.setClipRegion(rest, Qt::IntersectClip);
    layout.draw(&painter, at, overlays, passClip(rest));
    painter.restore();
  }
  for (const auto& [colour, region] : regions) {
    if (region.isEmpty()) continue;
    QList<QTextLayout::FormatRange> pass;
    pass.reserve(overlays.size() + 1);
    // The whole paragraph in this colour, seen only where the colour applies; the overlays
    // follow, as in the pass for the rest.
    pass.append({0, textLength + 1, foregroundFormat(colour)});
    pass += overlays;
    painter.save();
    painter.setClipRegion(region, Qt::IntersectClip);
    layout.draw(&painter, at, pass, passClip(region));
    painter.restore();
  }
}

}  // namespace wrenloft::platform
