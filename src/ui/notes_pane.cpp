/*
 * Builds the notes editor and keeps it and the store in step in both directions. Typing sends the
 * whole text to the store, and a store change runs evaluate, which touches the editor only where
 * text or font differ. The size buttons write to the store alone and let evaluate bring the new
 * size back. A flag marks text that comes from the store, so that it is not sent back as an edit.
 * Construction and destruction are ordered around the editor, which the refresh, the undo manager
 * and a posted focus task all refer to.
 */
#include "ui/notes_pane.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/text_view.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/button_styles.h"

namespace wrenloft {

NotesPane::NotesPane(WrenloftStore& store, platform::MainQueue& queue, QWidget* parent)
    : QWidget(parent), store_(store), undo_(&queue) {
  // Tells Qt not to clear the background first, so paintEvent has to cover the whole pane.
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(14, 48, 14, 10);
  header->setSpacing(8);
  // The title's symbol sits 6 points before its text, as a label with an icon does.
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(6);
  symbol_ = new QLabel(this);
  title_ = new QLabel(QStringLiteral("Notes"), this);
  title_->setTextFormat(Qt::PlainText);
  QFont titleFont = title_->font();
  titleFont.setPixelSize(13);
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  titleRow->addWidget(symbol_);
  titleRow->addWidget(title_);
  header->addLayout(titleRow);
  header->addStretch(1);
  smaller_ = new StyledButton(StyledButton::Kind::glass, QStringLiteral("A-"), this);
  smaller_->setCompact(true);
  smaller_->setToolTip(QStringLiteral("Decrease notes text size"));
  smaller_->setAccessibleName(smaller_->toolTip());
  larger_ = new StyledButton(StyledButton::Kind::glass, QStringLiteral("A+"), this);
  larger_->setCompact(true);
  larger_->setToolTip(QStringLiteral("Increase notes text size"));
  larger_->setAccessibleName(larger_->toolTip());
  close_ = new StyledButton(StyledButton::Kind::icon, QString(), this);
  close_->setSymbol("xmark");
  close_->setFixedSize(BottomBarIconButtonStyle::kSide, BottomBarIconButtonStyle::kSide);
  close_->setToolTip(QStringLiteral("Close Notes"));
  header->addWidget(smaller_);
  header->addWidget(larger_);
  header->addWidget(close_);
  column->addLayout(header);

  scroll_ = new platform::ScrollView(this);
  // Made without a parent and handed to the scroll view; the destructor counts on it going
  // together with scroll_.
  editor_ = new platform::TextView(&undo_);
  editor_->setAccessibleName(QStringLiteral("Notes"));
  scroll_->setDocumentView(editor_);
  scroll_->setFrameShape(QFrame::NoFrame);
  editor_->setDrawsBackground(false);
  auto* editorRow = new QHBoxLayout();
  editorRow->setContentsMargins(10, 0, 10, 12);
  editorRow->addWidget(scroll_);
  column->addLayout(editorRow, 1);

  QObject::connect(smaller_, &QAbstractButton::clicked, this, [this] { stepFontSize(-1); });
  QObject::connect(larger_, &QAbstractButton::clicked, this, [this] { stepFontSize(+1); });
  QObject::connect(close_, &QAbstractButton::clicked, this, [this] { store_.hideNotes(); });
  QObject::connect(editor_, &platform::TextView::textChanged, this, [this] {
    // setString in evaluate can raise this signal as well; the flag keeps the store's own text
    // from being written back to it.
    if (!applyingStoreText_) store_.updateNotes(editor_->string());
  });

  // Reaches the title, the symbol, the editor and all three buttons, so it can only run once they
  // exist.
  setDarkAppearance(dark_);
  // Created after the editor because evaluate uses it; the immediate run fills in font and text
  // before the constructor returns.
  refresh_ = std::make_unique<StoreViewRefresh>(store.registrar(), queue, [this] { evaluate(); });
  refresh_->evaluateNow();
  // The pane opens with the keyboard focus, once the window has taken in the new pane.
  std::weak_ptr<bool> alive = alive_;
  // The task may run after the pane is gone. It holds only a weak reference to the flag, so it
  // then does nothing.
  queue.post([this, alive] {
    if (auto flag = alive.lock(); flag && *flag) editor_->setFocus(Qt::OtherFocusReason);
  });
}

// Qt deletes child widgets in the QWidget destructor, after this class's members are gone. That
// would be too late for the editor, which still needs undo_, hence the explicit delete.
NotesPane::~NotesPane() {
  *alive_ = false;
  // Dropped before the editor, so that no refresh can call evaluate on a deleted widget.
  refresh_.reset();
  // The editor leaves the undo manager it registered with before that member goes.
  delete scroll_;
}

// Steps past a limit stay on it: 32 + 1 gives 32 and 11 - 1 gives 11.
double NotesPane::steppedFontSize(double current, double delta) {
  return std::clamp(current + delta, kMinimumFontSize, kMaximumFontSize);
}

// Changes only the stored size; the editor's font follows when evaluate reads it.
void NotesPane::stepFontSize(double delta) {
  store_.notesFontSize.set(steppedFontSize(store_.notesFontSize.peek(), delta));
}

void NotesPane::evaluate() {
  const platform::FontDescriptor font{"", store_.notesFontSize.get()};
  if (editor_->font() != font) editor_->setFont(font);
  const std::u16string& notes = store_.document.get().notes;
  // The pane's own edits come back equal; only a change from elsewhere replaces the text.
  if (notes != editor_->string()) {
    // Raised only around setString, so edits typed before or after it still reach the store.
    applyingStoreText_ = true;
    editor_->setString(notes);
    applyingStoreText_ = false;
  }
}

void NotesPane::setDarkAppearance(bool dark) {
  dark_ = dark;
  editor_->setDarkAppearance(dark);
  editor_->setTextColor(platform::ThemeColors::editorInk());
  for (StyledButton* button : {smaller_, larger_, close_}) button->setDark(dark);
  QPalette palette = title_->palette();
  // The editor takes the colour and the scheme separately, but a Qt palette needs the one colour
  // already resolved for the scheme.
  const QColor ink = platform::toQColor(platform::ThemeColors::editorInk(), dark);
  palette.setColor(QPalette::WindowText, ink);
  title_->setPalette(palette);
  // The pixmap has its colour and pixel ratio baked in, so each scheme change has to draw it anew.
  symbol_->setPixmap(barIcons().pixmap("note.text", 13, ink, devicePixelRatioF()));
  update();
}

// The editor draws no background of its own, so what is painted here shows behind its text.
void NotesPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor paper = platform::toQColor(platform::editorPaperColor(dark_), dark_);
  painter.fillRect(rect(), paper);
  // The editor sits on the paper at 55 %.
  QColor wash = paper;
  wash.setAlphaF(0.55f);
  // The scroll view is a direct child of the pane, so its geometry is already in the painter's
  // coordinates.
  painter.fillRect(scroll_->geometry(), wash);
}

}  // namespace wrenloft
