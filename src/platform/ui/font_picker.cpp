/*
 * Builds a font dialog from three controls and turns their state into a FontDescriptor. The family
 * list drives the style list: each family change refills styles_ and styleList_ together, and the
 * two stay row for row in step, so a combo index is also a styleList_ index. Moves in the controls
 * end in announce(), which emits the font that selectedFont() reads back. setSelectedFont() goes
 * the other way and holds quiet_ and signal blockers while it moves the controls, so nothing is
 * announced.
 */
#include "platform/ui/font_picker.h"

#include <algorithm>
#include <cstdlib>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace wrenloft::platform {
namespace {

// A face without a style name is titled by its slant alone; its weight plays no part in the title.
QString styleTitle(const FontFace& face) {
  if (!face.style.empty()) return QString::fromStdString(face.style);
  return face.italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}

}  // namespace

FontPicker::FontPicker(const FontCatalog& catalog, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      catalog_(catalog),
      families_(new QComboBox(this)),
      styles_(new QComboBox(this)),
      size_(new QDoubleSpinBox(this)),
      sample_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Fonts"));
  setModal(false);
  // The system font is marked by empty item data. selectedFont() therefore returns an empty family
  // for it, and fillStyles() takes an empty family to mean this row.
  families_->addItem(QString::fromLatin1(kSystemFontTitle), QString());
  for (const QString& family : QFontDatabase::families()) {
    // Qt lists substitutes and private families too; only faces fontconfig really has count.
    if (family.startsWith('.') || !catalog_.hasFamily(family.toStdString())) continue;
    families_->addItem(family, family);
  }
  size_->setRange(1, 288);
  size_->setDecimals(1);
  size_->setSingleStep(1);
  sample_->setTextFormat(Qt::PlainText);
  sample_->setText(QStringLiteral("The quick brown fox"));
  sample_->setMinimumHeight(48);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Family"), families_);
  form->addRow(QStringLiteral("Style"), styles_);
  form->addRow(QStringLiteral("Size"), size_);
  form->addRow(sample_);
  // Runs before the signals are connected, so filling the lists for the first time announces
  // nothing.
  fillStyles(QString());
  connect(families_, &QComboBox::currentIndexChanged, this, [this] {
    // fillStyles() mutes the style box, so a family change gives one announcement, sent once the
    // new styles are in place.
    fillStyles(families_->currentData().toString());
    announce();
  });
  connect(styles_, &QComboBox::currentIndexChanged, this, [this] { announce(); });
  connect(size_, &QDoubleSpinBox::valueChanged, this, [this] { announce(); });
}

void FontPicker::fillStyles(const QString& family) {
  const QSignalBlocker quiet(styles_);
  styles_->clear();
  styleList_.clear();
  if (family.isEmpty()) {
    // The system font is not looked up in the catalogue; it gets two fixed styles.
    styleList_ = {{QStringLiteral("Regular"), 400, false}, {QStringLiteral("Bold"), 700, false}};
  } else {
    std::vector<FontFace> faces = catalog_.faces(family.toStdString());
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
      // Upright faces come before italic ones, each group from light to heavy: 700, 400 italic,
      // 400 becomes 400, 700, 400 italic.
      return a.italic != b.italic ? !a.italic : a.weight < b.weight;
    });
    for (const FontFace& face : faces) {
      const Style style{styleTitle(face), face.weight, face.italic};
      // A style is reported by weight and slant only, so two rows that agree in both would
      // describe the same font; the first is kept.
      const bool listed = std::any_of(styleList_.begin(), styleList_.end(), [&](const Style& s) {
        return s.weight == style.weight && s.italic == style.italic;
      });
      if (!listed) styleList_.push_back(style);
    }
    // Keeps the list from ever being empty, which the indexing with `regular` below relies on.
    if (styleList_.empty()) styleList_.push_back({QStringLiteral("Regular"), 400, false});
  }
  for (const Style& style : styleList_) styles_->addItem(style.title);
  // The regular upright face first, as a family change keeps the writer's text readable.
  int regular = 0;
  // Only a strictly nearer weight replaces the pick, so with 300 and 500 the earlier 300 stays.
  // Row 0 is italic only when the family has no upright face, as upright ones sort first.
  for (int i = 0; i < int(styleList_.size()); ++i) {
    if (!styleList_[size_t(i)].italic && std::abs(styleList_[size_t(i)].weight - 400) <
                                             std::abs(styleList_[size_t(regular)].weight - 400)) {
      regular = i;
    }
  }
  styles_->setCurrentIndex(regular);
}

void FontPicker::setSelectedFont(const FontDescriptor& font) {
  quiet_ = true;
  const QSignalBlocker quietFamilies(families_);
  const QSignalBlocker quietSize(size_);
  int familyIndex = families_->findData(QString::fromStdString(font.family));
  // A family that is not listed is shown as the system font.
  if (familyIndex < 0) familyIndex = 0;
  if (familyIndex != families_->currentIndex() || styles_->count() == 0) {
    families_->setCurrentIndex(familyIndex);
    // With families_ blocked, its change handler does not run, so the styles are refilled here.
    fillStyles(families_->currentData().toString());
  }
  int best = 0;
  for (int i = 0; i < int(styleList_.size()); ++i) {
    const Style& s = styleList_[size_t(i)];
    const Style& b = styleList_[size_t(best)];
    // The wrong slant costs 1000, more than a weight gap between 100 and 900 can. Asked for 700
    // italic, a 400 italic (300) beats a 700 upright (1000).
    const int distance = std::abs(s.weight - font.weight) + (s.italic != font.italic ? 1000 : 0);
    const int bestDistance = std::abs(b.weight - font.weight) + (b.italic != font.italic ? 1000 : 0);
    if (distance < bestDistance) best = i;
  }
  {
    const QSignalBlocker quietStyles(styles_);
    styles_->setCurrentIndex(best);
  }
  // The box rounds to one decimal and holds the value within 1 to 288, so selectedFont() may
  // differ slightly from the font passed in.
  size_->setValue(font.pixelSize);
  quiet_ = false;
  QFont sample = sample_->font();
  if (!font.family.empty()) sample.setFamily(QString::fromStdString(font.family));
  // Only the sample is limited to 48 pixels, to keep the window small; a 72 pixel font still reads
  // 72 in the size box.
  sample.setPixelSize(std::clamp(int(font.pixelSize), 6, 48));
  sample.setWeight(QFont::Weight(std::clamp(font.weight, 100, 900)));
  sample.setItalic(font.italic);
  sample_->setFont(sample);
}

FontDescriptor FontPicker::selectedFont() const {
  FontDescriptor font;
  font.family = families_->currentData().toString().toStdString();
  font.pixelSize = size_->value();
  const int index = styles_->currentIndex();
  if (index >= 0 && index < int(styleList_.size())) {
    font.weight = styleList_[size_t(index)].weight;
    font.italic = styleList_[size_t(index)].italic;
  }
  return font;
}

bool FontPicker::chooseFamily(const QString& family) {
  // The system font's row has empty data, so it is found by its title instead.
  const int index = family == QLatin1String(kSystemFontTitle) ? 0 : families_->findData(family);
  if (index < 0) return false;
  // Choosing the current family again succeeds without an announcement, as the index does not
  // change.
  if (index == families_->currentIndex()) return true;
  families_->setCurrentIndex(index);
  return true;
}

bool FontPicker::chooseStyle(const QString& style) {
  // Looks only among the styles of the current family, so choose the family first.
  const int index = styles_->findText(style);
  if (index < 0) return false;
  styles_->setCurrentIndex(index);
  return true;
}

void FontPicker::chooseSize(double size) { size_->setValue(size); }

void FontPicker::announce() {
  if (quiet_) return;
  emit fontChanged(selectedFont());
}

void FontPicker::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit closed();
}

}  // namespace wrenloft::platform
