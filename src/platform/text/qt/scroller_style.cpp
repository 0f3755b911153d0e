#include "platform/text/qt/scroller_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace wrenloft::platform {

namespace {
constexpr const char* kOpaqueScrollerStyle = "fusion";
}  // namespace

BandedScrollerStyle::BandedScrollerStyle() : QProxyStyle(QStyleFactory::create(kOpaqueScrollerStyle)) {}

BandedScrollerStyle* BandedScrollerStyle::createForApplicationStyle(QObject* parent) {
  const QStyle* style = QApplication::style();
  if (!style || style->name().compare(QLatin1String(kOpaqueScrollerStyle), Qt::CaseInsensitive) != 0) return nullptr;
  auto* banded = new BandedScrollerStyle;
  if (!banded->baseStyle() ||
      banded->baseStyle()->name().compare(QLatin1String(kOpaqueScrollerStyle), Qt::CaseInsensitive) != 0) {
    delete banded;
    return nullptr;
  }
  banded->setParent(parent);
  return banded;
}

bool BandedScrollerStyle::drawsInBands(ComplexControl control, const QStyleOptionComplex* option,
                                       const QPainter* painter, const QWidget* widget) const {
  if (control != CC_ScrollBar || !option || !painter || !painter->device() || !widget) return false;
  // The base style draws parts of the bar from the painter's origin and a little past the bar's
  // right edge, where a scroll bar widget's own bounds cut them off. So only a bar that fills its
  // widget from the origin is drawn in bands, which end at the bar's edges.
  if (option->rect != widget->rect() || option->rect.height() <= kBandRows || option->rect.width() <= 0) {
    return false;
  }
  if (painter->device()->devicePixelRatio() != 1.0) return false;
  return painter->worldTransform().isIdentity() && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->opacity() == 1.0;
}

void BandedScrollerStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const {
  if (!drawsInBands(control, option, painter, widget)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect bar = option->rect;
  QImage band;
  for (int top = bar.top(); top <= bar.bottom(); top += kBandRows) {
    const int rows = std::min(kBandRows, bar.bottom() + 1 - top);
    if (band.height() != rows) band = QImage(bar.width(), rows, QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    QPainter bandPainter(&band);
    bandPainter.setRenderHints(painter->renderHints());
    bandPainter.setPen(painter->pen());
    bandPainter.setBrush(painter->brush());
    bandPainter.setFont(painter->font());
    bandPainter.setBackground(painter->background());
    bandPainter.setLayoutDirection(painter->layoutDirection());
    bandPainter.translate(-bar.left(), -top);
    QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    bandPainter.end();
    painter->drawImage(QPoint(bar.left(), top), band);
  }
}

}  // namespace wrenloft::platform
