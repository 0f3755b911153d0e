#include "platform/web/qt/qt_web_engine.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

#include "platform/ui/plain_text.h"
#include "platform/web/qt/qt_video_player_window.h"
#include "platform/web/qt/qt_web_view.h"
#include "platform/web/qt/web_engine_start.h"

namespace wrenloft::platform {
namespace {

class PopupWidget final : public QWidget {
 public:
  std::function<void()> willClose;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (willClose) willClose();
    QWidget::closeEvent(event);
  }
};

// The popup's address: shortened in the middle when it does not fit, so both the host and the
// end of the path stay in view. Only a whole address can be selected: a copy never carries the "…".
class DestinationLabel final : public QLabel {
 public:
  explicit DestinationLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }

  void setWhole(const QString& text) {
    whole_ = text;
    fit();
  }
  const QString& whole() const { return whole_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit();
  }
  void showEvent(QShowEvent* event) override {
    QLabel::showEvent(event);
    fit();
  }

 private:
  // Until it shows, the label has no width of its own to fit.
  void fit() {
    const int room = contentsRect().width();
    const QString shown =
        isVisible() && room > 0 ? fontMetrics().elidedText(whole_, Qt::ElideMiddle, room) : whole_;
    setTextInteractionFlags(shown == whole_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    if (text() != shown) setText(shown);
  }

  QString whole_;
};

class QtWebPopupWindow final : public WebPopupWindow {
 public:
  explicit QtWebPopupWindow(QtWebView& page) : window_(new PopupWidget) {
    window_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    window_->resize(620, 700);
    label_ = new DestinationLabel(window_);
    auto* button = new QPushButton(QStringLiteral("Open in Default Browser"), window_);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->setContentsMargins(12, 10, 12, 10);
    header->addWidget(label_, 1);
    header->addWidget(button);
    auto* root = new QVBoxLayout(window_);
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(header);
    root->addWidget(page.widget(), 1);
    QObject::connect(button, &QPushButton::clicked, window_, [this] {
      if (openExternally_) openExternally_();
    });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      window_->move(screen->availableGeometry().center() - window_->rect().center());
    }
  }

  ~QtWebPopupWindow() override {
    if (window_) {
      window_->willClose = nullptr;
      // The page view belongs to the popup, not to its window.
      if (QLayout* layout = window_->layout()) {
        for (int i = layout->count() - 1; i >= 0; --i) {
          if (auto* web = qobject_cast<QWebEngineView*>(layout->itemAt(i)->widget())) web->setParent(nullptr);
        }
      }
      delete window_.data();
    }
  }

  void setTitle(const std::string& title) override {
    window_->setWindowTitle(plainWindowTitle(QString::fromStdString(title)));
  }
  void setDestination(const std::string& text, const std::optional<std::string>& toolTip) override {
    label_->setWhole(QString::fromStdString(text));
    label_->setToolTip(toolTip ? plainToolTip(QString::fromStdString(*toolTip)) : QString());
    destination_ = text;
  }
  std::string destination() const override { return destination_; }
  void makeKeyAndOrderFront() override {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  void orderFront() override {
    window_->show();
    window_->raise();
  }
  void orderOut() override { window_->hide(); }
  void close() override { window_->close(); }
  bool isKeyWindow() const override { return window_->isActiveWindow(); }
  void setOpenExternallyHandler(std::function<void()> handler) override { openExternally_ = std::move(handler); }
  void setWillCloseHandler(std::function<void()> handler) override { window_->willClose = std::move(handler); }

 private:
  QPointer<PopupWidget> window_;
  DestinationLabel* label_ = nullptr;
  std::string destination_;
  std::function<void()> openExternally_;
};

}  // namespace

QtWebEngine::QtWebEngine(std::function<QWidget*(const WindowHandle&)> parentWidget)
    : parentWidget_(std::move(parentWidget)) {}

std::optional<std::string> QtWebEngine::startFailure() {
  if (!startFailure_) {
    startFailure_ = webEngineStartFailure(currentWebEngineStartConditions());
    // The log says it too, where Chromium's own last words would have been.
    if (*startFailure_) qWarning("%s", (*startFailure_)->c_str());
  }
  return *startFailure_;
}

std::unique_ptr<WebView> QtWebEngine::makeWebView(const WebViewConfiguration& configuration) {
  return std::make_unique<QtWebView>(configuration);
}

std::unique_ptr<WebPopupWindow> QtWebEngine::makePopupWindow(WebView& page) {
  return std::make_unique<QtWebPopupWindow>(dynamic_cast<QtWebView&>(page));
}

std::unique_ptr<WebVideoPlayerWindow> QtWebEngine::makeVideoPlayerWindow(WebView& page) {
  return makeQtVideoPlayerWindow(dynamic_cast<QtWebView&>(page), parentWidget_);
}

}  // namespace wrenloft::platform
