#pragma once

#include <QProxyStyle>

namespace wrenloft::platform {

// Draws a tall scroll bar in bands of a few dozen rows, each into a small image first, then onto
// the widget. The pixels are the base style's own; what changes is how Qt's raster engine works
// them out: a fill taller than about a hundred rows is cut into pieces and handed to Qt's thread
// pool, and for a scroll bar's narrow gradient the hand-over costs several times the drawing (each
// Page Down repaints the whole bar). A band stays under that size and is drawn on this thread.
//
// Only the Fusion style is drawn this way: its scroll bar covers every pixel of its rectangle, so
// a band drawn alone and laid over the widget equals the bar drawn in place. Any other style, a
// painter with a transform and a high-density screen take the base style's own path.
class BandedScrollerStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  // Rows per band: under the raster engine's threshold for handing a fill to other threads.
  static constexpr int kBandRows = 90;

  // Null when the application's style is one this class does not know to be opaque.
  static BandedScrollerStyle* createForApplicationStyle(QObject* parent);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

  // Whether drawComplexControl draws this scroll bar in bands (the test's view of the choice).
  bool drawsInBands(ComplexControl control, const QStyleOptionComplex* option, const QPainter* painter,
                    const QWidget* widget) const;

 private:
  BandedScrollerStyle();
};

}  // namespace wrenloft::platform
