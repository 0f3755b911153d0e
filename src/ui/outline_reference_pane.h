#pragma once

#include <QWidget>

#include <functional>
#include <string>

#include "model/editor_font_choice.h"
#include "model/session_state_files.h"
#include "ui/markdown_preview_pane.h"

class QLabel;
class QToolButton;

namespace wrenloft {

namespace platform {
class LineLimitedLabel;
class PdfView;
}

inline constexpr std::u16string_view kOutlineReferenceFallbackTitle = u"Outline Reference";
inline constexpr std::u16string_view kOutlineReferenceEmptyPrefix = u"No text in ";
inline constexpr std::u16string_view kCloseOutlineReferenceHelp = u"Close Outline Reference";

// The reference's name for its header: the file name, else its title, else "Outline Reference".
std::u16string outlineReferenceDisplayTitle(const OutlineReference& reference);

// The second document kept open beside the one being written: a PDF, Markdown text in the
// preview's legacy layout, or a notice when the text is blank. Read-only; it only calls `close`.
class OutlineReferencePane final : public QWidget {
  Q_OBJECT
 public:
  enum class Content { none, pdf, markdown, empty };

  OutlineReferencePane(MarkdownPreviewPane::Services previewServices, QWidget* parent = nullptr);
  ~OutlineReferencePane() override;

  void setInputs(const OutlineReference& reference, double fontSize, double lineSpacing, const EditorFontChoice& fontChoice);
  void setClose(std::function<void()> close) { close_ = std::move(close); }
  void setDark(bool dark);

  Content content() const { return content_; }
  QString titleText() const;
  QToolButton& closeButton() { return *closeButton_; }
  platform::PdfView* pdfView() const { return pdf_; }
  MarkdownPreviewPane* preview() const { return preview_; }
  QString emptyNoticeText() const;
  const QLabel& headerSymbol() const { return *icon_; }
  const QLabel* emptyNotice() const { return emptyNotice_; }
  const QLabel* emptySymbol() const { return emptySymbol_; }
  const platform::LineLimitedLabel& titleLabel() const { return *title_; }

  static constexpr int kHeaderSymbolSide = 14;
  static constexpr int kCloseSymbolSide = 11;

 private:
  void showContent(Content content);
  void paintSymbols();

  MarkdownPreviewPane::Services previewServices_;
  std::function<void()> close_;
  Content content_ = Content::none;
  QLabel* icon_ = nullptr;
  platform::LineLimitedLabel* title_ = nullptr;
  QToolButton* closeButton_ = nullptr;
  QWidget* body_ = nullptr;
  platform::PdfView* pdf_ = nullptr;
  MarkdownPreviewPane* preview_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyNotice_ = nullptr;
  QLabel* emptySymbol_ = nullptr;
  bool isPdf_ = false;
  bool dark_ = false;
};

}  // namespace wrenloft
