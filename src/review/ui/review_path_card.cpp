#include "review/ui/review_path_card.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/ui/theme_colors.h"
#include "ui/bar_views.h"

namespace wrenloft {
namespace {

QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

WritingReviewPathCard::WritingReviewPathCard(const WritingReviewPathPrompt& prompt,
                                             std::function<void(WritingReviewPathAction)> onAction, QWidget* parent)
    : ReviewCardFrame({pathToneLook(prompt.tone).tint, pathToneLook(prompt.tone).intensity, 2, 9, 8, 0}, parent) {
  const ReviewCardLook look = pathToneLook(prompt.tone);
  QBoxLayout* row = makeRow(9);
  row->addWidget(makeCardTypeIcon(look.symbol, look.tint, 20, this), 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  QBoxLayout* titleLine = makeRow(6);
  titleLine->addWidget(makeReviewText(qt(prompt.title), {.size = 11, .weight = kSemibold, .lines = std::nullopt}));
  if (std::optional<std::u16string> count = pathCountBadge(prompt)) {
    countBadge_ = makeCapsuleBadge(qt(*count), look.tint, reviewTint(look.tint), 0.1, 9, 5, 1);
    titleLine->addWidget(countBadge_);
  }
  titleLine->addStretch(1);
  texts->addLayout(titleLine);
  texts->addWidget(makeReviewText(qt(prompt.message), {.size = 10.5, .tone = ReviewLabel::Tone::secondary}));
  row->addLayout(texts, 1);

  if (showsPathButton(prompt)) {
    actionButton_ = makeReviewActionButton(qt(*prompt.actionTitle), false, look.tint, this);
    const WritingReviewPathAction action = *prompt.action;
    QObject::connect(actionButton_, &QAbstractButton::clicked, this, [onAction = std::move(onAction), action] {
      if (onAction) onAction(action);
    });
    row->addWidget(actionButton_, 0, Qt::AlignVCenter);
  }
  content()->addLayout(row);
}

// ---- Review style picker ----

WritingReviewModePicker::WritingReviewModePicker(WritingReviewMode mode, std::function<void(WritingReviewMode)> setMode,
                                                 QWidget* parent)
    : QWidget(parent), setMode_(std::move(setMode)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(9, 9, 9, 9);
  stack->setSpacing(8);

  QBoxLayout* header = makeRow(7);
  auto* plate = new ReviewChip(0, 0, 0, this);
  plate->setRadius(6);
  plate->setFill(reviewTint(ReviewTint::sage), 0.055);
  plate->setFixedSize(20, 20);
  auto* symbol = new WritingReviewSymbolView("slider.horizontal.3", 10, false, plate);
  plate->row()->addWidget(symbol, 0, Qt::AlignCenter);
  header->addWidget(plate);
  header->addWidget(makeReviewText(QStringLiteral("Review style"),
                                   {.size = 11, .weight = kSemibold, .opacity = 0.72, .lines = std::nullopt}));
  header->addSpacing(8);
  header->addStretch(1);
  chip_ = makeCapsuleBadge(qt(writingReviewModeTexts(mode).shortLabel), ReviewTint::sage, reviewTint(ReviewTint::sage),
                           0.055, 9, 7, 3);
  chipLabel_ = chip_->findChild<QLabel*>();
  header->addWidget(chip_);
  stack->addLayout(header);

  QStringList titles;
  for (WritingReviewMode each : kAllWritingReviewModes) titles << qt(writingReviewModeTexts(each).segmentTitle);
  control_ = new WritingReviewSegmentedControl(
      titles, true, [mode](int index) { return kAllWritingReviewModes[std::size_t(index)] == mode; },
      [this](int index) { choose(kAllWritingReviewModes[std::size_t(index)]); }, this);
  // The help names the mode chosen, whichever segment is under the pointer.
  setHelpText(control_, qt(writingReviewModeTexts(mode).helpText));
  stack->addWidget(control_);
}

QString WritingReviewModePicker::chipText() const { return chipLabel_ ? chipLabel_->text() : QString(); }

void WritingReviewModePicker::choose(WritingReviewMode mode) {
  if (setMode_) setMode_(mode);
}

void WritingReviewModePicker::setDarkAppearance(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  // The accent fills are lighter in the dark look.
  chip_->setFill(reviewTint(ReviewTint::sage), dark ? 0.07 : 0.055);
  update();
}

void WritingReviewModePicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath shape = continuousRoundedRect(plate, 8);
  painter.fillPath(shape, thinMaterial(dark_));
  fillGradient<3>(painter, shape, plate,
                  {reviewWhite(dark_ ? 0.03 : 0.4), reviewColor(reviewTint(ReviewTint::sage), dark_ ? 0.024 : 0.04, dark_),
                   reviewColor(reviewTint(ReviewTint::plum), dark_ ? 0.018 : 0.03, dark_)});
  painter.strokePath(shape, QPen(reviewWhite(dark_ ? 0.08 : 0.42), 1));
}

}  // namespace wrenloft
