/*
 * Builds the browser pane in Qt widgets and keeps it in step with a shared session. Clicks, typed
 * addresses and menu choices go to the session; its change notifications come back through
 * sessionChanged(), which reacts to single properties, and then render(), which sets widget state
 * from the session, the chrome controller and the coordinator. The chrome controller decides
 * whether the controls are folded, and a reveal fraction from 0 to 1 drives the sliding controls
 * and the fading handle. Focus in the text fields and an open pin sheet merge into one editing
 * flag that both the controller and the session receive. The web view is borrowed from the
 * session, so it must be detached before the pane is destroyed.
 */
#include "web/browser/qt/web_companion_pane.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include "platform/dialogs/dialogs.h"
#include "platform/format/url.h"
#include "platform/ui/event_monitor.h"
#include "platform/ui/icons.h"
#include "platform/ui/plain_text.h"
#include "platform/web/qt/qt_web_view.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/browser/qt/browser_scroll_monitor.h"
#include "web/browser/qt/browser_widgets.h"
#include "web/browser/qt/web_controls_reveal.h"
#include "web/browser/qt/web_find_bar.h"
#include "web/browser/qt/web_pin_sheet.h"
#include "web/browser/qt/web_start_page.h"
#include "web/browser/qt/window_texture_flush.h"
#include "web/browser/web_companion_chrome_inset.h"
#include "web/browser/web_companion_session.h"
#include "web/browser/website_address.h"

namespace wrenloft {
namespace {

// Passing the length keeps text after an embedded NUL, which a plain C string conversion would cut
// off.
QString text(const std::string& value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// A range of 0 to 0 turns a progress bar into a busy indicator with no value, so nothing has to
// update it.
QWidget* spinner(QWidget* parent, int width) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(width, 6);
  return bar;
}

}  // namespace

// The session and the queue are dereferenced while members are initialised, so both must be set.
// The event monitor and the coordinator may be null: the first falls back to the shared monitor,
// the second is skipped. The widgets must all exist before the first render() at the end, which
// touches them without null checks.
WebCompanionPane::WebCompanionPane(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      session_(*services_.session),
      coalescer_(*services_.queue) {
  setObjectName("web.pane");
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  scrollMonitor_ = std::make_unique<BrowserScrollMonitor>(
      chrome_, services_.events ? *services_.events : platform::EventMonitor::shared());

  // Everything except the clearing overlay lives in this inner widget. render() can then disable
  // the whole content while data is being cleared and leave the overlay, a direct child of the
  // pane, enabled on top.
  content_ = new QWidget(this);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(content_);
  // The title bar is the window manager's, above the content: the top padding stays 0.
  chromeInset_ = std::make_unique<WebCompanionChromeInset>(*services_.queue);
  // The inset is cut to whole pixels, so 7.9 becomes a margin of 7. The captured layout belongs to
  // this pane.
  chromeInset_->setOnInsetChange([outer](double inset) { outer->setContentsMargins(0, static_cast<int>(inset), 0, 0); });

  expanded_ = new QWidget(content_);
  expanded_->setObjectName("web.controls");
  auto* controls = new QVBoxLayout(expanded_);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(0);
  controls->addWidget(makeTitleBar());
  controls->addWidget(makeAddressBar());
  loading_ = new QProgressBar(expanded_);
  loading_->setObjectName("web.loading");
  // The session reports progress as a fraction; a thousand steps let the thin bar move smoothly,
  // with 0.425 shown as 425.
  loading_->setRange(0, 1000);
  loading_->setTextVisible(false);
  loading_->setFixedHeight(3);
  // Stands in for the loading bar when nothing loads; render() shows exactly one of the two.
  loadingLine_ = browserDivider(expanded_);
  loadingLine_->setFixedHeight(1);
  controls->addWidget(loading_);
  controls->addWidget(loadingLine_);
  controls->addWidget(makePageActions());
  controlsReveal_ = new WebControlsReveal(expanded_, content_);
  column->addWidget(controlsReveal_);

  handle_ = new QPushButton(content_);
  handle_->setObjectName("web.showControls");
  handle_->setFlat(true);
  handle_->setToolTip("Show browser controls");
  handle_->setAccessibleName("Show Browser Controls");
  handle_->setMinimumHeight(20);
  handle_->setLayoutDirection(Qt::RightToLeft);  // the chevron after the text
  QFont small = handle_->font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  handle_->setFont(small);
  handle_->setForegroundRole(QPalette::PlaceholderText);
  // The filter lets the pointer merely entering the handle unfold the controls, besides a click.
  handle_->installEventFilter(this);
  connect(handle_, &QPushButton::clicked, this, [this] { chrome_.showControls(); });
  // The effect is switched on only in the middle of a fade, so a resting handle is painted
  // directly. setGraphicsEffect() hands its ownership to the handle.
  handleFade_ = new QGraphicsOpacityEffect(this);
  handleFade_->setEnabled(false);
  handle_->setGraphicsEffect(handleFade_);
  column->addWidget(handle_);

  // Folding and unfolding: the controls slide out to and in from the top edge while fading,
  // the handle fades the other way.
  controlsTransition_ = new QVariantAnimation(this);
  controlsTransition_->setDuration(kControlsTransitionMilliseconds);
  // A symmetric curve: slow at both ends, and at half the duration the fraction is halfway between
  // start and target.
  QEasingCurve easeInOut(QEasingCurve::BezierSpline);
  easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
  controlsTransition_->setEasingCurve(easeInOut);
  connect(controlsTransition_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { showControlsFraction(value.toDouble()); });
  // Sets the unfolded state by hand, because render() starts a transition only when the folded
  // state differs from the one last shown.
  showControlsFraction(1);

  filterNote_ = new QWidget(content_);
  filterNote_->setObjectName("web.preparingFilters");
  auto* note = new QHBoxLayout(filterNote_);
  note->setContentsMargins(8, 8, 8, 8);
  note->addWidget(spinner(filterNote_, 40));
  note->addWidget(new QLabel(kPreparingFilters, filterNote_), 1);
  column->addWidget(filterNote_);

  banner_ = new QWidget(content_);
  banner_->setObjectName("web.message");
  banner_->setAutoFillBackground(true);
  banner_->setBackgroundRole(QPalette::AlternateBase);
  auto* bannerRow = new QHBoxLayout(banner_);
  bannerRow->setContentsMargins(12, 12, 12, 12);
  bannerText_ = new QLabel(banner_);
  bannerText_->setObjectName("web.message.text");
  bannerText_->setWordWrap(true);
  // Plain text shows any markup in a message literally instead of interpreting it.
  bannerText_->setTextFormat(Qt::PlainText);
  bannerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  dismiss_ = new QToolButton(banner_);
  dismiss_->setObjectName("web.message.dismiss");
  dismiss_->setAutoRaise(true);
  dismiss_->setAccessibleName("Dismiss Browser Message");
  // Clears the message in the session rather than hiding the banner here; the change comes back as
  // a notification and render() hides it.
  connect(dismiss_, &QToolButton::clicked, this, [this] { session_.setMessage(std::nullopt); });
  bannerRow->addWidget(bannerText_, 1, Qt::AlignTop);
  bannerRow->addSpacing(4);
  bannerRow->addWidget(dismiss_, 0, Qt::AlignTop);
  column->addWidget(banner_);

  findBar_ = new WebFindBar(*services_.icons, content_);
  // Focus changes in this field feed the editing flag; the address field and the start page's
  // search field are watched the same way.
  findBar_->field()->installEventFilter(this);
  column->addWidget(findBar_);

  page_ = new QStackedWidget(content_);
  startScroll_ = new QScrollArea(page_);
  startScroll_->setObjectName("web.startPage.scroll");
  startScroll_->setAccessibleName("Wrenloft Browser");
  startScroll_->setWidgetResizable(true);
  startScroll_->setFrameShape(QFrame::NoFrame);
  startScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  startPage_ = new WebStartPage(session_, *services_.icons, [this] { preparePinSheet(); });
  startScroll_->setWidget(startPage_);
  startPage_->searchField()->installEventFilter(this);
  pageHost_ = new QWidget(page_);
  pageHost_->setObjectName("web.page");
  auto* hostLayout = new QVBoxLayout(pageHost_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  page_->addWidget(startScroll_);
  page_->addWidget(pageHost_);
  column->addWidget(page_, 1);

  // The overlay is in no layout, so its position is computed by hand, in render() and again in
  // resizeEvent().
  overlay_ = new QFrame(this);
  overlay_->setObjectName("web.clearing");
  overlay_->setAutoFillBackground(true);
  overlay_->setBackgroundRole(QPalette::Base);
  static_cast<QFrame*>(overlay_)->setFrameShape(QFrame::StyledPanel);
  auto* overlayColumn = new QVBoxLayout(overlay_);
  overlayColumn->setContentsMargins(16, 16, 16, 16);
  overlayColumn->addWidget(spinner(overlay_, 120), 0, Qt::AlignHCenter);
  overlayLabel_ = new QLabel(overlay_);
  overlayColumn->addWidget(overlayLabel_, 0, Qt::AlignHCenter);
  overlay_->hide();

  // On appearing: the popups come forward, the controller follows the setting and the page.
  session_.bringPopupsToFront();
  // Observers report only later changes, so the present setting, page view and address are applied
  // once by hand before subscribing.
  chrome_.setEnabled(session_.automaticallyHidesControls());
  hostPageView();
  address_->setText(text(session_.address()));

  // The property's own reaction runs at once, while the redraw goes through the coalescer. Other
  // phases are ignored, so each change is handled once, after it has been made.
  subscriptions_.push_back(session_.registrar().observeChanges(
      [this](platform::ObservationPhase phase, platform::PropertyId property) {
        if (phase != platform::ObservationPhase::didChange) return;
        sessionChanged(property);
        requestRender();
      }));
  // Folding redraws directly instead of through the coalescer, so the transition starts with the
  // change itself.
  subscriptions_.push_back(chrome_.registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId) {
    if (phase == platform::ObservationPhase::didChange) render();
  }));
  if (services_.coordinator) {
    subscriptions_.push_back(services_.coordinator->registrar().observeChanges(
        [this](platform::ObservationPhase phase, platform::PropertyId) {
          if (phase == platform::ObservationPhase::didChange) requestRender();
        }));
  }
  refreshIcons();
  render();
}

WebCompanionPane::~WebCompanionPane() {
  // Subscriptions go first: the session calls below change state, and their notifications must not
  // reach a half-destroyed pane.
  subscriptions_.clear();
  // The disappear step: the controller lets go, editing ends, the browser is suspended.
  scrollMonitor_->detach();
  // The sheet is a child of this pane and is deleted after this body has run; without the
  // disconnect, its finished signal could still run the handler that updates the editing state.
  if (pinSheet_) pinSheet_->disconnect(this);
  session_.setEditingWebControls(false);
  session_.suspend();
  session_.updateKeyboardFocus();
  // The page view belongs to the session: it leaves before Qt deletes this pane's children.
  if (QWidget* view = hostedView_.data()) {
    view->hide();
    view->setParent(nullptr);
    releaseTextureFlushIfUnused(window());
  }
}

WebPinSheet* WebCompanionPane::pinSheet() const { return pinSheet_.data(); }

QToolButton* WebCompanionPane::iconButton(const char* symbol, const QString& label, const char* name) {
  return browserIconButton(symbol, label, name, this);
}

QWidget* WebCompanionPane::makeTitleBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(10, 8, 10, 8);
  row->setSpacing(4);
  titleIcon_ = new QLabel(bar);
  titleLabel_ = new QLabel("Wrenloft Browser", bar);
  titleLabel_->setObjectName("web.title");
  QFont headline = titleLabel_->font();
  headline.setWeight(QFont::DemiBold);
  titleLabel_->setFont(headline);
  row->addWidget(titleIcon_);
  row->addWidget(titleLabel_);
  row->addStretch(1);
  options_ = iconButton("ellipsis", "Browser Options", "web.options");
  options_->setPopupMode(QToolButton::InstantPopup);
  options_->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0; }");
  auto* menu = new QMenu(options_);
  options_->setMenu(menu);
  // The menu is rebuilt each time it opens, so pins and the live chat entry match the session at
  // that moment.
  connect(menu, &QMenu::aboutToShow, this, [this] { buildOptionsMenu(); });
  close_ = iconButton("xmark", "Close Wrenloft Browser", "web.close");
  // Closing deletes this pane: on a later turn, never inside its own button's click.
  connect(close_, &QToolButton::clicked, this, [this] {
    // The close function is copied into the queued call, so it outlives the pane it deletes. With
    // the pane as context, the call is dropped if the pane goes away first. An empty function does
    // nothing.
    QMetaObject::invokeMethod(
        this, [close = services_.close] { if (close) close(); }, Qt::QueuedConnection);
  });
  row->addWidget(options_);
  row->addWidget(close_);
  return bar;
}

QWidget* WebCompanionPane::makeAddressBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(10, 0, 10, 10);
  row->setSpacing(4);
  back_ = iconButton("chevron.left", "Back", "web.back");
  forward_ = iconButton("chevron.right", "Forward", "web.forward");
  reload_ = iconButton("arrow.clockwise", "Reload", "web.reload");
  connect(back_, &QToolButton::clicked, this, [this] { session_.goBack(); });
  connect(forward_, &QToolButton::clicked, this, [this] { session_.goForward(); });
  connect(reload_, &QToolButton::clicked, this, [this] { session_.reloadOrStop(); });
  address_ = new QLineEdit(bar);
  address_->setObjectName("web.address");
  address_->setPlaceholderText("Search or enter website");
  address_->setAccessibleName(address_->placeholderText());
  address_->installEventFilter(this);
  connect(address_, &QLineEdit::returnPressed, this, [this] { submitAddress(); });
  // textChanged fires for typing and for setText() alike, so the button also follows addresses set
  // from the session. The button is created just below, before any text can change.
  connect(address_, &QLineEdit::textChanged, this, [this] { external_->setEnabled(!address_->text().isEmpty()); });
  external_ = iconButton("arrow.up.right.square", "Open in Default Browser", "web.external");
  // The field starts empty and has sent no change signal yet, so the matching state is set by
  // hand.
  external_->setEnabled(false);
  connect(external_, &QToolButton::clicked, this, [this] { openInDefaultBrowser(); });
  row->addWidget(back_);
  row->addWidget(forward_);
  row->addWidget(reload_);
  row->addWidget(address_, 1);
  row->addWidget(external_);
  return bar;
}

QWidget* WebCompanionPane::makePageActions() {
  pageActions_ = new QWidget(this);
  pageActions_->setObjectName("web.pageActions");
  auto* row = new QHBoxLayout(pageActions_);
  row->setContentsMargins(12, 6, 12, 6);
  pageTitle_ = new QLabel(pageActions_);
  pageTitle_->setObjectName("web.pageTitle");
  pageTitle_->setTextFormat(Qt::PlainText);
  pageTitle_->setForegroundRole(QPalette::PlaceholderText);
  pageTitle_->setMinimumWidth(20);
  // With an ignored width hint, a long page title is clipped instead of forcing the pane wider;
  // the minimum keeps a little of it visible.
  pageTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont caption = pageTitle_->font();
  caption.setPointSizeF(caption.pointSizeF() * 0.85);
  pageTitle_->setFont(caption);
  popOut_ = iconButton("pip.enter", "Pop Out YouTube Video", "web.popOut");
  pinPage_ = iconButton("pin", "Pin This Page", "web.pin");
  home_ = iconButton("house", "Browser Start Page", "web.home");
  connect(popOut_, &QToolButton::clicked, this, [this] { session_.popOutVideo(); });
  connect(pinPage_, &QToolButton::clicked, this, [this] { preparePinSheet(); });
  connect(home_, &QToolButton::clicked, this, [this] { confirmReturnHome(); });
  row->addWidget(pageTitle_, 1);
  row->addSpacing(4);
  row->addWidget(popOut_);
  row->addWidget(pinPage_);
  row->addWidget(home_);
  return pageActions_;
}

void WebCompanionPane::buildOptionsMenu() {
  QMenu* menu = options_->menu();
  menu->clear();
  menu->addAction("Add Pinned Link\u2026", this, [this] { preparePinSheet(); });
  for (const WebCompanionPin& pin : session_.pins()) {
    QMenu* sub = menu->addMenu(platform::plainMenuText(text(pin.title)));
    // Address and id are copied because the actions run after this loop, when the reference into
    // the pin list may no longer hold.
    const std::string address = pin.address;
    const platform::Uuid id = pin.id;
    sub->addAction("Open", this, [this, address] { session_.navigate(address); });
    sub->addAction("Remove Pin", this, [this, id] { session_.removePin(id); });
  }
  menu->addSeparator();
  if (session_.isShowingVideoPage()) {
    menu->addAction("YouTube Live Chat\u2026", this, [this] { showLiveChatHelp(); });
  }
  menu->addAction("Clear Website Data\u2026", this, [this] { confirmClearWebsiteData(); });
}

// Icons are drawn in a fixed colour, so they must be made again whenever the palette changes.
// Buttons carrying a "symbol" property are found by search; the dismiss button and the handle have
// none and are set separately.
void WebCompanionPane::refreshIcons() {
  const QColor tint = palette().color(QPalette::WindowText);
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    const QString symbol = button->property("symbol").toString();
    if (!symbol.isEmpty()) button->setIcon(services_.icons->icon(symbol.toStdString(), tint));
  }
  dismiss_->setIcon(services_.icons->icon("xmark", tint));
  findBar_->refreshIcons(tint);
  handle_->setIcon(services_.icons->icon("chevron.down", palette().color(QPalette::PlaceholderText)));
  titleIcon_->setPixmap(services_.icons->pixmap("globe", 16, tint, devicePixelRatioF()));
}

// An unchanged value returns early, since recolouring walks through all the buttons; the
// constructor has already drawn the first icons.
void WebCompanionPane::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  refreshIcons();
  startPage_->setDarkAppearance(dark);
  update();
}

// Shows only the host of the current address, without path or query. An address that does not
// parse, or has no host or an empty one, gives the general label.
QString WebCompanionPane::handleText() const {
  const std::optional<platform::Url> url = platform::Url::parse(session_.address());
  if (url && url->host() && !url->host()->empty()) return text(std::string(*url->host()));
  return kBrowserControls;
}

void WebCompanionPane::requestRender() { coalescer_.request(this, [this] { render(); }); }

// Reads the whole state afresh and keeps no history except the folded state last shown, so it can
// run at any time and any number of times.
void WebCompanionPane::render() {
  const bool hasPage = session_.webView() != nullptr;
  const bool collapsed = chrome_.isCollapsed();
  // Without this comparison every redraw, such as one for loading progress, would restart the
  // folding animation.
  if (collapsed != shownCollapsed_) {
    shownCollapsed_ = collapsed;
    transitionControls(collapsed ? 0.0 : 1.0);
  }
  handle_->setText(platform::plainMenuText(handleText()));

  back_->setEnabled(session_.canGoBack());
  forward_->setEnabled(session_.canGoForward());
  const bool loading = session_.isLoading();
  reload_->setEnabled(hasPage);
  const QString reloadText = loading ? "Stop Loading" : "Reload";
  // The tooltip doubles as a record of which state is shown, so the icon is made only on a switch.
  // The "symbol" property changes with it; otherwise refreshIcons() would bring back the wrong
  // icon while a page loads.
  if (reload_->toolTip() != reloadText) {
    reload_->setToolTip(reloadText);
    reload_->setAccessibleName(reloadText);
    reload_->setProperty("symbol", loading ? "xmark" : "arrow.clockwise");
    reload_->setIcon(services_.icons->icon(loading ? "xmark" : "arrow.clockwise", palette().color(QPalette::WindowText)));
  }
  loading_->setVisible(loading);
  loadingLine_->setVisible(!loading);
  loading_->setValue(static_cast<int>(session_.progress() * 1000));

  pageActions_->setVisible(hasPage);
  pageTitle_->setText(text(session_.title()));
  popOut_->setVisible(session_.isShowingVideoPage());
  const QString popOutText = session_.isVideoPoppedOut() ? "Show Floating Video" : "Pop Out YouTube Video";
  popOut_->setToolTip(popOutText);
  popOut_->setAccessibleName(popOutText);
  pinPage_->setEnabled(!session_.address().empty());

  filterNote_->setVisible(services_.coordinator && services_.coordinator->isPreparing());
  const std::optional<std::string>& message = session_.message();
  banner_->setVisible(message.has_value());
  if (message) bannerText_->setText(text(*message));

  // The start page is shown exactly while the session has no web view.
  page_->setCurrentWidget(hasPage ? pageHost_ : static_cast<QWidget*>(startScroll_));
  startPage_->refresh();

  const bool clearingHistory = session_.isClearingHistory();
  const bool clearing = clearingHistory || session_.isClearingData();
  // This also disables the title bar's buttons, so the pane cannot be closed from its own button
  // while clearing runs.
  content_->setEnabled(!clearing);
  overlay_->setVisible(clearing);
  if (clearing) {
    overlayLabel_->setText(clearingHistory ? kClearingHistory : kClearingData);
    // The size must follow the new label before centring: a 200 wide overlay in a 500 wide pane
    // lands at x = 150.
    overlay_->adjustSize();
    overlay_->move((width() - overlay_->width()) / 2, (height() - overlay_->height()) / 2);
    overlay_->raise();
  }
}

// Moves the controls to a target fraction, 1 for unfolded and 0 for folded. It begins at the
// fraction now shown, so a fold interrupted at 0.4 unfolds from 0.4 to 1.
void WebCompanionPane::transitionControls(double target) {
  controlsTransition_->stop();
  // A pane nobody sees has nothing to animate.
  if (!isVisible()) {
    showControlsFraction(target);
    return;
  }
  // Setting the ends of a stopped animation moves its value: the controls must not jump.
  const double from = controlsReveal_->revealed();
  {
    // The block ends before start(), so the values set here go unheard while those of the running
    // animation reach showControlsFraction().
    const QSignalBlocker quiet(controlsTransition_);
    controlsTransition_->setCurrentTime(0);
    controlsTransition_->setStartValue(from);
    controlsTransition_->setEndValue(target);
  }
  controlsTransition_->start();
}

// At 0.25 a quarter of the controls shows and the handle is 75% opaque. At 1 the handle is hidden
// and takes no room; at 0 it is fully opaque with the effect off.
void WebCompanionPane::showControlsFraction(double fraction) {
  controlsReveal_->setRevealed(fraction);
  handle_->setVisible(fraction < 1);
  handleFade_->setEnabled(fraction > 0 && fraction < 1);
  handleFade_->setOpacity(1 - fraction);
}

void WebCompanionPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Inside another window the measured top is 0; a pane that is its own window has nothing to
  // measure and passes no value.
  const std::optional<double> top = window()->isWindow() && window() != this ? std::optional(0.0) : std::nullopt;
  chromeInset_->measure(top, top);
  if (overlay_->isVisible()) overlay_->move((width() - overlay_->width()) / 2, (height() - overlay_->height()) / 2);
}

void WebCompanionPane::sessionChanged(platform::PropertyId property) {
  if (property == "address") {
    // Never overwrites what the user is typing; eventFilter() puts the session's address back when
    // the field loses focus with a page open.
    if (!addressFocused_) address_->setText(text(session_.address()));
  } else if (property == "isLoading") {
    // Only the start of loading unfolds the controls; its end leaves them as they are.
    if (session_.isLoading()) chrome_.showControls();
  } else if (property == "message") {
    if (session_.message()) chrome_.showControls();
  } else if (property == "webView") {
    // The find bar was opened on the old page, so it closes before the view is exchanged.
    findBar_->close();
    hostPageView();
  } else if (property == "automaticallyHidesControls") {
    chrome_.setEnabled(session_.automaticallyHidesControls());
  }
}

// Exchanges the hosted view for the session's current one. With no view, or one that is not a
// QtWebView, the host is left empty.
void WebCompanionPane::hostPageView() {
  auto* view = dynamic_cast<platform::QtWebView*>(session_.webView());
  QWidget* widget = view ? view->widget() : nullptr;
  if (widget != hostedView_.data()) {
    // A view that has meanwhile been given another parent is left alone.
    if (QWidget* old = hostedView_.data(); old && old->parentWidget() == pageHost_) {
      old->hide();
      old->setParent(nullptr);
      // When another view follows at once the window still needs the flush, so it is released only
      // if none does.
      if (!widget) releaseTextureFlushIfUnused(window());
    }
    hostedView_ = widget;
    if (widget) {
      // Reparenting comes first so the view is already in this window for the texture call. It
      // also hides the widget, hence the explicit show() at the end.
      widget->setParent(pageHost_);
      restoreTextureFlush(window());
      pageHost_->layout()->addWidget(widget);
      widget->show();
    }
  }
  // Runs even when the view is unchanged; a null widget leaves the monitor with nothing to watch.
  scrollMonitor_->attach(widget);
}

// Only observes: events go on to their widgets. The handle and the address field are watched
// before the find bar and start page are built, hence the null checks.
bool WebCompanionPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == handle_ && event->type() == QEvent::Enter) {
    chrome_.showControls();
  } else if (watched == address_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    addressFocused_ = event->type() == QEvent::FocusIn;
    // Leaving the field without Return gives up the typing while a page is open.
    if (!addressFocused_ && session_.webView() != nullptr) address_->setText(text(session_.address()));
    editingChanged();
  } else if (findBar_ != nullptr && watched == findBar_->field() &&
             (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    findFocused_ = event->type() == QEvent::FocusIn;
    editingChanged();
  } else if (startPage_ != nullptr && watched == startPage_->searchField() &&
             (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    searchFocused_ = event->type() == QEvent::FocusIn;
    editingChanged();
  }
  return QWidget::eventFilter(watched, event);
}

// The four sources are combined, so one ending does not cancel another: if the pin sheet closes
// while the address field has focus, editing stays on.
void WebCompanionPane::editingChanged() {
  const bool editing = addressFocused_ || searchFocused_ || showsPinSheet_ || findFocused_;
  chrome_.setEditingControls(editing);
  session_.setEditingWebControls(editing);
  session_.updateKeyboardFocus();
}

// Returns true when the command was handled here, and false when the focus is neither in the find
// bar nor in the web view, so the caller can treat it otherwise.
bool WebCompanionPane::performEditCommand(platform::EditCommand command, QWidget* focus) {
  using platform::EditCommand;
  // Find again while the find bar has the keyboard: its text, selected, not the document's find.
  if (command == EditCommand::find && focus != nullptr && findBar_->isAncestorOf(focus)) {
    findBar_->field()->selectAll();
    return true;
  }
  auto* view = qobject_cast<QWebEngineView*>(hostedView_.data());
  // Keyboard focus may sit on a child widget inside the view, so descendants count as the view
  // itself.
  if (view == nullptr || focus == nullptr || (focus != view && !view->isAncestorOf(focus))) return false;
  QWebEnginePage::WebAction action = QWebEnginePage::NoWebAction;
  switch (command) {
    case EditCommand::undo: action = QWebEnginePage::Undo; break;
    case EditCommand::redo: action = QWebEnginePage::Redo; break;
    case EditCommand::cut: action = QWebEnginePage::Cut; break;
    case EditCommand::copy: action = QWebEnginePage::Copy; break;
    case EditCommand::paste: action = QWebEnginePage::Paste; break;
    case EditCommand::selectAll: action = QWebEnginePage::SelectAll; break;
    case EditCommand::find:
      chrome_.showControls();
      findBar_->open(view->page(), view);
      return true;
  }
  view->page()->triggerAction(action);
  return true;
}

void WebCompanionPane::submitAddress() {
  // The text must be read before focus is cleared: losing focus can reset the field to the
  // session's address.
  session_.submitAddressOrSearch(address_->text().toStdString());
  address_->clearFocus();
  // Clearing focus normally ends editing through eventFilter(); this covers the case where no
  // focus event arrived.
  if (addressFocused_) {
    addressFocused_ = false;
    editingChanged();
  }
}

// Replaces a sheet that is still there. The title is filled in only when a page is open, while the
// address is always the session's.
void WebCompanionPane::preparePinSheet() {
  if (pinSheet_) pinSheet_->deleteLater();
  const QString title = session_.webView() != nullptr ? text(session_.title()) : QString();
  pinSheet_ = new WebPinSheet(session_, title, text(session_.address()), this);
  pinSheet_->setAttribute(Qt::WA_DeleteOnClose);
  connect(pinSheet_, &QDialog::finished, this, [this] {
    showsPinSheet_ = false;
    editingChanged();
  });
  // The sheet counts as editing from before it opens until its finished signal. open() returns at
  // once, so the rest happens in that handler.
  showsPinSheet_ = true;
  editingChanged();
  pinSheet_->open();
}

void WebCompanionPane::openInDefaultBrowser() {
  // With a page open its own address is used, even if something else is half typed in the field;
  // without one, the typed text is.
  const std::string typed = session_.webView() != nullptr ? session_.address() : address_->text().toStdString();
  session_.openPageInDefaultBrowser(typed);
}

void WebCompanionPane::confirmClearWebsiteData() {
  if (services_.dialogs->confirm("Clear Wrenloft Browser\u2019s website data?",
                                 "This closes browser pages and discards unsent website text, then signs you out of "
                                 "websites in Wrenloft Browser. Saved history, pinned links and your documents are kept.",
                                 {"Clear Website Data", platform::DialogButtonRole::destructive})) {
    session_.clearWebsiteData();
  }
}

void WebCompanionPane::confirmReturnHome() {
  // Asks every time, without checking whether the page holds any unsent text.
  if (services_.dialogs->confirm("Return to Wrenloft Browser\u2019s start page?", "Unsent text on this webpage will be lost.",
                                 {"Return to Start Page", platform::DialogButtonRole::accept})) {
    session_.resetBrowser();
  }
}

void WebCompanionPane::showLiveChatHelp() {
  const std::size_t chosen = services_.dialogs->runAlert(
      {platform::AlertStyle::informational, "YouTube Live Chat",
       "If YouTube shows an older-browser warning, choose Safari compatibility under Settings \u2192 Web Browser \u2192 "
       "Website Compatibility, then reload the video. You can also open it in your default browser; its sign-in "
       "session stays there.",
       {{"Open Video in Default Browser", platform::DialogButtonRole::accept},
        {"Cancel", platform::DialogButtonRole::cancel}}});
  // The result is the position of the button in the list: 0 opens the video, 1 is Cancel. No typed
  // address is passed along.
  if (chosen == 0) session_.openPageInDefaultBrowser(std::nullopt);
}

}  // namespace wrenloft
