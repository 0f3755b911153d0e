#include "platform/ui/qt_window_facade.h"

#include <algorithm>

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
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
  if (!window_) return;
  window_->removeEventFilter(this);
  if (window_->windowHandle() != nullptr) window_->windowHandle()->removeEventFilter(this);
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
    centres_ = false;
    window_->setGeometry(QRect(int(frame.x), int(frame.y), int(frame.width), int(frame.height)));
  } else {
    window_->resize(int(frame.width), int(frame.height));
  }
  if (window_->isVisible()) settlePlacement();
}

void QtWindowFacade::settlePlacement() {
  if (!hasWindowPositions()) return;
  // The window manager frames a new window in a few steps (reparenting, then its extents).
  placementChecksLeft_ = 4;
  framingChecksLeft_ = kFramingChecks;
  stillChecksLeft_ = kStillChecks;
  queuePlacement();
}

void QtWindowFacade::queuePlacement() {
  if (placementQueued_) return;
  placementQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        placementQueued_ = false;
        placeOnScreen();
      },
      Qt::QueuedConnection);
}

void QtWindowFacade::placeOnScreen(bool beforeShown) {
  if (placementChecksLeft_ > 0) --placementChecksLeft_;
  if (!window_ || !window_->isVisible() || window_->isFullScreen() || window_->isMaximized()) return;
  QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  // The frame as the window system has it now: the widget's own copy of the frame's margins is
  // renewed only when its content moves or resizes, and a window manager may frame a window
  // without either.
  const QWindow* handle = window_->windowHandle();
  const QRect content = handle != nullptr ? handle->geometry() : window_->geometry();
  const QRect frame = handle != nullptr ? handle->frameGeometry() : window_->frameGeometry();
  const bool framed = frame != content;
  QPoint topLeft = frame.topLeft();
  if (centres_) {
    topLeft = available.topLeft() + QPoint((available.width() - frame.width()) / 2,
                                           (available.height() - frame.height()) / 2);
  }
  // Too large a frame keeps its top left corner on screen: the title bar stays reachable.
  topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - frame.width())));
  topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height())));
  // Placed for good once the frame, title bar included, has stood there for a few checks. A window
  // manager may frame the window without moving its content (so without a move to check on), may
  // give the frame's extents in steps, and a move asked for before the frame was known may land
  // after the one made for it: until then the window looks again a little later, and once shown
  // it moves only with its frame known. The window manager frames the window when it maps it,
  // however late that is under load: an unmapped window spends none of its checks and looks
  // again when it is exposed.
  const bool placed = framed && topLeft == frame.topLeft();
  const bool mapped = handle != nullptr && handle->isExposed();
  if (placed) {
    if (stillChecksLeft_ > 0) {
      --stillChecksLeft_;
      QTimer::singleShot(kFramingCheckInterval, this, [this] { queuePlacement(); });
    } else {
      centres_ = false;
      framingChecksLeft_ = 0;
    }
    return;
  }
  stillChecksLeft_ = kStillChecks;
  if (!mapped && !beforeShown && framingChecksLeft_ > 0) return;
  if (framingChecksLeft_ > 0) {
    --framingChecksLeft_;
    QTimer::singleShot(kFramingCheckInterval, this, [this] { queuePlacement(); });
    if (!framed && !beforeShown) return;
  } else {
    stillChecksLeft_ = 0;
  }
  // The content's own rectangle, as the widget's frame margins may be stale.
  if (topLeft != frame.topLeft()) window_->setGeometry(QRect(topLeft + (content.topLeft() - frame.topLeft()), content.size()));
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
  opaque_ = opaque;
  applySurface();
}

void QtWindowFacade::setContentOpaque(bool contentOpaque) {
  contentOpaque_ = contentOpaque;
  applySurface();
}

bool QtWindowFacade::surfaceHasAlpha() const {
  if (!window_->testAttribute(Qt::WA_WState_Created)) return window_->testAttribute(Qt::WA_TranslucentBackground);
  const QWindow* handle = window_->windowHandle();
  return handle && handle->format().hasAlpha();
}

void QtWindowFacade::applySurface() {
  if (!window_) return;
  // Only pixels the content leaves clear or translucent need an alpha channel; without one the
  // surface is not cleared to transparent before every paint. The window system fixes a
  // window's surface when the window is made: one made without alpha stays so, and paints the
  // paper behind content that turns translucent later instead of what the last paint left there.
  const bool wantsAlpha = !opaque_ && !contentOpaque_;
  const bool fixedWithoutAlpha = window_->testAttribute(Qt::WA_WState_Created) && !surfaceHasAlpha();
  if (!fixedWithoutAlpha && window_->testAttribute(Qt::WA_TranslucentBackground) != wantsAlpha) {
    window_->setAttribute(Qt::WA_TranslucentBackground, wantsAlpha);
  }
}

void QtWindowFacade::setBackground(std::optional<Color> color) {
  background_ = color;
  if (!window_) return;
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, background_ ? toQColor(*background_, isDark()) : QColor(Qt::transparent));
  window_->setPalette(palette);
  window_->setAutoFillBackground(background_.has_value());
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
  if (window_ && watched == window_->windowHandle()) {
    // Mapped: the window manager has framed it, or is about to.
    if (event->type() == QEvent::Expose && settling() && window_->windowHandle()->isExposed()) queuePlacement();
    return false;
  }
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::WindowActivate:
      listeners_.notify(&WindowEvents::becameKey);
      break;
    case QEvent::Move:
      if (settling()) queuePlacement();
      listeners_.notify(&WindowEvents::moved);
      break;
    case QEvent::Resize:
      if (settling()) queuePlacement();
      if (cover_ && cover_->isVisible()) {
        cover_->setGeometry(window_->rect());
        cover_->raise();
      }
      listeners_.notify(&WindowEvents::resized);
      break;
    case QEvent::Show:
      if (!event->spontaneous()) {
        settlePlacement();
        placeOnScreen(true);
      }
      if (!screenHooked_ && window_->windowHandle() != nullptr) {
        screenHooked_ = true;
        window_->windowHandle()->installEventFilter(this);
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
    case QEvent::Paint:
      // A clear background shows clear only on a surface with alpha; on one without, the paper
      // goes where the content leaves the window unpainted, before the window's own painting.
      if (!background_ && !surfaceHasAlpha()) {
        QPainter painter(window_);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), toQColor(editorPaperColor(isDark()), isDark()));
      }
      break;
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
