// The review look's colours and controls: the glass card's tint by intensity, the backdrop by
// scheme, the type icon's glyph, the action button's fills, the tab bar and the segmented control.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QPaintEngine>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/ui/theme_colors.h"
#include "platform/ui/testing/shown_text.h"
#include "review/ui/review_card.h"
#include "review/ui/review_controls.h"
#include "review/ui/review_look.h"
#include "review/ui/review_path_card.h"
#include "review/ui/review_ui_test_support.h"
#include "review/ui/writing_review_breadcrumb.h"

namespace wrenloft::testing {
namespace {

namespace tc = platform::ThemeColors;

TEST(ReviewLookTest, AGlassCardCarriesItsTintOnlyAsFarAsItsIntensity) {
  struct Case {
    double intensity;
    bool dark;
    double fill;
    double stroke;
  };
  const Case cases[] = {
      {0, false, 0, 0}, {0, true, 0, 0}, {1, false, 0.075, 0.105}, {1, true, 0.055, 0.105}, {0.58, false, 0.0435, 0.0609},
  };
  for (const Case& c : cases) {
    const GlassCardLook look = glassCardLook(tc::reviewSlate(), c.intensity, c.dark);
    // The tolerance of 0.004 is about one step of an 8-bit alpha channel (1/255), so rounding in
    // the colour does not fail the check.
    EXPECT_NEAR(look.fill[1].alphaF(), c.fill, 0.004) << c.intensity << " dark " << c.dark;
    EXPECT_NEAR(look.stroke[1].alphaF(), c.stroke, 0.004) << c.intensity << " dark " << c.dark;
    EXPECT_NEAR(look.fill[0].alphaF(), c.dark ? 0.035 : 0.42, 0.004) << "the white stop follows the scheme alone";
  }
}

TEST(ReviewLookTest, TheBackdropSwitchesItsGradientsAndBlendWithTheSchemeButKeepsItsMaterial) {
  const FrostedBackdropLook light = frostedBackdropLook(false);
  const FrostedBackdropLook dark = frostedBackdropLook(true);
  EXPECT_EQ(light.glowBlend, QPainter::CompositionMode_SoftLight);
  EXPECT_EQ(dark.glowBlend, QPainter::CompositionMode_Screen);
  EXPECT_NEAR(light.linear[0].alphaF(), 0.58, 0.004);
  EXPECT_NEAR(dark.linear[2].alphaF(), 0.16, 0.004);
  // The last stop of the glow is fully transparent, so the glow fades out with no visible edge.
  EXPECT_EQ(dark.glow[2].alpha(), 0);
  // The material must be opaque in both schemes, since nothing is meant to show through the
  // backdrop from behind the pane.
  EXPECT_EQ(light.material.alpha(), 255);
  EXPECT_EQ(dark.material.alpha(), 255);
}

TEST(ReviewLookTest, TypeIconGlyphAndActionButtonFillsFollowTheirParameters) {
  // The glyph does not grow in proportion to its box: it steps from 8 to 9 between 16 and 17 and
  // is still 9 at 22.
  EXPECT_EQ(cardTypeIconGlyphSize(16), 8);
  EXPECT_EQ(cardTypeIconGlyphSize(17), 9);
  EXPECT_EQ(cardTypeIconGlyphSize(22), 9);
  struct Case {
    bool primary;
    bool pressed;
    double fill;
  };
  // Pressing moves the two kinds in opposite directions: a primary button gets lighter, 0.82 to
  // 0.68, and a plain one gets stronger, 0.07 to 0.12.
  for (const Case& c : {Case{true, false, 0.82}, Case{true, true, 0.68}, Case{false, false, 0.07}, Case{false, true, 0.12}}) {
    const WritingReviewActionButtonStyle style{c.primary, tc::reviewGreen()};
    EXPECT_DOUBLE_EQ(style.fillOpacity(c.pressed), c.fill) << c.primary << c.pressed;
    EXPECT_NEAR(style.fill(c.pressed, false).alphaF(), c.fill, 0.004);
  }
  EXPECT_EQ(WritingReviewActionButtonStyle({true, tc::accent()}).foreground(true), QColor(Qt::white));

  // Drawn, a button is its tint at the fill opacity over its shadow, and lets the card show
  // through: nothing opaque lies under the tint.
  reviewTestApplication();
  for (const bool primary : {false, true}) {
    const WritingReviewActionButtonStyle style{primary, tc::reviewSlate()};
    WritingReviewActionButton button(QStringLiteral("Copy"), style);
    button.resize(button.sizeHint());
    QImage drawn(button.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Empty render flags leave out the window background and child widgets, so the image holds
    // what the button itself paints over transparency. With the default flags the background would
    // be filled in and the see-through check would mean nothing.
    button.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    // A single pixel with the same layers, painted in the same image format, gives the expected
    // colour. The rounding of premultiplied colours is then alike on both sides, and a difference
    // of one step is enough as tolerance.
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
      // The inner block ends the painter before the pixel is read, because an image should not be
      // read while a painter is still active on it.
      QPainter painter(&expected);
      painter.fillRect(QRect(0, 0, 1, 1), style.shadow(false));
      painter.fillRect(QRect(0, 0, 1, 1), style.fill(false, false));
    }
    // Sampled four pixels in at half height, a spot away from the rounded corners and left of the
    // centred title, where just the shadow and the fill contribute.
    const QColor shown = drawn.pixelColor(4, button.height() / 2);
    const QColor want = expected.pixelColor(0, 0);
    EXPECT_NEAR(shown.alpha(), want.alpha(), 1) << primary;
    EXPECT_NEAR(shown.red(), want.red(), 1) << primary;
    EXPECT_NEAR(shown.blue(), want.blue(), 1) << primary;
  }
}

// A badge needs a count above zero: a missing entry, 0 and -1 all give none. The selection may
// name a tool the bar does not list, in which case no tab is selected and nothing fails.
TEST(ReviewLookTest, TheTabBarBadgesCountsAboveZeroAndSelectsOnlyAListedTool) {
  const std::map<WritingReviewTool, std::int64_t> counts{
      {WritingReviewTool::punctuation, 0}, {WritingReviewTool::fix, -1}, {WritingReviewTool::repeats, 12}};
  struct Case {
    WritingReviewTool tool;
    std::optional<QString> badge;
  };
  const Case cases[] = {{WritingReviewTool::lineEdit, std::nullopt},
                        {WritingReviewTool::punctuation, std::nullopt},
                        {WritingReviewTool::fix, std::nullopt},
                        {WritingReviewTool::repeats, QStringLiteral("12")}};
  for (const Case& c : cases) EXPECT_EQ(writingReviewTabBadge(counts, c.tool), c.badge) << int(c.tool);

  reviewTestApplication();
  std::vector<WritingReviewTool> chosen;
  WritingReviewToolTabBar bar({WritingReviewTool::repeats}, [&](WritingReviewTool tool) { chosen.push_back(tool); });
  bar.resize(300, 45);
  bar.setActionableCounts(counts);
  bar.setSelection(WritingReviewTool::fix);
  ASSERT_EQ(bar.tabs().size(), 1u);
  EXPECT_FALSE(bar.tabs()[0]->isSelected()) << "a selection outside the tabs selects none";
  EXPECT_EQ(bar.tabs()[0]->badge(), QStringLiteral("12"));
  bar.setSelection(WritingReviewTool::repeats);
  EXPECT_TRUE(bar.tabs()[0]->isSelected());
  // Clicking the tab that is already selected still calls back, so the owner can react to a
  // repeated choice. Code in the callback has to cope with a tool that has not changed.
  bar.tabs()[0]->click();
  EXPECT_EQ(chosen, std::vector<WritingReviewTool>{WritingReviewTool::repeats}) << "the selected tab reports again";

  // An empty bar is valid, even with no callback. Its smallest height is then the padding above
  // and below plus the room for the shadow.
  WritingReviewToolTabBar empty({}, {});
  EXPECT_EQ(empty.tabs().size(), 0u);
  EXPECT_EQ(empty.minimumSizeHint().height(),
            2 * WritingReviewToolTabBar::kPlatePadding + WritingReviewToolTabBar::kShadowOffset);
}

// Selection lives with the caller: the control reads it through one function and writes it through
// another. Clicking the segment already chosen is written too, hence "natural" first and then
// "voice" in the log.
TEST(ReviewLookTest, TheSegmentedControlReportsEveryClickAndShrinksLongTitlesNoFurtherThanFourFifths) {
  reviewTestApplication();
  enum class Mode { strict, natural, voice };
  // The selection's functions capture this variable and the log by reference, so both are declared
  // before the control and outlive it.
  Mode current = Mode::natural;
  std::vector<Mode> writes;
  WritingReviewSegmentSelection<Mode> selection{{Mode::strict, Mode::natural, Mode::voice},
                                                [&] { return current; },
                                                [&](Mode mode) {
                                                  writes.push_back(mode);
                                                  current = mode;
                                                }};
  // The factory returns a raw pointer and gets no parent here, so the unique_ptr is the sole
  // owner.
  std::unique_ptr<WritingReviewSegmentedControl> control(makeWritingReviewSegmentedControl<Mode>(
      selection,
      [](const Mode& mode) {
        // Two modes share the title "Strict" on purpose, so the control has to tell its segments
        // apart by position and not by text.
        return mode == Mode::voice ? QStringLiteral("Voice preservation with a very long title") : QStringLiteral("Strict");
      },
      true, nullptr));
  control->resize(240, 30);
  control->show();
  ASSERT_EQ(control->segments().size(), 3u);
  EXPECT_TRUE(control->segments()[1]->isSelected());
  control->segments()[1]->click();
  control->segments()[2]->click();
  // The clicks changed the caller's variable. The refresh makes the control read it again before
  // the selected segment is checked.
  control->refresh();
  EXPECT_EQ(writes, (std::vector<Mode>{Mode::natural, Mode::voice}));
  EXPECT_TRUE(control->segments()[2]->isSelected());
  EXPECT_FALSE(control->segments()[1]->isSelected());
  EXPECT_DOUBLE_EQ(control->segments()[0]->fittedFontSize(), 12);
  // Shrinking stops at 0.82 of the normal size, here 12 × 0.82 = 9.84. A title still too wide at
  // that size is cut, not made smaller, while the short titles stay at 12.
  EXPECT_NEAR(control->segments()[2]->fittedFontSize(), 12 * 0.82, 1e-9) << "a long title shrinks, then is cut";
}

// The tab bar, the segmented control and the breadcrumb lay their gradient behind the thin
// material: a pixel just inside the plate's leading edge is the material over the first stop.
TEST(ReviewLookTest, ThePlatesDrawTheirGradientBehindTheThinMaterial) {
  reviewTestApplication();
  // Draws just the widget's own painting onto a transparent image and returns one pixel. The empty
  // flags keep out the window background and the children, which would otherwise cover the layers
  // being compared.
  const auto drawn = [](QWidget& widget, QPoint at) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.pixelColor(at);
  };
  // Rebuilds the expected pixel in drawing order, with shadow, then gradient, then material on
  // top. The layers are translucent, so swapping the last two would give a different colour, and
  // that is how the test detects the order.
  const auto materialOver = [](QColor shadow, QColor gradient, QColor material) {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1, 1), shadow);
    painter.fillRect(QRect(0, 0, 1, 1), gradient);
    painter.fillRect(QRect(0, 0, 1, 1), material);
    // The painter is still in scope at the return, so it is ended by hand before the image is
    // read.
    painter.end();
    return image.pixelColor(0, 0);
  };
  for (const bool dark : {false, true}) {
    // The bar, like the segmented control below, has no entries, so nothing is drawn over the
    // plate at the sampled point. At 900 pixels wide, the gradient has barely moved from its first
    // stop six pixels in, so that stop's colour can be expected directly.
    WritingReviewToolTabBar bar({}, {});
    bar.resize(900, 40);
    bar.setDarkAppearance(dark);
    WritingReviewSegmentedControl segments({}, true, {}, {});
    segments.resize(900, 40);
    segments.setDarkAppearance(dark);
    WritingReviewBreadcrumb crumb;
    crumb.resize(900, 32);
    crumb.setDarkAppearance(dark);
    // For each plate the case gives a point just inside the leading edge and the two colours
    // expected under the material. The tab bar uses the same pair in both schemes, the segmented
    // control changes both, and the breadcrumb has no shadow, which is given as transparent.
    struct Case {
      const char* name;
      QWidget* widget;
      QPoint at;
      QColor shadow;  // the drop shadow one pixel down, behind everything
      QColor firstStop;
    };
    const Case cases[] = {
        {"tab bar", &bar, {6, 6}, reviewColor(tc::accent(), 0.025, false), reviewWhite(0.42)},
        {"segmented control", &segments, {6, 6}, reviewColor(tc::accent(), dark ? 0.018 : 0.03, dark),
         reviewWhite(dark ? 0.035 : 0.46)},
        {"breadcrumb", &crumb, {4, 16}, Qt::transparent, reviewWhite(dark ? 0.025 : 0.38)},
    };
    // The tab bar's shadow lies two pixels below its plate.
    EXPECT_GT(drawn(bar, {450, 36}).alpha(), 100) << "plate";
    // Row 38 of the 40 lies under the plate's lower edge, where a shadow of opacity 0.025 has an
    // alpha of about 6. The limits of 0 and 12 therefore accept the shadow but not the plate, and
    // fail if the shadow is missing.
    EXPECT_LT(drawn(bar, {450, 38}).alpha(), 12) << "shadow alone";
    EXPECT_GT(drawn(bar, {450, 38}).alpha(), 0) << "shadow alone";
    for (const Case& c : cases) {
      const QColor shown = drawn(*c.widget, c.at);
      const QColor expected = materialOver(c.shadow, c.firstStop, thinMaterial(dark));
      // All four channels are compared, alpha included, because a missing translucent layer may
      // barely change the colour while it clearly changes the alpha.
      for (const auto& [got, want] : {std::pair{shown.red(), expected.red()}, std::pair{shown.green(), expected.green()},
                                      std::pair{shown.blue(), expected.blue()}, std::pair{shown.alpha(), expected.alpha()}}) {
        EXPECT_NEAR(got, want, 1) << c.name << (dark ? " dark " : " light ") << shown.name(QColor::HexArgb).toStdString()
                                  << " want " << expected.name(QColor::HexArgb).toStdString();
      }
    }
  }
}

// The text is read as Markdown headings and the nearest one at or above the location wins. In the
// chapter text, location 9 falls inside "text", after "# Book" and before the second heading, so
// "Book" is shown. One to six hashes and a following space are needed, and spaces around the
// heading are trimmed.
TEST(ReviewLookTest, TheBreadcrumbNamesTheHeadingAboveTheCaret) {
  struct Case {
    const char* name;
    std::u16string text;
    std::int64_t location;
    QString shown;
  };
  const std::u16string chapter = u"# Book\n\ntext\n\n## Chapter Seven\n\nThe ferry left.";
  const Case cases[] = {
      {"empty text", u"", 0, QStringLiteral("No heading above cursor")},
      {"caret above the first heading", u"intro\n# Later", 2, QStringLiteral("No heading above cursor")},
      {"nearest heading wins", chapter, std::int64_t(chapter.size()), QStringLiteral("Chapter Seven")},
      {"caret between headings", chapter, 9, QStringLiteral("Book")},
      {"seven hashes or none after a hash is no heading", u"####### x\n#tag\ntext", 14,
       QStringLiteral("No heading above cursor")},
      {"a location past the end is clamped", u"  ## Indented  \nx", 500, QStringLiteral("Indented")},
  };
  for (const Case& c : cases) EXPECT_EQ(writingReviewBreadcrumbText(c.text, c.location), c.shown) << c.name;
}

// Text from the manuscript may look like markup. Labels must be set to plain text, and the tooltip
// has to be prepared so that Qt shows the tags instead of interpreting them.
TEST(ReviewLookTest, OutsideTextShowsLiterallyInLabelsAndHelp) {
  reviewTestApplication();
  const QString markup = QStringLiteral("<b>x</b><img src=\"file:///etc/hostname\">");
  WritingReviewBreadcrumb crumb;
  crumb.resize(300, 32);
  crumb.setContent(markup, std::nullopt, tc::reviewSlate());
  EXPECT_EQ(crumb.textLabel()->textFormat(), Qt::PlainText);
  // The label may shorten what it displays, so the complete text is read through fullText to check
  // that nothing was changed or dropped.
  EXPECT_EQ(crumb.textLabel()->fullText(), markup);
  EXPECT_EQ(platform::testing::shownToolTip(crumb.toolTip()), markup) << "tooltips guess rich text";
  // An ampersand has to survive the preparation of the tooltip as well and must not come out as an
  // entity.
  crumb.setContent(QStringLiteral("Q&A"), std::nullopt, tc::reviewSlate());
  EXPECT_EQ(platform::testing::shownToolTip(crumb.toolTip()), "Q&A") << "an entity is no tag either";
  ReviewLabel label(markup, reviewFont(11), ReviewLabel::Tone::secondary);
  // Wrapping is switched on before the checks, so they also show that it leaves the text and its
  // plain format alone.
  label.setWrapping(2);
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), markup);
}

// The pieces side by side in both schemes, for a person to look at.
TEST(ReviewLookTest, ThePiecesDrawInBothSchemes) {
  reviewTestApplication();
  for (const bool dark : {false, true}) {
    struct Board final : QWidget {
      // A local class cannot use the enclosing function's variables, so the board has its own copy
      // of the flag, set before it is shown.
      bool dark = false;
      void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintFrostedBackdrop(painter, QRectF(rect()), dark);
        // Two cards are painted side by side at intensities 0.92 and 0, so the picture shows a
        // tinted card next to an untinted one.
        paintGlassCard(painter, QRectF(14, 300, 150, 60), tc::reviewSlate(), 0.92, dark);
        paintCardAccent(painter, QRectF(14, 300, 150, 60), tc::reviewSlate(), 3, dark);
        paintGlassCard(painter, QRectF(180, 300, 150, 60), tc::reviewPurple(), 0, dark);
        paintCardTypeIcon(painter, QRectF(24, 316, 22, 22), "arrow.triangle.2.circlepath", tc::reviewSlate(), dark);
      }
    } board;
    board.dark = dark;
    board.resize(360, 380);
    auto* column = new QVBoxLayout(&board);
    // The bottom margin of 100 ends the column at 280 in a board 380 high, which keeps the widgets
    // clear of the cards painted from 300 down.
    column->setContentsMargins(14, 14, 14, 100);
    // The board is the parent of the widgets made here, so they are destroyed with it at the end
    // of each pass and need no delete.
    auto* bar = new WritingReviewToolTabBar({WritingReviewTool::repeats, WritingReviewTool::punctuation}, {}, &board);
    bar->setSelection(WritingReviewTool::repeats);
    bar->setActionableCounts({{WritingReviewTool::repeats, 12}});
    column->addWidget(bar);
    auto* crumb = new WritingReviewBreadcrumb(&board);
    crumb->setContent(QStringLiteral("Chapter Seven"), QStringLiteral("Checking..."), tc::reviewPurple());
    column->addWidget(crumb);
    QStringList titles{QStringLiteral("Strict"), QStringLiteral("Natural"), QStringLiteral("Voice")};
    column->addWidget(new WritingReviewSegmentedControl(titles, true, [](int i) { return i == 1; }, {}, &board));
    // This layout starts without an owner and gets one when it is added to the column below.
    auto* buttons = new QHBoxLayout();
    auto* copy = new WritingReviewActionButton(QStringLiteral("Copy"), {false, tc::reviewSlate()}, &board);
    copy->setSymbol("doc.on.doc");
    buttons->addWidget(copy);
    buttons->addWidget(new WritingReviewActionButton(QStringLiteral("Apply"), {true, tc::accent()}, &board));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    // Applied after all the widgets have been added, so each of them exists when the scheme is
    // passed down, and before the board is shown.
    followDarkAppearanceBelow(&board, dark);
    board.show();
    // The check is that the pictures can be saved; no pixels are compared, so a change in looks
    // has to be judged by eye.
    EXPECT_TRUE(saveScreenshot(board, dark ? "review-look-dark" : "review-look-light"));
  }
}

// The mode picker over the pane's backdrop, as a pane shows it.
struct PickerBoard final : QWidget {
  bool dark = false;
  // Owned by the board through Qt's parent link; the pointer is just for the tests to reach the
  // picker and its parts.
  WritingReviewModePicker* picker = nullptr;
  // Ten pixels of margin on each side make the board 20 wider than the picker, a figure the narrow
  // pane test adds back when it works out its widths. The scheme is passed down last, once the
  // picker exists.
  explicit PickerBoard(bool isDark) : dark(isDark) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    picker = new WritingReviewModePicker(WritingReviewMode::voicePreservation, {}, this);
    column->addWidget(picker);
    column->addStretch(1);
    followDarkAppearanceBelow(this, dark);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintFrostedBackdrop(painter, QRectF(rect()), dark);
  }
};

// The accent is found by measurement, since the exact pixels of a drawn symbol depend on
// antialiasing. The test looks for the pixel that differs most from the plate and checks its hue
// by comparing channels.
TEST(ReviewLookTest, TheModePickerDrawsItsAccentInSageWithTheLooksFills) {
  reviewTestApplication();
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    PickerBoard board(dark);
    board.resize(320, 110);
    board.show();
    EXPECT_DOUBLE_EQ(board.picker->symbolPlate()->fillOpacity(), dark ? 0.07 : 0.055);
    EXPECT_DOUBLE_EQ(board.picker->chip()->fillOpacity(), dark ? 0.07 : 0.055);
    // The symbol's strongest pixel is the sage accent (green above red and blue), not the grey of
    // the primary text colour.
    const QImage plate = board.picker->symbolPlate()->grab().toImage();
    // A pixel near the left edge at half height serves as the plate's own colour, on the
    // expectation that the symbol does not reach that far.
    const QColor ground = plate.pixelColor(1, plate.height() / 2);
    QColor strongest = ground;
    int farthest = 0;
    for (int y = 0; y < plate.height(); ++y) {
      for (int x = 0; x < plate.width(); ++x) {
        const QColor c = plate.pixelColor(x, y);
        // The distance is the sum of the differences in red, green and blue. Blended edge pixels
        // lie between ground and accent, so the farthest pixel is the one closest to the pure
        // symbol colour.
        const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                             std::abs(c.blue() - ground.blue());
        if (distance > farthest) farthest = distance, strongest = c;
      }
    }
    // Without a drawn symbol the strongest pixel would be the ground itself and the comparisons
    // below would say nothing, so the test stops here.
    ASSERT_GT(farthest, 60) << "the symbol was drawn";
    // A grey has nearly equal channels and fails these margins, which is what tells the sage
    // accent from the primary text colour.
    EXPECT_GT(strongest.green(), strongest.red() + 20);
    EXPECT_GT(strongest.green(), strongest.blue() + 5);
    EXPECT_TRUE(saveScreenshot(board, dark ? "review-mode-picker-dark" : "review-mode-picker-light"));
  }
}

// A paint device that keeps, in order, what is painted on it: "gradient" and "fill <colour>" for
// filled paths, "outline" for stroked ones.
class PaintRecorder final : public QPaintDevice {
 public:
  explicit PaintRecorder(QSize size) : size_(size) {}
  // The override is const but has to return a pointer that can be written through, which is why
  // the engine member is mutable.
  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<std::string>& layers() const { return engine_.layers; }

 protected:
  // The metrics describe a plain screen of 96 dots per inch with a pixel ratio of 1. Millimetres
  // follow from width × 25.4 / 96 in whole numbers, so 300 pixels give 300 × 254 / 960 = 79.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      // Qt asks for the pixel ratio a second time as a scaled integer. For a ratio of 1 that is
      // the scale factor itself, so the two answers agree.
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return QPaintDevice::metric(metric);
    }
  }

 private:
  struct Engine final : QPaintEngine {
    // Claiming all features makes QPainter pass gradients and translucent fills straight to this
    // engine instead of emulating them by other drawing calls, which would distort the record.
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // Qt reports state as changes, and a value may be read just when its flag is set. Brush and
    // pen are therefore kept here for the paths that follow.
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyBrush) brush = state.brush();
      if (state.state() & DirtyPen) pen = state.pen();
    }
    // Each path adds at most one entry. The brush decides first, so a filled path with a pen is
    // noted as a fill, and "outline" requires a pen with no brush. Other brush patterns leave no
    // trace.
    void drawPath(const QPainterPath&) override {
      if (brush.style() == Qt::LinearGradientPattern) layers.push_back("gradient");
      if (brush.style() == Qt::SolidPattern) layers.push_back("fill " + brush.color().name(QColor::HexArgb).toStdString());
      if (brush.style() == Qt::NoBrush && pen.style() != Qt::NoPen) layers.push_back("outline");
    }
    // The base class requires this function. Pixmaps are left out of the record on purpose, so
    // they never appear among the layers.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    QBrush brush;
    QPen pen;
    std::vector<std::string> layers;
  };
  QSize size_;
  mutable Engine engine_;
};

// Comparing pixels cannot show every mistake in the layering, so this test records the paint
// calls. The list must match exactly, so an extra layer fails just as a wrong order does.
TEST(ReviewLookTest, TheModePickersGradientLiesBehindItsMaterialUnderTheOutline) {
  reviewTestApplication();
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    WritingReviewModePicker picker(WritingReviewMode::strict, {});
    picker.setDarkAppearance(dark);
    picker.resize(300, 90);
    PaintRecorder recorder(picker.size());
    // With no flags set, child widgets and the window background are not drawn, so the record
    // holds the picker's own three layers and nothing from the symbol, the labels or the chip.
    picker.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    const std::string material = "fill " + thinMaterial(dark).name(QColor::HexArgb).toStdString();
    EXPECT_EQ(recorder.layers(), (std::vector<std::string>{"gradient", material, "outline"}));
  }
}

// Space is taken away in a fixed order: the chip's text shrinks down to 0.82 of its size, then it
// is cut with an ellipsis, and the title is cut after that. The widths are computed from measured
// text, so the cases hold whatever font the machine has.
TEST(ReviewLookTest, InANarrowPaneTheModeChipShrinksThenIsCutBeforeTheTitle) {
  reviewTestApplication();
  PickerBoard board(false);
  board.show();
  ReviewLineLabel* title = board.picker->titleLabel();
  ReviewLineLabel* chip = board.picker->chipLabel();
  const QString label = QStringLiteral("Quietest, protects voice");
  ASSERT_EQ(chip->text(), label);
  const int chipText = chip->sizeHint().width();
  // The narrowest board that shows everything: the picker's preferred width plus the board's two
  // margins of 10.
  const int whole = board.picker->sizeHint().width() + 20;
  struct Case {
    const char* name;
    int width;
    bool chipShrinks, chipCut, titleCut;
  };
  // Taking away a tenth of the chip's text width leaves 90 percent, which shrinking alone can
  // absorb because the limit is 82. Taking away half leaves 50 percent, so the text must be cut as
  // well. The fixed 120 is too narrow even for the title.
  const std::vector<Case> cases = {
      {"room for everything", whole + 40, false, false, false},
      {"a little short: the chip shrinks, whole", whole - chipText / 10, true, false, false},
      {"short: the chip is cut at its smallest", whole - chipText / 2, true, true, false},
      {"narrower than title and an ellipsis: the title is cut last", 120, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board.resize(c.width, 110);
    // Resizing posts layout requests that would otherwise wait for an event loop. They are
    // delivered, the picker's layout is run at once, and the second delivery handles whatever that
    // run posted, so the labels have their final widths when measured.
    QCoreApplication::sendPostedEvents();
    board.picker->layout()->activate();
    QCoreApplication::sendPostedEvents();
    const double scale = chip->shownScale();
    EXPECT_EQ(scale < 1, c.chipShrinks) << scale;
    // Holds in each case: however narrow the pane, the chip's text is never drawn smaller than the
    // limit. The tiny allowance covers floating point rounding.
    EXPECT_GE(scale, 0.82 - 1e-9);
    if (c.chipCut) {
      // Cutting may start once shrinking is used up, so a cut chip must stand exactly at the
      // smallest scale.
      EXPECT_DOUBLE_EQ(scale, 0.82);
    }
    EXPECT_EQ(chip->shownText() != label, c.chipCut) << chip->shownText().toStdString();
    EXPECT_EQ(title->shownText() != title->text(), c.titleCut) << title->shownText().toStdString();
    // Matches the third case alone, as "a little short" begins with another word, so a single
    // picture is written.
    if (std::string(c.name).starts_with("short")) {
      EXPECT_TRUE(saveScreenshot(board, "review-mode-picker-narrow"));
    }
  }
}

}  // namespace
}  // namespace wrenloft::testing
