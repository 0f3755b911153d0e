#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "model/proofread_report.h"
#include "model/sentence_structure.h"
#include "review/flow/flow_display.h"
#include "review/ui/review_look.h"
#include "review/ui/review_tool_pane.h"
#include "ui/dark_appearance_pane.h"

class QAbstractButton;

namespace wrenloft {

// One row of the Flow pane: the current note of one category in one group (confidence marker,
// punctuation glyph, title, excerpt, count), a navigator through its notes and, when the note
// comes with a fix, one button per option. It keeps nothing; every click is the pane's.
class SentenceStructureEntryRow final : public ReviewLookWidget {
  Q_OBJECT
 public:
  struct Inputs {
    SentenceStructureDisplayEntry entry;
    bool isSelected = false;
    std::int64_t noteIndex = 0;
    std::optional<SentenceStructureNote> note;
    std::optional<WritingReviewSuggestion> suggestion;
    bool quiet = false;
    std::function<void()> previous;
    std::function<void()> next;
    std::function<void(const WritingReviewSuggestion&, const WritingReviewSuggestionOption&)> apply;
    std::function<void()> action;
  };

  explicit SentenceStructureEntryRow(Inputs inputs, QWidget* parent = nullptr);

  // Whether the row already shows what `inputs` would (its handlers follow from the entry).
  bool shows(const Inputs& inputs) const;

  const Inputs& inputs() const { return inputs_; }
  QAbstractButton* noteButton() const { return noteButton_; }
  QAbstractButton* previousButton() const { return previousButton_; }
  QAbstractButton* nextButton() const { return nextButton_; }
  std::vector<QAbstractButton*> fixButtons() const { return fixButtons_; }
  QString title() const { return title_; }
  QString position() const { return position_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Inputs inputs_;
  QString title_;
  QString position_;
  QAbstractButton* noteButton_ = nullptr;
  QAbstractButton* previousButton_ = nullptr;
  QAbstractButton* nextButton_ = nullptr;
  std::vector<QAbstractButton*> fixButtons_;
};

// The Flow pane: the review style, the report's heading and its notes in the groups Stronger,
// Worth a look and Rhythm. Which groups are open, the note each row shows and the selected row
// are its own; they survive report rebuilds, not the pane.
class SentenceStructurePane final : public ReviewToolPane {
  Q_OBJECT
 public:
  explicit SentenceStructurePane(WrenloftStore& store, QWidget* parent = nullptr);

  const SentenceStructurePaneState& viewState() const { return state_; }
  std::vector<SentenceStructureEntryRow*> rows() const;
  SentenceStructureEntryRow* row(const std::u16string& displayEntryID) const;
  // Opens or closes a group as its disclosure does.
  void toggleGroup(SentenceStructureDisplayGroup group);
  QAbstractButton* groupHeader(SentenceStructureDisplayGroup group) const;

 protected:
  void evaluate() override;
  void build(QVBoxLayout* stack) override;

 private:
  void buildRows(QVBoxLayout* stack);
  QWidget* makeGroup(SentenceStructureDisplayGroup group, const std::vector<SentenceStructureDisplayEntry>& entries);
  QWidget* makeRow(const SentenceStructureDisplayEntry& entry, bool quiet);
  void selectNote(const std::optional<SentenceStructureNote>& note);

  // The rows of the last render by display entry id, and those of the render before while this
  // one takes what it keeps.
  ReviewCardsByID<SentenceStructureEntryRow> rows_;
  ReviewCardsByID<SentenceStructureEntryRow> previousRows_;
  SentenceStructurePaneState state_;
  SentenceStructureReport report_;
  WritingReviewMode mode_ = WritingReviewMode::voicePreservation;
};

}  // namespace wrenloft
