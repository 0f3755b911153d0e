#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/main_queue.h"
#include "platform/core/work_item.h"
#include "platform/ui/window_facade.h"

namespace wrenloft {

// What the window's look is made of, as the root view takes it from the store.
struct WindowTitleInputs {
  std::u16string title;
  bool usesWindowTransparency = true;
  double windowOpacity = 0.88;
  bool isZenModeEnabled = false;
  bool isReadyForDisplay = true;
  // A background image behind the text may be translucent, and then the desktop shows through a
  // translucent window there; all the rest of the content is opaque.
  bool hasEditorBackgroundImage = false;
  bool operator==(const WindowTitleInputs&) const = default;
};

// The window's look for a set of inputs. Until the window is ready a paper-coloured cover hides
// the content; opacity serves translucency only, so a covered window is opaque.
struct WindowLook {
  bool coverShown = false;
  double opacity = 1;
  bool opaque = true;
  // None: clear.
  std::optional<platform::Color> background;
  bool operator==(const WindowLook&) const = default;
};

// Solid in zen mode, in full screen, with transparency off or an opacity of at least 0.999.
bool isWindowSolid(const WindowTitleInputs& inputs, bool isFullScreen);
WindowLook windowLook(const WindowTitleInputs& inputs, bool isFullScreen, bool isDark);

// Keeps a window's title, cover, opacity and background in step with the inputs, and again
// after each key, resize, screen and full-screen change of the window, when the window system
// may have reset them.
class WindowTitleHider : public std::enable_shared_from_this<WindowTitleHider> {
 public:
  // The cover is lifted this long after attaching even if the window never becomes ready.
  static constexpr platform::Seconds kRevealFailSafe = 9.0;
  // The delayed runs after a window event, counted from the event (0 is the next turn).
  static constexpr platform::Seconds kReapplyDelays[] = {0, 0.15, 0.6, 1.2};

  explicit WindowTitleHider(platform::MainQueue& queue) : queue_(queue) {}
  ~WindowTitleHider();
  WindowTitleHider(const WindowTitleHider&) = delete;
  WindowTitleHider& operator=(const WindowTitleHider&) = delete;

  // Registers for the window's events (dropping those of the previous one) and applies the look.
  void observeWindow(std::shared_ptr<platform::WindowFacade> window);
  // New inputs apply once, without delayed runs.
  void update(WindowTitleInputs inputs);
  void applyWindowAppearance();
  // Now, then on the next turn and after 0.15, 0.6 and 1.2 seconds.
  void reapplyWindowTransparency();

  const WindowTitleInputs& inputs() const { return inputs_; }
  bool hasRevealFailSafeElapsed() const { return failSafeElapsed_; }

 private:
  void dropWindow();

  platform::MainQueue& queue_;
  WindowTitleInputs inputs_;
  std::weak_ptr<platform::WindowFacade> window_;
  platform::WindowFacade::ListenerId listener_ = 0;
  platform::WorkItemHandle failSafe_;
  bool failSafeElapsed_ = false;
};

}  // namespace wrenloft
