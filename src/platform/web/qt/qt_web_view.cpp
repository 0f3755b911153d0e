/*
 * Runs a page in a QWebEngineView and turns what the engine reports into delegate calls and
 * property notices. Decisions go the other way: the engine asks QtWebPage or a page signal, the
 * view's delegate answers at once, and the answer is handed back to the engine. A load goes from
 * load() through the start, the commit and the end, with loading_, awaitingCommit_, timedOut_ and
 * one timer carrying its state between the signals. The same state decides when a hidden page may
 * be frozen. The view owns the page, and the page owns the timer and is the context of the
 * constructor's connections, so they all end together.
 */
#include "platform/web/qt/qt_web_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/ui/plain_text.h"
#include "platform/web/media_pause.h"
#include "platform/web/qt/qt_content_controller.h"
#include "platform/web/qt/qt_web_profile.h"
#include "platform/web/qt/web_engine_graphics.h"

namespace wrenloft::platform {
namespace {

// Chromium's net::ERR_ABORTED: a cancelled load, which the browser reports as -999.
constexpr int kChromiumAborted = -3;

// Kinds without a counterpart here, such as a typed address or a redirect, count as other.
WebNavigationType navigationType(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebNavigationType::linkActivated;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebNavigationType::formSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebNavigationType::backForward;
    case QWebEnginePage::NavigationTypeReload: return WebNavigationType::reload;
    default: return WebNavigationType::other;
  }
}

// The address stays percent-encoded, so a space in a path reads "%20". An empty address becomes no
// value rather than an empty string.
std::optional<std::string> text(const QUrl& url) {
  if (url.isEmpty()) return std::nullopt;
  return url.toString(QUrl::FullyEncoded).toStdString();
}

// Tells its owner, on the next turn (once the view has passed the change on to its page), that
// the watched widget was shown or hidden.
class VisibilityWatcher final : public QObject {
 public:
  // The watched widget is the parent, so the watcher goes with it and needs no other owner.
  VisibilityWatcher(QWidget* widget, std::function<void()> changed) : QObject(widget), changed_(std::move(changed)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
      // The watcher is the context of the queued call: if it is deleted before the next turn, the
      // call is dropped and changed_ never runs on a dead view.
      QMetaObject::invokeMethod(this, [this] { changed_(); }, Qt::QueuedConnection);
    }
    // False lets the event go on to the widget; true would swallow it, and the view would neither
    // show nor hide properly.
    return false;
  }

 private:
  std::function<void()> changed_;
};

}  // namespace

QtWebPage::QtWebPage(QWebEngineProfile* profile, QtWebView& owner, QObject* parent)
    : QWebEnginePage(profile, parent), owner_(owner) {}

// The engine waits for this answer, so the delegate must decide before it returns. Any policy but
// allow refuses the navigation; with no delegate everything is let through.
bool QtWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  WebViewDelegate* delegate = owner_.delegate();
  if (delegate == nullptr) return true;
  const WebNavigationAction action{.url = text(url), .targetIsMainFrame = isMainFrame, .type = navigationType(type)};
  return delegate->decidePolicyForNavigationAction(owner_, action) == WebPolicy::allow;
}

// The empty list tells the page that nothing was chosen. The delegate only hears that a chooser
// was wanted; the mode, the old files and the accepted types are not passed on.
QStringList QtWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
  if (WebViewDelegate* delegate = owner_.delegate()) delegate->runOpenPanel(owner_);
  return {};
}

namespace {

// Qt's own dialogs escape the page's words and leave the label to guess: "Q&A" would show as
// "Q&amp;A". These show them as written.
QString dialogTitle(const QUrl& origin) {
  const QString host = origin.host();
  return plainWindowTitle(host.isEmpty() ? QStringLiteral("This page says") : host + QStringLiteral(" says"));
}

// Runs a dialog of the page's view; the view (and the dialog with it) may go while it runs.
template <class Dialog>
int runPageDialog(QPointer<Dialog> dialog) {
  // exec() runs its own event loop, in which the view can be deleted and take its child dialog
  // along. The QPointer is null then, and deleting null does nothing; a plain pointer would be
  // deleted twice.
  const int answer = dialog->exec();
  delete dialog.data();
  return answer;
}

int runMessage(QWidget* view, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons, const QUrl& origin,
               const QString& message) {
  // The box is made with no text, and the format is set before the message goes in, so that tags
  // in the page's message are never read as rich text.
  auto* box = new QMessageBox(icon, dialogTitle(origin), {}, buttons, view);
  box->setTextFormat(Qt::PlainText);
  box->setText(message);
  return runPageDialog(QPointer<QMessageBox>(box));
}

}  // namespace

void QtWebPage::javaScriptAlert(const QUrl& securityOrigin, const QString& message) {
  runMessage(owner_.widget(), QMessageBox::Information, QMessageBox::Ok, securityOrigin, message);
}

bool QtWebPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& message) {
  // Closing the box with Escape counts as Cancel, so the page gets false.
  return runMessage(owner_.widget(), QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, securityOrigin,
                    message) == QMessageBox::Ok;
}

bool QtWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                                 QString* result) {
  QPointer<QInputDialog> dialog = new QInputDialog(owner_.widget());
  dialog->setWindowTitle(dialogTitle(securityOrigin));
  dialog->setLabelText(message);
  // QInputDialog makes its label when the text is first set, so the label can be looked for only
  // after setLabelText.
  if (auto* label = dialog->findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog->setTextValue(defaultValue);
  // The typed text is read before the dialog goes.
  QString typed;
  // The signal comes while exec() still runs, and only when the dialog is accepted. Capturing
  // typed by reference holds because runPageDialog deletes the dialog, and the connection with it,
  // before typed goes out of scope.
  QObject::connect(dialog, &QInputDialog::textValueSelected, [&typed](const QString& text) { typed = text; });
  // A cancelled dialog leaves *result untouched; the false answer is what the page sees as null.
  if (runPageDialog(dialog) != QDialog::Accepted) return false;
  *result = typed;
  return true;
}

// The comma expression prepares the shared OpenGL context before the QWebEngineView is made. In
// the constructor's body it would come too late, as the view is built in the initializer list.
QtWebView::QtWebView(const WebViewConfiguration& configuration)
    : configuration_(configuration), view_((prepareWebEngineGraphics(), new QWebEngineView)) {
  QWebEngineProfile* profile = nullptr;
  // A missing profile, or one of another WebProfile class, makes the cast null, and the page then
  // uses the engine's default profile.
  if (auto* qtProfile = dynamic_cast<QtWebProfile*>(configuration.profile)) profile = &qtProfile->profile();
  page_ = profile ? new QtWebPage(profile, *this, view_) : new QtWebPage(QWebEngineProfile::defaultProfile(), *this, view_);
  view_->setPage(page_);
  requestTimeout_ = new QTimer(page_);
  requestTimeout_->setSingleShot(true);
  // The flag is set before the stop, since the stop ends the load as if it were cancelled;
  // loadingChanged reads the flag to report a time-out instead.
  QObject::connect(requestTimeout_, &QTimer::timeout, page_, [this] {
    timedOut_ = true;
    page_->triggerAction(QWebEnginePage::Stop);
  });
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows,
                                  configuration.javaScriptCanOpenWindowsAutomatically);
  page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                                  configuration.mediaPlaybackRequiresUserGesture);
  if (configuration.contentController) QtContentControllerAttachment::attach(*page_, configuration.contentController);

  // The script goes in before the first load, as it is run when a document is created. It runs in
  // each frame, in the world pauseAllMedia uses too: scripts of different worlds do not see each
  // other's variables.
  QWebEngineScript pauseScript;
  pauseScript.setName(QStringLiteral("wrenloft.media-pause"));
  pauseScript.setSourceCode(QString::fromUtf8(mediaPauseFrameScript().data(), static_cast<qsizetype>(mediaPauseFrameScript().size())));
  pauseScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
  pauseScript.setRunsOnSubFrames(true);
  pauseScript.setWorldId(QtContentControllerAttachment::worldId(kMediaPauseWorld));
  page_->scripts().insert(pauseScript);

  new VisibilityWatcher(view_, [this] { followVisibility(); });
  QObject::connect(page_, &QWebEnginePage::titleChanged, page_, [this] { notify(WebViewProperty::title); });
  // The first change of address after a load starts is taken as its commit. The exchange clears
  // the flag, so later changes, such as a jump to "#part" in the same page, only notify the
  // observers.
  QObject::connect(page_, &QWebEnginePage::urlChanged, page_, [this] {
    if (std::exchange(awaitingCommit_, false)) {
      // The page answered: the request's time-out is over, whatever its parts still take.
      requestTimeout_->stop();
      if (delegate_) delegate_->didCommitNavigation(*this);
    }
    notify(WebViewProperty::url);
    notify(WebViewProperty::canGoBack);
    notify(WebViewProperty::canGoForward);
  });
  QObject::connect(page_, &QWebEnginePage::loadProgress, page_, [this](int percent) {
    // start() without an argument begins the same interval again, so the limit is on silence, not
    // on the whole load: with 30 seconds, progress at second 20 moves the end to second 50. After
    // the commit the timer is stopped, and progress must not revive it.
    if (requestTimeout_->isActive()) requestTimeout_->start();
    progress_ = percent / 100.0;
    notify(WebViewProperty::estimatedProgress);
  });
  QObject::connect(page_, &QWebEnginePage::loadingChanged, page_,
                   [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
  QObject::connect(page_, &QWebEnginePage::newWindowRequested, page_,
                   [this](QWebEngineNewWindowRequest& request) { newWindowRequested(request); });
  QObject::connect(page_, &QWebEnginePage::windowCloseRequested, page_, [this] {
    if (delegate_) delegate_->webViewDidClose(*this);
  });
  QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, page_,
                   [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                     qWarning("Wrenloft Browser: a page's render process ended (status %d, exit code %d)",
                              static_cast<int>(status), exitCode);
                     if (delegate_) delegate_->webContentProcessDidTerminate(*this);
                   });
  // Only microphone and camera requests reach the delegate. Other features, and any request made
  // while there is no delegate, are denied, so the page still gets an answer.
  QObject::connect(page_, &QWebEnginePage::featurePermissionRequested, page_,
                   [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                     bool granted = false;
                     const bool capture = feature == QWebEnginePage::MediaAudioCapture ||
                                          feature == QWebEnginePage::MediaVideoCapture ||
                                          feature == QWebEnginePage::MediaAudioVideoCapture;
                     if (capture && delegate_) {
                       const WebMediaCaptureType type = feature == QWebEnginePage::MediaAudioCapture
                                                            ? WebMediaCaptureType::microphone
                                                        : feature == QWebEnginePage::MediaVideoCapture
                                                            ? WebMediaCaptureType::camera
                                                            : WebMediaCaptureType::cameraAndMicrophone;
                       granted = delegate_->requestMediaCapturePermission(*this, type);
                     }
                     page_->setFeaturePermission(origin, feature,
                                                 granted ? QWebEnginePage::PermissionGrantedByUser
                                                         : QWebEnginePage::PermissionDeniedByUser);
                   });
}

QtWebView::~QtWebView() {
  // The delegate and the observers are dropped first, so that signals sent while the page is torn
  // down reach nobody. view_ may already be null if a parent widget deleted the view; the delete
  // then does nothing.
  delegate_ = nullptr;
  observers_.clear();
  delete view_.data();  // the page is its child
}

void QtWebView::followVisibility() {
  // The view can be deleted by its parent widget before this object goes, and page_ with it. page_
  // is a plain pointer that would dangle, so view_ is what tells.
  if (view_ == nullptr) return;
  if (view_->isVisible()) {
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
      page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    }
    return;
  }
  // A load under way goes on to its end; the page is frozen then.
  if (loading_ || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) return;
  // The engine refuses to freeze a page it holds to be visible, so the page is marked hidden
  // first.
  page_->setVisible(false);
  page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

// Keeps the load's state and passes it on: the fields change and the isLoading observers hear of
// it before the delegate is told of the start, the end or the failure, so a delegate asking
// isLoading() there gets the new value.
void QtWebView::loadingChanged(const QWebEngineLoadingInfo& info) {
  // Whatever ends here, a hidden page may now be frozen.
  if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
    // Queued so that it runs after the switch below has cleared loading_. Called directly,
    // followVisibility would still see a load under way and leave the hidden page running.
    QMetaObject::invokeMethod(page_, [this] { followVisibility(); }, Qt::QueuedConnection);
  }
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      // Set here and cleared by whichever comes first: a new address, a successful end or a
      // failure. The first two report the commit, so it is told once for a load.
      awaitingCommit_ = true;
      loading_ = true;
      notify(WebViewProperty::isLoading);
      if (delegate_) delegate_->didStartProvisionalNavigation(*this);
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      // Still running when the load had no change of address to stop it; left alone, it would fire
      // after the end.
      requestTimeout_->stop();
      // A load of the address already shown (a reload, the same address again) changes no
      // address, so its commit comes with its end.
      if (std::exchange(awaitingCommit_, false) && delegate_) delegate_->didCommitNavigation(*this);
      loading_ = false;
      notify(WebViewProperty::isLoading);
      if (delegate_) delegate_->didFinishNavigation(*this);
      return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus: {
      requestTimeout_->stop();
      loading_ = false;
      // A load that failed before its commit must not leave the flag set, or a later change of
      // address would be reported as a commit.
      awaitingCommit_ = false;
      notify(WebViewProperty::isLoading);
      // A stopped load and one failing with the abort code both become kWebErrorCancelled, so the
      // delegate can tell a cancelled load from a real failure by one code.
      const bool aborted = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus || info.errorCode() == kChromiumAborted;
      WebError error{.domain = "QtWebEngine:" + std::to_string(static_cast<int>(info.errorDomain())),
                     .code = aborted ? kWebErrorCancelled : info.errorCode(),
                     .localizedDescription = info.errorString().toStdString()};
      // The time-out's own stop arrives here looking like a cancelled load, so the whole error is
      // replaced. The exchange clears the flag, or the next failure would be called a time-out
      // too.
      if (std::exchange(timedOut_, false)) {
        error = {.domain = kURLErrorDomain, .code = kWebErrorTimedOut, .localizedDescription = kTimedOutDescription};
      }
      if (delegate_) delegate_->didFailNavigation(*this, error);
      return;
    }
  }
}

void QtWebView::newWindowRequested(QWebEngineNewWindowRequest& request) {
  if (delegate_ == nullptr) return;
  // The request tells only whether the user started it; its kind shows with the popup's first navigation.
  const WebNavigationAction action{.url = text(request.requestedUrl()),
                                   .hasTargetFrame = false,
                                   .targetIsMainFrame = true,
                                   .type = request.isUserInitiated() ? WebNavigationType::linkActivated
                                                                     : WebNavigationType::other};
  // The delegate gets this view's configuration to build the popup from. If it returns null or
  // another kind of view, the cast gives null, the request is not opened anywhere and no window
  // appears.
  WebView* made = delegate_->createWebView(*this, configuration_, action);
  if (auto* popup = dynamic_cast<QtWebView*>(made)) request.openIn(popup->page());
}

void QtWebView::reportDownload() {
  if (delegate_) delegate_->downloadRequested(*this);
}

void QtWebView::load(const WebRequest& request) {
  // Strict mode makes a malformed address an invalid QUrl instead of letting Qt correct it.
  QWebEngineHttpRequest http(QUrl(QString::fromStdString(request.url), QUrl::StrictMode));
  for (const auto& [name, value] : request.headers) {
    http.setHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  }
  // A time-out whose stop was never followed by a failure would leave the flag set and be blamed
  // on this load.
  timedOut_ = false;
  // A frozen page runs no tasks: it is woken for the load, and frozen again at its end if unseen.
  if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
  }
  if (request.timeoutSeconds > 0) {
    // The timer takes whole milliseconds as an int: 30 seconds become 30000, while 3,000,000
    // seconds would be 3.0e9, beyond an int's 2,147,483,647, and are cut to 2.0e9, about 23 days.
    requestTimeout_->start(static_cast<int>(std::min(request.timeoutSeconds * 1000, 2.0e9)));
  } else {
    // Zero or less means no limit. The timer may still be running for an earlier request, which
    // must not stop this load.
    requestTimeout_->stop();
  }
  page_->load(http);
}

// These four go straight to the page's actions; of the ways to start a load, only load() sets a
// time-out.
void QtWebView::reload() { page_->triggerAction(QWebEnginePage::Reload); }
void QtWebView::stop() { page_->triggerAction(QWebEnginePage::Stop); }
void QtWebView::goBack() { page_->triggerAction(QWebEnginePage::Back); }
void QtWebView::goForward() { page_->triggerAction(QWebEnginePage::Forward); }

std::optional<std::string> QtWebView::title() const {
  const QString title = page_->title();
  // The engine shows the address as the title of a page that has none.
  if (title.isEmpty() || title == page_->url().toString() ||
      title == page_->url().toString(QUrl::RemoveScheme).mid(2)) {
    return std::nullopt;
  }
  return title.toStdString();
}

std::optional<std::string> QtWebView::url() const { return text(page_->url()); }
bool QtWebView::canGoBack() const { return page_->history()->canGoBack(); }
bool QtWebView::canGoForward() const { return page_->history()->canGoForward(); }

void QtWebView::pauseAllMedia() {
  // Runs in the main frame, in the same world as the script the constructor put into every frame,
  // so it can reach what that one defined there.
  page_->runJavaScript(QString::fromUtf8(mediaPauseStartScript().data(), static_cast<qsizetype>(mediaPauseStartScript().size())),
                       QtContentControllerAttachment::worldId(kMediaPauseWorld));
}

void QtWebView::evaluate(const std::string& script, std::function<void(std::optional<nlohmann::json>)> completion) {
  // The page's own world: the page player's methods are not seen from an isolated one.
  QPointer<QtWebPage> page = page_;
  // The answer comes later, through the callback. The QPointer lets it be dropped if the page has
  // gone by then, so a caller must not count on completion being called.
  page_->runJavaScript(QString::fromStdString(script), QWebEngineScript::MainWorld,
                       [page, completion = std::move(completion)](const QVariant& value) {
                         if (!page || !completion) return;
                         const QJsonValue json = QJsonValue::fromVariant(value);
                         // Stays empty for null, undefined and whatever else has no JSON form
                         // here, so a caller cannot tell a script that returned null from one that
                         // failed.
                         std::optional<nlohmann::json> answer;
                         if (json.isDouble()) {
                           // JSON numbers are taken as doubles: a script returning 3 gives 3.0,
                           // which nlohmann does not count as an integer.
                           answer = json.toDouble();
                         } else if (json.isBool()) {
                           answer = json.toBool();
                         } else if (json.isString()) {
                           answer = json.toString().toStdString();
                         } else if (json.isObject() || json.isArray()) {
                           // A QJsonDocument holds only an object or an array at its top, which is
                           // why the simple values are handled apart above.
                           const QJsonDocument document =
                               json.isObject() ? QJsonDocument(json.toObject()) : QJsonDocument(json.toArray());
                           // The last argument turns exceptions off: text that does not parse
                           // gives a discarded value, which becomes no answer below.
                           answer = nlohmann::json::parse(document.toJson(QJsonDocument::Compact).toStdString(), nullptr,
                                                          false);
                           if (answer->is_discarded()) answer.reset();
                         }
                         completion(std::move(answer));
                       });
}

bool QtWebView::containsKeyboardFocus() const {
  // With no active window the keyboard belongs to another application, whatever widget had the
  // focus here.
  if (QApplication::activeWindow() == nullptr || view_ == nullptr) return false;
  QWidget* focus = QApplication::focusWidget();
  // The engine takes keys in a child widget of its own inside the view, so the view's descendants
  // count as well as the view.
  return focus != nullptr && (focus == view_ || view_->isAncestorOf(focus));
}

}  // namespace wrenloft::platform
