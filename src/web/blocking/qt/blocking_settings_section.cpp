/*
 * Shows the blocking settings and passes the user's changes to the session's coordinator. Data
 * runs in a circle: a control changes the coordinator, its change notice calls refresh, and
 * refresh writes the coordinator's state back into the widgets. The section itself keeps only the
 * input error and copies of the two lists it last displayed. Applying and rolling back go through
 * the session instead, after a confirmation.
 */
#include "web/blocking/qt/blocking_settings_section.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/format/date_text.h"
#include "platform/ui/plain_text.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/blocking_session.h"

namespace wrenloft {
namespace {

constexpr const char* kProjectHomePage = "https://github.com/uBlockOrigin/uBOL-home";

QLabel* plainLabel(const QString& text, QWidget* parent, bool secondary = false) {
  auto* label = new QLabel(text, parent);
  // A QLabel otherwise guesses the format and would render a status or domain that looks like
  // markup; here the characters appear as they are.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A palette role instead of a fixed colour, so the text follows the theme.
  if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// A list's heading: the label font at medium weight.
QLabel* heading(const QString& text, QWidget* parent) {
  QLabel* label = plainLabel(text, parent);
  QFont font = label->font();
  font.setWeight(QFont::Medium);
  label->setFont(font);
  return label;
}

// Until a website has been opened the engine is not asked for, and the label says that preparation
// is still to come.
QString engineLabel(const WebBlockingCoordinator& coordinator) {
  if (!coordinator.hasUsedBrowser()) return QStringLiteral("Prepares on first website");
  switch (coordinator.engine()) {
    case WebBlockingEngine::off: return QStringLiteral("Off");
    case WebBlockingEngine::full: return QStringLiteral("uBO Lite");
    case WebBlockingEngine::compatible: return QStringLiteral("Compatible blocking");
  }
  // Reached only by a value outside the three cases. Leaving out a default lets a compiler warn
  // when an enumerator is added.
  return {};
}

}  // namespace

// Session, dialogs and desktop are kept as references and have to outlive the section. The widgets
// are created with empty texts where these depend on state; the refresh at the end fills them in.
WebBlockingSettingsSection::WebBlockingSettingsSection(WebBlockingSession& session, platform::Dialogs& dialogs,
                                                       platform::Desktop& desktop, QWidget* parent)
    : QWidget(parent), session_(session), dialogs_(dialogs), desktop_(desktop) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Holds all the controls, so that refresh can disable them with a single call.
  content_ = new QWidget(this);
  outer->addWidget(content_);
  auto* stack = new QVBoxLayout(content_);
  stack->setSpacing(12);
  stack->setContentsMargins(0, 0, 0, 0);

  auto* title = plainLabel(QStringLiteral("Ad and Tracker Blocking"), content_);
  QFont headline = title->font();
  headline.setBold(true);
  title->setFont(headline);
  stack->addWidget(title);

  enabled_ = new QCheckBox(QStringLiteral("Block ads and trackers"), content_);
  enabled_->setObjectName("web.blocking.enabled");
  connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
    // A copy is changed and handed back whole, so the other settings keep their values.
    WebBlockingConfiguration configuration = session_.blocking().configuration();
    // Skips the update when the box merely shows what is already configured.
    if (configuration.isEnabled == on) return;
    configuration.isEnabled = on;
    session_.blocking().updateConfiguration(configuration);
  });
  stack->addWidget(enabled_);
  // Without web extensions (the Qt engine has none) blocking always runs the compatible engine.
  stack->addWidget(plainLabel(
      session_.blocking().supportsFullEngine()
          ? QStringLiteral("uBO Lite blocks ads and trackers using its maintained filters. Updates download in the "
                           "background and wait for Apply and Reload.")
          : QStringLiteral("Wrenloft on Linux uses compatible blocking: maintained ad/tracker domains, YouTube scripts "
                           "and supported cosmetic rules. It has less coverage than full uBO Lite, which needs web "
                           "extensions."),
      content_, true));

  engine_ = plainLabel(QString(), content_);
  engine_->setObjectName("web.blocking.engine");
  stack->addWidget(engine_);
  status_ = plainLabel(QString(), content_);
  status_->setObjectName("web.blocking.status");
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  stack->addWidget(status_);

  automaticUpdates_ = new QCheckBox(QStringLiteral("Download filter updates automatically"), content_);
  automaticUpdates_->setObjectName("web.blocking.automaticUpdates");
  connect(automaticUpdates_, &QCheckBox::toggled, this, [this](bool on) {
    WebBlockingConfiguration configuration = session_.blocking().configuration();
    if (configuration.automaticUpdates == on) return;
    configuration.automaticUpdates = on;
    session_.blocking().updateConfiguration(configuration);
    // Requested after the new configuration has been handed over, so automatic updates are already
    // on by then. The argument is false here and true for the button, which is an explicit
    // request.
    if (on) session_.blocking().checkForUpdates(false);
  });
  stack->addWidget(automaticUpdates_);
  stack->addWidget(plainLabel(QStringLiteral("Checks once a day while you use Wrenloft Browser. Updates never reload an "
                                             "open page automatically. A failed update keeps the last working filters."),
                              content_, true));
  lastChecked_ = plainLabel(QString(), content_, true);
  stack->addWidget(lastChecked_);
  readyToApply_ = plainLabel(QString(), content_);
  stack->addWidget(readyToApply_);

  auto* buttons = new QHBoxLayout();
  check_ = new QPushButton(QStringLiteral("Check for Updates"), content_);
  check_->setObjectName("web.blocking.check");
  connect(check_, &QPushButton::clicked, this, [this] { session_.blocking().checkForUpdates(true); });
  apply_ = new QPushButton(QStringLiteral("Apply and Reload\u2026"), content_);
  apply_->setObjectName("web.blocking.apply");
  // Opens the confirmation first; false means applying and true, used by the next button, means
  // rolling back.
  connect(apply_, &QPushButton::clicked, this, [this] { confirmApply(false); });
  rollback_ = new QPushButton(QStringLiteral("Roll Back\u2026"), content_);
  rollback_->setObjectName("web.blocking.rollback");
  connect(rollback_, &QPushButton::clicked, this, [this] { confirmApply(true); });
  buttons->addWidget(check_);
  buttons->addWidget(apply_);
  buttons->addWidget(rollback_);
  buttons->addStretch();
  stack->addLayout(buttons);

  auto* progressRow = new QHBoxLayout();
  progress_ = new QProgressBar(content_);
  // An equal minimum and maximum of 0 makes QProgressBar show a busy animation instead of a
  // percentage.
  progress_->setRange(0, 0);
  progress_->setMaximumWidth(60);
  progressLabel_ = plainLabel(QString(), content_);
  progressRow->addWidget(progress_);
  progressRow->addWidget(progressLabel_);
  progressRow->addStretch();
  stack->addLayout(progressRow);

  stack->addWidget(heading(QStringLiteral("Website Exceptions"), content_));
  stack->addWidget(plainLabel(QStringLiteral("Turn blocking off for a website and its subdomains if it has trouble. "
                                             "Changes wait for Apply and Reload."),
                              content_, true));
  // Stays empty here; rebuildList fills it with one row per entry, as it does for `blocked_`
  // further down.
  exceptions_ = new QVBoxLayout();
  stack->addLayout(exceptions_);
  stack->addWidget(heading(QStringLiteral("Additional Blocked Domains"), content_));
  stack->addWidget(plainLabel(
      QStringLiteral("Block requests to these domains and their subdomains. Website exceptions take priority."), content_,
      true));
  blocked_ = new QVBoxLayout();
  stack->addLayout(blocked_);

  auto* input = new QHBoxLayout();
  host_ = new QLineEdit(content_);
  host_->setObjectName("web.blocking.host");
  host_->setPlaceholderText(QString::fromLatin1(kBlockingExampleDomain));
  auto* allow = new QPushButton(QStringLiteral("Allow Website"), content_);
  auto* block = new QPushButton(QStringLiteral("Block Domain"), content_);
  // Both buttons read the same input field; the flag alone decides which list the domain goes to.
  connect(allow, &QPushButton::clicked, this, [this] { addDomain(true); });
  connect(block, &QPushButton::clicked, this, [this] { addDomain(false); });
  input->addWidget(host_, 1);
  input->addWidget(allow);
  input->addWidget(block);
  stack->addLayout(input);
  hostErrorLabel_ = plainLabel(QString(), content_);
  // Works on a copy of the label's palette, so only this label turns red.
  QPalette red = hostErrorLabel_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  hostErrorLabel_->setPalette(red);
  stack->addWidget(hostErrorLabel_);

  auto* link = new QPushButton(QStringLiteral("About uBO Lite and its filters"), content_);
  link->setFlat(true);
  connect(link, &QPushButton::clicked, this, [this] { desktop_.openUrl(kProjectHomePage); });
  stack->addWidget(link, 0, Qt::AlignLeft);
  stack->addWidget(plainLabel(QStringLiteral("Filtering cannot guarantee every ad is blocked. Some websites may need a "
                                             "reload, a website exception or a filter update. Cookies and saved logins "
                                             "are kept when applying or rolling back filters."),
                              content_, true));

  // Registered once the widgets exist, because refresh touches nearly all of them. Other phases
  // are ignored: before didChange the coordinator may still give the old values.
  subscription_ = session_.blocking().registrar().observeChanges([this](platform::ObservationPhase phase, auto) {
    if (phase == platform::ObservationPhase::didChange) refresh();
  });
  refresh();
}

// Rewrites the display from the coordinator's current state, so it can be called at any time after
// construction and repeating it does no harm.
void WebBlockingSettingsSection::refresh() {
  const WebBlockingCoordinator& coordinator = session_.blocking();
  const WebBlockingConfiguration& configuration = coordinator.configuration();
  // setChecked emits toggled when the value changes, which would run the handlers above in the
  // middle of a refresh. Both blockers last until the end of this method.
  const QSignalBlocker enabledBlocker(enabled_);
  const QSignalBlocker updatesBlocker(automaticUpdates_);
  enabled_->setChecked(configuration.isEnabled);
  automaticUpdates_->setChecked(configuration.automaticUpdates);

  QString engine = QStringLiteral("Engine: ") + engineLabel(coordinator);
  if (coordinator.version()) engine += QStringLiteral("  ") + QString::fromStdString(*coordinator.version());
  engine_->setText(engine);
  status_->setText(QString::fromStdString(coordinator.status()));

  // The row is hidden until a check time exists, and the text is read from the optional only then.
  lastChecked_->setVisible(coordinator.lastCheck().has_value());
  if (coordinator.lastCheck()) {
    lastChecked_->setText(QStringLiteral("Last checked: ") +
                          QString::fromStdU16String(platform::formattedDateShortTime(*coordinator.lastCheck())));
  }
  readyToApply_->setVisible(coordinator.stagedVersion().has_value());
  if (coordinator.stagedVersion()) {
    readyToApply_->setText(QStringLiteral("Ready to apply: ") + QString::fromStdString(*coordinator.stagedVersion()));
  }

  const bool checking = coordinator.isChecking();
  check_->setEnabled(!checking);
  // Once a website has been used, the button needs a pending reload or a staged version. Before
  // that it stays available even with neither, and a running check disables it in both cases.
  apply_->setEnabled(!(checking || (!coordinator.needsReload() && !coordinator.stagedVersion() &&
                                    coordinator.hasUsedBrowser())));
  rollback_->setEnabled(coordinator.canRollBack());
  // Any of the three states shows the progress row. A check takes precedence in the text; applying
  // shares the wording of preparing.
  const bool busy = coordinator.isPreparing() || coordinator.isApplying() || checking;
  progress_->setVisible(busy);
  progressLabel_->setVisible(busy);
  progressLabel_->setText(checking ? QStringLiteral("Checking filters\u2026") : QStringLiteral("Preparing filters\u2026"));

  // Rows are rebuilt only when the entries differ from those displayed, so a mere status change
  // leaves them, and any text selected in them, alone.
  if (configuration.siteExceptions != shownExceptions_) {
    shownExceptions_ = configuration.siteExceptions;
    rebuildList(exceptions_, shownExceptions_, true);
  }
  if (configuration.blockedDomains != shownBlocked_) {
    shownBlocked_ = configuration.blockedDomains;
    rebuildList(blocked_, shownBlocked_, false);
  }
  // Read from a member, so the message survives refreshes that come from other changes until a
  // domain is accepted.
  hostErrorLabel_->setVisible(!hostError_.isEmpty());
  hostErrorLabel_->setText(hostError_);

  // A check alone does not lock the section; preparing, applying and clearing data or history do.
  // Qt remembers a child's own disabled state, so the button states set above hold again once the
  // content is enabled.
  content_->setEnabled(!(coordinator.isPreparing() || coordinator.isApplying() || session_.isClearingData() ||
                         session_.isClearingHistory()));
}

// Replaces all rows of one list. `exceptions` is stored in each remove button, which tells the
// coordinator which list to take the entry from.
void WebBlockingSettingsSection::rebuildList(QVBoxLayout* list, const std::vector<std::string>& entries,
                                             bool exceptions) {
  // takeAt hands over ownership of the item and returns null once the layout is empty, which ends
  // the loop.
  while (QLayoutItem* item = list->takeAt(0)) {
    // A layout item does not own its widget, so the row is released separately, and only on return
    // to the event loop in case one of its own signals is still being handled.
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  for (const std::string& entry : entries) {
    // The label and the button are children of the row, so deleting the row removes them as well.
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = plainLabel(QString::fromStdString(entry), row);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("\u2212"));
    const QString label = QStringLiteral("Remove ") + QString::fromStdString(entry);
    remove->setToolTip(platform::plainToolTip(label));
    // The button shows only a minus sign, so a screen reader needs the name to tell which domain
    // it removes.
    remove->setAccessibleName(label);
    // The entry is copied: the list may be rebuilt while the click is handled.
    connect(remove, &QToolButton::clicked, this, [this, entry, exceptions] {
      // The zero timer moves the removal past the end of the click handler, since removing an
      // entry can lead to a rebuild that discards the clicked button. With `this` as context the
      // call is dropped if the section is destroyed first.
      QTimer::singleShot(0, this, [this, entry, exceptions] { session_.blocking().removeDomain(entry, exceptions); });
    });
    layout->addWidget(text);
    layout->addStretch();
    layout->addWidget(remove);
    list->addWidget(row);
  }
}

// The text is passed on as typed, and the coordinator decides whether it is a usable domain.
void WebBlockingSettingsSection::addDomain(bool toSiteExceptions) {
  if (session_.blocking().addDomain(host_->text().toStdString(), toSiteExceptions)) {
    // Only an accepted entry empties the field; a refused one stays so that it can be corrected.
    host_->clear();
    hostError_.clear();
  } else {
    hostError_ = QStringLiteral("Enter a domain such as ") + QString::fromLatin1(kBlockingExampleDomain) +
                 QStringLiteral(", without a path, port or filter expression.");
  }
  // Called directly because the error text is not part of the coordinator's state, so a refused
  // entry need not cause a change notice that would display it.
  refresh();
}

// Asks before reloading, as unsent text in open pages may be lost. Declining leaves everything as
// it was.
void WebBlockingSettingsSection::confirmApply(bool rollback) {
  const bool confirmed =
      rollback ? dialogs_.confirm("Restore the previous filters?",
                                  "Restores the previous verified filters and reloads browser pages, popups and the "
                                  "floating player. Unsent website text may be lost. Cookies and saved logins are kept.",
                                  platform::DialogButton{"Roll Back and Reload"})
               : dialogs_.confirm("Apply filters and reload browser pages?",
                                  "Open browser pages, popups and the floating player will reload. Unsent website text "
                                  "may be lost. Cookies and saved logins are kept; your documents are untouched.",
                                  platform::DialogButton{"Apply and Reload"});
  // The same flag that chose the wording chooses the action, so the dialog and what follows cannot
  // disagree.
  if (confirmed) session_.applyBlockingAndReload(rollback);
}

}  // namespace wrenloft
