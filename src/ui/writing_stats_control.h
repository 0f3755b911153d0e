#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QFont>
#include <QWidget>

#include "platform/core/main_queue.h"
#include "ui/store_view_refresh.h"

namespace wrenloft {

namespace platform {
class Popover;
}

class StatisticRow;
class StyledButton;
class WrenloftStore;

// The word count of the bottom bar and the zen-mode display: the document's words, or the
// selected words while words are selected; pressing it opens a popover with the words, selected
// words, characters and reading time. The counts are the store's; a selection change redraws
// this control and nothing else of the bar.
class WritingStatsControl final : public QWidget {
 public:
  WritingStatsControl(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent = nullptr);
  ~WritingStatsControl() override;

  void setCompact(bool compact);
  bool isCompact() const { return compact_; }
  // The summary's type: the bar's text-button font unless its container gives another.
  void setLabelFont(const QFont& font);
  QFont labelFont() const;
  void setDarkAppearance(bool dark);

  StyledButton& button() const { return *button_; }
  QString summary() const;
  platform::Popover& popover() const { return *popover_; }
  int evaluations() const { return refresh_->evaluations(); }
  // How often the label's text was worked out (for tests of what a caret move costs).
  int summariesShown() const { return summariesShown_; }
  // Reads the store again now.
  void evaluateNow() { refresh_->evaluateNow(); }

 private:
  void evaluate();
  void showSummary();

  WrenloftStore& store_;
  platform::MainQueue& queue_;
  StyledButton* button_ = nullptr;
  platform::Popover* popover_ = nullptr;
  std::int64_t words_ = 0;
  std::int64_t selected_ = 0;
  bool compact_ = false;
  bool dark_ = false;
  int summariesShown_ = 0;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

// The statistics popover: words, selected words (while there are any), characters and reading
// time, following the store while it is open.
class WritingStatsPopover final : public QWidget {
 public:
  WritingStatsPopover(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent = nullptr);
  ~WritingStatsPopover() override;

  void setDarkAppearance(bool dark);
  // The rows shown, top first: label and value.
  std::vector<std::pair<QString, QString>> rows() const;

 private:
  void evaluate();

  WrenloftStore& store_;
  StatisticRow* words_ = nullptr;
  StatisticRow* selected_ = nullptr;
  StatisticRow* characters_ = nullptr;
  StatisticRow* readingTime_ = nullptr;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
