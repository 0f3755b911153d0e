#pragma once

#include <memory>

#include <QWidget>

#include "platform/core/main_queue.h"
#include "platform/core/work_item.h"
#include "ui/store_view_refresh.h"

namespace wrenloft {

class WrenloftStore;

// The store's one-line status message in the bottom bar, in the secondary label colour. Its place
// in the bar is narrow at common window widths, so a new message that does not fit there shows
// whole over the bar, ending where its place ends, for kWholeMessageSeconds, or until the pointer
// comes to the bar for a control the message covers; it never takes the keyboard or a click.
// Then the place shows it cut short with an ellipsis (the whole text is its tooltip). It follows
// the status message and nothing else.
class StatusLine final : public QWidget {
 public:
  static constexpr double kWholeMessageSeconds = 6;

  StatusLine(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent = nullptr);
  ~StatusLine() override;

  void setDarkAppearance(bool dark);
  const QString& text() const { return text_; }
  // Reads the store again now.
  void evaluateNow() { refresh_->evaluateNow(); }

  // The whole message over the bar; none until a message first needed it.
  QWidget* wholeMessage() const;
  bool isShowingWholeMessage() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class WholeMessage;
  void evaluate();
  // Shows a message not yet seen whole over the bar once its place has a width, if it needs to.
  void showNewMessage();
  void placeWholeMessage();
  void hideWholeMessage();

  WrenloftStore& store_;
  platform::MainQueue& queue_;
  QString text_;
  bool dark_ = false;
  bool newMessage_ = false;
  WholeMessage* whole_ = nullptr;
  platform::WorkItemHandle hideWhole_;
  std::unique_ptr<StoreViewRefresh> refresh_;
};

}  // namespace wrenloft
