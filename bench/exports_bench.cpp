// Each export of a 1,000,000-unit Markdown document, run through the export commands as the
// writer runs them (save panel answered by a script, atomic write into a temporary folder), and
// the steps behind them: preparation, the DOCX, HTML and print builders, and the PDF rendering
// on Qt's print system (offscreen). Figures are milliseconds per export.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "exports/export_commands.h"
#include "exports/export_docx_writer.h"
#include "exports/export_html_exporter.h"
#include "exports/export_preparation.h"
#include "exports/export_print_layout.h"
#include "generated_prose.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/fs/testing/temporary_folder.h"
#include "platform/print/qt/qt_print_renderer.h"

namespace {

using namespace wrenloft;

constexpr std::size_t kDocumentUnits = 1'000'000;

QApplication& app() {
  static int argc = 1;
  static char name[] = "wl_exports_bench";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

// A manuscript with every line kind the exports read: headings, paragraphs with emphasis, code
// spans, links and strikethrough, quotes, bulleted and numbered items, fenced and indented code.
std::u16string makeManuscript() {
  const std::u16string chapter =
      u"## Chapter heading with *emphasis*\n\n"
      u"The ferry left at dawn. Mara stood at the rail with **both hands** on her bag & a ticket "
      u"that said \"one way\"; the `harbour` light moved across ~~grey~~ water while she counted "
      u"boats and remembered [winter letters](https://example.org/letters?a=1&b=2) from home.\n\n"
      u"> Keep the lamp lit, whatever comes, and write down every ship that passes.\n\n"
      u"- Pack the oil cans\n"
      u"* Check the **lens** twice\n"
      u"1. First entry of the log\n"
      u"2) Second entry of the log\n\n"
      u"    let beam = 23 * 7\n"
      u"    // indented code <kept> & literal\n\n"
      u"```\n**not bold** in a fence\n<tag> & \"quotes\"\n```\n\n"
      u"She waited under a slow grey sky, and the quiet harbour answered with *nothing* at all, "
      u"while the water kept moving and the letters kept arriving week after week.\n\n";
  return bench::repeatedPassage(chapter, kDocumentUnits, u"# The Lighthouse Keeper\n\n");
}

const ExportDocument& document() {
  static const ExportDocument doc{makeManuscript(), u"The Lighthouse Keeper", u"The Lighthouse Keeper", 17, u"charter"};
  return doc;
}

class BenchHost final : public ExportHost {
 public:
  ExportDocument exportDocument() const override { return document(); }
  void setStatusMessage(const std::u16string& message) override { status = message; }
  std::u16string status;
};

// One export command end to end; fails the run when the export reported anything but success.
void runExport(benchmark::State& state, ExportFormat format, const char* fileName) {
  platform::TemporaryFolder folder;
  platform::FakeDialogs dialogs;
  std::unique_ptr<platform::QtPrintRenderer> renderer;
  if (format == ExportFormat::pdf) {
    app();
    renderer = std::make_unique<platform::QtPrintRenderer>();
  }
  BenchHost host;
  ExportServices services;
  services.dialogs = &dialogs;
  services.printRenderer = renderer.get();
  services.pageSetup.paper = platform::PaperSize{612, 792};
  ExportCommands commands(host, services);
  const std::string destination = folder.child(fileName);
  for (auto _ : state) {
    host.status.clear();
    dialogs.answerSavePanel(destination);
    if (platform::localFileSystem().exists(destination)) dialogs.chooseButton("Replace");
    commands.run(format);
    if (host.status.empty()) {
      state.SkipWithError("the export did not report success");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(platform::readWholeFile(destination).size());
}

void BM_ExportMarkdown(benchmark::State& state) { runExport(state, ExportFormat::markdown, "export.md"); }
void BM_ExportPlainText(benchmark::State& state) { runExport(state, ExportFormat::plainText, "export.txt"); }
void BM_ExportHTML(benchmark::State& state) { runExport(state, ExportFormat::html, "export.html"); }
void BM_ExportDOCX(benchmark::State& state) { runExport(state, ExportFormat::docx, "export.docx"); }
void BM_ExportPDF(benchmark::State& state) { runExport(state, ExportFormat::pdf, "export.pdf"); }

// The builders alone, without panel and disk.
void BM_PrepareExportMarkdown(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(prepareExportMarkdown(document().text, document().title));
}
void BM_MakeHTMLDocument(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(makeHTMLDocument(document().text, document().title));
}
void BM_MakeDOCXPackage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(makeDOCXPackage(document().text, document().title));
}
void BM_RenderMarkdownForPrint(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ExportCommands::printDocument(document()));
}

BENCHMARK(BM_PrepareExportMarkdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeHTMLDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeDOCXPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMarkdownForPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportMarkdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDOCX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPDF)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
