#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "model/writing_review_types.h"
#include "platform/text/color.h"
#include "ui/dark_appearance_pane.h"
#include "ui/review_option_titles.h"

// The two selection controls of the review panes, both a strip of equal-width tabs on a small
// frosted plate: the tool tab bar at the top of the review pane and the generic segmented
// control. Both are pure views: they report a choice through their callback, also when the choice
// is the one already selected (the owner decides what a repeated choice does), and show
// whatever selection they are given.
namespace wrenloft {

// How a tool presents itself on its tab and in the breadcrumb.
struct WritingReviewToolPresentation {
  QString title;   // shown verbatim: "Repeats", "Flow", "Proofread", "Splits"
  std::string symbol;
  platform::Color tint;
};
WritingReviewToolPresentation writingReviewToolPresentation(WritingReviewTool tool);

// The badge of a tool's tab: its count in decimal while above 0, none otherwise.
std::optional<QString> writingReviewTabBadge(const std::map<WritingReviewTool, std::int64_t>& counts,
                                             WritingReviewTool tool);

// One tab of the tool tab bar.
class WritingReviewToolTab final : public QAbstractButton {
 public:
  WritingReviewToolTab(WritingReviewTool tool, QWidget* parent);
  WritingReviewTool tool() const { return tool_; }
  bool isSelected() const { return selected_; }
  const std::optional<QString>& badge() const { return badge_; }
  void setState(bool selected, std::optional<QString> badge, bool dark);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WritingReviewTool tool_;
  WritingReviewToolPresentation look_;
  bool selected_ = false;
  std::optional<QString> badge_;
  bool dark_ = false;
};

// The tool tabs in display order; a tab is drawn selected when its tool is the selection.
class WritingReviewToolTabBar final : public QWidget, public DarkAppearancePane {
 public:
  WritingReviewToolTabBar(std::vector<WritingReviewTool> tools, std::function<void(WritingReviewTool)> choose,
                          QWidget* parent = nullptr);
  void setSelection(WritingReviewTool selection);
  void setActionableCounts(std::map<WritingReviewTool, std::int64_t> counts);
  const std::vector<WritingReviewToolTab*>& tabs() const { return tabs_; }
  void setDarkAppearance(bool dark) override;

  static constexpr int kPlatePadding = 4;
  // The plate's shadow lies this far below it.
  static constexpr int kShadowOffset = 2;
  static constexpr double kCornerRadius = 8;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshTabs();

  std::vector<WritingReviewToolTab*> tabs_;
  std::optional<WritingReviewTool> selection_;
  std::map<WritingReviewTool, std::int64_t> counts_;
  bool dark_ = false;
};

// One segment of the segmented control.
class WritingReviewSegment final : public QAbstractButton {
 public:
  WritingReviewSegment(const QString& title, bool compact, QWidget* parent);
  bool isSelected() const { return selected_; }
  void setState(bool selected, bool dark);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The title's pixel size after shrinking to fit the width: never below 0.82 of the normal
  // size; what still does not fit is cut.
  double fittedFontSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool compact_;
  bool selected_ = false;
  bool dark_ = false;
};

// A segmented control over positions 0..n-1. `isSelected` answers for each position (a
// selection outside the items selects none); `choose` receives the clicked position.
class WritingReviewSegmentedControl final : public QWidget, public DarkAppearancePane {
 public:
  WritingReviewSegmentedControl(const QStringList& titles, bool compact, std::function<bool(int)> isSelected,
                                std::function<void(int)> choose, QWidget* parent = nullptr);
  // Redraws the segments from `isSelected` (after the selection changed).
  void refresh();
  const std::vector<WritingReviewSegment*>& segments() const { return segments_; }
  void setDarkAppearance(bool dark) override;

  static constexpr double kCornerRadius = 8;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<WritingReviewSegment*> segments_;
  std::function<bool(int)> isSelected_;
  bool dark_ = false;
};

// A segmented control bound to a selection of items, each titled by `title`.
template <class Item>
WritingReviewSegmentedControl* makeWritingReviewSegmentedControl(WritingReviewSegmentSelection<Item> selection,
                                                                 const std::function<QString(const Item&)>& title,
                                                                 bool compact, QWidget* parent) {
  QStringList titles;
  for (const Item& item : selection.items) titles << title(item);
  auto shared = std::make_shared<WritingReviewSegmentSelection<Item>>(std::move(selection));
  return new WritingReviewSegmentedControl(
      titles, compact, [shared](int i) { return shared->isSelected(shared->items[std::size_t(i)]); },
      [shared](int i) { shared->selectItem(shared->items[std::size_t(i)]); }, parent);
}

}  // namespace wrenloft
