/*
 * Checks how the Qt backend sets paragraphs, first on its own and then beneath a LayoutManager.
 * The first test builds one request per case, hands it to two backends that differ only in whether
 * the first run's font is shared, and demands identical lines, positions and pixels. The second
 * puts several paragraphs into one storage and reads back line, caret and selection rectangles to
 * see which edge each paragraph starts from. Both call application() before any layout, since Qt's
 * font handling needs a QGuiApplication.
 */
#include "platform/text/gui/qt_layout_backend.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "platform/text/layout_manager.h"
#include "platform/text/text_container.h"
#include "platform/text/text_storage.h"

namespace wrenloft::platform {
namespace {

// Made on the first call and never deleted, so later calls return the same object. QGuiApplication
// keeps referring to argc and argv, which is why they are static and not locals.
QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "wl_platform_text_gui_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* instance = new QGuiApplication(argc, argv);
  return *instance;
}

const FontDescriptor kBody{"DejaVu Serif", 17};
const FontDescriptor kBold{"DejaVu Serif", 17, 700};
const FontDescriptor kItalic{"DejaVu Serif", 17, 400, true};
const FontDescriptor kHeading{"DejaVu Sans", 26, 700};
const FontDescriptor kCode{"", 15, 400, false, true};
const FontDescriptor kSystem{};

struct StyledRun {
  std::u16string text;
  Attributes attributes;
};

struct Case {
  std::string name;
  std::vector<StyledRun> runs;  // one paragraph, no terminator
  std::u16string preedit;
  // Cases without input-method text keep -1, because 0 is a real offset: the last case inserts at
  // the very start.
  int64_t preeditOffset = -1;
};

Attributes font(const FontDescriptor& d) { return Attributes{{attr::kFont, d}}; }

QImage draw(const QtParagraphLayout& layout) {
  QImage image(420, 260, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so without the fill two equal drawings could compare
  // as different.
  image.fill(Qt::white);
  QPainter painter(&image);
  layout.textLayout.draw(&painter, {4, 4});
  return image;
}

TEST(QtLayoutBackendTest, LayoutsTakingTheFirstRunsFontLayOutAndDrawAsLayoutsTakingTheDescriptorsFont) {
  application();
  Attributes marked = font(kBody);
  // Only the colour differs from body text, so a marked run beside a body run is a separate run in
  // the same font.
  marked.set(attr::kForegroundColor, Color::rgb(0.6, 0.6, 0.6));
  Attributes misspelt = font(kBody);
  misspelt.set(attr::kUnderlineStyle, int64_t{1});
  misspelt.set(attr::kUnderlineColor, Color::rgb(0.9, 0.1, 0.1));
  Attributes highlighted = font(kItalic);
  highlighted.set(attr::kBackgroundColor, Color::rgb(1, 0.9, 0.4));
  const std::u16string prose = u"the quiet harbour light moved across the water while she counted boats ";

  const Case cases[] = {
      {"one font", {{prose + prose, font(kBody)}}},
      {"body, bold and italic runs",
       {{u"**", marked}, {u"Bold", font(kBold)}, {u"** then ", marked}, {prose, font(kBody)},
        {u"*slanted words*", font(kItalic)}, {prose, font(kBody)}}},
      {"a heading", {{u"## ", marked}, {u"Chapter heading that wraps on a narrow page", font(kHeading)}}},
      {"a bold start", {{u"Bold start", font(kBold)}, {prose + prose, font(kBody)}}},
      {"code and the system font",
       {{u"`", marked}, {u"let x = 1;", font(kCode)}, {u"` and ", marked}, {prose, font(kSystem)}}},
      {"no font attribute", {{prose, Attributes{}}, {u" then serif", font(kBody)}}},
      {"spelling marks and a background",
       {{u"Teh ", misspelt}, {prose, font(kBody)}, {u"highlighted", highlighted}, {u" end", font(kBody)}}},
      {"input-method text", {{prose, font(kBody)}, {u"bold", font(kBold)}}, u"かな入力", 10},
      {"input-method text at the start", {{u"Bold", font(kBold)}, {prose, font(kBody)}}, u"xyz", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStorage storage;
    for (const StyledRun& r : c.runs) {
      // An empty range at the current end appends, which keeps the runs in the order listed.
      storage.replaceCharacters({storage.length(), 0}, r.text, makeAttributes(r.attributes));
    }
    ParagraphLayoutRequest request;
    request.storage = &storage;
    request.range = {0, storage.length()};
    request.contentLength = storage.length();
    request.lineWidth = 300;
    request.padding = 5;
    request.preedit = c.preedit;
    request.preeditOffset = c.preeditOffset;

    // This one stays at the backend's default, so the comparison says something only while sharing
    // is on by default.
    QtLayoutBackend sharing;
    QtLayoutBackend general;
    general.setSharesFirstRunFont(false);
    const auto a = sharing.layoutParagraph(request);
    const auto b = general.layoutParagraph(request);
    // The casts are unchecked and hold because both layouts come from a QtLayoutBackend. The
    // references are valid only as long as a and b live.
    const auto& qa = static_cast<const QtParagraphLayout&>(*a);
    const auto& qb = static_cast<const QtParagraphLayout&>(*b);
    ASSERT_GT(qa.lines.size(), 1u);
    // Stops the test before the loop below could index past the shorter list of lines.
    ASSERT_EQ(qa.lines.size(), qb.lines.size());
    for (size_t i = 0; i < qa.lines.size(); ++i) {
      const LineFragment& x = qa.lines[i];
      const LineFragment& y = qb.lines[i];
      EXPECT_EQ(x.start, y.start) << i;
      EXPECT_EQ(x.length, y.length) << i;
      EXPECT_EQ(x.top, y.top) << i;
      EXPECT_EQ(x.height, y.height) << i;
      EXPECT_EQ(x.baseline, y.baseline) << i;
      EXPECT_EQ(x.width, y.width) << i;
      // The middle of a line depends on the advances before it, which equal widths alone would not
      // prove. A line at 40 of length 31 is probed at 55.
      EXPECT_EQ(qa.xForOffset(i, x.start + x.length / 2), qb.xForOffset(i, y.start + y.length / 2)) << i;
    }
    EXPECT_EQ(qa.height, qb.height);
    // Colours, underlines and backgrounds leave the numbers above unchanged, so only the pixels
    // can show a difference in them.
    EXPECT_EQ(draw(qa), draw(qb));
  }
}


// Each paragraph is set from its own start: a Hebrew or Arabic one from the right edge of the
// column, whatever paragraphs stand beside it, and English ones stay at the left edge.
TEST(QtLayoutBackendTest, EachParagraphIsAlignedToTheStartItsTextGives) {
  application();
  struct Case {
    const char* name;
    std::u16string text;
    bool rightToLeft;
  };
  // The first strongly directional letter decides. "## 12. " has only marks, digits and blanks, so
  // the Hebrew after it rules, while "Orwell" settles its paragraph before any Hebrew comes.
  const std::vector<Case> cases = {
      {"English", u"The keeper climbed the stairs.", false},
      {"Hebrew", u"\u05D4\u05E9\u05D5\u05DE\u05E8 \u05E2\u05DC\u05D4 \u05D1\u05DE\u05D3\u05E8\u05D2\u05D5\u05EA.", true},
      {"Arabic", u"\u0635\u0639\u062F \u0627\u0644\u062D\u0627\u0631\u0633 \u0627\u0644\u062F\u0631\u062C.", true},
      {"Hebrew after a number", u"1984 \u05E9\u05DC \u05E1\u05E4\u05E8", true},
      {"English word first decides", u"Orwell \u05DB\u05EA\u05D1 \u05E1\u05E4\u05E8.", false},
      {"Hebrew after Markdown markers and digits", u"## 12. \u05E4\u05E8\u05E7 \u05E9\u05E0\u05D9\u05D9\u05DD", true},
      {"English after Markdown markers", u"> *Quoted* words.", false},
  };
  TextStorage storage;
  std::vector<int64_t> starts;
  for (const Case& c : cases) {
    // Taken before the insertion, so it is the paragraph's first index: 0 for the 30-unit English
    // text, then 31 after its line break.
    starts.push_back(storage.length());
    storage.replaceCharacters({storage.length(), 0}, c.text + u"\n", makeAttributes(font(kBody)));
  }
  // Gives the last case a following paragraph, which the selection check needs. For the first text
  // that range is 2 up to 32, past the break at 30 and one unit into the next paragraph.
  storage.replaceCharacters({storage.length(), 0}, u"End.", makeAttributes(font(kBody)));
  TextContainer container({410, kGreatestFiniteMagnitude});
  container.setLineFragmentPadding(5);
  QtLayoutBackend backend;
  LayoutManager layout(storage, container, backend);
  layout.ensureLayout(Range16{0, storage.length()});
  const double left = 5;
  // The container's width less the padding on that side: 410 - 5.
  const double right = 405;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const Rect ink = layout.lineFragmentUsedRectForGlyphAt(starts[i]);
    ASSERT_GT(ink.width(), 50);
    const Rect startCaret = layout.caretRectForIndex(starts[i]);
    if (c.rightToLeft) {
      EXPECT_NEAR(ink.maxX(), right, 1.0);
      // A line filling the column would touch the right edge under either alignment, so the gap on
      // the left shows it was really moved.
      EXPECT_GT(ink.minX(), left + 50);
      // A number opening the paragraph reads left to right within it, so its start lies on its left.
      if (c.text[0] < u'0' || c.text[0] > u'9') {
        EXPECT_NEAR(startCaret.x(), right, 1.0) << "the caret before the first letter sits at the right edge";
      }
    } else {
      EXPECT_NEAR(ink.minX(), left, 0.01);
      EXPECT_NEAR(startCaret.x(), left, 1.0);
    }
    // A selection running on from the paragraph into the next covers its line to the end's side.
    const std::vector<Rect> band = layout.enclosingRectsForGlyphRange({starts[i] + 2, static_cast<int64_t>(c.text.size())});
    ASSERT_FALSE(band.empty());
    EXPECT_NEAR(c.rightToLeft ? band[0].minX() : band[0].maxX(), c.rightToLeft ? left : right, 0.01);
  }
}

}  // namespace
}  // namespace wrenloft::platform
