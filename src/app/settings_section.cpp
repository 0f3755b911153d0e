#include "app/settings_section.h"

#include <QHBoxLayout>

#include "ui/button_styles.h"

namespace wrenloft {

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent), title_(settingsLabel(title, 13, QFont::DemiBold)) {
  setObjectName(title);
  content_ = new QVBoxLayout(this);
  content_->setContentsMargins(0, 0, 0, 0);
  content_->setSpacing(8);
  content_->addWidget(title_);
}

void SettingsSection::add(QWidget* widget) { content_->addWidget(widget); }

QWidget* SettingsSection::addRow(std::initializer_list<QWidget*> widgets, int spacing, bool trailing) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  if (trailing) layout->addStretch(1);
  for (QWidget* widget : widgets) layout->addWidget(widget);
  if (!trailing) layout->addStretch(1);
  content_->addWidget(row);
  return row;
}

QLabel* settingsLabel(const QString& text, int pixelSize, QFont::Weight weight, bool secondary, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  label->setFont(font);
  if (secondary) {
    QPalette palette = label->palette();
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.6);
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  }
  return label;
}

QLabel* settingsCaption(const QString& text, QWidget* parent) {
  QLabel* label = settingsLabel(text, 12, QFont::Normal, true, parent);
  label->setWordWrap(true);
  return label;
}

bool isSettingsDark(const QWidget* widget) { return widget->window()->property("wrenloftDark").toBool(); }

void markSettingsDark(QWidget* window, bool dark) { window->setProperty("wrenloftDark", dark); }

QAbstractButton* settingsGlassButton(const QString& title, QWidget* parent) {
  auto* button = new StyledButton(StyledButton::Kind::glass, title, parent);
  button->setCompact(true);
  button->setFocusPolicy(Qt::TabFocus);
  if (parent) button->setDark(isSettingsDark(parent));
  return button;
}

}  // namespace wrenloft
