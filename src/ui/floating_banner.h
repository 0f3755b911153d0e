#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace wrenloft {

// What the writing window floats over its top edge: a rounded body of the paper colour, mostly
// opaque, with a soft shadow (the widget keeps room around the body for it) and a row for the
// content. The draft-syncing banner and the autosave notice are ones.
class FloatingBanner : public QWidget {
 public:
  static constexpr int kMaximumWidth = 760;

 protected:
  explicit FloatingBanner(QWidget* parent);

  QHBoxLayout& row() const { return *row_; }
  // A label of the banner's that shows its text as it is (never markup).
  QLabel* plainLabel(int pixelSize, bool semibold);
  bool isDark() const { return dark_; }
  void setDark(bool dark);

  void paintEvent(QPaintEvent* event) override;

 private:
  QHBoxLayout* row_ = nullptr;
  bool dark_ = false;
};

}  // namespace wrenloft
