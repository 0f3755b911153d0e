#pragma once

namespace wrenloft {

// A pane the writing surface hosts that draws for the window's colour scheme. The surface hands
// every pane it makes the current scheme at once and again on every change, so a pane from a
// library the surface cannot name (the review tools, the browser) follows it by inheriting this
// beside its widget class:
//
//   class ReviewHostPane final : public QWidget, public DarkAppearancePane {
//     void setDarkAppearance(bool dark) override;
//   };
class DarkAppearancePane {
 public:
  virtual ~DarkAppearancePane() = default;
  // Draws light (false) or dark (true) from now on; called with the same value again is harmless.
  virtual void setDarkAppearance(bool dark) = 0;

 protected:
  DarkAppearancePane() = default;
  DarkAppearancePane(const DarkAppearancePane&) = default;
  DarkAppearancePane& operator=(const DarkAppearancePane&) = default;
};

}  // namespace wrenloft
