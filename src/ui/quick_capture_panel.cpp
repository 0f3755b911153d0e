#include "ui/quick_capture_panel.h"

#include <cmath>

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/dialogs/dialogs.h"
#include "platform/hotkey/xcb/xcb_global_hot_keys.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"
#include "platform/text/undo_manager.h"
#include "platform/ui/icons.h"
#include "platform/unicode/utf.h"
#include "ui/button_styles.h"

namespace wrenloft {

namespace {

QString qt(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* label(std::u16string_view text, double pixelSize, QFont::Weight weight, QWidget* parent) {
  auto* result = new QLabel(qt(text), parent);
  result->setTextFormat(Qt::PlainText);
  QFont font = result->font();
  font.setPixelSize(static_cast<int>(pixelSize + 0.5));
  font.setWeight(weight);
  result->setFont(font);
  return result;
}

constexpr double kCornerRadius = 26;

}  // namespace

QuickCaptureView::QuickCaptureView(QuickCaptureActions actions, platform::Dialogs& dialogs,
                                   const platform::Icons& icons, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      dialogs_(dialogs),
      undo_(std::make_unique<platform::UndoManager>()) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 16, 18, 14);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setSpacing(14);
  auto* titleGroup = new QHBoxLayout();
  titleGroup->setSpacing(10);
  auto* symbol = new QLabel(this);
  symbol->setPixmap(icons.pixmap("square.and.pencil", 15, palette().color(QPalette::WindowText), devicePixelRatioF()));
  titleGroup->addWidget(symbol);
  titleGroup->addWidget(label(kQuickCapturePanelTitle, 14, QFont::DemiBold, this));
  titleGroup->addStretch(1);
  auto* titleBox = new QWidget(this);
  titleBox->setLayout(titleGroup);
  titleBox->setFixedWidth(190);
  titleGroup->setContentsMargins(0, 2, 0, 0);
  header->addWidget(titleBox, 0, Qt::AlignTop);

  auto* destinationGroup = new QVBoxLayout();
  destinationGroup->setSpacing(5);
  auto* segments = new QHBoxLayout();
  segments->setSpacing(2);
  // The selected segment is drawn on the accent.
  editorButton_ = new StyledButton(StyledButton::Kind::destinationSegment,
                                   qt(quickCaptureDestinationTitle(QuickCaptureDestination::editor)), this);
  notesButton_ = new StyledButton(StyledButton::Kind::destinationSegment,
                                  qt(quickCaptureDestinationTitle(QuickCaptureDestination::notes)), this);
  for (StyledButton* segment : {editorButton_, notesButton_}) {
    segment->setFixedSize(70, 30);
    segments->addWidget(segment);
  }
  segments->addStretch(1);
  destinationGroup->addLayout(segments);
  destinationLabel_ = label(u"", 10.5, QFont::Medium, this);
  destinationGroup->addWidget(destinationLabel_);
  header->addLayout(destinationGroup);
  header->addStretch(1);
  header->addSpacing(18);
  close_ = new StyledButton(StyledButton::Kind::icon, QString(), this);
  close_->setSymbol("xmark");
  close_->setFixedSize(26, 26);
  close_->setToolTip(qt(kCloseHelp));
  header->addWidget(close_, 0, Qt::AlignTop);
  column->addLayout(header);
  column->addSpacing(12);

  scroll_ = new platform::ScrollView(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  text_ = new platform::TextView(undo_.get());
  scroll_->setDocumentView(text_);
  text_->setDrawsBackground(false);
  text_->setFont(platform::FontDescriptor{"", 14});
  text_->setTextContainerInset({10, 12});
  text_->installEventFilter(this);
  column->addWidget(scroll_, 1);
  column->addSpacing(12);

  auto* footer = new QHBoxLayout();
  footer->addWidget(label(kQuickCaptureHint, 10.5, QFont::Medium, this), 0, Qt::AlignVCenter);
  footer->addStretch(1);
  send_ = new StyledButton(StyledButton::Kind::send, qt(kSendButton), this);
  send_->setFixedHeight(GlassSendButtonStyle::kHeight);
  footer->addWidget(send_);
  column->addLayout(footer);

  QObject::connect(editorButton_, &QAbstractButton::clicked, this,
                   [this] { setDestination(QuickCaptureDestination::editor); });
  QObject::connect(notesButton_, &QAbstractButton::clicked, this,
                   [this] { setDestination(QuickCaptureDestination::notes); });
  QObject::connect(close_, &QAbstractButton::clicked, this, [this] { requestClose(); });
  QObject::connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
  QObject::connect(text_, &platform::TextView::textChanged, this, [this] { draftChanged(); });
  setDestination(QuickCaptureDestination::notes);
  draftChanged();
}

QuickCaptureView::~QuickCaptureView() {
  // The text view leaves the undo manager it registered with before that member goes.
  delete scroll_;
}

QAbstractButton& QuickCaptureView::sendButton() const { return *send_; }
QAbstractButton& QuickCaptureView::closeButton() const { return *close_; }
QAbstractButton& QuickCaptureView::destinationButton(QuickCaptureDestination destination) const {
  return destination == QuickCaptureDestination::editor ? *editorButton_ : *notesButton_;
}

void QuickCaptureView::setDestination(QuickCaptureDestination destination) {
  destination_ = destination;
  editorButton_->setActive(destination == QuickCaptureDestination::editor);
  notesButton_->setActive(destination == QuickCaptureDestination::notes);
  destinationLabel_->setText(qt(std::u16string(quickCaptureDestinationTitle(destination)) +
                                std::u16string(kWillBeAppendedSuffix)));
}

void QuickCaptureView::draftChanged() { send_->setEnabled(trimmedNonBlankText(text_->string()).has_value()); }

void QuickCaptureView::send() {
  if (!trimmedNonBlankText(text_->string()) || !actions_.submit) return;
  // The draft goes untrimmed; the submit trims it again.
  const std::u16string draft = text_->string();
  if (actions_.submit(draft, destination_)) text_->setString(u"");
}

void QuickCaptureView::requestClose() {
  if (trimmedNonBlankText(text_->string())) {
    const platform::AlertRequest confirmation{
        .style = platform::AlertStyle::warning,
        .message = platform::utf16ToUtf8(kDiscardCaptureTitle),
        .informativeText = platform::utf16ToUtf8(kDiscardCaptureMessage),
        .buttons = {{platform::utf16ToUtf8(kDiscardCaptureButton), platform::DialogButtonRole::destructive},
                    {platform::utf16ToUtf8(kCancelButton), platform::DialogButtonRole::cancel}}};
    if (dialogs_.runAlert(confirmation) != 0) return;
  }
  if (actions_.close) actions_.close();
}

bool QuickCaptureView::eventFilter(QObject* watched, QEvent* event) {
  // Return sends whatever else is held; Shift-Return and the keypad's Enter add a line break.
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return && !key->modifiers().testFlag(Qt::ShiftModifier)) {
      send();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QuickCapturePanelWindow::QuickCapturePanelWindow(platform::Dialogs& dialogs, const platform::Icons& icons)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      dialogs_(dialogs),
      icons_(icons) {
  setWindowTitle(qt(kQuickCapturePanelTitle));
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(static_cast<int>(kQuickCapturePanelSize.width), static_cast<int>(kQuickCapturePanelSize.height));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void QuickCapturePanelWindow::orderOut() { hide(); }

void QuickCapturePanelWindow::setAlpha(double alpha) { setWindowOpacity(alpha); }

void QuickCapturePanelWindow::resetContent(QuickCaptureActions actions) {
  if (view_) {
    layout()->removeWidget(view_);
    view_->hide();
    view_->deleteLater();
  }
  view_ = new QuickCaptureView(std::move(actions), dialogs_, icons_, this);
  layout()->addWidget(view_);
}

void QuickCapturePanelWindow::positionOnScreenUnderPointer() {
  std::vector<CaptureScreen> screens;
  std::optional<std::size_t> mainScreen;
  const QList<QScreen*> all = QGuiApplication::screens();
  for (qsizetype i = 0; i < all.size(); ++i) {
    const QRect frame = all[i]->geometry();
    const QRect visible = all[i]->availableGeometry();
    screens.push_back({platform::Rect(frame.x(), frame.y(), frame.width(), frame.height()),
                       platform::Rect(visible.x(), visible.y(), visible.width(), visible.height())});
    if (all[i] == QGuiApplication::primaryScreen()) mainScreen = static_cast<std::size_t>(i);
  }
  const QPoint pointer = QCursor::pos();
  const auto origin = quickCapturePanelOrigin(screens, mainScreen, platform::Point{double(pointer.x()), double(pointer.y())},
                                              kQuickCapturePanelSize);
  if (origin) {
    move(static_cast<int>(std::lround(origin->x)), static_cast<int>(std::lround(origin->y)));
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void QuickCapturePanelWindow::orderFrontAndFocus() {
  show();
  platform::keepOnAllDesktops(static_cast<std::uint64_t>(winId()));
  raise();
  activateWindow();
  // The text area takes the keyboard once the window manager has mapped the panel.
  QPointer<QuickCaptureView> view = view_;
  QTimer::singleShot(0, this, [view] {
    if (view) view->textArea().setFocus(Qt::ActiveWindowFocusReason);
  });
}

void QuickCapturePanelWindow::resizeEvent(QResizeEvent* event) {
  // Without a compositor the translucent corners would show black: cut them off.
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  setMask(QRegion(shape.toFillPolygon().toPolygon()));
  QWidget::resizeEvent(event);
}

void QuickCapturePanelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
  QColor material = palette().color(QPalette::Window);
  material.setAlphaF(0.94);
  painter.fillPath(shape, material);
  painter.setPen(QPen(QColor(255, 255, 255, 41), 1));
  painter.drawPath(shape);
}

void QuickCapturePanelWindow::mousePressEvent(QMouseEvent* event) {
  // Dragged by any point of its background.
  if (event->button() == Qt::LeftButton && windowHandle()) {
    windowHandle()->startSystemMove();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace wrenloft
