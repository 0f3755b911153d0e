#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/binding.h"
#include "platform/ui/store_qt_bridge.h"

namespace wrenloft::platform {

// A panel that floats above the control it belongs to, as a popup window: a click outside it or
// Escape closes it. The content is made each time it opens, so it starts afresh. Closing by
// itself is reported through `dismissed`; taking it down through setPresented(false) reports
// nothing, so a model flag that closed it is never written back.
class Popover final : public QObject {
 public:
  using ContentFactory = std::function<QWidget*(QWidget* parent)>;
  // The arrow between the panel's body and the anchor: as tall as the body stands clear of the
  // anchor, so its tip meets the anchor's edge.
  static constexpr int kArrowGap = 6;
  static constexpr int kArrowWidth = 14;

  // `width`: the panel's fixed width; its height follows the content.
  Popover(QWidget* anchor, ContentFactory content, int width);
  ~Popover() override;

  void setPresented(bool presented);
  void toggle() { setPresented(!isPresented()); }
  bool isPresented() const { return panel_ != nullptr; }
  // The shown panel and its content; none while closed.
  QWidget* panel() const { return panel_; }
  QWidget* content() const { return content_; }
  void setDark(bool dark);

  // Runs after the panel closed by itself (a click outside it, Escape, the window going away).
  // However it closes, the keyboard goes back to the widget that had it when the panel opened,
  // or to the writer's work when that was a menu bar.
  std::function<void()> dismissed;

  // Where the panel goes for an anchor rectangle (global coordinates) within a screen's
  // available area: centred above the anchor, kept on the screen, below it when there is no room
  // above.
  static QRect placement(const QRect& anchor, QSize panel, const QRect& available);
  // The tip of the shown panel's arrow (global coordinates): on the anchor's centre line, at its
  // top edge, or at its bottom edge when the panel opened below it; none while closed.
  std::optional<QPoint> arrowTip() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRect placementFor(QSize panel) const;
  void placePanel();
  void present();
  void dismiss();
  void panelClosed(QWidget* panel);
  // On the next turn, once the window system has given its window back the activation.
  void restoreFocus();
  // Where the keyboard goes back when the panel closes: the widget that has it in the anchor's
  // window, unless that is a menu bar left in its keyboard mode; then where the writer was
  // working before the menu took it, else where the window puts the keys by default.
  QWidget* focusToRestore() const;

  QWidget* anchor_;
  ContentFactory factory_;
  int width_;
  bool dark_ = false;
  QPointer<QWidget> panel_;
  QPointer<QWidget> content_;
  QPointer<QWidget> focusBefore_;
  // The last widget of the anchor's window outside its menu bar that had the keyboard.
  QPointer<QWidget> workFocus_;
};

// Ties a popover two-way to a model flag: it is shown while the flag reads true and taken down
// when it reads false; closing by itself writes false.
void bindPresented(StoreQtBridge& bridge, Popover& popover, Binding<bool> isPresented);

}  // namespace wrenloft::platform
