#include "platform/web/qt/qt_video_player_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <utility>

#include "platform/web/qt/qt_web_view.h"

namespace wrenloft::platform {
namespace {

class PlayerWidget final : public QWidget {
 public:
  std::function<void()> requestReturn;
  std::function<void()> willClose;
  bool closingDirectly = false;

 protected:
  // The title bar's close button asks for the return hand-off; only a direct close closes.
  void closeEvent(QCloseEvent* event) override {
    if (!closingDirectly) {
      event->ignore();
      if (requestReturn) requestReturn();
      return;
    }
    if (willClose) willClose();
    QWidget::closeEvent(event);
  }
};

class QtVideoPlayerWindow final : public WebVideoPlayerWindow {
 public:
  QtVideoPlayerWindow(QtWebView& page, std::function<QWidget*(const WindowHandle&)> parentWidget)
      : window_(new PlayerWidget), parentWidget_(std::move(parentWidget)) {
    window_->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window_->setWindowTitle(QStringLiteral("YouTube \u2014 Wrenloft Browser"));
    window_->resize(480, 310);
    window_->setMinimumSize(320, 284);
    auto* toolbar = new QFrame(window_);
    toolbar->setFixedHeight(44);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    auto* name = new QLabel(QStringLiteral("YouTube"), toolbar);
    QFont font = name->font();
    font.setWeight(QFont::Medium);
    name->setFont(font);
    name->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(name);
    row->addStretch(1);
    auto button = [&](const char* title, const char* key, std::function<void()>* handler) {
      auto* made = new QToolButton(toolbar);
      made->setText(QString::fromUtf8(title));
      made->setToolTip(made->text());
      made->setAccessibleName(made->text());
      made->setObjectName(QStringLiteral("web.video.") + key);
      made->setAutoRaise(true);
      made->setMinimumSize(28, 28);
      QObject::connect(made, &QToolButton::clicked, window_, [handler] {
        if (*handler) (*handler)();
      });
      row->addWidget(made);
    };
    button("\u21bb", "reload", &handlers_.reload);
    button("\u2923", "return", &handlers_.requestReturn);
    button("\u2197", "external", &handlers_.openExternally);
    auto* separator = new QFrame(toolbar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedSize(1, 18);
    row->addWidget(separator);
    button("\u2715", "close", &handlers_.requestReturn);
    status_ = new QLabel(window_);
    status_->setObjectName(QStringLiteral("web.video.error"));
    status_->setWordWrap(true);
    status_->setContentsMargins(10, 8, 10, 8);
    status_->hide();
    auto* column = new QVBoxLayout(window_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(status_);
    column->addWidget(page.widget(), 1);
    page.widget()->setStyleSheet(QStringLiteral("background: black;"));
    window_->requestReturn = [this] {
      if (handlers_.requestReturn) handlers_.requestReturn();
    };
    window_->willClose = [this] {
      if (handlers_.willClose) handlers_.willClose();
    };
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      window_->move(screen->availableGeometry().center() - window_->rect().center());
    }
    // Hidden while another application is in front, back when this one is.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window_,
                     [this](Qt::ApplicationState state) {
                       if (state != Qt::ApplicationActive && window_->isVisible()) {
                         hiddenWhileInactive_ = true;
                         window_->hide();
                       } else if (state == Qt::ApplicationActive && std::exchange(hiddenWhileInactive_, false)) {
                         window_->show();
                       }
                     });
  }

  ~QtVideoPlayerWindow() override {
    if (!window_) return;
    window_->willClose = nullptr;
    window_->requestReturn = nullptr;
    // The page view belongs to the player, not to its window.
    if (QLayout* layout = window_->layout()) {
      for (int i = layout->count() - 1; i >= 0; --i) {
        if (auto* web = qobject_cast<QWebEngineView*>(layout->itemAt(i)->widget())) web->setParent(nullptr);
      }
    }
    delete window_.data();
  }

  void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  void setStatus(const std::optional<std::string>& text) override {
    status_->setText(text ? QString::fromStdString(*text) : QString());
    status_->setVisible(text.has_value());
    statusText_ = text;
  }
  std::optional<std::string> status() const override { return statusText_; }
  void makeKeyAndOrderFront() override {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  void close() override {
    window_->closingDirectly = true;
    window_->close();
  }
  bool isKeyWindow() const override { return window_ && window_->isActiveWindow(); }
  // A tool window of the document window: kept above it and hidden with the application.
  void attachToParent(const WeakWindowHandle& parent) override {
    const std::shared_ptr<WindowHandle> handle = parent.lock();
    QWidget* widget = handle && parentWidget_ ? parentWidget_(*handle) : nullptr;
    if (widget == nullptr || window_->parentWidget() == widget) return;
    const bool shown = window_->isVisible();
    const QRect frame = window_->geometry();
    window_->setParent(widget, window_->windowFlags());
    window_->setGeometry(frame);
    if (shown) window_->show();
  }

 private:
  QPointer<PlayerWidget> window_;
  std::function<QWidget*(const WindowHandle&)> parentWidget_;
  QLabel* status_ = nullptr;
  std::optional<std::string> statusText_;
  Handlers handlers_;
  bool hiddenWhileInactive_ = false;
};

}  // namespace

std::unique_ptr<WebVideoPlayerWindow> makeQtVideoPlayerWindow(QtWebView& page,
                                                              std::function<QWidget*(const WindowHandle&)> parentWidget) {
  return std::make_unique<QtVideoPlayerWindow>(page, std::move(parentWidget));
}

}  // namespace wrenloft::platform
