/*
 * Shows the help in a window with a list of topics on the left and the chosen topic's page on the
 * right. The controller creates the window on demand and WrenloftHelpView fills it from a loaded
 * HelpDocument. A click on a topic and a help link in the text both end in selectTopic(), which
 * builds the page anew. The topic list is built once, and its buttons must stay in the order of
 * document_.topics, as they are matched by index.
 */
#include "app/help_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/desktop/desktop.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/kit/runs_text.h"
#include "platform/ui/theme_colors.h"
#include "platform/ui/window_keys.h"
#include "platform/unicode/utf.h"
#include "ui/pane_surface.h"

namespace wrenloft {

namespace {

// The secondary foreground: the text colour, dimmed.
constexpr float kSecondaryAlpha = 0.62f;

// The current topic gets a thin wash of the accent colour, at 0.16 opacity; the others let the
// window colour through.
QString topicButtonStyle(bool current) {
  const QColor accent = platform::toQColor(platform::ThemeColors::accent(), false);
  const QString fill = current ? QStringLiteral("rgba(%1,%2,%3,0.16)").arg(accent.red()).arg(accent.green()).arg(accent.blue())
                               : QStringLiteral("transparent");
  return QStringLiteral("QPushButton{text-align:left;padding:11px 16px;border:none;border-radius:8px;background:%1;}")
      .arg(fill);
}

}  // namespace

WrenloftHelpView::WrenloftHelpView(HelpDocument document, platform::Desktop* desktop, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), desktop_(desktop) {
  // An empty document is replaced at once, because currentTopic() relies on there being a first
  // topic.
  if (document_.topics.empty()) document_ = HelpDocument::fallback();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  topicList_ = new QScrollArea;
  topicList_->setFixedWidth(275);
  topicList_->setWidgetResizable(true);
  topicList_->setFrameShape(QFrame::NoFrame);
  auto* listContent = new QWidget;
  auto* list = new QVBoxLayout(listContent);
  list->setContentsMargins(16, 20, 16, 20);
  list->setSpacing(10);
  for (const HelpTopic& topic : document_.topics) {
    auto* button = new QPushButton(platform::toQString(topic.title));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button's handler keeps its own copy of the id and looks the topic up again when clicked.
    const std::u16string id = topic.id;
    connect(button, &QPushButton::clicked, this, [this, id] { selectTopic(id); });
    list->addWidget(button);
    topicButtons_.push_back(button);
  }
  list->addStretch(1);
  topicList_->setWidget(listContent);
  row->addWidget(topicList_);

  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::VLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setForegroundRole(QPalette::Mid);
  row->addWidget(divider);

  // The topics lie on the window colour, the page on the text background.
  page_ = new QScrollArea;
  page_->setWidgetResizable(true);
  page_->setFrameShape(QFrame::NoFrame);
  // The viewport paints the text background, which shows through the page because rebuildPage()
  // turns off the page's own fill.
  page_->viewport()->setBackgroundRole(QPalette::Base);
  page_->viewport()->setAutoFillBackground(true);
  row->addWidget(page_, 1);
  rebuildPage();
}

// Before any choice is made, or when the chosen id matches no topic, the first topic is the
// current one.
const HelpTopic& WrenloftHelpView::currentTopic() const {
  if (selectedTopicID_) {
    for (const HelpTopic& topic : document_.topics) {
      if (topic.id == *selectedTopicID_) return topic;
    }
  }
  return document_.topics.front();
}

void WrenloftHelpView::selectTopic(const std::u16string& id) {
  selectedTopicID_ = id;
  rebuildPage();
}

// Gives true only when a topic was shown. A link of another scheme goes to the desktop, if there
// is one, and gives false; a help link to an unknown topic does nothing and gives false as well.
bool WrenloftHelpView::openLink(const std::u16string& url) {
  const std::string utf8 = platform::utf16ToUtf8(url);
  const auto key = helpLinkKey(utf8);
  if (!key) {
    if (desktop_) desktop_->openUrl(utf8);
    return false;
  }
  const auto id = HelpDocument::topicID(*key, document_.topics);
  if (!id) return false;
  selectTopic(*id);
  return true;
}

void WrenloftHelpView::refreshTopicButtons() {
  const std::u16string& current = currentTopic().id;
  // Restyles every button, not only the two that changed, so the earlier choice need not be
  // remembered.
  for (std::size_t i = 0; i < topicButtons_.size(); ++i) {
    const bool isCurrent = document_.topics[i].id == current;
    topicButtons_[i]->setFont(systemFontOfSize(18, isCurrent ? 600 : 400));
    topicButtons_[i]->setStyleSheet(topicButtonStyle(isCurrent));
  }
}

// Makes one text widget for the intro, a paragraph or a bullet item, and notes it in pageTexts_.
// It has no parent yet; the layout the caller adds it to sees to that.
platform::RunsText* WrenloftHelpView::makeText(const std::u16string& text, double size, bool secondary, double spacing) {
  auto* runs = new platform::RunsText;
  runs->setTextFont(systemFontOfSize(size, 400));
  QColor color = palette().color(QPalette::WindowText);
  if (secondary) color.setAlphaF(kSecondaryAlpha);
  runs->setTextColor(color);
  runs->setLineSpacing(spacing);
  runs->setRuns(markdownHelpRuns(text));
  // Sends links in the page back to this view, so a help link changes the topic in the same
  // window.
  runs->setLinkHandler([this](const std::u16string& url) { openLink(url); });
  pageTexts_.push_back(runs);
  return runs;
}

void WrenloftHelpView::rebuildPage() {
  refreshTopicButtons();
  // Drops the pointers to the old page's texts, which are deleted with that page further down;
  // makeText() then fills the list for the new one.
  pageTexts_.clear();
  const HelpTopic& topic = currentTopic();
  // A new page widget per topic, so another topic starts scrolled to its top.
  auto* content = new QWidget;
  auto* outer = new QHBoxLayout(content);
  outer->setContentsMargins(52, 46, 52, 46);
  auto* columnWidget = new QWidget;
  // Limits the length of the lines in a wide window. The column is aligned to the left below, so
  // extra width stays empty on the right.
  columnWidget->setMaximumWidth(660);
  auto* column = new QVBoxLayout(columnWidget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(26);
  auto* header = new QVBoxLayout;
  header->setSpacing(12);
  header->setContentsMargins(0, 0, 0, 2);
  auto* title = new QLabel(platform::toQString(topic.title));
  // Left to itself a QLabel guesses the format and could read a title holding tags as rich text.
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setFont(systemFontOfSize(38, 600));
  header->addWidget(title);
  header->addWidget(makeText(topic.intro, 23, true, 5));
  column->addLayout(header);
  for (const HelpSection& section : topic.sections) {
    auto* sectionLayout = new QVBoxLayout;
    sectionLayout->setSpacing(10);
    auto* sectionTitle = new QLabel(platform::toQString(section.title));
    sectionTitle->setTextFormat(Qt::PlainText);
    sectionTitle->setWordWrap(true);
    sectionTitle->setFont(systemFontOfSize(20, 600));
    sectionLayout->addWidget(sectionTitle);
    for (const HelpBlock& block : section.blocks) {
      if (const auto* paragraph = std::get_if<std::u16string>(&block.content)) {
        sectionLayout->addWidget(makeText(*paragraph, 18, false, 4));
        continue;
      }
      auto* items = new QVBoxLayout;
      items->setSpacing(7);
      // The block is not a paragraph, so the variant must hold a bullet list here.
      for (const std::u16string& item : std::get<HelpBulletList>(block.content).items) {
        auto* itemRow = new QHBoxLayout;
        itemRow->setSpacing(9);
        auto* bullet = new QLabel(QStringLiteral("•"));
        bullet->setTextFormat(Qt::PlainText);
        bullet->setFont(systemFontOfSize(18, 400));
        // Changes a copy of the label's palette, dimming the bullet by the same alpha as secondary
        // text while the item beside it keeps the full colour.
        QPalette secondary = bullet->palette();
        QColor dimmed = secondary.color(QPalette::WindowText);
        dimmed.setAlphaF(kSecondaryAlpha);
        secondary.setColor(QPalette::WindowText, dimmed);
        bullet->setPalette(secondary);
        bullet->setAlignment(Qt::AlignTop);
        itemRow->addWidget(bullet, 0, Qt::AlignTop);
        // The stretch gives the text the rest of the row, so the bullet keeps its own width.
        itemRow->addWidget(makeText(item, 18, false, 4), 1);
        items->addLayout(itemRow);
      }
      sectionLayout->addLayout(items);
    }
    column->addLayout(sectionLayout);
  }
  column->addStretch(1);
  outer->addWidget(columnWidget, 1, Qt::AlignLeft | Qt::AlignTop);
  outer->addStretch(0);
  // The scroll area takes ownership of the new page and deletes the one it held before.
  page_->setWidget(content);
  // Has to follow setWidget(), which turns the fill on; otherwise the page would cover the
  // viewport's text background with its own.
  content->setAutoFillBackground(false);
}

WrenloftHelpWindowController::WrenloftHelpWindowController(const platform::Resources& resources,
                                                           const platform::FileSystem& fileSystem,
                                                           platform::Desktop* desktop)
    : resources_(resources), fileSystem_(fileSystem), desktop_(desktop) {}

// The window has no parent to delete it. If the user has closed it already, window_ is null and
// the delete does nothing.
WrenloftHelpWindowController::~WrenloftHelpWindowController() { delete window_.data(); }

// Searches the window's children, so there is no second pointer to keep in step; null when no
// window is open.
WrenloftHelpView* WrenloftHelpWindowController::view() const {
  return window_ ? window_->findChild<WrenloftHelpView*>() : nullptr;
}

void WrenloftHelpWindowController::show() {
  // An open window is reused with its chosen topic. After a close window_ is null, so the next
  // call loads the help again and starts at the first topic.
  if (!window_) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // Closing deletes the window, and that is what makes the QPointer null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(platform::toQString(kHelpWindowTitle));
    platform::closeWithEscapeAndCloseKey(window);
    window->setMinimumSize(760, 520);
    window->resize(980, 720);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WrenloftHelpView(HelpDocument::loadBundled(resources_, fileSystem_), desktop_));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // Centres the window on the screen's available area, which leaves out panels and docks.
      // Without a primary screen the position is left to the system.
      QRect frame = window->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      window->move(frame.topLeft());
    }
    window_ = window;
  }
  window_->show();
  // A window that is already open may lie behind others, where show() alone would not bring it
  // forward.
  window_->raise();
  window_->activateWindow();
}

}  // namespace wrenloft
