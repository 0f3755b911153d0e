#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "ui/bottom_bar_services.h"
#include "ui/bottom_bar_text.h"
#include "ui/store_view_refresh.h"
#include "ui/writer_surface.h"

class QHBoxLayout;

namespace wrenloft {

namespace platform {
class Popover;
}

class BarDivider;
class FindPopover;
class MarkdownFormattingBar;
class StatusLine;
class StyledButton;
class WritingStatsControl;
class WritingTimerControl;
class WrenloftStore;

// The strip under the editor: the Markdown formatting bar, the find button with its popover, the
// writing timer, the store's status line, and the pane and mode buttons ending with the word
// count. It measures its own
// width and hands its children their compact forms below fixed widths, or where their full labels
// would not show whole. It keeps no state: each
// control reads the store and acts through it, and each redraws only for what it shows.
class WriterBottomBar final : public QWidget {
 public:
  static constexpr int kHeight = 38;
  static constexpr int kFindPopoverWidth = 300;

  // The buttons of the trailing group, in order.
  enum class Button { zen, notes, writingReview, preview, browser, ambientFocus, appearance, settings };
  static constexpr std::size_t kButtonCount = 8;

  WriterBottomBar(WrenloftStore& store, BottomBarServices services, QWidget* parent = nullptr);
  ~WriterBottomBar() override;

  // The effective colour scheme, after the application's appearance setting.
  void setDarkAppearance(bool dark);

  const BottomBarWidthClasses& widthClasses() const { return classes_; }
  QHBoxLayout& row() const { return *row_; }
  QHBoxLayout& trailingGroup() const { return *trailing_; }
  MarkdownFormattingBar& formattingBar() const { return *formatting_; }
  StyledButton& findButton() const { return *find_; }
  platform::Popover& findPopover() const { return *findPopover_; }
  // The find panel while its popover is open.
  FindPopover* findPanel() const;
  WritingTimerControl& timer() const { return *timer_; }
  WritingStatsControl& statistics() const { return *stats_; }
  StatusLine& statusLine() const { return *status_; }
  StyledButton& button(Button which) const { return *buttons_[static_cast<std::size_t>(which)]; }
  // How often the bar's own flags were read (its children count their own).
  int evaluations() const { return refresh_->evaluations(); }
  // Reads the store again now: the bar's flags, the timer and the word count.
  void evaluateNow();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void evaluate();
  void press(Button which);
  void pressFind();
  void applyWidthClasses();
  // Fits the formatting bar and the timer to the room the other controls leave.
  void fitForms();
  bool confirmReplaceAll(std::int64_t matchCount);

  WrenloftStore& store_;
  BottomBarServices services_;
  BottomBarWidthClasses classes_;
  QHBoxLayout* row_ = nullptr;
  QHBoxLayout* trailing_ = nullptr;
  MarkdownFormattingBar* formatting_ = nullptr;
  BarDivider* divider_ = nullptr;
  StyledButton* find_ = nullptr;
  platform::Popover* findPopover_ = nullptr;
  WritingTimerControl* timer_ = nullptr;
  WritingStatsControl* stats_ = nullptr;
  StatusLine* status_ = nullptr;
  std::array<StyledButton*, kButtonCount> buttons_{};
  bool dark_ = false;
  bool askingReplaceAll_ = false;
  bool classesApplied_ = false;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

// The writer surface's bottom-bar slot; `services` must outlive every bar it makes.
WriterSurface::PaneFactory makeBottomBarFactory(BottomBarServices services);

}  // namespace wrenloft
