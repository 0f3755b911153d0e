/*
 * Shows a PDF in one scrolling column and swaps documents when another path is asked for.
 * document_ and path_ are set together on success and cleared together on failure, so a file that
 * failed is loaded again on the next request.
 */
#include "platform/media/qt/pdf_view.h"

#include <QFile>
#include <QPdfDocument>

#include "platform/fs/file_path.h"

namespace wrenloft::platform {

PdfView::PdfView(QWidget* parent) : QPdfView(parent) {
  setPageMode(QPdfView::PageMode::MultiPage);
  setZoomMode(QPdfView::ZoomMode::FitToWidth);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
}

PdfView::~PdfView() {
  // A document closing as a child of a half-destroyed view would notify the view; let it go first.
  setDocument(nullptr);
  delete document_;
}

QPdfDocument* PdfView::openDocument() const { return path_ ? document_ : nullptr; }

void PdfView::showFile(const std::string& path) {
  const std::string wanted = standardizedPath(path);
  if (!(path_ && *path_ == wanted && document_ != nullptr)) {
    auto* next = new QPdfDocument(this);
    const bool opened = next->load(QFile::decodeName(QByteArray::fromStdString(path))) == QPdfDocument::Error::None;
    // The view moves to the new document, or to none, before the old one is released;
    // deleteLater() puts that off until control returns to the event loop.
    setDocument(opened ? next : nullptr);
    if (document_ != nullptr) document_->deleteLater();
    if (opened) {
      document_ = next;
      path_ = wanted;
    } else {
      next->deleteLater();
      document_ = nullptr;
      path_.reset();
    }
  }
  setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

}  // namespace wrenloft::platform
