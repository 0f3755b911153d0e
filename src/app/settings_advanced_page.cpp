// The Advanced page: the portable settings folder, and the editor background with its opacity,
// size and position.

#include <functional>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/settings_captions.h"
#include "app/settings_section.h"
#include "app/settings_view.h"
#include "platform/fs/file_path.h"
#include "platform/fs/file_system.h"
#include "platform/ui/kit/controls.h"
#include "platform/ui/plain_text.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using platform::Binding;
using platform::StepGrid;

QString qtext(const std::u16string& text) { return QString::fromStdU16String(text); }

// A one-line caption that shortens its text in the middle to the width the page gives it, so a
// long file name never widens the page past its controls.
class MiddleElidedCaption final : public QLabel {
 public:
  MiddleElidedCaption() {
    styleSettingsLabel(this, 12, QFont::Normal, true);
    // With Ignored the layout disregards the width hint and gives the caption whatever room there
    // is, so changing the file name does not move anything else.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // The full text is kept apart because the label's own text() may hold only the shortened form.
  // Callers should set the text here, since a plain setText would be overwritten at the next
  // resize.
  void setFullText(const QString& text) {
    full_ = text;
    setToolTip(platform::plainToolTip(text));
    elide();
  }
  const QString& fullText() const { return full_; }
  // Measures the full text rather than the shortened one on display, so the hint does not shrink
  // each time the caption is elided.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_), QLabel::sizeHint().height()}; }
  // A one-line QLabel would otherwise ask for its text's width as a minimum; 0 lets the page
  // become narrower than the name.
  QSize minimumSizeHint() const override { return {0, QLabel::sizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    elide();
  }

 private:
  // Starts from full_ every time, so letters come back when the caption widens. The setText call
  // cannot change the width it was computed from, because neither size hint's width depends on the
  // displayed text.
  void elide() { setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width())); }
  QString full_;
};

// A title and its value text over a slider and a stepper on the same setting and grid.
QWidget* sliderRow(SettingsContext& context, const char* title, StepGrid grid, StoreProperty<double>& property,
                   std::function<std::u16string(double)> valueText, const char* name) {
  auto* row = new QWidget;
  row->setObjectName(name);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->addWidget(settingsLabel(title, 13, QFont::DemiBold));
  header->addStretch(1);
  QLabel* value = settingsLabel({}, 12, QFont::DemiBold, true);
  // Each row uses this same name for its value label, so look it up beneath the row's own object
  // name.
  value->setObjectName("value");
  context.bridge.track(value, [value, &property, valueText] { value->setText(qtext(valueText(property.get()))); });
  header->addWidget(value);
  column->addLayout(header);
  auto* controls = new QHBoxLayout;
  controls->setSpacing(10);
  auto* slider = new platform::StepSlider(grid);
  slider->setAccessibleName(QString::fromUtf8(title));
  platform::bindGridValue(context.bridge, slider, Binding<double>::to(property));
  auto* stepper = new platform::Stepper(grid);
  stepper->setAccessibleName(QString::fromUtf8(title));
  platform::bindGridValue(context.bridge, stepper, Binding<double>::to(property));
  controls->addWidget(slider, 1);
  controls->addWidget(stepper);
  column->addLayout(controls);
  return row;
}

}  // namespace

// The handlers capture the store itself, not the context, so the store must outlive the page. Each
// connection has the page as its context object and ends when the page is destroyed.
QWidget* makeAdvancedSettingsPage(SettingsContext& context) {
  WrenloftStore& store = context.store;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  auto* portable = new SettingsSection("Portable Config");
  portable->add(settingsCaption("Export a manual Wrenloft Config folder for syncing settings between Linux machines. "
                                "Local saved copies and recovery files are not included."));
  QAbstractButton* exporting = settingsGlassButton("Export Settings...", page);
  QAbstractButton* importing = settingsGlassButton("Import Settings...", page);
  QObject::connect(exporting, &QAbstractButton::clicked, page, [&store] { store.exportPortableSettings(); });
  QObject::connect(importing, &QAbstractButton::clicked, page, [&store] { store.importPortableSettings(); });
  portable->addRow({exporting, importing});
  column->addWidget(portable);

  auto* background = new SettingsSection("Editor Background");
  QAbstractButton* choose = settingsGlassButton("Choose Background...", page);
  QAbstractButton* remove = settingsGlassButton("Remove", page);
  remove->setObjectName("removeBackground");
  QObject::connect(choose, &QAbstractButton::clicked, page, [&store] { store.chooseEditorBackground(); });
  QObject::connect(remove, &QAbstractButton::clicked, page, [&store] { store.removeEditorBackground(); });
  background->addRow({choose, remove});
  auto* fileName = new MiddleElidedCaption;
  fileName->setObjectName("backgroundFileName");
  // The file system is asked each time the page shows the path: a copy deleted behind the
  // application's back disables "Remove" while the caption still names it.
  context.bridge.track(fileName, [fileName, remove, &store] {
    const std::optional<std::string>& path = store.editorBackgroundImagePath.get();
    // Without a path there is nothing to remove, and the early return keeps the code below from
    // dereferencing an empty optional.
    if (!path) {
      fileName->setFullText("No editor background selected.");
      remove->setEnabled(false);
      return;
    }
    // Only the last part of the path is shown: "/home/pictures/forest.png" gives "forest.png",
    // which also becomes the tooltip.
    fileName->setFullText(QString::fromStdString(platform::lastPathComponent(*path)));
    remove->setEnabled(store.fileSystem().exists(*path));
  });
  background->add(fileName);
  // The formatter affects only the text above the controls. Slider and stepper stay bound to the
  // raw property, so opacity is stored on the 0 to 1 scale whatever the label reads.
  background->add(sliderRow(context, "Opacity", {0, 1, 0.05}, store.editorBackgroundOpacity, percentValueText,
                            "backgroundOpacity"));
  background->add(
      sliderRow(context, "Size", {0.1, 4, 0.05}, store.editorBackgroundScale, percentValueText, "backgroundScale"));
  background->add(sliderRow(context, "Horizontal Position", {-1000, 1000, 5}, store.editorBackgroundOffsetX,
                            pixelValueText, "backgroundOffsetX"));
  background->add(sliderRow(context, "Vertical Position", {-1000, 1000, 5}, store.editorBackgroundOffsetY,
                            pixelValueText, "backgroundOffsetY"));
  QAbstractButton* center = settingsGlassButton("Center", page);
  QObject::connect(center, &QAbstractButton::clicked, page, [&store] { store.centerEditorBackground(); });
  background->addRow({center}, 10, true);
  column->addWidget(background);
  return page;
}

}  // namespace wrenloft
