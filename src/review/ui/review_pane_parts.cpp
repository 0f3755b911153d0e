/*
 * Builds the small shared pieces of the review panes as free functions that each hand back
 * something new. The card builders wrap a ReviewCardFrame and fill its content() layout, while the
 * section titles are plain review labels. One makeDisclosureHeader overload builds a label from a
 * title and a badge and passes it to the other, which makes the button and the chevron. No state
 * is kept between calls, and the returned widgets are created without a parent, so the caller has
 * to place them.
 */
#include "review/ui/review_pane_parts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/kit/controls.h"
#include "review/ui/review_card_frame.h"
#include "store/wrenloft_store.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

// The length comes from the view, since a view need not end in a null character.
QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::function<void(bool)> reviewHoverReporter(WrenloftStore& store, WritingReviewHoverHighlight highlight) {
  // The store is captured by reference and the highlight by value, so the store has to outlive the
  // callback.
  return [&store, highlight](bool inside) {
    if (inside) {
      store.writingReviewHoverHighlight.set(highlight);
    } else {
      store.clearWritingReviewHoverHighlight(highlight);
    }
  };
}

QWidget* makeMessageCard(const ReviewMessageCard& card, std::optional<std::u16string> headline) {
  auto* frame = new ReviewCardFrame({card.tint, card.intensity, card.accentWidth, 9, 8, card.spacing});
  QBoxLayout* row = makeRow(8);
  row->addWidget(makeCardTypeIcon(card.symbol, card.tint, 20, frame));
  // Both branches give a view, so nothing is copied until qt runs; `headline` lives until this
  // function returns, which is long enough.
  row->addWidget(makeReviewText(qt(headline ? std::u16string_view(*headline) : card.headline),
                                {.size = 13, .weight = kSemibold}),
                 1);
  frame->content()->addLayout(row);
  frame->content()->addWidget(
      makeReviewText(qt(card.explanation), {.size = 11, .tone = ReviewLabel::Tone::secondary}));
  return frame;
}

QWidget* makeCheckingRow() {
  auto* frame = new ReviewCardFrame({ReviewTint::sage, 0.4, 2, 9, 7, 0});
  QBoxLayout* row = makeRow(8);
  // The small indicator at 0.68 of its size, in an 18-pixel frame.
  auto* spinner = new platform::Spinner(12, frame);
  auto* holder = new QWidget(frame);
  holder->setFixedSize(18, 18);
  auto* centre = new QHBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addWidget(spinner, 0, Qt::AlignCenter);
  row->addWidget(holder);
  row->addWidget(makeReviewText(QStringLiteral("Checking..."),
                                {.size = 11, .weight = kSemibold, .lines = std::nullopt, .tint = ReviewTint::sage}));
  row->addStretch(1);
  frame->content()->addLayout(row);
  frame->setObjectName(QStringLiteral("checkingRow"));
  return frame;
}

QWidget* makeSectionTitle(const QString& title) {
  return makeReviewText(title, {.size = 12, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary});
}

QWidget* makeSectionSubtitle(const QString& subtitle) {
  return makeReviewText(subtitle, {.size = 11, .tone = ReviewLabel::Tone::secondary});
}

QAbstractButton* makeDisclosureHeader(const QString& title, const std::optional<QString>& badge, bool isOpen) {
  auto* label = new QWidget;
  auto* row = new QHBoxLayout(label);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(makeReviewText(
      title, {.size = 12, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary, .lines = std::nullopt}));
  if (badge) row->addWidget(makeCapsuleBadge(*badge, std::nullopt, primaryLabelColor(), 0.065, 10, 6, 2));
  QAbstractButton* button = makeDisclosureHeader(label, isOpen);
  // The title is drawn by a child label and is not the button's own text, so assistive tools need
  // the name set here.
  button->setAccessibleName(title);
  return button;
}

// The chevron is picked once from isOpen, so a section that opens or closes needs a new header.
QAbstractButton* makeDisclosureHeader(QWidget* label, bool isOpen) {
  auto* button = new ReviewPlainButton;
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  // Mouse events pass through the label and the chevron, so a click on either lands on the button.
  auto addPassive = [&](QWidget* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(widget);
  };
  addPassive(label);
  row->addStretch(1);
  // Down while open, right while closed.
  addPassive(new WritingReviewSymbolView(isOpen ? "chevron.down" : "chevron.right", 10));
  return button;
}

}  // namespace wrenloft
