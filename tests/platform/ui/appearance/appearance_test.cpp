#include "platform/ui/appearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusVariant>
#include <QStyle>

namespace wrenloft::platform {
namespace {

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
    answer = dark;
    emit preferenceChanged(dark);
  }
  std::optional<bool> answer;
};

bool paletteIsDark() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

TEST(AppearanceTest, ChoicesAndTheDesktopDecideTheLook) {
  ensureApplication();
  auto source = std::make_unique<ScriptedColorScheme>();
  ScriptedColorScheme* desktop = source.get();
  Appearance appearance(std::move(source));
  int announcements = 0;
  QObject::connect(&appearance, &Appearance::darkChanged, [&](bool) { ++announcements; });

  appearance.apply(AppearancePreference::system);
  EXPECT_FALSE(appearance.isDark()) << "without a portal the look is light";
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

  appearance.apply(AppearancePreference::dark);
  EXPECT_TRUE(appearance.isDark());
  EXPECT_TRUE(paletteIsDark());

  // The desktop's changes count only while the writer follows the system.
  desktop->change(false);
  EXPECT_TRUE(appearance.isDark());
  appearance.apply(AppearancePreference::system);
  EXPECT_FALSE(appearance.isDark());
  desktop->change(true);
  EXPECT_TRUE(appearance.isDark());
  EXPECT_TRUE(paletteIsDark());

  appearance.apply(AppearancePreference::light);
  EXPECT_FALSE(appearance.isDark());
  EXPECT_FALSE(paletteIsDark());
  EXPECT_EQ(announcements, 4);
}

TEST(AppearanceTest, ThePortalAnswerMeansDarkOnlyForOne) {
  ensureApplication();
  const auto wrapped = [](uint scheme) {
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(scheme)))));
  };
  EXPECT_TRUE(PortalColorSchemeSource::isDarkColorScheme(wrapped(1)));
  EXPECT_FALSE(PortalColorSchemeSource::isDarkColorScheme(wrapped(2)));
  EXPECT_FALSE(PortalColorSchemeSource::isDarkColorScheme(wrapped(0)));
  EXPECT_TRUE(PortalColorSchemeSource::isDarkColorScheme(QVariant(1u)));
  EXPECT_FALSE(PortalColorSchemeSource::isDarkColorScheme(QVariant(QStringLiteral("dark"))));
}

}  // namespace
}  // namespace wrenloft::platform
