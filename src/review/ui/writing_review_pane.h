#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "model/writing_review_types.h"
#include "platform/core/main_queue.h"
#include "review/ui/review_look.h"
#include "ui/dark_appearance_pane.h"
#include "ui/store_view_refresh.h"

namespace wrenloft {

class WrenloftStore;
class WritingReviewBreadcrumb;
class WritingReviewToolTabBar;

// Makes the pane of one review tool for the store, owned by `parent`; the pane keeps itself
// current. A tool pane draws no title bar or breadcrumb of its own (the host draws them) and, to
// follow the window's look, implements DarkAppearancePane: the host hands it the look when it is
// made and on every change.
using WritingReviewToolPaneMaker = std::function<QWidget*(WrenloftStore& store, QWidget* parent)>;

// One maker per tool; a tool without one shows a stand-in naming it.
using WritingReviewToolPaneMakers = std::map<WritingReviewTool, WritingReviewToolPaneMaker>;

// The writing-review column beside the editor: the tool tab bar (the Repeats tab alone), the
// breadcrumb naming the heading above the cursor, and the pane of the active tool, all over the
// frosted backdrop. It keeps no state: each evaluation reads the active tool, the tab counts, the
// Splits refresh flag, the selection and the editor text, and a change of the active tool makes
// that tool's pane afresh, so its view state starts again.
class WritingReviewPane final : public QWidget, public DarkAppearancePane {
 public:
  WritingReviewPane(WrenloftStore& store, platform::MainQueue& queue, WritingReviewToolPaneMakers makers,
                    QWidget* parent = nullptr);
  ~WritingReviewPane() override;

  void setDarkAppearance(bool dark) override;
  bool isDark() const { return dark_; }

  WritingReviewToolTabBar* tabBar() const { return tabBar_; }
  WritingReviewBreadcrumb* breadcrumb() const { return breadcrumb_; }
  // The pane of the tool shown, and which tool that is.
  QWidget* toolPane() const { return toolPane_; }
  std::optional<WritingReviewTool> shownTool() const { return shownTool_; }
  int evaluations() const { return refresh_ ? refresh_->evaluations() : 0; }
  void evaluateNow();

  // The tabs the pane lists, in order.
  static const std::vector<WritingReviewTool>& listedTools();
  // The breadcrumb's status: "Checking..." while Splits is active and refreshing, none otherwise.
  static std::optional<QString> statusTextFor(WritingReviewTool active, bool lineEditRefreshing);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Inputs {
    WritingReviewTool tool = WritingReviewTool::repeats;
    std::map<WritingReviewTool, std::int64_t> counts;
    bool lineEditRefreshing = false;
    QString heading;
  };
  void read();
  void apply();
  void showTool(WritingReviewTool tool);

  WrenloftStore& store_;
  WritingReviewToolPaneMakers makers_;
  Inputs inputs_;
  WritingReviewToolTabBar* tabBar_ = nullptr;
  WritingReviewBreadcrumb* breadcrumb_ = nullptr;
  QWidget* toolPane_ = nullptr;
  std::optional<WritingReviewTool> shownTool_;
  bool dark_ = false;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

// The pane shown for a tool whose own pane is not part of this window yet: the backdrop and the
// tool's name.
class WritingReviewToolStandIn final : public ReviewLookWidget {
 public:
  WritingReviewToolStandIn(WritingReviewTool tool, QWidget* parent = nullptr);
  WritingReviewTool tool() const { return tool_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WritingReviewTool tool_;
};

}  // namespace wrenloft
