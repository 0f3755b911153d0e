#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QTextDocument>

#include "platform/print/print_renderer.h"
#include "platform/print/qt/pdf_unicode_map.h"

class QPrinter;
class QWidget;

namespace wrenloft::platform {

// A text document that is only ever written by the renderer and drawn: it loads no resource at
// all, so nothing in the styled text can reach a local file or the network.
class PrintTextDocument final : public QTextDocument {
 public:
  using QTextDocument::QTextDocument;
  QVariant loadResource(int type, const QUrl& name) override;
};

// Where one laid-out line goes: its block and line number, its page and its top on that page.
struct PrintLinePlacement {
  int block = 0;
  int line = 0;
  int page = 0;
  double top = 0;

  bool operator==(const PrintLinePlacement&) const = default;
};

// Print and PDF on Qt: the styled text becomes a QTextDocument laid out as wide as the printable
// page (at least 360 pt, scaled down to fit narrower paper), paginated by whole lines and painted
// line by line on a high-resolution QPrinter, so that no line is drawn on two pages.
class QtPrintRenderer final : public PrintRenderer {
 public:
  explicit QtPrintRenderer(std::function<QWidget*()> parent = {});

  std::string renderPdf(const PrintDocument& document, const PrintPageSetup& setup) override;
  bool print(const PrintDocument& document, const PrintPageSetup& setup) override;

  // The document at the resolution Qt lays out text without a device, `unitsPerPoint` units per
  // point (the tests inspect it).
  static std::unique_ptr<PrintTextDocument> makeTextDocument(const PrintDocument& document, double unitsPerPoint);
  // The font a request resolves to on this system.
  static QFont resolveFont(const PrintFont& font);
  // Layout units per point of a document without a device.
  static double layoutUnitsPerPoint();
  // Every line of the laid-out text on pages `pageHeight` tall, in order: a line that would cross
  // a page's bottom edge starts the next page, and a paragraph kept with the next one never ends a
  // page (unless it already starts one).
  static std::vector<PrintLinePlacement> paginate(const QTextDocument& text, const PrintDocument& document,
                                                  double pageHeight);
  // Applies the page set-up and paints every page; false when the printer fails. With
  // `supplementary`, it also tells which glyphs show characters beyond the Basic Multilingual
  // Plane, for the PDF's text layer.
  static bool paint(QPrinter& printer, const PrintDocument& document, const PrintPageSetup& setup,
                    std::vector<PdfFontCharacters>* supplementary = nullptr);

 private:
  std::function<QWidget*()> parent_;
};

}  // namespace wrenloft::platform
