#include "platform/ui/qt_window_facade.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "platform/ui/appearance.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft::platform {
namespace {

WindowFrame frameOf(const QRect& rect) {
  return {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height()), true};
}

QColor toQColor(const Color& color, bool dark) {
  const Rgba rgba = color.resolved(dark);
  return QColor::fromRgbF(float(rgba.red), float(rgba.green), float(rgba.blue), float(rgba.alpha));
}

// Wayland never tells a client where its window is.
bool hasWindowPositions() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

}  // namespace

QtWindowFacade::QtWindowFacade(QWidget* window, const Appearance* appearance)
    : window_(window), appearance_(appearance) {
  cover_ = new QWidget(window);
  cover_->setObjectName("windowCover");
  cover_->setAutoFillBackground(true);
  cover_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  cover_->hide();
  window->installEventFilter(this);
}

QtWindowFacade::~QtWindowFacade() {
  if (window_) window_->removeEventFilter(this);
}

bool QtWindowFacade::isFullScreen() const { return window_ && window_->isFullScreen(); }

void QtWindowFacade::toggleFullScreen() {
  if (!window_) return;
  window_->setWindowState(window_->windowState() ^ Qt::WindowFullScreen);
}

bool QtWindowFacade::isZoomed() const { return window_ && window_->isMaximized(); }

WindowFrame QtWindowFacade::frame() const {
  if (!window_) return {};
  WindowFrame frame = frameOf(window_->geometry());
  frame.hasPosition = hasWindowPositions();
  return frame;
}

void QtWindowFacade::raise() {
  if (window_) window_->raise();
}

void QtWindowFacade::activate() {
  if (window_) window_->activateWindow();
}

void QtWindowFacade::setTitle(const std::u16string& title) {
  if (window_) window_->setWindowTitle(QString::fromStdU16String(title));
}

std::u16string QtWindowFacade::title() const { return window_ ? window_->windowTitle().toStdU16String() : u""; }

void QtWindowFacade::setFrame(const WindowFrame& frame) {
  if (!window_) return;
  if (frame.hasPosition) {
    window_->setGeometry(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
  } else {
    window_->resize(int(frame.width), int(frame.height));
  }
}

WindowFrame QtWindowFacade::minimumSize() const {
  if (!window_) return {};
  const QSize size = window_->minimumSize().expandedTo(window_->minimumSizeHint());
  return {0, 0, double(size.width()), double(size.height()), true};
}

std::optional<WindowFrame> QtWindowFacade::screenGeometry() const {
  if (!window_ || window_->screen() == nullptr) return std::nullopt;
  return frameOf(window_->screen()->availableGeometry());
}

std::vector<WindowFrame> QtWindowFacade::screens() const {
  std::vector<WindowFrame> result;
  if (QScreen* primary = QGuiApplication::primaryScreen()) result.push_back(frameOf(primary->availableGeometry()));
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != QGuiApplication::primaryScreen()) result.push_back(frameOf(screen->availableGeometry()));
  }
  return result;
}

void QtWindowFacade::zoom() {
  if (window_) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void QtWindowFacade::setWindowOpacity(double opacity) {
  if (window_ && window_->windowOpacity() != opacity) window_->setWindowOpacity(opacity);
}

void QtWindowFacade::setOpaque(bool opaque) {
  if (!window_) return;
  window_->setAttribute(Qt::WA_TranslucentBackground, !opaque);
}

void QtWindowFacade::setBackground(std::optional<Color> color) {
  if (!window_) return;
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, color ? toQColor(*color, isDark()) : QColor(Qt::transparent));
  window_->setPalette(palette);
  window_->setAutoFillBackground(color.has_value());
  if (cover_) {
    QPalette coverPalette = cover_->palette();
    coverPalette.setColor(QPalette::Window, toQColor(editorPaperColor(isDark()), isDark()));
    cover_->setPalette(coverPalette);
  }
}

void QtWindowFacade::setCoverShown(bool shown) {
  if (!cover_ || !window_) return;
  if (shown) {
    cover_->setGeometry(window_->rect());
    cover_->raise();
  }
  cover_->setVisible(shown);
}

bool QtWindowFacade::isDark() const { return appearance_ != nullptr && appearance_->isDark(); }

bool QtWindowFacade::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::WindowActivate:
      listeners_.notify(&WindowEvents::becameKey);
      break;
    case QEvent::Move:
      listeners_.notify(&WindowEvents::moved);
      break;
    case QEvent::Resize:
      if (cover_ && cover_->isVisible()) {
        cover_->setGeometry(window_->rect());
        cover_->raise();
      }
      listeners_.notify(&WindowEvents::resized);
      break;
    case QEvent::Show:
      if (!screenHooked_ && window_->windowHandle() != nullptr) {
        screenHooked_ = true;
        connect(window_->windowHandle(), &QWindow::screenChanged, this,
                [this] { listeners_.notify(&WindowEvents::screenChanged); });
      }
      break;
    case QEvent::WindowStateChange: {
      const auto* change = static_cast<QWindowStateChangeEvent*>(event);
      const bool was = change->oldState().testFlag(Qt::WindowFullScreen);
      const bool now = window_->isFullScreen();
      if (!was && now) listeners_.notify(&WindowEvents::enteredFullScreen);
      if (was && !now) listeners_.notify(&WindowEvents::exitedFullScreen);
      if (was == now) listeners_.notify(&WindowEvents::resized);
      break;
    }
    case QEvent::Close: {
      if (shouldClose_ && !shouldClose_()) {
        event->ignore();
        return true;
      }
      listeners_.notify(&WindowEvents::willClose);
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace wrenloft::platform
