#pragma once

#include <memory>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "ui/store_view_refresh.h"

namespace wrenloft {

class WrenloftStore;

// The store's one-line status message in the bottom bar, in the secondary label colour, cut
// short with an ellipsis where the bar is narrow (the whole text is its tooltip). It follows the
// status message and nothing else.
class StatusLine final : public QWidget {
 public:
  StatusLine(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent = nullptr);
  ~StatusLine() override;

  void setDarkAppearance(bool dark);
  const QString& text() const { return text_; }
  // Reads the store again now.
  void evaluateNow() { refresh_->evaluateNow(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void evaluate();

  WrenloftStore& store_;
  QString text_;
  bool dark_ = false;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
