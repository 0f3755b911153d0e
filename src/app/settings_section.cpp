/*
 * Builds the shared pieces of the settings pages, such as titled sections, rows, labels and
 * compact buttons, and gives them their dark look. Labels and captions go through
 * styleSettingsLabel, which sets size, weight and fading in one place. Darkness is a property that
 * markSettingsDark puts on a widget and isSettingsDark finds by walking up the parents, so marking
 * must come before asking. Controls made before they joined the marked tree are restyled
 * afterwards by applyDarkSettingsControlLook.
 */
#include "app/settings_section.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include "platform/ui/kit/controls.h"
#include "platform/ui/theme_colors.h"
#include "ui/button_styles.h"

namespace wrenloft {

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent), title_(settingsLabel(title, 13, QFont::DemiBold)) {
  setObjectName(title);
  content_ = new QVBoxLayout(this);
  content_->setContentsMargins(0, 0, 0, 0);
  content_->setSpacing(8);
  // The title label was created without a parent; adding it to the layout installed on this widget
  // makes the section its owner.
  content_->addWidget(title_);
}

void SettingsSection::add(QWidget* widget) { content_->addWidget(widget); }

QWidget* SettingsSection::addRow(std::initializer_list<QWidget*> widgets, int spacing, bool trailing) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  // The stretch takes up the spare width: placed first it pushes the widgets to the right edge,
  // placed last it keeps them at the left.
  if (trailing) layout->addStretch(1);
  for (QWidget* widget : widgets) layout->addWidget(widget);
  if (!trailing) layout->addStretch(1);
  content_->addWidget(row);
  return row;
}

void styleSettingsLabel(QLabel* label, int pixelSize, QFont::Weight weight, bool secondary) {
  // By default QLabel guesses whether its text is rich text; fixing the format shows any markup
  // characters literally.
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  label->setFont(font);
  if (secondary) {
    QPalette palette = label->palette();
    QColor colour = palette.color(QPalette::WindowText);
    // The faded colour is computed from the palette of this moment and then set explicitly, so a
    // later change of the parent's text colour no longer reaches this label.
    colour.setAlphaF(0.6);
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  }
}

QLabel* settingsLabel(const QString& text, int pixelSize, QFont::Weight weight, bool secondary, QWidget* parent) {
  auto* label = new QLabel(parent);
  styleSettingsLabel(label, pixelSize, weight, secondary);
  label->setText(text);
  return label;
}

QLabel* settingsCaption(const QString& text, QWidget* parent) {
  QLabel* label = settingsLabel(text, 12, QFont::Normal, true, parent);
  label->setWordWrap(true);
  return label;
}

bool isSettingsDark(const QWidget* widget) {
  // The sheet marks itself and the window it opens in; the nearest mark holds.
  for (const QWidget* each = widget; each != nullptr; each = each->parentWidget()) {
    // A valid mark ends the walk even when it says false, so a light sheet stays light under a
    // window marked dark. With no mark on the way up the answer is light.
    if (const QVariant mark = each->property("wrenloftDark"); mark.isValid()) return mark.toBool();
  }
  return false;
}

void markSettingsDark(QWidget* window, bool dark) { window->setProperty("wrenloftDark", dark); }

void applyDarkSettingsControlLook(QWidget* root) {
  for (QCheckBox* box : root->findChildren<QCheckBox*>()) {
    // The style fills the box with Base and outlines it with Window, darkened.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(86, 86, 86));
    palette.setColor(QPalette::Window, QColor(170, 170, 170));
    box->setPalette(palette);
  }
  const QColor accent = toQColor(platform::ThemeColors::accent(), true);
  // One arg() call replaces both places of %1, so fill and border of the selected segment share
  // the accent.
  const QString sheet = QStringLiteral(
                            "QPushButton { background: rgb(48,48,48); color: rgb(223,223,223);"
                            " border: 1px solid rgba(255,255,255,60); padding: 4px 12px; }"
                            "QPushButton:checked { background: %1; color: white; border-color: %1; }"
                            "QPushButton:disabled { color: rgb(110,110,110); }")
                            .arg(accent.name());
  for (platform::SegmentedPicker* picker : root->findChildren<platform::SegmentedPicker*>()) {
    for (int index = 0; index < picker->count(); ++index) picker->segment(index)->setStyleSheet(sheet);
  }
  // Pages are built before they reach the sheet, so their buttons could not ask it for the look.
  for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (auto* styled = dynamic_cast<StyledButton*>(button)) styled->setDark(true);
  }
}

QAbstractButton* settingsGlassButton(const QString& title, QWidget* parent) {
  auto* button = new StyledButton(StyledButton::Kind::glass, title, parent);
  button->setCompact(true);
  button->setFocusPolicy(Qt::TabFocus);
  // Without a parent there is nobody to ask yet; such a button gets its dark look later from
  // applyDarkSettingsControlLook.
  if (parent) button->setDark(isSettingsDark(parent));
  return button;
}

}  // namespace wrenloft
