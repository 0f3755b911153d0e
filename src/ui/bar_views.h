#pragma once

#include <functional>

#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/button_styles.h"

class QLabel;

namespace wrenloft {

// The system's secondary label colour for an appearance.
platform::Color secondaryLabelColor();

// A text button of the formatting bar: its title in the 12-point system font at a weight,
// italic or struck through when asked, on one line and never cut short; clicking runs `action`.
class BottomBarTextButton final : public StyledButton {
 public:
  BottomBarTextButton(const QString& title, QFont::Weight weight, bool italic, bool strikethrough,
                      std::function<void()> action, QWidget* parent = nullptr);

  static QFont labelFont(QFont::Weight weight, bool italic, bool strikethrough);
};

// Text whose digits all take the width of the widest digit, so a changing number keeps its
// width whatever its digits.
class MonospacedDigitsLabel final : public QWidget {
 public:
  explicit MonospacedDigitsLabel(QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setColor(const QColor& color);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double digitWidth() const;

  QString text_;
  QColor color_;
};

// One label and value line of the statistics popover: the label in the secondary colour, the
// value at the far end with steady digits, both in the 13-point system font.
class StatisticRow final : public QWidget {
 public:
  StatisticRow(const QString& label, const QString& value, QWidget* parent = nullptr);

  void setValue(const QString& value);
  void setDark(bool dark);
  QLabel* labelView() const { return label_; }
  MonospacedDigitsLabel* valueView() const { return value_; }

  static QFont rowFont();

 private:
  QLabel* label_;
  MonospacedDigitsLabel* value_;
};

// The vertical rule between groups of the bars: 18 high, one hairline wide.
class BarDivider final : public QWidget {
 public:
  explicit BarDivider(QWidget* parent = nullptr);
  void setDark(bool dark);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool dark_ = false;
};

// Help texts are tooltips shown as plain text, and the control's accessible name.
void setHelpText(QWidget* widget, const QString& help);

}  // namespace wrenloft
