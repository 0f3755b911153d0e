/*
 * Builds two cards that only inform: a proofreading note with one fixed look, and a clarity signal
 * whose look follows its severity. Each constructor does all the work: it gives the frame its
 * colours, hands the highlight and callback to setHover, stacks a header over the body text and
 * sets the help text. Each row keeps a copy of its note or signal for its accessor, so the
 * caller's object may go away. Neither row adds a button.
 */
#include "review/ui/review_signal_rows.h"

#include <QVBoxLayout>

#include "ui/bar_views.h"

namespace wrenloft {
namespace {

QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

ProofreadSelectionNoteRow::ProofreadSelectionNoteRow(const ProofreadSelectionNote& note,
                                                     std::optional<WritingReviewHoverHighlight> highlight,
                                                     std::function<void(bool)> onHoverChange, QWidget* parent)
    : ReviewCardFrame({kProofreadNoteLook.tint, kProofreadNoteLook.intensity, 3, 8, 7, 6}, parent),
      note_(note) {
  // Both arguments are moved from here, so nothing below may use them.
  setHover(std::move(highlight), std::move(onHoverChange));
  const ReviewTint amber = kProofreadNoteLook.tint;
  QBoxLayout* header = makeRow(7);
  header->addWidget(makeCardTypeIcon(kProofreadNoteLook.symbol, kProofreadNoteLook.tint, 17, this));
  header->addWidget(makeReviewText(qt(note.title), {.size = 11, .weight = kSemibold, .lines = std::nullopt}));
  header->addStretch(1);
  header->addWidget(makeCapsuleBadge(QStringLiteral("Note"), amber, reviewTint(amber), 0.075, 10, 5, 2));
  content()->addLayout(header);
  content()->addWidget(makeReviewText(qt(note.message), {.size = 11}));
  QLabel* seen = makeReviewText(qt(proofreadNoteSeenLine(note)),
                                {.size = 9.5, .tone = ReviewLabel::Tone::secondary, .opacity = 0.86, .lines = 2});
  content()->addWidget(seen);
  setHelpText(this, qt(proofreadNoteHelpText(note)));
}

ClaritySignalRow::ClaritySignalRow(const ClaritySignal& signal, std::optional<WritingReviewHoverHighlight> highlight,
                                   std::function<void(bool)> onHoverChange, QWidget* parent)
    : ReviewCardFrame({claritySignalLook(signal.severity).tint, claritySignalLook(signal.severity).intensity, 3, 8, 7,
                       5},
                      parent),
      signal_(signal) {
  setHover(std::move(highlight), std::move(onHoverChange));
  // The frame took its tint from this same look, so the frame, the icon and the badge agree on the
  // severity.
  const ReviewCardLook look = claritySignalLook(signal.severity);
  const ReviewTint tint = look.tint;
  QBoxLayout* header = makeRow(7);
  header->addWidget(makeCardTypeIcon(look.symbol, look.tint, 18, this));
  // The header names the kind of signal; the signal's own title follows in the body.
  header->addWidget(
      makeReviewText(qt(wrenloft::title(signal.kind)), {.size = 11, .weight = kSemibold, .lines = std::nullopt}));
  header->addStretch(1);
  header->addWidget(makeCapsuleBadge(qt(claritySignalBadge(signal)), tint, reviewTint(tint), 0.12, 10, 5, 2));
  content()->addLayout(header);
  content()->addWidget(makeReviewText(qt(signal.title), {.size = 11, .weight = kMedium}));
  content()->addWidget(makeReviewText(qt(signal.explanation), {.size = 10, .tone = ReviewLabel::Tone::secondary}));
  // A signal may have no such line, and the card is then shorter; the note row above adds its line
  // in every case.
  if (std::optional<std::u16string> seen = claritySignalSeenLine(signal)) {
    QLabel* line = makeReviewText(qt(*seen), {.size = 9.5, .tone = ReviewLabel::Tone::secondary, .opacity = 0.86, .lines = 2});
    content()->addWidget(line);
  }
  setHelpText(this, qt(claritySignalHelpText(signal)));
}

}  // namespace wrenloft
