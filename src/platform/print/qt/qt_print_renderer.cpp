/*
 * Draws a styled document on a printer or into a PDF through Qt. The paragraphs become one text
 * document, which is laid out as a single long column, cut into pages between lines, and painted
 * line by line. PDF export and the print panel set up the printer differently and then share the
 * same painting routine. Lengths start as points, are multiplied into layout units for the text,
 * and reach device dots through the painter's scale. For a PDF, painting also records which glyphs
 * show supplementary characters, and the finished bytes are completed from that record.
 */
#include "platform/print/qt/qt_print_renderer.h"

#include <fontconfig/fontconfig.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMap>
#include <QRawFont>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/error.h"
#include "platform/print/qt/pdf_unicode_map.h"
#include "platform/print/qt/synthetic_bold.h"

namespace wrenloft::platform {

namespace {

// An empty `style` leaves the choice of face to the weight and slant set on the font later.
struct FontFace {
  QString family;
  QString style;
};

// Custom font names are PostScript names, which Qt does not look up; fontconfig knows them.
std::optional<FontFace> faceOfPostScriptName(const std::string& name) {
  std::optional<FontFace> face;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  if (fonts != nullptr && fonts->nfont > 0) {
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    if (FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) == FcResultMatch) {
      // The strings still belong to the font set, so they are copied into QStrings before the set
      // is destroyed.
      face = FontFace{QString::fromUtf8(reinterpret_cast<const char*>(family)), {}};
      if (FcPatternGetString(fonts->fonts[0], FC_STYLE, 0, &style) == FcResultMatch) {
        face->style = QString::fromUtf8(reinterpret_cast<const char*>(style));
      }
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return face;
}

// Each name is tried as a family and then as a PostScript name before the next one gets its turn,
// so the order of the request holds for both kinds of name.
std::optional<FontFace> firstInstalledFace(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    const QString family = QString::fromStdString(name);
    if (QFontDatabase::hasFamily(family)) return FontFace{family, {}};
    if (auto face = faceOfPostScriptName(name)) return face;
  }
  return std::nullopt;
}

// Font requests of one document resolved once each: a document repeats a handful of fonts over
// thousands of runs, and every resolution asks fontconfig.
class FontCache {
 public:
  // The reference points into a vector and holds only until a call adds another font, so copy the
  // font at once, as charFormat does by passing it straight to setFont.
  const QFont& font(const PrintFont& request) {
    for (const auto& [key, font] : fonts_) {
      if (key == request) return font;
    }
    fonts_.emplace_back(request, QtPrintRenderer::resolveFont(request));
    return fonts_.back().second;
  }

 private:
  std::vector<std::pair<PrintFont, QFont>> fonts_;
};

// Outline faces with emoji and symbols, tried for characters the text face lacks: a colour bitmap
// emoji face would embed in the PDF as nothing.
const QStringList& emojiFamilies() {
  // The list is made on first use and kept for the life of the process; a font installed later is
  // not noticed.
  static const QStringList families = [] {
    QStringList installed;
    for (const char* family : {"Symbola", "Unifont Upper"}) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(family))) installed << QString::fromLatin1(family);
    }
    return installed;
  }();
  return families;
}

QTextCharFormat charFormat(const PrintRun& run, FontCache& fonts) {
  QTextCharFormat format;
  // Must come before the strikeout and underline calls: with FontPropertiesAll it writes those two
  // properties as well and would undo them.
  format.setFont(fonts.font(run.font), QTextCharFormat::FontPropertiesAll);
  format.setForeground(QColor(run.color.red, run.color.green, run.color.blue));
  format.setFontStrikeOut(run.strikethrough);
  format.setFontUnderline(run.underline);
  if (run.link) {
    format.setAnchor(true);
    format.setAnchorHref(QString::fromStdU16String(*run.link));
  }
  return format;
}

QTextBlockFormat blockFormat(const PrintParagraphStyle& style, double k) {
  QTextBlockFormat format;
  format.setTopMargin(style.spaceBefore * k);
  format.setBottomMargin(style.spaceAfter * k);
  format.setLeftMargin(style.headIndent * k);
  // Qt counts the text indent from the left margin, so a head indent of 20 and a first-line indent
  // of 5 give -15, a first line that hangs out to the left.
  format.setTextIndent((style.firstLineHeadIndent - style.headIndent) * k);
  // LineDistanceHeight adds this amount between lines; the font still decides how tall each line
  // is.
  format.setLineHeight(style.lineSpacing * k, QTextBlockFormat::LineDistanceHeight);
  return format;
}

Error printError(const std::string& description) { return Error(ErrorDomain::print, 1, description); }

// Looking for high surrogates is enough, as a supplementary character starts with one in UTF-16:
// U+1F600 is D83D DE00. It spares other documents the glyph records.
bool hasSupplementaryCharacters(const PrintDocument& document) {
  for (const auto& paragraph : document.paragraphs) {
    for (const auto& run : paragraph.runs) {
      for (char16_t c : run.text) {
        if (c >= 0xD800 && c <= 0xDBFF) return true;
      }
    }
  }
  return false;
}

// The reverse of faceOfPostScriptName: family and style go in, the PostScript name comes out. The
// result is empty when fontconfig lists no such face, and fonts() then leaves that face out.
std::string postScriptName(const QRawFont& font) {
  std::string name;
  FcPattern* pattern = FcPatternCreate();
  const QByteArray family = font.familyName().toUtf8();
  const QByteArray style = font.styleName().toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  FcChar8* value = nullptr;
  if (fonts != nullptr && fonts->nfont > 0 &&
      FcPatternGetString(fonts->fonts[0], FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch) {
    // `value` belongs to the font set, so it is copied before the set is destroyed.
    name = reinterpret_cast<const char*>(value);
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return name;
}

// The glyphs each face draws, in the order the PDF writer first meets them (which numbers them in
// the embedded subset, .notdef first), and which supplementary character each of those glyphs
// shows.
class SupplementaryCharacters {
 public:
  // Call this for each line of text in the order it is drawn. All glyphs are recorded, those of
  // ordinary letters too, because a glyph's place in the list serves as its CID; a skipped or
  // reordered line would shift the numbers after it.
  void addLine(const QTextLine& line, const QString& blockText) {
    const QList<QGlyphRun> runs = line.glyphRuns();
    for (const QGlyphRun& run : runs) {
      // This reference holds only until the next faceOf call, which may grow the vector.
      Face& face = faceOf(run.rawFont());
      for (quint32 glyph : run.glyphIndexes()) {
        if (!face.glyphs.contains(glyph)) face.glyphs.append(glyph);
      }
    }
    const QString text = blockText.mid(line.textStart(), line.textLength());
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (!text[i].isHighSurrogate() || !text[i + 1].isLowSurrogate()) continue;
      const QString character = text.mid(i, 2);
      for (const QGlyphRun& run : runs) {
        const QList<quint32> glyphs = run.rawFont().glyphIndexesForString(character);
        // Glyph 0 means the face lacks the character. A face may also have the character without
        // having drawn it here, so the glyph must be among those of this run.
        if (glyphs.size() == 1 && glyphs.front() != 0 && run.glyphIndexes().contains(glyphs.front())) {
          faceOf(run.rawFont()).characters.insert(glyphs.front(), QChar::surrogateToUcs4(text[i], text[i + 1]));
          break;
        }
      }
      // Steps over the low surrogate, which the loop would otherwise look at as a character of its
      // own.
      ++i;
    }
  }

  std::vector<PdfFontCharacters> fonts() const {
    std::vector<PdfFontCharacters> result;
    for (const Face& face : faces_) {
      if (face.characters.isEmpty()) continue;
      PdfFontCharacters font{postScriptName(face.font), static_cast<size_t>(face.glyphs.size()), {}};
      for (auto it = face.characters.begin(); it != face.characters.end(); ++it) {
        // With the list 0, 57, 912, glyph 912 gets CID 2. The glyph is sure to be found, since
        // addLine records a run's glyphs before it looks for characters.
        font.characters.emplace_back(static_cast<uint16_t>(face.glyphs.indexOf(it.key())), it.value());
      }
      if (!font.postScriptName.empty()) result.push_back(std::move(font));
    }
    return result;
  }

 private:
  struct Face {
    QRawFont font;
    // The list starts with .notdef, so the first glyph drawn gets number 1.
    QList<quint32> glyphs{0};
    QMap<quint32, char32_t> characters;
  };

  Face& faceOf(const QRawFont& font) {
    for (Face& face : faces_) {
      // Faces are matched by family and style names alone, so one face used at several sizes keeps
      // a single glyph list.
      if (face.font.familyName() == font.familyName() && face.font.styleName() == font.styleName()) return face;
    }
    faces_.push_back(Face{font, {0}, {}});
    return faces_.back();
  }

  std::vector<Face> faces_;
};

}  // namespace

// Answers each request with nothing, so that Qt's own lookup, which can read files, is not
// reached.
QVariant PrintTextDocument::loadResource(int, const QUrl&) { return {}; }

// The function is kept and asked for a window when a print panel opens, so it gives the window of
// that moment. An empty function means a panel without a parent.
QtPrintRenderer::QtPrintRenderer(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

double QtPrintRenderer::layoutUnitsPerPoint() {
  // A 72-point font is as many pixels tall as the layout resolution has dots per inch.
  QFont probe;
  probe.setPointSizeF(72);
  const int dotsPerInch = QFontInfo(probe).pixelSize();
  // At 96 dots per inch the probe is 96 pixels tall, which gives 1.333 units to the point; the
  // same ratio stands in when no pixel size is known.
  return dotsPerInch > 0 ? dotsPerInch / 72.0 : 96.0 / 72.0;
}

QFont QtPrintRenderer::resolveFont(const PrintFont& request) {
  QFont font;
  std::optional<FontFace> face;
  if (request.monospaced) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // This branch comes first, so a monospaced request ignores both its families and its weight.
    font.setWeight(QFont::Normal);
  } else if ((face = firstInstalledFace(request.families))) {
    // A named family keeps its own face: the weight only chooses among system font weights.
    font = QFont(face->family);
    if (!face->style.isEmpty()) font.setStyleName(face->style);
    font.setWeight(QFont::Normal);
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(request.weight == PrintFontWeight::semibold ? QFont::DemiBold : QFont::Normal);
  }
  font.setPointSizeF(request.pointSize);
  if (request.bold) {
    // A style name taken from fontconfig can outweigh the weight when Qt matches a face, so it is
    // cleared before bold is set; italic does the same below.
    font.setStyleName({});
    font.setWeight(QFont::Bold);
  }
  if (request.italic) {
    font.setStyleName({});
    font.setItalic(true);
  }
  // Unshaped text keeps one glyph per character: ligatures would leave the PDF's text layer
  // without their letters (or with presentation forms in their place).
  font.setStyleStrategy(QFont::PreferNoShaping);
  // The face actually matched goes first: a generic family such as the monospaced system font's
  // would lose its meaning inside a list.
  if (!emojiFamilies().isEmpty()) font.setFamilies(QStringList{QFontInfo(font).family()} + emojiFamilies());
  return font;
}

std::unique_ptr<PrintTextDocument> QtPrintRenderer::makeTextDocument(const PrintDocument& document,
                                                                     double unitsPerPoint) {
  auto text = std::make_unique<PrintTextDocument>();
  // The document is built once and not edited, so an undo history would only cost memory.
  text->setUndoRedoEnabled(false);
  text->setDocumentMargin(0);
  QTextCursor cursor(text.get());
  // Groups the insertions into one change, so that the layout is not told of each run separately.
  cursor.beginEditBlock();
  FontCache fonts;
  bool first = true;
  for (const auto& paragraph : document.paragraphs) {
    const QTextBlockFormat block = blockFormat(paragraph.style, unitsPerPoint);
    // A line without text takes its height from the block's character format, so a paragraph whose
    // only run is empty still has the height of that run's font.
    const QTextCharFormat blockChars =
        paragraph.runs.empty() ? QTextCharFormat() : charFormat(paragraph.runs.front(), fonts);
    // A new QTextDocument already holds one empty block, which the first paragraph takes over.
    // Inserting a block here would put every block number one ahead of its paragraph's index, and
    // paginate and paint use the one for the other.
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(blockChars);
      first = false;
    } else {
      cursor.insertBlock(block, blockChars);
    }
    for (const auto& run : paragraph.runs) {
      // insertText starts a new block at a line feed, so a run must not contain one, or the block
      // numbers no longer match the paragraphs.
      if (!run.text.empty()) cursor.insertText(QString::fromStdU16String(run.text), charFormat(run, fonts));
    }
  }
  cursor.endEditBlock();
  return text;
}

// Gives one placement for each laid-out line, in order, with pages counted from 0 and `top`
// measured from the top of its page. `text` must already be laid out, and `pageHeight` must be in
// the same layout units.
std::vector<PrintLinePlacement> QtPrintRenderer::paginate(const QTextDocument& text,
                                                          const PrintDocument& document, double pageHeight) {
  struct Line {
    int block = 0;
    int line = 0;
    double top = 0;
    double bottom = 0;
    bool blank = false;  // the line of an empty paragraph, which shows nothing
  };
  const auto paragraphAt = [&](int block) -> const PrintParagraph* {
    if (block < 0 || static_cast<size_t>(block) >= document.paragraphs.size()) return nullptr;
    return &document.paragraphs[static_cast<size_t>(block)];
  };
  std::vector<Line> lines;
  for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) continue;
    const double origin = layout->position().y();
    const PrintParagraph* paragraph = paragraphAt(block.blockNumber());
    // A block's length counts its separator, so an empty block has length 1. A rule has no text
    // either but draws a line, and so is not blank.
    const bool blank = block.length() <= 1 && (paragraph == nullptr || !paragraph->isRule);
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.push_back({block.blockNumber(), i, origin + line.y(), origin + line.y() + line.height(), blank});
    }
  }

  const auto keepsWithNext = [&](int block) {
    const PrintParagraph* paragraph = paragraphAt(block);
    return paragraph != nullptr && paragraph->style.keepWithNext;
  };

  std::vector<PrintLinePlacement> placements;
  placements.reserve(lines.size());
  int page = 0;
  double pageTop = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // The first line on a page never causes a break. A line taller than the page is thus placed
    // where it is, with no empty page before it.
    const bool pageHasLines = line.top - pageTop > 0 && !placements.empty() && placements.back().page == page;
    // A line that would cross the page's bottom edge starts the next page, whole.
    bool breakHere = pageHasLines && line.bottom - pageTop > pageHeight;
    // A heading keeps its lines and the first line of the next paragraph that shows text on one
    // page: the empty paragraphs of blank source lines between them show nothing.
    if (!breakHere && pageHasLines && keepsWithNext(line.block) && (i == 0 || lines[i - 1].block != line.block)) {
      size_t last = i;
      while (last + 1 < lines.size() && lines[last + 1].block == line.block) ++last;
      size_t next = last + 1;
      while (next < lines.size() && lines[next].blank) ++next;
      const double needed = next < lines.size() ? lines[next].bottom : lines[last].bottom;
      // On a page 100 tall, a heading from 70 to 90 whose next text line ends at 112 moves to the
      // next page. When no text follows, only the heading's own lines have to fit.
      breakHere = needed - pageTop > pageHeight;
    }
    if (breakHere) {
      ++page;
      // Tops are measured from here on. With lines at 0 to 40, 40 to 80 and 80 to 120 on a page
      // 100 tall, the third opens page 1, 80 becomes the page top, and the line is placed at 0.
      pageTop = line.top;
    }
    placements.push_back({line.block, line.line, page, line.top - pageTop});
  }
  return placements;
}

// The output format and file must be set on the printer beforehand. A caller that passes
// `supplementary` gets the glyph records in it; it stays untouched when the document has no
// supplementary characters. False means that painting could not start, a page could not be opened,
// or the printer ended in an error.
bool QtPrintRenderer::paint(QPrinter& printer, const PrintDocument& document, const PrintPageSetup& setup,
                            std::vector<PdfFontCharacters>* supplementary) {
  if (setup.paper) {
    printer.setPageSize(QPageSize(QSizeF(setup.paper->width, setup.paper->height), QPageSize::Point, QString(),
                                  QPageSize::ExactMatch));
  }
  // Puts the painter's origin at the corner inside the margins, so a placement's top counts from
  // the top margin.
  printer.setFullPage(false);
  printer.setPageMargins(QMarginsF(setup.leftMargin, setup.topMargin, setup.rightMargin, setup.bottomMargin),
                         QPageLayout::Point);
  printer.setDocName(QString::fromStdU16String(document.title));

  // The page is read back from the printer, so the layout follows the paper and margins in force
  // rather than those asked for.
  const QPageLayout layout = printer.pageLayout();
  const QRectF full = layout.fullRect(QPageLayout::Point);
  const QRectF printable = layout.paintRect(QPageLayout::Point);
  // Paper 400 points wide with margins of 54 leaves 292, but the text is laid out at 360, so `fit`
  // becomes 292 / 360, about 0.81.
  const double textWidth = printTextWidth(PaperSize{full.width(), full.height()}, setup);
  // Text laid out wider than the printable area (narrow paper) is scaled down to fit it.
  const double fit = printable.width() > 0 ? std::min(1.0, printable.width() / textWidth) : 1.0;

  const double k = layoutUnitsPerPoint();
  auto text = makeTextDocument(document, k);
  text->setTextWidth(textWidth * k);
  text->documentLayout()->documentSize();  // lays the whole text out once
  // Bold drawn by a face without a bold is set regular and stroked instead: laid out again.
  const bool strokesBold = markSyntheticBold(*text);
  if (strokesBold) text->documentLayout()->documentSize();
  // Text that is scaled down needs less height, so a page takes more of it: 500 printable points
  // at that fit hold about 616 points of layout.
  const double pageHeight = printable.height() / fit * k;
  // Must follow the last layout, since marking bold can change widths and so move the line breaks.
  const std::vector<PrintLinePlacement> placements = paginate(*text, document, pageHeight);

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Device dots for one layout unit: at 1200 dots per inch, with 96 units to the inch and a fit of
  // 1, this is 12.5.
  const double deviceScale = printer.resolution() / 72.0 / k * fit;
  int page = 0;
  painter.save();
  painter.scale(deviceScale, deviceScale);
  // Placements come in block order, so one walk forward through the blocks serves the whole
  // document.
  QTextBlock block = text->begin();
  std::optional<SupplementaryCharacters> characters;
  if (supplementary != nullptr && hasSupplementaryCharacters(document)) characters.emplace();
  for (const PrintLinePlacement& placement : placements) {
    // Page numbers rise by one at a time and no page is left without a line, so one newPage for
    // each change is enough.
    if (placement.page != page) {
      painter.restore();
      if (!printer.newPage()) {
        painter.end();
        return false;
      }
      page = placement.page;
      painter.save();
      painter.scale(deviceScale, deviceScale);
    }
    while (block.isValid() && block.blockNumber() < placement.block) block = block.next();
    if (!block.isValid()) break;
    const QTextLayout* blockLayout = block.layout();
    const QTextLine line = blockLayout->lineAt(placement.line);
    // Drawing adds the line's own offset within its block, so that is taken off first: a line at
    // 28 placed at 100 is drawn from an origin of 72.
    const QPointF origin(blockLayout->position().x(), placement.top - line.y());
    const auto paragraph = static_cast<size_t>(placement.block);
    if (paragraph < document.paragraphs.size() && document.paragraphs[paragraph].isRule) {
      // A scene break: a short rule centred across the text column.
      const double middle = placement.top + line.height() / 2;
      // An eighth of the text width to either side makes the rule a quarter of it, 121.75 points
      // for a width of 487.
      const double half = textWidth * k / 8;
      painter.save();
      painter.setPen(QPen(QColor(153, 153, 153), 0.75 * k));
      painter.drawLine(QPointF(textWidth * k / 2 - half, middle), QPointF(textWidth * k / 2 + half, middle));
      painter.restore();
    } else {
      line.draw(&painter, origin);
      if (strokesBold) strokeSyntheticBold(painter, block, line, origin);
      if (characters) characters->addLine(line, block.text());
    }
  }
  painter.restore();
  // Taken after the last line, when the glyph lists are complete: their length is the count the
  // PDF's font is compared with.
  if (characters) *supplementary = characters->fonts();
  // The painter is ended first, so that an error while the output is being finished shows in the
  // printer's state.
  return painter.end() && printer.printerState() != QPrinter::Error;
}

std::string QtPrintRenderer::renderPdf(const PrintDocument& document, const PrintPageSetup& setup) {
  // Deletes itself and the PDF in it on return or throw. Being declared first, it outlives the
  // printer and the file that use the path.
  QTemporaryDir folder;
  if (!folder.isValid()) throw printError("The PDF could not be created: no temporary folder is available.");
  const QString path = folder.filePath(QStringLiteral("export.pdf"));

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  std::vector<PdfFontCharacters> supplementary;
  if (!paint(printer, document, setup, &supplementary)) throw printError("The PDF could not be created.");

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw printError("The PDF could not be read back.");
  const QByteArray bytes = file.readAll();
  // readAll has no error result of its own: empty bytes may mean an empty file or a failed read,
  // and both end here.
  if (bytes.isEmpty()) throw printError("The PDF could not be created.");
  return addPdfUnicodeMappings(bytes.toStdString(), supplementary);
}

bool QtPrintRenderer::print(const PrintDocument& document, const PrintPageSetup& setup) {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the panel is made, so that it opens with the document's paper and margins.
  if (setup.paper) {
    printer.setPageSize(QPageSize(QSizeF(setup.paper->width, setup.paper->height), QPageSize::Point, QString(),
                                  QPageSize::ExactMatch));
  }
  printer.setPageMargins(QMarginsF(setup.leftMargin, setup.topMargin, setup.rightMargin, setup.bottomMargin),
                         QPageLayout::Point);
  QPrintDialog dialog(&printer, parent_ ? parent_() : nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The writer may have picked another paper in the panel: keep it.
  PrintPageSetup chosen = setup;
  const QRectF full = printer.pageLayout().fullRect(QPageLayout::Point);
  // paint sets the page size from this field, so the paper of `setup` would otherwise replace the
  // one picked.
  chosen.paper = PaperSize{full.width(), full.height()};
  return paint(printer, document, chosen);
}

}  // namespace wrenloft::platform
