#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "ui/store_view_refresh.h"

class QLabel;
class QLineEdit;

namespace wrenloft {

namespace platform {
class DisclosureGroup;
}

class StyledButton;
class WrenloftStore;

// The find-and-replace panel of the writing window, shown in the find button's popover. It edits
// the store's search and replacement texts, says how many matches there are and which one is
// active, steps through them, replaces the active match or all of them (asking first when there
// are many), and closes itself, clearing the search. Matching and the replacements themselves
// are the store's and the editor's.
class FindPopover final : public QWidget {
 public:
  // From this many matches on, "Replace All" asks first.
  static constexpr std::int64_t kConfirmReplaceAllFrom = 6;
  // Asks whether to replace that many matches; true to go ahead.
  using ConfirmReplaceAll = std::function<bool(std::int64_t matchCount)>;

  FindPopover(WrenloftStore& store, platform::MainQueue& queue, ConfirmReplaceAll confirmReplaceAll,
              QWidget* parent = nullptr);
  ~FindPopover() override;

  void setDarkAppearance(bool dark);

  // The "Replace" button.
  void replace();
  // The "Replace All" button: at once below six matches; otherwise the question comes on the
  // next turn, once this panel's own work is done (the panel may close while it is asked).
  void replaceAll();

  QLineEdit* searchField() const { return searchField_; }
  QLineEdit* replacementField() const { return replacementField_; }
  platform::DisclosureGroup* replaceDisclosure() const { return disclosure_; }
  QWidget* replaceSection() const { return replaceSection_; }
  StyledButton* replaceButton() const { return replaceButton_; }
  StyledButton* replaceAllButton() const { return replaceAllButton_; }
  StyledButton* previousButton() const { return previous_; }
  StyledButton* nextButton() const { return next_; }
  StyledButton* closeButton() const { return close_; }
  QString statusText() const;
  const QLabel& titleSymbol() const { return *titleSymbol_; }
  const QLabel& titleLabel() const { return *title_; }

 private:
  void evaluate();

  WrenloftStore& store_;
  platform::MainQueue& queue_;
  ConfirmReplaceAll confirmReplaceAll_;
  QLabel* titleSymbol_ = nullptr;
  QLabel* title_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  platform::DisclosureGroup* disclosure_ = nullptr;
  QWidget* replaceSection_ = nullptr;
  QLineEdit* replacementField_ = nullptr;
  StyledButton* replaceButton_ = nullptr;
  StyledButton* replaceAllButton_ = nullptr;
  QLabel* status_ = nullptr;
  StyledButton* previous_ = nullptr;
  StyledButton* next_ = nullptr;
  StyledButton* close_ = nullptr;
  std::optional<std::int64_t> focusToken_;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
