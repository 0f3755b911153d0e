#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QAbstractButton>

#include "model/repeated_language.h"
#include "review/ui/review_card.h"

class QHBoxLayout;
class QVBoxLayout;

namespace wrenloft {

class ReviewLabel;
class WritingReviewActionButton;
class WritingReviewCardTypeIcon;

// What the Repeats pane passes a row: the entry and how the store sees it.
struct RepeatedLanguageEntryRowValues {
  RepeatedLanguageEntry entry;
  // Position within its section, from 0.
  int rowIndex = 0;
  bool isSelected = false;
  std::int64_t occurrenceIndex = 0;
  // The current occurrence; none when the entry has none.
  std::optional<RepeatedLanguageOccurrence> occurrence;
  // The row may offer online thesaurus ideas, and the title is worth looking up.
  bool showsThesaurus = false;
  bool canLoadThesaurus = false;
  std::optional<RepeatThesaurusLookup> thesaurusLookup;
  // This system has a dictionary to open: the Look Up button and the texts naming it show.
  bool lookUpAvailable = false;

  bool thesaurusOffered() const { return showsThesaurus && canLoadThesaurus; }
  bool isLoading() const { return thesaurusLookup && thesaurusLookup->isLoading; }
  bool operator==(const RepeatedLanguageEntryRowValues&) const = default;
};

// What the row's controls do; the pane binds each to a store operation.
struct RepeatedLanguageEntryRowActions {
  std::function<void()> previous;
  std::function<void()> next;
  std::function<void(const RepeatAlternative&)> copyAlternative;
  std::function<void()> loadThesaurus;
  std::function<void()> lookUpWord;
  std::function<void(const RepeatThesaurusIdea&)> copyThesaurusIdea;
  std::function<void(const RepeatThesaurusIdea&)> replaceThesaurusIdea;
  std::function<void()> action;
};

// A plain button drawing one symbol in an 18 by 18 frame (the stepper's chevrons, "more ideas").
class ReviewSymbolButton final : public QAbstractButton, public DarkAppearancePane {
 public:
  ReviewSymbolButton(std::string symbol, const QString& help, QWidget* parent = nullptr);
  const std::string& symbol() const { return symbol_; }
  void setDarkAppearance(bool dark) override;
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  bool dark_ = false;
};

// One entry of the Repeats report: a clickable header (kind icon, title, subtitle, count) with the
// occurrence stepper and, while selected with an occurrence, the occurrence's excerpt and the
// alternatives box with the thesaurus section. It keeps two pieces of view state while it lives:
// whether every alternative shows, and the page of thesaurus ideas asked for. The pane keeps a
// row for as long as its entry's id stays in the report.
class RepeatedLanguageEntryRow final : public WritingReviewCard {
 public:
  explicit RepeatedLanguageEntryRow(QWidget* parent = nullptr);

  // Shows new values (the same values again change nothing) and binds the controls to `actions`.
  void setValues(RepeatedLanguageEntryRowValues values, RepeatedLanguageEntryRowActions actions);
  const RepeatedLanguageEntryRowValues& values() const { return values_; }

  bool showsAllAlternatives() const { return showsAllAlternatives_; }
  std::size_t requestedIdeaPage() const { return ideaPage_; }
  // View-state changes, as the row's own buttons make them.
  void setShowsAllAlternatives(bool showsAll);
  void showNextIdeaPage();

  // The parts shown, for tests and the screenshots; details are null while not shown.
  struct Parts {
    QAbstractButton* select = nullptr;
    WritingReviewCardTypeIcon* icon = nullptr;
    ReviewLabel* title = nullptr;
    ReviewLabel* subtitle = nullptr;
    ReviewLabel* count = nullptr;
    ReviewSymbolButton* previous = nullptr;
    ReviewSymbolButton* next = nullptr;
    ReviewLabel* position = nullptr;
    QWidget* detail = nullptr;
    ReviewLabel* excerpt = nullptr;
    WritingReviewActionButton* thesaurus = nullptr;
    WritingReviewActionButton* lookUp = nullptr;
    ReviewLabel* caption = nullptr;
    std::vector<ReviewLabel*> alternativeWords;
    std::vector<WritingReviewActionButton*> alternativeCopies;
    QAbstractButton* expand = nullptr;
    ReviewLabel* emptyText = nullptr;
    // The thesaurus section: its one status line (loading, error, none found) or its ideas.
    ReviewLabel* thesaurusStatus = nullptr;
    ReviewSymbolButton* moreIdeas = nullptr;
    std::vector<ReviewLabel*> ideaWords;
    std::vector<WritingReviewActionButton*> ideaCopies;
    std::vector<WritingReviewActionButton*> ideaUses;
  };
  const Parts& parts() const { return parts_; }

 private:
  void buildHeader();
  void refreshHeader();
  void rebuildDetail();
  QWidget* makeAlternativesBox(QWidget* parent);
  void addThesaurusSection(QWidget* box, QVBoxLayout* column);

  RepeatedLanguageEntryRowValues values_;
  RepeatedLanguageEntryRowActions actions_;
  bool hasValues_ = false;
  bool showsAllAlternatives_ = false;
  std::size_t ideaPage_ = 0;
  QVBoxLayout* column_ = nullptr;
  QHBoxLayout* headerRow_ = nullptr;
  Parts parts_;
};

}  // namespace wrenloft
