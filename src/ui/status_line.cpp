#include "ui/status_line.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/accessible_roles.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"

namespace wrenloft {
namespace {

constexpr int kFontPixelSize = 12;
constexpr int kPreferredWidth = 240;

QFont statusFont() {
  QFont font;
  font.setPixelSize(kFontPixelSize);
  return font;
}

}  // namespace

StatusLine::StatusLine(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent)
    : QWidget(parent), store_(store) {
  setFont(statusFont());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  platform::setAccessibleRole(this, QAccessible::StatusBar);
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
}

StatusLine::~StatusLine() { refresh_.reset(); }

void StatusLine::evaluate() {
  const QString text = platform::toQString(store_.statusMessage.get());
  if (text == text_) return;
  text_ = text;
  setToolTip(text_);
  setAccessibleName(text_);
  update();
}

void StatusLine::setDarkAppearance(bool dark) {
  dark_ = dark;
  update();
}

QSize StatusLine::sizeHint() const { return {kPreferredWidth, fontMetrics().height()}; }

QSize StatusLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void StatusLine::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(platform::toQColor(secondaryLabelColor(), dark_));
  const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace wrenloft
