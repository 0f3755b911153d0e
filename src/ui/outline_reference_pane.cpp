#include "ui/outline_reference_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/fs/file_path.h"
#include "platform/media/qt/pdf_view.h"
#include "platform/text/gui/qt_layout_backend.h"
#include "platform/text/gui/qt_text.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/trim.h"
#include "platform/unicode/utf.h"
#include "ui/pane_surface.h"

namespace wrenloft {

std::u16string outlineReferenceDisplayTitle(const OutlineReference& reference) {
  const std::u16string name = platform::utf8ToUtf16Lossy(platform::lastPathComponent(reference.url));
  if (auto trimmed = platform::trimmedWhitespaceAndNewlines(name); !trimmed.empty()) return std::u16string(trimmed);
  if (auto trimmed = platform::trimmedWhitespaceAndNewlines(reference.title); !trimmed.empty()) {
    return std::u16string(trimmed);
  }
  return std::u16string(kOutlineReferenceFallbackTitle);
}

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
  title_ = new QLabel;
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(systemFontOfSize(13, 600));
  closeButton_ = new QToolButton;
  closeButton_->setAutoRaise(true);
  closeButton_->setFixedSize(22, 22);
  closeButton_->setText(QStringLiteral("✕"));
  closeButton_->setFont(systemFontOfSize(11, 600));
  closeButton_->setToolTip(platform::plainToolTip(platform::toQString(kCloseOutlineReferenceHelp)));
  closeButton_->setAccessibleName(platform::toQString(kCloseOutlineReferenceHelp));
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
}

OutlineReferencePane::~OutlineReferencePane() = default;

QString OutlineReferencePane::titleText() const { return title_->text(); }

QString OutlineReferencePane::emptyNoticeText() const { return emptyNotice_ ? emptyNotice_->text() : QString(); }

void OutlineReferencePane::setDark(bool dark) {
  dark_ = dark;
  applyPaneSurface(this, dark);
  if (preview_) preview_->setDark(dark);
}

void OutlineReferencePane::showContent(Content content) {
  if (content == content_) return;
  delete pdf_;
  delete preview_;
  delete empty_;
  pdf_ = nullptr;
  preview_ = nullptr;
  empty_ = nullptr;
  emptyNotice_ = nullptr;
  content_ = content;
  auto* layout = static_cast<QVBoxLayout*>(body_->layout());
  switch (content) {
    case Content::pdf:
      pdf_ = new platform::PdfView;
      layout->addWidget(pdf_);
      break;
    case Content::markdown:
      preview_ = new MarkdownPreviewPane(previewServices_);
      preview_->setDark(dark_);
      layout->addWidget(preview_);
      break;
    case Content::empty: {
      empty_ = new QWidget;
      auto* column = new QVBoxLayout(empty_);
      column->setContentsMargins(24, 24, 24, 24);
      column->setSpacing(10);
      column->addStretch(1);
      auto* symbol = new QLabel;
      symbol->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(28, 28));
      emptyNotice_ = new QLabel;
      emptyNotice_->setTextFormat(Qt::PlainText);
      emptyNotice_->setFont(systemFontOfSize(14, 600));
      emptyNotice_->setWordWrap(true);
      emptyNotice_->setAlignment(Qt::AlignCenter);
      column->addWidget(symbol, 0, Qt::AlignHCenter);
      column->addWidget(emptyNotice_);
      column->addStretch(1);
      layout->addWidget(empty_);
      break;
    }
    case Content::none: break;
  }
}

void OutlineReferencePane::setInputs(const OutlineReference& reference, double fontSize, double lineSpacing,
                                     const EditorFontChoice& fontChoice) {
  const std::u16string title = outlineReferenceDisplayTitle(reference);
  title_->setText(platform::toQString(title));
  const bool pdf = reference.kind == OutlineReferenceKind::pdf;
  icon_->setPixmap(style()->standardIcon(pdf ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
  if (pdf) {
    showContent(Content::pdf);
    pdf_->showFile(reference.url);
    return;
  }
  const std::u16string_view text = reference.markdown ? std::u16string_view(*reference.markdown) : std::u16string_view();
  if (platform::trimmedWhitespaceAndNewlines(text).empty()) {
    showContent(Content::empty);
    emptyNotice_->setText(platform::toQString(std::u16string(kOutlineReferenceEmptyPrefix) + title));
    return;
  }
  showContent(Content::markdown);
  MarkdownPreviewInputs inputs;
  inputs.markdown = std::u16string(text);
  inputs.fontSize = fontSize;
  inputs.lineSpacing = lineSpacing;
  inputs.fontChoice = fontChoice;
  inputs.layout = MarkdownPreviewLayout::legacy;
  inputs.lineWidth = 760;
  inputs.usesFullWidth = false;
  inputs.horizontalPadding = 48;
  inputs.verticalPadding = 0;
  inputs.viewportProgress = 0;
  preview_->setInputs(std::move(inputs));
}

}  // namespace wrenloft
