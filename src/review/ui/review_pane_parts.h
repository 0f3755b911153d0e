#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <QString>

#include "model/editor_commands.h"
#include "review/shared/review_card_looks.h"

class QAbstractButton;
class QWidget;

namespace wrenloft {

class WrenloftStore;

// What a card's hover does to the store: entering shows its highlight in the editor; leaving
// clears it only while it is still this card's, so a newer card's highlight stays.
std::function<void(bool)> reviewHoverReporter(WrenloftStore& store, WritingReviewHoverHighlight highlight);

// A card with an icon and a headline over a short explanation.
struct ReviewMessageCard {
  int spacing = 7;
  ReviewTint tint = ReviewTint::sage;
  double intensity = 0.58;
  double accentWidth = 2;
  std::u16string_view symbol;
  std::u16string_view headline;
  std::u16string_view explanation;
};
// `headline` replaces the card's own (for text that comes from a report).
QWidget* makeMessageCard(const ReviewMessageCard& card, std::optional<std::u16string> headline = std::nullopt);
// The small spinner and "Checking..." of a pending refresh.
QWidget* makeCheckingRow();

QWidget* makeSectionTitle(const QString& title);
QWidget* makeSectionSubtitle(const QString& subtitle);
// The header of a section the writer opens and closes: title, badge and chevron.
QAbstractButton* makeDisclosureHeader(const QString& title, const std::optional<QString>& badge, bool isOpen);
// The same header around a label of the caller's own (the label lets clicks through).
QAbstractButton* makeDisclosureHeader(QWidget* label, bool isOpen);

}  // namespace wrenloft
