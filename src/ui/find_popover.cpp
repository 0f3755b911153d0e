/*
 * Builds the find-and-replace panel and ties its controls to the store, which holds the state.
 * Typing and clicks go to the store; evaluate carries the store's state back into the fields, the
 * disclosure, the status and the buttons. The two directions must not feed each other, so the
 * fields report the user's edits alone and the disclosure is silenced while evaluate sets it.
 * StoreViewRefresh runs evaluate, so the constructor starts it after the widgets exist.
 */
#include "ui/find_popover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/focus.h"
#include "platform/ui/icons.h"
#include "platform/ui/kit/controls.h"
#include "store/wrenloft_store.h"
#include "ui/bar_views.h"
#include "ui/bottom_bar_text.h"
#include "ui/button_styles.h"
#include "ui/pane_surface.h"

namespace wrenloft {
namespace {

StyledButton* iconButton(const char* symbol, const char* help, QWidget* parent) {
  auto* button = new StyledButton(StyledButton::Kind::icon, QString(), parent);
  button->setSymbol(symbol);
  button->setFixedSize(BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide);
  setHelpText(button, QString::fromUtf8(help));
  return button;
}

StyledButton* glassButton(const char* title, const char* help, QWidget* parent) {
  auto* button = new StyledButton(StyledButton::Kind::glass, QString::fromUtf8(title), parent);
  button->setCompact(true);
  setHelpText(button, QString::fromUtf8(help));
  return button;
}

QLineEdit* field(const char* placeholder, QWidget* parent) {
  auto* line = new QLineEdit(parent);
  line->setPlaceholderText(QString::fromUtf8(placeholder));
  // The placeholder doubles as the accessible name, because it vanishes from view once the field
  // holds text.
  line->setAccessibleName(QString::fromUtf8(placeholder));
  line->setClearButtonEnabled(false);
  return line;
}

}  // namespace

FindPopover::FindPopover(WrenloftStore& store, platform::MainQueue& queue, ConfirmReplaceAll confirmReplaceAll,
                         QWidget* parent)
    : QWidget(parent), store_(store), queue_(queue), confirmReplaceAll_(std::move(confirmReplaceAll)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(10);

  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  titleSymbol_ = new QLabel(this);
  title_ = new QLabel(QStringLiteral("Find"), this);
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(systemFontOfSize(13, 600));
  close_ = iconButton("xmark", "Clear Find", this);
  header->addWidget(titleSymbol_);
  header->addWidget(title_);
  header->addStretch(1);
  header->addWidget(close_);
  column->addLayout(header);

  searchField_ = field("Search document", this);
  column->addWidget(searchField_);

  disclosure_ = new platform::DisclosureGroup(QStringLiteral("Replace"), this);
  disclosure_->header()->setFont(systemFontOfSize(12, 600));
  replaceSection_ = new QWidget(this);
  auto* replace = new QVBoxLayout(replaceSection_);
  replace->setContentsMargins(0, 0, 0, 0);
  replace->setSpacing(8);
  replacementField_ = field("Replace with", replaceSection_);
  replace->addWidget(replacementField_);
  auto* replaceButtons = new QHBoxLayout();
  replaceButtons->setSpacing(8);
  replaceButton_ = glassButton("Replace", "Replace the current search match", replaceSection_);
  replaceAllButton_ = glassButton("Replace All", "Replace all current-document matches", replaceSection_);
  replaceButtons->addWidget(replaceButton_);
  replaceButtons->addWidget(replaceAllButton_);
  replaceButtons->addStretch(1);
  replace->addLayout(replaceButtons);
  disclosure_->setContent(replaceSection_);
  column->addWidget(disclosure_);

  auto* matches = new QHBoxLayout();
  matches->setSpacing(8);
  status_ = new QLabel(this);
  status_->setTextFormat(Qt::PlainText);
  status_->setFont(systemFontOfSize(12));
  // The hint is longer than the panel's narrow row in wider fonts: it wraps, never cut mid-word.
  status_->setWordWrap(true);
  previous_ = iconButton("chevron.up", "Previous Match", this);
  next_ = iconButton("chevron.down", "Next Match", this);
  matches->addWidget(status_, 1);
  matches->addWidget(previous_);
  matches->addWidget(next_);
  column->addLayout(matches);

  QObject::connect(close_, &QAbstractButton::clicked, this, [this] { store_.hideFind(true); });
  // textEdited fires for the user's typing and not for setText, so text that evaluate puts in the
  // field is not sent back to the store.
  QObject::connect(searchField_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { store_.searchText.set(platform::fromQString(text)); });
  QObject::connect(replacementField_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { store_.searchReplacementText.set(platform::fromQString(text)); });
  QObject::connect(disclosure_, &platform::DisclosureGroup::expandedChanged, this,
                   [this](bool expanded) { store_.isShowingFindReplaceControls.set(expanded); });
  QObject::connect(replaceButton_, &QAbstractButton::clicked, this, [this] { this->replace(); });
  QObject::connect(replaceAllButton_, &QAbstractButton::clicked, this, [this] { replaceAll(); });
  QObject::connect(previous_, &QAbstractButton::clicked, this, [this] { store_.selectPreviousSearchMatch(); });
  QObject::connect(next_, &QAbstractButton::clicked, this, [this] { store_.selectNextSearchMatch(); });
  platform::onSubmit(searchField_, [this] { store_.selectNextSearchMatch(); });
  platform::onExit(this, [this] { store_.hideFind(true); });

  setDarkAppearance(false);
  // evaluate touches the widgets made above, so the refresh is created after them; evaluateNow
  // fills the panel without waiting for a store change.
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
  // The panel opens with the search field ready for typing.
  platform::focusOnNextTurn(queue_, searchField_);
}

// Ends the refresh while the child widgets its callback uses still exist; QWidget's destructor
// deletes them later.
FindPopover::~FindPopover() { refresh_.reset(); }

void FindPopover::evaluate() {
  const std::u16string& search = store_.searchText.get();
  // setText moves the cursor to the end and clears the undo history, so it is called just when the
  // texts differ. When the store already holds what the user typed, the cursor stays where it is.
  if (platform::fromQString(searchField_->text()) != search) searchField_->setText(platform::toQString(search));
  const std::u16string& replacement = store_.searchReplacementText.get();
  if (platform::fromQString(replacementField_->text()) != replacement) {
    replacementField_->setText(platform::toQString(replacement));
  }
  const bool expanded = store_.isShowingFindReplaceControls.get();
  {
    // Without the blocker a value from the store would come back through expandedChanged as a
    // write to the store.
    const QSignalBlocker quiet(disclosure_);
    disclosure_->setExpanded(expanded);
  }

  const std::int64_t count = store_.searchMatchCount();
  const bool hasActive = store_.activeSearchMatchRange().has_value();
  // The stored index counts just while there is an active range; without one the status text is
  // given no index.
  const std::int64_t index = store_.activeSearchMatchIndex.get();
  status_->setText(
      platform::toQString(findStatusText(search, count, hasActive ? std::optional(index) : std::nullopt)));
  // Replace needs an active match, while Replace All goes by the list of matches, whether or not
  // one is active.
  replaceButton_->setEnabled(hasActive);
  replaceAllButton_->setEnabled(!store_.searchMatchRanges.get().empty());
  previous_->setEnabled(count > 0);
  next_->setEnabled(count > 0);

  // The find command given again while the panel is open brings the focus back to the field.
  const std::int64_t token = store_.findFocusToken.get();
  // The first evaluation just records the token, since the constructor asks for the focus itself.
  // After that a change counts, not the value: 3 to 4 focuses the field, 4 to 4 does nothing.
  if (focusToken_ && *focusToken_ != token) platform::focusOnNextTurn(queue_, searchField_);
  focusToken_ = token;
}

QString FindPopover::statusText() const { return status_->text(); }

void FindPopover::replace() { store_.replaceActiveSearchMatch(); }

void FindPopover::replaceAll() {
  const std::int64_t count = store_.searchMatchCount();
  if (count < kConfirmReplaceAllFrom) {
    store_.replaceAllSearchMatches();
    return;
  }
  // With 5 matches the replacement has already run above; with 6 this closure is posted. It holds
  // a weak reference to the store and copies of the question and the count, and nothing of this
  // panel, so it can run after either is gone. An empty question or a refusal leaves the text as
  // it is.
  queue_.post([weak = store_.weakReference(), confirm = confirmReplaceAll_, count] {
    const std::shared_ptr<WrenloftStore> store = weak.lock();
    if (store && confirm && confirm(count)) store->replaceAllSearchMatches();
  });
}

// The symbol's colour is baked into its pixmap, so a change of scheme has to draw it anew, at the
// panel's pixel ratio of that moment. The buttons and labels must exist when this runs, which is
// why the constructor calls it after building them.
void FindPopover::setDarkAppearance(bool dark) {
  for (StyledButton* button : {replaceButton_, replaceAllButton_, previous_, next_, close_}) button->setDark(dark);
  // The title and its symbol in the primary colour of the scheme.
  const QColor primary = platform::toQColor(primaryLabelColor(), dark);
  titleSymbol_->setPixmap(barIcons().pixmap("magnifyingglass", 14, primary, devicePixelRatioF()));
  QPalette titlePalette = title_->palette();
  titlePalette.setColor(QPalette::WindowText, primary);
  title_->setPalette(titlePalette);
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, platform::toQColor(secondaryLabelColor(), dark));
  status_->setPalette(palette);
  disclosure_->header()->setPalette(palette);
}

}  // namespace wrenloft
