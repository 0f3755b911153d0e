/*
 * Builds two cards: one that points to another action, and a picker for the review style. The path
 * card is assembled once from its prompt, with a count badge and a button only when the prompt
 * calls for them, and a click hands the prompt's action to the callback. The picker lays out a
 * header and a segmented control for the mode it is given; a click goes through choose() to the
 * setMode callback, and the code here leaves the chip and help text as they were built.
 * setDarkAppearance and paintEvent share dark_, which selects the fills and the background
 * colours.
 */
#include "review/ui/review_path_card.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/ui/theme_colors.h"
#include "ui/bar_views.h"

namespace wrenloft {
namespace {

QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

WritingReviewPathCard::WritingReviewPathCard(const WritingReviewPathPrompt& prompt,
                                             std::function<void(WritingReviewPathAction)> onAction, QWidget* parent)
    : ReviewCardFrame({pathToneLook(prompt.tone).tint, pathToneLook(prompt.tone).intensity, 2, 9, 8, 0}, parent) {
  // Looked up again because the base class needed the tint and intensity before any local could
  // exist.
  const ReviewCardLook look = pathToneLook(prompt.tone);
  QBoxLayout* row = makeRow(9);
  row->addWidget(makeCardTypeIcon(look.symbol, look.tint, 20, this), 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  QBoxLayout* titleLine = makeRow(6);
  titleLine->addWidget(makeReviewText(qt(prompt.title), {.size = 11, .weight = kSemibold, .lines = std::nullopt}));
  // Without a count no badge is made and countBadge() stays null, so callers have to test it;
  // actionButton() behaves the same way.
  if (std::optional<std::u16string> count = pathCountBadge(prompt)) {
    countBadge_ = makeCapsuleBadge(qt(*count), {.size = 9, .weight = kBold, .monospaced = true, .tint = look.tint},
                                   reviewTint(look.tint), 0.1, 5, 1);
    titleLine->addWidget(countBadge_);
  }
  titleLine->addStretch(1);
  texts->addLayout(titleLine);
  texts->addWidget(makeReviewText(qt(prompt.message), {.size = 10.5, .tone = ReviewLabel::Tone::secondary}));
  row->addLayout(texts, 1);

  if (showsPathButton(prompt)) {
    // The title here and the action below are dereferenced with no further test, so
    // showsPathButton may return true only when both are set.
    actionButton_ = makeReviewActionButton(qt(*prompt.actionTitle), false, look.tint, this);
    actionButton_->setFont(reviewFont(10, kSemibold));
    // Copied out because the prompt is a reference that may be gone by the time of the click.
    const WritingReviewPathAction action = *prompt.action;
    QObject::connect(actionButton_, &QAbstractButton::clicked, this, [onAction = std::move(onAction), action] {
      if (onAction) onAction(action);
    });
    row->addWidget(actionButton_, 0, Qt::AlignVCenter);
  }
  content()->addLayout(row);
}

// ---- Review style picker ----

namespace {

constexpr double kAccentFillLight = 0.055;
constexpr double kAccentFillDark = 0.07;

// The picker's header row: the symbol plate, the title, a gap of at least 8 and the mode chip at
// the trailing edge. Where the row is too narrow, the chip shrinks and is cut before the title is.
class ReviewStyleHeader final : public QWidget {
 public:
  static constexpr int kSpacing = 7;
  // The gap of 8 has a spacing on either side, so title and chip stay at least 7 + 8 + 7 = 22
  // apart.
  static constexpr int kGap = kSpacing + 8 + kSpacing;

  ReviewStyleHeader(QWidget* plate, QWidget* title, QWidget* chip, QWidget* parent)
      : QWidget(parent), plate_(plate), title_(title), chip_(chip) {
    // The header takes ownership of all three pieces. It has no layout, so resizeEvent alone
    // places them.
    for (QWidget* piece : {plate, title, chip}) piece->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height is fixed once from the tallest piece; a piece whose hint grows later would need
    // this set again.
    setFixedHeight(std::max({plate->sizeHint().height(), title->sizeHint().height(), chip->sizeHint().height()}));
  }

  QSize sizeHint() const override {
    return {plate_->sizeHint().width() + kSpacing + title_->sizeHint().width() + kGap + chip_->sizeHint().width(),
            height()};
  }
  // The title counts for nothing here, so the row may shrink until only the plate, the gaps and
  // the smallest chip fit.
  QSize minimumSizeHint() const override {
    return {plate_->sizeHint().width() + kSpacing + kGap + chip_->minimumSizeHint().width(), height()};
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const QSize plate = plate_->sizeHint();
    plate_->setGeometry(0, (height() - plate.height()) / 2, plate.width(), plate.height());
    const int leading = plate.width() + kSpacing;
    const int room = std::max(0, width() - leading - kGap);
    const int chipNatural = chip_->sizeHint().width();
    // std::clamp requires a lower bound no greater than the upper one, so the least width is
    // capped at the natural width.
    const int chipLeast = std::min(chip_->minimumSizeHint().width(), chipNatural);
    const int titleNatural = title_->sizeHint().width();
    // The title's natural width is set aside first and the chip gets what remains, within its
    // limits; the title then takes what the chip leaves. With a plate of 20, a title of 70 and a
    // chip of 40 to 100, a row of 200 has room for 151: the chip gets 81 and the title 70. A row
    // of 150 has room for 101: the chip stops at 40 and the title is cut to 61.
    const int chipWidth = std::clamp(room - titleNatural, chipLeast, chipNatural);
    const int titleWidth = std::clamp(room - chipWidth, 0, titleNatural);
    const int titleHeight = title_->sizeHint().height();
    title_->setGeometry(leading, (height() - titleHeight) / 2, titleWidth, titleHeight);
    const int chipHeight = chip_->sizeHint().height();
    chip_->setGeometry(width() - chipWidth, (height() - chipHeight) / 2, chipWidth, chipHeight);
  }

 private:
  QWidget* plate_;
  QWidget* title_;
  QWidget* chip_;
};

}  // namespace

WritingReviewModePicker::WritingReviewModePicker(WritingReviewMode mode, std::function<void(WritingReviewMode)> setMode,
                                                 QWidget* parent)
    : QWidget(parent), setMode_(std::move(setMode)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(9, 9, 9, 9);
  stack->setSpacing(8);

  const platform::Color sage = reviewTint(ReviewTint::sage);
  symbolPlate_ = new ReviewChip(0, 0, 0);
  symbolPlate_->setRadius(6);
  symbolPlate_->setFill(sage, kAccentFillLight);
  symbolPlate_->setFixedSize(20, 20);
  auto* symbol = new WritingReviewSymbolView("slider.horizontal.3", 9, false, symbolPlate_);
  symbol->setTint(sage);
  symbolPlate_->row()->addWidget(symbol, 0, Qt::AlignCenter);
  // The downcast is unchecked and holds only while makeReviewText returns a ReviewLineLabel for
  // these options; the same goes for chipLabel_ below.
  title_ = static_cast<ReviewLineLabel*>(makeReviewText(
      QStringLiteral("Review style"), {.size = 11, .weight = kSemibold, .opacity = 0.72, .lines = std::nullopt}));
  chip_ = new ReviewChip(7, 3, 0);
  chip_->setFill(sage, kAccentFillLight);
  chipLabel_ = static_cast<ReviewLineLabel*>(makeReviewText(
      qt(writingReviewModeTexts(mode).shortLabel),
      {.size = 9, .weight = kSemibold, .lines = std::nullopt, .tint = ReviewTint::sage, .smallestScale = 0.82}, chip_));
  chip_->row()->addWidget(chipLabel_);
  stack->addWidget(new ReviewStyleHeader(symbolPlate_, title_, chip_, this));

  QStringList titles;
  for (WritingReviewMode each : kAllWritingReviewModes) titles << qt(writingReviewModeTexts(each).segmentTitle);
  // Segment i stands for kAllWritingReviewModes[i], so the titles must be added in the order both
  // callbacks index. The first callback compares with the mode given at construction, so a click
  // does not change its answer.
  control_ = new WritingReviewSegmentedControl(
      titles, true, [mode](int index) { return kAllWritingReviewModes[std::size_t(index)] == mode; },
      [this](int index) { choose(kAllWritingReviewModes[std::size_t(index)]); }, this);
  // The help names the mode chosen, whichever segment is under the pointer.
  setHelpText(control_, qt(writingReviewModeTexts(mode).helpText));
  stack->addWidget(control_);
}

QString WritingReviewModePicker::chipText() const { return chipLabel_ ? chipLabel_->text() : QString(); }

// Passes the mode on even if it is the current one; the receiver decides whether that matters.
void WritingReviewModePicker::choose(WritingReviewMode mode) {
  if (setMode_) setMode_(mode);
}

void WritingReviewModePicker::setDarkAppearance(bool dark) {
  // The constructor uses the light fills and dark_ starts false, so a first call with false has
  // nothing to do.
  if (dark_ == dark) return;
  dark_ = dark;
  // The accent fills are lighter in the dark look.
  for (ReviewChip* fill : {symbolPlate_, chip_}) {
    fill->setFill(reviewTint(ReviewTint::sage), dark ? kAccentFillDark : kAccentFillLight);
  }
  update();
}

void WritingReviewModePicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel of inset keeps the outline, 1 wide and centred on its path, inside the widget.
  const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath shape = continuousRoundedRect(plate, 8);
  // The gradient lies behind the thin material, which softens it; the outline lies over both.
  fillGradient<3>(painter, shape, plate,
                  {reviewWhite(dark_ ? 0.03 : 0.4), reviewColor(reviewTint(ReviewTint::sage), dark_ ? 0.024 : 0.04, dark_),
                   reviewColor(reviewTint(ReviewTint::plum), dark_ ? 0.018 : 0.03, dark_)});
  painter.fillPath(shape, thinMaterial(dark_));
  painter.strokePath(shape, QPen(reviewWhite(dark_ ? 0.08 : 0.42), 1));
}

}  // namespace wrenloft
