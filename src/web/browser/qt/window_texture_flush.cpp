#include "web/browser/qt/window_texture_flush.h"

#include <QWidget>
// Qt keeps the choice between the two ways of flushing in the window's private data; no public
// call resets it once a texture-drawn widget has been seen.
#include <QtWidgets/private/qwidget_p.h>

namespace wrenloft {
namespace {

bool holdsTextureWidget(QWidget* window) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (QWidgetPrivate::get(child)->renderToTexture) return true;
  }
  return false;
}

}  // namespace

void releaseTextureFlushIfUnused(QWidget* window) {
  if (window == nullptr || !window->isWindow()) return;
  QWidgetPrivate* d = QWidgetPrivate::get(window);
  if (!d->usesRhiFlush || holdsTextureWidget(window)) return;
  d->usesRhiFlush = false;
  // What the compositor put on screen is drawn again the plain way.
  window->update();
}

void restoreTextureFlush(QWidget* window) {
  if (window == nullptr || !window->isWindow()) return;
  QWidgetPrivate* d = QWidgetPrivate::get(window);
  // A window that never had the compositor gets it from Qt itself, which makes its surface anew.
  if (d->usesRhiFlush || !d->textureChildSeen) return;
  d->usesRhiFlush = true;
  window->update();
}

}  // namespace wrenloft
