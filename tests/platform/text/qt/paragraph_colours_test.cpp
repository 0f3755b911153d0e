/*
 * Checks that the ways of colouring a laid-out paragraph's glyphs agree with each other: clipped
 * passes over the text, passes limited to fewer lines, and glyph runs drawn once in their own
 * colours. Most picture tests lay out a Case, paint it twice on white and compare the images
 * exactly, while the later tests compare the glyphs that glyphRunsInColours returns, or require it
 * to return nothing. An empty result means the passes have to do the drawing. Each test calls
 * testApplication() before it makes fonts or layouts.
 */
#include "platform/text/qt/paragraph_colours.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/text/qt/test_application.h"

namespace wrenloft::platform {
namespace {

// The italic overhang test tells these apart by channel: kDim has equal red and blue, while kCue
// has 170 more blue than red. New values have to keep that gap, or its pixel counts no longer
// separate the two.
const QColor kDim(150, 150, 150);
const QColor kCue(30, 90, 200);
const QColor kRed(200, 30, 30);

// The near-black foreground matters to the tests: glyphs outside every span are expected to come
// back in exactly (20, 20, 20), so a change here has to be made in the colour-edge test too. Sizes
// are in pixels, which keeps them independent of the screen's resolution.
QTextCharFormat fontFormat(const QString& family, int pixelSize, bool bold = false, bool italic = false) {
  QTextCharFormat f;
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  f.setFont(font);
  f.setForeground(QColor(20, 20, 20));
  return f;
}

QTextCharFormat background(const QColor& c, const QColor& foreground = {}) {
  QTextCharFormat f;
  f.setBackground(c);
  // An invalid colour leaves the foreground property unset, so such an overlay says nothing about
  // the text's colour. Setting it regardless would make the property present and turn a plain
  // background into an overlay with a text colour.
  if (foreground.isValid()) f.setForeground(foreground);
  return f;
}

QTextCharFormat spellingMark() {
  QTextCharFormat f;
  f.setFontUnderline(true);
  f.setUnderlineColor(kRed);
  return f;
}

QTextCharFormat outline(const QColor& c) {
  QTextCharFormat f;
  f.setForeground(c);
  f.setTextOutline(QPen(c, 0.5));
  return f;
}

struct Case {
  std::string name;
  QString text;
  QList<QTextLayout::FormatRange> formats;  // what the paragraph is laid out with
  // Start, length and colour, counted in QString's UTF-16 units, so a character outside the basic
  // plane takes two.
  std::vector<GlyphColourSpan> spans;
  // Handed over only when painting, so the same layout serves with and without them.
  QList<QTextLayout::FormatRange> overlays;
  QRectF clip;  // the part of the window being painted
  bool coloursShow = true;  // false where a selection covers them or the clip misses them
  double scale = 1;         // device pixels per pixel
};

std::unique_ptr<QTextLayout> layOut(const Case& c, Qt::Alignment alignment = Qt::AlignLeft,
                                    const QList<QTextOption::Tab>& tabStops = {}) {
  auto layout = std::make_unique<QTextLayout>(c.text, QFont("DejaVu Sans"));
  layout->setFormats(c.formats);
  QTextOption option(alignment);
  option.setTabs(tabStops);
  layout->setTextOption(option);
  layout->beginLayout();
  double y = 0;
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(230);
    line.setPosition({0, y});
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

QImage paint(const Case& c, const QTextLayout& layout, PassLines lines,
             ColourDrawing drawing = ColourDrawing::ClippedPasses) {
  QImage image(260, 420, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The scale comes before the clip so that the clip is in the same units as the copy passed to
  // the drawing function. At scale 2 the 260 by 420 image shows only the first 130 by 210 units of
  // the window.
  painter.scale(c.scale, c.scale);
  painter.setClipRect(c.clip);
  // The paragraph is placed at (8, 6), so a line that the layout has at y = 0 begins at y = 6 in
  // the units of the clip.
  drawParagraphWithGlyphColours(painter, layout, {8, 6}, c.spans, c.overlays, c.clip, lines, drawing);
  return image;
}

QImage paint(const Case& c, const QTextLayout& layout, ColourDrawing drawing) {
  return paint(c, layout, PassLines::InClip, drawing);
}

// A long paragraph: its Markdown marks are dimmed, a few words take a cue colour.
const QString kProse =
    "Some **bold** words open the paragraph, then it runs on for a good while so that it wraps over "
    "many lines of the window, with an *emphasised* phrase, a `code span` and a [link](target) near "
    "its middle, and more plain words after them until a last ~~struck~~ word ends it all.";

TEST(ParagraphColoursTest, PassesLimitedToTheLinesNearTheirColoursDrawWhatWholePassesDraw) {
  testApplication();
  const int n = static_cast<int>(kProse.size());
  const int bold = static_cast<int>(kProse.indexOf("**bold**"));
  const int emph = static_cast<int>(kProse.indexOf("*emph"));
  const int code = static_cast<int>(kProse.indexOf("`code"));
  const int link = static_cast<int>(kProse.indexOf("[link]"));
  const int struck = static_cast<int>(kProse.indexOf("~~struck"));
  const QList<QTextLayout::FormatRange> prose{
      {0, n, fontFormat("DejaVu Sans", 14)},
      {bold, 8, fontFormat("DejaVu Sans", 14, true)},
      {emph, 12, fontFormat("DejaVu Sans", 14, false, true)},
      {code, 11, fontFormat("DejaVu Sans Mono", 13)},
  };
  // Offsets are worked out from the marks' own lengths: "**bold**" has 8 characters, so its
  // closing pair starts at bold + 6, and "*emphasised*" has 12, so its closing star is at emph +
  // 11. In the link, "[link]" takes 6 characters and the cue covers the 8 of "(target)". Changing
  // the prose means changing these numbers.
  const std::vector<GlyphColourSpan> marks{{bold, 2, kDim},      {bold + 6, 2, kDim}, {emph, 1, kDim},
                                           {emph + 11, 1, kDim}, {code, 1, kDim},     {code + 10, 1, kDim},
                                           {link + 6, 8, kCue},  {struck, 2, kDim},   {struck + 8, 2, kDim}};
  // All three spans lie within the 80 characters from emph on that the selection case covers: the
  // link starts 41 characters after emph and its span ends at 47. That is why that case expects no
  // visible colours.
  const std::vector<GlyphColourSpan> middleOnly{{emph, 1, kDim}, {emph + 11, 1, kDim}, {link, 6, kCue}};
  const QRectF window(0, 0, 260, 420);
  const QString heading = "# A heading that is long enough to wrap";
  const QList<QTextLayout::FormatRange> headingFormats{
      {0, static_cast<int>(heading.size()), fontFormat("DejaVu Sans", 26, true)}};

  const Case cases[] = {
      {"marks all through a paragraph", kProse, prose, marks, {}, window},
      {"cues on middle lines only", kProse, prose, middleOnly, {}, window},
      {"one word in a colour", kProse, prose, {{link + 1, 4, kCue}}, {}, window},
      {"a heading's marker", heading, headingFormats, {{0, 2, kDim}}, {}, window},
      {"a heading's last word", heading, headingFormats, {{static_cast<int>(heading.size()) - 4, 4, kCue}}, {}, window},
      {"a selection over the middle", kProse, prose, middleOnly, {{emph, 80, background(QColor(180, 210, 250))}},
       window, false},
      {"a selection with its own text colour", kProse, prose, marks,
       {{code, 60, background(QColor(60, 60, 160), Qt::white)}}, window},
      {"spelling marks", kProse, prose, middleOnly, {{5, 4, spellingMark()}, {struck + 2, 6, spellingMark()}},
       window},
      {"a temporary background", kProse, prose, marks, {{link, 14, background(QColor(255, 240, 150))}}, window},
      {"outlined text (text-only overlays)", kProse, prose, middleOnly,
       {{bold, 8, outline(kRed)}, {code, 11, outline(kCue)}, {struck, 10, background(QColor(230, 230, 230))}},
       window},
      {"a strip of the window being painted", kProse, prose, marks, {}, QRectF(0, 40, 260, 30), false},
      {"a strip with a selection", kProse, prose, middleOnly, {{0, n, background(QColor(180, 210, 250))}},
       QRectF(0, 55, 260, 50), false},
      {"a strip below the colours", kProse, prose, {{bold, 2, kDim}}, {}, QRectF(0, 100, 260, 60), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QTextLayout> layout = layOut(c);
    // Guards the comparison below: limiting passes to some lines shows nothing unless there are
    // lines to leave out. The heading must wrap to at least 2 lines and the prose to at least 7.
    ASSERT_GT(layout->lineCount(), c.text == heading ? 1 : 6);
    const QImage whole = paint(c, *layout, PassLines::InClip);
    // Both pictures come from the same layout object and differ only in the choice of lines, so a
    // differing pixel can only come from that choice.
    const QImage near = paint(c, *layout, PassLines::NearRegion);
    EXPECT_EQ(near, whole);
    // The colours show: without them the paragraph looks different.
    Case plain = c;
    plain.spans.clear();
    // Comparing with coloursShow works both ways: a case marked true fails if the colours never
    // reached the picture, and one marked false fails if they leak through a selection or outside
    // the clip.
    EXPECT_EQ(paint(plain, *layout, PassLines::InClip) != whole, c.coloursShow);
  }
}


// Used as a format of the paragraph itself, not as an overlay. An underline on a line inside the
// clip makes the glyph runs give way to the passes, while the same underline below the strip does
// not.
QTextCharFormat underlined() {
  QTextCharFormat f;
  f.setFontUnderline(true);
  f.setForeground(kCue);
  return f;
}

// Returns -1 when the text is not found, which would make a bad span start, so callers only search
// for words their text contains. Going through fromUtf8 lets the search string hold characters
// such as an emoji.
int indexOf(const QString& text, const char* what) { return static_cast<int>(text.indexOf(QString::fromUtf8(what))); }

TEST(ParagraphColoursTest, GlyphRunsDrawWhatClippedPassesDrawWhereNoInkCrossesAColourEdge) {
  testApplication();
  const int n = static_cast<int>(kProse.size());
  const int bold = indexOf(kProse, "**bold**");
  const int emph = indexOf(kProse, "*emph");
  const int code = indexOf(kProse, "`code");
  const int link = indexOf(kProse, "[link]");
  const QList<QTextLayout::FormatRange> prose{
      {0, n, fontFormat("DejaVu Sans", 14)},
      {bold, 8, fontFormat("DejaVu Sans", 14, true)},
      {emph, 12, fontFormat("DejaVu Sans", 14, false, true)},
      {code, 11, fontFormat("DejaVu Sans Mono", 13)},
  };
  // Every edge sits beside a space, so no glyph's ink comes near it.
  const std::vector<GlyphColourSpan> words{{bold, 9, kDim},
                                           {emph, 13, kCue},
                                           {code, 12, kDim},
                                           {link, 15, kCue},
                                           {indexOf(kProse, "words after"), 6, kRed}};
  const QRectF window(0, 0, 260, 420);
  const QString heading = "# A heading that is long enough to wrap";
  const QList<QTextLayout::FormatRange> headingFormats{
      {0, static_cast<int>(heading.size()), fontFormat("DejaVu Sans", 26, true)}};
  const QString tabs = "Name:\tvalue\tmore words\tand a last\tfield at the end";
  // The accents are mostly separate characters, which the spans have to count: "Cafe" with its
  // accent and the space is 6 units, and the "resume" word with two accents and its space is 9.
  const QString marks = QString::fromUtf8("Cafe\u0301 na\u00efve re\u0301sume\u0301 and cre\u0300me bru\u0302le\u0301e");
  // Each of these letters and the face is a surrogate pair. Three letters and a space therefore
  // make 7 units, and the face with its space makes 3, which are the lengths used in the case
  // below.
  const QString astral = QString::fromUtf8("Letters \U0001D400\U0001D401\U0001D402 and \U0001F600 faces go on");
  // The second line's marks rise above its top, into the strip that ends just above it.
  const QString stacked = QString::fromUtf8("Words on a first line that wraps. A\u0301\u0301\u0301\u0301\u0301 x");
  const QString plain = "Plain words with no format of their own take the pen's colour";
  // The range runs far past the end of the texts, so one format serves them all without knowing
  // their lengths.
  const QList<QTextLayout::FormatRange> body{{0, 1000, fontFormat("DejaVu Sans", 15)}};

  struct GlyphCase {
    Case c;
    bool glyphRuns;  // whether each glyph is drawn once (else the passes are kept)
    // Added to the (8, 6) the paragraph is painted at: with (3.3, 5.5) the text starts at (11.3,
    // 11.5), so glyphs land between whole pixels.
    QPointF layoutPosition{};
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<QTextOption::Tab> tabStops{};
  };
  const GlyphCase cases[] = {
      {{"emphasis, code and links in a wrapped paragraph", kProse, prose, words, {}, window}, true},
      {{"a screen with twice the pixels", kProse, prose, words, {}, window, true, 2}, true},
      {{"a layout placed off its origin", kProse, prose, words, {}, window}, true, {3.3, 5.5}},
      {{"justified lines", kProse, prose, words, {}, window}, false, {}, Qt::AlignJustify},
      {{"centred lines", kProse, prose, words, {}, window}, false, {}, Qt::AlignHCenter},
      {{"right-aligned lines", kProse, prose, words, {}, window}, false, {}, Qt::AlignRight},
      {{"a wrapped heading", heading, headingFormats, {{2, 10, kCue}, {indexOf(heading, "wrap"), 4, kDim}}, {}, window},
       true},
      {{"a strip of the window", kProse, prose, words, {}, QRectF(0, 40.5, 260, 30), false}, true},
      {{"a thin strip between lines", kProse, prose, words, {}, QRectF(0, 67.3, 260, 3), false}, true},
      {{"a strip below the colours", kProse, prose, {{bold, 9, kDim}}, {}, QRectF(0, 100, 260, 60), false}, true},
      {{"tabs", tabs, body, {{6, 6, kCue}, {indexOf(tabs, "and"), 10, kDim}}, {}, window}, true},
      {{"right and centre tab stops", tabs, body, {{6, 6, kCue}, {indexOf(tabs, "and"), 10, kDim}}, {}, window},
       true,
       {},
       Qt::AlignLeft,
       {QTextOption::Tab(120, QTextOption::RightTab), QTextOption::Tab(180, QTextOption::CenterTab)}},
      {{"combining marks", marks, body, {{0, 6, kCue}, {indexOf(marks, "re"), 9, kDim}}, {}, window}, true},
      {{"surrogate pairs", astral, body, {{8, 7, kCue}, {indexOf(astral, "\U0001F600"), 3, kDim}}, {}, window},
       true},
      {{"marks stacked over the line below a strip", stacked, body, {{0, 6, kCue}, {indexOf(stacked, "A"), 6, kDim}}, {},
        QRectF(0, 6, 260, 16)},
       true},
      {{"the pen's colour", plain, {}, {{6, 6, kCue}}, {}, window}, true},
      {{"a selection", kProse, prose, words, {{emph, 80, background(QColor(180, 210, 250))}}, window}, false},
      {{"a temporary background", kProse, prose, words, {{link, 14, background(QColor(255, 240, 150))}}, window},
       false},
      {{"spelling marks", kProse, prose, words, {{5, 4, spellingMark()}}, window}, false},
      {{"a spelling mark and a selection below the strip", kProse, prose, {{bold, 9, kDim}},
        {{link, 14, spellingMark()}, {code, 40, background(QColor(180, 210, 250))}}, QRectF(0, 6, 260, 20)},
       true},
      {{"a spelling mark in the strip", kProse, prose, {{bold, 9, kDim}}, {{0, 4, spellingMark()}}, QRectF(0, 6, 260, 20)},
       false},
      {{"an underline of the paragraph's own", kProse, QList<QTextLayout::FormatRange>(prose) << QTextLayout::FormatRange{link, 14, underlined()},
        words, {}, window},
       false},
      {{"an underline of the paragraph's own below the strip", kProse,
        QList<QTextLayout::FormatRange>(prose) << QTextLayout::FormatRange{link, 14, underlined()},
        {{bold, 9, kDim}}, {}, QRectF(0, 6, 260, 20)},
       true},
      {{"a background of the paragraph's own", kProse,
        QList<QTextLayout::FormatRange>(prose) << QTextLayout::FormatRange{code, 11, background(QColor(235, 235, 235))},
        words, {}, window},
       false},
  };
  for (const GlyphCase& g : cases) {
    const Case& c = g.c;
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QTextLayout> layout = layOut(c, g.alignment, g.tabStops);
    // Set after the lines are made, so it moves the whole paragraph without changing a break.
    layout->setPosition(g.layoutPosition);
    // This asks directly whether glyph runs are possible, since the pictures alone can't tell:
    // they must match in either case. Qt::black is also the pen a new QPainter starts with, so the
    // question is put with the colour paint() draws with.
    EXPECT_EQ(glyphRunsInColours(*layout, {8, 6}, c.spans, c.overlays, c.clip, Qt::black).has_value(), g.glyphRuns);
    const QImage passes = paint(c, *layout, ColourDrawing::ClippedPasses);
    // Holds for the refused cases too, where asking for glyph runs must still give the picture of
    // the passes.
    EXPECT_EQ(paint(c, *layout, ColourDrawing::GlyphRuns), passes);
    Case uncoloured = c;
    uncoloured.spans.clear();
    EXPECT_EQ(paint(uncoloured, *layout, ColourDrawing::GlyphRuns) != passes, c.coloursShow);
  }
}

TEST(ParagraphColoursTest, AGlyphWhoseInkCrossesAColourEdgeTakesItsOwnCharactersColour) {
  testApplication();
  // An italic "f" leans its hook over the character after it.
  const QString text = "f.";
  QTextCharFormat italic = fontFormat("DejaVu Sans", 60, false, true);
  const Case c{"italic overhang", text, {{0, 2, italic}}, {{0, 1, kCue}, {1, 1, kDim}}, {}, QRectF(0, 0, 260, 420)};
  const std::unique_ptr<QTextLayout> layout = layOut(c);
  // Without glyph runs the second picture would not show glyphs drawn once, and the counts below
  // would test nothing.
  ASSERT_TRUE(glyphRunsInColours(*layout, {8, 6}, c.spans, {}, c.clip, Qt::black).has_value());
  const QTextLine line = layout->lineAt(0);
  // The boundary between "f" and the dot in image pixels: the 8 is the x at which paint() places
  // the paragraph, and cursorToX(1) is where the second character begins.
  const int edge = static_cast<int>(std::lround(8 + line.cursorToX(1)));
  const int top = 6;
  const int aboveDot = static_cast<int>(6 + line.ascent() * 0.6);  // the dot's ink sits lower
  // Counts pixels right of the edge and above the dot, where only the hook of the "f" can have
  // ink. With blue set it counts the cue colour, otherwise the grey of the dot.
  const auto count = [&](const QImage& image, bool blue) {
    int found = 0;
    for (int y = top; y < aboveDot; ++y) {
      for (int x = edge + 1; x < 120; ++x) {
        const QColor p = image.pixelColor(x, y);
        if (p == Qt::white) continue;
        // Edge pixels are blends with white, so both tests leave room. A cue pixel at a quarter
        // coverage still has about 42 more blue than red and counts as blue. One faint enough to
        // have a difference under 12 has less than 0.08 coverage and a red above 235, so the limit
        // of 200 keeps it from passing as grey.
        if (blue ? p.blue() - p.red() > 40 : p.red() < 200 && std::abs(p.blue() - p.red()) < 12) ++found;
      }
    }
    return found;
  };
  const QImage passes = paint(c, *layout, ColourDrawing::ClippedPasses);
  const QImage once = paint(c, *layout, ColourDrawing::GlyphRuns);
  // The passes cut the hook at the edge and draw its tip in the dot's colour; drawn once, the
  // whole "f" is in its own colour.
  EXPECT_GT(count(passes, false), 0);
  EXPECT_EQ(count(once, false), 0);
  EXPECT_GT(count(once, true), 0);
}

struct PlacedGlyph {
  QRawFont font;
  quint32 index;
  QPointF position;
  bool operator==(const PlacedGlyph&) const = default;
};

// Flattens runs into single glyphs in drawing order. Cutting a run in two then makes no difference
// to a comparison, while a lost, repeated, moved or reordered glyph does.
std::vector<PlacedGlyph> placed(const QList<QGlyphRun>& runs) {
  std::vector<PlacedGlyph> out;
  for (const QGlyphRun& run : runs) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) out.push_back({run.rawFont(), indexes[i], positions[i]});
  }
  return out;
}

TEST(ParagraphColoursTest, ColourEdgesAnywhereDrawEveryGlyphOnceOrKeepThePasses) {
  testApplication();
  struct Text {
    QString text;
    bool splitsAnywhere;  // every edge falls between glyphs
  };
  const Text texts[] = {
      {"plain words, with punctuation: here (and there)!", true},
      {"office affluent fifty flows", false},  // ligatures, where the font has them
      {QString::fromUtf8("Cafe\u0301 na\u00efve cre\u0300me"), false},
      {QString::fromUtf8("A \U0001D400\U0001D401 and \U0001F600 x"), false},
      {"tab\tstops\tin a line", true},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text.toStdString());
    const int n = static_cast<int>(t.text.size());
    // The second range begins halfway and makes the rest italic, so the edges are also tried
    // against a change of font within the text. It reaches past the end of the text, which spares
    // working out its exact length.
    const Case c{"", t.text, {{0, n, fontFormat("DejaVu Sans", 16)}, {n / 2, n, fontFormat("DejaVu Sans", 16, false, true)}},
                 {}, {}, QRectF()};
    const std::unique_ptr<QTextLayout> layout = layOut(c);
    std::vector<PlacedGlyph> whole;
    for (int i = 0; i < layout->lineCount(); ++i) {
      const std::vector<PlacedGlyph> line = placed(layout->lineAt(i).glyphRuns());
      whole.insert(whole.end(), line.begin(), line.end());
    }
    // Tries each inner position as the first edge, with the second moving on in threes to keep the
    // number of pairs down. With 10 characters and a first edge at 3, the second takes 4, 7 and
    // 10.
    for (int edge = 1; edge < n; ++edge) {
      for (int second = edge + 1; second <= n; second += 3) {
        SCOPED_TRACE(testing::Message() << "edges " << edge << ", " << second);
        // With edges 3 and 7, characters 0 to 2 take the cue, 3 to 6 are dimmed, and the rest keep
        // the colour of their format. The empty clip rectangle leaves no line out, as the
        // comparison with the whole layout's glyphs requires.
        const std::vector<GlyphColourSpan> spans{{0, edge, kCue}, {edge, second - edge, kDim}};
        const auto runs = glyphRunsInColours(*layout, {0, 0}, spans, {}, QRectF(), Qt::black);
        if (t.splitsAnywhere) {
          ASSERT_TRUE(runs.has_value());
        }
        // Refusing is allowed where an edge may fall inside a ligature or a character with its
        // marks. If runs do come back for such a text, they are held to the same check as the
        // others.
        if (!runs) continue;
        QList<QGlyphRun> drawn;
        for (const ColouredGlyphRun& r : *runs) {
          drawn.append(r.run);
          EXPECT_TRUE(r.colour == kCue || r.colour == kDim || r.colour == QColor(20, 20, 20));
        }
        EXPECT_EQ(placed(drawn), whole);
      }
    }
  }
}

// Stricter than PlacedGlyph: it keeps the colour, the flags and the grouping into runs, so two
// results are equal only when they are cut at the same places.
struct DrawnRun {
  QColor colour;
  QRawFont font;
  QGlyphRun::GlyphRunFlags flags;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  bool operator==(const DrawnRun&) const = default;
};

// The runs drawn, and in `cutLines` the baselines of the lines whose runs were cut from longer ones.
std::optional<std::vector<DrawnRun>> drawnRuns(const QTextLayout& layout, const std::vector<GlyphColourSpan>& spans,
                                               GlyphSplitting splitting, std::set<double>* cutLines = nullptr) {
  const auto runs = glyphRunsInColours(layout, {0, 0}, spans, {}, QRectF(), Qt::black, splitting);
  if (!runs) return std::nullopt;
  std::vector<DrawnRun> out;
  for (const ColouredGlyphRun& r : *runs) {
    out.push_back({r.colour, r.run.rawFont(), r.run.flags(), r.run.glyphIndexes(), r.run.positions()});
    // A filled glyphArray marks a run cut from a longer one. The baseline stands for the line, and
    // the set keeps it once however many runs the line has; the caller can pass the same set again
    // to gather lines over several calls.
    if (cutLines && !r.glyphArray.isEmpty()) cutLines->insert(r.run.positions().front().y());
  }
  return out;
}

void PrintTo(const DrawnRun& r, std::ostream* os) {
  *os << r.colour.name().toStdString() << " " << r.font.familyName().toStdString() << " glyphs";
  // GoogleTest finds PrintTo by the argument's namespace when a comparison fails, so it has to
  // stay beside DrawnRun. Only the first position is printed, to keep long runs readable.
  for (quint32 g : r.glyphs) *os << " " << g;
  if (!r.positions.isEmpty()) *os << " from x " << r.positions.front().x() << " y " << r.positions.front().y();
}

QImage drawRuns(const QTextLayout& layout, const std::vector<GlyphColourSpan>& spans, GlyphSplitting splitting) {
  QImage image(620, 420, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The result is used without a check, so call this only for spans that are known to give runs;
  // the test below asks drawnRuns first.
  const auto runs = glyphRunsInColours(layout, {4, 4}, spans, {}, QRectF(), Qt::black, splitting);
  for (const ColouredGlyphRun& r : *runs) {
    painter.setPen(r.colour);
    // The same (4, 4) is given to glyphRunsInColours above, and the layout's own position is added
    // because a run's glyphs are placed relative to the layout.
    painter.drawGlyphRun(QPointF(4, 4) + layout.position(), r.run);
  }
  return image;
}

// Colour stretches of `width` characters from `offset` on, cycling through three colours.
std::vector<GlyphColourSpan> stripes(int length, int offset, int width) {
  const QColor colours[] = {kDim, kCue, kRed};
  std::vector<GlyphColourSpan> out;
  for (int start = offset, i = 0; start < length; start += width, ++i) {
    // The last stretch is cut to the text's end. With length 9, offset 1 and width 3 the stretches
    // are 1 to 3, 4 to 6 and 7 to 8; character 0 stays uncoloured. An offset at or past the end
    // gives no stretches.
    out.push_back({start, std::min(width, length - start), colours[i % 3]});
  }
  return out;
}

TEST(ParagraphColoursTest, CuttingALinesGlyphsByColourGivesWhatAskingPerStretchGives) {
  testApplication();
  struct Paragraph {
    std::string name;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    bool cut;  // whether every line is cut from its own glyph runs (else every line asks per stretch)
  };
  const QString prose = "Some **bold** words, an *emphasised* one and a `code span` run on past the end of the line";
  const auto at = [&](const char* what) { return static_cast<int>(prose.indexOf(what)); };
  // Several fonts in one line give it several glyph runs, so colour edges have to be matched with
  // font edges.
  const QList<QTextLayout::FormatRange> emphasis{{0, 200, fontFormat("DejaVu Sans", 15)},
                                                 {at("**bold"), 8, fontFormat("DejaVu Sans", 15, true)},
                                                 {at("*emph"), 12, fontFormat("DejaVu Serif", 15, false, true)},
                                                 {at("`code"), 11, fontFormat("DejaVu Sans Mono", 14)}};
  const QList<QTextLayout::FormatRange> body{{0, 1000, fontFormat("DejaVu Sans", 15)}};
  const QList<QTextLayout::FormatRange> headingFont{{0, 1000, fontFormat("DejaVu Sans", 28, true)}};
  const Paragraph paragraphs[] = {
      {"mixed emphasis and code", prose, emphasis, true},
      {"a heading", "## A heading long enough to wrap onto a second line", headingFont, true},
      {"kerned pairs", "AVATAR WAVE Type To LT Yo P. F, \"quoted\" V.A.", body, true},
      {"punctuation and quotes", QString::fromUtf8("\u201cQuoted\u201d \u2014 dashes\u2013and\u2026 \u2018single\u2019 caf\u00e9 na\u00efve"), body, true},
      {"greek and cyrillic", QString::fromUtf8("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u043f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440"), body, true},
      {"a very long word", QString("Pneumonoultramicroscopicsilicovolcanoconiosis").repeated(3), body, true},
      {"no-break spaces", QString::fromUtf8("ten\u00a0pages and\u00a0more\u00a0words"), body, true},
      {"ligatures", "office affluent fifty flows", {{0, 100, fontFormat("DejaVu Serif", 18)}}, false},
      {"combining marks", QString::fromUtf8("Cafe\u0301 na\u00efve re\u0301sume\u0301 and cre\u0300me bru\u0302le\u0301e"), body, false},
      {"emoji and astral letters", QString::fromUtf8("Letters \U0001D400\U0001D401 and \U0001F600 faces"), body, false},
      {"tabs", "Name:\tvalue\tmore", body, false},
      {"soft hyphens", QString::fromUtf8("Hyphen\u00adation of an extra\u00adordinarily long\u00adish word\u00adlist"), body, false},
      {"devanagari", QString::fromUtf8("\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e"), body, false},
      {"right-to-left", QString::fromUtf8("Words \u05e9\u05dc\u05d5\u05dd and \u0645\u0631\u062d\u0628\u0627 end"), body, false},
  };
  for (const Paragraph& p : paragraphs) {
    SCOPED_TRACE(p.name);
    const Case c{p.name, p.text, p.formats, {}, {}, QRectF()};
    const std::unique_ptr<QTextLayout> layout = layOut(c);
    const int n = static_cast<int>(p.text.size());
    std::set<double> cutLines;
    // Widths 1, 3, 5 and 7, each with offsets from 0 to width + 1, make 24 stripings for a
    // paragraph. Between them they move the colour edges across the text and vary how much of its
    // start is left uncoloured.
    for (int width = 1; width <= 7; width += 2) {
      for (int offset = 0; offset < width + 2; ++offset) {
        SCOPED_TRACE(testing::Message() << "stretches of " << width << " from " << offset);
        const std::vector<GlyphColourSpan> spans = stripes(n, offset, width);
        const auto perStretch = drawnRuns(*layout, spans, GlyphSplitting::PerStretch);
        // Comparing optionals means both ways must also refuse together. The per-line result adds
        // its cut lines to the set, which grows over all the stripings.
        ASSERT_EQ(drawnRuns(*layout, spans, GlyphSplitting::PerLine, &cutLines), perStretch);
        if (perStretch) {
          EXPECT_EQ(drawRuns(*layout, spans, GlyphSplitting::PerLine), drawRuns(*layout, spans, GlyphSplitting::PerStretch));
        }
      }
    }
    // Equal results could also come from a per-line mode that quietly asks per stretch, so this
    // checks which way was taken: each line cut at least once over the stripings, or no line cut
    // in any of them.
    EXPECT_EQ(static_cast<int>(cutLines.size()), p.cut ? layout->lineCount() : 0);
  }
}

TEST(ParagraphColoursTest, RightToLeftTextAnywhereKeepsThePasses) {
  testApplication();
  // Hebrew, Arabic, a right-to-left mark, an override and an isolate, each in Latin text.
  for (const char* rtl : {"\u05d0", "\u0627", "\u200f", "\u202e", "\u2067"}) {
    const QString text = QString("plain words ") + QString::fromUtf8(rtl) + " then more";
    SCOPED_TRACE(text.toStdString());
    const Case c{"", text, {{0, 100, fontFormat("DejaVu Sans", 15)}}, {}, {}, QRectF()};
    const std::unique_ptr<QTextLayout> layout = layOut(c);
    // The special character is a single one at index 12, after "plain words ", and still the whole
    // text must give no runs, its Latin stretches included.
    EXPECT_FALSE(glyphRunsInColours(*layout, {0, 0}, stripes(static_cast<int>(text.size()), 0, 2), {}, QRectF(),
                                    Qt::black)
                     .has_value());
  }
}

}  // namespace
}  // namespace wrenloft::platform
