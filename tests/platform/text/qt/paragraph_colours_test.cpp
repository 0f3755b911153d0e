#include "platform/text/qt/paragraph_colours.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLine>

#include <memory>
#include <string>

#include "platform/text/qt/test_application.h"

namespace wrenloft::platform {
namespace {

const QColor kDim(150, 150, 150);
const QColor kCue(30, 90, 200);
const QColor kRed(200, 30, 30);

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
  std::vector<GlyphColourSpan> spans;
  QList<QTextLayout::FormatRange> overlays;
  QRectF clip;  // the part of the window being painted
  bool coloursShow = true;  // false where a selection covers them or the clip misses them
};

std::unique_ptr<QTextLayout> layOut(const Case& c) {
  auto layout = std::make_unique<QTextLayout>(c.text, QFont("DejaVu Sans"));
  layout->setFormats(c.formats);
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

QImage paint(const Case& c, const QTextLayout& layout, PassLines lines) {
  QImage image(260, 420, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setClipRect(c.clip);
  drawParagraphWithGlyphColours(painter, layout, {8, 6}, c.spans, c.overlays, c.clip, lines);
  return image;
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
  const std::vector<GlyphColourSpan> marks{{bold, 2, kDim},      {bold + 6, 2, kDim}, {emph, 1, kDim},
                                           {emph + 11, 1, kDim}, {code, 1, kDim},     {code + 10, 1, kDim},
                                           {link + 6, 8, kCue},  {struck, 2, kDim},   {struck + 8, 2, kDim}};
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
    ASSERT_GT(layout->lineCount(), c.text == heading ? 1 : 6);
    const QImage whole = paint(c, *layout, PassLines::InClip);
    const QImage near = paint(c, *layout, PassLines::NearRegion);
    EXPECT_EQ(near, whole);
    // The colours show: without them the paragraph looks different.
    Case plain = c;
    plain.spans.clear();
    EXPECT_EQ(paint(plain, *layout, PassLines::InClip) != whole, c.coloursShow);
  }
}

}  // namespace
}  // namespace wrenloft::platform
