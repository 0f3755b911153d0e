#pragma once

#include <QWidget>

#include <memory>

#include "persistence/quick_capture.h"

class QAbstractButton;
class QLabel;

namespace wrenloft {

namespace platform {
class Appearance;
class Dialogs;
class Icons;
class ScrollView;
class TextView;
class UndoManager;
}  // namespace platform

class DestinationPlate;
class PlainCloseButton;
class StyledButton;

// The view inside the panel: header with the destination switch, the text area and the Send row.
// A fresh one is made for every show, so a draft never outlives its panel.
class QuickCaptureView final : public QWidget {
 public:
  QuickCaptureView(QuickCaptureActions actions, platform::Dialogs& dialogs, const platform::Icons& icons,
                   QWidget* parent = nullptr);
  ~QuickCaptureView() override;

  QuickCaptureDestination destination() const { return destination_; }
  void setDestination(QuickCaptureDestination destination);
  platform::TextView& textArea() const { return *text_; }
  QAbstractButton& sendButton() const;
  QAbstractButton& closeButton() const;
  QAbstractButton& destinationButton(QuickCaptureDestination destination) const;
  const QLabel& destinationLabel() const { return *destinationLabel_; }

  // Sends the draft unless it is blank; a capture that was added empties the draft.
  void send();
  // Closes at once when the draft is blank, else after the writer confirms the discard.
  void requestClose();
  // Draws its labels, controls and text in the light or dark look.
  void setDark(bool dark);
  bool isDark() const { return dark_; }

  // Takes the view out of service when the panel shows a fresh one: its actions are dropped, so
  // an answer to a question it still asks changes nothing, and it is deleted once no call of its
  // own is on the stack (at once when none is).
  void retire();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Marks a call that may run the event loop or the panel's actions; the view outlives it.
  class Busy;
  void draftChanged();

  int busy_ = 0;
  bool retired_ = false;
  QuickCaptureActions actions_;
  platform::Dialogs& dialogs_;
  const platform::Icons& icons_;
  bool dark_ = false;
  QuickCaptureDestination destination_ = QuickCaptureDestination::notes;
  std::unique_ptr<platform::UndoManager> undo_;
  platform::ScrollView* scroll_ = nullptr;
  platform::TextView* text_ = nullptr;
  QLabel* destinationLabel_ = nullptr;
  QLabel* symbol_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* hint_ = nullptr;
  DestinationPlate* plate_ = nullptr;
  StyledButton* editorButton_ = nullptr;
  StyledButton* notesButton_ = nullptr;
  PlainCloseButton* close_ = nullptr;
  StyledButton* send_ = nullptr;
};

// "Write Anywhere": a frameless tool window that floats above every window on every desktop,
// out of the taskbar and the window switcher, draggable by its background. X11 has no panel that
// takes the keyboard without activating its application, so it activates and hands the keyboard
// back to the program in front when it hides. Where the desktop composites, the window is larger
// than the panel by a margin in which it draws its own soft shadow; elsewhere the window is cut
// to the panel's rounded shape and a dark rim stands in for the shadow.
class QuickCapturePanelWindow final : public QWidget, public QuickCapturePanel {
 public:
  // Without an appearance the panel stays in the light look.
  QuickCapturePanelWindow(platform::Dialogs& dialogs, const platform::Icons& icons,
                          const platform::Appearance* appearance = nullptr);

  bool isVisible() const override { return QWidget::isVisible(); }
  void orderOut() override;
  void setAlpha(double alpha) override;
  void resetContent(QuickCaptureActions actions) override;
  void positionOnScreenUnderPointer() override;
  void orderFrontAndFocus() override;

  QuickCaptureView* view() const { return view_; }
  // The panel follows its appearance; this sets the look by hand.
  void setDark(bool dark);
  // With a shadow the window reaches kShadowMargin beyond the panel on every side. Each show
  // sets it from whether the desktop composites.
  void setShadowed(bool shadowed);
  bool isShadowed() const { return shadowMargin_ > 0; }
  // The panel's rounded rectangle in the window.
  QRect panelRect() const;

  static constexpr int kShadowMargin = 28;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  platform::Dialogs& dialogs_;
  const platform::Icons& icons_;
  bool dark_ = false;
  int shadowMargin_ = 0;
  QuickCaptureView* view_ = nullptr;
};

}  // namespace wrenloft
