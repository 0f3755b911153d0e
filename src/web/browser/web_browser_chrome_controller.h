#pragma once

#include "platform/core/observable.h"
#include "platform/core/observation_registrar.h"

namespace wrenloft {

// Decides when the browser pane's controls fold into a slim handle while a page is scrolled
// down, and when they come back: downward scrolling summed to 24 points collapses them, upward
// scrolling summed to 4 points shows them again; a pause of more than 0.75 seconds or a change of
// direction starts the sum afresh. Main thread only; the pane feeds it the page view's wheels.
class WebBrowserChromeController {
 public:
  static constexpr double kCollapseDistance = 24;
  static constexpr double kShowDistance = 4;
  static constexpr double kRestartGap = 0.75;
  // Wheels without precise deltas: lines of scrolling to points.
  static constexpr double kCoarseFactor = 10;

  platform::ObservationRegistrar& registrar() { return registrar_; }

  bool isCollapsed() const { return isCollapsed_.get(); }
  bool isEnabled() const { return isEnabled_.get(); }
  bool isEditingControls() const { return isEditingControls_.get(); }

  // Off shows the controls and stops all collapsing.
  void setEnabled(bool enabled);
  // While editing, scrolling is ignored; starting to edit shows the controls.
  void setEditingControls(bool editing);
  void showControls();

  // One wheel over the page: `dy` negative scrolls toward the end of the page; `time` in seconds
  // of the event clock.
  void applyScroll(double dy, double dx, double time);

  double accumulated() const { return accumulated_; }

 private:
  platform::ObservationRegistrar registrar_;
  platform::Observable<bool> isCollapsed_{registrar_, "isCollapsed", false};
  platform::Observable<bool> isEnabled_{registrar_, "isEnabled", true};
  platform::Observable<bool> isEditingControls_{registrar_, "isEditingControls", false};
  double accumulated_ = 0;
  double direction_ = 0;
  double lastTimestamp_ = 0;
};

}  // namespace wrenloft
