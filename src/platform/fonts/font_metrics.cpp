#include "platform/fonts/font_metrics.h"

#include <QFontMetricsF>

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

}  // namespace wrenloft::platform
