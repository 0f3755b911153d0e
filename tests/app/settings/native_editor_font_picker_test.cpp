// The font chooser as the settings sheet uses it: sizes clamped into the editor's range, faces
// stored as presets or PostScript names, and letting go when the sheet's controls take over.

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/native_editor_font_picker.h"
#include "app/settings_view.h"
#include "settings_test_support.h"

namespace wrenloft {
namespace {

class FontPickerTest : public testing::SettingsFixture {
 protected:
  SettingsView* openPicker() {
    SettingsView* view = showInSheet(new SettingsView(store(), {&dialogs}));
    view->fontPicker().present(store());
    settle();
    return view;
  }
};

TEST_F(FontPickerTest, SizesAreClampedAndTheChooserShowsWhatWasStored) {
  SettingsView* view = openPicker();
  NativeEditorFontPicker& picker = view->fontPicker();
  ASSERT_TRUE(picker.isPresented());
  EXPECT_FALSE(view->doneButton()->isDefault()) << "Return belongs to the chooser";
  struct Case {
    double chosen;
    double stored;
  };
  for (const Case& c : {Case{96, 72}, Case{8, 12}, Case{std::numeric_limits<double>::quiet_NaN(), 12}}) {
    platform::FontDescriptor font = picker.chooser()->selectedFont();
    font.pixelSize = c.chosen;
    picker.changeFont(font);
    EXPECT_EQ(store().editorFontSize.peek(), c.stored) << c.chosen;
    EXPECT_EQ(picker.chooser()->sizeBox()->value(), c.stored);
  }
  // A size changed elsewhere reaches the open chooser.
  store().editorFontSize.set(30);
  settle();
  EXPECT_EQ(picker.chooser()->sizeBox()->value(), 30);
}

TEST_F(FontPickerTest, APresetsFaceStoresThePresetAndAnotherFaceItsPostScriptName) {
  SettingsView* view = openPicker();
  platform::FontPicker* chooser = view->fontPicker().chooser();
  // Under the test fonts Charter resolves to DejaVu Serif.
  ASSERT_TRUE(chooser->chooseFamily("DejaVu Serif"));
  EXPECT_EQ(store().editorFontChoice.peek().text(), u"charter");
  ASSERT_TRUE(chooser->chooseFamily("DejaVu Sans"));
  ASSERT_TRUE(chooser->chooseStyle("Bold"));
  EXPECT_EQ(store().editorFontChoice.peek().text(), u"custom:DejaVuSans-Bold");
  ASSERT_TRUE(chooser->chooseFamily(platform::FontPicker::kSystemFontTitle));
  EXPECT_EQ(store().editorFontChoice.peek().text(), u"newYork");
}

TEST_F(FontPickerTest, TheChooserClosesWhenTheSheetTakesFocusOrGoes) {
  SettingsView* view = openPicker();
  NativeEditorFontPicker& picker = view->fontPicker();
  picker.present(store());
  EXPECT_TRUE(picker.isPresented());
  EXPECT_EQ(sheet->findChildren<platform::FontPicker*>().size(), 1u) << "a second press gives one presentation";

  QApplication::setActiveWindow(sheet.get());
  view->pageContent()->findChild<QWidget*>("editorFontSize")->setFocus();
  settle();
  EXPECT_FALSE(picker.isPresented());
  EXPECT_FALSE(picker.chooser()->isVisible());
  EXPECT_TRUE(view->doneButton()->isDefault()) << "Done takes Return again";

  // Closing the chooser's own window lets go too.
  picker.present(store());
  picker.chooser()->close();
  EXPECT_FALSE(picker.isPresented());

  picker.present(store());
  QPointer<platform::FontPicker> chooser = picker.chooser();
  sheet.reset();  // the sheet goes
  EXPECT_TRUE(chooser.isNull() || !chooser->isVisible());
  store().editorFontSize.set(40);  // nothing is left to follow it
  settle();
}

}  // namespace
}  // namespace wrenloft
