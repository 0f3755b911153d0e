#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "platform/ui/accessible_roles.h"

namespace wrenloft {

// One drag of a side column's edge. Every step starts from the width captured when the drag
// began and the whole translation since, so a bound reached on the way is left as soon as the
// pointer comes back. A movement under one point does not start a drag.
class PaneResizeDrag {
 public:
  // `growsToTheRight`: a handle on a left column's right edge; otherwise a right column's left
  // edge, which grows when dragged to the left.
  PaneResizeDrag(bool growsToTheRight, double minWidth, double maxWidth)
      : growsToTheRight_(growsToTheRight), minWidth_(minWidth), maxWidth_(maxWidth) {}

  // The width to write for a translation `dx` (points, positive to the right), or none while
  // the pointer has not yet moved a point. `currentWidth` is read on the first step only.
  std::optional<double> change(double dx, const std::function<double()>& currentWidth);
  void end() { startWidth_.reset(); }
  bool isDragging() const { return startWidth_.has_value(); }
  bool growsToTheRight() const { return growsToTheRight_; }
  double minWidth() const { return minWidth_; }
  double maxWidth() const { return maxWidth_; }

  // The bounds applied to a candidate: the minimum first, then the maximum, which wins when the
  // minimum is above it.
  static double bounded(double candidate, double minWidth, double maxWidth);

 private:
  bool growsToTheRight_;
  double minWidth_;
  double maxWidth_;
  std::optional<double> startWidth_;
};

// The 8-point strip with a 1-point hairline on a side column's edge that drags its width. The
// drag is measured from the pointer's global position at the press, so the handle moving with
// the column does not feed back into the measurement. Tab reaches it too: the arrow keys move
// the edge by kKeyStep (Page Up and Page Down by five steps, Home and End to the bounds), and
// assistive technology reads and sets the column's width as a slider's value.
class PaneResizeHandle final : public QWidget, public platform::AccessibleValue {
 public:
  static constexpr int kWidth = 8;
  static constexpr double kKeyStep = 10;
  PaneResizeHandle(bool growsToTheRight, double minWidth, double maxWidth, std::function<double()> getWidth,
                   std::function<void(double)> setWidth, const QString& helpText = {}, QWidget* parent = nullptr);

  void setDarkAppearance(bool dark);

  double accessibleValue() const override { return getWidth_(); }
  double accessibleMinimum() const override { return drag_.minWidth(); }
  double accessibleMaximum() const override { return drag_.maxWidth(); }
  double accessibleStep() const override { return kKeyStep; }
  void setAccessibleValue(double width) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PaneResizeDrag drag_;
  std::function<double()> getWidth_;
  std::function<void(double)> setWidth_;
  std::optional<double> pressX_;
  bool dark_ = false;
};

}  // namespace wrenloft
