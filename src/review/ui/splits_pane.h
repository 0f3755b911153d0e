#pragma once

#include <optional>

#include "model/line_edit_report.h"
#include "model/writing_review_panes.h"
#include "review/ui/review_tool_pane.h"

class QAbstractButton;

namespace wrenloft {

class ReviewCardFrame;

// The Splits pane: the reviewed passage, the sentence-or-paragraph switch and at most two
// clarity signals worth a look. Review only: it never shows a rewrite and applies nothing.
class LineEditPane final : public ReviewToolPane {
  Q_OBJECT
 public:
  // The signals listed at most.
  static constexpr std::size_t kShownSignals = 2;

  explicit LineEditPane(WrenloftStore& store, QWidget* parent = nullptr);

  QAbstractButton* targetButton() const { return targetButton_; }
  ReviewCardFrame* passageCard() const { return passageCard_; }

 protected:
  void evaluate() override;
  void build(QVBoxLayout* stack) override;

 private:
  QWidget* makeHeaderCard();
  QWidget* makePassageCard();

  LineEditReport report_;
  std::optional<WritingReviewPathPrompt> prompt_;
  QAbstractButton* targetButton_ = nullptr;
  ReviewCardFrame* passageCard_ = nullptr;
};

}  // namespace wrenloft
