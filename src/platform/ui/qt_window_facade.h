#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/window_facade.h"

namespace wrenloft::platform {

class Appearance;

// A top-level widget as a WindowFacade. Its event filter turns activation, move, resize, state
// and screen changes and close requests into WindowEvents; the cover is a child widget kept
// above the content.
//
// Placement: the whole frame, title bar included, stays inside the available area of its screen.
// A window that was never given a frame is centred there; a frame set (restored) is moved inside
// it. Both are settled again as the window manager frames the shown window, since only then is
// the title bar's height known: however late that comes, the window waits for it from the moment
// it is mapped, and stays until its frame has stood where it belongs for a moment.
class QtWindowFacade final : public QObject, public WindowFacade {
  Q_OBJECT

 public:
  QtWindowFacade(QWidget* window, const Appearance* appearance);
  ~QtWindowFacade() override;

  bool isFullScreen() const override;
  void toggleFullScreen() override;
  bool isZoomed() const override;
  WindowFrame frame() const override;
  void raise() override;
  void activate() override;

  void setTitle(const std::u16string& title) override;
  std::u16string title() const override;
  void setFrame(const WindowFrame& frame) override;
  WindowFrame minimumSize() const override;
  std::optional<WindowFrame> screenGeometry() const override;
  std::vector<WindowFrame> screens() const override;
  void zoom() override;
  void setWindowOpacity(double opacity) override;
  void setOpaque(bool opaque) override;
  void setContentOpaque(bool contentOpaque) override;
  void setBackground(std::optional<Color> color) override;
  void setCoverShown(bool shown) override;
  bool isDark() const override;

  ListenerId addListener(WindowEvents events) override { return listeners_.add(std::move(events)); }
  void removeListener(ListenerId id) override { listeners_.remove(id); }
  void setShouldClose(std::function<bool()> shouldClose) override { shouldClose_ = std::move(shouldClose); }

  QWidget* widget() const { return window_; }
  QWidget* cover() const { return cover_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Places the frame now, and again on the next few moves and resizes the window manager makes.
  void settlePlacement();
  void queuePlacement();
  // `beforeShown`: the window is about to be mapped, so a move is its first place rather than a
  // request that may land after the window manager framed it.
  void placeOnScreen(bool beforeShown = false);
  // Whether the window's surface has an alpha channel (before the window is made: will have).
  bool surfaceHasAlpha() const;
  void applySurface();

  QPointer<QWidget> window_;
  QPointer<QWidget> cover_;
  const Appearance* appearance_;
  WindowListeners listeners_;
  std::function<bool()> shouldClose_;
  bool screenHooked_ = false;
  bool opaque_ = true;
  bool contentOpaque_ = true;
  std::optional<Color> background_;
  // No frame was set: the window is centred.
  bool centres_ = true;
  int placementChecksLeft_ = 0;
  // How often, and how far apart, a mapped window looks for the frame it is given (2 s in all);
  // an unmapped one waits for its mapping instead, as the window manager frames it only then.
  static constexpr int kFramingChecks = 40;
  static constexpr int kFramingCheckInterval = 50;
  int framingChecksLeft_ = 0;
  // How many checks (as far apart) a placed frame stands still before the window is settled: a
  // window manager may give the frame's extents in steps.
  static constexpr int kStillChecks = 10;
  int stillChecksLeft_ = 0;
  bool settling() const { return placementChecksLeft_ > 0 || framingChecksLeft_ > 0 || stillChecksLeft_ > 0; }
  bool placementQueued_ = false;
};

}  // namespace wrenloft::platform
