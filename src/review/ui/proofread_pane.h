#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "model/proofread_report.h"
#include "model/writing_review_panes.h"
#include "review/proofread/proofread_sections.h"
#include "review/shared/review_targets.h"
#include "review/ui/review_card_keys.h"
#include "review/ui/review_signal_rows.h"
#include "review/ui/review_suggestion_row.h"
#include "review/ui/review_tool_pane.h"

class QAbstractButton;

namespace wrenloft {


// The Proofread pane: the review style, the path card, the reviewed passage and below it the
// checking row, the guidance, the results or a card saying there is nothing to do. Its own
// state is which result sections are open; it survives report rebuilds, not the pane.
class ClunkerFixerPane final : public ReviewToolPane {
  Q_OBJECT
 public:
  ClunkerFixerPane(WrenloftStore& store, ReviewCardKeys keys, QWidget* parent = nullptr);

  const ProofreadSectionFlags& sectionFlags() const { return flags_; }
  // Opens or closes a section as a click on its header does (the cards follow next turn).
  void toggleSection(ProofreadSectionFlag flag);
  ProofreadContent content() const { return content_; }
  std::vector<WritingReviewSuggestionRow*> suggestionRows() const;
  QAbstractButton* sectionHeader(ProofreadSectionFlag flag) const;

 protected:
  void evaluate() override;
  void build(QVBoxLayout* stack) override;

 private:
  QWidget* makeSection(const ProofreadSection& section, const std::map<std::u16string, std::int64_t>& numbers);
  QWidget* makeSuggestionRow(const WritingReviewSuggestion& suggestion,
                             const std::map<std::u16string, std::int64_t>& numbers);
  void buildCards(QVBoxLayout* stack);
  QWidget* makeScopeCard();
  WritingReviewSuggestionRow* makeNewSuggestionRow(const WritingReviewSuggestion& suggestion,
                                                   std::optional<std::int64_t> number);
  QWidget* makeSignalRow(const ClaritySignal& signal);
  QWidget* makeNoteRow(const ProofreadSelectionNote& note);
  std::function<void(bool)> hoverReporter(WritingReviewHoverHighlight highlight);

  // The cards of the last render by id, so the next can keep those that show the same thing.
  ReviewCardsByID<WritingReviewSuggestionRow> suggestionCards_;
  ReviewCardsByID<ProofreadSelectionNoteRow> noteCards_;
  ReviewCardsByID<ClaritySignalRow> signalCards_;
  // Those of the render before, while this one takes what it keeps.
  ReviewCardsByID<WritingReviewSuggestionRow> previousSuggestionCards_;
  ReviewCardsByID<ProofreadSelectionNoteRow> previousNoteCards_;
  ReviewCardsByID<ClaritySignalRow> previousSignalCards_;
  // The scope card of the last render (none once a render leaves it out) and what it quotes.
  QPointer<ReviewCardFrame> scopeCard_;
  std::u16string scopeLabel_;
  std::u16string scopeQuote_;

  ReviewCardKeys keys_;
  ProofreadSectionFlags flags_;
  // What the last evaluation read.
  ClunkerReport report_;
  ProofreadTarget target_;
  ProofreadContent content_;
  std::optional<WritingReviewPathPrompt> prompt_;
  WritingReviewMode mode_ = WritingReviewMode::voicePreservation;
};

}  // namespace wrenloft
