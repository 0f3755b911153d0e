/*
 * Builds the writing-review column and keeps it in step with the store. The refresher drives two
 * steps: read() copies the pane's inputs out of the store, and apply() pushes them into the tab
 * bar and breadcrumb, replacing the tool pane only when the active tool differs from the one
 * shown. Picking a tab just tells the store, so the switch happens when a later evaluation reads
 * the new tool. The dark look travels apart from this, handed down by setDarkAppearance().
 */
#include "review/ui/writing_review_pane.h"

#include <utility>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "review/ui/review_controls.h"
#include "review/ui/review_look.h"
#include "review/ui/writing_review_breadcrumb.h"
#include "store/wrenloft_store.h"

namespace wrenloft {

namespace {

// The pane's margins: the tab bar sits 42 below the top, everything 14 from the sides.
constexpr int kSideMargin = 14;
constexpr int kTopMargin = 42;
constexpr int kSpacing = 12;

}  // namespace

// Limits the tabs alone: showTool() also accepts a tool outside this list, such as lineEdit.
const std::vector<WritingReviewTool>& WritingReviewPane::listedTools() {
  static const std::vector<WritingReviewTool> tools{WritingReviewTool::repeats};
  return tools;
}

std::optional<QString> WritingReviewPane::statusTextFor(WritingReviewTool active, bool lineEditRefreshing) {
  if (active == WritingReviewTool::lineEdit && lineEditRefreshing) return QStringLiteral("Checking...");
  return std::nullopt;
}

WritingReviewPane::WritingReviewPane(WrenloftStore& store, platform::MainQueue& queue,
                                     WritingReviewToolPaneMakers makers, QWidget* parent)
    : QWidget(parent), store_(store), makers_(std::move(makers)) {
  // Qt no longer clears the background with this attribute, so paintEvent() must cover the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, kTopMargin, 0, 0);
  column->setSpacing(kSpacing);
  // The tab callback holds the store's address, so the store must outlive the tab bar.
  WrenloftStore* s = &store_;
  tabBar_ = new WritingReviewToolTabBar(
      listedTools(), [s](WritingReviewTool tool) { s->showWritingReviewTool(tool, /*userInitiated=*/true); }, this);
  auto* tabRow = new QHBoxLayout();
  tabRow->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
  tabRow->addWidget(tabBar_);
  column->addLayout(tabRow);
  breadcrumb_ = new WritingReviewBreadcrumb(this);
  auto* crumbRow = new QHBoxLayout();
  crumbRow->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
  crumbRow->addWidget(breadcrumb_);
  column->addLayout(crumbRow);
  // Comes after the tab bar and breadcrumb are made, because apply() dereferences both.
  refresh_ = std::make_unique<StoreViewRefresh>(store_.registrar(), queue, [this] { read(); }, [this] { apply(); });
  refresh_->evaluateNow();
}

// The refresher's callbacks capture `this`, so it goes first, while the members and child widgets
// they use still exist.
WritingReviewPane::~WritingReviewPane() { refresh_.reset(); }

void WritingReviewPane::evaluateNow() { refresh_->evaluateNow(); }

// Every read of the store the pane depends on happens here. The editor text is read in place:
// the live or staged body without observation, the document only when neither is there.
void WritingReviewPane::read() {
  Inputs in;
  in.tool = store_.activeWritingReviewTool();
  in.counts = store_.writingToolActionableCounts.get();
  in.lineEditRefreshing = store_.showsLineEditRefreshIndicator.get();
  const std::int64_t location = store_.editorSelection.get().location;
  in.heading = writingReviewBreadcrumbText(store_.currentEditorBody(), location);
  inputs_ = std::move(in);
}

void WritingReviewPane::apply() {
  tabBar_->setSelection(inputs_.tool);
  tabBar_->setActionableCounts(inputs_.counts);
  breadcrumb_->setContent(inputs_.heading, statusTextFor(inputs_.tool, inputs_.lineEditRefreshing),
                          writingReviewToolPresentation(inputs_.tool).tint);
  // shownTool_ starts empty, so the first evaluation makes a pane whichever tool is active.
  if (shownTool_ != inputs_.tool) showTool(inputs_.tool);
}

void WritingReviewPane::showTool(WritingReviewTool tool) {
  // The exchange clears the pointer before the old pane is destroyed, so toolPane_ never points at
  // a dying widget.
  delete std::exchange(toolPane_, nullptr);
  shownTool_ = tool;
  const auto maker = makers_.find(tool);
  if (maker != makers_.end() && maker->second) toolPane_ = maker->second(store_, this);
  if (!toolPane_) toolPane_ = new WritingReviewToolStandIn(tool, this);
  if (auto* follower = dynamic_cast<DarkAppearancePane*>(toolPane_)) follower->setDarkAppearance(dark_);
  static_cast<QVBoxLayout*>(layout())->addWidget(toolPane_, 1);
  // A child made after its parent is on screen starts out hidden, so a swapped-in pane needs
  // showing.
  toolPane_->show();
}

// The look is also stored, because showTool() hands it to panes made later.
void WritingReviewPane::setDarkAppearance(bool dark) {
  dark_ = dark;
  tabBar_->setDarkAppearance(dark);
  breadcrumb_->setDarkAppearance(dark);
  if (auto* follower = dynamic_cast<DarkAppearancePane*>(toolPane_)) follower->setDarkAppearance(dark);
  update();
}

void WritingReviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintFrostedBackdrop(painter, QRectF(rect()), dark_);
}

WritingReviewToolStandIn::WritingReviewToolStandIn(WritingReviewTool tool, QWidget* parent)
    : ReviewLookWidget(parent), tool_(tool) {}

void WritingReviewToolStandIn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(reviewFont(13, kMedium));
  painter.setPen(reviewSecondary(dark_));
  painter.drawText(QRectF(rect()).adjusted(kSideMargin, 0, -kSideMargin, 0), Qt::AlignCenter | Qt::TextWordWrap,
                   writingReviewToolPresentation(tool_).title);
}

}  // namespace wrenloft
