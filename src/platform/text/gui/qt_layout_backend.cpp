/*
 * Lays out one paragraph at a time with QTextLayout, translating stored attributes into Qt fonts
 * and formats. layoutParagraph() turns each attribute run into a format through charFormat(),
 * which gets its fonts from font(); both results are cached. Text, formats, options and preedit
 * must be set before lines are broken, and each line is then recorded as a fragment in offsets
 * from the paragraph's start. xForOffset() and offsetForX() later map between those offsets and x
 * positions on the kept layout, stepping over the preedit, which the stored text does not contain.
 */
#include "platform/text/gui/qt_layout_backend.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPen>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "platform/text/gui/qt_text.h"
#include "platform/text/text_storage.h"

namespace wrenloft::platform {

QFont makeQFont(const FontDescriptor& d) {
  QFont f;
  if (d.family.empty()) {
    f = QFontDatabase::systemFont(d.fixedPitch ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  } else {
    f = QFont(QString::fromStdString(d.family));
  }
  // Rounding NaN or infinity gives no usable number, so such sizes become 13. Qt takes whole pixel
  // sizes above 0: 12.5 becomes 13 and 0.3 becomes 1.
  double px = std::isfinite(d.pixelSize) ? d.pixelSize : 13;
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(d.weight, 1, 1000)));
  f.setItalic(d.italic);
  if (d.fixedPitch) {
    f.setFixedPitch(true);
    f.setStyleHint(QFont::Monospace);
  }
  return f;
}

size_t QtLayoutBackend::FontKeyHash::operator()(const FontKey& k) const {
  size_t h = std::hash<std::string>()(k.d.family);
  h = h * 31 + std::hash<double>()(k.d.pixelSize);
  h = h * 31 + static_cast<size_t>(k.d.weight);
  // The two flags add 0 to 3, a different amount for each of their four combinations.
  h = h * 31 + (k.d.italic ? 1 : 0) + (k.d.fixedPitch ? 2 : 0);
  return h;
}

// Starts from the system font at 13 pixels, so the estimates are set before anyone chooses a
// default font.
QtLayoutBackend::QtLayoutBackend() { setDefaultFont(FontDescriptor{}); }

void QtLayoutBackend::setDefaultFont(const FontDescriptor& font) {
  defaultFont_ = font;
  QFontMetricsF fm(this->font(font));
  estLineHeight_ = std::max(1.0, fm.height() + std::max(0.0, fm.leading()));
  estCharWidth_ = std::max(1.0, fm.averageCharWidth());
  // Formats of attribute sets without a font were built with the old default. The font cache can
  // stay, being keyed by the whole descriptor.
  formats_.clear();
}

double QtLayoutBackend::estimatedLineHeight() const { return estLineHeight_; }
double QtLayoutBackend::estimatedCharacterWidth() const { return estCharWidth_; }

const QFont& QtLayoutBackend::font(const FontDescriptor& descriptor) {
  auto it = fonts_.find(FontKey{descriptor});
  if (it == fonts_.end()) it = fonts_.emplace(FontKey{descriptor}, makeQFont(descriptor)).first;
  return it->second;
}

// A value of an unexpected type reads as absent, since get() returns null for it. Colours are
// resolved here for the current appearance, so a cached format is tied to the dark_ it was built
// with.
QTextCharFormat QtLayoutBackend::charFormat(const Attributes& a) {
  QTextCharFormat format;
  const FontDescriptor* fd = a.get<FontDescriptor>(attr::kFont);
  const QFont& qf = font(fd ? *fd : defaultFont_);
  format.setFont(qf, QTextCharFormat::FontPropertiesAll);
  QColor foreground = Qt::black;
  if (const Color* c = a.get<Color>(attr::kForegroundColor)) {
    foreground = toQColor(*c, dark_);
    format.setForeground(foreground);
  }
  if (const Color* c = a.get<Color>(attr::kBackgroundColor)) {
    QColor bg = toQColor(*c, dark_);
    // A fully transparent background is left unset, so there is no brush to paint.
    if (bg.alpha() > 0) format.setBackground(bg);
  }
  if (const int64_t* u = a.get<int64_t>(attr::kUnderlineStyle); u && *u != 0) {
    format.setFontUnderline(true);
    if (const Color* c = a.get<Color>(attr::kUnderlineColor)) format.setUnderlineColor(toQColor(*c, dark_));
  }
  if (const int64_t* s = a.get<int64_t>(attr::kStrikethroughStyle); s && *s != 0) format.setFontStrikeOut(true);
  if (const double* w = a.get<double>(attr::kStrokeWidth); w && *w != 0 && std::isfinite(*w)) {
    // Stroke widths are a percentage of the font size; negative strokes and fills.
    double px = fd ? fd->pixelSize : defaultFont_.pixelSize;
    // A width of -3 at 20 pixels gives an outline of 0.6 pixels around filled glyphs; +3 gives the
    // same outline with the fill made transparent. The pen uses the saved foreground, so the
    // colour survives that.
    format.setTextOutline(QPen(foreground, std::abs(*w) * px / 100.0));
    if (*w > 0) format.setForeground(Qt::transparent);
  }
  return format;
}

double QtParagraphLayout::xForOffset(size_t line, int64_t offset) const {
  if (line >= lines.size()) return 0;
  QTextLine ql = textLayout.lineAt(static_cast<int>(line));
  int pos = static_cast<int>(std::clamp<int64_t>(offset, 0, contentLength));
  // Qt counts the preedit in its cursor positions. With 3 preedit units at 2, offset 1 stays 1 and
  // offset 2 becomes 5, just after the preedit.
  if (preeditLength > 0 && pos >= preeditPosition) pos += preeditLength;
  return ql.cursorToX(pos);
}

int64_t QtParagraphLayout::offsetForX(size_t line, double x) const {
  if (line >= lines.size()) return 0;
  QTextLine ql = textLayout.lineAt(static_cast<int>(line));
  int pos = ql.xToCursor(x, QTextLine::CursorBetweenCharacters);
  // The reverse mapping: with 3 preedit units at 2, cursor 6 becomes 3, while 4, inside the
  // preedit, falls back to 2.
  if (preeditLength > 0 && pos > preeditPosition) pos = std::max(preeditPosition, pos - preeditLength);
  const LineFragment& f = lines[line];
  bool lastLine = line + 1 == lines.size();
  // The end of a soft-wrapped line is the start of the next; keep the caret on this line.
  if (!lastLine && pos >= f.start + f.length && f.length > 0) pos = static_cast<int>(f.start + f.length - 1);
  return std::clamp<int64_t>(pos, 0, contentLength);
}

std::unique_ptr<ParagraphLayout> QtLayoutBackend::layoutParagraph(const ParagraphLayoutRequest& request) {
  // Entries keep their attribute sets alive, so the cache is emptied past this size to bound the
  // memory held.
  if (formats_.size() > 8192) formats_.clear();
  auto layout = std::make_unique<QtParagraphLayout>();
  const TextStorage& storage = *request.storage;
  const int64_t start = request.range.location;
  const int64_t content = request.contentLength;
  layout->contentLength = content;

  // The range may reach past the content, so a paragraph with no content but a non-empty range
  // takes its style from the storage. Only an empty range needs the attributes given in the
  // request.
  const AttributesPtr& first = request.range.length > 0
                                   ? storage.attributesPtrAt(start)
                                   : (request.emptyParagraphAttributes ? request.emptyParagraphAttributes
                                                                       : emptyAttributes());
  ParagraphStyle style;
  if (const auto* ps = first->get<ParagraphStyle>(attr::kParagraphStyle)) style = *ps;

  QTextLayout& tl = layout->textLayout;
  tl.setCacheEnabled(true);
  tl.setText(toQString(std::u16string_view(storage.string()).substr(static_cast<size_t>(start),
                                                                      static_cast<size_t>(content))));
  // The layout's own font is the first character's, so an empty paragraph gets its height.
  const FontDescriptor* firstFont = (content > 0 ? first : (request.emptyParagraphAttributes
                                                                ? request.emptyParagraphAttributes
                                                                : first))
                                        ->get<FontDescriptor>(attr::kFont);
  QList<QTextLayout::FormatRange> ranges;
  storage.runs().enumerate({start, content}, [&](Range16 r, const AttributesPtr& a) {
    auto it = formats_.find(a.get());
    // Keyed by address, which is sound because the entry also holds the shared pointer: the
    // address cannot pass to another set while the entry exists.
    if (it == formats_.end()) it = formats_.emplace(a.get(), std::make_pair(a, charFormat(*a))).first;
    ranges.append({static_cast<int>(r.location - start), static_cast<int>(r.length), it->second.second});
    return true;
  });
  // The first run's format holds that same font with every property set. Given as the layout's
  // own font, it lets the runs in that format share its font engine: Qt otherwise resolves each
  // run's font against the layout's into a fresh copy and looks its engine up again, for every
  // item at every layout and draw.
  tl.setFont(ranges.isEmpty() || !sharesFirstRunFont_ ? font(firstFont ? *firstFont : defaultFont_)
                                                          : ranges.first().format.font());
  tl.setFormats(ranges);

  QTextOption option;
  option.setWrapMode(style.lineBreakMode == LineBreakMode::byClipping ? QTextOption::NoWrap
                     : style.lineBreakMode == LineBreakMode::byCharWrapping
                         ? QTextOption::WrapAnywhere
                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The paragraph's own direction, not the application's: a Hebrew paragraph beside English ones
  // starts at the right edge with its full stop on its left.
  const bool rtl = request.rightToLeft;
  layout->rightToLeft = rtl;
  option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  // AlignAbsolute keeps Qt from swapping left and right in a right-to-left paragraph. Natural
  // alignment therefore picks its side itself.
  switch (style.alignment) {
    case TextAlignment::right: option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case TextAlignment::center: option.setAlignment(Qt::AlignHCenter); break;
    case TextAlignment::justified: option.setAlignment(Qt::AlignJustify); break;
    case TextAlignment::left: option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case TextAlignment::natural: option.setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute); break;
  }
  if (style.defaultTabInterval > 0) option.setTabStopDistance(style.defaultTabInterval);
  if (!style.tabStops.empty()) {
    QList<QTextOption::Tab> tabs;
    for (const TabStop& t : style.tabStops) {
      QTextOption::TabType type = t.alignment == TextAlignment::right    ? QTextOption::RightTab
                                  : t.alignment == TextAlignment::center ? QTextOption::CenterTab
                                                                          : QTextOption::LeftTab;
      // Tab positions are measured from the line's start, which sits at the head indent.
      tabs.append(QTextOption::Tab(t.location - style.headIndent, type));
    }
    option.setTabs(tabs);
  }
  // Makes naturalTextRect() count trailing spaces, so the fragment widths recorded below include
  // them.
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  tl.setTextOption(option);

  // Without preedit text or with a negative offset, preeditLength is left alone and the mappings
  // skip their correction. An offset past the content is moved to its end.
  if (!request.preedit.empty() && request.preeditOffset >= 0) {
    layout->preeditPosition = static_cast<int>(std::min(request.preeditOffset, content));
    layout->preeditLength = static_cast<int>(request.preedit.size());
    tl.setPreeditArea(layout->preeditPosition, toQString(request.preedit));
  }

  const double pad = request.padding;
  const double width = request.lineWidth;
  // A request may cover only part of a paragraph. The space before belongs to the paragraph's true
  // start, and the first paragraph gets none.
  layout->spacingBefore = request.isFirstParagraph || !request.startsParagraph ? 0 : style.paragraphSpacingBefore;
  double y = layout->spacingBefore;
  bool firstLine = true;
  tl.beginLayout();
  for (;;) {
    QTextLine line = tl.createLine();
    if (!line.isValid()) break;
    double head = firstLine && request.startsParagraph ? style.firstLineHeadIndent : style.headIndent;
    // A positive tail indent is measured from the start edge, zero or a negative one from the far
    // edge. At width 500, 300 ends the line at 300 and -20 at 480; with a head indent of 30 the
    // latter leaves 450 for text.
    double tail = style.tailIndent > 0 ? style.tailIndent : width + style.tailIndent;
    line.setLeadingIncluded(true);
    line.setLineWidth(std::max(1.0, tail - head));
    double natural = line.height();
    double h = natural;
    // A natural height of 16 with multiple 1.5 gives 24, and the extra 8 goes above the glyphs. A
    // maximum of 20 cuts that to 20 with 4 above. The maximum is applied last, so it wins over the
    // minimum; below the natural height nothing is added and lines move closer together.
    if (style.lineHeightMultiple > 0) h *= style.lineHeightMultiple;
    h = std::max(h, style.minimumLineHeight);
    if (style.maximumLineHeight > 0) h = std::min(h, style.maximumLineHeight);
    double extraAbove = std::max(0.0, h - natural);
    // Indents are measured from the paragraph's start and end edges, which trade sides right to left.
    const double left = rtl ? width - tail : head;
    line.setPosition(QPointF(pad + left, y + extraAbove));

    LineFragment f;
    int lineStart = line.textStart();
    int lineLength = line.textLength();
    if (layout->preeditLength > 0) {
      // Takes the preedit out of the line's bounds. With 3 units at 2, a line over 0 to 7 becomes
      // 0 to 4, and a line wholly inside the preedit gets length 0.
      auto toText = [&](int p) {
        return p > layout->preeditPosition ? std::max(layout->preeditPosition, p - layout->preeditLength) : p;
      };
      int s = toText(lineStart);
      int e = toText(lineStart + lineLength);
      lineStart = s;
      lineLength = e - s;
    }
    f.start = lineStart;
    f.length = lineLength;
    f.top = y;
    f.textHeight = h;
    // Line spacing counts in height, which advances y, but not in textHeight.
    f.height = h + style.lineSpacing;
    f.baseline = extraAbove + line.ascent();
    // Where the ink starts once the line is aligned within its width.
    const QRectF ink = line.naturalTextRect();
    f.x = ink.x();
    f.width = ink.width();
    layout->lines.push_back(f);
    y += f.height;
    firstLine = false;
  }
  tl.endLayout();
  // Callers get at least one line: when Qt produces none, one is built from the estimated metrics.
  if (layout->lines.empty()) {
    layout->lines.push_back(LineFragment{0, 0, y, estLineHeight_ + style.lineSpacing, estLineHeight_ * 0.8,
                                         estLineHeight_, pad, 0});
    y += layout->lines.back().height;
  }
  // Units of the range past the content go to the last line: content 10 in a range of 11 adds 1.
  // offsetForX() still stops at the content's end.
  layout->lines.back().length += request.range.length - content;
  // The space after is added only where the paragraph really ends, so a paragraph laid out in
  // pieces shows no gap between them.
  layout->height = y + (request.endsParagraph ? style.paragraphSpacing : 0);
  return layout;
}

}  // namespace wrenloft::platform
