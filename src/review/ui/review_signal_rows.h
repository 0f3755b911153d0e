#pragma once

#include <functional>
#include <optional>

#include "model/editor_commands.h"
#include "model/proofread_report.h"
#include "review/ui/review_card_frame.h"

namespace wrenloft {

// A Proofread note: a point about the text that offers no fix.
class ProofreadSelectionNoteRow final : public ReviewCardFrame {
  Q_OBJECT
 public:
  ProofreadSelectionNoteRow(const ProofreadSelectionNote& note, std::optional<WritingReviewHoverHighlight> highlight,
                            std::function<void(bool)> onHoverChange, QWidget* parent = nullptr);
  const ProofreadSelectionNote& note() const { return note_; }

 private:
  ProofreadSelectionNote note_;
};

// A passage where the reader has much to track; review only.
class ClaritySignalRow final : public ReviewCardFrame {
  Q_OBJECT
 public:
  ClaritySignalRow(const ClaritySignal& signal, std::optional<WritingReviewHoverHighlight> highlight,
                   std::function<void(bool)> onHoverChange, QWidget* parent = nullptr);
  const ClaritySignal& signal() const { return signal_; }

 private:
  ClaritySignal signal_;
};

// The highlight of a note or signal: its range, without a focus.
inline WritingReviewHoverHighlight rangeHighlight(platform::Range16 range) { return {range, std::nullopt}; }

}  // namespace wrenloft
