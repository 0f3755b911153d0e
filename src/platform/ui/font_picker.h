#pragma once

#include <vector>

#include <QDialog>

#include "platform/fonts/font_catalog.h"
#include "platform/text/font_descriptor.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace wrenloft::platform {

// A small font chooser window: family (the system font first), style and size over the installed
// fonts. It offers no effects (underline, colours, shadows). The writer's changes are announced;
// fonts set from outside are shown silently. Hiding it by any means (its close
// button, Escape, its window going) announces `closed`.
class FontPicker final : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kSystemFontTitle = "System Font";

  explicit FontPicker(const FontCatalog& catalog, QWidget* parent = nullptr);

  // Shows `font` (nearest listed style) without announcing a change.
  void setSelectedFont(const FontDescriptor& font);
  // The font the controls describe.
  FontDescriptor selectedFont() const;

  // The writer's moves, for scripted use: choose a family by name, a style by its title, a size.
  bool chooseFamily(const QString& family);
  bool chooseStyle(const QString& style);
  void chooseSize(double size);

  QComboBox* familyBox() const { return families_; }
  QComboBox* styleBox() const { return styles_; }
  QDoubleSpinBox* sizeBox() const { return size_; }

 signals:
  void fontChanged(const wrenloft::platform::FontDescriptor& font);
  void closed();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  struct Style {
    QString title;
    int weight = 400;
    bool italic = false;
  };
  void fillStyles(const QString& family);
  void announce();

  const FontCatalog& catalog_;
  QComboBox* families_;
  QComboBox* styles_;
  QDoubleSpinBox* size_;
  QLabel* sample_;
  std::vector<Style> styleList_;
  bool quiet_ = false;
};

}  // namespace wrenloft::platform
