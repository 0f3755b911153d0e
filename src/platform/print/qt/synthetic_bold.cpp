#include "platform/print/qt/synthetic_bold.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <utility>
#include <vector>

namespace wrenloft::platform {

namespace {

// The character format property that marks a character drawn in the regular weight for bold.
constexpr int kSyntheticBoldProperty = QTextFormat::UserProperty + 0x5b0;

int bigEndian16(const QByteArray& table, int offset) {
  return (static_cast<unsigned char>(table[offset]) << 8) | static_cast<unsigned char>(table[offset + 1]);
}

// The units of the character at `position` of the block's text: two for a surrogate pair.
int characterSize(const QString& text, int position) {
  return position + 1 < text.size() && text[position].isHighSurrogate() && text[position + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

bool isBoldFace(const QRawFont& font) {
  // FreeType's reading, which decides whether Qt emboldens: the OS/2 table's bold selection when
  // the face has one, else the bold bit of the header's style, else the style's name.
  const QByteArray os2 = font.fontTable("OS/2");
  if (os2.size() >= 64 && bigEndian16(os2, 0) != 0xFFFF) return (bigEndian16(os2, 62) & 0x20) != 0;
  const QByteArray head = font.fontTable("head");
  if (head.size() >= 46) return (bigEndian16(head, 44) & 0x1) != 0;
  const QString style = font.styleName();
  return style.contains(QLatin1String("Bold"), Qt::CaseInsensitive) ||
         style.contains(QLatin1String("Black"), Qt::CaseInsensitive) ||
         style.contains(QLatin1String("Heavy"), Qt::CaseInsensitive);
}

bool markSyntheticBold(QTextDocument& text) {
  // Block positions and the ranges to change, found before any change moves the layout.
  std::vector<std::pair<int, int>> ranges;
  for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) continue;
    const QString blockText = block.text();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || fragment.charFormat().fontWeight() < QFont::Bold) continue;
      const int start = fragment.position() - block.position();
      const int end = start + fragment.length();
      for (int i = start; i < end;) {
        const int size = characterSize(blockText, i);
        const QTextLine line = layout->lineForTextPosition(i);
        bool synthetic = false;
        if (line.isValid() && !blockText[i].isSpace()) {
          for (const QGlyphRun& run : line.glyphRuns(i, size)) {
            if (!run.glyphIndexes().isEmpty() && !isBoldFace(run.rawFont())) synthetic = true;
          }
        }
        if (synthetic) {
          const int at = block.position() + i;
          if (!ranges.empty() && ranges.back().second == at) {
            ranges.back().second = at + size;
          } else {
            ranges.emplace_back(at, at + size);
          }
        }
        i += size;
      }
    }
  }
  if (ranges.empty()) return false;
  QTextCursor cursor(&text);
  cursor.beginEditBlock();
  QTextCharFormat regular;
  regular.setFontWeight(QFont::Normal);
  regular.setProperty(kSyntheticBoldProperty, true);
  for (const auto& [from, to] : ranges) {
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(regular);
  }
  cursor.endEditBlock();
  return true;
}

void strokeSyntheticBold(QPainter& painter, const QTextBlock& block, const QTextLine& line, QPointF origin) {
  const int lineStart = line.textStart();
  const int lineEnd = lineStart + line.textLength();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid() || !fragment.charFormat().boolProperty(kSyntheticBoldProperty)) continue;
    const int from = std::max(lineStart, fragment.position() - block.position());
    const int to = std::min(lineEnd, fragment.position() - block.position() + fragment.length());
    if (from >= to) continue;
    QPainterPath outlines;
    double width = 0;
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
      const QRawFont font = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        outlines.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
      }
      // FreeType's synthetic bold widens a glyph by a 24th of its size.
      width = std::max(width, font.pixelSize() / 24);
    }
    if (outlines.isEmpty()) continue;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outlines.translated(origin), QPen(fragment.charFormat().foreground().color(), width));
    painter.restore();
  }
}

}  // namespace wrenloft::platform
