// The bars' and panes' button styles: colours per state and the glass button's size.

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "platform/ui/theme_colors.h"
#include "ui/button_styles.h"

namespace wrenloft {
namespace {

namespace tc = platform::ThemeColors;

// An application that already exists is reused, since Qt allows one per process. The argument
// count and array are static because QApplication keeps references to them for its whole life, and
// the instance is never deleted, so it outlasts every widget.
QApplication& application() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "wl_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

// The flag in braces belongs to the style (active for the icon button, compact for the glass one),
// while the argument of look() says whether the button is pressed. Each expected look lists
// foreground, background and border, with nullopt where nothing is drawn.
TEST(ButtonStylesTest, ColoursFollowActiveAndPressed) {
  const struct {
    const char* name;
    ButtonLook look;
    ButtonLook expected;
  } cases[] = {
      {"icon at rest: primary, no background", BottomBarIconButtonStyle{false}.look(false),
       {primaryLabelColor(), std::nullopt, std::nullopt}},
      {"icon pressed: accent on paper at 80 %", BottomBarIconButtonStyle{false}.look(true),
       {tc::accent(), tc::paper().withAlpha(0.8), std::nullopt}},
      {"icon active: accent on paper at 90 %", BottomBarIconButtonStyle{true}.look(false),
       {tc::accent(), tc::paper().withAlpha(0.9), std::nullopt}},
      {"icon active and pressed: active wins", BottomBarIconButtonStyle{true}.look(true),
       {tc::accent(), tc::paper().withAlpha(0.9), std::nullopt}},
      {"text pressed: accent on paper at 80 %", BottomBarTextButtonStyle{}.look(true),
       {tc::accent(), tc::paper().withAlpha(0.8), std::nullopt}},
      {"glass at rest: opaque paper with the hairline", WrenGlassButtonStyle{}.look(false),
       {primaryLabelColor(), tc::paper(), tc::hairline()}},
      {"glass pressed: paper at 75 %, the hairline stays", WrenGlassButtonStyle{true}.look(true),
       {tc::accent(), tc::paper().withAlpha(0.75), tc::hairline()}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.look, c.expected) << c.name;
  // The cases above compare colours that are not yet resolved; this one resolves the background
  // for dark mode. It shows that withAlpha() changes the alpha alone: the grey stays 24 of 255 in
  // each channel.
  EXPECT_EQ(BottomBarTextButtonStyle{}.look(true).background->resolved(true),
            (platform::Rgba{24 / 255.0, 24 / 255.0, 24 / 255.0, 0.8}))
      << "the dark paper grey at 80 %";
}

TEST(ButtonStylesTest, ACompactGlassButtonIsItsTextPlusTwentyByItsLinePlusTwelve) {
  application();
  QFont font;
  font.setPixelSize(12);
  font.setWeight(QFont::Medium);
  const QFontMetrics metrics(font);
  const QSize size = WrenGlassButtonStyle{true}.sizeFor("A+");
  EXPECT_EQ(size.width(), metrics.horizontalAdvance("A+") + 20);
  EXPECT_EQ(size.height(), metrics.height() + 12);

  // The widget must report the same size as the bare style, so a layout gives the button the room
  // its style counts on.
  StyledButton button(StyledButton::Kind::glass, "A+");
  button.setCompact(true);
  EXPECT_EQ(button.sizeHint(), size);

  const QString longTitle = "A long formatting title that must not be cut";
  StyledButton text(StyledButton::Kind::text, longTitle);
  EXPECT_EQ(text.sizeHint().width(), QFontMetrics(text.font()).horizontalAdvance(longTitle) + 14)
      << "a text button grows to fit its title";
  EXPECT_EQ(text.sizeHint().height(), 26);
}

}  // namespace
}  // namespace wrenloft
