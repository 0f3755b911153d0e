#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QRegion>

#include <optional>
#include <vector>

class QStyleOptionSlider;

namespace wrenloft::platform {

// Draws a tall scroll bar in bands of a few dozen rows, each into a small image first, then onto
// the widget. The pixels are the base style's own; what changes is how Qt's raster engine works
// them out: a fill taller than about a hundred rows is cut into pieces and handed to Qt's thread
// pool, and for a scroll bar's narrow gradient the hand-over costs several times the drawing (a
// window's repaint draws the whole bar). A band stays under that size and is drawn on this thread.
//
// Only the Fusion style is drawn this way: its scroll bar covers every pixel of its rectangle, so
// a band drawn alone and laid over the widget equals the bar drawn in place. Any other style, a
// painter with a transform and a high-density screen take the base style's own path.
//
// A page scroll moves only the handle (and, as paragraphs replace their estimated heights, resizes
// it with the scroll range), so the bands the handle does not reach are kept and laid again while
// nothing else about the bar changed: its size, state, palette, whether it sits at an end or has
// no range, the painter's state and the widget. Only the bands under the handle, before and after,
// are drawn again.
class BandedScrollerStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  // Rows per band: under the raster engine's threshold for handing a fill to other threads.
  static constexpr int kBandRows = 90;

  // Null when the application's style is one this class does not know to be opaque.
  static BandedScrollerStyle* createForApplicationStyle(QObject* parent);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

  // Rows around the handle's rectangle whose band is always drawn again: the base style's outline
  // and shade of the handle stay inside its rectangle, this keeps a margin.
  static constexpr int kHandleMargin = 3;

  // Whether drawComplexControl draws this scroll bar in bands (the test's view of the choice).
  bool drawsInBands(ComplexControl control, const QStyleOptionComplex* option, const QPainter* painter,
                    const QWidget* widget) const;

  // How many bands the last draws took from the kept ones (the test's view of the reuse).
  int reusedBands() const { return reusedBands_; }

  // The region a paint of `widget` is about to cover, in the widget's coordinates, or none once it
  // is done: bands outside it are not drawn, and one that is not kept is drawn only over its rows
  // inside it (a page scroll repaints only the rows around the handle, where it was and where it
  // went). Without one, every band is drawn.
  void setPaintRegion(const QWidget* widget, std::optional<QRegion> region);

 private:
  // Everything a band away from the handle is drawn from, except the handle's position and length.
  struct BandKey {
    const QWidget* widget = nullptr;
    QRect rect;
    int state = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPalette palette;
    int subControls = 0;
    int activeSubControls = 0;
    Qt::Orientation orientation = Qt::Vertical;
    int tickPosition = 0;
    int tickInterval = 0;
    bool upsideDown = false;
    bool atMinimum = false;
    bool atMaximum = false;
    bool noRange = false;
    int renderHints = 0;
    Qt::LayoutDirection painterDirection = Qt::LeftToRight;
    QPen pen;
    QBrush brush;
    QBrush background;
    QFont font;
    bool operator==(const BandKey&) const = default;
  };

  BandedScrollerStyle();
  bool keepsBands(const QStyleOptionComplex* option, const QWidget* widget) const;
  static BandKey keyOf(const QStyleOptionSlider& option, const QPainter& painter, const QWidget* widget);

  mutable BandKey keptKey_;
  mutable std::vector<QImage> keptBands_;  // a null image where no band is kept
  mutable int reusedBands_ = 0;
  const QWidget* paintWidget_ = nullptr;
  std::optional<QRegion> paintRegion_;
};

}  // namespace wrenloft::platform
