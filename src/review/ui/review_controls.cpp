/*
 * Paints and runs two choosers, a bar of tool tabs and a segmented control. In both, a container
 * creates its buttons, passes their clicks to a callback and pushes the selected state and
 * appearance down through setState. They differ in where the selection lives: the tab bar stores
 * it along with the counts behind the badges, while the segmented control asks its isSelected
 * callback on each refresh. A click alone moves no selection, so the owner has to answer it with
 * setSelection or refresh.
 */
#include "review/ui/review_controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

#include "platform/ui/accessible_roles.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "review/ui/review_look.h"
#include "ui/button_styles.h"

namespace wrenloft {

namespace tc = platform::ThemeColors;

WritingReviewToolPresentation writingReviewToolPresentation(WritingReviewTool tool) {
  switch (tool) {
    case WritingReviewTool::repeats: return {QStringLiteral("Repeats"), "arrow.triangle.2.circlepath", tc::reviewSlate()};
    case WritingReviewTool::punctuation: return {QStringLiteral("Flow"), "textformat", tc::reviewTeal()};
    case WritingReviewTool::fix: return {QStringLiteral("Proofread"), "sparkles", tc::reviewGreen()};
    case WritingReviewTool::lineEdit: return {QStringLiteral("Splits"), "pencil.and.scribble", tc::reviewPurple()};
  }
  return {};
}

std::optional<QString> writingReviewTabBadge(const std::map<WritingReviewTool, std::int64_t>& counts,
                                             WritingReviewTool tool) {
  const auto found = counts.find(tool);
  // A missing count and a count of zero look the same: no badge.
  if (found == counts.end() || found->second <= 0) return std::nullopt;
  return QString::number(found->second);
}

namespace {

// Tab metrics: the icon's frame, the spacing in the label and the badge's padding.
constexpr int kTabVerticalPadding = 7;
constexpr int kTabIconFrame = 19;
constexpr int kTabSpacing = 6;
constexpr int kBadgeHorizontalPadding = 5;
constexpr int kBadgeVerticalPadding = 2;

QFont tabTitleFont(bool selected) { return reviewFont(13, selected ? kSemibold : kMedium); }
QFont tabBadgeFont() { return reviewMonospacedFont(10, kBold); }

// Measures icon, title and badge side by side, as paintEvent lays them out, so a change to one has
// to be made in both. A title of 50 and a badge text of 14 give 19 + 6 + 50 + 6 + 14 + 2 * 5 =
// 105.
int tabContentWidth(const QString& title, bool selected, const std::optional<QString>& badge) {
  int width = kTabIconFrame + kTabSpacing + QFontMetrics(tabTitleFont(selected)).horizontalAdvance(title);
  if (badge) width += kTabSpacing + QFontMetrics(tabBadgeFont()).horizontalAdvance(*badge) + 2 * kBadgeHorizontalPadding;
  return width;
}

}  // namespace

WritingReviewToolTab::WritingReviewToolTab(WritingReviewTool tool, QWidget* parent)
    : QAbstractButton(parent), tool_(tool), look_(writingReviewToolPresentation(tool)) {
  setText(look_.title);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  platform::setAccessibleRole(this, QAccessible::PageTab);
}

void WritingReviewToolTab::setState(bool selected, std::optional<QString> badge, bool dark) {
  // refreshTabs calls this on every tab after any change in the bar; the check spares the tabs
  // that stay as they were a new layout and repaint.
  if (selected == selected_ && badge == badge_ && dark == dark_) return;
  selected_ = selected;
  badge_ = std::move(badge);
  dark_ = dark;
  platform::setAccessibleSelected(this, selected);
  setAccessibleDescription(badge_.value_or(QString()));
  // The badge and the heavier title of a selected tab change the size hint, so the layout has to
  // ask for it again.
  updateGeometry();
  update();
}

QSize WritingReviewToolTab::sizeHint() const {
  return {tabContentWidth(look_.title, selected_, badge_) + 16, kTabIconFrame + 2 * kTabVerticalPadding};
}

// Narrow tabs may shrink to the icon and 8 pixels, 27 in all; paintEvent then cuts the title with
// an ellipsis.
QSize WritingReviewToolTab::minimumSizeHint() const { return {kTabIconFrame + 8, sizeHint().height()}; }

void WritingReviewToolTab::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath shape = continuousRoundedRect(whole, 6);
  const platform::Color& tint = look_.tint;
  if (selected_) {
    painter.fillPath(shape, reviewColor(tint, 0.075, dark_));
    // The underline stops 16 pixels short of both sides and one pixel above the bottom. A tab at
    // its minimum width of 27 has 26 left after the inset, and 26 - 32 would be negative, hence
    // the floor of 0.
    const QRectF underline(whole.left() + 16, whole.bottom() - 1 - 2, std::max(0.0, whole.width() - 32), 2);
    painter.fillPath(continuousRoundedRect(underline, 1), reviewColor(tint, 0.62, dark_));
    painter.strokePath(shape, QPen(reviewWhite(0.18), 1));
  } else {
    painter.fillPath(shape, reviewPrimary(0.018, dark_));
  }

  // The label, centred: icon, title, badge.
  const int contentWidth = std::min(width() - 4, tabContentWidth(look_.title, selected_, badge_));
  // The capped content width keeps the start at least 2 pixels from the edge: in a tab 100 wide,
  // content of 120 counts as 96 and starts at 2.
  double x = (width() - contentWidth) / 2.0;
  const double middle = height() / 2.0;
  const QRectF iconFrame(x, middle - kTabIconFrame / 2.0, kTabIconFrame, kTabIconFrame);
  painter.fillPath(continuousRoundedRect(iconFrame, 6),
                   selected_ ? reviewColor(tint, 0.09, dark_) : reviewPrimary(0.045, dark_));
  const QColor iconColor = selected_ ? reviewColor(tint, 1, dark_) : reviewPrimary(0.5, dark_);
  drawReviewSymbol(painter, iconFrame, look_.symbol, 12, iconColor);
  // From here on x is the left edge of the next piece, moved along as the pieces are drawn.
  x += kTabIconFrame + kTabSpacing;

  const QFont titleFont = tabTitleFont(selected_);
  const QFontMetrics titleMetrics(titleFont);
  int badgeWidth = 0;
  if (badge_) badgeWidth = QFontMetrics(tabBadgeFont()).horizontalAdvance(*badge_) + 2 * kBadgeHorizontalPadding;
  // The title gives way to the badge. In a tab 100 wide with x at 27 and a badge of 24, it gets
  // 100 - 27 - (6 + 24) - 2 = 41 pixels.
  const double titleRoom = std::max(0.0, width() - x - (badge_ ? kTabSpacing + badgeWidth : 0) - 2);
  const QString title = titleMetrics.elidedText(look_.title, Qt::ElideRight, int(titleRoom));
  painter.setFont(titleFont);
  painter.setPen(selected_ ? reviewPrimary(1, dark_) : reviewPrimary(0.72, dark_));
  const double titleWidth = titleMetrics.horizontalAdvance(title);
  painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   title);
  // The step uses the width of the cut title, so the badge follows directly after what is actually
  // drawn.
  x += titleWidth + kTabSpacing;

  if (badge_) {
    const QFontMetrics badgeMetrics(tabBadgeFont());
    const double badgeHeight = badgeMetrics.height() + 2 * kBadgeVerticalPadding;
    const QRectF capsule(x, middle - badgeHeight / 2, badgeWidth, badgeHeight);
    QPainterPath pill;
    pill.addRoundedRect(capsule, badgeHeight / 2, badgeHeight / 2);
    painter.fillPath(pill, reviewColor(tint, selected_ ? 0.16 : 0.08, dark_));
    painter.setFont(tabBadgeFont());
    painter.setPen(selected_ ? reviewColor(tint, 1, dark_) : reviewSecondary(dark_));
    painter.drawText(capsule, Qt::AlignCenter, *badge_);
  }
}

WritingReviewToolTabBar::WritingReviewToolTabBar(std::vector<WritingReviewTool> tools,
                                                 std::function<void(WritingReviewTool)> choose, QWidget* parent)
    : QWidget(parent) {
  platform::setAccessibleRole(this, QAccessible::PageTabList);
  auto* row = new QHBoxLayout(this);
  // The extra bottom margin holds the plate's shadow. It goes with the raised bottom edge of the
  // plate in paintEvent.
  row->setContentsMargins(kPlatePadding, kPlatePadding, kPlatePadding, kPlatePadding + kShadowOffset);
  row->setSpacing(5);
  for (WritingReviewTool tool : tools) {
    auto* tab = new WritingReviewToolTab(tool, this);
    // The callback is copied into the connection, so it lives as long as the tab and the bar do.
    // The bar's own selection is left alone here.
    QObject::connect(tab, &QAbstractButton::clicked, this, [choose, tool] {
      if (choose) choose(tool);
    });
    row->addWidget(tab, 1);
    tabs_.push_back(tab);
  }
  if (tabs_.empty()) setMinimumHeight(2 * kPlatePadding + kShadowOffset);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WritingReviewToolTabBar::setSelection(WritingReviewTool selection) {
  selection_ = selection;
  refreshTabs();
}

void WritingReviewToolTabBar::setActionableCounts(std::map<WritingReviewTool, std::int64_t> counts) {
  counts_ = std::move(counts);
  refreshTabs();
}

void WritingReviewToolTabBar::setDarkAppearance(bool dark) {
  dark_ = dark;
  // The tabs get the appearance through their state; the update below repaints just the plate
  // behind them.
  refreshTabs();
  update();
}

void WritingReviewToolTabBar::refreshTabs() {
  for (WritingReviewToolTab* tab : tabs_) {
    // The whole state is passed again whichever setter ran, and setState drops what has not
    // changed.
    tab->setState(selection_ == tab->tool(), writingReviewTabBadge(counts_, tab->tool()), dark_);
  }
}

void WritingReviewToolTabBar::paintEvent(QPaintEvent*) {
  // The plate keeps one look in both schemes.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on all sides keeps the 1-pixel outline sharp; the bottom rises further to
  // leave room for the shadow drawn below the plate.
  const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kShadowOffset);
  const QPainterPath shape = continuousRoundedRect(plate, kCornerRadius);
  painter.fillPath(shape.translated(0, kShadowOffset), reviewColor(tc::accent(), 0.025, false));
  // The gradient lies behind the material.
  fillGradient(painter, shape, plate,
               std::array<QColor, 3>{reviewWhite(0.42), reviewColor(tc::reviewSlate(), 0.035, false),
                                     reviewColor(tc::reviewPurple(), 0.03, false)});
  painter.fillPath(shape, thinMaterial(dark_));
  strokeGradient(painter, shape, plate,
                 std::array<QColor, 3>{reviewWhite(0.62), reviewColor(tc::accent(), 0.1, false),
                                       reviewPrimary(0.055, dark_)});
}

// ---- Segmented control

namespace {

double segmentFontSize(bool compact) { return compact ? 12 : 13; }
constexpr double kSmallestTitleScale = 0.82;

}  // namespace

WritingReviewSegment::WritingReviewSegment(const QString& title, bool compact, QWidget* parent)
    : QAbstractButton(parent), compact_(compact) {
  setText(title);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // One of exclusive choices.
  platform::setAccessibleRole(this, QAccessible::RadioButton);
}

void WritingReviewSegment::setState(bool selected, bool dark) {
  // The size hint does not depend on the selection, so a change here needs a repaint but no new
  // layout.
  if (selected == selected_ && dark == dark_) return;
  selected_ = selected;
  dark_ = dark;
  platform::setAccessibleChecked(this, selected);
  update();
}

QSize WritingReviewSegment::sizeHint() const {
  // Measured in the semibold face of a selected segment even while it is unselected, so that
  // selecting it does not shift its neighbours.
  const QFont font = reviewFont(segmentFontSize(compact_), kSemibold);
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(text()) + 12, metrics.height() + 2 * (compact_ ? 5 : 7)};
}

QSize WritingReviewSegment::minimumSizeHint() const { return {12, sizeHint().height()}; }

// Finds the font size at which the title fits with 4 pixels free on either side, down to 0.82 of
// the normal size. paintEvent cuts whatever is still too long.
double WritingReviewSegment::fittedFontSize() const {
  const double size = segmentFontSize(compact_);
  const int room = std::max(1, width() - 8);
  const int natural = QFontMetrics(reviewFont(size, selected_ ? kSemibold : kMedium)).horizontalAdvance(text());
  if (natural <= room) return size;
  // Rounded down to half sizes: at size 13, a title 100 wide in a room of 90 gives 11.7, so 11.5.
  // A room of 70 gives 9, below the limit of 10.66, which is used instead. The title is wider than
  // a room of at least 1 here, so the divisor is not zero.
  return std::max(size * kSmallestTitleScale, std::floor(size * room / double(natural) * 2) / 2);
}

void WritingReviewSegment::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath shape = continuousRoundedRect(whole, 6);
  const platform::Color blue = tc::accent();
  if (selected_) {
    fillGradient(painter, shape, whole,
                 std::array<QColor, 2>{reviewColor(blue, dark_ ? 0.6 : 0.72, dark_),
                                       reviewColor(blue, dark_ ? 0.48 : 0.62, dark_)});
    // A highlight of fixed height along the top, one pixel inside the edge. It lies over the
    // gradient and under the outline.
    const QRectF gloss(whole.left() + 1, whole.top() + 1, std::max(0.0, whole.width() - 2), compact_ ? 9 : 11);
    painter.fillPath(continuousRoundedRect(gloss, 6), reviewWhite(dark_ ? 0.08 : 0.15));
    painter.strokePath(shape, QPen(reviewWhite(dark_ ? 0.1 : 0.18), 1));
  } else {
    painter.fillPath(shape, reviewPrimary(dark_ ? 0.04 : 0.03, dark_));
    painter.strokePath(shape, QPen(reviewWhite(dark_ ? 0.045 : 0.18), 1));
  }
  QFont font = reviewFont(fittedFontSize(), selected_ ? kSemibold : kMedium);
  painter.setFont(font);
  painter.setPen(selected_ ? QColor(Qt::white) : reviewPrimary(0.88, dark_));
  // Measured with the fitted font and the same 8 pixels as in fittedFontSize, so a title that was
  // shrunk enough is not cut as well.
  const QString title = QFontMetrics(font).elidedText(text(), Qt::ElideRight, std::max(0, width() - 8));
  painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, title);
}

// The callbacks work with positions in `titles`. Since the selection is read through isSelected,
// what that callback captures has to stay valid as long as the control can refresh.
WritingReviewSegmentedControl::WritingReviewSegmentedControl(const QStringList& titles, bool compact,
                                                             std::function<bool(int)> isSelected,
                                                             std::function<void(int)> choose, QWidget* parent)
    : QWidget(parent), isSelected_(std::move(isSelected)) {
  platform::setAccessibleRole(this, QAccessible::Grouping);
  auto* row = new QHBoxLayout(this);
  // One more pixel at the bottom than elsewhere, for the shadow that paintEvent draws one pixel
  // below the plate.
  row->setContentsMargins(3, 3, 3, 4);
  row->setSpacing(4);
  for (int i = 0; i < titles.size(); ++i) {
    auto* segment = new WritingReviewSegment(titles[i], compact, this);
    QObject::connect(segment, &QAbstractButton::clicked, this, [choose, i] {
      if (choose) choose(i);
    });
    row->addWidget(segment, 1);
    segments_.push_back(segment);
  }
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // isSelected is already called here, before the constructor returns, so the owner's state must
  // be ready by then.
  refresh();
}

void WritingReviewSegmentedControl::refresh() {
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    // Nothing makes the choices exclude one another: each segment shows what the callback says for
    // its index, and without a callback none is selected.
    segments_[i]->setState(isSelected_ && isSelected_(int(i)), dark_);
  }
}

void WritingReviewSegmentedControl::setDarkAppearance(bool dark) {
  dark_ = dark;
  // Passes the new appearance to the segments, and asks for the selection again on the way.
  refresh();
  update();
}

void WritingReviewSegmentedControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
  const QPainterPath shape = continuousRoundedRect(plate, kCornerRadius);
  const platform::Color blue = tc::accent();
  // The order of the layers matters: the shadow first, then the gradient, the translucent material
  // over it, and the outline on top.
  painter.fillPath(shape.translated(0, 1), reviewColor(blue, dark_ ? 0.018 : 0.03, dark_));
  fillGradient(painter, shape, plate,
               std::array<QColor, 3>{reviewWhite(dark_ ? 0.035 : 0.46), reviewColor(blue, dark_ ? 0.025 : 0.045, dark_),
                                     reviewColor(tc::reviewPurple(), dark_ ? 0.015 : 0.026, dark_)});
  painter.fillPath(shape, thinMaterial(dark_));
  strokeGradient(painter, shape, plate,
                 std::array<QColor, 3>{reviewWhite(dark_ ? 0.1 : 0.58), reviewColor(blue, 0.09, dark_),
                                       reviewPrimary(dark_ ? 0.12 : 0.055, dark_)});
}

}  // namespace wrenloft
