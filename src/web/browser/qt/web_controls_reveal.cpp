#include "web/browser/qt/web_controls_reveal.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QGraphicsOpacityEffect>

namespace wrenloft {

WebControlsReveal::WebControlsReveal(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content), fade_(new QGraphicsOpacityEffect(this)) {
  content_->setParent(this);
  content_->installEventFilter(this);
  fade_->setEnabled(false);
  content_->setGraphicsEffect(fade_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void WebControlsReveal::setRevealed(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction == revealed_ && isVisibleTo(parentWidget()) == (fraction > 0)) return;
  revealed_ = fraction;
  // A resting reveal draws its widget directly; only the moving one is faded.
  fade_->setEnabled(fraction > 0 && fraction < 1);
  fade_->setOpacity(fraction);
  setVisible(fraction > 0);
  updateGeometry();
  place();
}

QSize WebControlsReveal::sizeHint() const {
  const QSize full = content_->sizeHint();
  return {full.width(), static_cast<int>(std::lround(full.height() * revealed_))};
}

QSize WebControlsReveal::minimumSizeHint() const {
  return {content_->minimumSizeHint().width(), sizeHint().height()};
}

bool WebControlsReveal::eventFilter(QObject* watched, QEvent* event) {
  // The widget's rows come and go (page actions, loading bar): the reveal's height follows.
  if (watched == content_ && event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    place();
  }
  return QWidget::eventFilter(watched, event);
}

void WebControlsReveal::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void WebControlsReveal::place() {
  // The lower edges meet: the part left out is above the top edge.
  const int full = content_->sizeHint().height();
  const int shown = static_cast<int>(std::lround(full * revealed_));
  content_->setGeometry(0, shown - full, width(), full);
}

}  // namespace wrenloft
