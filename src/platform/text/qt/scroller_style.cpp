/*
 * Drawing enters through drawComplexControl, which asks drawsInBands whether this call qualifies
 * and otherwise passes it to the base style unchanged. For a qualifying bar, keyOf condenses
 * everything but the handle's exact place into a key, and the kept images live only as long as
 * that key stays equal. The images, their key and the reuse count are mutable members, so a const
 * draw changes state that the next draw reads. setPaintRegion narrows the draws of one widget
 * until it is called again with no region.
 */
#include "platform/text/qt/scroller_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace wrenloft::platform {

namespace {
constexpr const char* kOpaqueScrollerStyle = "fusion";
}  // namespace

// The proxy takes ownership of the style it is given, so it gets a new instance instead of the
// application's own.
BandedScrollerStyle::BandedScrollerStyle() : QProxyStyle(QStyleFactory::create(kOpaqueScrollerStyle)) {}

BandedScrollerStyle* BandedScrollerStyle::createForApplicationStyle(QObject* parent) {
  const QStyle* style = QApplication::style();
  // The application's look may be a proxy that adjusts its base style in details.
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
  if (!style || style->name().compare(QLatin1String(kOpaqueScrollerStyle), Qt::CaseInsensitive) != 0) return nullptr;
  auto* banded = new BandedScrollerStyle;
  // The factory returns null for a style it cannot create, and QProxyStyle then falls back to some
  // other base, so the name is checked again here.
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
  // A band image has one pixel per unit, so on any other ratio it would be scaled when laid down.
  if (painter->device()->devicePixelRatio() != 1.0) return false;
  return painter->worldTransform().isIdentity() && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->opacity() == 1.0;
}

BandedScrollerStyle::BandKey BandedScrollerStyle::keyOf(const QStyleOptionSlider& option, const QPainter& painter,
                                                        const QWidget* widget) {
  BandKey key;
  key.widget = widget;
  key.rect = option.rect;
  key.state = static_cast<int>(option.state);
  key.direction = option.direction;
  key.palette = option.palette;
  key.subControls = static_cast<int>(option.subControls);
  key.activeSubControls = static_cast<int>(option.activeSubControls);
  key.orientation = option.orientation;
  key.tickPosition = static_cast<int>(option.tickPosition);
  key.tickInterval = option.tickInterval;
  key.upsideDown = option.upsideDown;
  // The position enters the key only as these flags: with a range of 0 to 500, positions 120 and
  // 300 give equal keys, while 0 sets atMinimum and drops the kept bands.
  key.atMinimum = option.sliderPosition <= option.minimum || option.sliderValue <= option.minimum;
  key.atMaximum = option.sliderPosition >= option.maximum || option.sliderValue >= option.maximum;
  key.noRange = option.minimum >= option.maximum;
  key.renderHints = static_cast<int>(painter.renderHints());
  key.painterDirection = painter.layoutDirection();
  key.pen = painter.pen();
  key.brush = painter.brush();
  key.background = painter.background();
  key.font = painter.font();
  return key;
}

// Bands are kept only for a bar whose look does not change over time by itself (a transient bar
// fades in and out).
bool BandedScrollerStyle::keepsBands(const QStyleOptionComplex* option, const QWidget* widget) const {
  // The cast must succeed here because drawComplexControl dereferences the same cast without a
  // check.
  return qstyleoption_cast<const QStyleOptionSlider*>(option) &&
         !proxy()->styleHint(SH_ScrollBar_Transient, option, widget);
}

void BandedScrollerStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const {
  if (!drawsInBands(control, option, painter, widget)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect bar = option->rect;
  const bool keeps = keepsBands(option, widget);
  QRect handle;
  if (keeps) {
    const auto& slider = *qstyleoption_cast<const QStyleOptionSlider*>(option);
    BandKey key = keyOf(slider, *painter, widget);
    if (!(key == keptKey_)) {
      keptKey_ = std::move(key);
      keptBands_.clear();
    }
    handle = proxy()->subControlRect(control, option, SC_ScrollBarSlider, widget)
                 .adjusted(-kHandleMargin, -kHandleMargin, kHandleMargin, kHandleMargin);
    // Rounded up: a bar 200 rows high has (200 + 89) / 90 = 3 bands, of 90, 90 and 20 rows. After
    // a clear this fills the list with null images; under an unchanged key the count is the same
    // and the images stay.
    keptBands_.resize(static_cast<size_t>((bar.height() + kBandRows - 1) / kBandRows));
  } else {
    keptBands_.clear();
  }
  // The region is in widget coordinates, which match the bar's because drawsInBands requires the
  // bar to fill its widget.
  const std::optional<QRegion> painted = widget == paintWidget_ ? paintRegion_ : std::nullopt;
  for (int top = bar.top(), index = 0; top <= bar.bottom(); top += kBandRows, ++index) {
    const int rows = std::min(kBandRows, bar.bottom() + 1 - top);
    const QRect area(bar.left(), top, bar.width(), rows);
    // The band's rows this paint covers: all of them unless a region is known.
    QRect drawn = area;
    if (painted) {
      const QRect inside = painted->intersected(area).boundingRect();
      // A skipped band keeps its image, which stays valid while the key does.
      if (inside.isEmpty()) continue;
      // With rows 100 to 109 to be painted in the band from 90 to 179, only those ten rows are
      // drawn, over the full width.
      drawn = QRect(area.left(), inside.top(), area.width(), inside.height());
    }
    const bool keep = keeps && !handle.intersects(area);
    if (keep && !keptBands_[static_cast<size_t>(index)].isNull()) {
      painter->drawImage(area.topLeft(), keptBands_[static_cast<size_t>(index)]);
      ++reusedBands_;
      continue;
    }
    QImage band(bar.width(), drawn.height(), QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    QPainter bandPainter(&band);
    bandPainter.setRenderHints(painter->renderHints());
    bandPainter.setPen(painter->pen());
    bandPainter.setBrush(painter->brush());
    bandPainter.setFont(painter->font());
    bandPainter.setBackground(painter->background());
    bandPainter.setLayoutDirection(painter->layoutDirection());
    // Moves the first drawn row to the image's row 0. The option still describes the whole bar, so
    // gradients and handle are computed as for a full draw and the image's edges cut off the rest.
    bandPainter.translate(-bar.left(), -drawn.top());
    QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    // The painter must let go of the image before it is drawn from and moved into the kept list.
    bandPainter.end();
    painter->drawImage(drawn.topLeft(), band);
    // Only a whole band is kept.
    if (keeps) keptBands_[static_cast<size_t>(index)] = keep && drawn == area ? std::move(band) : QImage();
  }
}

void BandedScrollerStyle::setPaintRegion(const QWidget* widget, std::optional<QRegion> region) {
  // Without a region the widget is cleared too; a bar drawn in bands has a non-null widget, so the
  // comparison then fails and every band is drawn.
  paintWidget_ = region ? widget : nullptr;
  paintRegion_ = std::move(region);
}

}  // namespace wrenloft::platform
