/*
 * Runs one text sample through five preset fonts and prints the timings as a tab-separated report.
 * report() reads the text, width and point size from the store and cuts the sample once, so the
 * rows all share the same input. measure() resolves the font first, then carries that descriptor
 * through sizing, trait changes, attribute building and layout, with a pair of clock readings
 * around each timed step. The layout steps build a text system of their own and drop it
 * afterwards, so no layout state passes from one font to the next.
 */
#include "telemetry/qt/font_latency_probe.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/fonts/font_metrics.h"
#include "platform/fonts/font_resolver.h"
#include "platform/format/date_text.h"
#include "platform/text/attributes.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/layout_manager.h"
#include "platform/text/text_container.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "store/wrenloft_store.h"
#include "telemetry/report_text.h"

namespace wrenloft {
namespace {

using namespace report_text;
using platform::FontDescriptor;

// 67 ASCII characters: both alphabets, the digits and five spaces. Each is one UTF-16 unit, so
// measure() can divide the width by size() to get an average per character.
constexpr std::u16string_view kSizingString = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789     ";
// These steps are short, so each is run many times between two clock readings and elapsedMS()
// divides by the same count. A loop and its division must use the same constant.
constexpr int kResolveRepeats = 100;
constexpr int kMeasureRepeats = 120;
constexpr int kTraitRepeats = 80;

// The order here is the order of the report's rows, and it decides which font is named when two
// tie for fastest or slowest. The list must not be empty, since report() starts that search from
// the first row.
constexpr EditorFontChoice::Kind kProbedFonts[] = {EditorFontChoice::Kind::newYork, EditorFontChoice::Kind::charter,
                                                   EditorFontChoice::Kind::avenirNext, EditorFontChoice::Kind::palatino,
                                                   EditorFontChoice::Kind::openDyslexic};

// Milliseconds per repeat from two clock readings in seconds: 2.00 to 2.05 over 100 repeats gives
// 0.5. Readings that run backwards give 0 instead of a negative time. `repeats` must not be 0.
double elapsedMS(double from, double to, int repeats = 1) { return std::max(0.0, (to - from) * 1000.0 / repeats); }

// The system's text colour in both appearances.
const platform::Color kTextColor = platform::Color::dynamic({0, 0, 0, 0.85}, {1, 1, 1, 0.85});

// A text system built for the probe alone: storage, container of the width and unbounded
// height with no padding, and a layout manager over Qt's shaping, as the editor lays out.
struct ProbeTextSystem {
  platform::TextStorage storage;
  platform::TextContainer container;
  platform::QtLayoutBackend backend;
  // Declared last so that it is destroyed first, while the storage, container and backend it was
  // built over still exist.
  std::unique_ptr<platform::LayoutManager> layoutManager;

  ProbeTextSystem(const platform::AttributedString& sample, double width)
      : container(platform::Size{width, platform::kGreatestFiniteMagnitude}) {
    container.setLineFragmentPadding(0);
    // Neither dimension follows a view, so the container keeps the width it was given and text of
    // any length fits its height.
    container.setWidthTracksTextView(false);
    container.setHeightTracksTextView(false);
    // The text goes in before the layout manager is created, so the first
    // ensureLayoutForContainer() has the complete sample to lay out.
    storage.setAttributedString(sample);
    layoutManager = std::make_unique<platform::LayoutManager>(storage, container, backend);
  }
};

}  // namespace

// The Markdown marks count as ordinary characters here: makeAttributedSample() gives the whole
// string one font and never parses it.
const std::u16string FontLatencyProbe::kFixedSample =
    u"# Font latency probe\n"
    u"\n"
    u"Late on a wet evening she carried a lamp, two folded maps, a kettle, a bundle of letters and a cat up the narrow "
    u"stairs of an old red mill.\n"
    u"\n"
    u"**Bold text**, *italic text*, `inline code`, and a [link](https://example.com) sit side by side there, so plain "
    u"prose and styled runs share this whole paragraph.\n"
    u"\n"
    u"- First small items\n"
    u"- Second list entry ok.\n"
    u"- Third and final items";

// The clock is kept by reference and must outlive the probe. `resolveFont` must hold a callable,
// because measure() calls it without a check.
FontLatencyProbe::FontLatencyProbe(ResolveFont resolveFont, const platform::Clock& clock)
    : resolveFont_(std::move(resolveFont)), clock_(clock) {}

// The result is never empty: text of nothing but whitespace and newlines is replaced by the fixed
// sample. Lengths and positions are in UTF-16 units.
std::u16string FontLatencyProbe::makeProbeMarkdown(const std::u16string& text, std::int64_t selectionLocation) {
  if (platform::trimmedWhitespaceAndNewlines(text).empty()) return kFixedSample;
  const auto length = static_cast<std::int64_t>(text.size());
  if (length <= kSampleLimit) return text;
  // A caret at the very end, or a stale one beyond it, is pulled back to the last unit. `length`
  // is above the limit here, so the upper bound cannot fall below 0.
  const std::int64_t anchor = std::clamp<std::int64_t>(selectionLocation, 0, length - 1);
  // Half the limit goes before the caret, then the window is pushed back inside the text. For
  // 200,000 units, a caret at 100,000 starts it at 60,000, one at 10,000 at 0, and one at 190,000
  // at 120,000, so the window is always full.
  const std::int64_t start = std::min(std::max<std::int64_t>(anchor - kSampleLimit / 2, 0), length - kSampleLimit);
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(kSampleLimit));
}

platform::AttributedString FontLatencyProbe::makeAttributedSample(const std::u16string& sample,
                                                                  const FontDescriptor& font) {
  platform::ParagraphStyle paragraph;
  // The same 5 is added to the line height in measure(), so the two must change together.
  paragraph.lineSpacing = 5;
  paragraph.paragraphSpacing = 12;
  paragraph.lineBreakMode = platform::LineBreakMode::byWordWrapping;
  return platform::AttributedString::plain(
      sample, platform::makeAttributes({{platform::attr::kFont, font},
                                        {platform::attr::kForegroundColor, kTextColor},
                                        {platform::attr::kParagraphStyle, paragraph}}));
}

platform::Range16 FontLatencyProbe::deletionRange(std::int64_t length) {
  if (length < 1) return {0, 0};
  // The two rules meet at 4,812, where a twelfth is 401, so the size does not jump. A sample at
  // the 80,000 limit loses 6,666 units; the 8,000 cap takes effect only from 96,000.
  const std::int64_t removed = length < 4812 ? std::min<std::int64_t>(length, 400)
                                             : std::min<std::int64_t>(length / 12, 8000);
  // Centres the stretch: 1,000 units lose 400 starting at 300. The bounds keep it inside the text,
  // so a text of 300 units is removed whole from 0.
  const std::int64_t location = std::max<std::int64_t>(0, std::min(length - removed, length / 2 - removed / 2));
  return {location, removed};
}

// Builds its own text system and lays it out fully before the edit, so the second layout has
// finished work to update. A caller timing this call therefore times both layouts as well as the
// deletion.
platform::Range16 FontLatencyProbe::deleteAndReflow(const platform::AttributedString& sample, double layoutWidth) {
  ProbeTextSystem system(sample, layoutWidth);
  system.layoutManager->ensureLayoutForContainer();
  const platform::Range16 deleted = deletionRange(system.storage.length());
  // An empty sample yields an empty range, and the edit and second layout are skipped.
  if (deleted.length > 0) {
    system.storage.replaceCharacters(deleted, std::u16string_view());
    system.layoutManager->ensureLayoutForContainer();
  }
  return deleted;
}

// QFontInfo describes the font Qt matched, which can differ from the one requested, so the name is
// looked up in the family really used. If the catalog lists no faces for it, the family name is
// returned instead.
std::string FontLatencyProbe::postScriptName(const FontDescriptor& font) {
  const QFontInfo info(platform::makeQFont(font));
  const std::string family = info.family().toStdString();
  const std::vector<platform::FontFace> faces = platform::FontCatalog().faces(family);
  const platform::FontFace* best = nullptr;
  for (const platform::FontFace& face : faces) {
    if (face.italic != font.italic) continue;
    // The nearest weight wins and the first face keeps a tie: for 600, a face of 700 beats one of
    // 400. `best` points into `faces`, which must stay unchanged until the return.
    if (!best || std::abs(face.weight - font.weight) < std::abs(best->weight - font.weight)) best = &face;
  }
  // With no face of the wanted slant, any face of the family is better than none, so the first one
  // is taken.
  if (!best && !faces.empty()) best = &faces.front();
  return best ? best->postScriptName : family;
}

FontLatencyProbeRow FontLatencyProbe::measure(const EditorFontChoice& choice, const std::u16string& sample,
                                              double layoutWidth, double pointSize) const {
  // This first resolve lies outside the timed loop, so whatever it costs is not part of resolveMS.
  FontDescriptor font = resolveFont(choice, pointSize);
  const double t0 = now();
  for (int i = 0; i < kResolveRepeats; ++i) font = resolveFont(choice, pointSize);
  const double t1 = now();
  // A fresh reading opens each step instead of reusing the last one, so work placed between two
  // steps is charged to neither.
  const double t2 = now();
  double sizingWidth = 0;
  for (int i = 0; i < kMeasureRepeats; ++i) {
    // The attributes are built and the font read back from them inside the loop, so measureMS
    // includes that work along with the width itself.
    const platform::AttributesPtr attributes = platform::makeAttributes({{platform::attr::kFont, font}});
    sizingWidth = platform::stringWidth(*attributes->get<FontDescriptor>(platform::attr::kFont), kSizingString);
  }
  const double t3 = now();
  // Read between t3 and t4, so no timing in the row includes it.
  const platform::FontMetrics metrics = platform::fontMetrics(font);
  const double t4 = now();
  // Created after t4, so its construction is spread over the 80 repeats in traitsMS.
  const platform::FontResolver resolver(catalog_);
  for (int i = 0; i < kTraitRepeats; ++i) {
    FontDescriptor bold = resolver.withBold(font);
    FontDescriptor italic = resolver.withItalic(font);
    FontDescriptor larger = font;
    larger.pixelSize *= 1.2;
    (void)bold;
    (void)italic;
    (void)larger;
  }
  const double t5 = now();
  const double t6 = now();
  const platform::AttributedString attributed = makeAttributedSample(sample, font);
  const double t7 = now();
  const double t8 = now();
  double usedHeight = 0;
  {
    // The block ends before t9 is read, so layoutMS covers building the text system, laying it out
    // and destroying it.
    ProbeTextSystem system(attributed, layoutWidth);
    system.layoutManager->ensureLayoutForContainer();
    usedHeight = system.layoutManager->usedRect().size.height;
  }
  const double t9 = now();
  const double t10 = now();
  deleteAndReflow(attributed, layoutWidth);
  const double t11 = now();

  FontLatencyProbeRow row;
  row.title = fontDisplayName(choice);
  row.resolvedFontName = postScriptName(font);
  row.resolveMS = elapsedMS(t0, t1, kResolveRepeats);
  row.measureMS = elapsedMS(t2, t3, kMeasureRepeats);
  row.traitsMS = elapsedMS(t4, t5, kTraitRepeats);
  row.attributeBuildMS = elapsedMS(t6, t7);
  row.layoutMS = elapsedMS(t8, t9);
  row.deleteReflowMS = elapsedMS(t10, t11);
  // The descender is subtracted because it is negative below the baseline: 15 up, -4 down and no
  // leading give 24 with the 5 of line spacing. Fractions round up.
  row.lineHeight = std::ceil(metrics.ascender - metrics.descender + metrics.leading + 5);
  row.averageCharacterWidth = std::max(0.0, sizingWidth / static_cast<double>(kSizingString.size()));
  row.usedHeight = usedHeight;
  return row;
}

std::u16string FontLatencyProbe::report(const WrenloftStore& store) const {
  const std::u16string& text = store.currentEditorBody();
  const std::u16string sample = makeProbeMarkdown(text, store.editorSelection.peek().location);
  // A narrow editor is probed at the minimum: 300 becomes 480, while 640 stays as it is.
  const double width = std::max(kMinimumLayoutWidth, store.editorLineWidth.peek());
  const double size = store.editorFontSize.peek();

  std::vector<FontLatencyProbeRow> rows;
  // The fonts are measured one after another on the calling thread, which is busy until the last
  // row is done.
  for (EditorFontChoice::Kind kind : kProbedFonts) rows.push_back(measure(EditorFontChoice::builtIn(kind), sample, width, size));

  Lines lines;
  lines.add(u"Wrenloft Font Latency Probe");
  lines.add(u"Captured: " + platform::formattedDateTime(store.now()));
  lines.add(u"Document: " + store.displayTitle());
  // Counts the whole document, while the next line counts what was probed. For a blank document
  // the sample can be the longer of the two.
  lines.add(u"Document characters: " + integer(static_cast<std::int64_t>(text.size())));
  lines.add(u"Sample characters: " + integer(static_cast<std::int64_t>(sample.size())));
  lines.add(u"Point size: " + truncatedPoints(size));
  lines.add(u"Layout width: " + truncatedPoints(width));
  lines.add(u"Current font: " + fontDisplayName(store.editorFontChoice.peek()));
  lines.add(u"");
  // Eleven columns, in the same order as the cells of each row below; a column added here needs
  // its cell there.
  lines.add(u"font\tresolved_font\tresolve_ms\tmeasure_ms\ttraits_ms\tattr_build_ms\tlayout_ms\tdelete_reflow_ms\t"
            u"line_height\tavg_char_width\tused_height");
  for (const FontLatencyProbeRow& row : rows) {
    // tabbed() takes views of these temporary strings, which live until the whole statement ends,
    // so they are still valid while the line is joined and added.
    lines.add(tabbed({row.title, platform::utf8ToUtf16Lossy(row.resolvedFontName), oneDecimal(row.resolveMS),
                      oneDecimal(row.measureMS), oneDecimal(row.traitsMS), oneDecimal(row.attributeBuildMS),
                      oneDecimal(row.layoutMS), oneDecimal(row.deleteReflowMS), oneDecimal(row.lineHeight),
                      oneDecimal(row.averageCharacterWidth), oneDecimal(row.usedHeight)}));
  }
  // Strict comparisons keep the earliest row on a tie.
  const auto extreme = [&](double FontLatencyProbeRow::*field, bool largest) {
    const FontLatencyProbeRow* best = &rows.front();
    for (const FontLatencyProbeRow& row : rows) {
      // `field` picks the column to compare, so one lambda serves both timings in both directions.
      if (largest ? row.*field > best->*field : row.*field < best->*field) best = &row;
    }
    return best->title + u" " + oneDecimal(best->*field) + u" ms";
  };
  lines.add(u"");
  lines.add(u"Fastest layout: " + extreme(&FontLatencyProbeRow::layoutMS, false));
  lines.add(u"Slowest layout: " + extreme(&FontLatencyProbeRow::layoutMS, true));
  lines.add(u"Fastest delete/reflow: " + extreme(&FontLatencyProbeRow::deleteReflowMS, false));
  lines.add(u"Slowest delete/reflow: " + extreme(&FontLatencyProbeRow::deleteReflowMS, true));
  lines.add(u"");
  lines.add(
      u"Notes: layout/delete timings are synthetic AppKit measurements using the current document sample. Use this "
      u"with the live Latency Report after reproducing floaty typing to compare font engine cost against real typing "
      u"cost.");
  return lines.take();
}

}  // namespace wrenloft
