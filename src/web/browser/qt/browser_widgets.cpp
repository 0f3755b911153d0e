/*
 * Builds small, uniformly styled widgets for the browser's views. Each one is created under the
 * given parent, which then owns it, and colours come from palette roles rather than fixed values.
 */
#include "web/browser/qt/browser_widgets.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace wrenloft {

QFrame* browserDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  return line;
}

QLabel* browserSecondaryText(const QString& text, bool caption, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  if (caption) {
    QFont font = label->font();
    // Scales the label's own font, so a 10-point font becomes 8.5 points.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
  }
  return label;
}

QToolButton* browserIconButton(const char* symbol, const QString& label, const char* name, QWidget* parent) {
  constexpr int kSide = 28;
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setFixedSize(kSide, kSide);
  button->setIconSize(QSize(16, 16));
  button->setToolTip(label);
  button->setAccessibleName(label);
  button->setProperty("symbol", QString::fromLatin1(symbol));
  // A null name leaves the object name empty.
  if (name != nullptr) button->setObjectName(name);
  return button;
}

}  // namespace wrenloft
