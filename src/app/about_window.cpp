#include "app/about_window.h"

#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/ui/theme_colors.h"
#include "ui/button_styles.h"

#ifndef WRENLOFT_VERSION
#error "the build names the version"
#endif

namespace wrenloft {
namespace {

QPixmap iconPixmap(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(side / 64.0, side / 64.0);
  // The tile: a rounded square on the accent, lighter at the top.
  const QColor accent = toQColor(platform::ThemeColors::accent(), false);
  QLinearGradient tile(0, 0, 0, 64);
  tile.setColorAt(0, accent.lighter(118));
  tile.setColorAt(1, accent.darker(112));
  QPainterPath square;
  square.addRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
  painter.fillPath(square, tile);
  // The feather: a leaf-shaped vane on a slanting shaft, on paper white.
  const QColor paper = toQColor(platform::editorPaperColor(false), false);
  QPainterPath vane;
  vane.moveTo(46, 12);
  vane.cubicTo(30, 14, 18, 28, 20, 46);
  vane.cubicTo(34, 44, 46, 32, 46, 12);
  painter.fillPath(vane, paper);
  painter.setPen(QPen(accent.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(44, 15), QPointF(16, 52));
  return pixmap;
}

}  // namespace

QString applicationVersion() { return QStringLiteral(WRENLOFT_VERSION); }

QIcon applicationIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(iconPixmap(side));
  return icon;
}

QMessageBox* makeAboutBox(QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(QStringLiteral("About Wrenloft"));
  box->setTextFormat(Qt::PlainText);
  box->setText(QStringLiteral("Wrenloft"));
  box->setInformativeText(QStringLiteral("Version ") + applicationVersion());
  box->setIconPixmap(applicationIcon().pixmap(64, 64));
  box->setStandardButtons(QMessageBox::Ok);
  return box;
}

}  // namespace wrenloft
