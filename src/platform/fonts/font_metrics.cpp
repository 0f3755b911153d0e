#include "platform/fonts/font_metrics.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <cstdlib>

#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"

namespace wrenloft::platform {

FontMetrics fontMetrics(const FontDescriptor& font) {
  QFontMetricsF fm(makeQFont(font));
  FontMetrics m;
  m.ascender = fm.ascent();
  m.descender = -fm.descent();
  m.leading = std::max(0.0, fm.leading());
  m.xHeight = fm.xHeight();
  m.capHeight = fm.capHeight();
  return m;
}

double stringWidth(const FontDescriptor& font, std::u16string_view text) {
  return QFontMetricsF(makeQFont(font)).horizontalAdvance(toQString(text));
}

std::optional<FontFace> drawnFace(const FontDescriptor& font, const FontCatalog& catalog) {
  const QFontInfo info(makeQFont(font));
  const std::vector<FontFace> faces = catalog.faces(info.family().toStdString());
  // QFontInfo reports the weight the font was asked for when it synthesises one, so the nearest
  // real face is searched from the descriptor's weight: a synthesised bold finds the regular face.
  const FontFace* best = nullptr;
  for (const FontFace& face : faces) {
    if (face.italic != font.italic) continue;
    if (!best || std::abs(face.weight - font.weight) < std::abs(best->weight - font.weight)) best = &face;
  }
  if (!best && !faces.empty()) best = &faces.front();
  return best ? std::optional<FontFace>(*best) : std::nullopt;
}

}  // namespace wrenloft::platform
