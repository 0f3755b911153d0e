#include "review/ui/review_tool_pane.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "review/ui/review_look.h"
#include "store/wrenloft_store.h"
#include "ui/store_view_refresh.h"

namespace wrenloft {

ReviewToolPane::ReviewToolPane(WrenloftStore& store, QWidget* parent)
    : QWidget(parent), store_(store), scroll_(new QScrollArea(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The keyboard stops on the scrolled cards to move through them with the arrows.
  scroll_->setAccessibleName(QStringLiteral("Writing Review"));
  // The backdrop shows through the scroll view and its cards.
  scroll_->viewport()->setAutoFillBackground(false);
  layout->addWidget(scroll_);
}

ReviewToolPane::~ReviewToolPane() {
  *alive_ = false;
  // The cards go while the store is still there (they clear their highlights as they go).
  delete scroll_->takeWidget();
}

void ReviewToolPane::start() {
  refresh_ = std::make_unique<StoreViewRefresh>(
      store_.registrar(), *store_.environment().mainQueue, [this] { evaluate(); }, [this] { render(); });
  refresh_->evaluateNow();
}

void ReviewToolPane::setDarkAppearance(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  followDarkAppearanceBelow(cards_, dark_);
  update();
}

void ReviewToolPane::refreshNow() {
  if (refresh_) refresh_->evaluateNow();
}

void ReviewToolPane::renderSoon() {
  if (renderQueued_) return;
  renderQueued_ = true;
  std::weak_ptr<bool> alive = alive_;
  store_.environment().mainQueue->post([this, alive] {
    if (auto flag = alive.lock(); !flag || !*flag) return;
    renderQueued_ = false;
    refreshNow();
  });
}

void ReviewToolPane::render() {
  // Taking the old cards out empties the scroll range, which puts the scroll back at the top:
  // the writer's place is read first and given back once the new cards are in.
  const int scrolled = scroll_->verticalScrollBar()->value();
  // Every key of the old cards goes first, so no two cards ever answer the same keys; the
  // build may move cards that show the same thing into the new stack and arm them again.
  QWidget* old = scroll_->takeWidget();
  if (old) qDeleteAll(old->findChildren<QShortcut*>());
  cards_ = new QWidget;
  auto* stack = new QVBoxLayout(cards_);
  stack->setContentsMargins(14, 14, 14, 14);
  stack->setSpacing(16);
  build(stack);
  stack->addStretch(1);
  followDarkAppearanceBelow(cards_, dark_);
  scroll_->setWidget(cards_);
  // The scroll area fills what it is given; the backdrop must show through.
  cards_->setAutoFillBackground(false);
  scroll_->verticalScrollBar()->setValue(scrolled);
  // What the build did not take goes now (cards clear their highlights as they go).
  delete old;
  ++renders_;
}

void ReviewToolPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintFrostedBackdrop(painter, QRectF(rect()), dark_);
}

}  // namespace wrenloft
