#include "platform/text/gui/qt_layout_backend.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "platform/text/text_storage.h"

namespace wrenloft::platform {
namespace {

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
  int64_t preeditOffset = -1;
};

Attributes font(const FontDescriptor& d) { return Attributes{{attr::kFont, d}}; }

QImage draw(const QtParagraphLayout& layout) {
  QImage image(420, 260, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  layout.textLayout.draw(&painter, {4, 4});
  return image;
}

TEST(QtLayoutBackendTest, LayoutsTakingTheFirstRunsFontLayOutAndDrawAsLayoutsTakingTheDescriptorsFont) {
  application();
  Attributes marked = font(kBody);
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

    QtLayoutBackend sharing;
    QtLayoutBackend general;
    general.setSharesFirstRunFont(false);
    const auto a = sharing.layoutParagraph(request);
    const auto b = general.layoutParagraph(request);
    const auto& qa = static_cast<const QtParagraphLayout&>(*a);
    const auto& qb = static_cast<const QtParagraphLayout&>(*b);
    ASSERT_GT(qa.lines.size(), 1u);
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
      EXPECT_EQ(qa.xForOffset(i, x.start + x.length / 2), qb.xForOffset(i, y.start + y.length / 2)) << i;
    }
    EXPECT_EQ(qa.height, qb.height);
    EXPECT_EQ(draw(qa), draw(qb));
  }
}

}  // namespace
}  // namespace wrenloft::platform
