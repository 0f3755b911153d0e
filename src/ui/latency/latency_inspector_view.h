#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <memory>
#include <vector>

#include "model/latency_records.h"
#include "platform/core/observation_registrar.h"

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace wrenloft {

class WrenloftStore;

// The key presses of the inspector's snapshot as table rows, latest first, in plain text.
class LatencyKeyPressModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setSamples(std::vector<LatencySample> samples);
  const std::vector<LatencySample>& samples() const { return samples_; }
  // Colours resolve for the dark look when set.
  void setDark(bool dark);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<LatencySample> samples_;
  bool dark_ = false;
};

// What the latency recording of one window session gathered: the recording state with Pause,
// Clear and Copy Report, the summary tiles, the recent scroll and resize tables and the key-press
// table. It keeps nothing of its own: every change of the store's properties it shows redraws
// the part that shows it. Everything it shows is plain text.
class LatencyInspectorView final : public QWidget {
  Q_OBJECT

 public:
  explicit LatencyInspectorView(std::shared_ptr<WrenloftStore> store, QWidget* parent = nullptr);
  ~LatencyInspectorView() override;

  WrenloftStore& store() const { return *store_; }
  // The paper and hairline colours follow the application's look.
  void setDarkAppearance(bool dark);

  // ---- What is shown, for the panel's tests ----
  QString statusText() const;
  QString recordingButtonTitle() const;
  // The value under a tile's caption; empty when there is no such tile.
  QString tileValue(const QString& caption) const;
  // The lines of a recent table, tab-joined cells: the header, the rows, then the empty-state line if shown.
  QStringList recentScrollLines() const;
  QStringList recentResizeLines() const;
  const LatencyKeyPressModel& keyPressModel() const { return keyPresses_; }

  // The toolbar's actions.
  void toggleRecording();
  void clear();
  void copyReport();

 private:
  void refresh(std::string_view property);
  void refreshToolbar();
  void refreshTiles();
  void refreshRecentTables();
  void applyColors();
  void applyTones();
  QWidget* makeTitle();
  QWidget* makeKeyPressHeader();

  std::shared_ptr<WrenloftStore> store_;
  platform::ObservationRegistrar::Subscription subscription_;
  bool dark_ = false;

  QLabel* titleSymbol_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* recordingButton_ = nullptr;
  QWidget* summaryPanel_ = nullptr;
  std::vector<std::pair<QLabel*, QLabel*>> tiles_;
  QWidget* scrollCard_ = nullptr;
  QWidget* resizeCard_ = nullptr;
  QVBoxLayout* scrollLines_ = nullptr;
  QVBoxLayout* resizeLines_ = nullptr;
  QWidget* tableHeader_ = nullptr;
  QTableView* table_ = nullptr;
  LatencyKeyPressModel keyPresses_;
};

}  // namespace wrenloft
