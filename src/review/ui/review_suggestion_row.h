#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include "model/editor_commands.h"
#include "model/proofread_report.h"
#include "review/ui/review_card_frame.h"
#include "review/ui/review_card_keys.h"

class QAbstractButton;

namespace wrenloft {

// The title of an option's button: the punctuation mapping on punctuation cards, "Replace with
// <name>" on name cards of word cleanup, else the label itself.
QString suggestionOptionTitle(const WritingReviewSuggestion& suggestion, const WritingReviewSuggestionOption& option);

// What a card's preview shows: its first option's change inside the source text, or without a
// source the excerpt as it is.
std::vector<WritingReviewChangeSegment> suggestionPreviewSegments(const WritingReviewSuggestion& suggestion,
                                                                  const std::optional<std::u16string>& sourceText,
                                                                  const std::optional<platform::Range16>& sourceRange);

// The change an option makes, drawn inside its context on at most two lines: the changed text
// in bold on a light fill, the context in the secondary colour. Plain text only.
class WritingReviewChangePreviewText final : public ReviewLookWidget {
  Q_OBJECT
 public:
  explicit WritingReviewChangePreviewText(std::vector<WritingReviewChangeSegment> segments, QWidget* parent = nullptr);

  const std::vector<WritingReviewChangeSegment>& segments() const { return segments_; }
  QString plainText() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<WritingReviewChangeSegment> segments_;
  // Layouts ask the height for one width many times; the text does not change.
  mutable std::pair<int, int> heightAtWidth_{-1, 0};
};

// The small plate showing a card's keys.
class WritingReviewShortcutBadge final : public ReviewLookWidget {
  Q_OBJECT
 public:
  explicit WritingReviewShortcutBadge(const QString& keysText, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// One card of the Proofread list: kind icon, title, importance badge, the change preview, the
// reason and a button per option. A number from 1 to 9 also binds the first option to its keys.
class WritingReviewSuggestionRow final : public ReviewCardFrame {
  Q_OBJECT
 public:
  struct Inputs {
    WritingReviewSuggestion suggestion;
    std::optional<std::u16string> sourceText;
    std::optional<platform::Range16> sourceRange;
    std::optional<std::int64_t> shortcutIndex;
    std::optional<WritingReviewHoverHighlight> hoverHighlight;
    std::function<void(bool)> onHoverChange;
    std::function<void(const WritingReviewSuggestionOption&)> apply;
  };

  WritingReviewSuggestionRow(Inputs inputs, const ReviewCardKeys& keys, QWidget* parent = nullptr);

  const WritingReviewSuggestion& suggestion() const { return inputs_.suggestion; }
  std::optional<std::int64_t> shortcutIndex() const { return inputs_.shortcutIndex; }
  // Whether this card already shows `suggestion` with this preview and number, so a redraw may
  // keep it instead of making it again.
  bool shows(const WritingReviewSuggestion& suggestion, const std::vector<WritingReviewChangeSegment>& segments,
             std::optional<std::int64_t> shortcutIndex) const;
  // Binds the first option to the keys of the card's number, unless already bound.
  void armShortcut(const ReviewCardKeys& keys);
  std::vector<QAbstractButton*> optionButtons() const { return buttons_; }
  WritingReviewShortcutBadge* shortcutBadge() const { return badge_; }
  QShortcut* shortcut() const { return shortcut_.data(); }
  WritingReviewChangePreviewText* preview() const { return preview_; }
  // Applies `option` as a click on its button does: the hover goes first.
  void choose(const WritingReviewSuggestionOption& option);

 private:
  Inputs inputs_;
  std::vector<QAbstractButton*> buttons_;
  WritingReviewShortcutBadge* badge_ = nullptr;
  // Owned by the card; the pane removes it before a redraw numbers the cards again.
  QPointer<QShortcut> shortcut_;
  WritingReviewChangePreviewText* preview_ = nullptr;
};

}  // namespace wrenloft
