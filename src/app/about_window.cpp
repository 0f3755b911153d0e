/*
 * Draws the built-in SVG at seven sizes into one icon and builds the About box from it. The box
 * takes its version line and its 64-pixel picture from the other two public functions. The build
 * has to define WRENLOFT_VERSION as a string literal, or compilation stops.
 */
#include "app/about_window.h"

#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#ifndef WRENLOFT_VERSION
#error "the build names the version"
#endif

namespace wrenloft {
namespace {

// The icon the launcher and file managers show, drawn from the same SVG.
QPixmap iconPixmap(int side) {
  QPixmap pixmap(side, side);
  // A new pixmap starts with undefined contents, so it is cleared before the SVG is drawn over it.
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/wrenloft/wrenloft-icon.svg"));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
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
