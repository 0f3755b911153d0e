/*
 * Builds a column with a web search, quick links and the pinned websites. Searches, links and pin
 * rows end in calls on the session, while adding a pin goes to the callback given at construction.
 * The layout is made once; afterwards refresh() re-reads the engine's name and the pins, and only
 * the pin rows are made anew. The page does not observe the session itself, so a changed pin list
 * shows once refresh() is called.
 */
#include "web/browser/qt/web_start_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/accessible_roles.h"
#include "platform/ui/icons.h"
#include "platform/ui/plain_text.h"
#include "web/browser/qt/browser_widgets.h"
#include "web/browser/web_companion_session.h"
#include "web/browser/website_address.h"

namespace wrenloft {
namespace {

// An icon keeps the colour it was drawn with, so a new palette shows only when the icon is made
// again.
QColor symbolTint(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }

// A button in the link style: no frame, the link colour, a hand over it.
QPushButton* linkButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet("QPushButton { border: none; padding: 2px 0; text-align: left; color: palette(link); }");
  return button;
}

}  // namespace

// The session and the icons are held by reference and must outlive the page.
WebStartPage::WebStartPage(WebCompanionSession& session, const platform::Icons& icons, std::function<void()> addPin,
                           QWidget* parent)
    : QWidget(parent), session_(session), icons_(icons), addPin_(std::move(addPin)) {
  setObjectName("web.startPage");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(18);

  auto* globe = new QLabel(this);
  globe->setObjectName("web.startPage.globe");
  // Drawn for the screen's pixel ratio, so that the 40-point symbol stays sharp on a dense
  // display.
  globe->setPixmap(icons_.pixmap("globe", 40, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
  column->addWidget(globe);

  auto* heading = new QLabel("Alongside your writing", this);
  QFont headingFont = heading->font();
  // Scales the system's font size instead of fixing one: 12 points become 15.
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
  headingFont.setWeight(QFont::DemiBold);
  heading->setFont(headingFont);
  column->addWidget(heading);

  auto* searchRow = new QHBoxLayout();
  search_ = new QLineEdit(this);
  search_->setObjectName("web.search");
  search_->setPlaceholderText("Search the web");
  search_->setAccessibleName(search_->placeholderText());
  search_->setClearButtonEnabled(false);
  searchButton_ = new QToolButton(this);
  searchButton_->setObjectName("web.search.button");
  searchButton_->setIcon(icons_.icon("magnifyingglass", symbolTint(*this)));
  searchButton_->setToolTip("Search");
  searchButton_->setAccessibleName("Search Wrenloft Browser");
  // The field starts empty and textChanged has not fired yet, so the button is turned off by hand.
  searchButton_->setEnabled(false);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(searchButton_);
  column->addLayout(searchRow);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Text made only of spaces counts as empty and leaves the button off.
    searchButton_->setEnabled(!text.trimmed().isEmpty());
  });
  // Return does not depend on the button's state, so search() also runs for an empty field.
  connect(search_, &QLineEdit::returnPressed, this, [this] { search(); });
  connect(searchButton_, &QToolButton::clicked, this, [this] { search(); });

  engine_ = browserSecondaryText({}, true, this);
  engine_->setObjectName("web.startPage.engine");
  engine_->setToolTip("Change in Settings \u2192 Web Browser");
  column->addWidget(engine_);
  column->addWidget(browserSecondaryText("Open a reference, watch a video, or use a chatbot you choose.", false, this));

  auto* youTube = linkButton("YouTube", this);
  youTube->setObjectName("web.startPage.youtube");
  youTube->setIcon(icons_.icon("play.rectangle", palette().color(QPalette::Link)));
  connect(youTube, &QPushButton::clicked, this, [this] { session_.navigate(kYouTubeAddress); });
  auto* chat = linkButton("ChatGPT", this);
  chat->setObjectName("web.startPage.chatgpt");
  chat->setIcon(icons_.icon("bubble.left.and.bubble.right", palette().color(QPalette::Link)));
  connect(chat, &QPushButton::clicked, this, [this] { session_.navigate(kChatGptAddress); });
  column->addWidget(youTube, 0, Qt::AlignLeft);
  column->addWidget(chat, 0, Qt::AlignLeft);

  // The divider, the heading and the rows share one parent, so rebuildPins() can hide them all
  // together when there are no pins.
  pinsBlock_ = new QWidget(this);
  pinsBlock_->setObjectName("web.startPage.pins");
  platform::setAccessibleRole(pinsBlock_, QAccessible::Grouping);
  pinsBlock_->setAccessibleName("Pinned Websites");
  auto* pins = new QVBoxLayout(pinsBlock_);
  pins->setContentsMargins(0, 0, 0, 0);
  pins->setSpacing(18);
  pins->addWidget(browserDivider(pinsBlock_));
  auto* pinned = new QLabel("Pinned Websites", pinsBlock_);
  QFont bold = pinned->font();
  bold.setWeight(QFont::DemiBold);
  pinned->setFont(bold);
  pins->addWidget(pinned);
  pinRows_ = new QVBoxLayout();
  pinRows_->setSpacing(8);
  pins->addLayout(pinRows_);
  column->addWidget(pinsBlock_);

  auto* add = linkButton("Add Pinned Link\u2026", this);
  add->setObjectName("web.startPage.addPin");
  connect(add, &QPushButton::clicked, this, [this] {
    if (addPin_) addPin_();
  });
  column->addWidget(add, 0, Qt::AlignLeft);
  column->addWidget(browserDivider(this));
  column->addWidget(browserSecondaryText(
      "Websites receive what you enter or paste into them. Wrenloft does not send your draft automatically.", true,
      this));
  column->addWidget(
      browserSecondaryText("Some sign-in methods require your default browser. Its signed-in session may remain there.", true,
                this));
  // Takes up the spare height, so the rows above stay together at the top.
  column->addStretch(1);
  // Comes last because it writes to the engine label, the pins block and the row layout made
  // above.
  refresh();
}

void WebStartPage::refresh() {
  engine_->setText(QString("Search with ") + QString::fromUtf8(std::string(displayName(session_.searchEngine()))));
  rebuildPins();
}

void WebStartPage::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  // The pins are the same after a change of appearance, so the remembered list is emptied to make
  // rebuildPins() see a difference and draw the row icons in the new tint.
  shownPins_.clear();
  rebuildPins();
}

// Brings the rows in line with the session's pins. It first compares titles and addresses, in
// order, with what the rows already show, and on a difference replaces all the rows instead of
// patching single ones.
void WebStartPage::rebuildPins() {
  const std::vector<WebCompanionPin>& pins = session_.pins();
  std::vector<std::pair<std::string, std::string>> shown;
  for (const WebCompanionPin& pin : pins) shown.emplace_back(pin.title, pin.address);
  // Set before the early return below, so the block's visibility is right even when no row
  // changes.
  pinsBlock_->setVisible(!pins.empty());
  // The count is checked as well, so the rows are kept only when there is exactly one for each
  // pin.
  if (shown == shownPins_ && pinRows_->count() == static_cast<int>(pins.size())) return;
  shownPins_ = std::move(shown);
  // A row's own remove button may be running: rows go on a later turn.
  while (QLayoutItem* item = pinRows_->takeAt(0)) {
    if (QWidget* row = item->widget()) {
      // deleteLater() leaves the row alive until the event loop runs again; hiding it keeps it
      // from showing among the new rows meanwhile.
      row->hide();
      row->deleteLater();
    }
    // takeAt() hands the layout item to the caller, and deleting the item does not delete its
    // widget.
    delete item;
  }
  for (const WebCompanionPin& pin : pins) {
    auto* row = new QWidget(pinsBlock_);
    platform::setAccessibleRole(row, QAccessible::ListItem);
    row->setAccessibleName(QString::fromStdString(pin.title));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* open = new QLabel(row);
    open->setObjectName("web.startPage.pin");
    open->setWordWrap(true);
    // Keeps a title that contains markup from being rendered as rich text.
    open->setTextFormat(Qt::PlainText);
    open->setText(QString::fromStdString(pin.title));
    open->setCursor(Qt::PointingHandCursor);
    open->setForegroundRole(QPalette::Link);
    // Room for two lines and 2 pixels: with a line spacing of 16 the title gets at most 34, and a
    // longer one is cut off.
    open->setMaximumHeight(open->fontMetrics().lineSpacing() * 2 + 2);
    // A push button does not wrap its own text, so it stays empty and carries the wrapping label
    // inside. The label does not handle the clicks, which pass on to the button.
    auto* openButton = linkButton({}, row);
    openButton->setObjectName("web.startPage.pinOpen");
    // The button has no text of its own for assistive tools to read.
    openButton->setAccessibleName(QString::fromStdString(pin.title));
    auto* openLayout = new QHBoxLayout(openButton);
    openLayout->setContentsMargins(0, 0, 0, 0);
    openLayout->addWidget(open);
    openButton->setMinimumHeight(open->fontMetrics().lineSpacing() + 4);
    // Copied for the click handler, which runs long after this loop, when the session's pin list
    // may have changed.
    const std::string address = pin.address;
    connect(openButton, &QPushButton::clicked, this, [this, address] { session_.navigate(address); });
    auto* remove = new QToolButton(row);
    remove->setObjectName("web.startPage.pinRemove");
    remove->setAutoRaise(true);
    remove->setIcon(icons_.icon("minus.circle", symbolTint(*this)));
    const QString removeText = "Remove " + QString::fromStdString(pin.title);
    remove->setToolTip(platform::plainToolTip(removeText));
    remove->setAccessibleName(removeText);
    // The handler keeps the id and not a position, which would shift as other pins are removed.
    const platform::Uuid id = pin.id;
    connect(remove, &QToolButton::clicked, this, [this, id] { session_.removePin(id); });
    layout->addWidget(openButton, 1);
    layout->addWidget(remove);
    pinRows_->addWidget(row);
  }
}

void WebStartPage::search() {
  // Without an address from searchURL() nothing is opened, but the field still gives up the focus.
  if (std::optional<platform::Url> url = searchURL(session_.searchEngine(), search_->text().toStdString())) {
    session_.navigate(url->text());
  }
  search_->clearFocus();
}

}  // namespace wrenloft
