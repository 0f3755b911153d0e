/*
 * Builds the floating capture panel: a frameless window that paints its own rounded background and
 * shadow around a view with the text, the destination switch and the buttons. Text changes enable
 * Send, sending hands the draft and destination to the submit action, and closing asks first when
 * there is text to lose. The window may swap its view for a new one while one of these calls is
 * still running in the old view. The old view is then retired: it loses its actions, hides, and is
 * deleted only after its running calls have returned.
 */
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
#include "platform/ui/appearance.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/utf.h"
#include "ui/button_styles.h"

namespace wrenloft {

namespace {

// The length is passed along, so the view need not end in a null character.
QString qt(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt takes whole pixel sizes, so the size is rounded: 10.5 becomes 11 and 14 stays 14. Plain text
// format keeps Qt from reading markup into the string.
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

// The label colours of the panel: primary, secondary and tertiary text.
QColor labelColour(double alpha, bool dark) {
  return toQColor(platform::ThemeColors::editorInk().withAlpha(alpha), dark);
}
constexpr double kSecondaryAlpha = 0.7;
constexpr double kTertiaryAlpha = 0.58;

void paintLabel(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// The panel's own background: the window colour of the look, nearly opaque.
QColor panelMaterial(bool dark) {
  // The alpha takes effect because the window sets WA_TranslucentBackground.
  QColor material = (dark ? platform::Appearance::darkPalette() : platform::Appearance::lightPalette()).color(QPalette::Window);
  material.setAlphaF(0.94f);
  return material;
}

// The panel's shadow: black, softened over the margin, a little below the panel.
constexpr int kShadowOffsetY = 6;
constexpr int kShadowBlur = 20;
constexpr double kShadowAlpha = 0.3;

}  // namespace

// The panel's Close: a small bold "×" in the secondary label colour without a bezel, dimmed while
// pressed, answering clicks within the circle it sits in rather than its square.
class PlainCloseButton final : public QAbstractButton {
 public:
  static constexpr int kSide = 26;
  // The mark of the 12-point bold "xmark" symbol: 9 pixels across, strokes 2 pixels wide.
  static constexpr double kHalfMark = 4.5;
  static constexpr double kStroke = 2;

  explicit PlainCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::TabFocus);
  }
  void setDark(bool dark) {
    dark_ = dark;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (hasFocus()) {
      painter.setPen(QPen(toQColor(platform::ThemeColors::accent(), dark_), 1.5));
      // The radius is 12 and the pen 1.5 wide, so the ring reaches 12.75 from the centre and stays
      // inside the 26-pixel square.
      painter.drawEllipse(centre, kSide / 2.0 - 1, kSide / 2.0 - 1);
    }
    QColor ink = labelColour(kSecondaryAlpha, dark_);
    // The alpha is scaled rather than replaced, so an ink at 0.7 drops to 0.385 while pressed.
    if (isDown()) ink.setAlphaF(ink.alphaF() * 0.55f);
    // One path, so the strokes' crossing is not painted twice over in the translucent ink.
    QPainterPath mark;
    mark.moveTo(centre + QPointF(-kHalfMark, -kHalfMark));
    mark.lineTo(centre + QPointF(kHalfMark, kHalfMark));
    mark.moveTo(centre + QPointF(-kHalfMark, kHalfMark));
    mark.lineTo(centre + QPointF(kHalfMark, -kHalfMark));
    painter.setPen(QPen(ink, kStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(mark);
  }
  bool hitButton(const QPoint& position) const override {
    // The half pixel tests the centre of the pixel instead of its corner. Pixel (0, 13) is offset
    // by (-12.5, 0.5), and 156.5 is within 169, so it hits; the corner pixel (0, 0) gives 312.5
    // and misses.
    const QPointF offset = QPointF(position) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= (kSide / 2.0) * (kSide / 2.0);
  }

 private:
  bool dark_ = false;
};

// Marks a call during which the view may be retired. Calls can nest, so they are counted: if
// Close's question is open and the view is retired, the count is 1 and retire() leaves the
// deletion to this guard, which does it when the count returns to 0. Any method of the view that
// runs an outside action or an event loop needs one at its top, before it touches other members.
class QuickCaptureView::Busy {
 public:
  explicit Busy(QuickCaptureView& view) : view_(view) { ++view_.busy_; }
  ~Busy() {
    // The view's own method is still on the stack here, so the deletion waits for the event loop.
    if (--view_.busy_ == 0 && view_.retired_) view_.deleteLater();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  QuickCaptureView& view_;
};

// The destination switch's plate: a thin frosted capsule under the segments, with a white
// hairline inside its edge and a faint white sheen along its top.
class DestinationPlate final : public QWidget {
 public:
  static constexpr double kRadius = 16;
  static constexpr int kPadding = 3;
  static constexpr int kSheenHeight = 15;

  using QWidget::QWidget;
  void setDark(bool dark) {
    dark_ = dark;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on its path. The half-pixel inset keeps the whole hairline inside
    // the widget instead of losing its outer half.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(shape, dark_ ? QColor::fromRgbF(1, 1, 1, 0.07f) : QColor::fromRgbF(1, 1, 1, 0.45f));
    QPainterPath sheen;
    sheen.addRect(QRectF(box.left(), box.top(), box.width(), kSheenHeight));
    // Intersecting with the capsule keeps the sheen from spilling past the rounded top corners.
    painter.fillPath(shape.intersected(sheen), QColor::fromRgbF(1, 1, 1, 0.08f));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.drawPath(shape);
  }

 private:
  bool dark_ = false;
};

QuickCaptureView::QuickCaptureView(QuickCaptureActions actions, platform::Dialogs& dialogs,
                                   const platform::Icons& icons, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      dialogs_(dialogs),
      icons_(icons),
      undo_(std::make_unique<platform::UndoManager>()) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 16, 18, 14);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setSpacing(14);
  auto* titleGroup = new QHBoxLayout();
  titleGroup->setSpacing(10);
  symbol_ = new QLabel(this);
  titleGroup->addWidget(symbol_);
  title_ = label(kQuickCapturePanelTitle, 14, QFont::DemiBold, this);
  titleGroup->addWidget(title_);
  titleGroup->addStretch(1);
  auto* titleBox = new QWidget(this);
  titleBox->setLayout(titleGroup);
  // The fixed width keeps the destination switch at the same place whatever width the title's font
  // gives it.
  titleBox->setFixedWidth(190);
  titleGroup->setContentsMargins(0, 2, 0, 0);
  header->addWidget(titleBox, 0, Qt::AlignTop);

  auto* destinationGroup = new QVBoxLayout();
  destinationGroup->setSpacing(5);
  plate_ = new DestinationPlate(this);
  auto* segments = new QHBoxLayout(plate_);
  segments->setSpacing(2);
  segments->setContentsMargins(DestinationPlate::kPadding, DestinationPlate::kPadding, DestinationPlate::kPadding,
                               DestinationPlate::kPadding);
  // The selected segment is drawn on the accent.
  editorButton_ = new StyledButton(StyledButton::Kind::destinationSegment,
                                   qt(quickCaptureDestinationTitle(QuickCaptureDestination::editor)), plate_);
  notesButton_ = new StyledButton(StyledButton::Kind::destinationSegment,
                                  qt(quickCaptureDestinationTitle(QuickCaptureDestination::notes)), plate_);
  for (StyledButton* segment : {editorButton_, notesButton_}) {
    segment->setFixedSize(70, 30);
    segments->addWidget(segment);
  }
  // The hint is right only once both segments are in the layout: two of 70, a gap of 2 and 3 of
  // padding on each side give 148 by 36.
  plate_->setFixedSize(plate_->sizeHint());
  destinationGroup->addWidget(plate_, 0, Qt::AlignLeft);
  destinationLabel_ = label(u"", 10.5, QFont::Medium, this);
  destinationGroup->addWidget(destinationLabel_);
  header->addLayout(destinationGroup);
  header->addStretch(1);
  header->addSpacing(18);
  close_ = new PlainCloseButton(this);
  close_->setToolTip(qt(kCloseHelp));
  close_->setAccessibleName(qt(kCloseHelp));
  header->addWidget(close_, 0, Qt::AlignTop);
  column->addLayout(header);
  column->addSpacing(12);

  scroll_ = new platform::ScrollView(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The text lies on the panel's own background.
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  text_ = new platform::TextView(undo_.get());
  scroll_->setDocumentView(text_);
  text_->setDrawsBackground(false);
  text_->setFont(platform::FontDescriptor{"", 14});
  text_->setTextContainerInset({10, 12});
  // The filter lets the view see Return before the text view can turn it into a line break.
  text_->installEventFilter(this);
  column->addWidget(scroll_, 1);
  column->addSpacing(12);

  auto* footer = new QHBoxLayout();
  hint_ = label(kQuickCaptureHint, 10.5, QFont::Medium, this);
  footer->addWidget(hint_, 0, Qt::AlignVCenter);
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
  // These two calls bring the widgets in line with the starting state: the destination label was
  // created blank, and Send must be disabled while there is no draft.
  setDestination(QuickCaptureDestination::notes);
  draftChanged();
  // setDark() returns early when the look is unchanged. Starting from the opposite value forces
  // the first pass, without which the symbol would have no picture and the labels no panel
  // colours.
  dark_ = true;
  setDark(false);
}

void QuickCaptureView::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  // The colour and the pixel ratio are baked into the pixmap, so a change of look needs a new one.
  symbol_->setPixmap(icons_.pixmap("square.and.pencil", 15, labelColour(kSecondaryAlpha, dark), devicePixelRatioF()));
  paintLabel(title_, labelColour(1, dark));
  paintLabel(destinationLabel_, labelColour(kSecondaryAlpha, dark));
  paintLabel(hint_, labelColour(kTertiaryAlpha, dark));
  plate_->setDark(dark);
  for (StyledButton* button : {editorButton_, notesButton_, send_}) button->setDark(dark);
  close_->setDark(dark);
  text_->setDarkAppearance(dark);
  text_->setTextColor(platform::ThemeColors::editorInk());
  text_->setInsertionPointColor(platform::ThemeColors::accent());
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

// Only records and shows the choice; the draft is untouched, and send() reads the destination when
// it runs.
void QuickCaptureView::setDestination(QuickCaptureDestination destination) {
  destination_ = destination;
  editorButton_->setActive(destination == QuickCaptureDestination::editor);
  notesButton_->setActive(destination == QuickCaptureDestination::notes);
  destinationLabel_->setText(qt(std::u16string(quickCaptureDestinationTitle(destination)) +
                                std::u16string(kWillBeAppendedSuffix)));
}

// Uses the same test as send(), so a draft of nothing but blanks leaves the button disabled.
void QuickCaptureView::draftChanged() { send_->setEnabled(trimmedNonBlankText(text_->string()).has_value()); }

// Clearing the actions first means that a call still running here, or an event still to come,
// finds nothing to submit or close. The deletion is deferred even when no guard is active, because
// the caller may itself have been reached from one of this view's signals. The owner must drop its
// pointer to the view when it calls this.
void QuickCaptureView::retire() {
  actions_ = {};
  retired_ = true;
  hide();
  if (busy_ == 0) deleteLater();
}

void QuickCaptureView::send() {
  const Busy busy(*this);
  // Return gets here without passing through the button, so its disabled state is no protection
  // and the draft is tested again.
  if (!trimmedNonBlankText(text_->string()) || !actions_.submit) return;
  // The draft goes untrimmed; the submit trims it again. The action is a copy: retiring the view
  // during the call drops the view's own.
  const std::u16string draft = text_->string();
  const auto submit = actions_.submit;
  // A submit that returns false leaves the draft in place for another try. `retired_` is tested
  // after the call because the call may have changed it, and the guard above keeps the view alive
  // long enough to read it.
  if (submit(draft, destination_) && !retired_) text_->setString(u"");
}

void QuickCaptureView::requestClose() {
  // The alert runs the event loop: a press of the hot key meanwhile may retire this view.
  const Busy busy(*this);
  // A blank draft has nothing to lose, so the panel closes without a question.
  if (trimmedNonBlankText(text_->string())) {
    const platform::AlertRequest confirmation{
        .style = platform::AlertStyle::warning,
        .message = platform::utf16ToUtf8(kDiscardCaptureTitle),
        .informativeText = platform::utf16ToUtf8(kDiscardCaptureMessage),
        .buttons = {{platform::utf16ToUtf8(kDiscardCaptureButton), platform::DialogButtonRole::destructive},
                    {platform::utf16ToUtf8(kCancelButton), platform::DialogButtonRole::cancel}}};
    // The result is the index into the list above: 0 is the discard button, and any other answer
    // keeps the panel and its text.
    if (dialogs_.runAlert(confirmation) != 0) return;
  }
  // A view retired under the question has no actions left: the answer closes nothing.
  if (const auto close = actions_.close) close();
}

bool QuickCaptureView::eventFilter(QObject* watched, QEvent* event) {
  // Return sends whatever else is held; Shift-Return and the keypad's Enter add a line break.
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return && !key->modifiers().testFlag(Qt::ShiftModifier)) {
      // The key is consumed even when send() declines, so Return in a blank panel does not insert
      // a line break.
      send();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QuickCapturePanelWindow::QuickCapturePanelWindow(platform::Dialogs& dialogs, const platform::Icons& icons,
                                                 const platform::Appearance* appearance)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      dialogs_(dialogs),
      icons_(icons),
      dark_(appearance != nullptr && appearance->isDark()) {
  // With `this` as the context, the connection ends when the window is destroyed.
  if (appearance) connect(appearance, &platform::Appearance::darkChanged, this, [this](bool dark) { setDark(dark); });
  setWindowTitle(qt(kQuickCapturePanelTitle));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // -1 matches neither margin, so the call below cannot return early and does the first sizing and
  // masking. Being negative, it also tells setShadowed() that there is no earlier position to
  // preserve.
  shadowMargin_ = -1;
  setShadowed(false);
}

void QuickCapturePanelWindow::orderOut() { hide(); }

void QuickCapturePanelWindow::setAlpha(double alpha) { setWindowOpacity(alpha); }

// Replaces the view, and with it the draft, the destination and the undo history. The old view is
// retired rather than deleted because this may be reached from its own submit or close action, or
// while its question is open.
void QuickCapturePanelWindow::resetContent(QuickCaptureActions actions) {
  if (view_) {
    layout()->removeWidget(view_);
    view_->retire();
  }
  view_ = new QuickCaptureView(std::move(actions), dialogs_, icons_, this);
  // A new view starts in the light look, so it is given the window's.
  view_->setDark(dark_);
  layout()->addWidget(view_);
}

void QuickCapturePanelWindow::setDark(bool dark) {
  dark_ = dark;
  if (view_) view_->setDark(dark);
  update();
}

// Switches between a window with room for a shadow and one cut to the panel's outline. The layout
// margin, window size, position and mask all follow from the one margin and have to change
// together.
void QuickCapturePanelWindow::setShadowed(bool shadowed) {
  const int margin = shadowed ? kShadowMargin : 0;
  if (margin == shadowMargin_) return;
  // Must be worked out before the margin is overwritten. A panel at (100, 100) without a margin,
  // given one of 30 for example, has its window moved to (70, 70), which leaves the panel at (100,
  // 100).
  const QPoint panelOrigin = pos() + QPoint(shadowMargin_, shadowMargin_);
  const bool placed = shadowMargin_ >= 0;
  shadowMargin_ = margin;
  layout()->setContentsMargins(margin, margin, margin, margin);
  setFixedSize(static_cast<int>(kQuickCapturePanelSize.width) + 2 * margin,
               static_cast<int>(kQuickCapturePanelSize.height) + 2 * margin);
  // Applies the new margins at once instead of at the next layout event.
  layout()->activate();
  // The panel stays where it was; only the window around it grows or shrinks.
  if (placed) move(panelOrigin - QPoint(margin, margin));
  if (margin > 0) {
    // A mask left from the unshadowed state would cut the shadow away.
    clearMask();
  } else {
    // Without a compositor the translucent corners would show black: cut them off.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The outline is read from rect(), so the mask has to be built after the window has been
    // resized.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
  update();
}

// The panel in window coordinates. Painting and dragging both use it, so they agree on where the
// shadow ends.
QRect QuickCapturePanelWindow::panelRect() const {
  return rect().adjusted(shadowMargin_, shadowMargin_, -shadowMargin_, -shadowMargin_);
}

// Places the panel by the screen list, the primary screen's index and the pointer. The index stays
// unset if no listed screen is the primary one.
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
  const QPoint shadow(shadowMargin_, shadowMargin_);
  if (origin) {
    // The computed origin is the panel's, while move() places the window, which begins one shadow
    // margin further up and to the left.
    move(QPoint(static_cast<int>(std::lround(origin->x)), static_cast<int>(std::lround(origin->y))) - shadow);
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Without an origin the window is centred on the primary screen. Its margins are equal on all
    // sides, so the panel is centred too.
    move(screen->availableGeometry().center() - rect().center());
  }
}

// The shadow is reconsidered only while the window is hidden, so calling this on a visible panel
// just raises and focuses it without a change of size.
void QuickCapturePanelWindow::orderFrontAndFocus() {
  // A compositor may have started or stopped since the last show.
  if (!isVisible()) setShadowed(platform::desktopComposites());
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

void QuickCapturePanelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = QRectF(panelRect());
  QPainterPath shape;
  shape.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
  if (shadowMargin_ > 0) {
    // Layers of faint black, each a pixel larger, build a soft edge outside the panel only.
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    painter.save();
    // The panel's fill is slightly translucent, so a shadow painted beneath it would show through
    // and darken it.
    painter.setClipPath(outside.subtracted(shape));
    painter.setPen(Qt::NoPen);
    // Each layer has an alpha of 0.3 / 20 * 1.2 = 0.018. Where all 20 overlap they build up to
    // about 0.30, close to kShadowAlpha.
    const QColor layer = QColor::fromRgbF(0, 0, 0, float(kShadowAlpha / kShadowBlur * 1.2));
    for (int spread = kShadowBlur; spread > 0; --spread) {
      // The growth runs from 14 down to -5, so the largest layer reaches 14 pixels beyond the
      // panel's sides and, with the offset of 6, 20 below it.
      const double grow = spread - kShadowBlur * 0.3;
      painter.setBrush(layer);
      painter.drawRoundedRect(panel.translated(0, kShadowOffsetY).adjusted(-grow, -grow, grow, grow),
                              kCornerRadius + grow, kCornerRadius + grow);
    }
    // Lifts the clip, which would otherwise shut out the fill and the outline drawn next.
    painter.restore();
  }
  painter.fillPath(shape, panelMaterial(dark_));
  if (shadowMargin_ == 0) {
    // No shadow can fall outside a window cut to the panel: a dark rim keeps it apart from a
    // light window behind it.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, dark_ ? 0.6f : 0.28f), 1));
    painter.drawPath(shape);
    // The rim occupies the outermost pixel, so the white line moves one pixel inward, with a
    // radius one smaller to stay parallel to it.
    shape = QPainterPath();
    shape.addRoundedRect(panel.adjusted(1.5, 1.5, -1.5, -1.5), kCornerRadius - 1, kCornerRadius - 1);
  }
  painter.setPen(QPen(QColor(255, 255, 255, 41), 1));
  painter.drawPath(shape);
}

void QuickCapturePanelWindow::mousePressEvent(QMouseEvent* event) {
  // Dragged by any point of its background; the shadow around it is no handle.
  if (event->button() == Qt::LeftButton && windowHandle() && panelRect().contains(event->position().toPoint())) {
    // The window system carries out the move from here on, so this class needs no handling of
    // mouse moves or of the release.
    windowHandle()->startSystemMove();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace wrenloft
