/*
 * Shows a project's saved copies as a list beside a preview, and passes the user's choices on to
 * the store. The constructor builds every widget once and then tracks render, which reads the
 * store's list and loading flag and picks the loading, empty or list page. Showing the sheet runs
 * loadIfNeeded, which asks for a load when there is no list and remembers a first selection. A
 * click on a row stores its id and renders again. Highlight, preview, Restore and Save Copy As all
 * go through selectedCopy, so they agree on which copy is meant. Closing only clears a flag in the
 * store.
 */
#include "app/saved_copies_view.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/settings_section.h"
#include "platform/core/main_queue.h"
#include "platform/format/number_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/kit/controls.h"
#include "platform/ui/text_styles.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

constexpr const char16_t* kNoPreview = u"No preview available.";

QString qtext(const std::u16string& text) { return QString::fromStdU16String(text); }

QString wordsText(std::int64_t count) { return qtext(platform::groupedNumber(count)) + " words"; }

QString previewOrPlaceholder(const std::u16string& preview) {
  return preview.empty() ? QString::fromUtf16(kNoPreview) : qtext(preview);
}

// A rounded panel on the paper colour with a hairline, or the accent while it is the shown copy.
void paintPanel(QWidget* widget, bool dark, bool highlighted) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The half-pixel inset puts the centre of the 1-pixel pen on pixel centres. For a widget 100
  // wide the outline runs from 0.5 to 99.5, so the stroke covers 0 to 1 and 99 to 100 and is not
  // cut off at the edge.
  shape.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  QColor fill = toQColor(highlighted ? platform::ThemeColors::accent() : platform::ThemeColors::paper(), dark);
  QColor border = toQColor(highlighted ? platform::ThemeColors::accent() : platform::ThemeColors::hairline(), dark);
  if (highlighted) {
    // Fill and border share the accent colour here. The faint fill keeps the row's labels
    // readable, and the stronger border still marks the panel's edge.
    fill.setAlphaF(0.14);
    border.setAlphaF(0.75);
  }
  painter.fillPath(shape, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(shape);
}

// One copy of the list: its age (and "Safety" for a safety copy), its words and its preview.
class SavedCopyRow final : public QAbstractButton {
 public:
  SavedCopyRow(const FernwickSavedCopySummary& copy, const QString& age, bool dark, QWidget* parent)
      : QAbstractButton(parent), id_(copy.id), dark_(dark) {
    setObjectName(QString::fromStdString(copy.id));
    // Tab reaches the row, but a mouse click does not move keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);
    auto* top = new QHBoxLayout;
    top->addWidget(settingsLabel(age, 13, QFont::DemiBold));
    top->addStretch(1);
    if (copy.isSharpShrink) {
      QLabel* safety = settingsLabel("Safety", 11, QFont::Medium);
      safety->setStyleSheet("QLabel { color: rgb(82,138,224); }");
      top->addWidget(safety);
    }
    // The labels in the top line have no parent until this call, which hands them to the row
    // because the column is already installed on it.
    column->addLayout(top);
    column->addWidget(settingsLabel(wordsText(copy.wordCount), 11, QFont::Normal, true));
    QLabel* preview = settingsLabel(previewOrPlaceholder(copy.previewText), 11, QFont::Normal, true);
    preview->setObjectName("preview");
    preview->setWordWrap(true);
    // Room for two lines and 2 spare pixels: with a line spacing of 14 the limit is 30. Longer
    // wrapped text is clipped, so one long preview cannot stretch its row.
    preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(preview);
    // paintEvent never draws this text, since the labels show the age. It gives the button a name
    // that assistive tools can read.
    setText(age);
  }
  const std::string& id() const { return id_; }
  void setShown(bool shown) {
    shown_ = shown;
    update();
  }
  bool isShown() const { return shown_; }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override { paintPanel(this, dark_, shown_); }

 private:
  std::string id_;
  bool dark_;
  bool shown_ = false;
};

// The preview column's panel.
class PreviewPanel final : public QWidget {
 public:
  PreviewPanel(bool dark, QWidget* parent) : QWidget(parent), dark_(dark) {}

 protected:
  void paintEvent(QPaintEvent*) override { paintPanel(this, dark_, false); }

 private:
  bool dark_;
};

// A scroll area that shows what lies behind it (the sheet's paper, the preview's panel) rather
// than the window colour.
void showBehind(QScrollArea* scroll) {
  // Call this after setWidget, because QScrollArea turns on background filling for the widget it
  // is given and would undo an earlier call.
  scroll->viewport()->setAutoFillBackground(false);
  if (QWidget* content = scroll->widget()) content->setAutoFillBackground(false);
}

// A hairline between the list and the preview, or under the preview's title.
QFrame* hairline(QFrame::Shape shape, bool dark, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Plain);
  // A plain frame line is drawn in the palette's WindowText colour, so changing that one role on a
  // copy of the palette tints this line alone.
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, toQColor(platform::ThemeColors::hairline(), dark));
  line->setPalette(palette);
  return line;
}

// Centres the widgets as a group, with equal stretches above and below. The layout is installed on
// the new page, so the page becomes the parent of every widget passed in.
QWidget* centredState(std::initializer_list<QWidget*> widgets, QWidget* parent) {
  auto* state = new QWidget(parent);
  auto* column = new QVBoxLayout(state);
  column->setSpacing(10);
  column->addStretch(1);
  for (QWidget* widget : widgets) column->addWidget(widget, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return state;
}

}  // namespace

std::u16string savedCopyAgeText(platform::Timestamp createdAt, platform::Timestamp now) {
  // A copy dated later than now gives a negative difference, which is raised to 0 and reads "0m
  // ago".
  const std::int64_t seconds =
      std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(now - createdAt).count());
  struct Unit {
    std::int64_t below;
    std::int64_t length;
    const char16_t* suffix;
  };
  // The limits are exclusive and must stay in ascending order, because the first match wins. 3,599
  // seconds gives 59m and 3,600 gives 1h. 364 days is 31,449,600 seconds, still below the year
  // limit, and divides to 12mo; 365 days gives 1y.
  static constexpr Unit kUnits[] = {{3'600, 60, u"m ago"},
                                    {86'400, 3'600, u"h ago"},
                                    {2'592'000, 86'400, u"d ago"},
                                    {31'536'000, 2'592'000, u"mo ago"},
                                    {INT64_MAX, 31'536'000, u"y ago"}};
  for (const Unit& unit : kUnits) {
    if (seconds < unit.below) {
      const std::string number = std::to_string(seconds / unit.length);
      // The number is never negative and holds only ASCII digits, so each char can be widened to
      // char16_t unchanged.
      return std::u16string(number.begin(), number.end()) + unit.suffix;
    }
  }
  return u"0m ago";
}

SavedCopiesView::SavedCopiesView(WrenloftStore& store, bool dark, QWidget* parent)
    : QWidget(parent),
      store_(store),
      dark_(dark),
      coalescer_(*store.environment().mainQueue),
      bridge_(store.registrar(), coalescer_) {
  setObjectName("savedCopies");
  setWindowTitle(QStringLiteral("Saved Copies"));
  auto* sheet = new QVBoxLayout(this);
  sheet->setContentsMargins(22, 22, 22, 22);
  sheet->setSpacing(16);
  auto* header = new QHBoxLayout;
  header->addWidget(settingsLabel("Saved Copies", platform::kTitle2TextSize, QFont::DemiBold));
  header->addStretch(1);
  QAbstractButton* done = settingsGlassButton("Done", this);
  connect(done, &QAbstractButton::clicked, this, [this] { close(); });
  header->addWidget(done);
  sheet->addLayout(header);

  // Pages must be added in the order of the Content enumerators, loading, empty, list, because
  // render uses the enumerator's number as the page index.
  stack_ = new QStackedLayout;
  auto* spinner = new platform::Spinner(16);
  stack_->addWidget(centredState({spinner, settingsLabel("Loading saved copies...", 14, QFont::DemiBold, true)}, this));
  QLabel* tray = settingsLabel(QString(), 30, QFont::Normal, true);
  tray->setObjectName("tray");
  QColor trayTint = toQColor(platform::ThemeColors::editorInk(), dark_);
  trayTint.setAlphaF(0.6);
  tray->setPixmap(platform::Icons().pixmap("tray", 30, trayTint));
  stack_->addWidget(centredState(
      {tray, settingsLabel("No saved copies for this project yet.", 14, QFont::DemiBold, true),
       settingsLabel("Wrenloft keeps these only before saving over an existing Wrenloft project.", 12, QFont::Normal,
                     true)},
      this));

  auto* list = new QWidget(this);
  auto* listRow = new QHBoxLayout(list);
  listRow->setContentsMargins(0, 0, 0, 0);
  listRow->setSpacing(14);
  auto* scroll = new QScrollArea(list);
  scroll->setFixedWidth(300);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rowsHolder_ = new QWidget;
  rows_ = new QVBoxLayout(rowsHolder_);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(8);
  // This stretch stays the last item and keeps a short list at the top. render inserts the rows in
  // front of it.
  rows_->addStretch(1);
  scroll->setWidget(rowsHolder_);
  showBehind(scroll);
  listRow->addWidget(scroll);
  listRow->addWidget(hairline(QFrame::VLine, dark_, list));

  auto* preview = new PreviewPanel(dark_, list);
  auto* previewColumn = new QVBoxLayout(preview);
  previewColumn->setContentsMargins(14, 14, 14, 14);
  previewColumn->setSpacing(12);
  // This hint and previewBody_ share the column with equal stretch; render shows exactly one of
  // them.
  noSelection_ = settingsLabel("Select a saved copy to preview it.", 13, QFont::Normal, true);
  noSelection_->setAlignment(Qt::AlignCenter);
  previewColumn->addWidget(noSelection_, 1);
  previewBody_ = new QWidget(preview);
  auto* body = new QVBoxLayout(previewBody_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(12);
  previewTitle_ = settingsLabel({}, 18, QFont::DemiBold);
  previewTitle_->setWordWrap(true);
  previewTitle_->setMaximumHeight(previewTitle_->fontMetrics().lineSpacing() * 2 + 2);
  previewDetail_ = settingsLabel({}, 12, QFont::Normal, true);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  titles->addWidget(previewTitle_);
  titles->addWidget(previewDetail_);
  body->addLayout(titles);
  body->addWidget(hairline(QFrame::HLine, dark_, previewBody_));
  auto* textScroll = new QScrollArea(previewBody_);
  textScroll->setWidgetResizable(true);
  textScroll->setFrameShape(QFrame::NoFrame);
  textScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  previewText_ = settingsLabel({}, 13);
  previewText_->setWordWrap(true);
  previewText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  previewText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  textScroll->setWidget(previewText_);
  showBehind(textScroll);
  body->addWidget(textScroll, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QAbstractButton* cancel = settingsGlassButton("Cancel", previewBody_);
  saveAs_ = settingsGlassButton("Save Copy As...", previewBody_);
  // setSymbol needs the StyledButton type, so the cast relies on settingsGlassButton creating one.
  auto* restore = static_cast<StyledButton*>(settingsGlassButton("Restore This Copy", previewBody_));
  restore->setSymbol("arrow.uturn.backward");
  restore_ = restore;
  buttons->addWidget(cancel);
  buttons->addWidget(saveAs_);
  buttons->addWidget(restore_);
  body->addLayout(buttons);
  previewColumn->addWidget(previewBody_, 1);
  listRow->addWidget(preview, 1);
  stack_->addWidget(list);
  sheet->addLayout(stack_, 1);

  connect(cancel, &QAbstractButton::clicked, this, [this] { close(); });
  connect(saveAs_, &QAbstractButton::clicked, this, [this] {
    // The copy is looked up at the moment of the click, not remembered from the last render, so a
    // list that has changed since is respected. With no copies nothing happens.
    if (auto copy = selectedCopy()) store_.saveCopyAs(*copy);
  });
  connect(restore_, &QAbstractButton::clicked, this, [this] {
    if (auto copy = selectedCopy()) store_.restoreSavedCopyFromSheet(*copy);
  });
  // Tracking starts last because render uses the stack, the rows and the preview labels without
  // null checks.
  bridge_.track(this, [this] { render(); });
}

// The tracked callback holds this, so it is removed before the members it uses are destroyed.
SavedCopiesView::~SavedCopiesView() { bridge_.untrack(this); }

void SavedCopiesView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  loadIfNeeded();
}

// Runs each time the sheet is shown. If the list is still empty after the load request, no id is
// stored and selectedCopy falls back to the first entry. Once an id is stored it holds: with B
// selected in [B, A], a list that becomes [C, B, A] still shows B.
void SavedCopiesView::loadIfNeeded() {
  if (store_.savedCopiesForCurrentProjectDisplay.peek().empty() &&
      !store_.isLoadingSavedCopiesForCurrentProject.peek()) {
    store_.loadSavedCopiesForCurrentProject();
  }
  if (!selectedCopyID_) {
    const auto& copies = store_.savedCopiesForCurrentProjectDisplay.peek();
    if (!copies.empty()) selectedCopyID_ = copies.front().id;
  }
  render();
}

// Returns a copy by value, so a caller can pass it to the store even if that call replaces the
// list. An id that is no longer listed is not cleared; it counts again if that copy returns.
std::optional<FernwickSavedCopySummary> SavedCopiesView::selectedCopy() const {
  const auto& copies = store_.savedCopiesForCurrentProjectDisplay.get();
  if (copies.empty()) return std::nullopt;
  if (selectedCopyID_) {
    for (const FernwickSavedCopySummary& copy : copies) {
      if (copy.id == *selectedCopyID_) return copy;
    }
  }
  return copies.front();
}

void SavedCopiesView::selectCopy(const std::string& id) {
  selectedCopyID_ = id;
  // The selected id lives in this widget, not in the store, so a change to it must trigger the
  // render directly.
  render();
}

// Walks the layout, so the rows come back in display order, which render relies on when it
// compares ids. The trailing stretch has no widget and drops out at the cast.
std::vector<QAbstractButton*> SavedCopiesView::rowButtons() const {
  std::vector<QAbstractButton*> out;
  for (int i = 0; i < rows_->count(); ++i) {
    if (auto* row = dynamic_cast<QAbstractButton*>(rows_->itemAt(i)->widget())) out.push_back(row);
  }
  return out;
}

void SavedCopiesView::render() {
  const bool loading = store_.isLoadingSavedCopiesForCurrentProject.get();
  const std::vector<FernwickSavedCopySummary>& copies = store_.savedCopiesForCurrentProjectDisplay.get();
  // Loading wins over the list, so copies already present are hidden behind the spinner while a
  // load is running.
  content_ = loading ? Content::loading : copies.empty() ? Content::empty : Content::list;
  stack_->setCurrentIndex(int(content_));
  const platform::Timestamp now = store_.now();

  // Rows are rebuilt only when the list itself changed; a click just moves the highlight.
  std::vector<std::string> ids;
  for (const auto& copy : copies) ids.push_back(copy.id);
  std::vector<std::string> shownIds;
  // The cast holds because render puts only SavedCopyRow widgets into this layout.
  for (QAbstractButton* button : rowButtons()) shownIds.push_back(static_cast<SavedCopyRow*>(button)->id());
  // The comparison includes order, so a reordered list rebuilds the rows as well as an added or
  // removed copy.
  if (ids != shownIds) {
    // rowButtons returns its own vector, so deleting while looping is fine. Deleting a widget also
    // takes its item out of the layout, leaving just the stretch.
    for (QAbstractButton* button : rowButtons()) delete button;
    int index = 0;
    for (const FernwickSavedCopySummary& copy : copies) {
      auto* row = new SavedCopyRow(copy, qtext(savedCopyAgeText(copy.createdAt, now)), dark_, rowsHolder_);
      // The click handler outlives this loop and the current list, so it keeps its own copy of the
      // id.
      const std::string id = copy.id;
      connect(row, &QAbstractButton::clicked, this, [this, id] { selectCopy(id); });
      // Three copies land at 0, 1 and 2, and the stretch moves to 3.
      rows_->insertWidget(index++, row);
    }
  }
  const std::optional<FernwickSavedCopySummary> shown = selectedCopy();
  for (QAbstractButton* button : rowButtons()) {
    auto* row = static_cast<SavedCopyRow*>(button);
    row->setShown(shown && row->id() == shown->id);
  }
  noSelection_->setVisible(!shown);
  previewBody_->setVisible(shown.has_value());
  if (shown) {
    previewTitle_->setText(qtext(shown->title));
    previewDetail_->setText(wordsText(shown->wordCount) + " - " + qtext(savedCopyAgeText(shown->createdAt, now)));
    previewText_->setText(previewOrPlaceholder(shown->previewText));
  }
}

// Hides QWidget::close, so the Done and Cancel handlers come here. It does not hide the widget; it
// only sets the store's flag.
void SavedCopiesView::close() { store_.isShowingSavedCopies.set(false); }

// Paints the paper that shows through the unfilled scroll area and the translucent highlight of
// the selected row.
void SavedCopiesView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), toQColor(platform::ThemeColors::paper(), dark_));
}

}  // namespace wrenloft
