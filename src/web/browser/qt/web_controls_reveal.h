#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;

namespace wrenloft {

// Shows a part of one widget that slides in from its top edge: at 1 the whole widget, at 0
// nothing (and the reveal hides), between them the widget's lower part, moved up by what is
// left out and faded by the same measure. Its height follows, so the views below move with it.
class WebControlsReveal final : public QWidget {
 public:
  // Takes `content` as its only child.
  WebControlsReveal(QWidget* content, QWidget* parent);

  void setRevealed(double fraction);
  double revealed() const { return revealed_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QWidget* content_;
  QGraphicsOpacityEffect* fade_;
  double revealed_ = 1;
};

}  // namespace wrenloft
