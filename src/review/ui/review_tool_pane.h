#pragma once

#include <map>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "ui/dark_appearance_pane.h"

class QScrollArea;
class QVBoxLayout;

namespace wrenloft {

class StoreViewRefresh;
class WrenloftStore;

// The frame every review tool pane shares: the frosted backdrop, a vertical scroll view and a
// stack of cards 16 apart, padded 14. The pane reads the store in evaluate() (reads recorded,
// so a change of any of them redraws it) and rebuilds its cards in build(). Each rebuild
// removes every key of the old cards before it makes the new ones; a build may move an old card
// that shows the same thing into the new stack (and arm its keys again), the rest go after it.
class ReviewToolPane : public QWidget, public DarkAppearancePane {
  Q_OBJECT
 public:
  ReviewToolPane(WrenloftStore& store, QWidget* parent = nullptr);
  ~ReviewToolPane() override;

  void setDarkAppearance(bool dark) override;
  bool isDark() const { return dark_; }
  // The widget holding the current cards (replaced by every rebuild).
  QWidget* cards() const { return cards_; }
  // Reads the store and rebuilds now.
  void refreshNow();
  // How many times the cards were rebuilt.
  int renders() const { return renders_; }

 protected:
  WrenloftStore& store() const { return store_; }
  // Starts observing; derived panes call it at the end of their constructor.
  void start();
  // Rebuilds on the next main-queue turn: for the pane's own state, changed from inside a
  // handler of one of the cards it would delete.
  void renderSoon();
  virtual void evaluate() = 0;
  virtual void build(QVBoxLayout* stack) = 0;

  void paintEvent(QPaintEvent* event) override;

 private:
  void render();

  WrenloftStore& store_;
  std::unique_ptr<StoreViewRefresh> refresh_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QScrollArea* scroll_;
  QWidget* cards_ = nullptr;
  bool dark_ = false;
  bool renderQueued_ = false;
  int renders_ = 0;
};

// A pane's cards of one render by id, so the next render can keep those that show the same.
template <class Card>
using ReviewCardsByID = std::map<std::u16string, QPointer<Card>>;

// The card the last render made under `id`, taken out of `previous`; kept only while it still
// exists and `same` says it shows what this render would.
template <class Card, class Same>
Card* takeKeptCard(ReviewCardsByID<Card>& previous, const std::u16string& id, Same same) {
  auto found = previous.find(id);
  if (found == previous.end()) return nullptr;
  Card* card = found->second.data();
  previous.erase(found);
  return card && same(static_cast<const Card&>(*card)) ? card : nullptr;
}

}  // namespace wrenloft
