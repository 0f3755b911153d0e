#include "platform/web/qt/web_engine_graphics.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>

// Qt's setter of the shared context: exported by Qt GUI, declared by QtWebEngine for itself, as
// here, since no public header declares it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace wrenloft::platform {
namespace {

QOpenGLContext* deferredContext = nullptr;
bool prepared = false;

void releaseDeferredContext() {
  if (qt_gl_global_share_context() == deferredContext) qt_gl_set_global_share_context(nullptr);
  delete deferredContext;
  deferredContext = nullptr;
}

}  // namespace

void deferWebEngineGraphics() {
  if (QCoreApplication::instance() != nullptr || qt_gl_global_share_context() != nullptr) return;
  // QtWebEngine's start-up routine leaves a shared context that is already set alone; what it
  // would set besides, the attribute that makes widgets share, is set here.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  deferredContext = new QOpenGLContext;
  qt_gl_set_global_share_context(deferredContext);
  qAddPostRoutine(releaseDeferredContext);
}

void prepareWebEngineGraphics() {
  if (deferredContext == nullptr || prepared) return;
  prepared = true;
  // Made before the application had a screen: the context takes the primary one now.
  deferredContext->setScreen(QGuiApplication::primaryScreen());
  deferredContext->setFormat(QSurfaceFormat::defaultFormat());
  if (!deferredContext->create()) {
    // No OpenGL at all (no GPU driver, no software one either). A page view is drawn by Qt Quick,
    // whose OpenGL pictures the window would then fail to compose: Qt crashes at the window's
    // next paint. Drawn in software, the pages show. Only page views use Qt Quick.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }
}

}  // namespace wrenloft::platform
