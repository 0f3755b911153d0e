#pragma once

#include <functional>

#include "model/writing_review_panes.h"
#include "review/ui/review_card_frame.h"
#include "review/ui/review_controls.h"

class QAbstractButton;
class QLabel;

namespace wrenloft {

// A compact card pointing from the current tool to another tool or a wider target; its button
// hands the prompt's action back to the pane.
class WritingReviewPathCard final : public ReviewCardFrame {
  Q_OBJECT
 public:
  WritingReviewPathCard(const WritingReviewPathPrompt& prompt, std::function<void(WritingReviewPathAction)> onAction,
                        QWidget* parent = nullptr);

  QWidget* countBadge() const { return countBadge_; }
  QAbstractButton* actionButton() const { return actionButton_; }

 private:
  QWidget* countBadge_ = nullptr;
  QAbstractButton* actionButton_ = nullptr;
};

// The "Review style" card: the current mode's label and a compact segmented control of the
// three modes. It keeps nothing: `mode` reads the store's value and `setMode` writes it.
class WritingReviewModePicker final : public QWidget, public DarkAppearancePane {
  Q_OBJECT
 public:
  WritingReviewModePicker(WritingReviewMode mode, std::function<void(WritingReviewMode)> setMode,
                          QWidget* parent = nullptr);

  WritingReviewSegmentedControl* segmentedControl() const { return control_; }
  void setDarkAppearance(bool dark) override;
  QString chipText() const;
  // The header's pieces: in a narrow pane the chip gives way before the title does.
  ReviewLineLabel* titleLabel() const { return title_; }
  ReviewLineLabel* chipLabel() const { return chipLabel_; }
  ReviewChip* symbolPlate() const { return symbolPlate_; }
  ReviewChip* chip() const { return chip_; }
  // Chooses a segment as a click does.
  void choose(WritingReviewMode mode);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(WritingReviewMode)> setMode_;
  bool dark_ = false;
  ReviewChip* symbolPlate_ = nullptr;
  ReviewLineLabel* title_ = nullptr;
  ReviewChip* chip_ = nullptr;
  ReviewLineLabel* chipLabel_ = nullptr;
  WritingReviewSegmentedControl* control_ = nullptr;
};

}  // namespace wrenloft
