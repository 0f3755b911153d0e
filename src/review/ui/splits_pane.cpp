/*
 * Shows the passage chosen for review and the first clarity signals found in it, as a stack of
 * cards. The constructor ends in start(), after which evaluate() copies the report and the path
 * prompt out of the store and build() lays out cards from those copies alone. The cards change no
 * state of the pane: clicks and hovers write to the store, and a change of the values read there
 * brings a new evaluate() and build(). Cards are thus never updated in place, and pointers to them
 * hold for one build.
 */
#include "review/ui/splits_pane.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QVBoxLayout>

#include "review/shared/review_card_looks.h"
#include "review/ui/review_card_frame.h"
#include "review/ui/review_pane_parts.h"
#include "review/ui/review_path_card.h"
#include "review/ui/review_signal_rows.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// The size is passed along, so the view needs no terminating zero; the returned string holds its
// own copy.
QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// start() calls the virtual evaluate() and build(), so it belongs here, where the members are set
// up and the overrides are in force, and not in the base constructor.
LineEditPane::LineEditPane(WrenloftStore& store, QWidget* parent) : ReviewToolPane(store, parent) {
  setObjectName(QStringLiteral("LineEditPane"));
  start();
}

// Both values are read on every pass with no condition between them, so a change of either is
// noticed whatever the other one holds.
void LineEditPane::evaluate() {
  report_ = store().lineEditReport.get();
  prompt_ = store().writingReviewPathPrompt.get();
}

// Both pointers are cleared first because the cards they point to are deleted after this build,
// and a build may make neither: the button depends on the report's source, and the passage card is
// skipped when there is no text.
void LineEditPane::build(QVBoxLayout* stack) {
  targetButton_ = nullptr;
  passageCard_ = nullptr;
  stack->addWidget(makeHeaderCard());
  // The prompt card comes on top of the others and does not replace them. Its handler ignores
  // which action was chosen: each one opens the repeats tool.
  if (prompt_) {
    stack->addWidget(new WritingReviewPathCard(
        *prompt_, [this](WritingReviewPathAction) { store().showWritingReviewTool(WritingReviewTool::repeats, true); }));
  }
  // Without text there is no passage to show, so one message card ends the build. The report's own
  // message takes precedence over the built-in hint.
  if (report_.selectedText.empty()) {
    const std::u16string_view text = report_.message
                                         ? std::u16string_view(*report_.message)
                                         : u"Put the cursor in a sentence, or select text to review for splits.";
    stack->addWidget(makeMessageCard({7, ReviewTint::sage, 0.56, 2, u"scope", u"Choose a line", text}, std::nullopt));
    return;
  }
  stack->addWidget(makePassageCard());
  if (report_.claritySignals.empty()) {
    const std::u16string_view text = report_.message
                                         ? std::u16string_view(*report_.message)
                                         : u"Splits did not find a sentence or clause where the reader has too much "
                                           u"to track.";
    stack->addWidget(makeMessageCard({7, ReviewTint::sage, 0.56, 2, u"checkmark.seal", u"No split note", text},
                                     std::nullopt));
    return;
  }
  auto* section = new QWidget;
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(makeSectionTitle(QStringLiteral("Worth a look")));
  layout->addWidget(makeSectionSubtitle(
      QStringLiteral("Review only. Splits does not rewrite prose or suggest semicolons.")));
  auto* rows = new QVBoxLayout;
  rows->setSpacing(7);
  // The signals keep the report's order and the rest are left out: of five the first two are
  // listed, of one just that one. The list is not empty here, since that case returned above.
  const std::size_t shown = std::min(kShownSignals, report_.claritySignals.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const ClaritySignal& signal = report_.claritySignals[i];
    const WritingReviewHoverHighlight highlight = rangeHighlight(signal.targetRange);
    rows->addWidget(new ClaritySignalRow(signal, highlight, reviewHoverReporter(store(), highlight)));
  }
  // The row layout has no parent until this call, which hands it and the signal rows in it to the
  // section.
  layout->addLayout(rows);
  stack->addWidget(section);
}

QWidget* LineEditPane::makeHeaderCard() {
  const ReviewTint plum = ReviewTint::plum;
  const SplitsTargetLook look = splitsTargetLook(report_.source);
  auto* card = new ReviewCardFrame({ReviewTint::plum, 0.56, 2, 9, 9, 8});
  QBoxLayout* title = makeRow(7);
  title->addWidget(makeCardTypeIcon(u"pencil.and.scribble", ReviewTint::plum, 20, card));
  title->addWidget(
      makeReviewText(QStringLiteral("Splits"), {.size = 12, .weight = kSemibold, .lines = std::nullopt}));
  title->addStretch(1);
  title->addWidget(makeCapsuleBadge(QStringLiteral("Review"), plum, reviewTint(plum), 0.075, 9, 7, 3));
  card->content()->addLayout(title);

  QBoxLayout* target = makeRow(8);
  target->addWidget(makeReviewText(qt(look.targetLine), {.size = 11, .tone = ReviewLabel::Tone::secondary}), 1);
  if (look.buttonTitle) {
    // The system's bordered push button at its small size, not the review action style.
    auto* button = new QPushButton(qt(*look.buttonTitle), card);
    button->setFont(reviewFont(10, kSemibold));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The direction is fixed when the button is made. With currentParagraph as the source a click
    // stores false, with any other source true; a new report brings a new button with its
    // direction worked out again.
    button->setCursor(Qt::PointingHandCursor);
    // Widening a sentence to its paragraph, or narrowing a paragraph back to its sentence.
    const bool usesParagraph = report_.source != ClunkerReportSource::currentParagraph;
    connect(button, &QAbstractButton::clicked, this,
            [this, usesParagraph] { store().lineEditUsesParagraphTarget.set(usesParagraph); });
    target->addWidget(button, 0, Qt::AlignVCenter);
    targetButton_ = button;
  }
  card->content()->addLayout(target);
  return card;
}

QWidget* LineEditPane::makePassageCard() {
  const ReviewTint amber = ReviewTint::amber;
  const SplitsTargetLook look = splitsTargetLook(report_.source);
  auto* card = new ReviewCardFrame({ReviewTint::amber, 0.56, 2, 9, 8, 7});
  QBoxLayout* title = makeRow(7);
  title->addWidget(makeCardTypeIcon(look.passage.symbol, ReviewTint::amber, 18, card));
  title->addWidget(makeReviewText(QStringLiteral("Original"),
                                  {.size = 11, .weight = kSemibold, .tone = ReviewLabel::Tone::secondary,
                                   .lines = std::nullopt}));
  title->addStretch(1);
  title->addWidget(makeCapsuleBadge(qt(look.passage.label), amber, reviewTint(amber), 0.08, 9, 6, 2));
  card->content()->addLayout(title);
  QLabel* passage = makeReviewText(qt(report_.selectedText), {.size = 11, .lines = 9});
  card->content()->addWidget(passage);

  // A passage without length lights nothing: entering clears whatever is lit.
  std::optional<WritingReviewHoverHighlight> highlight;
  // A range of length 0 leaves the highlight unset, while length 1 is already enough to light the
  // passage.
  if (report_.selectedRange.length >= 1) highlight = rangeHighlight(report_.selectedRange);
  // The handler captures the store and not the pane, because the base destructor deletes the cards
  // when this class's part of the pane is already gone. The store has to outlive the card.
  WrenloftStore* s = &store();
  card->setHoverAlways([s, highlight](bool inside) {
                   if (inside) {
                     s->writingReviewHoverHighlight.set(highlight);
                   } else {
                     s->clearWritingReviewHoverHighlight(highlight);
                   }
                 });
  passageCard_ = card;
  return card;
}

}  // namespace wrenloft
