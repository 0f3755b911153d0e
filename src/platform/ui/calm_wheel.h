#pragma once

#include <QObject>

class QWidget;

namespace wrenloft::platform {

// Keeps value controls (sliders, spin boxes, pop-ups) from changing under a wheel that only
// passes over them: until a control holds the keyboard focus, its wheel events go to the page
// around it, which scrolls, and the wheel never hands the control the focus. Owned by the
// widget it was made for; covers the controls inside it at the time `calmControlsIn` is called.
class CalmWheel final : public QObject {
 public:
  explicit CalmWheel(QWidget* owner);

  // Applies the rule to every slider, spin box and pop-up inside `root` (scroll bars excepted).
  void calmControlsIn(QWidget* root);
  // True for the kinds of control the rule covers.
  static bool isValueControl(const QWidget* widget);

  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace wrenloft::platform
