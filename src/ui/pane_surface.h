#pragma once

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {

// The reading panes sit on the pane surface colour, scroll views included (they fill with Base).
inline void applyPaneSurface(QWidget* widget, bool dark) {
  QPalette palette = widget->palette();
  const QColor surface = platform::toQColor(platform::ThemeColors::paneSurface(), dark);
  palette.setColor(QPalette::Window, surface);
  palette.setColor(QPalette::Base, surface);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The system font at a pixel size and OpenType weight.
inline QFont systemFontOfSize(double size, int weight = 400) {
  platform::FontDescriptor font;
  font.pixelSize = size;
  font.weight = weight;
  return platform::makeQFont(font);
}

}  // namespace wrenloft
