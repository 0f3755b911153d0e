#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/format/timestamp.h"
#include "platform/ui/refresh_coalescer.h"
#include "platform/ui/store_qt_bridge.h"
#include "store/fernwick_saved_copy_summary.h"

class QAbstractButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace wrenloft {

class WrenloftStore;

// The short age of a saved copy: minutes, hours, days, 30-day months or 365-day years, truncated
// ("0m ago" … "1y ago"); a date in the future counts as now.
std::u16string savedCopyAgeText(platform::Timestamp createdAt, platform::Timestamp now);

// The saved-copies sheet of a project: the copies the store lists (newest first) beside a
// preview of the chosen one, which the writer restores into the editor or saves elsewhere.
// With nothing clicked the newest copy is shown. The sheet acts only through the store.
class SavedCopiesView final : public QWidget {
 public:
  SavedCopiesView(WrenloftStore& store, bool dark = false, QWidget* parent = nullptr);
  ~SavedCopiesView() override;

  // The shown copy: the clicked one while it is listed, else the newest; none for no copies.
  std::optional<FernwickSavedCopySummary> selectedCopy() const;
  void selectCopy(const std::string& id);
  // Lists the copies unless a list is there or loading; picks the newest when nothing was clicked.
  void loadIfNeeded();

  enum class Content { loading, empty, list };
  Content content() const { return content_; }
  std::vector<QAbstractButton*> rowButtons() const;
  QLabel* previewTitle() const { return previewTitle_; }
  QLabel* previewText() const { return previewText_; }
  QAbstractButton* restoreButton() const { return restore_; }
  QAbstractButton* saveAsButton() const { return saveAs_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  void close();

  WrenloftStore& store_;
  bool dark_;
  platform::RefreshCoalescer coalescer_;
  platform::StoreQtBridge bridge_;
  std::optional<std::string> selectedCopyID_;
  Content content_ = Content::loading;
  QStackedLayout* stack_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QWidget* rowsHolder_ = nullptr;
  QLabel* previewTitle_ = nullptr;
  QLabel* previewDetail_ = nullptr;
  QLabel* previewText_ = nullptr;
  QLabel* noSelection_ = nullptr;
  QWidget* previewBody_ = nullptr;
  QAbstractButton* restore_ = nullptr;
  QAbstractButton* saveAs_ = nullptr;
  bool loaded_ = false;
};

}  // namespace wrenloft
