#pragma once

#include <memory>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "platform/text/undo_manager.h"
#include "ui/store_view_refresh.h"

class QLabel;

namespace wrenloft {

namespace platform {
class ScrollView;
class TextView;
}  // namespace platform

class StyledButton;
class WrenloftStore;

// The notes of the open document on the left of the writing window: a header with the title,
// the text size buttons and the close button over a plain-text editor whose every edit hands
// the whole notes text to the store. The editor keeps line breaks and no-break spaces exactly
// as typed. It takes the keyboard focus on the main queue's next turn after the pane opens.
class NotesPane final : public QWidget {
 public:
  static constexpr double kMinimumFontSize = 11;
  static constexpr double kMaximumFontSize = 32;

  NotesPane(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent = nullptr);
  ~NotesPane() override;

  // The text size a step of `delta` points gives, kept inside 11...32.
  static double steppedFontSize(double current, double delta);

  void setDarkAppearance(bool dark);
  platform::TextView& editor() const { return *editor_; }
  StyledButton& smallerButton() const { return *smaller_; }
  StyledButton& largerButton() const { return *larger_; }
  StyledButton& closeButton() const { return *close_; }
  QLabel& titleSymbol() const { return *symbol_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void evaluate();
  void stepFontSize(double delta);

  WrenloftStore& store_;
  platform::UndoManager undo_;
  QLabel* symbol_ = nullptr;
  QLabel* title_ = nullptr;
  StyledButton* smaller_ = nullptr;
  StyledButton* larger_ = nullptr;
  StyledButton* close_ = nullptr;
  platform::ScrollView* scroll_ = nullptr;
  platform::TextView* editor_ = nullptr;
  std::unique_ptr<StoreViewRefresh> refresh_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool applyingStoreText_ = false;
  bool dark_ = false;
};

}  // namespace wrenloft
