/*
 * Shows one outline reference under a header with its name and a close button. setInputs chooses
 * between a PDF view, a Markdown preview and a notice for empty text, and showContent replaces the
 * body widget only when that choice changes. At most one of the three bodies exists at a time; the
 * pointers of the others are null, and code that runs for every body tests them first. The current
 * scheme is remembered, so that bodies created later start in the right colours.
 */
#include "ui/outline_reference_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/fs/file_path.h"
#include "platform/media/qt/pdf_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/line_limited_label.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "ui/bar_views.h"
#include "ui/button_styles.h"
#include "ui/pane_surface.h"

namespace wrenloft {

// The file name wins over the stored title, and each is trimmed before it is judged: a path ending
// in Plan.md with the title Draft shows Plan.md. The title serves only when the name is blank, and
// the fixed fallback when both are.
std::u16string outlineReferenceDisplayTitle(const OutlineReference& reference) {
  const std::u16string name = platform::utf8ToUtf16Lossy(platform::lastPathComponent(reference.url));
  if (auto trimmed = platform::trimmedWhitespaceAndNewlines(name); !trimmed.empty()) return std::u16string(trimmed);
  if (auto trimmed = platform::trimmedWhitespaceAndNewlines(reference.title); !trimmed.empty()) {
    return std::u16string(trimmed);
  }
  return std::u16string(kOutlineReferenceFallbackTitle);
}

// Builds the header and a bare body container; the content itself waits for the first setInputs.
// Widgets made here without a parent get one when they join a layout.
OutlineReferencePane::OutlineReferencePane(MarkdownPreviewPane::Services previewServices, QWidget* parent)
    : QWidget(parent), previewServices_(std::move(previewServices)) {
  applyPaneSurface(this, false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(14, 10, 14, 10);
  row->setSpacing(10);
  icon_ = new QLabel;
  // One line: a long name ends in an ellipsis and leaves the close button in view.
  title_ = new platform::LineLimitedLabel(1);
  title_->setFont(systemFontOfSize(13, 600));
  closeButton_ = new QToolButton;
  closeButton_->setAutoRaise(true);
  closeButton_->setFixedSize(22, 22);
  closeButton_->setIconSize(QSize(kCloseSymbolSide, kCloseSymbolSide));
  closeButton_->setToolTip(platform::plainToolTip(platform::toQString(kCloseOutlineReferenceHelp)));
  closeButton_->setAccessibleName(platform::toQString(kCloseOutlineReferenceHelp));
  // The handler is optional, so a click without one does nothing.
  connect(closeButton_, &QToolButton::clicked, this, [this] {
    if (close_) close_();
  });
  row->addWidget(icon_);
  row->addWidget(title_, 1);
  row->addWidget(closeButton_);
  column->addWidget(header);
  body_ = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(body_, 1);
  // Comes last because it colours the icon, the title and the close button created above.
  paintSymbols();
}

OutlineReferencePane::~OutlineReferencePane() = default;

QString OutlineReferencePane::titleText() const { return title_->fullText(); }

// The notice label exists only while the empty body is shown; otherwise the result is an empty
// string.
QString OutlineReferencePane::emptyNoticeText() const { return emptyNotice_ ? emptyNotice_->text() : QString(); }

// Stores the scheme before repainting, since paintSymbols resolves its colours from dark_.
void OutlineReferencePane::setDark(bool dark) {
  dark_ = dark;
  applyPaneSurface(this, dark);
  if (preview_) preview_->setDark(dark);
  paintSymbols();
}

// The symbols and the notice in the secondary colour, the title and the close symbol in the
// primary one, for the current scheme.
void OutlineReferencePane::paintSymbols() {
  const QColor primary = platform::toQColor(primaryLabelColor(), dark_);
  const QColor secondary = platform::toQColor(secondaryLabelColor(), dark_);
  const qreal ratio = devicePixelRatioF();
  // The symbol depends on isPdf_, so a change of kind must update that field before this runs.
  icon_->setPixmap(barIcons().pixmap(isPdf_ ? "doc.richtext" : "doc.text", kHeaderSymbolSide, secondary, ratio));
  QPalette palette = title_->palette();
  palette.setColor(QPalette::WindowText, primary);
  title_->setPalette(palette);
  closeButton_->setIcon(barIcons().icon("xmark", primary));
  // Null unless the empty body is showing, as is the notice below.
  if (emptySymbol_) emptySymbol_->setPixmap(barIcons().pixmap("doc.text.magnifyingglass", 28, secondary, ratio));
  if (emptyNotice_) {
    palette = emptyNotice_->palette();
    palette.setColor(QPalette::WindowText, secondary);
    emptyNotice_->setPalette(palette);
  }
}

// Asking for the kind already shown keeps the widget, and with it the state it holds, such as the
// preview's choice to render an excerpt. Any other kind destroys the old body and builds a new
// one.
void OutlineReferencePane::showContent(Content content) {
  if (content == content_) return;
  // At most one of these is set, and deleting a null pointer does nothing. A deleted widget also
  // leaves its layout by itself.
  delete pdf_;
  delete preview_;
  delete empty_;
  pdf_ = nullptr;
  preview_ = nullptr;
  empty_ = nullptr;
  // The label and the symbol are children of empty_ and went with it, so only the pointers need
  // clearing; paintSymbols would otherwise use them.
  emptyNotice_ = nullptr;
  emptySymbol_ = nullptr;
  content_ = content;
  // The cast holds because the constructor gives body_ a QVBoxLayout and nothing here replaces it.
  auto* layout = static_cast<QVBoxLayout*>(body_->layout());
  switch (content) {
    case Content::pdf:
      pdf_ = new platform::PdfView;
      layout->addWidget(pdf_);
      break;
    case Content::markdown:
      // The services are copied rather than moved, because a later switch back to Markdown builds
      // another preview from them.
      preview_ = new MarkdownPreviewPane(previewServices_);
      // A new preview starts out light, so it needs the current scheme at once.
      preview_->setDark(dark_);
      layout->addWidget(preview_);
      break;
    case Content::empty: {
      empty_ = new QWidget;
      auto* column = new QVBoxLayout(empty_);
      column->setContentsMargins(24, 24, 24, 24);
      column->setSpacing(10);
      // This stretch and its twin at the end centre the symbol and the notice vertically.
      column->addStretch(1);
      emptySymbol_ = new QLabel;
      emptyNotice_ = new QLabel;
      emptyNotice_->setTextFormat(Qt::PlainText);
      emptyNotice_->setFont(systemFontOfSize(14, 600));
      emptyNotice_->setWordWrap(true);
      emptyNotice_->setAlignment(Qt::AlignCenter);
      column->addWidget(emptySymbol_, 0, Qt::AlignHCenter);
      column->addWidget(emptyNotice_);
      column->addStretch(1);
      layout->addWidget(empty_);
      // The symbol and the notice have just been created without image or colour; this fills them
      // in for the current scheme.
      paintSymbols();
      break;
    }
    case Content::none: break;
  }
}

// Safe to repeat with fresh values: the title is set each time, while the body is rebuilt only if
// its kind changes.
void OutlineReferencePane::setInputs(const OutlineReference& reference, double fontSize, double lineSpacing,
                                     const EditorFontChoice& fontChoice) {
  const std::u16string title = outlineReferenceDisplayTitle(reference);
  title_->setFullText(platform::toQString(title));
  const bool pdf = reference.kind == OutlineReferenceKind::pdf;
  // Redraws on a change of kind, or when the icon has no image yet.
  if (pdf != isPdf_ || icon_->pixmap().isNull()) {
    isPdf_ = pdf;
    paintSymbols();
  }
  if (pdf) {
    // Must come before showFile, since it creates pdf_ if another body was showing.
    showContent(Content::pdf);
    pdf_->showFile(reference.url);
    return;
  }
  // A reference without Markdown reads as empty text and ends up at the notice, as does one
  // holding only spaces and line breaks. The view borrows from the reference, so the text is
  // copied into the inputs further down.
  const std::u16string_view text = reference.markdown ? std::u16string_view(*reference.markdown) : std::u16string_view();
  if (platform::trimmedWhitespaceAndNewlines(text).empty()) {
    showContent(Content::empty);
    // Set on every call and not only when the body is created, so the notice follows a changed
    // title.
    emptyNotice_->setText(platform::toQString(std::u16string(kOutlineReferenceEmptyPrefix) + title));
    return;
  }
  showContent(Content::markdown);
  MarkdownPreviewInputs inputs;
  inputs.markdown = std::u16string(text);
  inputs.fontSize = fontSize;
  inputs.lineSpacing = lineSpacing;
  inputs.fontChoice = fontChoice;
  // This layout takes one point off the font size, so 18 becomes 17, and keeps spacing and margins
  // within fixed bounds.
  inputs.layout = MarkdownPreviewLayout::legacy;
  inputs.lineWidth = 760;
  inputs.usesFullWidth = false;
  inputs.horizontalPadding = 48;
  inputs.verticalPadding = 0;
  // Held constant, so the preview gets no moving editor position to follow.
  inputs.viewportProgress = 0;
  preview_->setInputs(std::move(inputs));
}

}  // namespace wrenloft
