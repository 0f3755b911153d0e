#include "platform/print/qt/qt_print_renderer.h"

#include <fontconfig/fontconfig.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/error.h"

namespace wrenloft::platform {

namespace {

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

QTextCharFormat charFormat(const PrintRun& run, FontCache& fonts) {
  QTextCharFormat format;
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
  format.setTextIndent((style.firstLineHeadIndent - style.headIndent) * k);
  format.setLineHeight(style.lineSpacing * k, QTextBlockFormat::LineDistanceHeight);
  return format;
}

Error printError(const std::string& description) { return Error(ErrorDomain::print, 1, description); }

}  // namespace

QVariant PrintTextDocument::loadResource(int, const QUrl&) { return {}; }

QtPrintRenderer::QtPrintRenderer(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

double QtPrintRenderer::layoutUnitsPerPoint() {
  // A 72-point font is as many pixels tall as the layout resolution has dots per inch.
  QFont probe;
  probe.setPointSizeF(72);
  const int dotsPerInch = QFontInfo(probe).pixelSize();
  return dotsPerInch > 0 ? dotsPerInch / 72.0 : 96.0 / 72.0;
}

QFont QtPrintRenderer::resolveFont(const PrintFont& request) {
  QFont font;
  std::optional<FontFace> face;
  if (request.monospaced) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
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
    font.setStyleName({});
    font.setWeight(QFont::Bold);
  }
  if (request.italic) {
    font.setStyleName({});
    font.setItalic(true);
  }
  return font;
}

std::unique_ptr<PrintTextDocument> QtPrintRenderer::makeTextDocument(const PrintDocument& document,
                                                                     double unitsPerPoint) {
  auto text = std::make_unique<PrintTextDocument>();
  text->setUndoRedoEnabled(false);
  text->setDocumentMargin(0);
  QTextCursor cursor(text.get());
  cursor.beginEditBlock();
  FontCache fonts;
  bool first = true;
  for (const auto& paragraph : document.paragraphs) {
    const QTextBlockFormat block = blockFormat(paragraph.style, unitsPerPoint);
    const QTextCharFormat blockChars =
        paragraph.runs.empty() ? QTextCharFormat() : charFormat(paragraph.runs.front(), fonts);
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(blockChars);
      first = false;
    } else {
      cursor.insertBlock(block, blockChars);
    }
    for (const auto& run : paragraph.runs) {
      if (!run.text.empty()) cursor.insertText(QString::fromStdU16String(run.text), charFormat(run, fonts));
    }
  }
  cursor.endEditBlock();
  return text;
}

bool QtPrintRenderer::paint(QPrinter& printer, const PrintDocument& document, const PrintPageSetup& setup) {
  if (setup.paper) {
    printer.setPageSize(QPageSize(QSizeF(setup.paper->width, setup.paper->height), QPageSize::Point, QString(),
                                  QPageSize::ExactMatch));
  }
  printer.setFullPage(false);
  printer.setPageMargins(QMarginsF(setup.leftMargin, setup.topMargin, setup.rightMargin, setup.bottomMargin),
                         QPageLayout::Point);

  const QPageLayout layout = printer.pageLayout();
  const QRectF full = layout.fullRect(QPageLayout::Point);
  const QRectF printable = layout.paintRect(QPageLayout::Point);
  const double textWidth = printTextWidth(PaperSize{full.width(), full.height()}, setup);
  // Text laid out wider than the printable area (narrow paper) is scaled down to fit it.
  const double fit = printable.width() > 0 ? std::min(1.0, printable.width() / textWidth) : 1.0;

  const double k = layoutUnitsPerPoint();
  auto text = makeTextDocument(document, k);
  const double pageHeight = printable.height() / fit * k;
  text->setPageSize(QSizeF(textWidth * k, pageHeight));
  const int pages = std::max(1, text->pageCount());

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double deviceScale = printer.resolution() / 72.0 / k * fit;
  QAbstractTextDocumentLayout::PaintContext context;
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !printer.newPage()) {
      painter.end();
      return false;
    }
    painter.save();
    painter.scale(deviceScale, deviceScale);
    const QRectF view(0, page * pageHeight, textWidth * k, pageHeight);
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    context.clip = view;
    text->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end() && printer.printerState() != QPrinter::Error;
}

std::string QtPrintRenderer::renderPdf(const PrintDocument& document, const PrintPageSetup& setup) {
  QTemporaryDir folder;
  if (!folder.isValid()) throw printError("The PDF could not be created: no temporary folder is available.");
  const QString path = folder.filePath(QStringLiteral("export.pdf"));

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  if (!paint(printer, document, setup)) throw printError("The PDF could not be created.");

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw printError("The PDF could not be read back.");
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) throw printError("The PDF could not be created.");
  return bytes.toStdString();
}

bool QtPrintRenderer::print(const PrintDocument& document, const PrintPageSetup& setup) {
  QPrinter printer(QPrinter::HighResolution);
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
  chosen.paper = PaperSize{full.width(), full.height()};
  return paint(printer, document, chosen);
}

}  // namespace wrenloft::platform
