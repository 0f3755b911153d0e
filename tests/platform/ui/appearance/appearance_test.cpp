/*
 * Tests how the writer's choice and the desktop's preference decide between the light and dark
 * look, with a scripted source in place of the desktop. Applying a look changes the style and
 * palette of the one QApplication, so the tests read results from that shared state as well as
 * from the Appearance object. A separate test covers decoding of the portal's answer, and the last
 * one renders widgets to images and measures their pixels in both looks.
 */
#include "platform/ui/appearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QApplication>
#include <QDBusVariant>
#include <QLineEdit>
#include <QImage>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>

#include "app/pixel_contrast.h"

namespace wrenloft::platform {
namespace {

// QApplication keeps references to argc and argv for its whole life, so they are static. The
// application is created once, unless one already exists, and is not deleted.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "wl_platform_ui_appearance_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}

// A desktop whose preference the test sets; none stands for a desktop without a portal.
class ScriptedColorScheme final : public ColorSchemeSource {
 public:
  std::optional<bool> prefersDark() override { return answer; }
  void change(bool dark) {
    // The answer is stored before the signal goes out, so a slot that calls prefersDark sees the
    // new value.
    answer = dark;
    emit preferenceChanged(dark);
  }
  std::optional<bool> answer;
};

// Reads the application's palette rather than the Appearance object, which shows that the look
// really was applied. Lightness runs from 0 to 255, so 128 is the middle.
bool paletteIsDark() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

TEST(AppearanceTest, ChoicesAndTheDesktopDecideTheLook) {
  ensureApplication();
  auto source = std::make_unique<ScriptedColorScheme>();
  // The raw pointer is taken before ownership moves into the Appearance; the test needs it to
  // script later changes.
  ScriptedColorScheme* desktop = source.get();
  Appearance appearance(std::move(source));
  int announcements = 0;
  QObject::connect(&appearance, &Appearance::darkChanged, [&](bool) { ++announcements; });

  appearance.apply(AppearancePreference::system);
  EXPECT_FALSE(appearance.isDark()) << "without a portal the look is light";
  const auto* look = qobject_cast<const QProxyStyle*>(QApplication::style());
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->baseStyle()->name().toLower(), "fusion");

  appearance.apply(AppearancePreference::dark);
  EXPECT_TRUE(appearance.isDark());
  EXPECT_TRUE(paletteIsDark());

  // The desktop's changes count only while the writer follows the system.
  desktop->change(false);
  EXPECT_TRUE(appearance.isDark());
  // The change ignored under the dark choice still counts here: the source now answers false, so
  // following the system turns the look light.
  appearance.apply(AppearancePreference::system);
  EXPECT_FALSE(appearance.isDark());
  desktop->change(true);
  EXPECT_TRUE(appearance.isDark());
  EXPECT_TRUE(paletteIsDark());

  appearance.apply(AppearancePreference::light);
  EXPECT_FALSE(appearance.isDark());
  EXPECT_FALSE(paletteIsDark());
  // The four are dark by choice, light on returning to the system, dark from the desktop and light
  // by choice. The first apply and the ignored desktop change leave the look as it was and
  // announce nothing.
  EXPECT_EQ(announcements, 4);
}

TEST(AppearanceTest, ThePortalAnswerMeansDarkOnlyForOne) {
  ensureApplication();
  // Nests the number in two D-Bus variants; the decoder must unwrap both, and also accept the bare
  // number tested below.
  const auto wrapped = [](uint scheme) {
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(scheme)))));
  };
  EXPECT_TRUE(PortalColorSchemeSource::isDarkColorScheme(wrapped(1)));
  EXPECT_FALSE(PortalColorSchemeSource::isDarkColorScheme(wrapped(2)));
  EXPECT_FALSE(PortalColorSchemeSource::isDarkColorScheme(wrapped(0)));
  EXPECT_TRUE(PortalColorSchemeSource::isDarkColorScheme(QVariant(1u)));
  EXPECT_FALSE(PortalColorSchemeSource::isDarkColorScheme(QVariant(QStringLiteral("dark"))));
}

// The colour most pixels of `area` have.
QColor commonest(const QImage& image, const QRect& area) {
  // The area must be non-empty and lie inside the image: with nothing counted, max_element returns
  // end(), which must not be dereferenced. QRect's bottom and right are inclusive, hence the <= in
  // the loops.
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  }
  return QColor(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
}

// Selected text in a field, and a disabled menu item: readable on the highlight, dimmed once
// (no second, etched copy of its text), in both looks.
TEST(AppearanceTest, SelectedFieldTextReadsAndDisabledMenuTextIsDimmedOnce) {
  ensureApplication();
  auto source = std::make_unique<ScriptedColorScheme>();
  Appearance appearance(std::move(source));
  for (AppearancePreference look : {AppearancePreference::light, AppearancePreference::dark}) {
    appearance.apply(look);
    const char* name = look == AppearancePreference::dark ? "dark" : "light";

    QLineEdit field(QStringLiteral("Selected words"));
    field.resize(240, 30);
    field.selectAll();
    const QImage fieldImage = field.grab().toImage();
    wrenloft::testing::keepPicture(fieldImage, QStringLiteral("field-selection-%1").arg(name));
    // Within the selected words, short of the field's margins.
    const QRect inside(8, 8, field.fontMetrics().horizontalAdvance(field.text()) - 8, field.height() - 16);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    // Letters cover fewer pixels than the background between them, so the commonest colour is the
    // one behind the text.
    EXPECT_EQ(commonest(fieldImage, inside).rgb(), highlight.rgb()) << name << ": the text lies on the highlight";
    EXPECT_GE(wrenloft::testing::strongestContrast(fieldImage, inside, highlight), 4.5) << name;

    QMenu menu;
    QAction* enabled = menu.addAction(QStringLiteral("Enabled Item"));
    QAction* disabled = menu.addAction(QStringLiteral("Disabled Item"));
    disabled->setEnabled(false);
    // The menu is not shown before it is grabbed, so it is polished by hand; the size hint then
    // reflects the applied style.
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    const QImage menuImage = menu.grab().toImage();
    wrenloft::testing::keepPicture(menuImage, QStringLiteral("disabled-menu-item-%1").arg(name));
    const QRect enabledRow = menu.actionGeometry(enabled), disabledRow = menu.actionGeometry(disabled);
    // The background is sampled from the drawn row rather than taken from the palette, because the
    // style may paint menus in another colour.
    const QColor paper = commonest(menuImage, disabledRow);
    const QColor dimmed = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const double dimmedContrast = wrenloft::testing::contrastRatio(dimmed, paper);
    const double shown = wrenloft::testing::strongestContrast(menuImage, disabledRow, paper);
    EXPECT_GT(shown, 1.5) << name << ": the disabled item is drawn";
    // The palette's disabled text colour sets the ceiling, with 5% of slack for rounding.
    EXPECT_LE(shown, dimmedContrast * 1.05) << name << ": nothing stands out more than the dimmed text";
    EXPECT_LT(shown, wrenloft::testing::strongestContrast(menuImage, enabledRow, paper)) << name;
    // An etched copy is lighter than the menu itself, even where the text is darker.
    const auto lightness = [](const QColor& c) { return c.lightnessF(); };
    for (int y = disabledRow.top(); y <= disabledRow.bottom(); ++y) {
      for (int x = disabledRow.left(); x <= disabledRow.right(); ++x) {
        const QColor pixel = menuImage.pixelColor(x, y);
        // Smoothed letter edges blend text and background, so their lightness falls between the
        // two. With a menu at 0.90 and text at 0.50, pixels from 0.48 to 0.92 pass, while an
        // etched highlight near 1.0 fails. The assertion ends the test at the first bad pixel
        // instead of reporting each one.
        const double low = std::min(lightness(paper), lightness(dimmed)), high = std::max(lightness(paper), lightness(dimmed));
        ASSERT_TRUE(lightness(pixel) >= low - 0.02 && lightness(pixel) <= high + 0.02)
            << name << ": a pixel outside the text's and menu's colours at " << x << "," << y;
      }
    }
  }
  // The palette belongs to the whole application, so the light look is put back for whatever runs
  // next.
  appearance.apply(AppearancePreference::light);
}

}  // namespace
}  // namespace wrenloft::platform
