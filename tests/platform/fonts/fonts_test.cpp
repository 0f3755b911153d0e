/*
 * Checks font lookup against the DejaVu fonts the test run is set up with: families by name, faces
 * by PostScript name, the face a descriptor is drawn with, metrics and widths, and fonts
 * registered from a resource folder. A FontResolver is built on a FontCatalog, which must outlive
 * it here, and both answer with empty optionals instead of substitutes. Tests that measure text,
 * register fonts or ask which face is drawn first call app(), so that Qt's GUI application exists.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_metrics.h"
#include "platform/fonts/font_resolver.h"
#include "platform/fonts/process_fonts.h"

namespace wrenloft::platform {
namespace {

// Built on the first call and shared by later ones. QGuiApplication keeps references to argc and
// argv, so these are static too, and the instance is never deleted, which keeps its destructor out
// of static teardown.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "wl_platform_fonts_tests";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QGuiApplication(argc, argv);
  return *instance;
}

// Family names match whole and without regard to case: "dejavu sans mono" is found, while the bare
// prefix "DejaVu" is not.
TEST(FontCatalogTest, KnowsExactFamiliesWithoutSubstitution) {
  FontCatalog catalog;
  EXPECT_TRUE(catalog.hasFamily("DejaVu Serif"));
  EXPECT_TRUE(catalog.hasFamily("dejavu sans mono"));
  EXPECT_FALSE(catalog.hasFamily("DejaVu"));
  EXPECT_FALSE(catalog.hasFamily("Palatino"));
  EXPECT_EQ(catalog.firstInstalledFamily({"TeX Gyre Pagella Nowhere", "DejaVu Serif"}), "DejaVu Serif");
  EXPECT_EQ(catalog.firstInstalledFamily({"Nowhere"}), std::nullopt);
}

TEST(FontCatalogTest, ResolvesPostScriptNamesAndRealBoldFaces) {
  FontCatalog catalog;
  FontResolver resolver(catalog);
  std::optional<FontDescriptor> bold = resolver.fontForPostScriptName("DejaVuSerif-Bold", 15);
  ASSERT_TRUE(bold.has_value());
  EXPECT_EQ(bold->family, "DejaVu Serif");
  EXPECT_TRUE(bold->isBold());
  // The same face under its spaced full name is refused, since only the PostScript spelling
  // counts.
  EXPECT_FALSE(resolver.fontForPostScriptName("DejaVu Serif Bold", 15).has_value());
  EXPECT_TRUE(resolver.hasFace(resolver.withBold(FontDescriptor{"DejaVu Sans", 12})));
  // The test fonts have no italic DejaVu Sans: asking for one is a synthesised face.
  EXPECT_FALSE(resolver.hasFace(resolver.withItalic(FontDescriptor{"DejaVu Sans", 12})));
  EXPECT_EQ(FontResolver::displayName(resolver.systemFont(13)), "System Font");
}

TEST(FontCatalogTest, FacesKnowTheirSpacingAndTheFaceAFontIsDrawnWith) {
  app();
  FontCatalog catalog;
  for (const FontFace& face : catalog.faces("DejaVu Sans Mono")) EXPECT_TRUE(face.mono) << face.postScriptName;
  for (const FontFace& face : catalog.faces("DejaVu Sans")) EXPECT_FALSE(face.mono) << face.postScriptName;
  struct Case {
    FontDescriptor font;
    std::string postScriptName;
  };
  // An empty family stands for the system font, and fixedPitch moves the choice from the
  // sans-serif to the monospaced one.
  FontDescriptor monospaced{"", 13};
  monospaced.fixedPitch = true;
  const Case cases[] = {
      {FontDescriptor{"DejaVu Sans", 13, 700}, "DejaVuSans-Bold"},
      {FontDescriptor{"DejaVu Sans", 13, 400}, "DejaVuSans"},
      // The system fonts are the test configuration's sans-serif and monospace.
      {FontDescriptor{"", 13}, "DejaVuSans"},
      {monospaced, "DejaVuSansMono"},
  };
  for (const Case& c : cases) {
    const std::optional<FontFace> face = drawnFace(c.font, catalog);
    // Stops the test before the dereference below when no face was found.
    ASSERT_TRUE(face.has_value()) << c.postScriptName;
    EXPECT_EQ(face->postScriptName, c.postScriptName);
  }
}

TEST(FontResolverTest, NamesAreFamiliesOrPostScriptNamesAndNeverSubstitutes) {
  FontCatalog catalog;
  FontResolver resolver(catalog);
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> family;
  };
  const std::vector<Case> cases = {
      {{"Charter", "Charter-Roman", "Charis SIL", "DejaVu Serif"}, "DejaVu Serif"},
      {{"Palatino-Roman"}, std::nullopt},
      {{"DejaVuSansMono"}, "DejaVu Sans Mono"},
      {{"Nowhere", "dejavu sans"}, "DejaVu Sans"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<FontDescriptor> font = resolver.firstNamed(c.names, 16);
    // Comparing optionals covers a missing font and a wrong family in one check.
    EXPECT_EQ(font ? std::optional<std::string>(font->family) : std::nullopt, c.family);
    if (font) {
      EXPECT_DOUBLE_EQ(font->pixelSize, 16);
    }
  }
  EXPECT_EQ(resolver.postScriptName(FontDescriptor{"DejaVu Serif", 12}), "DejaVuSerif");
  EXPECT_EQ(resolver.postScriptName(FontDescriptor{"DejaVu Serif", 12, 700}), "DejaVuSerif-Bold");
  // A system font has no PostScript name of its own, although drawnFace can still tell which face
  // it is drawn with.
  EXPECT_EQ(resolver.postScriptName(resolver.systemFont(12)), std::nullopt);
}

TEST(FontMetricsTest, DescenderIsNegativeAndLineHeightAddsUp) {
  app();
  FontMetrics m = fontMetrics(FontDescriptor{"DejaVu Sans", 20});
  EXPECT_GT(m.ascender, 0);
  EXPECT_LT(m.descender, 0);
  // The descender is negative, so subtracting it adds to the height: 18, -5 and 0 would give 23.
  EXPECT_DOUBLE_EQ(m.lineHeight(), m.ascender - m.descender + m.leading);
  double one = stringWidth(FontDescriptor{"DejaVu Sans Mono", 20}, u"a");
  EXPECT_NEAR(stringWidth(FontDescriptor{"DejaVu Sans Mono", 20}, u"aaaa"), 4 * one, 0.01);
}

TEST(ProcessFontsTest, RegistersTheResourceFontsWhenPresent) {
  app();
  const char* dir = std::getenv("WRENLOFT_RESOURCES_DIR");
  if (!dir) GTEST_SKIP() << "no resource folder in this environment";
  int n = registerResourceFonts(dir);
  EXPECT_EQ(n, 4);
  // A catalog made after the registration sees the new family.
  EXPECT_TRUE(FontCatalog().hasFamily("OpenDyslexic"));
  EXPECT_EQ(registerResourceFonts(nullptr), 0);
}

}  // namespace
}  // namespace wrenloft::platform
