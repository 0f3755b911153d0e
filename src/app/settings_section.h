#pragma once

#include <initializer_list>

#include <QFont>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

class QAbstractButton;

namespace wrenloft {

// A titled group of settings controls: the title in 13-point semibold above its content,
// 8 points apart. The General and Advanced pages are built from these.
class SettingsSection final : public QWidget {
 public:
  explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

  QString title() const { return title_->text(); }
  // Adds `widget` below the earlier content; the section becomes its parent.
  void add(QWidget* widget);
  // Adds a row of widgets, `spacing` points apart, ending in a stretch unless `trailing`.
  QWidget* addRow(std::initializer_list<QWidget*> widgets, int spacing = 10, bool trailing = false);

 private:
  QLabel* title_;
  QVBoxLayout* content_;
};

// Plain-text labels of the settings views: a pixel size, a weight and the primary or the
// secondary foreground.
void styleSettingsLabel(QLabel* label, int pixelSize, QFont::Weight weight = QFont::Normal, bool secondary = false);
QLabel* settingsLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal,
                      bool secondary = false, QWidget* parent = nullptr);
// The 12-point secondary captions under the controls; wrapped.
QLabel* settingsCaption(const QString& text, QWidget* parent = nullptr);
// Whether the settings views paint in the dark look: the sheet's window carries the flag the
// application's appearance gave it (markSettingsDark), never guessed from palette lightness.
bool isSettingsDark(const QWidget* widget);
void markSettingsDark(QWidget* window, bool dark);
// Gives the check boxes and segmented pickers inside `root` the dark sheet's look, which the
// style's own drawing leaves too faint on the dark paper: a visible box and outline for an
// unchecked box, the accent behind the selected segment.
void applyDarkSettingsControlLook(QWidget* root);
// A compact glass button of the settings pages and sheets.
QAbstractButton* settingsGlassButton(const QString& title, QWidget* parent = nullptr);

}  // namespace wrenloft
