#include "ui/latency/latency_inspector_view.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "store/wrenloft_store.h"
#include "telemetry/latency_capture.h"
#include "ui/latency/latency_inspector_text.h"

namespace wrenloft {
namespace {

namespace li = latency_inspector;

constexpr int kMinimumWidth = 1320;
constexpr int kMinimumHeight = 520;
constexpr int kRowPadding = 8;  // 4 above and below the text

QString q(const std::u16string& text) { return QString::fromStdU16String(text); }

// The paper and hairline colours of the editor surface, as CSS colours.
QString paper(bool dark, double opacity) {
  const QColor color = dark ? QColor(24, 24, 24) : QColor::fromRgbF(0.988f, 0.984f, 0.972f);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(opacity);
}
QString hairline(bool dark) { return dark ? "rgba(255, 255, 255, 0.10)" : "rgba(0, 0, 0, 0.09)"; }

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

QColor secondaryColor() { return QColor(128, 128, 128); }

template <std::size_t N>
QWidget* cellsLine(const std::array<li::Column, N>& columns, const std::array<std::u16string, N>& cells,
                   const QFont& font, bool secondary) {
  auto* line = new QWidget;
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (std::size_t i = 0; i < N; ++i) {
    QLabel* cell = plainLabel(font);
    cell->setText(q(cells[i]));
    cell->setAlignment((columns[i].trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (columns[i].width > 0) {
      cell->setFixedWidth(columns[i].width);
    } else {
      cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    if (secondary) cell->setStyleSheet("color: gray;");
    layout->addWidget(cell, columns[i].width > 0 ? 0 : 1);
  }
  return line;
}

template <std::size_t N>
std::array<std::u16string, N> headers(const std::array<li::Column, N>& columns) {
  std::array<std::u16string, N> result;
  for (std::size_t i = 0; i < N; ++i) result[i] = columns[i].header;
  return result;
}

void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

}  // namespace

// ---- Key-press rows ----

void LatencyKeyPressModel::setSamples(std::vector<LatencySample> samples) {
  beginResetModel();
  samples_ = std::move(samples);
  endResetModel();
}

int LatencyKeyPressModel::rowCount(const QModelIndex& parent) const {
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
    case Qt::DisplayRole: return q(li::keyPressCells(sample)[column]);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((li::kKeyPressTable[column].trailing ? Qt::AlignRight : Qt::AlignLeft) |
                                 Qt::AlignVCenter);
    case Qt::ForegroundRole:
      switch (li::rowTone(sample)) {
        case li::RowTone::red: return QColor(255, 59, 48);
        case li::RowTone::orange: return QColor(255, 149, 0);
        case li::RowTone::primary: return {};
      }
      return {};
    // The stripe follows the key-press number, so a row keeps its shade as newer rows push it down.
    case Qt::BackgroundRole: return sample.sequence % 2 == 0 ? QVariant(QColor(128, 128, 128, 9)) : QVariant();
    case Qt::FontRole: return systemFont(11, QFont::Normal, true);
    default: return {};
  }
}

QVariant LatencyKeyPressModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const li::Column& column = li::kKeyPressTable[static_cast<std::size_t>(section)];
  switch (role) {
    case Qt::DisplayRole: return QString::fromUtf16(column.header);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((column.trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole: return systemFont(11, QFont::DemiBold);
    case Qt::ForegroundRole: return secondaryColor();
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
  QLabel* title = plainLabel(systemFont(18, QFont::DemiBold));
  title->setText(tr("Latency Inspector"));
  status_ = plainLabel(systemFont(12, QFont::DemiBold));
  status_->setObjectName("latencyStatusPill");
  recordingButton_ = new QPushButton;
  recordingButton_->setObjectName("latencyRecordingButton");
  auto* clearButton = new QPushButton(tr("Clear"));
  clearButton->setObjectName("latencyClearButton");
  auto* copyButton = new QPushButton(tr("Copy Report"));
  copyButton->setObjectName("latencyCopyReportButton");
  copyButton->setDefault(true);
  toolbar->addWidget(title);
  toolbar->addWidget(status_);
  toolbar->addStretch(1);
  toolbar->addWidget(recordingButton_);
  toolbar->addWidget(clearButton);
  toolbar->addWidget(copyButton);
  connect(recordingButton_, &QPushButton::clicked, this, [this] { toggleRecording(); });
  connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });
  connect(copyButton, &QPushButton::clicked, this, [this] { copyReport(); });
  sections->addLayout(toolbar);

  summaryPanel_ = new QWidget;
  summaryPanel_->setObjectName("latencySummaryPanel");
  summaryPanel_->setAttribute(Qt::WA_StyledBackground);
  auto* grid = new QGridLayout(summaryPanel_);
  grid->setContentsMargins(12, 12, 12, 12);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(8);
  const std::vector<std::vector<li::Tile>> rows = li::summaryTiles({});
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      auto* tile = new QWidget;
      tile->setMinimumWidth(92);
      auto* stack = new QVBoxLayout(tile);
      stack->setContentsMargins(0, 0, 0, 0);
      stack->setSpacing(2);
      QLabel* caption = plainLabel(systemFont(10, QFont::DemiBold));
      caption->setText(q(rows[row][column].caption));
      caption->setStyleSheet("color: gray;");
      QLabel* value = plainLabel(systemFont(13, QFont::Medium, true));
      stack->addWidget(caption);
      stack->addWidget(value);
      grid->addWidget(tile, static_cast<int>(row), static_cast<int>(column), Qt::AlignLeft);
      tiles_.emplace_back(caption, value);
    }
  }
  sections->addWidget(summaryPanel_);

  auto* recentRow = new QHBoxLayout;
  recentRow->setSpacing(12);
  const auto card = [&](const QString& title, QVBoxLayout*& lines) {
    auto* widget = new QWidget;
    widget->setAttribute(Qt::WA_StyledBackground);
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(6);
    QLabel* heading = plainLabel(systemFont(11, QFont::DemiBold));
    heading->setText(title);
    heading->setStyleSheet("color: gray;");
    stack->addWidget(heading);
    lines = new QVBoxLayout;
    lines->setSpacing(3);
    stack->addLayout(lines);
    stack->addStretch(1);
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
  table_->setModel(&keyPresses_);
  table_->verticalHeader()->hide();
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setHighlightSections(false);
  // Each column is its cell plus the 8 pt gap; the padding of the row sits on the first and last.
  for (std::size_t i = 0; i < li::kKeyPressColumns; ++i) {
    const int padding = (i == 0 || i + 1 == li::kKeyPressColumns) ? 8 + 4 : 8;
    table_->setColumnWidth(static_cast<int>(i), li::kKeyPressTable[i].width + padding);
  }
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(systemFont(11, QFont::Normal, true)).height() +
                                                  kRowPadding);
  sections->addWidget(table_, 1);

  subscription_ = store_->registrar().observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
    if (phase == platform::ObservationPhase::didChange) refresh(id);
  });
  applyColors();
  refreshToolbar();
  refreshTiles();
  refreshRecentTables();
  keyPresses_.setSamples(store_->latencyInspectorSamples.peek());
}

LatencyInspectorView::~LatencyInspectorView() = default;

void LatencyInspectorView::refresh(std::string_view property) {
  if (property == "isLatencyRecordingEnabled") refreshToolbar();
  if (property == "latencyInspectorSamples") keyPresses_.setSamples(store_->latencyInspectorSamples.peek());
  if (property == "latencyScrollSamples" || property == "latencyResizeSamples") refreshRecentTables();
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
  palette.setColor(QPalette::Window, dark_ ? QColor(24, 24, 24) : QColor::fromRgbF(0.988f, 0.984f, 0.972f));
  setPalette(palette);
  const QString panel = QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px;")
                            .arg(paper(dark_, 0.82), hairline(dark_));
  summaryPanel_->setStyleSheet(QStringLiteral("#latencySummaryPanel { %1 }").arg(panel));
  scrollCard_->setStyleSheet(QStringLiteral("#latencyRecentScroll { %1 }").arg(panel));
  resizeCard_->setStyleSheet(QStringLiteral("#latencyRecentResize { %1 }").arg(panel));
  table_->setStyleSheet(QStringLiteral("#latencyKeyPressTable { background: %1; border: 1px solid %2; "
                                       "border-radius: 8px; }")
                            .arg(paper(dark_, 1.0), hairline(dark_)));
}

void LatencyInspectorView::refreshToolbar() {
  const bool recording = store_->isLatencyRecordingEnabled.peek();
  status_->setText(recording ? tr("Recording") : tr("Paused"));
  status_->setStyleSheet(recording ? "color: rgb(52, 199, 89); background: rgba(52, 199, 89, 0.14); "
                                     "border-radius: 9px; padding: 4px 8px;"
                                   : "color: gray; background: rgba(128, 128, 128, 0.12); border-radius: 9px; "
                                     "padding: 4px 8px;");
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
  if (!store.latencyResizeSamples.peek().empty()) inputs.newestResize = store.latencyResizeSamples.peek().back();
  std::size_t i = 0;
  for (const std::vector<li::Tile>& row : li::summaryTiles(inputs)) {
    for (const li::Tile& tile : row) tiles_[i++].second->setText(q(tile.value));
  }
}

void LatencyInspectorView::refreshRecentTables() {
  const QFont header = systemFont(10, QFont::DemiBold, true);
  const QFont cells = systemFont(10, QFont::Normal, true);
  const QFont empty = systemFont(11, QFont::Normal);

  clearLayout(scrollLines_);
  scrollLines_->addWidget(cellsLine(li::kRecentScrollTable, headers(li::kRecentScrollTable), header, true));
  const auto scrolls = li::newestFirst(store_->latencyScrollSamples.peek(), li::kRecentScrollRows);
  for (const LatencyScrollSample& sample : scrolls) {
    scrollLines_->addWidget(cellsLine(li::kRecentScrollTable, li::recentScrollCells(sample), cells, false));
  }
  if (scrolls.empty()) {
    QLabel* label = plainLabel(empty);
    label->setText(tr("No scroll samples yet"));
    label->setStyleSheet("color: gray;");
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
    label->setStyleSheet("color: gray;");
    resizeLines_->addWidget(label);
  }
}

void LatencyInspectorView::toggleRecording() {
  store_->isLatencyRecordingEnabled.set(!store_->isLatencyRecordingEnabled.peek());
}

void LatencyInspectorView::clear() { clearLatencyCapture(*store_); }

void LatencyInspectorView::copyReport() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(q(makeLatencyReport(*store_)));
}

QString LatencyInspectorView::statusText() const { return status_->text(); }
QString LatencyInspectorView::recordingButtonTitle() const { return recordingButton_->text(); }

QString LatencyInspectorView::tileValue(const QString& caption) const {
  for (const auto& [captionLabel, value] : tiles_) {
    if (captionLabel->text() == caption) return value->text();
  }
  return {};
}

namespace {

QStringList linesOf(QVBoxLayout* layout) {
  QStringList lines;
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* widget = layout->itemAt(i)->widget();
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
