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
#include <vector>

#include "platform/ui/icons.h"
#include "platform/web/qt/qt_web_view.h"

namespace wrenloft::platform {
namespace {

// The toolbar's symbols, drawn from the theme or the application's bundle.
const Icons& playerIcons() {
  static const Icons icons;
  return icons;
}

// The size of the toolbar's name and of the failure line.
constexpr int kTextSize = 12;

// The mark beside the player's name: the video symbol in red.
const QColor kVideoMarkRed(255, 59, 48);

class PlayerWidget final : public QWidget {
 public:
  std::function<void()> requestReturn;
  std::function<void()> willClose;
  std::function<void()> paletteChanged;
  bool closingDirectly = false;

 protected:
  // A light or dark look redraws the symbols in the new text colour.
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && paletteChanged) paletteChanged();
  }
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
    mark_ = new QLabel(toolbar);
    mark_->setObjectName(QStringLiteral("web.video.mark"));
    mark_->setFixedSize(18, 18);
    row->addWidget(mark_);
    auto* name = new QLabel(QStringLiteral("YouTube"), toolbar);
    name->setObjectName(QStringLiteral("web.video.name"));
    QFont font = name->font();
    font.setPixelSize(kTextSize);
    font.setWeight(QFont::Medium);
    name->setFont(font);
    name->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(name);
    row->addStretch(1);
    // Each button shows only its symbol; its title is the tool tip and what assistive tools read.
    auto button = [&](const char* title, const char* symbol, const char* key, std::function<void()>* handler) {
      auto* made = new QToolButton(toolbar);
      made->setText(QString::fromUtf8(title));
      made->setToolTip(made->text());
      made->setAccessibleName(made->text());
      made->setToolButtonStyle(Qt::ToolButtonIconOnly);
      made->setProperty("symbol", QString::fromLatin1(symbol));
      made->setObjectName(QStringLiteral("web.video.") + key);
      made->setAutoRaise(true);
      made->setFixedSize(28, 28);
      made->setIconSize(QSize(16, 16));
      buttons_.push_back(made);
      QObject::connect(made, &QToolButton::clicked, window_, [handler] {
        if (*handler) (*handler)();
      });
      row->addWidget(made);
    };
    button("Reload", "arrow.clockwise", "reload", &handlers_.reload);
    button("Return to Wrenloft Browser", "pip.exit", "return", &handlers_.requestReturn);
    button("Open in Default Browser", "arrow.up.right.square", "external", &handlers_.openExternally);
    auto* separator = new QFrame(toolbar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedSize(1, 18);
    row->addWidget(separator);
    button("Close Video and Return to Wrenloft Browser", "xmark", "close", &handlers_.requestReturn);
    drawSymbols();
    window_->paletteChanged = [this] { drawSymbols(); };
    status_ = new QLabel(window_);
    status_->setObjectName(QStringLiteral("web.video.error"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setContentsMargins(10, 8, 10, 8);
    QFont statusFont = status_->font();
    statusFont.setPixelSize(kTextSize);
    status_->setFont(statusFont);
    // At most two lines of the message show.
    status_->setMaximumHeight(2 * status_->fontMetrics().lineSpacing() + 16);
    status_->hide();
    auto* column = new QVBoxLayout(window_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(status_);
    column->addWidget(page.widget(), 1);
    // Black under the video until the embed page draws, not the engine's white.
    page.widget()->setStyleSheet(QStringLiteral("background: black;"));
    page.page()->setBackgroundColor(Qt::black);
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
    window_->paletteChanged = nullptr;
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
  void drawSymbols() {
    const QColor tint = window_->palette().color(QPalette::ButtonText);
    for (QToolButton* button : buttons_) {
      button->setIcon(playerIcons().icon(button->property("symbol").toString().toStdString(), tint));
    }
    mark_->setPixmap(playerIcons().pixmap("play.rectangle.fill", 18, kVideoMarkRed, window_->devicePixelRatioF()));
  }

  QPointer<PlayerWidget> window_;
  std::function<QWidget*(const WindowHandle&)> parentWidget_;
  std::vector<QToolButton*> buttons_;
  QLabel* mark_ = nullptr;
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
