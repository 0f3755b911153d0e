/*
 * Shows the browser's settings and keeps them in step with the session. User actions go straight
 * to the session; its change notifications, and those of its history, request a render that copies
 * the current values back into the widgets. The widgets therefore hold no settings of their own,
 * apart from the chosen history period, which is read when a clearing is confirmed. While the page
 * is visible, the session is told that settings are being edited.
 */
#include "web/browser/qt/web_browser_settings_section.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/timestamp.h"
#include "web/blocking/qt/blocking_settings_section.h"
#include "web/browser/qt/browser_widgets.h"
#include "web/browser/blocking/coordinator_browser_blocking.h"
#include "web/browser/web_companion_session.h"
#include "web/browser/website_address.h"

namespace wrenloft {
namespace {

// The combo box is filled in this order and its index is looked up here again, so both uses must
// share this one array.
constexpr WebHistoryPeriod kPeriods[] = {WebHistoryPeriod::hour, WebHistoryPeriod::day, WebHistoryPeriod::month,
                                         WebHistoryPeriod::all};

// A string view need not end in a null character, so the length is passed explicitly.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QLabel* heading(const QString& title, QWidget* parent) {
  auto* label = new QLabel(title, parent);
  QFont font = label->font();
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  return label;
}

QLabel* explanation(const QString& body, QWidget* parent) { return browserSecondaryText(body, false, parent); }

// Adding the control to the row's layout reparents it to the row, whatever parent it was created
// with. The trailing stretch keeps both at the left.
QWidget* labelled(const QString& label, QWidget* control, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(label, row));
  layout->addWidget(control);
  layout->addStretch(1);
  return row;
}

}  // namespace

// The session, coordinator, queue, dialogs and desktop services are dereferenced during
// construction, so none of them may be null. The clock may be: a system clock stands in for it
// when history is cleared.
WebBrowserSettingsSection::WebBrowserSettingsSection(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      session_(*services_.session),
      blockingSession_(std::make_unique<BrowserBlockingSession>(session_, *services_.coordinator)),
      coalescer_(*services_.queue) {
  setObjectName("web.settings");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Everything the user can change sits in this one container, so a clearing can disable it as a
  // whole. The progress row and the messages are siblings outside it and stay enabled.
  controls_ = new QWidget(this);
  outer->addWidget(controls_);
  auto* column = new QVBoxLayout(controls_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  column->addWidget(heading("Search Engine", controls_));
  engine_ = new QComboBox(controls_);
  engine_->setObjectName("web.settings.searchEngine");
  // Items follow the order of the engine array, because both the selection handler and render
  // convert between index and engine by position.
  for (WebSearchEngine engine : kAllWebSearchEngines) engine_->addItem(text(displayName(engine)));
  column->addWidget(labelled("Default search engine", engine_, controls_));
  column->addWidget(explanation("Used by Wrenloft Browser\u2019s search box and address bar. Changing this setting keeps "
                                "the current webpage open.",
                                controls_));
  column->addWidget(browserDivider(controls_));

  column->addWidget(heading("Website Compatibility", controls_));
  identity_ = new QComboBox(controls_);
  identity_->setObjectName("web.settings.identity");
  // The order matters: index 0 is the standard identity and index 1 the Safari one, in the handler
  // below and in render.
  identity_->addItem("Standard (most websites)");
  identity_->addItem("Safari compatibility (YouTube chat)");
  column->addWidget(labelled("Use", identity_, controls_));
  column->addWidget(explanation(
      "Use Safari compatibility for YouTube live chat and replay. Use Standard if another website has trouble. "
      "After changing this choice, reload the page when you\u2019re ready; Wrenloft won\u2019t reload it for you.",
      controls_));
  column->addWidget(browserDivider(controls_));

  hides_ = new QCheckBox("Hide browser controls while scrolling down", controls_);
  column->addWidget(hides_);
  column->addWidget(explanation("Scroll up or point at the slim website bar to show them again.", controls_));
  column->addWidget(browserDivider(controls_));

  column->addWidget(new WebBlockingSettingsSection(*blockingSession_, *services_.dialogs, *services_.desktop, controls_));
  column->addWidget(browserDivider(controls_));

  column->addWidget(heading("Browsing Data", controls_));
  column->addWidget(
      explanation("Page visits are saved only on this computer, separately from your documents. Wrenloft keeps "
                  "up to 10,000 recent visits within its history storage limit.",
                  controls_));
  period_ = new QComboBox(controls_);
  period_->setObjectName("web.settings.historyPeriod");
  for (WebHistoryPeriod period : kPeriods) period_->addItem(text(title(period)));
  column->addWidget(labelled("Clear history from", period_, controls_));
  auto* clearHistory = new QPushButton("Clear History\u2026", controls_);
  clearHistory->setObjectName("web.settings.clearHistory");
  column->addWidget(clearHistory, 0, Qt::AlignLeft);
  column->addWidget(explanation("History clearing keeps cookies, so you stay signed in.", controls_));
  auto* clearCookies = new QPushButton("Clear Cookies and Website Data\u2026", controls_);
  clearCookies->setObjectName("web.settings.clearCookies");
  column->addWidget(clearCookies, 0, Qt::AlignLeft);
  column->addWidget(explanation(
      "Clears cookies, cache and website storage for all time and signs you out. Saved history is kept.", controls_));

  progress_ = new QWidget(this);
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QProgressBar(progress_);
  // An empty range makes Qt draw a busy indicator, as the clearing reports no measurable progress
  // here.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(80, 6);
  progressRow->addWidget(bar);
  progressRow->addWidget(new QLabel("Clearing browsing data\u2026", progress_));
  progressRow->addStretch(1);
  outer->addWidget(progress_);
  notice_ = new QLabel(this);
  notice_->setObjectName("web.settings.notice");
  notice_->setWordWrap(true);
  // Plain text keeps Qt from interpreting anything in the message as markup.
  notice_->setTextFormat(Qt::PlainText);
  notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  outer->addWidget(notice_);
  historyError_ = new QLabel(this);
  historyError_->setObjectName("web.settings.historyError");
  historyError_->setWordWrap(true);
  historyError_->setTextFormat(Qt::PlainText);
  historyError_->setStyleSheet("color: #d70015;");
  outer->addWidget(historyError_);

  // These signals fire only on user interaction. When render sets an index or a check mark from
  // code, no setter is called back on the session, so the two cannot loop.
  connect(engine_, &QComboBox::activated, this,
          [this](int index) { session_.setSearchEngine(kAllWebSearchEngines[index]); });
  connect(identity_, &QComboBox::activated, this, [this](int index) {
    session_.setBrowserIdentity(index == 1 ? WebBrowserIdentity::safari : WebBrowserIdentity::standard);
  });
  connect(hides_, &QCheckBox::clicked, this, [this](bool checked) { session_.setAutomaticallyHidesControls(checked); });
  connect(clearHistory, &QPushButton::clicked, this, [this] { confirmClearHistory(); });
  connect(clearCookies, &QPushButton::clicked, this, [this] { confirmClearCookies(); });

  // Only the phase after a change asks for a render, because render reads the values back from the
  // session. Going through the coalescer keeps the rendering out of the notification itself.
  auto changed = [this](platform::ObservationPhase phase, platform::PropertyId) {
    if (phase == platform::ObservationPhase::didChange) coalescer_.request(this, [this] { render(); });
  };
  subscriptions_.push_back(session_.registrar().observeChanges(changed));
  // Showing the page reads History.json, so its error shows before the browser was ever used.
  subscriptions_.push_back(session_.history().registrar().observeChanges(changed));
  // The observers report only later changes, so the first state has to be drawn explicitly.
  render();
}

WebBrowserSettingsSection::~WebBrowserSettingsSection() {
  // Subscriptions go first, so that changes caused by ending the editing state do not request a
  // render of a widget being destroyed.
  subscriptions_.clear();
  setEditing(false);
}

void WebBrowserSettingsSection::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setEditing(true);
}

// Hiding ends the editing state that showing began; the destructor ends it as well, for a section
// destroyed while still visible.
void WebBrowserSettingsSection::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  setEditing(false);
}

// The flag is set before the focus update, so that the update runs with the new state.
void WebBrowserSettingsSection::setEditing(bool editing) {
  session_.setEditingBrowserSettings(editing);
  session_.updateKeyboardFocus();
}

// Qt reports index -1 when nothing is selected; the clamp turns that into 0, the past hour, which
// is the shortest period.
WebHistoryPeriod WebBrowserSettingsSection::historyPeriod() const { return kPeriods[std::max(0, period_->currentIndex())]; }

// With "Past day" selected the title reads "Clear browsing history: past day?".
QString WebBrowserSettingsSection::historyConfirmationTitle() const {
  return "Clear browsing history: " + text(title(historyPeriod())).toLower() + "?";
}

void WebBrowserSettingsSection::render() {
  // The distance from the start of the array is the combo box index: the third engine gives 2.
  const auto engineAt = std::find(std::begin(kAllWebSearchEngines), std::end(kAllWebSearchEngines), session_.searchEngine());
  engine_->setCurrentIndex(static_cast<int>(engineAt - std::begin(kAllWebSearchEngines)));
  identity_->setCurrentIndex(session_.browserIdentity() == WebBrowserIdentity::safari ? 1 : 0);
  hides_->setChecked(session_.automaticallyHidesControls());
  // Either kind of clearing locks the controls, so a second one cannot be started from here until
  // both flags are false again.
  const bool clearing = session_.isClearingData() || session_.isClearingHistory();
  controls_->setEnabled(!clearing);
  progress_->setVisible(clearing);
  const std::optional<std::string>& notice = session_.dataClearingNotice();
  // Without a notice the label is only hidden; its old text stays until the next notice replaces
  // it.
  notice_->setVisible(notice.has_value());
  if (notice) notice_->setText(QString::fromStdString(*notice));
  const std::optional<std::string>& error = session_.history().errorMessage();
  historyError_->setVisible(error.has_value());
  if (error) historyError_->setText(QString::fromStdString(*error));
}

// The confirmation title and the clearing both take the period from the combo box. Declining
// leaves the history and the open pages untouched.
void WebBrowserSettingsSection::confirmClearHistory() {
  const bool confirmed = services_.dialogs->confirm(
      historyConfirmationTitle().toStdString(),
      "This removes saved visits from the selected period and closes browser pages to reset Back/Forward. Unsent "
      "website text will be lost. Cookies, pinned links and documents are kept.",
      {"Clear History", platform::DialogButtonRole::destructive});
  if (!confirmed) return;
  // The fallback clock is a local of the whole function because the reference below may bind to
  // it.
  const platform::SystemWallClock systemClock;
  const platform::WallClock& clock = services_.wallClock ? *services_.wallClock : systemClock;
  // The time is converted to seconds since 2001-01-01 UTC, the scale in which visits are recorded,
  // so the two can be compared directly. For the past hour, the cutoff lies 3600 below this value.
  session_.clearHistory(historyPeriod(), platform::referenceSeconds(platform::timestampFrom(clock.now())));
}

// No period is passed on, as website data is cleared for all time; the period chosen above applies
// to history alone.
void WebBrowserSettingsSection::confirmClearCookies() {
  if (services_.dialogs->confirm("Clear cookies and website data?",
                                 "This closes browser pages, discards unsent website text and signs you out of "
                                 "websites in Wrenloft Browser. Saved history, pinned links and documents are kept.",
                                 {"Clear Cookies and Website Data", platform::DialogButtonRole::destructive})) {
    session_.clearWebsiteData();
  }
}

}  // namespace wrenloft
