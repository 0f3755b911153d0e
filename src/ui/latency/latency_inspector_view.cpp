/*
 * Builds the inspector's widgets once and then keeps them in step with the store. The constructor
 * lays out the toolbar, summary tiles, two recent cards and key-press table, subscribes to the
 * store's changes and does the first fill. After that refresh() maps the name of a changed
 * property to the parts that show it, and those read the store again. Buttons act on the store
 * alone, so their effect comes back by the same path. Colours are a separate pass: labels carry a
 * tone, and applyTones() turns it into a palette for the current look.
 */
#include "ui/latency/latency_inspector_view.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/text/gui/qt_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "store/wrenloft_store.h"
#include "telemetry/latency_capture.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/latency/latency_inspector_text.h"

namespace wrenloft {
namespace {

namespace li = latency_inspector;

// The window opens narrower than this (1260), so its scroll area has to scroll sideways instead of
// squeezing the view.
constexpr int kMinimumWidth = 1320;
constexpr int kMinimumHeight = 520;
constexpr int kRowPadding = 8;  // 4 above and below the text

QString q(const std::u16string& text) { return QString::fromStdU16String(text); }

constexpr int kTitleSymbolSide = 18;

QColor paperColor(bool dark, double opacity = 1) {
  QColor color = platform::toQColor(platform::editorPaperColor(dark), dark);
  // Replaces the colour's own alpha, while faded() below multiplies it: a colour of alpha 0.5
  // faded by 0.14 ends at 0.07.
  color.setAlphaF(static_cast<float>(opacity));
  return color;
}
QColor hairlineColor(bool dark) { return platform::toQColor(platform::ThemeColors::hairline(), dark); }
QColor primaryColor(bool dark) { return platform::toQColor(primaryLabelColor(), dark); }
QColor secondaryColor(bool dark) { return platform::toQColor(secondaryLabelColor(), dark); }
// The system's green, orange and red in the light and the dark look.
QColor green(bool dark) {
  return platform::toQColor(platform::Color::dynamic({0.204, 0.780, 0.349, 1}, {0.188, 0.820, 0.345, 1}), dark);
}
QColor orange(bool dark) {
  return platform::toQColor(platform::Color::dynamic({1, 0.584, 0, 1}, {1, 0.624, 0.039, 1}), dark);
}
QColor red(bool dark) {
  return platform::toQColor(platform::Color::dynamic({1, 0.231, 0.188, 1}, {1, 0.271, 0.227, 1}), dark);
}
QColor faded(QColor color, double opacity) {
  color.setAlphaF(color.alphaF() * static_cast<float>(opacity));
  return color;
}
QString css(const QColor& color) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(color.alpha());
}

// Which colour a label's text takes; applyColors() tints every label by it.
const char* const kTone = "latencyTone";
// Starts at 1 because a label without the property reads as 0, which applyTones() takes to mean
// "leave it alone".
enum class Tone { primary = 1, secondary = 2 };
template <class Label>
Label* toned(Label* label, Tone tone) {
  // Only records the tone. The colour arrives with the next applyTones(), so a label added later
  // needs that call after it.
  label->setProperty(kTone, static_cast<int>(tone));
  return label;
}

// The paper at an opacity in a rounded rectangle of radius 8, outlined 1 pt in the hairline colour.
class PaperCard final : public QWidget {
 public:
  explicit PaperCard(double opacity) : opacity_(opacity) {}
  void setDark(bool dark) {
    dark_ = dark;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on its path. Pulling the box in by half a unit keeps the whole line
    // inside the widget: in a card 100 wide the left edge runs at 0.5 and covers 0 to 1.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    painter.fillPath(shape, paperColor(dark_, opacity_));
    painter.setPen(QPen(hairlineColor(dark_), 1));
    painter.drawPath(shape);
  }

 private:
  double opacity_;
  bool dark_ = false;
};

// A one-line text cut at its end, with an ellipsis, when it does not fit.
class CellLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect box = contentsRect();
    // The text is shortened only while painting, so text() still returns the whole string, and a
    // wider cell shows more of it without being set again. Drawing in the foreground role keeps
    // the palette colour from applyTones() in effect.
    style()->drawItemText(&painter, box, static_cast<int>(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, box.width()), foregroundRole());
  }
};

QFont systemFont(int pixelSize, QFont::Weight weight, bool monospaced = false) {
  QFont font = QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

// A label that never reads its text as markup.
QLabel* plainLabel(const QFont& font, QWidget* parent = nullptr) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  return label;
}

// One row of a table as a plain widget. Header and sample rows both come from here with the same
// columns, which is what lines them up. The shared N makes a row with the wrong number of cells
// fail to compile.
template <std::size_t N>
QWidget* cellsLine(const std::array<li::Column, N>& columns, const std::array<std::u16string, N>& cells,
                   const QFont& font, bool secondary) {
  auto* line = new QWidget;
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (std::size_t i = 0; i < N; ++i) {
    auto* cell = toned(new CellLabel, secondary ? Tone::secondary : Tone::primary);
    cell->setTextFormat(Qt::PlainText);
    cell->setFont(font);
    cell->setText(q(cells[i]));
    cell->setAlignment((columns[i].trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (columns[i].width > 0) {
      cell->setFixedWidth(columns[i].width);
    } else {
      // Width 0 marks the column that takes the rest. Ignoring its size hint stops a long anchor
      // text from widening the card; the stretch of 1 below then gives it the spare width.
      cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    layout->addWidget(cell, columns[i].width > 0 ? 0 : 1);
  }
  return line;
}

// Copies the header texts into the array type cellsLine() takes for cells.
template <std::size_t N>
std::array<std::u16string, N> headers(const std::array<li::Column, N>& columns) {
  std::array<std::u16string, N> result;
  for (std::size_t i = 0; i < N; ++i) result[i] = columns[i].header;
  return result;
}

void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    // A layout item doesn't own its widget, so both are deleted. Deleting at once, not later, also
    // means that applyTones() can't meet the old labels afterwards.
    delete item->widget();
    delete item;
  }
}

}  // namespace

// ---- Key-press rows ----

void LatencyKeyPressModel::setSamples(std::vector<LatencySample> samples) {
  // The whole list is replaced, so the reset calls must enclose the assignment: views drop their
  // indexes into the old rows before the vector changes.
  beginResetModel();
  samples_ = std::move(samples);
  endResetModel();
}

void LatencyKeyPressModel::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  // Naming no roles marks them all as changed. With no rows there is no last index to name, hence
  // the test.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int LatencyKeyPressModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a child of a cell, and a flat table has none.
  return parent.isValid() ? 0 : static_cast<int>(samples_.size());
}

int LatencyKeyPressModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(li::kKeyPressColumns);
}

QVariant LatencyKeyPressModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LatencySample& sample = samples_[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<std::size_t>(index.column());
  switch (role) {
    // Formats the complete row and takes one cell from it, so the column number here is the
    // position in keyPressCells().
    case Qt::DisplayRole: return q(li::keyPressCells(sample)[column]);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((li::kKeyPressTable[column].trailing ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter);
    case Qt::ForegroundRole:
      switch (li::rowTone(sample)) {
        case li::RowTone::red: return red(dark_);
        case li::RowTone::orange: return orange(dark_);
        case li::RowTone::primary: return primaryColor(dark_);
      }
      // Reached only by a tone outside the enum; it keeps such a value from falling through into
      // the background case.
      return {};
    // The stripe follows the key-press number, so a row keeps its shade as newer rows push it down.
    case Qt::BackgroundRole: return sample.sequence % 2 == 0 ? QVariant(faded(primaryColor(dark_), 0.035)) : QVariant();
    // The same font the view measures for its row height; change both together.
    case Qt::FontRole: return systemFont(11, QFont::Normal, true);
    default: return {};
  }
}

QVariant LatencyKeyPressModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The table hides its own header, and makeKeyPressHeader() draws the one on screen from the same
  // columns.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const li::Column& column = li::kKeyPressTable[static_cast<std::size_t>(section)];
  switch (role) {
    case Qt::DisplayRole: return QString::fromUtf16(column.header);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((column.trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole: return systemFont(11, QFont::DemiBold);
    case Qt::ForegroundRole: return secondaryColor(dark_);
    default: return {};
  }
}

// ---- The view ----

LatencyInspectorView::LatencyInspectorView(std::shared_ptr<WrenloftStore> store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), keyPresses_(this) {
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  auto* sections = new QVBoxLayout(this);
  sections->setContentsMargins(16, 16, 16, 16);
  sections->setSpacing(12);

  auto* toolbar = new QHBoxLayout;
  toolbar->setSpacing(10);
  status_ = toned(plainLabel(systemFont(12, QFont::DemiBold)), Tone::secondary);
  status_->setObjectName("latencyStatusPill");
  recordingButton_ = new QPushButton;
  recordingButton_->setObjectName("latencyRecordingButton");
  auto* clearButton = new QPushButton(tr("Clear"));
  clearButton->setObjectName("latencyClearButton");
  copyButton_ = new QPushButton(tr("Copy Report"));
  copyButton_->setObjectName("latencyCopyReportButton");
  copyButton_->setDefault(true);
  toolbar->addWidget(makeTitle());
  toolbar->addWidget(status_);
  toolbar->addStretch(1);
  toolbar->addWidget(recordingButton_);
  toolbar->addWidget(clearButton);
  toolbar->addWidget(copyButton_);
  connect(recordingButton_, &QPushButton::clicked, this, [this] { toggleRecording(); });
  connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });
  connect(copyButton_, &QPushButton::clicked, this, [this] { copyReport(); });
  sections->addLayout(toolbar);

  // The grid keeps its own width at the leading edge; its columns are as wide as their tiles.
  summaryPanel_ = new PaperCard(0.82);
  summaryPanel_->setObjectName("latencySummaryPanel");
  auto* grid = new QGridLayout(summaryPanel_);
  grid->setContentsMargins(12, 12, 12, 12);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(8);
  // Called with empty inputs for the captions and the shape alone. The values it returns are
  // dropped, and refreshTiles() fills the labels at the end of the constructor.
  const std::vector<std::vector<li::Tile>> rows = li::summaryTiles({});
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      auto* tile = new QWidget;
      tile->setMinimumWidth(92);
      auto* stack = new QVBoxLayout(tile);
      stack->setContentsMargins(0, 0, 0, 0);
      stack->setSpacing(2);
      QLabel* caption = toned(plainLabel(systemFont(10, QFont::DemiBold)), Tone::secondary);
      caption->setText(q(rows[row][column].caption));
      QLabel* value = toned(plainLabel(systemFont(13, QFont::Medium, true)), Tone::primary);
      stack->addWidget(caption);
      stack->addWidget(value);
      grid->addWidget(tile, static_cast<int>(row), static_cast<int>(column), Qt::AlignLeft);
      // Stored row by row, left to right. refreshTiles() walks the tiles in this order and matches
      // them by count, not by caption.
      tiles_.emplace_back(caption, value);
    }
  }
  sections->addWidget(summaryPanel_, 0, Qt::AlignLeft);

  auto* recentRow = new QHBoxLayout;
  recentRow->setSpacing(12);
  // Makes a titled card and hands back through `lines` the inner layout for its rows. The heading
  // stays outside that layout, so clearing the rows leaves it in place.
  const auto card = [&](const QString& title, QVBoxLayout*& lines) {
    auto* widget = new PaperCard(0.82);
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(6);
    QLabel* heading = toned(plainLabel(systemFont(11, QFont::DemiBold)), Tone::secondary);
    heading->setText(title);
    stack->addWidget(heading);
    lines = new QVBoxLayout;
    lines->setSpacing(3);
    stack->addLayout(lines);
    stack->addStretch(1);
    // Equal stretch shares the width between the cards, while the top alignment lets each keep the
    // height of its own rows.
    recentRow->addWidget(widget, 1, Qt::AlignTop);
    return widget;
  };
  scrollCard_ = card(QStringLiteral("Recent Scroll"), scrollLines_);
  scrollCard_->setObjectName("latencyRecentScroll");
  resizeCard_ = card(QStringLiteral("Recent Resize/Layout"), resizeLines_);
  resizeCard_->setObjectName("latencyRecentResize");
  sections->addLayout(recentRow);

  table_ = new QTableView;
  table_->setObjectName("latencyKeyPressTable");
  // The model comes before the column widths below, because a header without a model has no
  // sections to size.
  table_->setModel(&keyPresses_);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->hide();
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each column is its cell plus the 8 pt gap; the padding of the row sits on the first and last.
  for (std::size_t i = 0; i < li::kKeyPressColumns; ++i) {
    // The first column is 42 + 12 = 54 wide and the second 72 + 8 = 80. All 24 come to 1688, more
    // than the view's minimum width, so the table has its own sideways scroll bar.
    const int padding = (i == 0 || i + 1 == li::kKeyPressColumns) ? 8 + 4 : 8;
    table_->setColumnWidth(static_cast<int>(i), li::kKeyPressTable[i].width + padding);
  }
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(systemFont(11, QFont::Normal, true)).height() +
                                                  kRowPadding);
  // The header stands above the bordered rows and scrolls with them only sideways.
  sections->addWidget(makeKeyPressHeader());
  sections->addWidget(table_, 1);

  // Acts only after a change, when the store already holds the new value that the refresh methods
  // read. The callback captures `this`, so the subscription must not outlive the view.
  subscription_ = store_->registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
    if (phase == platform::ObservationPhase::didChange) refresh(id);
  });
  // Needs every widget made above, since it colours the cards, table, title symbol and copy
  // button. It also sets the toolbar's texts, which have no fill of their own here.
  applyColors();
  refreshTiles();
  refreshRecentTables();
  keyPresses_.setSamples(store_->latencyInspectorSamples.peek());
}

LatencyInspectorView::~LatencyInspectorView() = default;

// Several tests can match one change: latencyResizeSamples refreshes both the recent cards and the
// tiles. The names must equal the store's property names exactly; one that matches nothing is
// ignored without notice.
void LatencyInspectorView::refresh(std::string_view property) {
  if (property == "isLatencyRecordingEnabled") refreshToolbar();
  if (property == "latencyInspectorSamples") keyPresses_.setSamples(store_->latencyInspectorSamples.peek());
  if (property == "latencyScrollSamples" || property == "latencyResizeSamples") refreshRecentTables();
  // One entry for each store property that refreshTiles() reads. A tile fed from a new property
  // needs its name here, or it stays stale until another listed one changes.
  static constexpr std::string_view kTileProperties[] = {
      "latencyInspectorSummary", "wordCount",        "characterCount",        "editorFontChoice",       "editorFontSize",
      "isShowingPreview",        "isAmbientFocusEnabled", "latencyScrollTelemetry", "latencyResizeSamples"};
  for (std::string_view tileProperty : kTileProperties) {
    if (property == tileProperty) {
      refreshTiles();
      break;
    }
  }
}

void LatencyInspectorView::setDarkAppearance(bool dark) {
  dark_ = dark;
  applyColors();
}

void LatencyInspectorView::applyColors() {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, paperColor(dark_));
  setPalette(palette);
  // The cast holds because the constructor makes all three as PaperCard; a card of another type
  // must not be put in these members.
  for (QWidget* card : {summaryPanel_, scrollCard_, resizeCard_}) static_cast<PaperCard*>(card)->setDark(dark_);
  // Selected by object name, so it must be the name given to the table in the constructor.
  table_->setStyleSheet(QStringLiteral("#latencyKeyPressTable { background: %1; border: 1px solid %2; "
                                       "border-radius: 8px; }")
                            .arg(css(paperColor(dark_)), css(hairlineColor(dark_))));
  keyPresses_.setDark(dark_);
  titleSymbol_->setPixmap(
      barIcons().pixmap("speedometer", kTitleSymbolSide, primaryColor(dark_), titleSymbol_->devicePixelRatioF()));
  // The prominent bordered style: the accent behind white text.
  QPalette prominent = copyButton_->palette();
  prominent.setColor(QPalette::Button, platform::toQColor(platform::ThemeColors::accent(), dark_));
  prominent.setColor(QPalette::ButtonText, Qt::white);
  copyButton_->setPalette(prominent);
  refreshToolbar();
  applyTones();
}

void LatencyInspectorView::applyTones() {
  for (QLabel* label : findChildren<QLabel*>()) {
    const int tone = label->property(kTone).toInt();
    // The status label carries a tone but is skipped, because refreshToolbar() colours it through
    // a style sheet according to the recording state.
    if (tone == 0 || label == status_) continue;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     tone == static_cast<int>(Tone::secondary) ? secondaryColor(dark_) : primaryColor(dark_));
    label->setPalette(palette);
  }
}

QWidget* LatencyInspectorView::makeTitle() {
  auto* title = new QWidget;
  title->setObjectName("latencyInspectorTitle");
  auto* row = new QHBoxLayout(title);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  titleSymbol_ = new QLabel;
  titleSymbol_->setObjectName("latencyInspectorTitleSymbol");
  QLabel* text = toned(plainLabel(systemFont(18, QFont::DemiBold)), Tone::primary);
  text->setText(tr("Latency Inspector"));
  row->addWidget(titleSymbol_);
  row->addWidget(text);
  return title;
}

QWidget* LatencyInspectorView::makeKeyPressHeader() {
  tableHeader_ = new QWidget;
  tableHeader_->setObjectName("latencyKeyPressHeader");
  QWidget* line = cellsLine(li::kKeyPressTable, headers(li::kKeyPressTable), systemFont(11, QFont::DemiBold), true);
  // Parented by hand and kept out of any layout, since a layout would set the line's position and
  // width itself.
  line->setParent(tableHeader_);
  // The row's padding, inside the table's 1 pt border.
  line->layout()->setContentsMargins(8 + 1, 0, 8, 0);
  // With no layout around it, the line has to be given its full size: 1488 of cells, 23 gaps of 8
  // and 17 of margin make 1689. That equals the table's columns plus the border on the left.
  line->resize(line->sizeHint());
  tableHeader_->setFixedHeight(line->height());
  connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, line,
          [line](int offset) { line->move(-offset, 0); });
  return tableHeader_;
}

void LatencyInspectorView::refreshToolbar() {
  // Depends on both the recording flag and the look, so refresh() and applyColors() each call it.
  const bool recording = store_->isLatencyRecordingEnabled.peek();
  status_->setText(recording ? tr("Recording") : tr("Paused"));
  // A capsule: the text padded 8 at the sides and 4 above and below, its ends half its height.
  const QColor text = recording ? green(dark_) : secondaryColor(dark_);
  const QColor fill = recording ? faded(green(dark_), 0.14) : faded(secondaryColor(dark_), 0.12);
  const int height = status_->fontMetrics().height() + 8;
  status_->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px; padding: 4px 8px;")
                             .arg(css(text), css(fill))
                             .arg(height / 2));
  recordingButton_->setText(recording ? tr("Pause") : tr("Resume"));
}

void LatencyInspectorView::refreshTiles() {
  const WrenloftStore& store = *store_;
  li::TileInputs inputs{store.latencyInspectorSummary.peek(),
                        store.wordCount.peek(),
                        store.characterCount.peek(),
                        store.editorFontChoice.peek(),
                        store.editorFontSize.peek(),
                        store.isShowingPreview.peek(),
                        store.isAmbientFocusEnabled.peek(),
                        store.latencyScrollTelemetry.peek(),
                        std::nullopt};
  // The list grows at its end, so the last entry is the newest, as newestFirst() assumes too. An
  // empty list leaves the value unset, and the resize tiles show dashes.
  if (!store.latencyResizeSamples.peek().empty()) inputs.newestResize = store.latencyResizeSamples.peek().back();
  std::size_t i = 0;
  for (const std::vector<li::Tile>& row : li::summaryTiles(inputs)) {
    // There is no bounds check: this holds only while summaryTiles() returns as many tiles as it
    // did in the constructor.
    for (const li::Tile& tile : row) tiles_[i++].second->setText(q(tile.value));
  }
}

void LatencyInspectorView::refreshRecentTables() {
  const QFont header = systemFont(10, QFont::DemiBold, true);
  const QFont cells = systemFont(10, QFont::Normal, true);
  const QFont empty = systemFont(11, QFont::Normal);

  // Rows are rebuilt, not updated, and a change to either list rebuilds both cards. With 20 scroll
  // samples the card gets the header and the last 8; with none, the header and one message.
  clearLayout(scrollLines_);
  scrollLines_->addWidget(cellsLine(li::kRecentScrollTable, headers(li::kRecentScrollTable), header, true));
  const auto scrolls = li::newestFirst(store_->latencyScrollSamples.peek(), li::kRecentScrollRows);
  for (const LatencyScrollSample& sample : scrolls) {
    scrollLines_->addWidget(cellsLine(li::kRecentScrollTable, li::recentScrollCells(sample), cells, false));
  }
  if (scrolls.empty()) {
    QLabel* label = plainLabel(empty);
    label->setText(tr("No scroll samples yet"));
    toned(label, Tone::secondary);
    scrollLines_->addWidget(label);
  }

  clearLayout(resizeLines_);
  resizeLines_->addWidget(cellsLine(li::kRecentResizeTable, headers(li::kRecentResizeTable), header, true));
  const auto resizes = li::newestFirst(store_->latencyResizeSamples.peek(), li::kRecentResizeRows);
  for (const LatencyResizeSample& sample : resizes) {
    resizeLines_->addWidget(cellsLine(li::kRecentResizeTable, li::recentResizeCells(sample), cells, false));
  }
  if (resizes.empty()) {
    QLabel* label = plainLabel(empty);
    label->setText(tr("No resize samples yet"));
    toned(label, Tone::secondary);
    resizeLines_->addWidget(label);
  }
  // The labels made above have a tone but no colour yet.
  applyTones();
}

void LatencyInspectorView::toggleRecording() {
  // The button's text isn't touched here; it changes when the store reports the new value to
  // refresh().
  store_->isLatencyRecordingEnabled.set(!store_->isLatencyRecordingEnabled.peek());
}

void LatencyInspectorView::clear() { clearLatencyCapture(*store_); }

void LatencyInspectorView::copyReport() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // The report is made from the store, so it doesn't depend on what the tables show or cut off.
  clipboard->setText(q(makeLatencyReport(*store_)));
}

QString LatencyInspectorView::statusText() const { return status_->text(); }
QString LatencyInspectorView::recordingButtonTitle() const { return recordingButton_->text(); }

QString LatencyInspectorView::tileValue(const QString& caption) const {
  for (const auto& [captionLabel, value] : tiles_) {
    // Captions are compared whole. They are all different, so the first match is the only one; an
    // unknown caption gives a null string.
    if (captionLabel->text() == caption) return value->text();
  }
  return {};
}

namespace {

QStringList linesOf(QVBoxLayout* layout) {
  QStringList lines;
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* widget = layout->itemAt(i)->widget();
    // A bare label is the "no samples" message. Other entries are rows from cellsLine(), whose
    // cells are joined by tabs in column order, with their full text even where the screen shows
    // an ellipsis. The header row comes first.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      lines << label->text();
      continue;
    }
    QStringList cells;
    for (QLabel* cell : widget->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) cells << cell->text();
    lines << cells.join('\t');
  }
  return lines;
}

}  // namespace

QStringList LatencyInspectorView::recentScrollLines() const { return linesOf(scrollLines_); }
QStringList LatencyInspectorView::recentResizeLines() const { return linesOf(resizeLines_); }

}  // namespace wrenloft
